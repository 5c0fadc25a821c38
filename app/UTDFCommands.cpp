/*
 * Wires the UTDF transfer command and the "Select Timing Plan" submenu to the main window. The
 * first plan item is the fixed command action TimingPlan11, bound to index 0.
 * CommonTimingPlansChanged renames it after the exchange's first common plan and adds one clone
 * action for each further plan; each clone carries its index in its data and calls
 * FileTimingPlanExecute with it. followFirstItem keeps the clones and the submenu's own action
 * enabled exactly when the first item is. Choosing a plan applies it to the document, clears the
 * undo list, recomputes the bands and reports every artery to the window observer.
 */
#include "UTDFCommands.h"

#include "CommandActions.h"
#include "MainMDI.h"
#include "UTDFFiles.h"
#include "WindowObserver.h"
#include "edit/UndoList.h"
#include "edit/UtdfTimingPlans.h"
#include "model/Text1252.h"
#include "timing/Bands.h"

#include <QAction>
#include <QMenu>

namespace korva {

namespace {

constexpr std::string_view kPlansMenu = "&File/-&UTDF/&Select Timing Plan";

// A plan name as a menu caption: its "&" shown, not taken as the item's key.
QString PlanCaption(const std::string &name)
{
    QString caption = QString::fromStdString(Cp1252ToUtf8(name));
    // Each ampersand is doubled, so a plan named "A&B" shows as "A&B" instead of underlining B as
    // the item's shortcut.
    caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return caption;
}

} // namespace

TUtdfCommands::TUtdfCommands(TKORVAMainMDI &main)
    : QObject(&main)
    , m_main(main)
{
    TCommandActions &commands = main.commands();
    commands.setHandler(TCommand::FileUTDFTransfer, [this] { FileUTDFTransferExecute(); });
    commands.setHandler(TCommand::TimingPlan11, [this] { FileTimingPlanExecute(0); });
    QAction *first = commands.action(TCommand::TimingPlan11);
    first->setData(0);
    // The clones and the submenu itself follow the first item's state.
    connect(first, &QAction::changed, this, &TUtdfCommands::followFirstItem);
    // Called once here so the clones and the submenu start in the first item's present state; the
    // changed signal only covers later changes.
    followFirstItem();
}

QMenu *TUtdfCommands::timingPlanMenu() const
{
    return m_main.commands().menu(kPlansMenu);
}

QList<QAction *> TUtdfCommands::timingPlanItems() const
{
    return QList<QAction *> {m_main.commands().action(TCommand::TimingPlan11)} + m_clones;
}

void TUtdfCommands::followFirstItem()
{
    const bool enabled = m_main.commands().action(TCommand::TimingPlan11)->isEnabled();
    for (QAction *clone : m_clones)
        clone->setEnabled(enabled);
    if (QMenu *menu = timingPlanMenu())
        menu->menuAction()->setEnabled(enabled);
}

void TUtdfCommands::FileUTDFTransferExecute()
{
    TUTDFFilesDlg dialog(m_main, &m_main);
    dialog.exec();
}

void TUtdfCommands::CommonTimingPlansChanged()
{
    const std::vector<std::string> &plans = m_main.utdfExchange().CommonPlans;
    if (!plans.empty()) {
        // The old clones are deleted before the rebuild, so a second call does not add duplicate
        // items; with an empty plan list the old items stay as they were.
        qDeleteAll(m_clones);
        m_clones.clear();
        m_main.commands().action(TCommand::TimingPlan11)->setText(PlanCaption(plans.front()));
        QMenu *menu = timingPlanMenu();
        // With plans {"AM", "PM", "Off"}, the first item becomes "AM" (index 0), and the clones
        // are "PM" (TimingPlan12, data 1) and "Off" (TimingPlan13, data 2). Without a submenu no
        // clones are made, though the first item is still renamed.
        for (std::size_t i = 1; i < plans.size() && menu; ++i) {
            const int index = static_cast<int>(i);
            auto *clone = new QAction(PlanCaption(plans[i]), menu);
            clone->setObjectName(QStringLiteral("TimingPlan1%1").arg(index + 1));
            clone->setData(index);
            connect(clone, &QAction::triggered, this,
                    [this, index] { FileTimingPlanExecute(index); });
            menu->addAction(clone);
            m_clones << clone;
        }
    }
    // The count is passed on even when the list is empty.
    m_main.setTimingPlanCount(static_cast<int>(plans.size()));
    followFirstItem();
}

void TUtdfCommands::FileTimingPlanExecute(int index)
{
    TUtdfExchange &exchange = m_main.utdfExchange();
    // An index outside the common plan list changes nothing.
    if (index < 0 || static_cast<std::size_t>(index) >= exchange.CommonPlans.size())
        return;
    TNetwork &network = m_main.document();
    // When ApplyTimingPlan fails, nothing after it runs: the undo list, the bands and the views
    // stay as they were.
    if (!ApplyTimingPlan(network, exchange, exchange.CommonPlans[static_cast<std::size_t>(index)],
                         m_main.preferences(), &m_main.prompter()))
        return;
    // What was kept to take back belongs to the plan shown before.
    m_main.undoList().Clear();
    ComputeAllBands(network, m_main.preferences().Layout);
    // Bands are computed first, so each artery is reported as renamed and changed only once its
    // new bands exist.
    for (const auto &artery : network.arteries()) {
        m_main.windowObserver().ArteryRenamed(*artery);
        m_main.windowObserver().ArteryChanged(*artery, true);
    }
    m_main.RefreshCommandState();
}

} // namespace korva
