/*
 * Tests the pure helpers behind the artery edit dialog, which work on copies of the values and not
 * on the network. ArteryEditRules derives which controls are enabled from the diagram type, the
 * centring flag and the one-way setting. OneWayAfterBox keeps at most one one-way box checked, and
 * the direction choices map to stored values and back. FollowScales previews the scales as sizes,
 * fonts and locks change. The unit conversions, the field checks and the whole-value acceptance
 * check complete the set.
 */
#include "edit/ArteryEditor.h"

#include "EditTestNetwork.h"
#include "model/Scales.h"

#include <cmath>
#include <gtest/gtest.h>

namespace korva::test {
namespace {

// Type is the diagram type, Centered centres the diagram on the page, and OneWay takes 2 for
// two-way, 1 for the forward direction only, or 0 for the reverse direction only.
struct RuleCase
{
    const char *Name;
    std::uint8_t Type;
    bool Centered;
    std::uint8_t OneWay;
    TArteryEditRules Expected;
};

class ArteryRules : public ::testing::TestWithParam<RuleCase>
{
};

TEST_P(ArteryRules, FollowTheDialogValues)
{
    const RuleCase c = GetParam();
    // Only these three inputs are set; every other value stays at its default.
    TArteryEditValues values;
    values.Diagram.DiagramType = c.Type;
    values.Diagram.CenterDiagramOnPage = c.Centered;
    values.Arterial.OneWay = c.OneWay;
    EXPECT_EQ(ArteryEditRules(values), c.Expected);
}

// Direction controls: checked, one-way enabled, flow enabled, clipped band enabled.
constexpr TDirectionControls Open {false, true, false, true};
// Same as Open but with the flow control enabled, which the cases allow only for platoon
// progression diagrams.
constexpr TDirectionControls OpenFlow {false, true, true, true};
constexpr TDirectionControls OneWayFlow {true, true, true, true};
constexpr TDirectionControls OneWayNoFlow {true, true, false, true};
// Used for the direction that carries no traffic in a one-way artery: every control is off.
constexpr TDirectionControls NoTraffic {false, false, false, false};

// Centring on the page turns off only the fifth flag. A time-location diagram swaps the third and
// fourth flags relative to time-space. The checked one-way box is direction 0 for OneWay 1 and
// direction 1 for OneWay 0, and the other direction gets NoTraffic.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArteryRules,
    ::testing::Values(RuleCase {"TimeSpaceCentered",
                                DtTimeSpace,
                                true,
                                2,
                                {false, false, true, false, false, {Open, Open}}},
                      RuleCase {"TimeSpaceMargins",
                                DtTimeSpace,
                                false,
                                2,
                                {false, false, true, false, true, {Open, Open}}},
                      RuleCase {"Platoon",
                                DtPlatoonProgression,
                                false,
                                2,
                                {true, true, true, false, true, {OpenFlow, OpenFlow}}},
                      RuleCase {"TimeLocation",
                                DtTimeLocation,
                                true,
                                2,
                                {false, false, false, true, false, {Open, Open}}},
                      RuleCase {"PlatoonForwardOneWay",
                                DtPlatoonProgression,
                                false,
                                1,
                                {true, true, true, false, true, {OneWayFlow, NoTraffic}}},
                      RuleCase {"PlatoonReverseOneWay",
                                DtPlatoonProgression,
                                false,
                                0,
                                {true, true, true, false, true, {NoTraffic, OneWayFlow}}},
                      RuleCase {"TimeSpaceForwardOneWay",
                                DtTimeSpace,
                                true,
                                1,
                                {false, false, true, false, false, {OneWayNoFlow, NoTraffic}}}),
    [](const auto &info) { return std::string(info.param.Name); });

TEST(ArteryOneWay, AtMostOneBoxIsChecked)
{
    // Forward checked: the reverse direction carries no traffic.
    std::uint8_t oneWay = OneWayAfterBox(2, 0, true);
    EXPECT_EQ(oneWay, 1);
    // Then the reverse box: only it stays checked.
    oneWay = OneWayAfterBox(oneWay, 1, true);
    EXPECT_EQ(oneWay, 0);
    TArteryEditValues values;
    values.Arterial.OneWay = oneWay;
    const TArteryEditRules rules = ArteryEditRules(values);
    EXPECT_FALSE(rules.Directions[0].OneWayChecked);
    EXPECT_TRUE(rules.Directions[1].OneWayChecked);
    // Clearing a box that is not checked changes nothing; clearing the
    // checked one makes the artery two-way.
    EXPECT_EQ(OneWayAfterBox(oneWay, 0, false), 0);
    EXPECT_EQ(OneWayAfterBox(oneWay, 1, false), 2);
}

TEST(ArteryDirectionLabel, NamesTheChosenDirection)
{
    // Each of the five choices must give its label and round-trip back to the same choice.
    const std::pair<int, const char *> cases[] = {{0, "Right-bound"},
                                                  {1, "North-bound"},
                                                  {2, "South-bound"},
                                                  {3, "East-bound"},
                                                  {4, "West-bound"}};
    for (const auto &[choice, label] : cases) {
        const std::uint8_t stored = ForwardDirectionOfChoice(choice);
        EXPECT_EQ(BoundLabel(stored), label);
        EXPECT_EQ(ChoiceOfForwardDirection(stored), choice);
    }
    // Pins two stored values to the named direction constants, so the mapping is tested against
    // them and not only as a round trip.
    EXPECT_EQ(ForwardDirectionOfChoice(1), DirNorth);
    EXPECT_EQ(ForwardDirectionOfChoice(4), DirWest);
}

class ScalePreview : public ::testing::Test
{
protected:
    ScalePreview()
    {
        prefs.Layout.ShowSplits = false; // a side margin of 0.075 inch
        artery().DiagramParms.AutoHScale = true;
        for (const auto &x : artery().intersections())
            x->Distance = 500.0f;
    }
    // Artery 1 of a network with a single East-bound artery.
    TDiagramArterial &artery() { return *ArteryByNumber(network, 1); }

