/*
 * Builds a travel time report for chosen logs on an artery and shows it in a new subwindow of the
 * main window's workspace. The report is computed once, from the artery's runs that the diagrams
 * share. All report windows share one saved placement: it is restored before the window is shown
 * and saved again when the view reports that it is closing.
 */
#include "app/TravelTimeReportWindow.h"

#include "app/MainMDI.h"
#include "app/TravelTimeReportView.h"
#include "views/TripLogLayer.h"
#include "views/WindowPlacement.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace korva {

namespace {

// The report windows' placement among the settings.
constexpr const char *TravelTimePlacementName = "TravelTimeAndDelay";

} // namespace

void ShowTravelTimeReport(TKORVAMainMDI &main, const TDiagramArterial &artery,
                          const std::vector<const TTripLog *> &logs, const TTripLogOptions &options)
{
    // The crossings the diagrams have found already serve the report.
    TArteryRuns &runs = TripLogLayerState().Runs.ForArtery(artery);
    // The view takes the report by value, so later changes to the logs do not change an open
    // report.
    auto *view =
        new TTravelTimeReportView(main,
                                  BuildTravelTimeReport({main.document(), artery, runs, logs,
                                                         options, main.preferences().Units}));
    QMdiSubWindow *window = main.mdiArea()->addSubWindow(view);
    // The subwindow deletes itself on close. Placement is saved from closing, which the view emits
    // before that.
    window->setAttribute(Qt::WA_DeleteOnClose);
    RestoreWindowPlacement(window, main.settings(), QString::fromLatin1(TravelTimePlacementName));
    // main is the connection's context, so the lambda cannot run after main is gone.
    QObject::connect(view, &TTravelTimeReportView::closing, &main, [&main, window] {
        SaveWindowPlacement(window, main.settings(), QString::fromLatin1(TravelTimePlacementName));
    });
    window->show();
    main.mdiArea()->setActiveSubWindow(window);
}

} // namespace korva
