// The checks and questions of the intersection editor that come from the GPS
// position measurements: a radius reaching a neighbour, measurements spread
// too far, and the straight-line distances offered after the coordinates.

#include "UndoTestDocument.h"
#include "edit/EditIntersection.h"
#include "edit/IntersectionChecks.h"

#include <cmath>
#include <gtest/gtest.h>

namespace korva::test {
namespace {

// Equatorial radius in meters over meters per foot gives the feet covered by one radian of
// longitude on the equator. Measure divides by it, so 100 feet east becomes a Longitude of 100 /
// FeetPerRadian. The feet in the expected texts only come out if the checks read Longitude on this
// same scale.
constexpr double FeetPerRadian = 6378137.0 / 0.3048; // along the equator
// Sentinel for place(): a neighbour given None gets no measurement at all. It is compared exactly,
// so -1 feet cannot be used as a real position.
constexpr double None = -1.0;

// A measurement on the equator, feet east of the origin.
void Measure(IntersectionLink &x, double eastFeet)
{
    // Only Longitude is set and every other field keeps the type's default, so measurements differ
    // in longitude alone. The distances between them are then the differences of their eastFeet
    // values.
    TGPSPositionMeasurement m;
    m.Longitude = eastFeet / FeetPerRadian;
    x.Measurements.push_back(m);
}

// Three default intersections on an east-bound artery whose middle one has
// two through lanes of 12 feet on its forward approach and no other lane: a
// radius of 24 + 26 = 50 feet, and room for measurements spread over
// 3 x (24 + 94) = 354 feet.
struct TPositionDocument
{
    // One east-bound artery, number 1, of three intersections reached through at(i). The middle
    // one is intersection 2, and the messages name its neighbours "1.1" and "1.3".
    TNetwork Network = DirectedArteries({DirEast}, 3);
    TPreferences Prefs;
    TScriptedPrompter Prompter;
    TNoticeLog Notices;
    TUndoList List {TUndoContext {Network, Prefs, &Prompter, &Notices}};

