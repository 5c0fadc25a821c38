/*
 * Carries the network through a change of cycle length. ChangeNetworkSettings records an undo step
 * and stores the settings. When the cycle changed and arteries exist, it calls RescaleForCycle
 * with factor old/new, which rescales fixed splits and may scale speeds, then resets vertical
 * scales and band widths and warns about clearances and minimum splits. Splits are percentages of
 * the cycle, so a split is held in seconds by multiplying it by the factor. RemapAdjustedCycles is
 * not called by the other functions here.
 */
#include "CycleChange.h"

#include "model/LinkRings.h"
#include "model/Scales.h"
#include "timing/Bands.h"
#include "timing/Capacity.h"
#include "timing/Phasing.h"
#include "timing/TimingChecks.h"

#include <cmath>

namespace korva {

namespace {

// The movements that take part in fixed-split rescaling (whether or not the
// artery runs them).
bool Takes(const IntersectionRecord &x, int approach, int movement)
{
    const ApproachRecord &a = x.Approaches[static_cast<std::size_t>(approach)];
    switch (movement) {
    case MvThrough:
        return true;
    case MvLeft:
        return a.LeftPhaseSeq != LpNone;
    case MvLagLeft:
        return a.LeftPhaseSeq == LpLeadLag;
    // Any movement other than through, left and lag left is treated as the pedestrian one, counted
    // only on approaches 0 and 2.
    default:
        return (approach == 0 || approach == 2) && a.PedPhaseSeq != 0;
    }
}

const MovementRecord &Movement(const IntersectionRecord &x, int approach, int movement)
{
    return x.Approaches[static_cast<std::size_t>(approach)]
        .Movements[static_cast<std::size_t>(movement)];
}

// Sum of the splits of ring half i that are not fixed.
float UnfixedInRingHalf(const IntersectionRecord &x, int i)
{
    const int o = OppositeApproach[i];
    const int p = PedestrianApproach[i];
    // Ring half i holds approach i's through, the opposite approach's leading and lagging lefts,
    // and the pedestrian movement of PedestrianApproach[i].
    const int members[4][2] = {{i, MvThrough}, {o, MvLeft}, {o, MvLagLeft}, {p, MvPedestrian}};
    float sum = 0.0f;
    for (const auto &member : members) {
        const MovementRecord &m = Movement(x, member[0], member[1]);
        if (Takes(x, member[0], member[1]) && !m.SplitFixed)
            sum += m.Split;
    }
    return sum;
}

} // namespace

bool RescaleFixedSplits(IntersectionRecord &x, double factor)
{
    // With nothing fixed, every split keeps its percentage, so success comes with no change.
    if (!FixedState(x).SomeFixed)
        return true;
    float u[4];
    for (int i = 0; i < 4; ++i)
        u[i] = UnfixedInRingHalf(x, i);
    float unfixed[4];
    // A ring half whose opposite half has no unfixed split counts as having none either.
    for (int i = 0; i < 4; ++i)
        unfixed[i] = u[OppositeApproach[i]] == 0.0f ? 0.0f : u[i];
    // Both pairs 0/2 and 1/3 need some unfixed split; otherwise nothing is rescaled and true is
    // returned.
    if (!(unfixed[0] + unfixed[2] > 0.0f && unfixed[1] + unfixed[3] > 0.0f))
        return true;

    // Works on a copy, so that a failing ring half leaves x unchanged.
    IntersectionRecord scaled = x;
    for (int i = 0; i < 4; ++i) {
        // Fixed splits shrink by factor and the freed share goes to the unfixed ones. For an 80 s
        // cycle going to 100 s (factor 0.8) with an unfixed sum of 50: b = 0.8 + 0.2 x 100 / 50 =
        // 1.2, so 50 fixed becomes 40 and 50 unfixed becomes 60.
        const double b =
            factor + (1.0 - factor) * 100.0 / (unfixed[i] + unfixed[PartnerRingHalf[i]]);
        if (!(b > 0.0))
            return false;
        for (int m = 0; m < MovementCount; ++m) {
            if (!Takes(x, i, m))
                continue;
            MovementRecord &mv = scaled.Approaches[static_cast<std::size_t>(i)]
                                     .Movements[static_cast<std::size_t>(m)];
            // Fixed splits, and every split of a half with no unfixed share, keep their seconds by
            // taking factor.
            const bool held = mv.SplitFixed || unfixed[i] == 0.0f;
            mv.Split = static_cast<float>(mv.Split * (held ? factor : b));
        }
    }
    x = scaled;
    return true;
}

std::string CannotHoldText(const IntersectionLink &x, const TDiagramArterial &artery)
{
    return "Cannot hold splits fixed.\r\nThe sum of the fixed splits at\n  \"" + x.IntersectName
        + "\"\nof\n  \"" + artery.ArterialParms.DiagramName + "\"\nexceeds the new cycle length.";
}

namespace {

void ScaleSpeeds(const TNetwork &network, TDiagramArterial &artery, double factor)
{
    for (const auto &x : artery.intersections()) {
        // Approaches 0 and 1 are always scaled; 2 and 3 only where FindCrossingCopy finds a copy.
        const bool crossing = FindCrossingCopy(network, *x) != nullptr;
        for (int a = 0; a < ApproachCount; ++a)
            if (a < 2 || crossing)
                x->Approaches[static_cast<std::size_t>(a)].Speed =
                    static_cast<float>(x->Approaches[static_cast<std::size_t>(a)].Speed * factor);
    }
}

// Lists the movements that fail a test, each intersection introduced once.
template<class Fails>
std::string ListFailing(const TNetwork &network, const TPreferences &prefs, Fails fails)
{
    std::string list;
    for (const auto &artery : network.arteries()) {
        for (const auto &x : artery->intersections()) {
            // The intersection's heading is written once, before its first failing movement.
            bool introduced = false;
            const float cycle = EffectiveCycle(network, *x);
            for (int a = 0; a < ApproachCount; ++a) {
                for (int m = 0; m < MovementCount; ++m) {
                    // Only movements the artery runs are tested, against their split in seconds at
                    // the intersection's effective cycle.
                    if (!MovementRuns(network, *artery, *x, a, m)
                        || !fails(Movement(*x, a, m), SplitSeconds(*x, cycle, a, m)))
                        continue;
                    if (!introduced)
                        list += "\r\n\"" + x->IntersectName + "\" of \""
                            + artery->ArterialParms.DiagramName + "\"";
                    introduced = true;
                    list += "\r\n\t" + MovementName(*artery, *x, a, m, prefs.Layout.DriveRule);
                }
            }
        }
    }
    return list;
}

void WarnAboutClearances(const TNetwork &network, const TPreferences &prefs, TPrompter &prompter)
{
    const double tolerance = ClearanceTolerance(prefs);
    const std::string clearances =
        ListFailing(network, prefs, [tolerance](const MovementRecord &m, double split) {
            return static_cast<double>(m.FlashingDontWalkTime) + m.SplitYellow + m.SplitRed
                > split + tolerance;
        });
    if (!clearances.empty())
        prompter.ask(TMessageKind::Warning,
                     "With the new cycle length, the clearance time (Flashing Don't Walk + Yellow "
                     "+ All Red) for the following movements exceeds the split.\r\nYou should "
                     "increase the splits (or reduce the clearance times) to avoid unpredictable "
                     "results.\r\n"
                         + clearances,
                     BtnOk);
    const std::string minimums =
        ListFailing(network, prefs, [tolerance](const MovementRecord &m, double split) {
            return m.SplitMin > split + tolerance;
        });
    if (!minimums.empty())
        prompter.ask(TMessageKind::Warning,
                     "With the new cycle length, the split for the following movements is less "
                     "than the minimum split.\r\nYou should decrease the split (or increase the "
                     "minimum split).\r\n"
                         + minimums,
                     BtnOk);
}

} // namespace

void RescaleForCycle(TNetwork &network, int firstArtery, int lastArtery, double factor,
                     TPrompter &prompter, TUndoRecorder *recorder)
{
    // An unchanged cycle needs neither rescaling nor the question about speeds.
    if (factor == 1.0)
        return;
    // Artery numbers are 1-based and clipped to the network's count.
    for (int n = firstArtery; n <= lastArtery && n <= ArteryCount(network); ++n) {
        TDiagramArterial &artery = *network.arteries()[static_cast<std::size_t>(n - 1)];
        for (const auto &x : artery.intersections())
            if (!RescaleFixedSplits(*x, factor))
                prompter.ask(TMessageKind::Warning, CannotHoldText(*x, artery), BtnOk | BtnHelp);
    }
    const TAnswer answer =
        prompter.ask(TMessageKind::Confirmation,
                     "You have changed the cycle length.\r\nWould you like to change all speeds "
                     "proportionately to preserve coordination?",
                     BtnYes | BtnNo | BtnHelp);
    if (answer != TAnswer::Yes)
        return;
    // The undo step is recorded before the speeds change, and only when the scaling was accepted.
    RecordUndo(recorder, TUndoKind::ScaleSpeeds, {});
    // Speeds scale by old/new, so going from 80 s to 100 s turns 40 into 32.
    for (int n = firstArtery; n <= lastArtery && n <= ArteryCount(network); ++n)
        ScaleSpeeds(network, *network.arteries()[static_cast<std::size_t>(n - 1)], factor);
}

void RemapAdjustedCycles(TNetwork &network, int firstArtery, int lastArtery, double factor)
{
    // The edges count: a ratio of 170 s to 100 s is 1.7 even where 2 - 1.7 rounds above 0.3.
    constexpr double slack = 1e-9;
    // Doubled covers factors from 1.7 to 2.3, and halved from 0.35 to 0.65.
    const bool doubled = std::fabs(factor - 2.0) <= 0.3 + slack;
    const bool halved = std::fabs(factor - 0.5) <= 0.15 + slack;
    if (!doubled && !halved)
        return;
    for (int n = firstArtery; n <= lastArtery && n <= ArteryCount(network); ++n) {
        for (const auto &x : network.arteries()[static_cast<std::size_t>(n - 1)]->intersections()) {
            std::uint8_t &adjusted = x->AdjustedCycle;
            const std::uint8_t from[2] = {factor > 1.0 ? AcFull : AcDouble,
                                          factor > 1.0 ? AcHalf : AcFull};
            const std::uint8_t to[2] = {factor > 1.0 ? AcDouble : AcFull,
                                        factor > 1.0 ? AcFull : AcHalf};
            // The else keeps one intersection from moving two steps in one pass, such as Half to
            // Full to Double.
            if (adjusted == from[0])
                adjusted = to[0];
            else if (adjusted == from[1])
                adjusted = to[1];
        }
    }
}

void ChangeCycleLength(TNetwork &network, float newCycle, TPrompter &prompter,
                       const TPreferences &prefs, TUndoRecorder *recorder)
{
    TNetworkSettings settings = NetworkSettingsOf(network);
    settings.CycleLength = newCycle;
    ChangeNetworkSettings(network, settings, prompter, prefs, recorder);
}

TNetworkSettings NetworkSettingsOf(const TNetwork &network)
{
    return {network.Parameters.CycleLength, network.Parameters.SyncVScales,
            network.Parameters.SyncHScales, network.GPSSync.SatFlowBase};
}

void ChangeNetworkSettings(TNetwork &network, const TNetworkSettings &settings, TPrompter &prompter,
                           const TPreferences &prefs, TUndoRecorder *recorder)
{
    TUndoTarget target;
    target.WithTiming = true;
    // The undo step is taken before anything changes, even when no setting differs.
    RecordUndo(recorder, TUndoKind::NetworkOperation, std::move(target));
    const float oldCycle = network.Parameters.CycleLength;
    const std::uint8_t oldBase = network.GPSSync.SatFlowBase;
    const float newCycle = settings.CycleLength;
    network.Parameters.CycleLength = newCycle;
    network.Parameters.SyncVScales = settings.SyncVScales;
    network.Parameters.SyncHScales = settings.SyncHScales;
    network.GPSSync.SatFlowBase = settings.SatFlowBase;
    if (newCycle != oldCycle && ArteryCount(network) > 0) {
        // Fixed splits are rescaled first, so the band widths and warnings below read the new
        // splits.
        RescaleForCycle(network, 1, ArteryCount(network), static_cast<double>(oldCycle) / newCycle,
                        prompter, recorder);
        for (const auto &artery : network.arteries()) {
            RecomputeVerticalScale(network, *artery, prefs);
            for (const auto &x : artery->intersections())
                for (int d = 0; d < 2; ++d)
                    ResetBandWidths(*x, EffectiveCycle(network, *x), d);
        }
        WarnAboutClearances(network, prefs, prompter);
    }
    // Scales are synchronised even without a cycle change, since the sync flags may have changed.
    SynchroniseScales(network, prefs);
    if (settings.SatFlowBase != oldBase)
        RecomputeMaxDownStreamSatFlow(network);
    // Modified is set unconditionally, even when no setting differed.
    network.Modified = true;
}

} // namespace korva
