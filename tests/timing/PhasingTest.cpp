#include "timing/Phasing.h"

#include "TimingFixture.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace korva::test {
namespace {

// ---------------------------------------------------------------------------
// Ring halves
// ---------------------------------------------------------------------------

// An expected element written as a token: T (through), L (left), LL (lagging
// left), P (pedestrian) or F (filler, a through element of kind 2), then the
// approach digit, '*' for a paired left turn, and '=' with the duration in
// percent. "L1*=13" is the paired left turn of approach 1 lasting 13 percent.
struct ExpectedElement
{
    int approach = 0;
    int movement = 0;
    int kind = SeqOrdinary;
    float duration = 0.0f;
};

std::vector<ExpectedElement> ParseRingHalf(const std::string &text)
{
    std::vector<ExpectedElement> out;
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
        ExpectedElement e;
        std::size_t i = 0;
        if (token.compare(0, 2, "LL") == 0) {
            e.movement = MvLagLeft;
            i = 2;
        } else {
            switch (token[0]) {
            case 'T':
                e.movement = MvThrough;
                break;
            case 'L':
                e.movement = MvLeft;
                break;
            case 'P':
                e.movement = MvPedestrian;
                break;
            case 'F':
                e.movement = MvThrough;
                e.kind = SeqFiller;
                break;
            default:
                ADD_FAILURE() << "bad token " << token;
            }
            i = 1;
        }
        e.approach = token[i++] - '0';
        if (token[i] == '*') {
            e.kind = SeqPairedLeft;
            ++i;
        }
        EXPECT_EQ(token[i], '=') << token;
        e.duration = std::stof(token.substr(i + 1));
        out.push_back(e);
    }
    return out;
}

std::string Describe(const SequenceOfMovements &s)
{
    std::ostringstream out;
    for (const TSequenceElement &e : s)
        out << " (" << int(e.Approach) << ',' << int(e.Movement) << ',' << int(e.Kind) << ','
            << e.Duration << ')';
    return out.str();
}

void ExpectRingHalf(const IntersectionRecord &x, int approach, const std::string &expected,
                    const std::string &label)
{
    const SequenceOfMovements actual = BuildRingHalf(x, approach);
    const std::vector<ExpectedElement> want = ParseRingHalf(expected);
    SCOPED_TRACE(label + ", ring half " + std::to_string(approach) + ": expected " + expected
                 + ", got" + Describe(actual));
    ASSERT_EQ(actual.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(actual[i].Approach, want[i].approach) << "element " << i;
        EXPECT_EQ(actual[i].Movement, want[i].movement) << "element " << i;
        EXPECT_EQ(actual[i].Kind, want[i].kind) << "element " << i;
        EXPECT_NEAR(actual[i].Duration, want[i].duration, 1e-4) << "element " << i;
    }
}

const char *SeqName(std::uint8_t s)
{
    static const char *names[] = {"None", "Lead", "Lag", "Lead+Lag", "Split-Lead", "Split-Lag"};
    return names[s];
}

// Arterial splits chosen so that every element's duration names it:
// T0 30, L0 11, LL0 7, T1 33, L1 13, LL1 5. The left and lagging-left splits
// are stored whatever the phase sequence; only the sequence decides whether
// they take part.
IntersectionRecord ArterialRings(std::uint8_t fwd, std::uint8_t rev)
{
    IntersectionRecord x = BlankIntersection();
    x.Approaches[0].LeftPhaseSeq = fwd;
    x.Approaches[1].LeftPhaseSeq = rev;
    Mv(x, 0, MvThrough).Split = 30.0f;
    Mv(x, 0, MvLeft).Split = 11.0f;
    Mv(x, 0, MvLagLeft).Split = 7.0f;
    Mv(x, 1, MvThrough).Split = 33.0f;
    Mv(x, 1, MvLeft).Split = 13.0f;
    Mv(x, 1, MvLagLeft).Split = 5.0f;
    Mv(x, 2, MvThrough).Split = 50.0f;
    Mv(x, 3, MvThrough).Split = 50.0f;
    return x;
}

