/*
 * Keeps one sub-window of the MDI area per artery and saves and restores its placement.
 * TDiagramSubWindow remembers its last normal rectangle, so a minimized or maximized window can
 * still save one. open creates the form and relays its signals with the form attached. When a form
 * reports changed arteries or an offset step, open passes this on to each affected window. The
 * class tracks the active form so a window left behind is deactivated. syncWithNetwork and
 * refreshRecords keep windows and stored records in step with the network.
 */
#include "DiagramWindows.h"

#include "Diagram.h"
#include "DiagramSurface.h"

#include <QMdiArea>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QStyle>
#include <algorithm>

namespace korva {

namespace {

// The values stored in a placement record's State.
enum TPlacementState : std::uint8_t { PlacedNormal = 0, PlacedMinimized = 1, PlacedMaximized = 2 };

// No close button: a diagram window closes with its artery.
constexpr Qt::WindowFlags kFrameFlags =
    Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint;

bool IsNormal(const QWidget *window)
{
    return !(window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized));
}

} // namespace

TDiagramSubWindow::TDiagramSubWindow(TDiagramForm *form)
    : m_form(form)
{
    setObjectName(QStringLiteral("DiagramWindow"));
    setWidget(form);
}

void TDiagramSubWindow::rememberNormalPlacement()
{
    // Only a normal window's rectangle is recorded, so the last normal rectangle survives
    // minimizing and maximizing.
    if (IsNormal(this))
        m_normal = geometry();
}

void TDiagramSubWindow::moveEvent(QMoveEvent *event)
{
    QMdiSubWindow::moveEvent(event);
    rememberNormalPlacement();
}

void TDiagramSubWindow::resizeEvent(QResizeEvent *event)
{
    QMdiSubWindow::resizeEvent(event);
    rememberNormalPlacement();
}

TDiagramWindows::TDiagramWindows(QMdiArea *area, TNetwork &network, const TPreferences &prefs,
                                 TUndoList *recorder)
    : QObject(area)
    , m_area(area)
    , m_network(network)
    , m_prefs(prefs)
    , m_recorder(recorder)
{
    // A window left behind ends its offset drag.
    connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *window) {
        TDiagramForm *form = formOf(window);
        // The active window may become none (null window), and the previous form is still
        // deactivated then.
        if (m_active && m_active != form)
            m_active->Deactivate();
        m_active = form;
    });
}

void TDiagramWindows::openAll()
{
    for (const auto &artery : m_network.arteries())
        open(*artery);
    // If the stored number matches no artery or window, formOf gets or returns null and nothing is
    // activated.
    const TDiagramArterial *front = ArteryByNumber(m_network, m_network.Parameters.ActiveDiagram);
    if (TDiagramForm *form = formOf(front))
        m_area->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(form->parentWidget()));
}

TDiagramForm *TDiagramWindows::open(TDiagramArterial &artery)
{
    auto *form = new TDiagramForm(artery, m_network, m_prefs, m_recorder);
    connect(form, &TDiagramForm::zoomChanged, this, [this, form] { emit zoomChanged(form); });
    connect(form, &TDiagramForm::statusTextChanged, this, &TDiagramWindows::statusTextChanged);
    connect(form, &TDiagramForm::popupRequested, this,
            [this, form](QPoint at) { emit popupRequested(form, at); });
    connect(form, &TDiagramForm::editDiagramRequested, this,
            [this, form] { emit editDiagramRequested(form); });
    connect(form, &TDiagramForm::editIntersectionRequested, this,
            [this, form] { emit editIntersectionRequested(form); });
    connect(form, &TDiagramForm::tripLogPointRequested, this,
            [this, form](QPoint at, Qt::KeyboardModifiers modifiers) {
                emit tripLogPointRequested(form, at, modifiers);
            });
    connect(form, &TDiagramForm::intersectionSelected, this,
            [this, form](bool selected) { emit intersectionSelected(form, selected); });
    connect(form, &TDiagramForm::modified, this, &TDiagramWindows::modified);
    connect(form, &TDiagramForm::annotationEditingChanged, this,
            [this, form] { emit annotationEditingChanged(form); });
    // A change from one window refreshes every listed artery's window; arteries without a window
    // are skipped.
    connect(form, &TDiagramForm::diagramsChanged, this,
            [this](const std::vector<TDiagramArterial *> &arteries) {
                for (const TDiagramArterial *artery : arteries)
                    if (TDiagramForm *changed = formOf(artery))
                        changed->refreshDiagram();
            });
    // Each affected diagram's window shows the step; diagrams without a window are skipped.
    connect(form, &TDiagramForm::offsetStepped, this,
            [this](const std::vector<TAffectedDiagram> &diagrams) {
                for (const TAffectedDiagram &diagram : diagrams)
                    if (TDiagramForm *changed = formOf(diagram.Artery))
                        changed->showOffsetStep(diagram);
            });
    auto *window = new TDiagramSubWindow(form);
    m_area->addSubWindow(window);
    // Set inside the area: a window of its own would get a system menu.
    window->setWindowFlags(kFrameFlags);
    place(window, artery.WindowPlacement);
    form->ApplyZoomIndex(artery.DiagramParms.Zoom);
    return form;
}

