#pragma once

// The intersection editor's values from the trip logs that run along its
// artery: which of its trip-log buttons have runs behind them, and the
// dialogs that put the average of the chosen runs into the copy (the travel
// distance, the offset from the travel time, a design speed) as if typed,
// or give a movement's start-up lost time.

#include <QObject>
#include <array>
#include <optional>

class QWidget;

namespace korva {

class TDiagramArterial;
class TEditIntnFields;
class TSettingsStore;
struct TCollectedRuns;

class TEditIntnTripLogs : public QObject
{
    Q_OBJECT
public:
    TEditIntnTripLogs(TEditIntnFields &fields, TSettingsStore &store, QWidget *dialog);

    // Whether runs give a value: the distance from the previous intersection;
    // the offset after the intersection before this one in direction d (its
    // travel times to this one); the design speed towards the next one in d;
    // start-up lost times at this one's direction-d through green. Collected
    // once per intersection edited, and again after the document changed.
    bool hasDistance();
    bool hasOffset(int d);
    bool hasSpeed(int d);
    bool hasStartUpLostTime(int d);
    // The document changed (the copy was applied): collect again when asked.
    void invalidate() { m_collectedAt = nullptr; }

    // The buttons' work: the value dialog, and the value chosen entered into
    // the copy; nothing on Cancel.
    void SetDistanceExecute();
    void SetOffsetExecute(int d);
    void SetSpeedExecute(int d);
    // The movement dialog's: the mean start-up lost time chosen, in seconds.
    std::optional<double> ChooseStartUpLostTime(int d, QWidget *parent);

private:
    void collect();
    // The runs at the intersection `step` places from the edited one along
    // the list; empty past the ends.
    TCollectedRuns runsAt(int step) const;
    // The runs at the intersection before this one in direction d.
    TCollectedRuns runsBefore(int d) const;
    int node() const;
    TDiagramArterial &artery() const;

    TEditIntnFields &m_fields;
    TSettingsStore &m_store;
    QWidget *m_dialog;
    const void *m_collectedAt = nullptr;
    bool m_distance = false;
    std::array<bool, 2> m_offset {}, m_speed {}, m_lostTime {};
};

// The trip-log values of the editor that owns a widget (a dialog it opened
// is parented to it), if any.
TEditIntnTripLogs *EditorTripLogs(QWidget *widget);

} // namespace korva
