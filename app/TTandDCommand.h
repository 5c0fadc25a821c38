#pragma once

// "TT && D Report..." of the View menu: the logs that run along the active
// artery are offered for the travel time and delay report, which is built
// from the checked ones with the options of the dialog.

#include "model/Network.h"
#include "model/TripLogOptions.h"

#include <QObject>
#include <vector>

namespace korva {

class TArteryRuns;
class TKORVAMainMDI;
class TTripTravelTimeAndDelayForm;

// The document's logs that run along the artery, in the document's order.
std::vector<const TTripLog *> IncludedTripLogs(TArteryRuns &runs, const TNetwork &network);
// Whether any log runs along the artery, for the commands' state.
bool TripLogsAttached(const TNetwork &network, const TDiagramArterial &artery);

class TTTandDCommand : public QObject
{
    Q_OBJECT
public:
    explicit TTTandDCommand(TKORVAMainMDI &main);

    // Opens the dialog for the active artery; none without a log along it.
    TTripTravelTimeAndDelayForm *ViewTTandDReportExecute();

signals:
    // OK in the dialog: the report is built from these.
    void reportChosen(const TDiagramArterial *artery, const std::vector<const TTripLog *> &logs,
                      const TTripLogOptions &options);

private:
    TKORVAMainMDI &m_main;
};

} // namespace korva
