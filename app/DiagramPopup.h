#pragma once

// The popup menu of a diagram window and the commands behind its items.
// Choosing an item sets its value; the item's key (with the popup closed)
// steps the value of the active diagram window's artery or selected
// intersection instead.

#include "PopupItems.h"

#include <QObject>
#include <QPoint>
#include <QMenu>
#include <QPointer>

class QAction;
class QMenu;

namespace korva {

class TDiagramForm;
class TKORVAMainMDI;

class TDiagramPopup : public QObject
{
    Q_OBJECT
public:
    explicit TDiagramPopup(TKORVAMainMDI &main);

    // Builds the popup for the window's artery and shows it there.
    void showAt(TDiagramForm *form, QPoint globalPos);
    // The popup shown last (it stays until the next one is built).
    QMenu *menu() const { return m_menu; }
    // While the popup is shown the items' keys step nothing.
    bool isOpen() const { return m_open; }

private:
    QMenu *build(TDiagramForm *form);
    void addChoices(QMenu *parent, const TPopupSubmenu &items,
                    const std::function<void(const TPopupChoice &)> &choose);
    void addDirectionMenus(QMenu *popup, const TPopupItems &items);

    // The artery and selected intersection the popup's items act on.
    TDiagramForm *target() const;
    IntersectionLink *selectedIntersection() const;
    // Repaints what the change touched and refreshes the commands.
    void changed(bool relayout);

    void stepDiagramType();
    void setDiagramType(std::uint8_t type);
    void stepFlow(int direction);
    void setFlow(int direction, std::uint8_t value);
    void stepBand(int direction);
    void setBand(int direction, std::uint8_t action);
    void stepQueue(int direction);
    void setQueue(int direction, std::uint8_t group);
    void stepCycle();
    void setCycle(std::uint8_t cycle);
    void stepReference();
    void setReference(std::uint8_t reference);
    void stepPhase(int pair);
    void setPhase(int pair, const TPhasePair &sequences);
    void flipOrientation();
    void showCrossingArteries();

    TKORVAMainMDI &m_main;
    QPointer<QMenu> m_menu;
    QPointer<TDiagramForm> m_form; // the window the popup was built for
    bool m_open = false;
};

} // namespace korva
