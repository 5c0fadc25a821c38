#pragma once

// What the intersection editor works on: a private copy of one intersection,
// the fields the user changed, and the rules that act on the copy as soon as
// a field is left or a choice made. Nothing reaches the network until the
// copy is applied (EditIntersection.h).

#include "model/Network.h"
#include "model/Preferences.h"
#include "model/Prompter.h"

#include <array>
#include <compare>
#include <set>
#include <string>

namespace korva {

// The editor's pages, in tab order.
enum class TEditPage { NameEtc, Timings, GreenBands, Lanes, Volumes };

// The kinds of entry of the editor.
enum class TEditField {
    Name,
    Distance,
    IDNumber,
    AdjustedCycle,
    OffsetReference,
    Offset,
    OffsetForSideStreet,
    Notes,
    ForwardDirection,
    LeftPhase, // per approach
    PedPhase,
    PermittedLeft,
    RightTurnOnRed,
    Split, // per approach and movement
    SplitFixed,
    BandAction, // per direction and band entry
    BandOffset,
    BandWidth,
    Speed, // per approach
    NumLanes, // per approach and lane group
    LanesShared,
    ShowQueue, // per approach
    Volume, // per approach and lane group
    IdealSatFlow,
    DownStreamCapacity, // per approach
};

// One entry: its kind, the approach (or direction) and the movement (lane
// group, band entry) where the kind has them.
struct TFieldId
{
    TEditField Field = TEditField::Name;
    int Index = 0;
    int Item = 0;

    auto operator<=>(const TFieldId &) const = default;
};

TEditPage PageOf(TEditField field);

// Whether an entry takes a value (in the model's units): no negative
// distances, IDs or counts, speeds above 0, splits within 0-100 percent.
bool AcceptsValue(TEditField field, double value);

class TIntersectionWorkingCopy
{
public:
    TIntersectionWorkingCopy(const TNetwork &network, IntersectionLink &stored,
                             const TPreferences &prefs, TPrompter &prompter);

    // Starts again from an intersection (the same after an apply, or a
    // neighbour); the changed flags are dropped.
    void reload(IntersectionLink &stored);

    // The copy; it keeps the stored intersection's artery, links and
    // measurements, so the checks and ring walks take it for that one.
    const IntersectionLink &record() const { return m_copy; }
    IntersectionLink &record() { return m_copy; }
    IntersectionLink &stored() const { return *m_stored; }
    TDiagramArterial &artery() const { return *m_stored->artery(); }
    const TNetwork &network() const { return m_network; }
    const TPreferences &prefs() const { return m_prefs; }

    // Changed-by-the-user flags: set while the user types, taken when the
    // field is left (only a taken field is written into the copy, so a value
    // shown rounded goes back exactly as stored).
    void markChanged(const TFieldId &field) { m_changed.insert(field); }
    bool takeChanged(const TFieldId &field) { return m_changed.erase(field) > 0; }
    bool isChanged(const TFieldId &field) const { return m_changed.count(field) > 0; }

    // While an approach's phasing boxes are being set from the copy, their
    // change handlers must not run the phasing rules again.
    bool phasingGuarded(int approach) const { return m_phasingGuard[Slot(approach)]; }
    class TPhasingGuard
    {
    public:
        TPhasingGuard(TIntersectionWorkingCopy &copy, int approach);
        ~TPhasingGuard();
        TPhasingGuard(const TPhasingGuard &) = delete;
        TPhasingGuard &operator=(const TPhasingGuard &) = delete;

    private:
        TIntersectionWorkingCopy &m_copy;
        int m_approach;
        bool m_was;
    };

    // The effective cycle of the copy, seconds, and its label "(90 seconds)".
    float cycle() const;
    std::string effectiveCycleText() const;

    // Entries, in the model's units (percent of the effective cycle for
    // splits, offsets and band offsets; feet, miles per hour, seconds).
    // False, the copy unchanged, when the value is refused.
    bool enterValue(const TFieldId &field, double value);
    // Name and notes, Windows-1252 bytes, cut to 60 characters.
    void enterText(TEditField field, const std::string &bytes);
    // Check boxes other than the side-street reference.
    void enterCheck(const TFieldId &field, bool on);

    // Choices with their immediate rules.
    void chooseLeftPhase(int approach, std::uint8_t sequence);
    void choosePedPhase(int approach, std::uint8_t sequence);
    // Rescales the copy's splits so that fixed splits keep their seconds;
    // false (splits kept, the user warned) when they no longer fit.
    bool chooseAdjustedCycle(std::uint8_t choice);
    // The action actually stored (a refused action becomes "Start").
    std::uint8_t chooseBandAction(int direction, int entry, std::uint8_t action);
    void chooseOffsetReference(std::uint8_t reference);
    void chooseShowQueue(int approach, std::uint8_t laneGroup);
    void chooseForwardDirection(std::uint8_t direction);
    // "References Side-Street Movement": switched on, may offer the crossing
    // artery's offset and reference point.
    void switchSideStreet(bool on);

    // Phase numbers of the four approaches moved round or swapped.
    void rotatePhasesClockwise();
    void rotatePhasesCounterclockwise();
    void reversePhasesAlongArtery();
    void reversePhasesAlongSideStreet();

    // What the editor enables and shows.
    bool leftEnabled(int approach) const;
    bool lagLeftEnabled(int approach) const;
    bool pedestrianEnabled(int approach) const;
    // Whether a band entry exists here (direction, entry 0-3), and whether its
    // offset and width are shown.
    bool bandEntryShown(int direction, int entry) const;
    bool bandFieldsShown(int direction, int entry) const;
    // Only "Start" and "Stop" may be chosen for the entry.
    bool bandStartStopOnly(int direction, int entry) const;

private:
    static std::size_t Slot(int i) { return static_cast<std::size_t>(i); }
    ApproachRecord &approach(int a) { return m_copy.Approaches[Slot(a)]; }
    const ApproachRecord &approach(int a) const { return m_copy.Approaches[Slot(a)]; }
    MovementRecord &movement(int a, int m) { return approach(a).Movements[Slot(m)]; }

    void splitLeft(int approach, int movement);
    void refreshLagLeftAction(int direction);
    void timingChanged(bool widths);
    void permutePhases(const std::array<int, 4> &from);
    // The direction in which a band entry of a direction is drawn.
    int bandDirection(int direction, int entry) const;

    const TNetwork &m_network;
    const TPreferences &m_prefs;
    TPrompter &m_prompter;
    IntersectionLink *m_stored;
    IntersectionLink m_copy;
    std::set<TFieldId> m_changed;
    std::array<bool, ApproachCount> m_phasingGuard {};
};

} // namespace korva
