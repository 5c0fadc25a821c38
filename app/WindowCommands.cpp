/*
 * Carries out the Window menu over the main window's MDI area: cascade, two tilings, minimizing,
 * arranging minimized windows and redrawing the active one. It also builds a numbered window list
 * each time the menu opens. windows() gives the visible subwindows in creation order and feeds
 * tiling, minimizing and arranging. TileRects works out tile places without touching any widget.
 * The list's actions are kept in m_listed so the next opening deletes them before adding new ones.
 */
#include "WindowCommands.h"

#include "CommandActions.h"
#include "Diagram.h"
#include "DiagramSurface.h"
#include "DiagramWindows.h"
#include "MainMDI.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

namespace korva {

std::vector<QRect> TileRects(QRect area, int count, bool horizontal)
{
    std::vector<QRect> rects;
    if (count <= 0 || area.isEmpty())
        return rects;
    // Horizontal tiling stacks the windows, so it divides the height; vertical tiling divides the
    // width.
    const int length = horizontal ? area.height() : area.width();
    for (int i = 0; i < count; ++i) {
        // Integer division spreads the remainder without gaps. For example, length 100 and count 3
        // give 0-33, 33-66 and 66-100, so the sizes are 33, 33 and 34.
        const int from = length * i / count;
        const int to = length * (i + 1) / count;
        rects.push_back(horizontal
                            ? QRect(area.left(), area.top() + from, area.width(), to - from)
                            : QRect(area.left() + from, area.top(), to - from, area.height()));
    }
    return rects;
}

TWindowCommands::TWindowCommands(TKORVAMainMDI &main)
    : QObject(&main)
    , m_main(main)
{
    TCommandActions &commands = main.commands();
    commands.setHandler(TCommand::WindowCascade, [this] { WindowCascadeExecute(); });
    commands.setHandler(TCommand::WindowTileHorizontal, [this] { WindowTileHorizontalExecute(); });
    commands.setHandler(TCommand::WindowTileVertical, [this] { WindowTileVerticalExecute(); });
    commands.setHandler(TCommand::WindowMinimizeAll, [this] { WindowMinimizeAllExecute(); });
    commands.setHandler(TCommand::WindowArrangeAll, [this] { WindowArrangeAllExecute(); });
    commands.setHandler(TCommand::WindowRefresh, [this] { WindowRefreshExecute(); });

    m_menu = commands.menu("&Window");
    if (m_menu)
        connect(m_menu, &QMenu::aboutToShow, this, &TWindowCommands::fillWindowList);
}

std::vector<QMdiSubWindow *> TWindowCommands::windows() const
{
    std::vector<QMdiSubWindow *> list;
    for (QMdiSubWindow *window : m_main.mdiArea()->subWindowList(QMdiArea::CreationOrder))
        if (window->isVisible())
            list.push_back(window);
    return list;
}

void TWindowCommands::WindowCascadeExecute()
{
    m_main.mdiArea()->cascadeSubWindows();
}

void TWindowCommands::WindowTileHorizontalExecute()
{
    tile(true);
}

void TWindowCommands::WindowTileVerticalExecute()
{
    tile(false);
}

// The windows that are not minimised share the area; minimised ones stay
// where they are.
void TWindowCommands::tile(bool horizontal)
{
    std::vector<QMdiSubWindow *> open;
    for (QMdiSubWindow *window : windows())
        if (!window->isMinimized())
            open.push_back(window);
    const std::vector<QRect> rects =
        TileRects(m_main.mdiArea()->viewport()->rect(), static_cast<int>(open.size()), horizontal);
    for (std::size_t i = 0; i < open.size(); ++i) {
        // A maximized window is restored first so that it takes the given geometry.
        if (open[i]->isMaximized())
            open[i]->showNormal();
        open[i]->setGeometry(rects[i]);
    }
}

void TWindowCommands::WindowMinimizeAllExecute()
{
    for (QMdiSubWindow *window : windows())
        window->showMinimized();
}

// The minimised windows line up along the bottom, left to right, row above
// row when they do not fit.
void TWindowCommands::WindowArrangeAllExecute()
{
    const QRect area = m_main.mdiArea()->viewport()->rect();
    int x = area.left();
    // This is one past the last row, so a window moved to bottom minus its height ends on the
    // area's last row.
    int bottom = area.bottom() + 1;
    for (QMdiSubWindow *window : windows()) {
        if (!window->isMinimized())
            continue;
        const QSize size = window->size();
        // For example, with an area 800 wide and windows 300 wide, the first two go at x 0 and
        // 300. The third would reach 900, so it starts a new row above. The x > left test keeps a
        // window wider than the area on its own row instead of wrapping it again.
        if (x > area.left() && x + size.width() > area.right() + 1) {
            x = area.left();
            bottom -= size.height();
        }
        window->move(x, bottom - size.height());
        x += size.width();
    }
}

// The diagram is drawn again with its selection (it is part of the drawing).
void TWindowCommands::WindowRefreshExecute()
{
    QMdiSubWindow *active = m_main.mdiArea()->activeSubWindow();
    if (!active)
        return;
    if (TDiagramForm *form = TDiagramWindows::formOf(active))
        form->surface()->update();
    else if (active->widget())
        active->widget()->update();
}

void TWindowCommands::fillWindowList()
{
    // Deleting the earlier actions also removes them from the menu, and the separator is among
    // them.
    for (QAction *item : m_listed)
        delete item;
    m_listed.clear();
    const QList<QMdiSubWindow *> list = m_main.mdiArea()->subWindowList(QMdiArea::CreationOrder);
    if (list.isEmpty())
        return;
    m_listed.push_back(m_menu->addSeparator());
    QMdiSubWindow *active = m_main.mdiArea()->activeSubWindow();
    int n = 0;
    for (QMdiSubWindow *window : list) {
        // Ampersands are doubled so a title is shown as written rather than becoming a mnemonic.
        const QString title = window->windowTitle().replace(QLatin1Char('&'), QStringLiteral("&&"));
        // Only the first nine entries get &1 to &9 as keyboard mnemonics. The list holds every
        // subwindow, hidden ones included.
        const QString caption = ++n < 10 ? QStringLiteral("&%1 %2").arg(n).arg(title)
                                         : QStringLiteral("%1 %2").arg(n).arg(title);
        QAction *item = m_menu->addAction(caption);
        item->setCheckable(true);
        item->setChecked(window == active);
        // The QPointer means that if the window was closed after the menu was filled, the item
        // does nothing.
        connect(item, &QAction::triggered, this, [this, window = QPointer<QMdiSubWindow>(window)] {
            if (!window)
                return;
            if (window->isMinimized())
                window->showNormal();
            m_main.mdiArea()->setActiveSubWindow(window);
        });
        m_listed.push_back(item);
    }
}

} // namespace korva
