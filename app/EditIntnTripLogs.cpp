/*
 * Reports whether trip-log runs give values for the intersection being edited, and runs the
 * dialogs that put averaged run values into the working copy. Each lookup goes through runsAt,
 * which finds an intersection by its offset from node() on the copy's artery. It then collects
 * that intersection's run values from the trip-log layer, using the stored travel-time options.
 * collect() caches the four kinds of availability, keyed on the address of the copy's stored
 * record, so the has* queries recount only when that address changes or invalidate() clears the
 * key. The Execute methods commit pending field edits before opening a dialog.
 */
#include "EditIntnTripLogs.h"

#include "EditIntnFields.h"
#include "TripValueForms.h"
#include "gps/ArteryRuns.h"
#include "gps/TravelTimeOffset.h"
#include "settings/SettingsEntries.h"
#include "settings/SettingsStore.h"
#include "views/TripLogLayer.h"

#include <QWidget>

namespace korva {

TEditIntnTripLogs::TEditIntnTripLogs(TEditIntnFields &fields, TSettingsStore &store,
                                     QWidget *dialog)
    : QObject(dialog)
    , m_fields(fields)
    , m_store(store)
    , m_dialog(dialog)
{ }

TDiagramArterial &TEditIntnTripLogs::artery() const
{
    return m_fields.copy().artery();
}

int TEditIntnTripLogs::node() const
{
    // runsAt uses node() as a zero-based index checked against IntersectionCount, hence the
    // subtraction from IntersectionNumber.
    return IntersectionNumber(artery(), &m_fields.copy().stored()) - 1;
}

TCollectedRuns TEditIntnTripLogs::runsAt(int step) const
{
    const int at = node() + step;
    // Offsets past either end give empty runs: at the first intersection (node 0), step -1 gives
    // -1 and nothing is read from the layer.
    if (at < 0 || at >= IntersectionCount(artery()))
        return {};
    // The runs come from the trip-log layer's state for this artery, not from the working copy.
    TArteryRuns &runs = TripLogLayerState().Runs.ForArtery(artery());
    return CollectRunValues(runs, m_fields.copy().network(), at,
                            m_store.read(settings::TravelTimeAndDelayOptions));
}

// The intersection before this one in direction 0 is the previous one, in
// direction 1 the next one.
TCollectedRuns TEditIntnTripLogs::runsBefore(int d) const
{
    return runsAt(d == 0 ? -1 : 1);
}

void TEditIntnTripLogs::collect()
{
    // The stored record's address identifies what the flags were collected for; while it stays the
    // same the cached flags are reused, and invalidate() nulls it to force a recount.
    const void *at = &m_fields.copy().stored();
    if (m_collectedAt == at)
        return;
    m_collectedAt = at;
    const TCollectedRuns here = runsAt(0);
    m_distance = here.AnyDistance;
    // Direction 0 takes side 0 of the previous intersection, direction 1 takes side 1 of the next;
    // at an end of the artery runsBefore gives runsAt's empty result.
    m_offset = {runsBefore(0).AnyLinkDistance[0], runsBefore(1).AnyLinkDistance[1]};
    // A design speed needs runs with a link distance from this intersection, so the speed flags
    // reuse those of the link distances.
    m_speed = here.AnyLinkDistance;
    m_lostTime = here.AnyStartUpLostTime;
}

bool TEditIntnTripLogs::hasDistance()
{
    collect();
    return m_distance;
}

bool TEditIntnTripLogs::hasOffset(int d)
{
    collect();
    // at() throws std::out_of_range for a d other than 0 or 1, whereas hasStartUpLostTime answers
    // false for such a d.
    return m_offset.at(static_cast<std::size_t>(d));
}

bool TEditIntnTripLogs::hasSpeed(int d)
{
    collect();
    return m_speed.at(static_cast<std::size_t>(d));
}

bool TEditIntnTripLogs::hasStartUpLostTime(int d)
{
    collect();
    return d >= 0 && d < 2 && m_lostTime[static_cast<std::size_t>(d)];
}

void TEditIntnTripLogs::SetDistanceExecute()
{
    // Committed first, so a half-typed field reaches the copy before the dialog reads it and
    // before the chosen value is entered over it.
    m_fields.commitPending();
    const TPreferences &prefs = m_fields.copy().prefs();
    // An empty optional (Cancel) enters nothing.
    if (const auto feet = ChooseTripValue(
            MakeTripDistanceForm(m_store, prefs, runsAt(0), artery(), node(), m_dialog)))
        m_fields.enter({TEditField::Distance}, *feet);
}

void TEditIntnTripLogs::SetOffsetExecute(int d)
{
    m_fields.commitPending();
    const IntersectionLink *before = NeighbourInDirection(artery(), node(), d, true);
    // With no neighbour in direction d there is no travel time to measure, so no dialog opens.
    if (!before)
        return;
    TIntersectionWorkingCopy &copy = m_fields.copy();
    const auto seconds = ChooseTripValue(MakeTripOffsetForm(
        m_store, copy.prefs(), runsBefore(d), artery(), node(), d, m_dialog));
    if (!seconds)
        return;
    // The offset is written into the record directly rather than through enter(), so afterEntry()
    // is called after it.
    SetOffsetFromTravelTime(copy.network(), *before, copy.record(), d, *seconds);
    m_fields.afterEntry();
}

void TEditIntnTripLogs::SetSpeedExecute(int d)
{
    m_fields.commitPending();
    const TPreferences &prefs = m_fields.copy().prefs();
    if (const auto mph = ChooseTripValue(
            MakeTripSpeedForm(m_store, prefs, runsAt(0), artery(), node(), d, m_dialog)))
        m_fields.enter({TEditField::Speed, d}, *mph);
}

std::optional<double> TEditIntnTripLogs::ChooseStartUpLostTime(int d, QWidget *parent)
{
    const TPreferences &prefs = m_fields.copy().prefs();
    // Nothing is committed or entered here: the movement dialog gets the value back and applies it
    // itself.
    return ChooseTripValue(
        MakeTripStartUpLostTimeForm(m_store, prefs, runsAt(0), artery(), node(), d, parent));
}

TEditIntnTripLogs *EditorTripLogs(QWidget *widget)
{
    // Walks from the widget up through its parents, searching only each one's direct children; the
    // first editor found wins, and none up to the top gives nullptr.
    for (QWidget *w = widget; w; w = w->parentWidget())
        if (auto *found = w->findChild<TEditIntnTripLogs *>(QString(), Qt::FindDirectChildrenOnly))
            return found;
    return nullptr;
}

} // namespace korva
