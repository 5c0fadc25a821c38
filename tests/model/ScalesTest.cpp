/*
 * Checks the diagram scale calculations: rounding a scale up to a standard step, the plot height
 * left under the title and text lines, the vertical scale drawn from the cycle length, the side
 * margin measured from a split label, the horizontal scale fitted to the intersection distances,
 * and syncing scales across a network's arteries. Text width comes in as a callable, so FixedWidth
 * replaces real font measuring and records each request. The expected numbers show that a font's
 * point size over 48 gives its line height in inches: 24 points is 0.5 in and 12 points is 0.25
 * in.
 */
#include "model/Scales.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace korva::test {
namespace {

TEST(StandardiseScale, RoundsUpToOneToSixTimesAPowerOfTen)
{
    // Each case pairs an input scale with the value it must come out as. A value between steps
    // moves up to the next step: 734 becomes 1000, 2640 becomes 3000 and 0.052 becomes 0.06. The
    // results at exact steps such as 10, 200 and 300 are pinned case by case.
    const struct
    {
        float in;
        float out;
    } cases[] = {
        {1.0f, 1.0f},       {7.0f, 10.0f},    {10.0f, 20.0f},   {100.0f, 200.0f}, {0.3f, 0.4f},
        {734.0f, 1000.0f},  {3.2f, 4.0f},     {250.0f, 300.0f}, {50.0f, 60.0f},   {60.0f, 60.0f},
        {2640.0f, 3000.0f}, {0.5f, 0.5f},     {0.052f, 0.06f},  {230.0f, 300.0f}, {650.0f, 1000.0f},
        {200.0f, 200.0f},   {300.0f, 400.0f}, {8.0f, 10.0f},    {5.6f, 6.0f},     {27.5f, 30.0f},
        {1000.0f, 2000.0f},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StandardiseScale(c.in), c.out) << c.in;
}

// Layout with distinct line counts, so every sum of them is distinct.
TLayoutSettings Lines(std::uint8_t offsetPosition, bool distances, bool travelTimes)
{
    TLayoutSettings layout;
    layout.IntnNamesLines = 2;
    layout.OffsetLines = 3;
    layout.DistanceLines = 5;
    layout.TravelTimeLines = 7;
    layout.OffsetPosition = offsetPosition;
    layout.ShowDistances = distances;
    layout.ShowTravelTimes = travelTimes;
    return layout;
}

TEST(PlotHeight, TitleAndTextLinesComeOffTheHeight)
{
    DiagramParmRecord parms;
    parms.Height = 10.0f;
    parms.Fonts[TitleFont].FontSize = 24; // 0.5 in
    parms.Fonts[IntersectionNameFont].FontSize = 12; // 0.25 in a line
    // The lines counted under the diagram are the names always, the offsets only with
    // OffsetsBelowNames (OffsetNextToReferencePt adds none), and the distance and travel-time
    // lines only when shown. The last case is therefore 2 + 3 + 5 + 7 = 17.
    const struct
    {
        std::uint8_t offsetPosition;
        bool distances;
        bool travelTimes;
        int lines;
    } cases[] = {
        {DontShowOffset, false, false, 2},    {OffsetNextToReferencePt, false, false, 2},
        {OffsetsBelowNames, false, false, 5}, {DontShowOffset, true, false, 7},
        {DontShowOffset, false, true, 9},     {OffsetsBelowNames, true, true, 17},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(
            PlotHeightInches(parms, Lines(c.offsetPosition, c.distances, c.travelTimes)),
            10.0 - 0.5 - 0.25 * c.lines)
            << c.lines << " lines";
}

TEST(PlotHeight, NoRoomLeftFallsBackToSixAndAHalfInches)
{
    DiagramParmRecord parms;
    parms.Fonts[TitleFont].FontSize = 24;
    parms.Fonts[IntersectionNameFont].FontSize = 12;
    const TLayoutSettings twoLines = Lines(DontShowOffset, false, false);
    parms.Height = 1.0f; // exactly used up by the title and two lines
    // A remainder of exactly zero already falls back to 6.5 in, as does a negative one.
    EXPECT_EQ(PlotHeightInches(parms, twoLines), 6.5);
    parms.Height = 0.25f;
    EXPECT_EQ(PlotHeightInches(parms, twoLines), 6.5);
    // 1.125 - 0.5 - 0.5 leaves 0.125 in, and any positive remainder, however small, is used as it
    // is.
    parms.Height = 1.125f;
    EXPECT_DOUBLE_EQ(PlotHeightInches(parms, twoLines), 0.125);
}

TEST(VerticalScale, ShowsAutoVScalePlusOneCycles)
{
    // Default page and fonts: 6.5 - 11/48 - 2 * 11/48 = 5.8125 in.
    const struct
    {
        std::uint8_t autoVScale;
        float cycle;
    } cases[] = {{1, 80.0f}, {3, 120.0f}, {7, 60.0f}, {2, 95.5f}};
    const TPreferences prefs;
    // VScale comes out as AutoVScale + 1 cycles spread over the plot height. For example, 2 cycles
    // of 80 seconds give 160 / 5.8125 ≈ 27.53 seconds per inch.
    for (const auto &c : cases) {
        // A fresh network and artery for each case keep a case from inheriting the previous scale.
        TNetwork network;
        network.Parameters.CycleLength = c.cycle;
        TDiagramArterial artery;
        artery.DiagramParms.AutoVScale = c.autoVScale;
        RecomputeVerticalScale(network, artery, prefs);
        EXPECT_FLOAT_EQ(artery.DiagramParms.VScale,
                        static_cast<float>((c.autoVScale + 1) * c.cycle / 5.8125))
            << int(c.autoVScale) << " at " << c.cycle;
    }
}

TEST(VerticalScale, UsesTheLinesUnderTheDiagramAndTheFallback)
{
    TNetwork network;
    TPreferences prefs;
    prefs.Layout = Lines(OffsetsBelowNames, true, false); // 2 + 3 + 5 lines
    TDiagramArterial artery;
    artery.DiagramParms.Height = 8.0f;
    artery.DiagramParms.Fonts[TitleFont].FontSize = 24;
    artery.DiagramParms.Fonts[IntersectionNameFont].FontSize = 12;
    // Height 8, less the 0.5 in title and ten 0.25 in lines, leaves 5 in. The 160 seconds come
    // from the default AutoVScale and cycle length, as in the other vertical tests.
    RecomputeVerticalScale(network, artery, prefs);
    EXPECT_FLOAT_EQ(artery.DiagramParms.VScale, 160.0f / 5.0f);

    artery.DiagramParms.Height = 2.0f; // nothing left: 6.5 in
    // 2 - 0.5 - 2.5 is negative, so the fixed fallback height divides the same 160 seconds.
    RecomputeVerticalScale(network, artery, prefs);
    EXPECT_FLOAT_EQ(artery.DiagramParms.VScale, 160.0f / 6.5f);
}

TEST(VerticalScale, LockedScaleIsLeftAlone)
{
    TNetwork network;
    TDiagramArterial artery;
    // An AutoVScale of zero keeps the scale fixed, so neither the cycle length of 150 nor the plot
    // height is used.
    artery.DiagramParms.AutoVScale = 0;
    artery.DiagramParms.VScale = 12.5f;
    network.Parameters.CycleLength = 150.0f;
    RecomputeVerticalScale(network, artery, TPreferences {});
    EXPECT_EQ(artery.DiagramParms.VScale, 12.5f);
}

TEST(VerticalScale, StandardScaleIsRounded)
{
    TNetwork network;
    TPreferences prefs;
    prefs.Layout.StandardVScale = true;
    TDiagramArterial artery;
    RecomputeVerticalScale(network, artery, prefs); // 160 / 5.8125 = 27.53
    // 27.53 lies between steps and goes up to the standard 30.
    EXPECT_EQ(artery.DiagramParms.VScale, 30.0f);
}

// A text measure that returns a fixed width and remembers what it measured.
struct FixedWidth
{
    double inches;
    // Both record pointers are optional; when they are null, only the width is returned.
    std::vector<std::string> *texts = nullptr;
    std::vector<int> *sizes = nullptr;

    double operator()(const DiagramFont &font, std::string_view text) const
    {
        if (texts)
            texts->emplace_back(text);
        if (sizes)
            sizes->push_back(font.FontSize);
        return inches;
    }
};

TEST(SideMargin, WithoutSplitsIsTheBareAllowance)
{
    TPreferences prefs;
    prefs.Layout.ShowSplits = false;
    prefs.Layout.ShowMinimumSplits = true;
    // Without splits the margin is the bare 0.075 in allowance, whatever the measure would return,
    // and showing minimum splits changes nothing.
    EXPECT_EQ(SideMargin(TDiagramArterial {}, prefs, FixedWidth {1.0}), 0.075);
}

TEST(SideMargin, MeasuresTheWidestSplitLabelInTheSplitFont)
{
    // Each case gives the label settings, the one text that must be measured and the margin
    // expected from a 0.425 in width: 0.425 + 0.075 = 0.5 in. With minimum splits, two label
    // widths share one allowance: 2 × 0.425 + 0.075 = 0.925.
    const struct
    {
        std::uint8_t label;
        std::uint8_t decimals;
        bool units;
        std::uint8_t unit;
        bool minimum;
        // The label style gives the prefix ("-", "TL" or "f2") and the decimals set the digits
        // after 100. The unit follows only with ShowSplitUnits: "sec" for unit 1 and "%" for unit
        // 0.
        const char *text;
        double allowance;
    } cases[] = {
        {SplitLabelArrows, 0, true, 1, false, "- 100 sec", 0.5},
        {SplitLabelLetters, 2, true, 0, false, "TL 100.44 %", 0.5},
        {SplitLabelPhaseNumbers, 1, false, 1, false, "f2 100.4", 0.5},
        {SplitLabelArrows, 3, false, 0, true, "- 100.440", 2 * 0.5 - 0.075},
    };
    for (const auto &c : cases) {
        TPreferences prefs;
        prefs.Layout.SplitsLabel = c.label;
        prefs.Units.SplitDecimals = c.decimals;
        prefs.Layout.ShowSplitUnits = c.units;
        prefs.Units.SplitUnit = c.unit;
        prefs.Layout.ShowMinimumSplits = c.minimum;
        TDiagramArterial artery;
        artery.DiagramParms.Fonts[SplitFont].FontSize = 7;
        std::vector<std::string> texts;
        std::vector<int> sizes;
        EXPECT_DOUBLE_EQ(SideMargin(artery, prefs, FixedWidth {0.425, &texts, &sizes}), c.allowance)
            << c.text;
        // Exactly one text is measured per call, even when minimum splits double the width.
        EXPECT_EQ(texts, std::vector<std::string> {c.text});
        // The label is measured in the artery's split font, set to 7 points above.
        EXPECT_EQ(sizes, std::vector<int> {7});
    }
}

class HorizontalScaleTest : public ::testing::Test
{
protected:
    // Intersections at the given distances; the first holds the left allowance.
    void place(std::initializer_list<float> distances)
    {
        // appendIntersection returns the new link, so its distance is set as it is added.
        for (float d : distances)
            artery.appendIntersection(std::make_unique<IntersectionLink>()).Distance = d;
    }
    float first() const { return artery.intersections().front()->Distance; }

    TDiagramArterial artery;
    TPreferences prefs;
    FixedWidth halfInch {0.425}; // allowance 0.5 in
};

TEST_F(HorizontalScaleTest, TotalExceptTheFirstOverTheWidthLessTwoAllowances)
{
    // The first distance, 999, is overwritten, so it stays out of the 1000 + 2000 + 500 = 3500
    // total. The 9 in the expected scale is the default page width.
    place({999.0f, 1000.0f, 2000.0f, 500.0f});
    artery.LayoutChanged = false;
    RecomputeHorizontalScale(artery, prefs, halfInch);
    EXPECT_EQ(artery.DiagramParms.HScale, 437.5f); // 3500 / (9 - 1)
    EXPECT_EQ(first(), 218.75f); // 0.5 in at that scale
    EXPECT_TRUE(artery.LayoutChanged);
    // Only the first intersection's distance is rewritten; the others keep their values.
    EXPECT_EQ(artery.intersections()[1]->Distance, 1000.0f);
}

TEST_F(HorizontalScaleTest, WithoutSplitsTheAllowanceIsBare)
{
    prefs.Layout.ShowSplits = false;
    // With splits off, each allowance is 0.075 in, so the two take 0.15 in off the 6 in width. The
    // first intersection lands at 0.075 × 150 = 11.25.
    place({0.0f, 877.5f});
    artery.DiagramParms.Width = 6.0f;
    RecomputeHorizontalScale(artery, prefs, halfInch);
    EXPECT_FLOAT_EQ(artery.DiagramParms.HScale, 150.0f); // 877.5 / (6 - 0.15)
    EXPECT_FLOAT_EQ(first(), 0.075f * 150.0f);
}

TEST_F(HorizontalScaleTest, StandardScaleIsRoundedBeforeTheFirstIsPlaced)
{
    prefs.Layout.StandardHScale = true;
    place({0.0f, 3500.0f});
    // 3500 / 8 = 437.5 is raised to 500 first. The first intersection is then placed at 0.5 in ×
    // 500 = 250, not at the unrounded scale.
    RecomputeHorizontalScale(artery, prefs, halfInch);
    EXPECT_EQ(artery.DiagramParms.HScale, 500.0f);
    EXPECT_EQ(first(), 250.0f);
}

TEST_F(HorizontalScaleTest, AllZeroDistancesKeepTheScale)
{
    // With no distance after the first, the total is zero, so there is nothing to divide, and both
    // the scale and the first distance stay as they were.
    place({40.0f, 0.0f, 0.0f});
    artery.DiagramParms.HScale = 275.0f;
    RecomputeHorizontalScale(artery, prefs, halfInch);
    EXPECT_EQ(artery.DiagramParms.HScale, 275.0f);
    EXPECT_EQ(first(), 40.0f);
}

TEST_F(HorizontalScaleTest, LockedScaleIsLeftAlone)
{
    place({40.0f, 1000.0f});
    // AutoHScale false locks the scale even though the distances would give a new one.
    artery.DiagramParms.AutoHScale = false;
    artery.DiagramParms.HScale = 275.0f;
    RecomputeHorizontalScale(artery, prefs, halfInch);
    EXPECT_EQ(artery.DiagramParms.HScale, 275.0f);
    EXPECT_EQ(first(), 40.0f);
}

class SynchroniseScalesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The largest vertical (30) and horizontal (400) scales both sit on the middle artery.
        // Each artery has one intersection at distance 1 and LayoutChanged cleared, so a test can
        // see which arteries were touched.
        const float v[3] = {10.0f, 30.0f, 20.0f};
        const float h[3] = {200.0f, 400.0f, 300.0f};
        for (int i = 0; i < 3; ++i) {
            TDiagramArterial &a = network.appendArtery(std::make_unique<TDiagramArterial>());
            a.DiagramParms.VScale = v[i];
            a.DiagramParms.HScale = h[i];
            a.appendIntersection(std::make_unique<IntersectionLink>()).Distance = 1.0f;
            a.LayoutChanged = false;
        }
    }
    // ArteryByNumber counts from 1, in the order the arteries were appended.
    const DiagramParmRecord &parms(int n) const { return ArteryByNumber(network, n)->DiagramParms; }
    float first(int n) const
    {
        return ArteryByNumber(network, n)->intersections().front()->Distance;
    }