// Every pair of left-turn sequences on the two arterial approaches.
// Ring half 0 = T0 + L1 (+ LL1 for Lead+Lag): 30, 43 or 48 by approach 1's
// sequence; ring half 1 = T1 + L0 (+ LL0): 33, 44 or 51 by approach 0's.
// The shorter half gets a filler of the difference at its end. A left turn of
// the opposite approach is paired (*) when it leads and the own approach leads
// too (before the through), or when it lags and the own approach lags too
// (after the through).
TEST(BuildRingHalf, EveryPairOfArterialLeftTurnSequences)
{
    const struct
    {
        std::uint8_t fwd, rev;
        const char *half0;
        const char *half1;
    } cases[] = {
        // 30 vs 33
        {LpNone, LpNone, "T0=30 F0=3", "T1=33"},
        // 43 vs 33: L1 leads or lags alone
        {LpNone, LpLead, "L1=13 T0=30", "T1=33 F1=10"},
        {LpNone, LpLag, "T0=30 L1=13", "T1=33 F1=10"},
        // 30+13+5 = 48 vs 33
        {LpNone, LpLeadLag, "L1=13 T0=30 LL1=5", "T1=33 F1=15"},
        {LpNone, LpSplitLead, "L1=13 T0=30", "T1=33 F1=10"},
        {LpNone, LpSplitLag, "T0=30 L1=13", "T1=33 F1=10"},
        // 30 vs 33+11 = 44
        {LpLead, LpNone, "T0=30 F0=14", "L0=11 T1=33"},
        // 43 vs 44, both lead: paired
        {LpLead, LpLead, "L1*=13 T0=30 F0=1", "L0*=11 T1=33"},
        // forward leads, reverse lags: nothing paired
        {LpLead, LpLag, "T0=30 L1=13 F0=1", "L0=11 T1=33"},
        // 48 vs 44; LL1 lags but approach 0 does not
        {LpLead, LpLeadLag, "L1*=13 T0=30 LL1=5", "L0*=11 T1=33 F1=4"},
        {LpLead, LpSplitLead, "L1*=13 T0=30 F0=1", "L0*=11 T1=33"},
        {LpLead, LpSplitLag, "T0=30 L1=13 F0=1", "L0=11 T1=33"},
        // 30 vs 44
        {LpLag, LpNone, "T0=30 F0=14", "T1=33 L0=11"},
        // reverse leads, forward lags: nothing paired
        {LpLag, LpLead, "L1=13 T0=30 F0=1", "T1=33 L0=11"},
        {LpLag, LpLag, "T0=30 L1*=13 F0=1", "T1=33 L0*=11"},
        // 48 vs 44; only the lagging half of Lead+Lag pairs with Lag
        {LpLag, LpLeadLag, "L1=13 T0=30 LL1*=5", "T1=33 L0*=11 F1=4"},
        {LpLag, LpSplitLead, "L1=13 T0=30 F0=1", "T1=33 L0=11"},
        {LpLag, LpSplitLag, "T0=30 L1*=13 F0=1", "T1=33 L0*=11"},
        // 30 vs 33+11+7 = 51
        {LpLeadLag, LpNone, "T0=30 F0=21", "L0=11 T1=33 LL0=7"},
        // 43 vs 51
        {LpLeadLag, LpLead, "L1*=13 T0=30 F0=8", "L0*=11 T1=33 LL0=7"},
        {LpLeadLag, LpLag, "T0=30 L1*=13 F0=8", "L0=11 T1=33 LL0*=7"},
        // 48 vs 51
        {LpLeadLag, LpLeadLag, "L1*=13 T0=30 LL1*=5 F0=3", "L0*=11 T1=33 LL0*=7"},
        {LpLeadLag, LpSplitLead, "L1*=13 T0=30 F0=8", "L0*=11 T1=33 LL0=7"},
        {LpLeadLag, LpSplitLag, "T0=30 L1*=13 F0=8", "L0=11 T1=33 LL0*=7"},
        // Split-Lead behaves as a leading sequence, 30/43/48 vs 44
        {LpSplitLead, LpNone, "T0=30 F0=14", "L0=11 T1=33"},
        {LpSplitLead, LpLead, "L1*=13 T0=30 F0=1", "L0*=11 T1=33"},
        {LpSplitLead, LpLag, "T0=30 L1=13 F0=1", "L0=11 T1=33"},
        {LpSplitLead, LpLeadLag, "L1*=13 T0=30 LL1=5", "L0*=11 T1=33 F1=4"},
        {LpSplitLead, LpSplitLead, "L1*=13 T0=30 F0=1", "L0*=11 T1=33"},
        {LpSplitLead, LpSplitLag, "T0=30 L1=13 F0=1", "L0=11 T1=33"},
        // Split-Lag behaves as a lagging sequence, 30/43/48 vs 44
        {LpSplitLag, LpNone, "T0=30 F0=14", "T1=33 L0=11"},
        {LpSplitLag, LpLead, "L1=13 T0=30 F0=1", "T1=33 L0=11"},
        {LpSplitLag, LpLag, "T0=30 L1*=13 F0=1", "T1=33 L0*=11"},
        {LpSplitLag, LpLeadLag, "L1=13 T0=30 LL1*=5", "T1=33 L0*=11 F1=4"},
        {LpSplitLag, LpSplitLead, "L1=13 T0=30 F0=1", "T1=33 L0=11"},
        {LpSplitLag, LpSplitLag, "T0=30 L1*=13 F0=1", "T1=33 L0*=11"},
    };
    for (const auto &c : cases) {
        const IntersectionRecord x = ArterialRings(c.fwd, c.rev);
        const std::string label =
            std::string("forward ") + SeqName(c.fwd) + ", reverse " + SeqName(c.rev);
        ExpectRingHalf(x, 0, c.half0, label);
        ExpectRingHalf(x, 1, c.half1, label);
    }
}

