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

TDiagramPopup::TDiagramPopup(TKORVAMainMDI &main)
    : QObject(&main)
    , m_main(main)
{
    TCommandActions &commands = main.commands();
    commands.setHandler(TCommand::EditToggleDgmType, [this] { stepDiagramType(); });
    commands.setHandler(TCommand::FlipDiagramOrientation, [this] {
        m_form = m_main.activeDiagram();
        flipOrientation();
    });
    commands.setHandler(TCommand::PopupForwardFlow, [this] { stepFlow(0); });
    commands.setHandler(TCommand::PopupReverseFlow, [this] { stepFlow(1); });
    commands.setHandler(TCommand::PopupForwardBand, [this] { stepBand(0); });
    commands.setHandler(TCommand::PopupReverseBand, [this] { stepBand(1); });
    commands.setHandler(TCommand::PopupForwardQueue, [this] { stepQueue(0); });
    commands.setHandler(TCommand::PopupReverseQueue, [this] { stepQueue(1); });
    commands.setHandler(TCommand::PopupCycleLength, [this] { stepCycle(); });
    commands.setHandler(TCommand::PopupOffsetReference, [this] { stepReference(); });
    commands.setHandler(TCommand::PopupPhaseSequence, [this] { stepPhase(0); });
    commands.setHandler(TCommand::PopupSideStreetPhase, [this] { stepPhase(1); });
    commands.setHandler(TCommand::PopupCrossingArtery, [this] {
        m_form = m_main.activeDiagram();
        showCrossingArteries();
    });
}

void TDiagramPopup::showAt(TDiagramForm *form, QPoint globalPos)
{
    if (!form)
        return;
    QMenu *popup = build(form);
    popup->popup(globalPos);
}

QMenu *TDiagramPopup::build(TDiagramForm *form)
{
    if (m_menu)
        m_menu->deleteLater();
    m_form = form;
    TCommandSnapshot state = m_main.commandSnapshot();
    state.PopupOpen = false;
    const TPopupItems items =
        PreparePopup(m_main.document(), form->artery(), selectedIntersection(),
                     CommandFlags(state), m_main.preferences().Layout.DriveRule);

    auto *popup = new QMenu(&m_main);
    popup->setObjectName(QStringLiteral("DiagramPopup"));
    m_menu = popup;
    connect(popup, &QMenu::aboutToShow, this, [this] {
        m_open = true;
        m_main.RefreshCommandState();
    });
    connect(popup, &QMenu::aboutToHide, this, [this] {
        m_open = false;
        m_main.RefreshCommandState();
    });

    TCommandActions &commands = m_main.commands();
    addChoices(popup, items.DiagramType,
               [this](const TPopupChoice &c) { setDiagramType(static_cast<std::uint8_t>(c.Value)); });
    popup->addAction(commands.action(TCommand::FlipDiagramOrientation));
    QAction *create = commands.action(TCommand::CreateAnnotationAction);
    popup->addAction(create);
    popup->addSeparator();
    addDirectionMenus(popup, items);
    popup->addSeparator();
    addChoices(popup, items.CycleLength,
               [this](const TPopupChoice &c) { setCycle(static_cast<std::uint8_t>(c.Value)); });
    addChoices(popup, items.OffsetReference, [this](const TPopupChoice &c) {
        setReference(static_cast<std::uint8_t>(c.Value));
    });
    addChoices(popup, items.PhaseSequence,
               [this](const TPopupChoice &c) { setPhase(0, c.Sequences); });
    addChoices(popup, items.SideStreetPhase,
               [this](const TPopupChoice &c) { setPhase(1, c.Sequences); });
    popup->addAction(commands.action(TCommand::PopupCrossingArtery));
    popup->addSeparator();
    for (TCommand c : {TCommand::ViewNetworkParameters, TCommand::ViewDiagramParameters,
                       TCommand::ViewIntersectionParameters, TCommand::ViewTTandDReport,
                       TCommand::ViewPlots})
        popup->addAction(commands.action(c));
    return popup;
}

void TDiagramPopup::addDirectionMenus(QMenu *popup, const TPopupItems &items)
{
    for (int d = 0; d < 2; ++d)
        addChoices(popup, items.Flow[static_cast<std::size_t>(d)], [this, d](const TPopupChoice &c) {
            setFlow(d, static_cast<std::uint8_t>(c.Value));
        });
    for (int d = 0; d < 2; ++d)
        addChoices(popup, items.Band[static_cast<std::size_t>(d)], [this, d](const TPopupChoice &c) {
            setBand(d, static_cast<std::uint8_t>(c.Value));
        });
    for (int d = 0; d < 2; ++d)
        addChoices(popup, items.Queue[static_cast<std::size_t>(d)],
                   [this, d](const TPopupChoice &c) {
                       setQueue(d, static_cast<std::uint8_t>(c.Value));
                   });
}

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

IntersectionLink *TDiagramPopup::selectedIntersection() const
{
    TDiagramForm *form = target();
    if (!form || form->artery().SelectionState != SSIntersection)
        return nullptr;
    return form->selectedIntersection();
}

