// The quantities of offset optimisation: the half-cycle wrap, arterial shares,
// lead/lag alternatives and left-turn times, and the stored settings.

#include "OptimizeFixture.h"
#include "timing/Offsets.h"

namespace korva::test {
namespace {

TEST(HalfCycleWrapTest, BringsValuesIntoTheHalfOpenHalfCycleAroundZero)
{
    struct Case
    {
        double V, P, Expected;
    };
    // The range is (-P/2, P/2]: 50 stays 50, -50 becomes 50 and 50.5 becomes -49.5; 1e7 + 30
    // checks that a large value still lands on 30, and a period of 0 gives 0.
    const Case cases[] = {
        {0.0, 100.0, 0.0},         {50.0, 100.0, 50.0},  {50.5, 100.0, -49.5},
        {-50.0, 100.0, 50.0},      {250.0, 100.0, 50.0}, {-149.0, 100.0, -49.0},
        {1e7 + 30.0, 100.0, 30.0}, {99.0, 100.0, -1.0},  {10.0, 0.0, 0.0},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(HalfCycleWrap(c.V, c.P), c.Expected, 1e-6) << c.V << " in " << c.P;
}

// One intersection's arterial splits in percent, with the three results expected of it: the share,
// the count of lead/lag alternatives and the left-turn time.
struct ShareCase
{
    float Through0, Through1;
    std::uint8_t Seq0, Seq1;
    float Left0, Left1, LagLeft1;
    float Share;
    int Alternatives;
    float LeftTime;
};

TEST(ArterialShareTest, RingSumsWithTheOppositeLeftTurnsAndTheirAlternatives)
{
    // R0 = through 0 + left of approach 1 (+ its lag left); R1 likewise.
    const ShareCase cases[] = {
        {40, 40, LpNone, LpNone, 0, 0, 0, 40, 1, 0},
        {40, 30, LpLead, LpNone, 10, 0, 0, 40, 2, 10}, // R0 40, R1 40
        {40, 30, LpNone, LpLead, 0, 12, 0, 52, 2, 12}, // R0 52, R1 30
        {30, 40, LpLead, LpLag, 15, 10, 0, 55, 4, 25}, // R0 40, R1 55
        {100, 60, LpNone, LpNone, 0, 0, 0, 60, 1, 0}, // R0 exactly 100: R1
        {60, 100, LpNone, LpNone, 0, 0, 0, 60, 1, 0}, // R1 not below 100: R0
        {40, 40, LpSplitLead, LpSplitLag, 10, 10, 0, 50, 2, 20}, // a split pair counts once
        {40, 40, LpNone, LpLeadLag, 0, 6, 4, 50, 1, 2}, // lead+lag: |6 - 4|
        {40, 40, LpLag, LpLeadLag, 5, 6, 4, 50, 2, 7},
    };
    // Traced on the fourth case: R0 = 30 + 10 = 40 and R1 = 40 + 15 = 55, so the share is 55. Lead
    // and Lag each double the alternatives (4), None and Lead+Lag leave them alone, and a split
    // pair gives 2 rather than 4.
    for (const ShareCase &c : cases) {
        IntersectionRecord x = BlankIntersection();
        Mv(x, 0, MvThrough).Split = c.Through0;
        Mv(x, 1, MvThrough).Split = c.Through1;
        x.Approaches[0].LeftPhaseSeq = c.Seq0;
        x.Approaches[1].LeftPhaseSeq = c.Seq1;
        Mv(x, 0, MvLeft).Split = c.Left0;
        Mv(x, 1, MvLeft).Split = c.Left1;
        Mv(x, 1, MvLagLeft).Split = c.LagLeft1;
        SCOPED_TRACE(testing::Message() << c.Through0 << "/" << c.Through1 << " seq " << int(c.Seq0)
                                        << "/" << int(c.Seq1));
        EXPECT_FLOAT_EQ(ArterialShare(x), c.Share);
        EXPECT_EQ(SequenceAlternatives(x), c.Alternatives);
        EXPECT_FLOAT_EQ(LeftTurnTime(x), c.LeftTime);
    }
}

TEST(OptimizeSettingsTest, EightLittleEndianBytesWithTheSectionSizeClamped)
{
    TOptimizeSettings settings;
    settings.OptimizePhaseSequences = true;
    settings.OptimizeSignalGroups = false;
    // 0x0102 is 258. Encoding writes it unchanged into bytes 4 to 7, low byte first; only decoding
    // clamps it.
    settings.SignalsPerGroup = 0x0102;
    const auto bytes = Encode(settings);
    EXPECT_EQ(bytes, (std::array<std::uint8_t, 8> {1, 0, 0, 0, 0x02, 0x01, 0, 0}));

    TOptimizeSettings read;
    Decode(bytes.data(), bytes.size(), read);
    EXPECT_TRUE(read.OptimizePhaseSequences);
    EXPECT_FALSE(read.OptimizeSignalGroups);
    EXPECT_EQ(read.SignalsPerGroup, 100); // 258 is beyond the range

    // Bytes 4 to 7 all 0xff read as -1, which decoding raises to the lower bound 2.
    const std::uint8_t negative[8] = {0, 1, 0, 0, 0xff, 0xff, 0xff, 0xff};
    Decode(negative, 8, read);
    EXPECT_EQ(read.SignalsPerGroup, 2);
    const TOptimizeSettings before = read;
    Decode(negative, 7, read); // a value of another length is ignored
    EXPECT_EQ(read, before);
    // By default phase sequences are not optimised, sections are on, and each section holds 10
    // signals.
    EXPECT_EQ(TOptimizeSettings {}, (TOptimizeSettings {false, true, 10}));
}

} // namespace
} // namespace korva::test