TEST(BuildRingHalf, CrossStreetUsesItsOwnApproachesAndPedestrianPhase)
{
    // Cross street: approach 2 Lead, approach 3 Lag, leading pedestrian phase
    // on approach 2 (7). A lagging pedestrian phase stored on approach 0 only
    // concerns the artery.
    IntersectionRecord x = ArterialRings(LpNone, LpNone);
    x.Approaches[2].LeftPhaseSeq = LpLead;
    x.Approaches[3].LeftPhaseSeq = LpLag;
    x.Approaches[2].PedPhaseSeq = LpLead;
    x.Approaches[0].PedPhaseSeq = LpLag;
    Mv(x, 0, MvPedestrian).Split = 6.0f;
    Mv(x, 2, MvThrough).Split = 20.0f;
    Mv(x, 2, MvLeft).Split = 9.0f;
    Mv(x, 2, MvPedestrian).Split = 7.0f;
    Mv(x, 3, MvThrough).Split = 24.0f;
    Mv(x, 3, MvLeft).Split = 11.0f;
    // Half 2: P2, T2, L3 (lags, 2 does not) = 7+20+11 = 38;
    // half 3: P2, L2 (leads, 3 does not), T3 = 7+9+24 = 40; filler 2 on half 2.
    ExpectRingHalf(x, 2, "P2=7 T2=20 L3=11 F2=2", "cross street");
    ExpectRingHalf(x, 3, "P2=7 L2=9 T3=24", "cross street");
}

TEST(BuildRingHalf, PedestrianPhasesLeadOrLagAndTheFillerStaysInFrontOfALaggingOne)
{
    // Forward None, reverse Lead: half 0 = L1 13 + T0 30 + P 9 = 52,
    // half 1 = T1 33 + P 9 = 42, so half 1 gets a filler of 10.
    IntersectionRecord x = ArterialRings(LpNone, LpLead);
    Mv(x, 0, MvPedestrian).Split = 9.0f;
    // The pedestrian sequence of approach 1 is never read.
    x.Approaches[1].PedPhaseSeq = LpLead;
    Mv(x, 1, MvPedestrian).Split = 4.0f;

    x.Approaches[0].PedPhaseSeq = LpLead;
    ExpectRingHalf(x, 0, "P0=9 L1=13 T0=30", "leading pedestrian phase");
    ExpectRingHalf(x, 1, "P0=9 T1=33 F1=10", "leading pedestrian phase");

    x.Approaches[0].PedPhaseSeq = LpLag;
    ExpectRingHalf(x, 0, "L1=13 T0=30 P0=9", "lagging pedestrian phase");
    ExpectRingHalf(x, 1, "T1=33 F1=10 P0=9", "lagging pedestrian phase");

    x.Approaches[0].PedPhaseSeq = LpNone;
    ExpectRingHalf(x, 1, "T1=33 F1=10", "pedestrian phase only on approach 1");
}

TEST(BuildRingHalf, MovementsWithoutSplitAreDropped)
{
    // Reverse Lead with a left split of 0: the element goes, the sums are
    // 30 and 33, so half 0 is padded by 3.
    IntersectionRecord x = ArterialRings(LpNone, LpLead);
    Mv(x, 1, MvLeft).Split = 0.0f;
    ExpectRingHalf(x, 0, "T0=30 F0=3", "reverse left split 0");

    // A half whose only movement has split 0 is just the filler of the
    // longer half (40).
    IntersectionRecord y = ArterialRings(LpNone, LpNone);
    Mv(y, 0, MvThrough).Split = 0.0f;
    Mv(y, 1, MvThrough).Split = 40.0f;
    ExpectRingHalf(y, 0, "F0=40", "forward through split 0");
    ExpectRingHalf(y, 1, "T1=40", "forward through split 0");
}

TEST(BuildRingHalf, FillerOnlyWhenTheShortfallExceedsFifteenThousandths)
{
    // 40 + 0.015 < 40.01 is false: no filler; 40 + 0.015 < 40.02 is true.
    IntersectionRecord x = ArterialRings(LpNone, LpNone);
    Mv(x, 0, MvThrough).Split = 40.0f;
    Mv(x, 1, MvThrough).Split = 40.01f;
    ExpectRingHalf(x, 0, "T0=40", "shortfall 0.01");
    Mv(x, 1, MvThrough).Split = 40.02f;
    ExpectRingHalf(x, 0, "T0=40 F0=0.02", "shortfall 0.02");
}

// ---------------------------------------------------------------------------
// Ring sums and the cycle-sum check
// ---------------------------------------------------------------------------

// Default phase numbers: approach 0: 2, 5, 13, 10; approach 1: 6, 1, 9, 10;
// approach 2: 4, 7, 15, 12; approach 3: 8, 3, 11, 12.
void DefaultPhases(IntersectionRecord &x)
{
    const std::uint8_t phases[4][4] = {
        {2, 5, 13, 10}, {6, 1, 9, 10}, {4, 7, 15, 12}, {8, 3, 11, 12}};
    for (int a = 0; a < 4; ++a)
        for (int m = 0; m < 4; ++m)
            Mv(x, a, m).SplitPhase = phases[a][m];
}

TEST(RingSums, ListPhaseNumbersInRingOrderWithTheLongerHalfFirst)
{
    // Forward Lead+Lag, reverse Lead, leading pedestrian phase of 10.
    // Half 0: T0 30 (#2) + L1 13 (#1) + P 10 (#10) = 53.
    // Half 1: T1 33 (#6) + L0 11 (#5) + LL0 7 (#13) + P 10 (#10) = 61.
    IntersectionRecord x = ArterialRings(LpLeadLag, LpLead);
    DefaultPhases(x);
    x.Approaches[0].PedPhaseSeq = LpLead;
    Mv(x, 0, MvPedestrian).Split = 10.0f;
    for (int a : {0, 1}) {
        const TRingSums s = RingSums(x, a);
        EXPECT_NEAR(s.Longer, 61.0f, 1e-4) << a;
        EXPECT_NEAR(s.Shorter, 53.0f, 1e-4) << a;
        EXPECT_EQ(s.LongerText, " #6 + #5 + #13 + #10") << a;
        EXPECT_EQ(s.ShorterText, " #2 + #1 + #10") << a;
        EXPECT_NEAR(LongerRingHalf(x, a), 61.0f, 1e-4) << a;
    }
}

