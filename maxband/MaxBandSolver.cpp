/*
 * Turns a max-band problem into a mixed-integer program and solves it with CBC. The columns are
 * both bandwidths, the gap between the bands and, per intersection, two band positions, an integer
 * count of cycles and, when it has several alternatives, one binary per alternative. Rows keep
 * each band inside its green and close a loop through every intersection. SolveMaxBand runs the
 * program under a time limit while TStopHandler asks the caller whether to go on. It then reads
 * back the bandwidths, the chosen alternatives and the offset shifts.
 */
#include "MaxBandSolver.h"

#include <CbcEventHandler.hpp>
#include <CbcModel.hpp>
#include <CbcSolver.hpp>
#include <CoinModel.hpp>
#include <OsiClpSolverInterface.hpp>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

namespace korva {

namespace {

// Asks the caller at every node whether to go on.
class TStopHandler : public CbcEventHandler
{
public:
    // Shared by the handler and every clone CBC makes of it, because clone copies only the
    // pointer; Stopped latches once the caller asks to stop.
    struct TState
    {
        const TMaxBandLimits *Limits = nullptr;
        std::chrono::steady_clock::time_point Start;
        bool Stopped = false;
    };

    explicit TStopHandler(TState *state)
        : m_state(state)
    { }
    CbcEventHandler *clone() const override { return new TStopHandler(*this); }