void TDiagramWindows::place(TDiagramSubWindow *window, const WindowPlacementRecord &placement)
{
    // A maximized window ignores the stored rectangle.
    if (placement.State == PlacedMaximized) {
        window->showMaximized();
        return;
    }
    // The window's top left corner stays inside the area.
    const QStyle *style = window->style();
    const int frame = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window);
    const int caption = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    const QSize client = m_area->viewport()->size();
    // The corner is clamped only towards the right and bottom. With an 800×600 viewport, frame 4
    // and caption 20, Left 900 becomes 796 and Top at most 576.
    const int left = std::min(placement.Left, client.width() - frame);
    const int top = std::min(placement.Top, client.height() - frame - caption);
    window->setGeometry(left, top, placement.Width, placement.Height);
    if (placement.State == PlacedMinimized)
        window->showMinimized();
    else
        window->show();
    // The rectangle is recorded if the window came out normal.
    window->rememberNormalPlacement();
}

WindowPlacementRecord TDiagramWindows::placementOf(const TDiagramSubWindow *window) const
{
    WindowPlacementRecord placement;
    // A minimized or maximized window saves its remembered normal rectangle instead of its current
    // one.
    const QRect normal = IsNormal(window) ? window->geometry() : window->normalPlacement();
    placement.Left = normal.left();
    placement.Top = normal.top();
    placement.Width = normal.width();
    placement.Height = normal.height();
    if (window->isMinimized())
        placement.State = PlacedMinimized;
    else if (window->isMaximized())
        placement.State = PlacedMaximized;
    return placement;
}

void TDiagramWindows::closeAll()
{
    // The list is a copy, so deleting windows while looping over it is allowed.
    for (TDiagramSubWindow *window : subWindows())
        remove(window);
}

void TDiagramWindows::syncWithNetwork()
{
    std::vector<const TDiagramArterial *> shown;
    for (TDiagramSubWindow *window : subWindows()) {
        const TDiagramArterial *artery = &window->form()->artery();
        // An ArteryNumber of 0 means the artery is no longer in the network. Windows are removed
        // before the missing ones are opened.
        if (ArteryNumber(m_network, artery) == 0) {
            remove(window);
        } else {
            shown.push_back(artery);
        }
    }
    for (const auto &artery : m_network.arteries())
        if (std::find(shown.begin(), shown.end(), artery.get()) == shown.end())
            open(*artery);
}

// The artery of a window taken away may be gone already: the window is no
// longer the active one to be deactivated when another comes to the front.
void TDiagramWindows::remove(TDiagramSubWindow *window)
{
    // The pointer is cleared before deletion, so a later activation does not deactivate a deleted
    // form.
    if (m_active == window->form())
        m_active = nullptr;
    window->form()->allowClose();
    m_area->removeSubWindow(window);
    delete window;
}

std::vector<TDiagramSubWindow *> TDiagramWindows::subWindows() const
{
    std::vector<TDiagramSubWindow *> windows;
    // Other sub-windows of the area are skipped.
    for (QMdiSubWindow *window : m_area->subWindowList(QMdiArea::CreationOrder)) {
        if (auto *diagram = qobject_cast<TDiagramSubWindow *>(window))
            windows.push_back(diagram);
    }
    return windows;
}

std::vector<TDiagramForm *> TDiagramWindows::forms() const
{
    std::vector<TDiagramForm *> forms;
    // The forms follow the network's artery order, not window order.
    for (const auto &artery : m_network.arteries()) {
        if (TDiagramForm *form = formOf(artery.get()))
            forms.push_back(form);
    }
    return forms;
}

TDiagramForm *TDiagramWindows::formOf(const TDiagramArterial *artery) const
{
    if (!artery)
        return nullptr;
    for (TDiagramSubWindow *window : subWindows()) {
        if (&window->form()->artery() == artery)
            return window->form();
    }
    return nullptr;
}

TDiagramForm *TDiagramWindows::formOf(QMdiSubWindow *window)
{
    auto *diagram = qobject_cast<TDiagramSubWindow *>(window);
    return diagram ? diagram->form() : nullptr;
}

void TDiagramWindows::refreshRecords(const TDiagramForm *active)
{
    for (TDiagramSubWindow *window : subWindows()) {
        TDiagramArterial &artery = window->form()->artery();
        artery.WindowPlacement = placementOf(window);
        const int zoom = window->form()->zoomIndex();
        // A negative zoom index leaves the stored zoom as it was.
        if (zoom >= 0)
            artery.DiagramParms.Zoom = static_cast<std::uint8_t>(zoom);
    }
    // 0 is stored when no diagram window is active.
    m_network.Parameters.ActiveDiagram = active ? ArteryNumber(m_network, &active->artery()) : 0;
}

} // namespace korva