TEST(RingSums, CrossStreetHalves)
{
    // Half 2: T2 20 (#4) + L3 11 (#3) = 31; half 3: T3 24 (#8) + L2 9 (#7)
    // + LL2 4 (#15) = 37.
    IntersectionRecord x = ArterialRings(LpNone, LpNone);
    DefaultPhases(x);
    x.Approaches[2].LeftPhaseSeq = LpLeadLag;
    x.Approaches[3].LeftPhaseSeq = LpLag;
    Mv(x, 2, MvThrough).Split = 20.0f;
    Mv(x, 2, MvLeft).Split = 9.0f;
    Mv(x, 2, MvLagLeft).Split = 4.0f;
    Mv(x, 3, MvThrough).Split = 24.0f;
    Mv(x, 3, MvLeft).Split = 11.0f;
    Mv(x, 3, MvLagLeft).Split = 2.0f; // not Lead+Lag: not counted
    const TRingSums s = RingSums(x, 3);
    EXPECT_NEAR(s.Longer, 37.0f, 1e-4);
    EXPECT_NEAR(s.Shorter, 31.0f, 1e-4);
    EXPECT_EQ(s.LongerText, " #8 + #7 + #15");
    EXPECT_EQ(s.ShorterText, " #4 + #3");
}

TEST(RingSums, MovementsMetWhileTheSumIsZeroRestartTheText)
{
    // Forward through split 0; reverse Lead+Lag L1 12 (#1), LL1 6 (#9);
    // leading pedestrian phase 8 (#10).
    // Half 0: T0 0 (#2, sum still 0) -> L1 restarts the text: #1 + #9 + #10,
    // 12+6+8 = 26. Half 1: T1 40 (#6) + P 8 (#10) = 48.
    IntersectionRecord x = ArterialRings(LpNone, LpLeadLag);
    DefaultPhases(x);
    Mv(x, 0, MvThrough).Split = 0.0f;
    Mv(x, 1, MvThrough).Split = 40.0f;
    Mv(x, 1, MvLeft).Split = 12.0f;
    Mv(x, 1, MvLagLeft).Split = 6.0f;
    x.Approaches[0].PedPhaseSeq = LpLead;
    Mv(x, 0, MvPedestrian).Split = 8.0f;
    const TRingSums s = RingSums(x, 0);
    EXPECT_NEAR(s.Longer, 48.0f, 1e-4);
    EXPECT_NEAR(s.Shorter, 26.0f, 1e-4);
    EXPECT_EQ(s.LongerText, " #6 + #10");
    EXPECT_EQ(s.ShorterText, " #1 + #9 + #10");
}

// Artery: both Lead, T0 30 (#2), L0 15 (#5), T1 35 (#6), L1 10 (#1):
// half 0 = 40 " #2 + #1", half 1 = 50 " #6 + #5".
// Cross: no left turns, T2 50 (#4), T3 45 (#8): longer 50 " #4", shorter 45.
IntersectionRecord CycleSumIntersection()
{
    IntersectionRecord x = BlankIntersection();
    DefaultPhases(x);
    x.Approaches[0].LeftPhaseSeq = LpLead;
    x.Approaches[1].LeftPhaseSeq = LpLead;
    Mv(x, 0, MvThrough).Split = 30.0f;
    Mv(x, 0, MvLeft).Split = 15.0f;
    Mv(x, 1, MvThrough).Split = 35.0f;
    Mv(x, 1, MvLeft).Split = 10.0f;
    Mv(x, 2, MvThrough).Split = 50.0f;
    Mv(x, 3, MvThrough).Split = 45.0f;
    for (int a = 0; a < 4; ++a)
        x.Approaches[static_cast<std::size_t>(a)].LaneGroups[LgThrough].NumOfLanes = 1;
    return x;
}

TEST(CheckCycleSum, LongerRingsFillTheCycle)
{
    // 50 + 50 = 100 percent = 80 s at C = 80.
    const IntersectionRecord x = CycleSumIntersection();
    std::string text;
    EXPECT_TRUE(CheckCycleSum(x, 80.0f, TSplitDisplay {}, text));
    EXPECT_EQ(text, "\r\nPhases of longer ring: #6 + #5 + #4 = 80 seconds (100%)");

    // The line is appended to what the text already holds.
    std::string prefixed = "Splits:";
    EXPECT_TRUE(CheckCycleSum(x, 80.0f, TSplitDisplay {}, prefixed));
    EXPECT_EQ(prefixed, "Splits:\r\nPhases of longer ring: #6 + #5 + #4 = 80 seconds (100%)");
}

