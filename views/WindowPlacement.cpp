/*
 * Saves and restores a window's position, size and state under a name in the settings store.
 * Restoring parses the stored text together with the current placement, keeps the result on the
 * window's screen, and applies the state only to sizeable windows. With nothing stored, the window
 * is centred instead. Saving records the normal geometry while the window is minimized or
 * maximized.
 */
#include "WindowPlacement.h"

#include "settings/PlacementText.h"
#include "settings/SettingsStore.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSizePolicy>
#include <QWidget>

namespace korva {

namespace {

// Codes: 0 normal, 1 minimized, 2 maximized; minimized is tested first, so it wins when both hold.
int StateOf(const QWidget *window)
{
    if (window->isMinimized())
        return 1;
    return window->isMaximized() ? 2 : 0;
}

bool IsSizeable(const QWidget *window)
{
    // A window whose minimum and maximum sizes match has a fixed size, so it gets neither its
    // state nor its size restored.
    return window->minimumSize() != window->maximumSize();
}

QRect ScreenOf(const QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    // Without any screen, a 1024x768 area at the origin stands in.
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

// A child window is centred in its parent; a window of its own over its
// parent (in screen coordinates), or on the screen.
void PlaceWithoutStoredValue(QWidget *window)
{
    const QWidget *parent = window->parentWidget();
    QRect area = ScreenOf(window);
    // A child widget uses the parent's own coordinates; a top-level window over a parent needs the
    // parent mapped to global coordinates.
    if (parent && !window->isWindow())
        area = parent->rect();
    else if (parent)
        area = QRect(parent->mapToGlobal(QPoint(0, 0)), parent->size());
    QRect frame(QPoint(), window->size());
    frame.moveCenter(area.center());
    window->move(frame.topLeft());
}

} // namespace

void RestoreWindowPlacement(QWidget *window, const TSettingsStore &store, const QString &name)
{
    const std::optional<QString> text = store.placementText(name);
    if (!text) {
        PlaceWithoutStoredValue(window);
        return;
    }
    const TPlacement current {window->x(), window->y(), window->width(), window->height(),
                              StateOf(window)};
    const QRect screen = ScreenOf(window);
    const TPlacement stored =
        KeepOnScreen(ParsePlacement(text->toStdString(), current), screen.width(), screen.height());

    const bool sizeable = IsSizeable(window);
    if (sizeable) {
        const Qt::WindowStates states[] = {Qt::WindowNoState, Qt::WindowMinimized,
                                           Qt::WindowMaximized};
        // A stored state outside 0..2 falls back to normal.
        window->setWindowState(states[stored.State >= 0 && stored.State <= 2 ? stored.State : 0]);
    }
    // This tests the window as it now is, so a window that ends up maximized is not moved or
    // resized over its maximized geometry.
    if (window->isMaximized())
        return;
    window->move(stored.Left, stored.Top);
    if (sizeable)
        window->resize(stored.Width, stored.Height);
}

void SaveWindowPlacement(const QWidget *window, TSettingsStore &store, const QString &name)
{
    // The position is the frame's, as move() takes it; the size is the client's,
    // as resize() takes it.
    const QRect geometry = window->isMaximized() || window->isMinimized()
                               ? window->normalGeometry()
                               : QRect(window->pos(), window->size());
    const TPlacement placement {geometry.left(), geometry.top(), geometry.width(),
                                geometry.height(), StateOf(window)};
    store.setPlacementText(name, QString::fromStdString(FormatPlacement(placement)));
}

} // namespace korva
