#pragma once

// The popup menu of a diagram window and the commands behind its items.
// Choosing an item sets its value; the item's key (with the popup closed)
// steps the value of the active diagram window's artery or selected
// intersection instead.

#include "PopupItems.h"

#include <QMenu>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <functional>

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

    // With step the active window's value steps on; otherwise the popup's
    // window takes the value chosen.
    void editArtery(bool step, const std::function<bool(TDiagramArterial &)> &edit,
                    bool relayout = false);
    void editIntersection(bool step, const std::function<bool(IntersectionLink &)> &edit);
    void setDiagramType(bool step, std::uint8_t type = 0);
    void setFlow(bool step, int direction, std::uint8_t value = 0);
    void setBand(bool step, int direction, std::uint8_t action = 0);
    void setQueue(bool step, int direction, std::uint8_t group = 0);
    void setCycle(bool step, std::uint8_t cycle = 0);
    void setReference(bool step, std::uint8_t reference = 0);
    void setPhase(bool step, int pair, const TPhasePair &sequences = {});
    void flipOrientation();
    void showCrossingArteries();
    void setFoldRuns(bool folded);

    TKORVAMainMDI &m_main;
    QPointer<QMenu> m_menu;
    QPointer<TDiagramForm> m_form; // the window the popup was built for
    bool m_open = false;
};

} // namespace korva