    TNetwork network;
    TPreferences prefs;
    FixedWidth halfInch {0.425};
};

TEST_F(SynchroniseScalesTest, VerticalOnlyTakesTheLargest)
{
    network.Parameters.SyncVScales = true;
    // A null source means the largest scale among the arteries wins.
    SynchroniseScales(network, prefs, nullptr, halfInch);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(parms(n).VScale, 30.0f) << n;
        // Only a horizontal change moves the first intersection, so a vertical-only sync leaves it
        // at 1.
        EXPECT_EQ(first(n), 1.0f) << n;
    }
    EXPECT_EQ(parms(1).HScale, 200.0f);
    EXPECT_EQ(parms(3).HScale, 300.0f);
}

TEST_F(SynchroniseScalesTest, HorizontalOnlyTakesTheLargestAndReplacesTheFirst)
{
    network.Parameters.SyncHScales = true;
    SynchroniseScales(network, prefs, nullptr, halfInch);
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(parms(n).HScale, 400.0f) << n;
    EXPECT_EQ(parms(1).VScale, 10.0f);
    EXPECT_EQ(parms(3).VScale, 20.0f);
    // The arteries whose scale changed stand their first intersection 0.5 in in.
    EXPECT_EQ(first(1), 200.0f);
    EXPECT_EQ(first(3), 200.0f);
    EXPECT_EQ(first(2), 1.0f); // already at that scale: left as it was
    // A horizontal change also marks the artery's layout as changed.
    EXPECT_TRUE(ArteryByNumber(network, 1)->LayoutChanged);
}

TEST_F(SynchroniseScalesTest, SourceArteryGivesItsScalesEvenWhenSmaller)
{
    network.Parameters.SyncVScales = true;
    network.Parameters.SyncHScales = true;
    // A given source copies its scales, 10 and 200, to every artery, although the others' scales
    // are larger.
    SynchroniseScales(network, prefs, ArteryByNumber(network, 1), halfInch);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(parms(n).VScale, 10.0f) << n;
        EXPECT_EQ(parms(n).HScale, 200.0f) << n;
    }
    // Artery 2's scale changed from 400 to 200, so its first intersection moves to 0.5 in × 200 =
    // 100.
    EXPECT_EQ(first(2), 100.0f);
}

TEST_F(SynchroniseScalesTest, NothingWithoutSynchronisation)
{
    // With neither sync flag set, even a given source changes nothing.
    SynchroniseScales(network, prefs, ArteryByNumber(network, 1), halfInch);
    EXPECT_EQ(parms(2).VScale, 30.0f);
    EXPECT_EQ(parms(2).HScale, 400.0f);
    EXPECT_EQ(first(2), 1.0f);
}

} // namespace
} // namespace korva::test