    // Only node and solution events consult the caller. The share passed to Stop is the elapsed
    // time over the limit, capped at 1: 30 s into a 60 s limit gives 0.5. Once stopped, every
    // later event returns stop.
    CbcAction event(CbcEvent which) override
    {
        if (which != node && which != solution && which != heuristicSolution)
            return noAction;
        if (m_state->Stopped)
            return stop;
        const double used =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - m_state->Start).count()
            / std::max(1e-3, m_state->Limits->Seconds);
        if (m_state->Limits->Stop && m_state->Limits->Stop(std::min(used, 1.0)))
            m_state->Stopped = true;
        return m_state->Stopped ? stop : noAction;
    }

private:
    TState *m_state;
};

// Columns of the program.
struct TColumns
{
    // Forward, Reverse and Gap are the first three columns BuildModel adds. W, WBar and N hold
    // per-intersection column indices, and FirstZ the first binary column, which is only
    // meaningful when the intersection has more than one alternative.
    int Forward = 0, Reverse = 1, Gap = 2;
    std::vector<int> W, WBar, N, FirstZ;
};

// The right-hand sides of the loop rows: per alternative, the difference of
// the arrival times less the difference of the green starts.
double LoopConstant(const TMaxBandSignal &s, const TMaxBandAlternative &a)
{
    // With arrivals 20 and 50 and green starts 5 and 10 the constant is 20 - 50 - 5 + 10 = -25.
    return s.Arrival[0] - s.Arrival[1] - a.GreenStart[0] + a.GreenStart[1];
}

// Room for the band's position inside the green of a direction.
double Room(const TMaxBandSignal &s, int d)
{
    // Where the green never ends, the band may sit anywhere in the cycle.
    return s.Limits[static_cast<std::size_t>(d)] ? s.Green[static_cast<std::size_t>(d)] : s.Cycle;
}

// With no alternatives the range stays inverted, lo 1e300 above hi -1e300.
std::pair<double, double> LoopRange(const TMaxBandSignal &s)
{
    double lo = 1e300, hi = -1e300;
    for (const TMaxBandAlternative &a : s.Alternatives) {
        lo = std::min(lo, LoopConstant(s, a));
        hi = std::max(hi, LoopConstant(s, a));
    }
    return {lo, hi};
}

// Upper bound of a bandwidth: the smallest limited green of that direction, or the whole period
// when no green there ends.
double SmallestGreen(const TMaxBandProblem &problem, int d, double period)
{
    double g = period;
    for (const TMaxBandSignal &s : problem.Signals)
        if (s.Limits[static_cast<std::size_t>(d)])
            g = std::min(g, s.Green[static_cast<std::size_t>(d)]);
    return g;
}

TColumns BuildModel(const TMaxBandProblem &problem, CoinModel &m)
{
    const auto &signals = problem.Signals;
    const double period = problem.longestCycle();
    // The loop integers are counted from an intersection of the longest
    // cycle, whose own can then be 0.
    std::size_t ref = 0;
    // Strict comparison keeps the first of several intersections sharing the longest cycle.
    for (std::size_t i = 0; i < signals.size(); ++i)
        if (signals[i].Cycle > signals[ref].Cycle)
            ref = i;

    TColumns c;
    // The model minimises, and both bandwidths cost -1, so it maximises their sum.
    m.setOptimizationDirection(1.0);
    m.addColumn(0, nullptr, nullptr, 0.0, SmallestGreen(problem, 0, period), -1.0);
    m.addColumn(0, nullptr, nullptr, 0.0, SmallestGreen(problem, 1, period), -1.0);
    const auto [refLo, refHi] = LoopRange(signals[ref]);
    // At the reference, N is 0, so its loop row gives gap = L - w + wBar, with L in its loop
    // range, w in [0, Room 0] and wBar in [0, Room 1]; these bounds follow from that.
    const double gapLo = refLo - Room(signals[ref], 0);
    const double gapHi = refHi + Room(signals[ref], 1);
    m.addColumn(0, nullptr, nullptr, gapLo, gapHi, 0.0);

    int column = 3;
    for (std::size_t i = 0; i < signals.size(); ++i) {
        const TMaxBandSignal &s = signals[i];
        const double room = Room(s, 0), roomBar = Room(s, 1);
        c.W.push_back(column++);
        m.addColumn(0, nullptr, nullptr, 0.0, room, 0.0);
        c.WBar.push_back(column++);
        m.addColumn(0, nullptr, nullptr, 0.0, roomBar, 0.0);
        const auto [lo, hi] = LoopRange(s);
        // From the loop row, Cycle*N = L - w + wBar - gap, and its extremes are divided by the
        // cycle and rounded inward with a small tolerance; lo -25, gapHi 40, room 30 and cycle 60
        // give ceil(-95/60) = -1.
        double nLo = std::ceil((lo - gapHi - room) / s.Cycle - 1e-9);
        double nHi = std::floor((hi - gapLo + roomBar) / s.Cycle + 1e-9);
        if (i == ref)
            nLo = nHi = 0.0;
        c.N.push_back(column++);
        // The upper bound is raised to nLo when rounding leaves the range empty, so the integer
        // column always has ordered bounds.
        m.addColumn(0, nullptr, nullptr, nLo, std::max(nLo, nHi), 0.0, nullptr, true);
        c.FirstZ.push_back(column);
        if (s.Alternatives.size() > 1)
            for (std::size_t k = 0; k < s.Alternatives.size(); ++k)
                m.addColumn(0, nullptr, nullptr, 0.0, 1.0, 0.0, nullptr, true), ++column;
    }

    for (std::size_t i = 0; i < signals.size(); ++i) {
        const TMaxBandSignal &s = signals[i];
        // The band fits in the green after the time the green runs before it.
        for (int d = 0; d < 2; ++d)
            if (s.Limits[static_cast<std::size_t>(d)]) {
                // Position plus bandwidth may not pass the end of the green: w + b <= green in
                // that direction.
                const int cols[2] = {d == 0 ? c.W[i] : c.WBar[i], d == 0 ? c.Forward : c.Reverse};
                const double ones[2] = {1.0, 1.0};
                m.addRow(2, cols, ones, -COIN_DBL_MAX, s.Green[static_cast<std::size_t>(d)]);
            }
        // The loop: both bands' positions, the gap between the bands and whole
        // cycles close the circuit through this intersection.
        std::vector<int> cols {c.W[i], c.WBar[i], c.Gap, c.N[i]};
        std::vector<double> values {1.0, -1.0, 1.0, s.Cycle};
        // With one alternative its constant is the right-hand side. With several, each constant
        // moves to the left times its binary and the right-hand side becomes 0, while an extra row
        // makes the binaries sum to 1.
        double rhs = LoopConstant(s, s.Alternatives.front());
        if (s.Alternatives.size() > 1) {
            rhs = 0.0;
            std::vector<int> pick;
            for (std::size_t k = 0; k < s.Alternatives.size(); ++k) {
                const int z = c.FirstZ[i] + static_cast<int>(k);
                cols.push_back(z);
                values.push_back(-LoopConstant(s, s.Alternatives[k]));
                pick.push_back(z);
            }
            const std::vector<double> ones(pick.size(), 1.0);
            m.addRow(static_cast<int>(pick.size()), pick.data(), ones.data(), 1.0, 1.0);
        }
        // Equality row: both bounds are rhs.
        m.addRow(static_cast<int>(cols.size()), cols.data(), values.data(), rhs, rhs);
    }
    if (problem.EqualBands) {
        const int cols[2] = {c.Forward, c.Reverse};
        const double values[2] = {1.0, -1.0};
        // Equal bands: forward minus reverse bandwidth is 0.
        m.addRow(2, cols, values, 0.0, 0.0);
    }
    return c;
}

} // namespace