TEST(CheckCycleSum, DecimalsSetTheToleranceAndTheFormat)
{
    // Longer halves: T0 alone on the artery (T1 40), T2 50 on the cross
    // street (T3 40), C = 90. Tolerance 6 * 10^-(d+1): d = 0 -> 0.6, d = 1 -> 0.06,
    // d = 1 in seconds at C = 90 -> 0.06 * 100/90 = 0.0667 percent.
    const struct
    {
        float t0;
        int decimals;
        bool seconds;
        bool ok;
        const char *line;
    } cases[] = {
        // 100.4 - 100 = 0.4 <= 0.6; 100.4 * 0.9 = 90.36 s
        {50.4f, 0, false, true, " #2 + #4 = 90 seconds (100%)"},
        // 0.7 > 0.6; 100.7 * 0.9 = 90.63 s
        {50.7f, 0, false, false, " #2 + #4 = 91 seconds (101%)"},
        // 0.04 <= 0.06; 100.04 * 0.9 = 90.036 s
        {50.04f, 1, false, true, " #2 + #4 = 90.0 seconds (100.0%)"},
        // 0.065 > 0.06 in percent ...
        {50.065f, 1, false, false, " #2 + #4 = 90.1 seconds (100.1%)"},
        // ... but <= 0.0667 when splits are shown in seconds
        {50.065f, 1, true, true, " #2 + #4 = 90.1 seconds (100.1%)"},
        // 0.07 > 0.0667
        {50.07f, 1, true, false, " #2 + #4 = 90.1 seconds (100.1%)"},
        // under the cycle: 99.6 -> 0.4 <= 0.6; 89.64 s
        {49.6f, 0, false, true, " #2 + #4 = 90 seconds (100%)"},
        // 99.93 -> 0.07 > 0.0667; 89.937 s
        {49.93f, 1, true, false, " #2 + #4 = 89.9 seconds (99.9%)"},
    };
    for (const auto &c : cases) {
        IntersectionRecord x = BlankIntersection();
        DefaultPhases(x);
        Mv(x, 0, MvThrough).Split = c.t0;
        Mv(x, 1, MvThrough).Split = 40.0f;
        Mv(x, 2, MvThrough).Split = 50.0f;
        Mv(x, 3, MvThrough).Split = 40.0f;
        TSplitDisplay display;
        display.Decimals = c.decimals;
        display.Seconds = c.seconds;
        std::string text;
        EXPECT_EQ(CheckCycleSum(x, 90.0f, display, text), c.ok)
            << "T0 " << c.t0 << ", decimals " << c.decimals << ", seconds " << c.seconds;
        EXPECT_EQ(text, std::string("\r\nPhases of longer ring:") + c.line) << "T0 " << c.t0;
    }
}

TEST(CheckCycleSum, BothRingsOptionAlsoChecksTheShorterHalves)
{
    // Shorter halves: artery 40 " #2 + #1", cross 45 " #8": 85 percent, 68 s.
    IntersectionRecord x = CycleSumIntersection();
    TSplitDisplay display;
    display.BothRings = true;
    std::string text;
    EXPECT_FALSE(CheckCycleSum(x, 80.0f, display, text));
    EXPECT_EQ(text,
              "\r\nPhases of longer ring: #6 + #5 + #4 = 80 seconds (100%)"
              "\r\nPhases of shorter ring: #2 + #1 + #8 = 68 seconds (85%)");

    // Artery T1 25: both arterial halves 40 (30 + 10, 25 + 15); cross 60/60:
    // longer and shorter rings both fill the cycle.
    IntersectionRecord y = CycleSumIntersection();
    Mv(y, 1, MvThrough).Split = 25.0f; // half 1 = 25 + 15 = 40 = half 0
    Mv(y, 2, MvThrough).Split = 60.0f;
    Mv(y, 3, MvThrough).Split = 60.0f;
    text.clear();
    EXPECT_TRUE(CheckCycleSum(y, 80.0f, display, text));
    EXPECT_NE(text.find("\r\nPhases of shorter ring:"), std::string::npos) << text;

    // Without the option the shorter halves do not matter and are not listed.
    text.clear();
    EXPECT_TRUE(CheckCycleSum(x, 80.0f, TSplitDisplay {}, text));
    EXPECT_EQ(text.find("shorter"), std::string::npos) << text;
}

TEST(CheckCycleSum, TJunctionLegServedOnlyByItsLeftTurn)
{
    // Artery 60/60 without left turns. Cross: approach 2 T2 20, no left
    // phase; approach 3 has no through lanes, through split 0, Lead with
    // L3 20. Half 2 = T2 + L3 = 40, half 3 = T3 = 0.
    // Longer: 60 + 40 = 100 ok; shorter: 60 + 0 fails; T-junction rule:
    // AS + XL = 60 + 40 = 100 -> ok.
    IntersectionRecord x = BlankIntersection();
    Mv(x, 0, MvThrough).Split = 60.0f;
    Mv(x, 1, MvThrough).Split = 60.0f;
    Mv(x, 2, MvThrough).Split = 20.0f;
    x.Approaches[2].LaneGroups[LgThrough].NumOfLanes = 1;
    x.Approaches[3].LeftPhaseSeq = LpLead;
    Mv(x, 3, MvLeft).Split = 20.0f;
    x.Approaches[3].LaneGroups[LgThrough].NumOfLanes = 0;
    TSplitDisplay display;
    display.BothRings = true;
    std::string text;
    EXPECT_TRUE(CheckCycleSum(x, 80.0f, display, text)) << text;

    // A leg with a through lane is not a T-junction leg.
    IntersectionRecord lanes = x;
    lanes.Approaches[3].LaneGroups[LgThrough].NumOfLanes = 1;
    text.clear();
    EXPECT_FALSE(CheckCycleSum(lanes, 80.0f, display, text));

    // AS + XL must still fill the cycle: shorter artery half 55 -> 95.
    IntersectionRecord shortArtery = x;
    Mv(shortArtery, 1, MvThrough).Split = 55.0f;
    text.clear();
    EXPECT_FALSE(CheckCycleSum(shortArtery, 80.0f, display, text));

    // The longer rings must fill the cycle too: artery 70/60 -> 110.
    IntersectionRecord longArtery = x;
    Mv(longArtery, 0, MvThrough).Split = 70.0f;
    text.clear();
    EXPECT_FALSE(CheckCycleSum(longArtery, 80.0f, display, text));
}

