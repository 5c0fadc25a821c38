/*
 * Builds and runs a diagram window's right-click menu and handles the commands that step a setting
 * to its next value. The constructor registers a handler for each stepping command; these act on
 * the active diagram window. The menu's submenus instead set a chosen value on the window the menu
 * was built for, kept in m_form. Both paths end in editArtery or editIntersection, which apply the
 * edit and, when it reports a change, refresh every diagram window and the command state. m_open
 * is true while the menu shows.
 */
#include "DiagramPopup.h"

#include "CommandActions.h"
#include "Diagram.h"
#include "DiagramSurface.h"
#include "DiagramWindows.h"
#include "MainMDI.h"
#include "WindowObserver.h"
#include "model/ArteryFlip.h"
#include "model/LinkRings.h"
#include "views/DiagramStyle.h"
#include "views/TripLogLayer.h"

#include <QAction>
#include <QActionGroup>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

namespace korva {

namespace {

QString Text(const std::string &text)
{
    return QString::fromStdString(text);
}

} // namespace

// Passing true means "step", so editArtery and editIntersection take the active diagram
// themselves. Flip and crossing arteries go through neither helper, so they set m_form here.
TDiagramPopup::TDiagramPopup(TKORVAMainMDI &main)
    : QObject(&main)
    , m_main(main)
{
    TCommandActions &commands = main.commands();
    commands.setHandler(TCommand::EditToggleDgmType, [this] { setDiagramType(true); });
    commands.setHandler(TCommand::FlipDiagramOrientation, [this] {
        m_form = m_main.activeDiagram();
        flipOrientation();
    });
    commands.setHandler(TCommand::PopupForwardFlow, [this] { setFlow(true, 0); });
    commands.setHandler(TCommand::PopupReverseFlow, [this] { setFlow(true, 1); });
    commands.setHandler(TCommand::PopupForwardBand, [this] { setBand(true, 0); });
    commands.setHandler(TCommand::PopupReverseBand, [this] { setBand(true, 1); });
    commands.setHandler(TCommand::PopupForwardQueue, [this] { setQueue(true, 0); });
    commands.setHandler(TCommand::PopupReverseQueue, [this] { setQueue(true, 1); });
    commands.setHandler(TCommand::PopupCycleLength, [this] { setCycle(true); });
    commands.setHandler(TCommand::PopupOffsetReference, [this] { setReference(true); });
    commands.setHandler(TCommand::PopupPhaseSequence, [this] { setPhase(true, 0); });
    commands.setHandler(TCommand::PopupSideStreetPhase, [this] { setPhase(true, 1); });
    commands.setHandler(TCommand::PopupCrossingArtery, [this] {
        m_form = m_main.activeDiagram();
        showCrossingArteries();
    });
}

// A null form opens no menu.
void TDiagramPopup::showAt(TDiagramForm *form, QPoint globalPos)
{
    if (!form)
        return;
    QMenu *popup = build(form);
    popup->popup(globalPos);
}

// Only one menu is kept: the previous one goes through deleteLater, so it is not freed while it
// may still be emitting. The command flags are taken as if the popup were closed. The selected
// intersection is null unless the window's selection is an intersection.
QMenu *TDiagramPopup::build(TDiagramForm *form)
{
    if (m_menu)
        m_menu->deleteLater();
    m_form = form;
    TCommandSnapshot state = m_main.commandSnapshot();
    state.PopupOpen = false;
    const TPopupItems items =
        PreparePopup(m_main.document(), form->artery(), selectedIntersection(), CommandFlags(state),
                     m_main.preferences().Layout.DriveRule);

    // Parented to the main window, the menu lives until the next build deletes it or the window
    // goes.
    auto *popup = new QMenu(&m_main);
    popup->setObjectName(QStringLiteral("DiagramPopup"));
    m_menu = popup;
    // Opening and closing both refresh the command state, which can then read m_open.
    connect(popup, &QMenu::aboutToShow, this, [this] {
        m_open = true;
        m_main.RefreshCommandState();
    });
    connect(popup, &QMenu::aboutToHide, this, [this] {
        m_open = false;
        m_main.RefreshCommandState();
    });

    TCommandActions &commands = m_main.commands();
    // Choice items pass step as false, so they act on m_form from this build, not on whichever
    // window is active when the item is picked.
    addChoices(popup, items.DiagramType, [this](const TPopupChoice &c) {
        setDiagramType(false, static_cast<std::uint8_t>(c.Value));
    });
    // Flip, create annotation, crossing arteries and the view items reuse the shared command
    // actions, so they run those commands' handlers. Flip takes the active diagram.
    popup->addAction(commands.action(TCommand::FlipDiagramOrientation));
    QAction *create = commands.action(TCommand::CreateAnnotationAction);
    popup->addAction(create);
    popup->addSeparator();
    addDirectionMenus(popup, items);
    popup->addSeparator();
    addChoices(popup, items.CycleLength, [this](const TPopupChoice &c) {
        setCycle(false, static_cast<std::uint8_t>(c.Value));
    });
    addChoices(popup, items.OffsetReference, [this](const TPopupChoice &c) {
        setReference(false, static_cast<std::uint8_t>(c.Value));
    });
    addChoices(popup, items.PhaseSequence,
               [this](const TPopupChoice &c) { setPhase(false, 0, c.Sequences); });
    addChoices(popup, items.SideStreetPhase,
               [this](const TPopupChoice &c) { setPhase(false, 1, c.Sequences); });
    popup->addAction(commands.action(TCommand::PopupCrossingArtery));
    popup->addSeparator();
    for (TCommand c : {TCommand::ViewNetworkParameters, TCommand::ViewDiagramParameters,
                       TCommand::ViewIntersectionParameters})
        popup->addAction(commands.action(c));
    // Fold runs is the only item made here directly. Its check mark comes from TripLogLayerState
    // for this artery, not from the document.
    QAction *fold = popup->addAction(Text(items.FoldRuns.Caption));
    fold->setCheckable(true);
    fold->setChecked(TripLogLayerState().Folded(form->artery()));
    fold->setEnabled(items.FoldRuns.Enabled);
    connect(fold, &QAction::triggered, this, &TDiagramPopup::setFoldRuns);
    for (TCommand c : {TCommand::ViewTTandDReport, TCommand::ViewPlots})
        popup->addAction(commands.action(c));
    return popup;
}

// Each setting gets two submenus, direction 0 then 1, matching the forward and reverse command
// handlers. They come in this order: flows, bands, queues.
void TDiagramPopup::addDirectionMenus(QMenu *popup, const TPopupItems &items)
{
    for (int d = 0; d < 2; ++d)
        addChoices(popup, items.Flow[static_cast<std::size_t>(d)],
                   [this, d](const TPopupChoice &c) {
                       setFlow(false, d, static_cast<std::uint8_t>(c.Value));
                   });
    for (int d = 0; d < 2; ++d)
        addChoices(popup, items.Band[static_cast<std::size_t>(d)],
                   [this, d](const TPopupChoice &c) {
                       setBand(false, d, static_cast<std::uint8_t>(c.Value));
                   });
    for (int d = 0; d < 2; ++d)
        addChoices(popup, items.Queue[static_cast<std::size_t>(d)],
                   [this, d](const TPopupChoice &c) {
                       setQueue(false, d, static_cast<std::uint8_t>(c.Value));
                   });
}

// The submenu's caption, enabled and visible states come from PreparePopup. Its items form one
// QActionGroup, which is exclusive by default. Each lambda copies its choice, so the choice
// outlives this loop.
void TDiagramPopup::addChoices(QMenu *parent, const TPopupSubmenu &items,
                               const std::function<void(const TPopupChoice &)> &choose)
{
    QMenu *sub = parent->addMenu(Text(items.Caption));
    sub->menuAction()->setEnabled(items.Enabled);
    sub->menuAction()->setVisible(items.Visible);
    auto *group = new QActionGroup(sub);
    for (const TPopupChoice &choice : items.Items) {
        QAction *item = sub->addAction(Text(choice.Caption));
        item->setCheckable(true);
        item->setChecked(choice.Checked);
        item->setEnabled(choice.Enabled);
        group->addAction(item);
        connect(item, &QAction::triggered, this, [choose, choice] { choose(choice); });
    }
}

TDiagramForm *TDiagramPopup::target() const
{
    return m_form;
}

// Answers null unless the target window's selection state is SSIntersection. Band, queue, cycle,
// reference and phase edits therefore do nothing without a selected intersection.
IntersectionLink *TDiagramPopup::selectedIntersection() const
{
    TDiagramForm *form = target();
    if (!form || form->artery().SelectionState != SSIntersection)
        return nullptr;
    return form->selectedIntersection();
}

// A relayout tells the window observer that the target's artery changed, before every window's
// surface is updated.
void TDiagramPopup::changed(bool relayout)
{
    if (relayout && target())
        m_main.windowObserver().ArteryChanged(target()->artery(), true);
    // Linked copies on other arteries may have changed too.
    for (TDiagramForm *form : m_main.diagramWindows().forms())
        form->surface()->update();
    m_main.RefreshCommandState();
}

// step true retargets to the active diagram; false keeps the window the menu was built for. The
// edit's result decides whether anything refreshes.
void TDiagramPopup::editArtery(bool step, const std::function<bool(TDiagramArterial &)> &edit,
                               bool relayout)
{
    if (step)
        m_form = m_main.activeDiagram();
    if (TDiagramForm *form = target(); form && edit(form->artery()))
        changed(relayout);
}

void TDiagramPopup::editIntersection(bool step, const std::function<bool(IntersectionLink &)> &edit)
{
    if (step)
        m_form = m_main.activeDiagram();
    if (IntersectionLink *x = selectedIntersection(); x && edit(*x))
        changed(false);
}

// Stepping moves to NextDiagramType of the current type. A type change always asks for a relayout.
void TDiagramPopup::setDiagramType(bool step, std::uint8_t type)
{
    editArtery(
        step,
        [&](TDiagramArterial &artery) {
            return SetDiagramType(m_main.document(), artery,
                                  step ? NextDiagramType(artery.DiagramParms.DiagramType) : type,
                                  m_main.preferences(), &m_main.undoList(), TextWidthInches);
        },
        true);
}

void TDiagramPopup::setFlow(bool step, int direction, std::uint8_t value)
{
    editArtery(step, [&](TDiagramArterial &artery) {
        const std::uint8_t now =
            artery.ArterialParms.ShowFlowCycle[static_cast<std::size_t>(direction)];
        return SetShowFlow(m_main.document(), artery, direction, step ? NextShowFlow(now) : value,
                           &m_main.undoList());
    });
}

void TDiagramPopup::setBand(bool step, int direction, std::uint8_t action)
{
    editIntersection(step, [&](IntersectionLink &x) {
        // A direction's band action is read from its first band entry. The next action when
        // stepping depends on whether x is the first intersection in that direction.
        const std::uint8_t now = x.Bands[static_cast<std::size_t>(direction)][0].BandAction;
        return SetBandAction(m_main.document(), x, direction,
                             step ? NextBandAction(now, IsFirstInDirection(x, direction)) : action,
                             m_main.prompter(), &m_main.undoList());
    });
}

void TDiagramPopup::setQueue(bool step, int direction, std::uint8_t group)
{
    editIntersection(step, [&](IntersectionLink &x) {
        const std::uint8_t now = x.Approaches[static_cast<std::size_t>(direction)].ShowQueue;
        return SetQueueLaneGroup(m_main.document(), x, direction,
                                 step ? NextQueueLaneGroup(now) : group, m_main.prompter(),
                                 &m_main.undoList());
    });
}

void TDiagramPopup::setCycle(bool step, std::uint8_t cycle)
{
    editIntersection(step, [&](IntersectionLink &x) {
        return SetAdjustedCycle(m_main.document(), m_main.preferences(), x,
                                step ? NextAdjustedCycle(x.AdjustedCycle) : cycle,
                                &m_main.undoList());
    });
}

void TDiagramPopup::setReference(bool step, std::uint8_t reference)
{
    editIntersection(step, [&](IntersectionLink &x) {
        return SetOffsetReference(m_main.document(), m_main.preferences(), x,
                                  step ? NextOffsetReference(x.OffsetReference) : reference,
                                  &m_main.undoList());
    });
}

void TDiagramPopup::setPhase(bool step, int pair, const TPhasePair &sequences)
{
    editIntersection(step, [&](IntersectionLink &x) {
        return SetPhaseSequence(m_main.document(), m_main.preferences(), x, pair,
                                step ? NextPhasePair(PhasePairOf(x, pair)) : sequences,
                                &m_main.undoList());
    });
}

void TDiagramPopup::flipOrientation()
{
    TDiagramForm *form = target();
    if (!form)
        return;
    // The document is marked modified and relaid out whatever FlipOrientation did.
    FlipOrientation(m_main.document(), form->artery(), &m_main.undoList());
    m_main.document().Modified = true;
    changed(true);
}

// A view of the window alone: not a change of the document.
void TDiagramPopup::setFoldRuns(bool folded)
{
    TDiagramForm *form = target();
    if (!form)
        return;
    // The artery's address is kept for the lambda. Once the fold is on, destroying the window
    // turns it off again.
    const TDiagramArterial *artery = &form->artery();
    TripLogLayerState().SetFolded(*artery, folded);
    // The window's view goes with it.
    if (folded)
        connect(form, &QObject::destroyed, this,
                [artery] { TripLogLayerState().SetFolded(*artery, false); });
    form->refreshDiagram();
}

// Every window of an artery sharing the intersection comes up; the crossing
// copy's window ends in front.
void TDiagramPopup::showCrossingArteries()
{
    IntersectionLink *x = selectedIntersection();
    if (!x)
        return;
    const TNetwork &network = m_main.document();
    TDiagramWindows &windows = m_main.diagramWindows();
    TDiagramForm *front = nullptr;
    IntersectionLink *frontCopy = nullptr;
    // Walks the copies of x in each link kind's ring. Copies on x's own artery or without an open
    // window are skipped, and minimized windows are restored. The first window found is the front
    // one until the crossing copy's window replaces it. That window is then activated and its copy
    // selected.
    for (int kind = 0; kind < LinkKindCount; ++kind)
        for (IntersectionLink *copy : RingMembers(network, *x, kind)) {
            TDiagramForm *form = windows.formOf(copy->artery());
            auto *window = form ? qobject_cast<QMdiSubWindow *>(form->parentWidget()) : nullptr;
            if (!window || copy->artery() == x->artery())
                continue;
            if (window->isMinimized())
                window->showNormal();
            if (!front || copy == FindCrossingCopy(network, *x)) {
                front = form;
                frontCopy = copy;
            }
        }
    if (!front)
        return;
    m_main.mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(front->parentWidget()));
    front->SelectIntersection(frontCopy);
}

} // namespace korva