void TDiagramPopup::changed(bool relayout)
{
    if (relayout && target())
        m_main.windowObserver().ArteryChanged(target()->artery(), true);
    // Linked copies on other arteries may have changed too.
    for (TDiagramForm *form : m_main.diagramWindows().forms())
        form->surface()->update();
    m_main.RefreshCommandState();
}

void TDiagramPopup::stepDiagramType()
{
    m_form = m_main.activeDiagram();
    if (target())
        setDiagramType(NextDiagramType(target()->artery().DiagramParms.DiagramType));
}

void TDiagramPopup::setDiagramType(std::uint8_t type)
{
    if (TDiagramForm *form = target())
        if (SetDiagramType(m_main.document(), form->artery(), type, m_main.preferences(),
                           &m_main.undoList(), TextWidthInches))
            changed(true);
}

void TDiagramPopup::stepFlow(int direction)
{
    m_form = m_main.activeDiagram();
    if (target())
        setFlow(direction,
                NextShowFlow(target()->artery().ArterialParms.ShowFlowCycle[static_cast<std::size_t>(
                    direction)]));
}

void TDiagramPopup::setFlow(int direction, std::uint8_t value)
{
    if (TDiagramForm *form = target())
        if (SetShowFlow(m_main.document(), form->artery(), direction, value, &m_main.undoList()))
            changed(false);
}

void TDiagramPopup::stepBand(int direction)
{
    m_form = m_main.activeDiagram();
    if (IntersectionLink *x = selectedIntersection())
        setBand(direction, NextBandAction(x->Bands[static_cast<std::size_t>(direction)][0].BandAction,
                                          IsFirstInDirection(*x, direction)));
}

void TDiagramPopup::setBand(int direction, std::uint8_t action)
{
    if (IntersectionLink *x = selectedIntersection())
        if (SetBandAction(m_main.document(), *x, direction, action, m_main.prompter(),
                          &m_main.undoList()))
            changed(false);
}

void TDiagramPopup::stepQueue(int direction)
{
    m_form = m_main.activeDiagram();
    if (IntersectionLink *x = selectedIntersection())
        setQueue(direction,
                 NextQueueLaneGroup(x->Approaches[static_cast<std::size_t>(direction)].ShowQueue));
}

void TDiagramPopup::setQueue(int direction, std::uint8_t group)
{
    if (IntersectionLink *x = selectedIntersection())
        if (SetQueueLaneGroup(m_main.document(), *x, direction, group, m_main.prompter(),
                              &m_main.undoList()))
            changed(false);
}

void TDiagramPopup::stepCycle()
{
    m_form = m_main.activeDiagram();
    if (IntersectionLink *x = selectedIntersection())
        setCycle(NextAdjustedCycle(x->AdjustedCycle));
}

void TDiagramPopup::setCycle(std::uint8_t cycle)
{
    if (IntersectionLink *x = selectedIntersection())
        if (SetAdjustedCycle(m_main.document(), m_main.preferences(), *x, cycle,
                             &m_main.undoList()))
            changed(false);
}

void TDiagramPopup::stepReference()
{
    m_form = m_main.activeDiagram();
    if (IntersectionLink *x = selectedIntersection())
        setReference(NextOffsetReference(x->OffsetReference));
}

void TDiagramPopup::setReference(std::uint8_t reference)
{
    if (IntersectionLink *x = selectedIntersection())
        if (SetOffsetReference(m_main.document(), m_main.preferences(), *x, reference,
                               &m_main.undoList()))
            changed(false);
}

void TDiagramPopup::stepPhase(int pair)
{
    m_form = m_main.activeDiagram();
    if (IntersectionLink *x = selectedIntersection())
        setPhase(pair, NextPhasePair(PhasePairOf(*x, pair)));
}

void TDiagramPopup::setPhase(int pair, const TPhasePair &sequences)
{
    if (IntersectionLink *x = selectedIntersection())
        if (SetPhaseSequence(m_main.document(), m_main.preferences(), *x, pair, sequences,
                             &m_main.undoList()))
            changed(false);
}

void TDiagramPopup::flipOrientation()
{
    TDiagramForm *form = target();
    if (!form)
        return;
    FlipOrientation(m_main.document(), form->artery(), &m_main.undoList());
    m_main.document().Modified = true;
    changed(true);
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
    for (int kind = 0; kind < LinkKindCount; ++kind)
        for (IntersectionLink *copy : RingMembers(network, *x, kind)) {
            TDiagramForm *form = windows.formOf(copy->artery());
            auto *window = form ? qobject_cast<QMdiSubWindow *>(form->parentWidget()) : nullptr;
            if (!window || copy->artery() == x->artery())
                continue;
            if (window->isMinimized())
                window->showNormal();
            if (!front || copy == FindCrossingCopy(network, *x))
                front = form;
        }
    if (front)
        m_main.mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(front->parentWidget()));
}

} // namespace korva
