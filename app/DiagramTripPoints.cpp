/*
 * Finds the trip-log reading drawn nearest to a right-click on a diagram window and, with Alt
 * alone and close enough, deletes it through the recorder. nearestReading rebuilds the traces
 * exactly as the window paints them, on a throwaway painter, and maps the nearest reading back to
 * its drawn point. The constructor hooks the windows' request signal and the main window's log
 * changes. It also hooks the shared layer state's callback, which the destructor clears again.
 */
#include "DiagramTripPoints.h"

#include "Diagram.h"
#include "DiagramSurface.h"
#include "DiagramWindows.h"
#include "MainMDI.h"
#include "edit/UndoList.h"
#include "gps/TripLogRecorder.h"
#include "views/DiagramPaint.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStyleHints>
#include <QTimer>
#include <cstdlib>

namespace korva {

TDiagramTripPoints::TDiagramTripPoints(TKORVAMainMDI &main)
    : QObject(&main)
    , m_main(main)
{
    connect(&main.diagramWindows(), &TDiagramWindows::tripLogPointRequested, this,
            &TDiagramTripPoints::pointRequested);
    // Logs came or went, arteries went, or the document was replaced.
    connect(&main, &TKORVAMainMDI::tripLogsChanged, this, [this] {
        // The layer state is pruned against the current document, and recording is followed again
        // after any change to logs, arteries or document.
        TripLogLayerState().Prune(m_main.document());
        FollowRecordingLog(m_main.tripLogRecorder());
    });
    // The commands that need a log running along the artery, once a paint
    // found the first (not from within the paint).
    TripLogLayerState().IncludedGained = [this] {
        // A zero-delay timer moves the refresh out of the paint into the event loop.
        QTimer::singleShot(0, this, [this] { m_main.RefreshCommandState(); });
    };
}

TDiagramTripPoints::~TDiagramTripPoints()
{
    // The shared state outlives this object, so these hooks must not call into it after
    // destruction.
    TripLogLayerState().IncludedGained = nullptr;
    TripLogLayerState().RecordingLog = nullptr;
}

std::optional<TDiagramTripPoints::TFound> TDiagramTripPoints::nearestReading(TDiagramForm &form,
                                                                             QPoint at) const
{
    // The logs placed as the window draws them.
    QImage scratch(1, 1, QImage::Format_RGB32);
    // The one-pixel image only gives the painter a device; nothing drawn on it is read.
    QPainter painter(&scratch);
    TDiagramPaint paint(painter, form.surface()->paintTarget(form.artery().ScalingFactor),
                        form.artery(), m_main.document(), m_main.preferences());
    const std::vector<TTripLogTrace> traces = TripLogTraces(paint, TripLogLayerState());
    const std::optional<TNearestReading> nearest = NearestTripReading(traces, at);
    if (!nearest)
        return std::nullopt;
    // The nearest reading is found again in its trace to get its drawn point: Readings[l][k] pairs
    // with Lines[l][k].
    for (const TTripLogTrace &trace : traces)
        if (trace.Log == nearest->Log)
            for (std::size_t l = 0; l < trace.Lines.size(); ++l)
                for (std::size_t k = 0; k < trace.Readings[l].size(); ++k)
                    if (trace.Readings[l][k] == nearest->Reading)
                        return TFound {*nearest, trace.Lines[l][static_cast<qsizetype>(k)]};
    return std::nullopt;
}

void TDiagramTripPoints::pointRequested(TDiagramForm *form, QPoint at,
                                        Qt::KeyboardModifiers modifiers)
{
    if (!form)
        return;
    const std::optional<TFound> found = nearestReading(*form, at);
    // Only these four modifiers count, so Alt with Shift does not delete, while other flags such
    // as the keypad flag are ignored.
    const Qt::KeyboardModifiers keys =
        modifiers & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier | Qt::MetaModifier);
    if (!found || keys != Qt::AltModifier)
        return;
    const int near = QGuiApplication::styleHints()->mouseDoubleClickDistance();
    const QPoint d = found->At - at;
    // With a distance of 4, an offset of (3, -2) passes; (4, 0) does not, since the test uses >=.
    if (std::abs(d.x()) >= near || std::abs(d.y()) >= near)
        return;
    // The prompter and undo list go to the recorder, which asks and records the deletion.
    m_main.tripLogRecorder().DeletePoint(static_cast<int>(found->Reading.Log),
                                         found->Reading.Reading, m_main.prompter(),
                                         m_main.preferences().Units.SpeedUnit, &m_main.undoList());
}

void FollowRecordingLog(const TTripLogRecorder &recorder)
{
    // While nothing is recorded the layer follows no log.
    TripLogLayerState().RecordingLog = recorder.Recording() ? recorder.CurrentLog() : nullptr;
}

} // namespace korva
