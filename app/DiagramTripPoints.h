#pragma once

// Alt or Ctrl with the right button on a diagram window: the trip-log
// reading drawn nearest to the click; with exactly Alt and within the
// double-click distances, the offer to delete that reading (undoable).

#include "views/TripLogLayer.h"

#include <QObject>
#include <QPoint>
#include <optional>

namespace korva {

class TDiagramForm;
class TKORVAMainMDI;
class TTripLogRecorder;

class TDiagramTripPoints : public QObject
{
    Q_OBJECT
public:
    explicit TDiagramTripPoints(TKORVAMainMDI &main);
    ~TDiagramTripPoints() override;

    // The reading drawn nearest to a point of the window's surface, with
    // where it is drawn.
    struct TFound
    {
        TNearestReading Reading;
        QPoint At;
    };
    std::optional<TFound> nearestReading(TDiagramForm &form, QPoint at) const;

    void pointRequested(TDiagramForm *form, QPoint at, Qt::KeyboardModifiers modifiers);

private:
    TKORVAMainMDI &m_main;
};

// The layer draws the log being recorded at its own time: it follows the
// recorder (none while nothing is recorded).
void FollowRecordingLog(const TTripLogRecorder &recorder);

} // namespace korva
