/*
 * Handles the View menu's travel time and delay command. IncludedTripLogs classifies each of the
 * document's logs against an artery's runs and keeps those counted as included. The command opens
 * the selection dialog for the active diagram's artery. On OK it emits reportChosen, which the
 * constructor routes to ShowTravelTimeReport. When the document's logs change, the selection flags
 * are trimmed to the remaining logs and the command state is refreshed.
 */
#include "TTandDCommand.h"

#include "CommandActions.h"
#include "Diagram.h"
#include "MainMDI.h"
#include "TravelTimeReportWindow.h"
#include "TripTravelTimeAndDelayForm.h"
#include "views/TripLogLayer.h"

#include <QPointer>

namespace korva {

std::vector<const TTripLog *> IncludedTripLogs(TArteryRuns &runs, const TNetwork &network)
{
    std::vector<const TTripLog *> logs;
    for (std::size_t i = 0; i < network.TripLogs.size(); ++i) {
        const TTripLog &log = network.TripLogs.at(i);
        // Each log is classified before Included is asked, because Included reads what the
        // classification recorded.
        runs.ClassifyForDiagram(log);
        // The pointers point into network.TripLogs, so they stay valid only while that list keeps
        // its items.
        if (runs.Included(log))
            logs.push_back(&log);
    }
    return logs;
}

bool TripLogsAttached(const TNetwork &network, const TDiagramArterial &artery)
{
    return !IncludedTripLogs(TripLogLayerState().Runs.ForArtery(artery), network).empty();
}

TTTandDCommand::TTTandDCommand(TKORVAMainMDI &main)
    : QObject(&main)
    , m_main(main)
{
    // The menu command is routed here through the shared command table.
    main.commands().setHandler(TCommand::ViewTTandDReport, [this] { ViewTTandDReportExecute(); });
    // Logs that come, go or change may start or stop running along the artery.
    TripSelectionFlags().retain(main.document().TripLogs);
    connect(&main, &TKORVAMainMDI::tripLogsChanged, this, [this] {
        TripSelectionFlags().retain(m_main.document().TripLogs);
        m_main.RefreshCommandState();
    });
    connect(this, &TTTandDCommand::reportChosen, this,
            [this](const TDiagramArterial *artery, const std::vector<const TTripLog *> &logs,
                   const TTripLogOptions &options) {
                ShowTravelTimeReport(m_main, *artery, logs, options);
            });
}

TTripTravelTimeAndDelayForm *TTTandDCommand::ViewTTandDReportExecute()
{
    // A QPointer, so the OK handler can tell whether the diagram was closed while the dialog was
    // open.
    QPointer<TDiagramForm> window = m_main.activeDiagram();
    if (!window)
        return nullptr;
    const TDiagramArterial &artery = window->artery();
    TArteryRuns &runs = TripLogLayerState().Runs.ForArtery(artery);
    const std::vector<const TTripLog *> logs = IncludedTripLogs(runs, m_main.document());
    // Without an included log no dialog opens and nullptr is returned.
    if (logs.empty())
        return nullptr;
    auto *form = new TTripTravelTimeAndDelayForm(m_main.settings(), m_main.preferences(), artery,
                                                 runs, logs, &m_main);
    // The form deletes itself on close. The accepted handler runs before that, so form is still
    // valid inside it.
    form->setAttribute(Qt::WA_DeleteOnClose);
    connect(form, &QDialog::accepted, this, [this, form, window] {
        // A log may have gone while the dialog was open (a recording that ended empty).
        std::vector<const TTripLog *> chosen = form->chosenLogs();
        std::erase_if(chosen, [this](const TTripLog *log) {
            return !m_main.document().TripLogs.indexOf(log);
        });
        // The report is built only if the diagram still exists and some chosen log remains.
        if (window && !chosen.empty())
            emit reportChosen(&window->artery(), chosen, form->options());
    });
    // open() returns at once, and the result arrives through the accepted signal.
    form->open();
    return form;
}

} // namespace korva