TEST(NormaliseSplits, ScalesEverySplitSoTheLongerHalvesFillTheCycle)
{
    // Artery both Lead: half 0 = T0 30 + L1 15 = 45, half 1 = T1 40 + L0 20
    // = 60; cross: T2 60, T3 50: AL + XL = 120, x = 100/120 = 5/6.
    IntersectionRecord x = BlankIntersection();
    x.Approaches[0].LeftPhaseSeq = LpLead;
    x.Approaches[1].LeftPhaseSeq = LpLead;
    const float splits[4][4] = {
        {30, 20, 6, 12}, {40, 15, 3, 24}, {60, 18, 9, 30}, {50, 36, 1.2f, 6}};
    for (int a = 0; a < 4; ++a)
        for (int m = 0; m < 4; ++m)
            Mv(x, a, m).Split = splits[a][m];
    NormaliseSplits(x);
    // Every split of every movement, existing or not, is scaled by 5/6.
    for (int a = 0; a < 4; ++a)
        for (int m = 0; m < 4; ++m)
            EXPECT_NEAR(Mv(x, a, m).Split, splits[a][m] * 5.0f / 6.0f, 1e-4)
                << "approach " << a << ", movement " << m;
    EXPECT_NEAR(LongerRingHalf(x, 0) + LongerRingHalf(x, 2), 100.0f, 1e-4);
}

// ---------------------------------------------------------------------------
// Split intervals
// ---------------------------------------------------------------------------

TEST(SplitSeconds, PercentOfTheCycle)
{
    IntersectionRecord x = BlankIntersection();
    Mv(x, 2, MvLeft).Split = 25.0f;
    EXPECT_NEAR(SplitSeconds(x, 90.0f, 2, MvLeft), 22.5, 1e-4); // 25 * 90 / 100
    EXPECT_NEAR(SplitSeconds(x, 40.0f, 2, MvLeft), 10.0, 1e-4); // 25 * 40 / 100
}

TEST(EffectiveGreen, SplitLessLostTimesAndPermanentGreen)
{
    const struct
    {
        float split;
        float cycle;
        double expected;
    } cases[] = {
        {25.0f, 80.0f, 15.0}, // 20 - 2 - 3
        {50.0f, 120.0f, 55.0}, // 60 - 2 - 3
        {99.89f, 80.0f, 74.912}, // 79.912 - 5: still below 99.9
        {99.9f, 80.0f, 79.92}, // permanently green: no lost time
        {100.0f, 80.0f, 80.0}, // the whole cycle
        {6.25f, 80.0f, 0.0}, // 5 - 5
        {5.0f, 80.0f, 0.0}, // 4 - 5 < 0 -> 0
        {0.0f, 80.0f, 0.0},
    };
    for (const auto &c : cases) {
        IntersectionRecord x = BlankIntersection();
        MovementRecord &m = Mv(x, 1, MvThrough);
        m.Split = c.split;
        m.StartUpLostTime = 2.0f;
        m.ClearanceLostTime = 3.0f;
        EXPECT_NEAR(EffectiveGreen(x, c.cycle, 1, MvThrough), c.expected, 1e-4)
            << "split " << c.split << ", cycle " << c.cycle;
    }
}

