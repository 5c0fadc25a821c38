/*
 * Runs the exact maximum-bandwidth optimisation on one artery. It refuses arteries whose
 * intersections link within the artery, builds a TMaxBandProblem, solves it under a time limit,
 * and applies the chosen lead/lag sequences and shifts. When a band in one direction alone is
 * wider, it lays that instead. RunOnArtery wraps the work, and the stable intersection's offset is
 * restored afterwards.
 */
#include "MaxBandCommand.h"

#include "MaxBandSolver.h"
#include "edit/OptimizeSnapshot.h"
#include "model/LinkRings.h"
#include "timing/OptimizeOffsets.h"

#include <algorithm>

namespace korva {

namespace {

bool LinkedWithinArtery(const TNetwork &network, const TDiagramArterial &artery)
{
    // True as soon as any ring member of any intersection, for any link kind, belongs to this same
    // artery.
    for (const auto &x : artery.intersections())
        for (int kind = 0; kind < LinkKindCount; ++kind)
            for (const IntersectionLink *member : RingMembers(network, *x, kind))
                if (member->artery() == &artery)
                    return true;
    return false;
}

// The smallest limiting through green of direction d: the widest band one way.
double OneWayBand(const TMaxBandProblem &problem, int d)
{
    // Starts from the longest cycle, so with no limiting signal the band is a whole cycle.
    double g = problem.longestCycle();
    for (const TMaxBandSignal &s : problem.Signals)
        if (s.Limits[static_cast<std::size_t>(d)])
            g = std::min(g, s.Green[static_cast<std::size_t>(d)]);
    return g;
}

void ApplySolution(const TOptimizeRun &run, const TMaxBandProblem &problem,
                   const TMaxBandSolution &solution)
{
    for (int i = 0; i < run.count(); ++i) {
        IntersectionLink &x = run.at(i);
        // Signal i of the problem must be intersection i of the run; the solution picks one
        // alternative per signal.
        const auto &codes = problem.Signals[static_cast<std::size_t>(i)]
                                .Alternatives[static_cast<std::size_t>(solution.Alternative[i])]
                                .LeftPhaseSeq;
        // Band offsets are reset and the run told only when a sequence actually changes.
        if (x.Approaches[0].LeftPhaseSeq != codes[0] || x.Approaches[1].LeftPhaseSeq != codes[1]) {
            x.Approaches[0].LeftPhaseSeq = codes[0];
            x.Approaches[1].LeftPhaseSeq = codes[1];
            ResetBothBandOffsets(run.Network, x);
            run.sequencesChanged(x);
        }
        MoveIntersection(run.Network, x, solution.Shift[static_cast<std::size_t>(i)]);
    }
}

// Lays the widest band of direction d alone.
TMaxBandOptimum OneWayOnly(const TOptimizeRun &run, const TMaxBandProblem &problem, int d)
{
    OneWayMethod(run, d);
    TMaxBandOptimum optimum;
    (d == 0 ? optimum.Forward : optimum.Reverse) = OneWayBand(problem, d);
    optimum.Proven = true;
    return optimum;
}

// Chooses and applies the widest bands; returns what they promise.
TMaxBandOptimum Maximise(const TOptimizeRun &run, const TMaxBandOptions &options)
{
    const int oneWay = run.Artery.ArterialParms.OneWay;
    // OneWay 0 or 1 marks a one-way artery, and any other value is two-way; phase sequences are
    // offered only for two-way arteries.
    const bool twoWay = oneWay != 0 && oneWay != 1;
    const TMaxBandProblem problem = MakeMaxBandProblem(
        run.Network, run.Artery, options.PhaseSequences && twoWay, options.EqualBands);
    if (!twoWay)
        return OneWayOnly(run, problem, 1 - oneWay);

    TMaxBandLimits limits;
    limits.Seconds = options.Seconds;
    // The solver's progress fills 95% of the bar. A stop thrown by progress becomes true so the
    // solver can unwind, and it is thrown again once the solver reports Stopped.
    limits.Stop = [&run](double done) {
        try {
            run.progress(done * 0.95);
            return false;
        } catch (const TOptimizeStopped &) {
            return true;
        }
    };
    const TMaxBandResult result = SolveMaxBand(problem, limits);
    if (result.Stopped)
        throw TOptimizeStopped();
    const std::optional<TMaxBandSolution> &solution = result.Solution;

    // A band one way alone is wider when no moment passes every green both
    // ways, or when one direction's narrowest green beats both bands together.
    const int way = OneWayBand(problem, 0) >= OneWayBand(problem, 1) ? 0 : 1;
    if (!solution
        || (!options.EqualBands
            && solution->Forward + solution->Reverse < OneWayBand(problem, way))) {
        TMaxBandOptimum optimum = OneWayOnly(run, problem, way);
        // The fallback counts as proven only when the solver's search was complete.
        optimum.Proven = result.Complete;
        return optimum;
    }
    ApplySolution(run, problem, *solution);
    TMaxBandOptimum optimum;
    optimum.Forward = solution->Forward;
    optimum.Reverse = solution->Reverse;
    // TwoWay holds only when both bands are wider than zero.
    optimum.TwoWay = solution->Forward > 0.0 && solution->Reverse > 0.0;
    optimum.Proven = solution->Proven;
    return optimum;
}

} // namespace

TOptimizeOutcome OptimizeMaxBandwidth(const TOptimizeCommand &command, TDiagramArterial &artery,
                                      const TMaxBandOptions &options,
                                      std::optional<TMaxBandOptimum> *optimum)
{
    TMaxBandOptimum found;
    const TOptimizeOutcome outcome = RunOnArtery(
        command, artery, TOptimizeSettings {}, TUndoKind::OptimizeDgm,
        [&](const TOptimizeRun &run) {
            TOptimizeChoice choice;
            choice.Stable = StableIntersection(run.Network, run.Artery);
            // Stable is 1-based. Its offset is read before Maximise shifts intersections and
            // handed to RestoreStable afterwards.
            const float stableOffset = run.at(choice.Stable - 1).Offset;
            found = Maximise(run, options);
            RestoreStable(run, choice.Stable, stableOffset);
            run.progress(1.0);
            return choice;
        },
        [&](const TDiagramArterial &a) {
            // Returning true refuses the artery; the message appears only when a prompter exists.
            if (!LinkedWithinArtery(command.Network, a))
                return false;
            if (command.Prompter)
                command.Prompter->ask(TMessageKind::Error, LinkedWithinArteryText, BtnOk);
            return true;
        });
    // optimum is written only when the run finished as Done.
    if (optimum && outcome.Status == TOptimizeStatus::Done)
        *optimum = found;
    return outcome;
}

} // namespace korva