    TPositionDocument()
    {
        // Every lane group of the middle intersection is emptied first, so the one through group
        // set below is the only width the checks can see. Its 2 lanes of 12 feet make the 24 feet
        // in the radius and spread figures.
        for (ApproachRecord &a : middle().Approaches)
            for (LaneGroupRecord &g : a.LaneGroups)
                g.NumOfLanes = 0;
        // Assigning {} clears every other field of the through group before the lane count and
        // width are set.
        middle().Approaches[0].LaneGroups[LgThrough] = {};
        middle().Approaches[0].LaneGroups[LgThrough].NumOfLanes = 2;
        middle().Approaches[0].LaneGroups[LgThrough].AverageWidth = 12.0f;
        ResetAllBands(Network);
    }
    IntersectionLink &at(int i) { return At(Network, 1, i); }
    IntersectionLink &middle() { return at(2); }
    // Positions of the previous and next intersections, feet from the middle
    // one (at 0); None leaves one without measurements.
    void place(double previous, double next)
    {
        // The middle is always measured at 0, so each neighbour's offset is its distance from it.
        // The previous one goes west, at a negative longitude, and the next one goes east.
        Measure(middle(), 0.0);
        if (previous != None)
            Measure(at(1), -previous);
        if (next != None)
            Measure(at(3), next);
    }
    // Collects the text of every prompt in the order it was asked, so comparisons also check that
    // order.
    std::vector<std::string> asked() const
    {
        std::vector<std::string> texts;
        for (const TAsked &a : Prompter.Asked)
            texts.push_back(a.Text);
        return texts;
    }
};

// Expected radius message. The 50 feet is fixed here, and the spread case edits it to 226 feet.
std::string RadiusText(const std::string &neighbour)
{
    return "The effective intersection width (or the radius of tolerance) about the geographic "
           "coordinates is 50 feet.\r\nThis is large enough that it encompasses the neighboring "
           "intersection \""
        + neighbour
        + "\", and that usually indicates either a bad measurement or that one or more "
          "measurements were taken with the GPS receiver at the neighboring intersection.";
}

// Expected spread message; extent comes already formatted, for example "400 feet".
std::string SpreadText(const std::string &extent)
{
    return "The maximum extent of the geographic coordinates measurements is " + extent
        + ".\r\nThis is pretty large for the given number of lanes and lane width, and that "
          "usually indicates either a bad measurement or that one or more measurements were "
          "taken with the GPS receiver too far away, perhaps at an adjacent intersection.";
}

struct TRadiusCase
{
    const char *Name;
    double Previous, Next; // feet from the intersection
    // Neighbour the radius message must name, "1.1" or "1.3"; empty means the checks pass without
    // a prompt.
    std::string Named; // empty: no check fails
};

class RadiusCheck : public ::testing::TestWithParam<TRadiusCase>
{
};

// Answering No to the single "Exit anyway?" prompt makes RunIntersectionChecks return the radius
// check. Its text, page, focus and buttons are compared, and the records must equal the snapshot,
// so the check only reads the network.
TEST_P(RadiusCheck, NamesTheNextNeighbourFirstAndSendsToTheFirstPage)
{
    const TRadiusCase &c = GetParam();
    TPositionDocument d;
    d.place(c.Previous, c.Next);
    TIntersectionWorkingCopy copy(d.Network, d.middle(), d.Prefs, d.Prompter);
    const std::vector<IntersectionRecord> before = Records(d.Network);

    // Suffix Exit ends the prompt with "Exit anyway?"; the No answer turns the failing check into
    // the returned stop.
    d.Prompter.Answers = {TAnswer::No};
    const std::optional<TEditCheck> stop =
        RunIntersectionChecks(copy, TCheckSuffix::Exit, d.Prompter);
    // A passing case must neither stop nor ask anything.
    if (c.Named.empty()) {
        EXPECT_FALSE(stop);
        EXPECT_TRUE(d.Prompter.Asked.empty());
        return;
    }
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->Text, RadiusText(c.Named));
    EXPECT_EQ(stop->Page, TEditPage::NameEtc);
    EXPECT_EQ(stop->Focus, TFieldId {TEditField::Distance});
    EXPECT_EQ(d.asked(), std::vector<std::string> {RadiusText(c.Named) + "\r\nExit anyway?"});
    EXPECT_EQ(d.Prompter.Asked[0].Buttons, BtnYes | BtnNo | BtnHelp);
    EXPECT_EQ(Records(d.Network), before);
}

// The radius is 50 feet. BothWithin has both neighbours inside, and the next one, 1.3, is named.
// NextBeyond puts 1.3 at 60, so 1.1 at 30 is named. NextWithoutPosition names 1.1 at 45.
// BothBeyond puts both past 50, and NeitherHasAPosition measures only the middle.
INSTANTIATE_TEST_SUITE_P(Cases, RadiusCheck,
                         ::testing::Values(TRadiusCase {"BothWithin", 30.0, 40.0, "1.3"},
                                           TRadiusCase {"NextBeyond", 30.0, 60.0, "1.1"},
                                           TRadiusCase {"NextWithoutPosition", 45.0, None, "1.1"},
                                           TRadiusCase {"BothBeyond", 51.0, 60.0, ""},
                                           TRadiusCase {"NeitherHasAPosition", None, None, ""}),
                         [](const auto &info) { return std::string(info.param.Name); });

TEST(PositionChecks, AWideSpreadIsAskedAfterTheTimingAndRadiusChecks)
{
    TPositionDocument d;
    d.place(None, 100.0);
    Measure(d.middle(), 400.0); // spread 400 feet: radius 226 feet
    // Two measurements 400 feet apart give a spread of 400, above the 3 x (24 + 94) = 354 limit.
    // The 226-foot radius now reaches 1.3 at 100 feet, so three checks fail.
    TIntersectionWorkingCopy copy(d.Network, d.middle(), d.Prefs, d.Prompter);
    // A through split of 30 instead of the default 25 makes the cycle-sum check fail, and that
    // check is asked before the position checks.
    copy.record().Approaches[1].Movements[MvThrough].Split = 30.0f; // the cycle sum fails

    // No answers are scripted, yet all three prompts are asked and no stop is returned. So the
    // prompter's unscripted answer lets each check go on, in the order timing, radius, spread.
    EXPECT_FALSE(RunIntersectionChecks(copy, TCheckSuffix::Apply, d.Prompter));
    const std::vector<std::string> asked = d.asked();
    ASSERT_EQ(asked.size(), 3u);
    // rfind at position 0 is a prefix test: only the opening sentence of the timing message is
    // pinned.
    EXPECT_EQ(asked[0].rfind("Splits' sum is not equal to cycle length.", 0), 0u);
    const std::string more = "\r\nApply changes anyway?";
    std::string radius = RadiusText("1.3");
    // 7 is the length of "50 feet".
    radius.replace(radius.find("50 feet"), 7, "226 feet");
    EXPECT_EQ(asked[1], radius + more);
    EXPECT_EQ(asked[2], SpreadText("400 feet") + more);
    // IntersectionChecks lists the failing checks without asking. The third one, the spread check,
    // sends the editor to the Distance field on the NameEtc page.
    const std::vector<TEditCheck> checks = IntersectionChecks(copy);
    ASSERT_EQ(checks.size(), 3u);
    EXPECT_EQ(checks[2].Page, TEditPage::NameEtc);
    EXPECT_EQ(checks[2].Focus, TFieldId {TEditField::Distance});

    // Within three times the widest approach and 94 feet: nothing to say.
    d.middle().Measurements.pop_back();
    // 350 feet lies under the 354-foot limit.
    Measure(d.middle(), 350.0);
    // With 1.3 unmeasured, no neighbour lies inside the radius.
    d.at(3).Measurements.clear();
    // Back at 25, the splits sum to the cycle length again.
    copy.record().Approaches[1].Movements[MvThrough].Split = 25.0f;
    EXPECT_TRUE(IntersectionChecks(copy).empty());
}

struct TDistanceCase
{
    const char *Name;
    double Previous, Next; // straight-line feet; both travel distances are 500
    bool TripLogs; // "Get from Trip Logs..." enabled
    std::vector<TAnswer> Answers;
    std::vector<std::string> Asked; // neighbour and straight distance, in order
    // Own is the copy's Distance, which the question about 1.1 sets. NextDistance is the Distance
    // of 1.3, which the question about 1.3 sets.
    float Own, NextDistance; // afterwards
};

// Prints only the case name; without it gtest would dump the struct's raw bytes.
void PrintTo(const TDistanceCase &c, std::ostream *os)
{
    *os << c.Name;
}

std::string QuestionText(const std::string &neighbour, const std::string &straight)
{
    return "Based on the GPS positions, the \"straight line\" distance from this intersection to "
        + neighbour + " is " + straight
        + " instead of 500 feet.\r\nWould you like to set the travel distance to this?";
}

class DistanceQuestion : public ::testing::TestWithParam<TDistanceCase>
{
};

TEST_P(DistanceQuestion, SetsTheCopyOrTheNextIntersectionUndoably)
{
    const TDistanceCase &c = GetParam();
    TPositionDocument d;
    // Both travel distances start at 500, the figure every question quotes.
    d.middle().Distance = 500.0f;
    d.at(3).Distance = 500.0f;
    d.place(c.Previous, c.Next);
    // Byte snapshot of the whole network, taken before the copy and the answers, for the undo
    // comparison.
    const std::vector<std::uint8_t> before = Stream(d.Network);
    TIntersectionWorkingCopy copy(d.Network, d.middle(), d.Prefs, d.Prompter);
    d.Prompter.Answers.assign(c.Answers.begin(), c.Answers.end());
    // Cleared so that Modified afterwards shows only what DistanceQuestions did.
    d.Network.Modified = false;

    // Returns whether the copy changed. A Yes about 1.3 is written into the network through the
    // undo list, because 1.3 lies outside the copy.
    const bool changed =
        DistanceQuestions({d.Network, d.Prefs, d.Prompter, &d.List, &d.Notices}, copy, c.TripLogs);
    EXPECT_EQ(d.asked(), c.Asked);
    for (const TAsked &a : d.Prompter.Asked)
        EXPECT_EQ(a.Buttons, BtnYes | BtnNo | BtnHelp);
    EXPECT_EQ(changed, c.Own != 500.0f);
    EXPECT_NEAR(copy.record().Distance, c.Own, 0.01);
    EXPECT_EQ(d.middle().Distance, 500.0f); // the copy's until applied
    EXPECT_NEAR(d.at(3).Distance, c.NextDistance, 0.01);
    // When 1.3 was left alone there is no undo entry and the byte stream is unchanged.
    if (c.NextDistance == 500.0f) {
        EXPECT_TRUE(d.List.empty());
        EXPECT_EQ(Stream(d.Network), before);
        return;
    }
    EXPECT_TRUE(d.Network.Modified);
    ASSERT_EQ(d.List.size(), 1u);
    EXPECT_EQ(d.List.CommandText(), "&Undo Distances Recalculation");
    // Undoing the one entry must give back the exact bytes; Differences reports where they part.
    d.List.UndoLast();
    EXPECT_EQ(Stream(d.Network), before) << Differences(Stream(d.Network), before);
}

// Straight distances are compared with 500, and BothYes and BothNo ask about both neighbours. In
// TwentyFeetIsClose, 521 is 21 feet off and asked, while 481 is 19 feet off and not. With trip
// logs enabled, 530 to 1.1 is not asked, only 479 to 1.3; NoNeighbourPosition asks nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, DistanceQuestion,
    ::testing::Values(
        TDistanceCase {"BothYes",
                       530.0,
                       470.0,
                       false,
                       {TAnswer::Yes, TAnswer::Yes},
                       {QuestionText("1.1", "530 feet"), QuestionText("1.3", "470 feet")},
                       530.0f,
                       470.0f},
        TDistanceCase {"BothNo",
                       530.0,
                       470.0,
                       false,
                       {TAnswer::No, TAnswer::No},
                       {QuestionText("1.1", "530 feet"), QuestionText("1.3", "470 feet")},
                       500.0f,
                       500.0f},
        TDistanceCase {"TwentyFeetIsClose",
                       521.0,
                       481.0,
                       false,
                       {TAnswer::Yes},
                       {QuestionText("1.1", "521 feet")},
                       521.0f,
                       500.0f},
        TDistanceCase {"TripLogsKeepTheOwnDistance",
                       530.0,
                       479.0,
                       true,
                       {TAnswer::Yes},
                       {QuestionText("1.3", "479 feet")},
                       500.0f,
                       479.0f},
        TDistanceCase {"NoNeighbourPosition", None, None, false, {}, {}, 500.0f, 500.0f}),
    [](const auto &info) { return std::string(info.param.Name); });

} // namespace
} // namespace korva::test