TEST(FixedState, CountsOnlyExistingMovements)
{
    // Every approach has a through split; approach 0 Lead+Lag, approach 2
    // Lead, approach 1 and 3 None; pedestrian phase on approach 0 only.
    // Existing: T0 L0 LL0 P0, T1, T2 L2, T3.
    auto make = [] {
        IntersectionRecord x = BlankIntersection();
        for (int a = 0; a < 4; ++a)
            Mv(x, a, MvThrough).Split = 20.0f;
        x.Approaches[0].LeftPhaseSeq = LpLeadLag;
        x.Approaches[2].LeftPhaseSeq = LpLead;
        x.Approaches[0].PedPhaseSeq = LpLag;
        return x;
    };
    const int existing[][2] = {{0, MvThrough}, {0, MvLeft},    {0, MvLagLeft}, {0, MvPedestrian},
                               {1, MvThrough}, {2, MvThrough}, {2, MvLeft},    {3, MvThrough}};
    const int absent[][2] = {{1, MvLeft},    {1, MvLagLeft},    {1, MvPedestrian},
                             {2, MvLagLeft}, {2, MvPedestrian}, {3, MvLeft},
                             {3, MvLagLeft}, {3, MvPedestrian}};

    IntersectionRecord none = make();
    for (const auto &m : absent)
        Mv(none, m[0], m[1]).SplitFixed = true; // flags of absent movements do not count
    TFixedState s = FixedState(none);
    EXPECT_FALSE(s.AllFixed);
    EXPECT_FALSE(s.SomeFixed);

    IntersectionRecord all = make();
    for (const auto &m : existing)
        Mv(all, m[0], m[1]).SplitFixed = true;
    s = FixedState(all);
    EXPECT_TRUE(s.AllFixed);
    EXPECT_FALSE(s.SomeFixed);

    // Each existing movement left unfixed turns "all" into "some".
    for (const auto &m : existing) {
        IntersectionRecord some = all;
        Mv(some, m[0], m[1]).SplitFixed = false;
        s = FixedState(some);
        EXPECT_FALSE(s.AllFixed) << m[0] << '/' << m[1];
        EXPECT_TRUE(s.SomeFixed) << m[0] << '/' << m[1];
    }

    // A pedestrian phase on the cross street makes P2 exist.
    IntersectionRecord ped = all;
    ped.Approaches[2].PedPhaseSeq = LpLead;
    s = FixedState(ped);
    EXPECT_FALSE(s.AllFixed);
    EXPECT_TRUE(s.SomeFixed);
}

TEST(FirstStreet, LowerThroughPhaseNumbersLead)
{
    const struct
    {
        std::uint8_t t0, t1, t2, t3;
        bool crossFirst;
        int arterialLead, crossLead;
    } cases[] = {
        {2, 6, 4, 8, false, 0, 2}, // artery led by phase 2
        {6, 2, 8, 4, false, 1, 3}, // 2 < 6, 4 < 8; 4 > 2
        {0, 0, 4, 8, false, 0, 2}, // 4 < 0 is false: the artery still runs first
        {4, 8, 2, 6, true, 0, 2}, // 2 < 4
        {8, 4, 6, 2, true, 1, 3}, // leads 4 and 2
        {0, 6, 4, 8, false, 0, 2}, // 6 < 0 is false: approach 0 leads with 0
        {2, 0, 4, 8, false, 0, 2}, // a zero phase never leads
        {4, 8, 0, 6, false, 0, 2}, // cross lead has 0: not "non-zero and smaller"
        {5, 5, 5, 5, false, 0, 2}, // equal numbers: the first approach of each street
        {4, 6, 4, 2, true, 0, 3}, // cross led by 2 < 4
    };
    for (const auto &c : cases) {
        IntersectionRecord x = BlankIntersection();
        Mv(x, 0, MvThrough).SplitPhase = c.t0;
        Mv(x, 1, MvThrough).SplitPhase = c.t1;
        Mv(x, 2, MvThrough).SplitPhase = c.t2;
        Mv(x, 3, MvThrough).SplitPhase = c.t3;
        const TStreetOrder order = FirstStreet(x);
        const std::string label = std::to_string(c.t0) + "," + std::to_string(c.t1) + ","
            + std::to_string(c.t2) + "," + std::to_string(c.t3);
        EXPECT_EQ(order.CrossFirst, c.crossFirst) << label;
        EXPECT_EQ(order.ArterialLead, c.arterialLead) << label;
        EXPECT_EQ(order.CrossLead, c.crossLead) << label;
    }
}

// C = 80 (k = 1.25). Artery both Lead: T0 30, L0 10, T1 25, L1 15; cross
// T2 = T3 = 55; default phase numbers, so the artery runs first, led by
// approach 0, then approach 2.
// Walk 1 (halves 0 and 2): L1* 15 | T0 30 | T2 55 -> ends at 100.
// Walk 2 (halves 1 and 3): L0* 10 | T1 25 | filler 10 | T3 55.
IntersectionRecord IntervalIntersection()
{
    IntersectionRecord x = BlankIntersection();
    DefaultPhases(x);
    x.Approaches[0].LeftPhaseSeq = LpLead;
    x.Approaches[1].LeftPhaseSeq = LpLead;
    Mv(x, 0, MvThrough).Split = 30.0f;
    Mv(x, 0, MvLeft).Split = 10.0f;
    Mv(x, 1, MvThrough).Split = 25.0f;
    Mv(x, 1, MvLeft).Split = 15.0f;
    Mv(x, 2, MvThrough).Split = 55.0f;
    Mv(x, 3, MvThrough).Split = 55.0f;
    MovementRecord &t0 = Mv(x, 0, MvThrough);
    t0.FlashingDontWalkTime = 5.0f;
    t0.SplitYellow = 4.0f;
    t0.SplitRed = 2.0f;
    MovementRecord &t1 = Mv(x, 1, MvThrough);
    t1.SplitYellow = 3.5f;
    t1.SplitRed = 3.0f;
    MovementRecord &l1 = Mv(x, 1, MvLeft);
    l1.SplitYellow = 3.0f;
    l1.SplitRed = 1.0f;
    return x;
}