TMaxBandResult SolveMaxBand(const TMaxBandProblem &problem, const TMaxBandLimits &limits)
{
    TMaxBandResult result;
    // An empty problem answers no solution, with Stopped and Complete both false.
    if (problem.Signals.empty())
        return result;
    CoinModel coin;
    const TColumns c = BuildModel(problem, coin);

    OsiClpSolverInterface solver;
    solver.messageHandler()->setLogLevel(0);
    solver.loadFromCoinModel(coin);
    CbcModel model(solver);
    model.setLogLevel(0);
    TStopHandler::TState state {&limits, std::chrono::steady_clock::now(), false};
    TStopHandler handler(&state);
    // The handler and its state live on this stack frame, which outlasts the solve below.
    model.passInEventHandler(&handler);

    CbcSolverUsefulData data;
    data.noPrinting_ = true;
    // CbcMain0 sets the defaults, then CbcMain1 runs the argument list: a time limit of at least
    // 0.01 s, no log, solve, quit. The callback does nothing.
    CbcMain0(model, data);
    const std::string seconds = std::to_string(std::max(0.01, limits.Seconds));
    const char *argv[] = {"korva", "-sec", seconds.c_str(), "-log", "0", "-solve", "-quit"};
    CbcMain1(
        7, argv, model, [](CbcModel *, int) { return 0; }, data);

    result.Stopped = state.Stopped;
    // Complete needs both that no stop was asked and that CBC proved optimality or infeasibility;
    // a time-out leaves it false.
    result.Complete = !state.Stopped && (model.isProvenOptimal() || model.isProvenInfeasible());
    const double *x = model.bestSolution();
    // A stop asked by the caller discards even a solution already found.
    if (state.Stopped || !x)
        return result;

    TMaxBandSolution solution;
    // Bandwidths are clamped at 0 before they are reported.
    solution.Forward = std::max(0.0, x[c.Forward]);
    solution.Reverse = std::max(0.0, x[c.Reverse]);
    solution.Proven = result.Complete;
    for (std::size_t i = 0; i < problem.Signals.size(); ++i) {
        const TMaxBandSignal &s = problem.Signals[i];
        int chosen = 0;
        // The chosen alternative is the last binary above 0.5, and 0 when the intersection has
        // only one.
        if (s.Alternatives.size() > 1)
            for (std::size_t k = 0; k < s.Alternatives.size(); ++k)
                if (x[c.FirstZ[i] + static_cast<int>(k)] > 0.5)
                    chosen = static_cast<int>(k);
        solution.Alternative.push_back(chosen);
        // The forward band starts at time 0 at the first intersection and
        // meets this one's green w seconds after its start.
        solution.Shift.push_back(s.Arrival[0]
                                 - s.Alternatives[static_cast<std::size_t>(chosen)].GreenStart[0]
                                 - x[c.W[i]]);
    }
    result.Solution = solution;
    return result;
}

} // namespace korva
