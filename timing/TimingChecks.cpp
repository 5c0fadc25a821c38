/*
 * Builds the warnings an editor shows before it accepts an intersection's timing, and the names
 * that movements go by in them. TimingWarningList runs four tests in a fixed order: the splits'
 * sum against the cycle, each running movement's clearances and minimum against its split, pairs
 * of running movements that share a phase but differ in clearance, and all splits fixed.
 * MovementRuns picks the movements the second and third tests look at, using the crossing artery's
 * one-way setting. TimingWarnings keeps only the texts, and ValidateTiming puts each text to the
 * prompter in turn.
 */
#include "TimingChecks.h"

#include "model/DriveRule.h"
#include "model/LinkRings.h"
#include "timing/Phasing.h"

#include <cmath>
#include <cstdio>

namespace korva {

namespace {

// The format must take one double and then one string, in that order. Any text longer than the 511
// characters of the buffer is cut off.
std::string Format(const char *format, double value, const std::string &name)
{
    char text[512];
    std::snprintf(text, sizeof text, format, value, name.c_str());
    return text;
}

struct TMovementRef
{
    int approach, movement;
};

// It walks approaches, and movements within each approach, in index order. This sets the order of
// the test 2 warnings and decides which movement of a pair counts as the second in test 3.
std::vector<TMovementRef> RunningMovements(const TNetwork &network, const TDiagramArterial &artery,
                                           const IntersectionLink &x)
{
    std::vector<TMovementRef> running;
    for (int a = 0; a < ApproachCount; ++a)
        for (int m = 0; m < MovementCount; ++m)
            if (MovementRuns(network, artery, x, a, m))
                running.push_back({a, m});
    return running;
}

} // namespace

// A missing enum text becomes an empty string. The drive rule is applied to the whole name after
// "-Turn" is added. The phase shown is the movement's SplitPhase.
std::string MovementName(const TDiagramArterial &artery, const IntersectionLink &x, int approach,
                         int movement, int driveRule, bool withPhase)
{
    const int compass = ApproachDirectionName(EffectiveDirection(artery, x), approach);
    std::string name = std::string(EnumText(DirectionTextsId + compass).value_or("")) + "-bound "
        + std::string(EnumText(MovementTextsId + movement).value_or(""));
    if (movement == MvLeft || movement == MvLagLeft)
        name += "-Turn";
    name = DriveRuleText(name, driveRule);
    if (withPhase) {
        char phase[32];
        std::snprintf(phase, sizeof phase, " (Phase %d)",
                      x.Approaches[static_cast<std::size_t>(approach)]
                          .Movements[static_cast<std::size_t>(movement)]
                          .SplitPhase);
        name += phase;
    }
    return name;
}

// A movement that does not exist never runs. If there is no crossing copy, or the copy has no
// artery, the movement runs.
bool MovementRuns(const TNetwork &network, const TDiagramArterial &artery,
                  const IntersectionLink &x, int approach, int movement)
{
    if (!MovementExists(artery, x, approach, movement))
        return false;
    const IntersectionLink *crossing = FindCrossingCopy(network, x);
    if (!crossing || !crossing->artery())
        return true;
    // A value of 0 or 1 names the crossing artery's approach that carries no traffic. Any greater
    // value closes nothing.
    const int noTraffic = crossing->artery()->ArterialParms.OneWay;
    if (noTraffic > 1)
        return true;
    // The test compares compass names, not approach indices, because each artery maps its approach
    // indices to directions through its own effective direction.
    const int closed =
        ApproachDirectionName(EffectiveDirection(*crossing->artery(), *crossing), noTraffic);
    return ApproachDirectionName(EffectiveDirection(artery, x), approach) != closed;
}

// This is six tenths of the last split digit shown: 0.06 s with one decimal and 0.6 s with none.
// Since it is added to each split, a clearance up to this much above the split is not reported.
double ClearanceTolerance(const TPreferences &prefs)
{
    return 6.0 * std::pow(10.0, -(prefs.Units.SplitDecimals + 1));
}

std::vector<TTimingWarning> TimingWarningList(const TNetwork &network,
                                              const TDiagramArterial &artery,
                                              const IntersectionLink &x, const TPreferences &prefs)
{
    std::vector<TTimingWarning> warnings;
    const float cycle = EffectiveCycle(network, x);
    const int rule = prefs.Layout.DriveRule;

    std::string sumText;
    const TSplitDisplay display {prefs.Units.SplitDecimals, prefs.Units.SplitUnit == 1,
                                 prefs.Desktop.BothRingsSumToCycleLength};
    // CheckCycleSum writes its detail into sumText, and that detail is appended to the warning.
    if (!CheckCycleSum(x, cycle, display, sumText))
        warnings.push_back({1, -1, -1, "Splits' sum is not equal to cycle length." + sumText});

    const double tolerance = ClearanceTolerance(prefs);
    const std::vector<TMovementRef> running = RunningMovements(network, artery, x);
    for (const TMovementRef &r : running) {
        const MovementRecord &m = x.Approaches[static_cast<std::size_t>(r.approach)]
                                      .Movements[static_cast<std::size_t>(r.movement)];
        // Example: a split of 20 s with one decimal becomes 20.06. A yellow of 4 plus a red of 2
        // gives 6 and passes, but adding 15 s of flashing don't walk gives 21 and warns.
        const double split = SplitSeconds(x, cycle, r.approach, r.movement) + tolerance;
        const std::string name = MovementName(artery, x, r.approach, r.movement, rule);
        const double clearance = static_cast<double>(m.SplitYellow) + m.SplitRed;
        const double withWalk = clearance + m.FlashingDontWalkTime;
        // A clearance total of zero skips its test, and so does a minimum split of zero.
        if (clearance != 0.0 && clearance > split)
            warnings.push_back({2, r.approach, r.movement,
                                Format("The total Yellow + All Red clearance time (%.1f seconds) "
                                       "exceeds the split for the %s.",
                                       clearance, name)});
        if (withWalk != 0.0 && withWalk > split)
            warnings.push_back({2, r.approach, r.movement,
                                Format("The Flashing Don't Walk + Yellow + All Red clearance time "
                                       "(%.1f seconds) exceeds the split for the %s.",
                                       withWalk, name)});
        if (m.SplitMin != 0.0f && m.SplitMin > split)
            warnings.push_back({2, r.approach, r.movement,
                                Format("The split is less than the minimum split (%.1f seconds) "
                                       "for the %s.",
                                       m.SplitMin, name)});
    }

    // Each unordered pair of running movements is checked once. A warning needs the same nonzero
    // phase and a different yellow or red. It is filed under the second movement, and only the
    // second is named with its phase, because both share it.
    for (std::size_t i = 0; i < running.size(); ++i) {
        for (std::size_t j = i + 1; j < running.size(); ++j) {
            const MovementRecord &a = x.Approaches[static_cast<std::size_t>(running[i].approach)]
                                          .Movements[static_cast<std::size_t>(running[i].movement)];
            const MovementRecord &b = x.Approaches[static_cast<std::size_t>(running[j].approach)]
                                          .Movements[static_cast<std::size_t>(running[j].movement)];
            if (a.SplitPhase == 0 || a.SplitPhase != b.SplitPhase)
                continue;
            if (a.SplitYellow == b.SplitYellow && a.SplitRed == b.SplitRed)
                continue;
            warnings.push_back(
                {3, running[j].approach, running[j].movement,
                 "There are different clearance times for the "
                     + MovementName(artery, x, running[i].approach, running[i].movement, rule,
                                    false)
                     + " and the "
                     + MovementName(artery, x, running[j].approach, running[j].movement, rule)
                     + ", but their phase numbers are the same."});
        }
    }

    if (FixedState(x).AllFixed)
        warnings.push_back({4, -1, -1,
                            "All splits are fixed.\r\nIf you should change the cycle length, "
                            "this is the same as having no splits fixed!"});
    return warnings;
}

std::vector<std::string> TimingWarnings(const TNetwork &network, const TDiagramArterial &artery,
                                        const IntersectionLink &x, const TPreferences &prefs)
{
    std::vector<std::string> texts;
    for (TTimingWarning &warning : TimingWarningList(network, artery, x, prefs))
        texts.push_back(std::move(warning.Text));
    return texts;
}

// If there are no warnings, it returns true. Any answer other than Yes returns false at once, and
// the remaining warnings are never asked.
bool ValidateTiming(const TNetwork &network, const TDiagramArterial &artery,
                    const IntersectionLink &x, const TPreferences &prefs, TPrompter &prompter,
                    bool leavingEditor)
{
    const char *question = leavingEditor ? "\r\nExit anyway?" : "\r\nApply changes anyway?";
    for (const std::string &warning : TimingWarnings(network, artery, x, prefs))
        if (prompter.ask(TMessageKind::Confirmation, warning + question, BtnYes | BtnNo | BtnHelp)
            != TAnswer::Yes)
            return false;
    return true;
}

} // namespace korva
