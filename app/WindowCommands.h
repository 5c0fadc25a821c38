#pragma once

// The Window menu: arranging the child windows, drawing the active one
// again, and the list of windows to bring one to the front.

#include <QObject>
#include <QRect>
#include <vector>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

namespace korva {

class TKORVAMainMDI;

// Places for count windows in an area: one above another (horizontal
// tiling: each as wide as the area) or side by side (vertical tiling).
std::vector<QRect> TileRects(QRect area, int count, bool horizontal);

class TWindowCommands : public QObject
{
    Q_OBJECT
public:
    explicit TWindowCommands(TKORVAMainMDI &main);

    void WindowCascadeExecute();
    void WindowTileHorizontalExecute();
    void WindowTileVerticalExecute();
    void WindowMinimizeAllExecute();
    void WindowArrangeAllExecute();
    void WindowRefreshExecute();

private:
    void tile(bool horizontal);
    void fillWindowList();
    std::vector<QMdiSubWindow *> windows() const;

    TKORVAMainMDI &m_main;
    QMenu *m_menu = nullptr;
    std::vector<QAction *> m_listed;
};

} // namespace korva