    TNetwork network = DirectedArteries({DirEast});
    TPreferences prefs;
};

TEST_F(ScalePreview, VerticalFollowsHeightAndTitleFontsButNotTheBandSpeedFont)
{
    const DiagramParmRecord stored = artery().DiagramParms;
    DiagramParmRecord values = stored;
    values.Height = 8.5f;
    // Two cycles of 80 s over 8.5 inches less a title and two name lines.
    ASSERT_TRUE(FollowScales(network, artery(), values, TScaleTrigger::Height, 0, prefs));
    EXPECT_FLOAT_EQ(values.VScale, 20.48f);
    // The preview writes only into the copy; the artery's stored parameters stay as they were.
    EXPECT_EQ(artery().DiagramParms, stored);

    values.Fonts[TitleFont].FontSize = 35;
    ASSERT_TRUE(FollowScales(network, artery(), values, TScaleTrigger::FontSize, TitleFont, prefs));
    // A 35-point title raises the reserved height to 57/48 = 1.1875 inch, giving 160 / 7.3125 ≈
    // 21.88.
    EXPECT_FLOAT_EQ(values.VScale, static_cast<float>(160.0 / (8.5 - 57.0 / 48.0)));

    const float before = values.VScale;
    values.Fonts[BandSpeedFont].FontSize = 40;
    values.Height = 4.0f;
    // The band speed font does not enter the vertical scale, so this returns false and VScale
    // stays, even though Height was changed as well.
    EXPECT_FALSE(
        FollowScales(network, artery(), values, TScaleTrigger::FontSize, BandSpeedFont, prefs));
    EXPECT_EQ(values.VScale, before);

    values.AutoVScale = 0; // "Locked"
    EXPECT_FALSE(FollowScales(network, artery(), values, TScaleTrigger::Height, 0, prefs));
    EXPECT_EQ(values.VScale, before);

    values.AutoVScale = 3; // "4 Cycles"
    // Four cycles are 320 s over the 4-inch height set above less the same 57/48 inch.
    ASSERT_TRUE(FollowScales(network, artery(), values, TScaleTrigger::VerticalLock, 0, prefs));
    EXPECT_FLOAT_EQ(values.VScale, static_cast<float>(320.0 / (4.0 - 57.0 / 48.0)));
}

TEST_F(ScalePreview, HorizontalFollowsWidthWhileUnlocked)
{
    const float first = artery().intersections().front()->Distance;
    const DiagramParmRecord stored = artery().DiagramParms;
    DiagramParmRecord values = stored;
    // 1000 ft between the outer intersections over 10 inches less two margins.
    values.Width = 10.15f;
    ASSERT_TRUE(FollowScales(network, artery(), values, TScaleTrigger::Width, 0, prefs));
    EXPECT_FLOAT_EQ(values.HScale, 100.0f);
    EXPECT_EQ(artery().DiagramParms, stored);
    // Following the width changes the scale only; the first intersection's position is untouched.
    EXPECT_EQ(artery().intersections().front()->Distance, first);

    values.AutoHScale = false;
    values.Width = 5.15f;
    // While locked, a narrower width is ignored.
    EXPECT_FALSE(FollowScales(network, artery(), values, TScaleTrigger::Width, 0, prefs));
    EXPECT_FLOAT_EQ(values.HScale, 100.0f);
    values.AutoHScale = true;
    // Unlocking applies the width set while locked: 1000 ft / 5 in = 200 ft per inch.
    ASSERT_TRUE(FollowScales(network, artery(), values, TScaleTrigger::HorizontalLock, 0, prefs));
    EXPECT_FLOAT_EQ(values.HScale, 200.0f);
}

TEST(ArteryUnits, ShowPaperSizesAndScalesInTheChosenUnits)
{
    TUnitsOfMeasure units;
    units.DiagramSizeUnit = 1; // cm
    units.DistanceUnit = UnitMeters;
    units.VehicleLengthUnit = UnitMeters;
    EXPECT_NEAR(PaperToDisplay(1.0f, units), 2.54, 1e-6);
    // VScale is seconds per inch, so per centimetre it is 100 / 2.54 ≈ 39.37.
    EXPECT_NEAR(VScaleToDisplay(100.0f, units), 39.37, 5e-3);
    // 300 ft per inch: 91.44 m over 2.54 cm.
    EXPECT_NEAR(HScaleToDisplay(300.0f, units), 36.0, 1e-4);
    // 25 ft × 0.3048 = 7.62 m.
    EXPECT_NEAR(VehicleLengthToDisplay(25.0f, units), 7.62, 1e-5);
    EXPECT_FLOAT_EQ(PaperFromDisplay(2.54, units), 1.0f);
    EXPECT_FLOAT_EQ(VScaleFromDisplay(39.3700778, units), 100.0f);
    EXPECT_FLOAT_EQ(HScaleFromDisplay(36.0, units), 300.0f);
    EXPECT_FLOAT_EQ(VehicleLengthFromDisplay(7.62, units), 25.0f);

    // Default units are inches and feet, so the conversions return the stored values unchanged.
    const TUnitsOfMeasure inches;
    EXPECT_EQ(PaperToDisplay(6.5f, inches), 6.5);
    EXPECT_EQ(VScaleToDisplay(100.0f, inches), 100.0);
}

TEST(ArteryFields, RefuseSizesScalesAndTimesThatAreNotPositive)
{
    using F = TArteryField;
    struct Case
    {
        F Field;
        double Value;
        bool Accepted;
    };
    // Sizes, scales, vehicle length and dispersion time must be above zero, while margins may be
    // zero but not negative. NaN is refused because it does not pass as positive.
    const Case cases[] = {{F::Height, 0.0, false},         {F::Height, -1.0, false},
                          {F::Height, 0.1, true},          {F::Width, 0.0, false},
                          {F::VScale, 0.0, false},         {F::HScale, -5.0, false},
                          {F::VehicleLength, 0.0, false},  {F::DispersionTime, 0.0, false},
                          {F::DispersionTime, 1.0, true},  {F::TopMargin, 0.0, true},
                          {F::TopMargin, -0.1, false},     {F::LeftMargin, -1.0, false},
                          {F::Height, std::nan(""), false}};
    for (const Case &c : cases)
        EXPECT_EQ(ArteryFieldAccepts(c.Field, c.Value), c.Accepted)
            << static_cast<int>(c.Field) << " " << c.Value;

    TArteryEditValues values;
    // VScale is set so that the later failure can come only from the zero dispersion time.
    values.Diagram.VScale = 20.0f;
    EXPECT_TRUE(ArteryValuesAcceptable(values));
    values.Arterial.DispersionTime = 0.0f;
    EXPECT_FALSE(ArteryValuesAcceptable(values));
}

} // namespace
} // namespace korva::test