TEST(IntervalStart, IntervalsOfTheFirstAndSecondWalk)
{
    const IntersectionRecord x = IntervalIntersection();
    const struct
    {
        int approach, movement, interval;
        float expected;
    } cases[] = {
        {1, MvLeft, IntervalGreen, 0.0f},
        {1, MvLeft, IntervalYellow, 10.0f}, // 15 - 1.25 * (3 + 1), the left's own clearance
        {0, MvThrough, IntervalGreen, 15.0f},
        {0, MvThrough, IntervalFlashingDontWalk, 31.25f}, // 15 + 30 - 1.25 * (5 + 4 + 2)
        {0, MvThrough, IntervalYellow, 37.5f}, // 15 + 30 - 1.25 * (4 + 2)
        {0, MvThrough, IntervalRed, 42.5f}, // 15 + 30 - 1.25 * 2
        {2, MvThrough, IntervalGreen, 45.0f}, // 15 + 30
        // Not in halves 0 and 2: the second walk continues from 100.
        {0, MvLeft, IntervalGreen, 100.0f},
        {1, MvThrough, IntervalGreen, 110.0f}, // 100 + 10
        {1, MvThrough, IntervalYellow, 126.875f}, // 110 + 25 - 1.25 * (3.5 + 3)
        {1, MvThrough, IntervalRed, 131.25f}, // 110 + 25 - 1.25 * 3
        {3, MvThrough, IntervalGreen, 145.0f}, // 100 + 10 + 25 + 10 (filler)
    };
    for (const auto &c : cases) {
        const std::optional<float> t = IntervalStart(x, 80.0f, c.approach, c.movement, c.interval);
        ASSERT_TRUE(t.has_value()) << c.approach << '/' << c.movement << '/' << c.interval;
        EXPECT_NEAR(*t, c.expected, 1e-4) << c.approach << '/' << c.movement << '/' << c.interval;
    }
}

TEST(IntervalStart, CrossStreetFirstAndPedestrianWalk)
{
    // C = 100 (k = 1). Through phases T0 6, T1 2, T2 8, T3 1: the artery is
    // led by approach 1 (2), the cross street by approach 3 (1), and 1 < 2
    // puts the cross street first. Lagging cross pedestrian phase P2 10 with
    // flashing don't walk 4, yellow 0, red 0. T0 = T1 = 50, T2 = T3 = 40.
    // Walk 1 (halves 3 and 1): T3 40 | P2 10 | T1 50.
    // Walk 2 (halves 2 and 0): T2 40 | P2 10 | T0 50, from 100.
    IntersectionRecord x = BlankIntersection();
    Mv(x, 0, MvThrough).SplitPhase = 6;
    Mv(x, 1, MvThrough).SplitPhase = 2;
    Mv(x, 2, MvThrough).SplitPhase = 8;
    Mv(x, 3, MvThrough).SplitPhase = 1;
    Mv(x, 0, MvThrough).Split = 50.0f;
    Mv(x, 1, MvThrough).Split = 50.0f;
    Mv(x, 2, MvThrough).Split = 40.0f;
    Mv(x, 3, MvThrough).Split = 40.0f;
    x.Approaches[2].PedPhaseSeq = LpLag;
    Mv(x, 2, MvPedestrian).Split = 10.0f;
    Mv(x, 2, MvPedestrian).FlashingDontWalkTime = 4.0f;
    Mv(x, 0, MvThrough).SplitYellow = 3.0f;
    Mv(x, 0, MvThrough).SplitRed = 1.0f;
    const struct
    {
        int approach, movement, interval;
        float expected;
    } cases[] = {
        {3, MvThrough, IntervalGreen, 0.0f},
        {2, MvPedestrian, IntervalGreen, 40.0f},
        {2, MvPedestrian, IntervalFlashingDontWalk, 46.0f}, // 40 + 10 - 4
        {1, MvThrough, IntervalGreen, 50.0f},
        {2, MvThrough, IntervalGreen, 100.0f},
        {0, MvThrough, IntervalGreen, 150.0f},
        {0, MvThrough, IntervalYellow, 196.0f}, // 150 + 50 - (3 + 1)
    };
    for (const auto &c : cases) {
        const std::optional<float> t = IntervalStart(x, 100.0f, c.approach, c.movement, c.interval);
        ASSERT_TRUE(t.has_value()) << c.approach << '/' << c.movement << '/' << c.interval;
        EXPECT_NEAR(*t, c.expected, 1e-4) << c.approach << '/' << c.movement << '/' << c.interval;
    }
}

TEST(IntervalStart, MovementsOutsideBothWalksAreNotFound)
{
    IntersectionRecord x = IntervalIntersection();
    // Lead turns have no lagging left.
    EXPECT_FALSE(IntervalStart(x, 80.0f, 0, MvLagLeft, IntervalGreen).has_value());
    // No pedestrian phase.
    EXPECT_FALSE(IntervalStart(x, 80.0f, 0, MvPedestrian, IntervalGreen).has_value());
    // A through with split 0 is dropped; the filler that takes its place
    // (approach 0, through, kind 2: 0 vs 40 in half 0) is not it.
    Mv(x, 0, MvThrough).Split = 0.0f;
    Mv(x, 1, MvLeft).Split = 0.0f;
    Mv(x, 0, MvLeft).Split = 15.0f; // half 1 = 25 + 15 = 40
    EXPECT_FALSE(IntervalStart(x, 80.0f, 0, MvThrough, IntervalGreen).has_value());
}

} // namespace
} // namespace korva::test
