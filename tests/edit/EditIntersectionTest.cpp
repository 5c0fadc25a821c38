/*
 * Tests applying an intersection edit. A TIntersectionWorkingCopy is opened from a stored
 * intersection and changed with enterValue or the choose calls. It is then applied, which writes
 * it back, asks the downstream questions, records undo entries and reaches linked copies on
 * crossing arteries. Most tests check values along an artery. They also check that undoing every
 * entry restores the streamed network byte for byte. TEditDocument bundles the network,
 * preferences, prompter, notice log and undo list that each apply needs. Linked tests first tie
 * crossing intersections of the two arteries into rings.
 */
#include "edit/EditIntersection.h"

#include "UndoTestDocument.h"
#include "edit/DownstreamQuestions.h"
#include "edit/IntersectionBulkEdits.h"
#include "edit/LinkIntersections.h"
#include "edit/LinkedCopies.h"

#include <functional>
#include <gtest/gtest.h>

namespace korva::test {
namespace {

// Two arteries of five default intersections, east-bound and north-bound,
// with an undo list.
struct TEditDocument
{
    TNetwork Network = DirectedArteries({DirEast, DirNorth}, 5);
    TPreferences Prefs;
    TScriptedPrompter Prompter;
    TNoticeLog Notices;
    // Members are initialised in declaration order, and the undo list is built from the members
    // above it, so it must stay declared after them.
    TUndoList List {TUndoContext {Network, Prefs, &Prompter, &Notices}};

    // Bands are reset on construction so every test starts from the same band actions.
    TEditDocument() { ResetAllBands(Network); }

    // The tests rely on nothing reaching the network until apply is called with this copy.
    TIntersectionWorkingCopy open(int artery, int intersection)
    {
        return TIntersectionWorkingCopy(Network, At(Network, artery, intersection), Prefs,
                                        Prompter);
    }
    // Passes the undo list and notice log, so the edit and each accepted downstream question can
    // add undo entries.
    void apply(TIntersectionWorkingCopy &copy)
    {
        ApplyIntersectionEdit({Network, Prefs, Prompter, &List, &Notices}, copy);
    }
    // Question texts in the order they were asked, for comparison against an expected list.
    std::vector<std::string> asked() const
    {
        std::vector<std::string> texts;
        for (const TAsked &a : Prompter.Asked)
            texts.push_back(a.Text);
        return texts;
    }
    // Maps f over the artery's intersections in order. The element type is f's return type with
    // reference and const removed, so a lambda returning a speed field gives a vector of float.
    template<class F> auto along(int artery, F f) const
    {
        std::vector<std::decay_t<decltype(f(std::declval<const IntersectionLink &>()))>> values;
        for (const auto &x : ArteryByNumber(Network, artery)->intersections())
            values.push_back(f(*x));
        return values;
    }
    std::vector<std::int32_t> ids() const
    {
        return along(1, [](const IntersectionLink &x) { return x.IDNumber; });
    }
    // Entry i goes to intersection i + 1 of artery 1; intersections past the list's end are left
    // as they are.
    void setIds(const std::vector<std::int32_t> &ids)
    {
        for (std::size_t i = 0; i < ids.size(); ++i)
            At(Network, 1, static_cast<int>(i + 1)).IDNumber = ids[i];
    }
};

// The split of 33.3333 with split unit preference 1 must survive an unchanged round trip without
// rounding. An empty edit still records an undo entry and marks the network modified.
TEST(ApplyIntersectionEdit, OpenThenApplyLeavesTheDocumentByteIdentical)
{
    TUndoDocument d;
    d.at(1, 2).Approaches[0].Movements[MvThrough].Split = 33.3333f;
    d.Prefs.Units.SplitUnit = 1;
    const std::vector<std::uint8_t> before = Stream(d.Network);
    TIntersectionWorkingCopy copy(d.Network, d.at(1, 2), d.Prefs, d.Prompter);
    ApplyIntersectionEdit({d.Network, d.Prefs, d.Prompter, &d.List, &d.Notices}, copy);
    EXPECT_EQ(Stream(d.Network), before) << Differences(Stream(d.Network), before);
    EXPECT_TRUE(d.Prompter.Asked.empty());
    EXPECT_EQ(d.List.CommandText(), "&Undo Intersection Change");
    EXPECT_TRUE(d.Network.Modified);
}

struct TIdCase
{
    std::vector<std::int32_t> Before;
    std::int32_t NewId;
    int Option; // -1: the form cancelled
    std::vector<std::int32_t> After;
};

// Lets GoogleTest name a failing case by its new ID and option instead of dumping raw bytes.
void PrintTo(const TIdCase &c, std::ostream *os)
{
    *os << "new ID " << c.NewId << ", option " << c.Option;
}

class IdWalk : public ::testing::TestWithParam<TIdCase>
{
};

// Only intersection 1 gets the new ID directly. The choice question decides whether unset (zero)
// IDs downstream are filled. A single undo entry must restore them all.
TEST_P(IdWalk, NumbersOnlyUnsetIdsAndUndoTakesThemBack)
{
    const TIdCase &c = GetParam();
    TEditDocument d;
    d.setIds(c.Before);
    d.Prompter.ChoiceAnswers = {c.Option};
    TIntersectionWorkingCopy copy = d.open(1, 1);
    ASSERT_TRUE(copy.enterValue({TEditField::IDNumber}, c.NewId));
    d.apply(copy);
    EXPECT_EQ(d.ids(), c.After);
    ASSERT_EQ(d.Prompter.Choices.size(), 1u);
    EXPECT_EQ(d.Prompter.Choices[0].Text,
              "You have changed the ID number " + std::to_string(c.NewId)
                  + ".\r\nWould you like to set all unset ID numbers further downstream to this "
                    "new number incremented (or decremented) at each intersection?");
    EXPECT_EQ(d.Prompter.Choices[0].Options,
              (std::vector<std::string> {"&Increasing ID Numbers", "&Decreasing ID Numbers"}));
    EXPECT_EQ(d.List.size(), 1u);
    d.List.UndoLast();
    EXPECT_EQ(d.ids(), c.Before);
}

// Intersection i gets NewId plus or minus (i - 1) when unset. Option 0 from 101 gives 101, 102,
// 103, keeps 205, then 105. Option 1 from 2 gives 1 and then would reach zero, so the rest stay 0.
// From 10 it gives 9, keeps 7, then 7 and 6. Option -1 changes intersection 1 only.
INSTANTIATE_TEST_SUITE_P(
    Cases, IdWalk,
    ::testing::Values(TIdCase {{0, 0, 0, 205, 0}, 101, 0, {101, 102, 103, 205, 105}},
                      TIdCase {{0, 0, 0, 0, 0}, 2, 1, {2, 1, 0, 0, 0}},
                      TIdCase {{0, 0, 7, 0, 0}, 10, 1, {10, 9, 7, 7, 6}},
                      TIdCase {{0, 0, 0, 0, 0}, 50, -1, {50, 0, 0, 0, 0}}));

// Intersection 2 already holds 4, so no choice is offered and intersections 3 to 5 stay 0.
TEST(ApplyIntersectionEdit, NoIdQuestionWhenTheNextIdIsSet)
{
    TEditDocument d;
    d.setIds({0, 4, 0, 0, 0});
    TIntersectionWorkingCopy copy = d.open(1, 1);
    copy.enterValue({TEditField::IDNumber}, 3);
    d.apply(copy);
    EXPECT_TRUE(d.Prompter.Choices.empty());
    EXPECT_EQ(d.ids(), (std::vector<std::int32_t> {3, 4, 0, 0, 0}));
}

auto Speeds(const TEditDocument &d, int direction)
{
    return d.along(
        1, [direction](const IntersectionLink &x) { return x.Approaches[direction].Speed; });
}

// An increase of 0.05 is below the tenth of a mile an hour named in the test. The new speed is
// stored, but nothing is asked and intersection 3 keeps the old speed.
TEST(ApplyIntersectionEdit, ASpeedWithinATenthOfAMileAnHourAsksNothing)
{
    TEditDocument d;
    TIntersectionWorkingCopy copy = d.open(1, 2);
    const float speed = copy.record().Approaches[0].Speed;
    copy.enterValue({TEditField::Speed, 0}, speed + 0.05);
    d.apply(copy);
    EXPECT_TRUE(d.Prompter.Asked.empty());
    EXPECT_FLOAT_EQ(At(d.Network, 1, 2).Approaches[0].Speed, speed + 0.05f);
    EXPECT_FLOAT_EQ(At(d.Network, 1, 3).Approaches[0].Speed, speed);
}

// The speed is on approach 0 (east-bound) and the lanes on approach 1 (west-bound) of intersection
// 3. Yes to both sets speeds at 3 to 5 and lanes at 3 down to 1, and the reverse speeds stay.
// Three undo entries means the edit plus one per accepted question.
TEST(ApplyIntersectionEdit, SpeedAndLanesQuestionsSetEveryIntersectionDownstream)
{
    TEditDocument d;
    const auto reverse = Speeds(d, 1);
    TIntersectionWorkingCopy copy = d.open(1, 3);
    copy.enterValue({TEditField::Speed, 0}, 35.0);
    copy.enterValue({TEditField::NumLanes, 1, LgThrough}, 3);
    d.apply(copy);
    EXPECT_EQ(d.asked(),
              (std::vector<std::string> {
                  "You have changed the East-bound downstream design speed to 35.0 mph.\r\nWould "
                  "you like to set all speeds further downstream to this new design speed?",
                  "You have changed the number of West-bound through lanes to 3.\r\nWould you "
                  "like to set all through lanes further downstream to the new number?"}));
    // Intersection 1 is upstream of the east-bound change, so its unchanged speed is the expected
    // value for 1 and 2.
    const float was = At(d.Network, 1, 1).Approaches[0].Speed;
    EXPECT_EQ(Speeds(d, 0), (std::vector<float> {was, was, 35.0f, 35.0f, 35.0f}));
    EXPECT_EQ(Speeds(d, 1), reverse);
    EXPECT_EQ(d.along(1,
                      [](const IntersectionLink &x) {
                          return x.Approaches[1].LaneGroups[LgThrough].NumOfLanes;
                      }),
              (std::vector<std::uint16_t> {3, 3, 3, 1, 1}));
    EXPECT_EQ(d.List.size(), 3u);
}

// On a one-way artery the direction 1 edits are stored at intersection 3 but ask nothing. Only the
// east-bound band question is asked, and its answer clips intersection 4.
TEST(ApplyIntersectionEdit, NoQuestionsForTheDirectionWithoutTraffic)
{
    TEditDocument d;
    ArteryByNumber(d.Network, 1)->ArterialParms.OneWay = 1;
    TIntersectionWorkingCopy copy = d.open(1, 3);
    copy.enterValue({TEditField::Speed, 1}, 40.0);
    copy.enterValue({TEditField::NumLanes, 1, LgThrough}, 2);
    copy.chooseBandAction(1, 0, BAClip);
    copy.chooseShowQueue(1, LgLeftTurn);
    copy.chooseBandAction(0, 0, BAClip);
    d.apply(copy);
    EXPECT_EQ(d.asked(), (std::vector<std::string> {BandActionQuestion(At(d.Network, 1, 3), 0)}));
    EXPECT_EQ(At(d.Network, 1, 3).Approaches[1].Speed, 40.0f);
    EXPECT_EQ(At(d.Network, 1, 4).Bands[0][0].BandAction, BAClip);
}

// At intersection 1, going from Start to TaperStart asks nothing, while Stop does. The second
// apply reuses the same copy.
TEST(ApplyIntersectionEdit, AtTheFirstIntersectionOnlyStopVersusStartCounts)
{
    TEditDocument d;
    At(d.Network, 1, 1).Bands[0][0].BandAction = BAStart;
    TIntersectionWorkingCopy copy = d.open(1, 1);
    copy.record().Bands[0][0].BandAction = BATaperStart;
    d.apply(copy);
    EXPECT_TRUE(d.Prompter.Asked.empty());
    copy.chooseBandAction(0, 0, BAStop);
    d.apply(copy);
    EXPECT_EQ(d.asked(), (std::vector<std::string> {BandActionQuestion(At(d.Network, 1, 1), 0)}));
}

// With the artery's forward direction unset (0), the artery question comes first. Taking it asks
// nothing further. One undo resets both the artery and intersection 2 to 0.
TEST(ApplyIntersectionEdit, ForwardDirectionOffersTheArteryFirst)
{
    TEditDocument d;
    TDiagramArterial &artery = *ArteryByNumber(d.Network, 1);
    artery.ArterialParms.ForwardDirection = 0;
    const std::string prefix = "You have changed the forward direction to North.\r\n";
    TIntersectionWorkingCopy copy = d.open(1, 2);
    copy.chooseForwardDirection(DirNorth);
    d.apply(copy);
    EXPECT_EQ(d.asked(),
              (std::vector<std::string> {prefix
                                         + "Would you like to set arterial forward "
                                           "direction, which is not yet "
                                           "specified, to match?"}));
    EXPECT_EQ(artery.ArterialParms.ForwardDirection, DirNorth);
    d.List.UndoLast();
    EXPECT_EQ(artery.ArterialParms.ForwardDirection, 0);
    EXPECT_EQ(At(d.Network, 1, 2).ForwardDirection, 0);
}

// No to the artery question leads to the downstream question. Yes to that sets intersections 3 to
// 5 to South and leaves the artery at 0. One undo clears all three.
TEST(ApplyIntersectionEdit, ForwardDirectionNoThenDownstream)
{
    TEditDocument d;
    TDiagramArterial &artery = *ArteryByNumber(d.Network, 1);
    artery.ArterialParms.ForwardDirection = 0;
    d.Prompter.Answers = {TAnswer::No, TAnswer::Yes};
    TIntersectionWorkingCopy copy = d.open(1, 3);
    copy.chooseForwardDirection(DirSouth);
    d.apply(copy);
    const std::string prefix = "You have changed the forward direction to South.\r\n";
    ASSERT_EQ(d.asked().size(), 2u);
    EXPECT_EQ(d.asked()[1],
              prefix
                  + "Would you like to set the forward direction at all intersections further "
                    "downstream to match?");
    const auto directions = [&] {
        return d.along(1, [](const IntersectionLink &x) { return x.ForwardDirection; });
    };
    EXPECT_EQ(directions(), (std::vector<std::uint8_t> {0, 0, DirSouth, DirSouth, DirSouth}));
    EXPECT_EQ(artery.ArterialParms.ForwardDirection, 0);
    d.List.UndoLast();
    EXPECT_EQ(directions(), (std::vector<std::uint8_t> {0, 0, 0, 0, 0}));
}

// Intersections 2 and 4 of the east-bound artery cross the north-bound one
// with "Everything" links; intersection 3 shares only its offset.
void LinkCrossings(TEditDocument &D)
{
    ASSERT_TRUE(MergeRings(D.Network, At(D.Network, 1, 2), At(D.Network, 2, 2), LinkEverything));
    ASSERT_TRUE(MergeRings(D.Network, At(D.Network, 1, 4), At(D.Network, 2, 4), LinkEverything));
    ASSERT_TRUE(MergeRings(D.Network, At(D.Network, 1, 3), At(D.Network, 2, 3), LinkOffsetsOnly));
    // Only the Everything pairs are propagated from their east-bound member; the offset-only pair
    // at intersection 3 is not.
    for (int i : {2, 4})
        PropagateLinked(D.Network, D.Prefs, At(D.Network, 1, i));
}

// Every test of this fixture starts from the linked crossings set up by LinkCrossings.
class LinkedEdit : public ::testing::Test
{
protected:
    TEditDocument D;

    void SetUp() override { LinkCrossings(D); }
};

TEST_F(LinkedEdit, CopiesTakeTheEditAndTheDownstreamChanges)
{
    const IntersectionLink &x = At(D.Network, 1, 2);
    const IntersectionLink &crossing = At(D.Network, 2, 2);
    const int mapped = MappedApproach(x, 0, crossing);
    ASSERT_GE(mapped, 0);
    TIntersectionWorkingCopy copy = D.open(1, 2);
    copy.enterValue({TEditField::Split, 0, MvThrough}, 30.0);
    copy.enterValue({TEditField::NumLanes, 0, LgThrough}, 3);
    D.apply(copy);
    EXPECT_EQ(crossing.Approaches[mapped].Movements[MvThrough].Split, 30.0f);
    EXPECT_EQ(crossing.Approaches[mapped].LaneGroups[LgThrough].NumOfLanes, 3);
    const IntersectionLink &downstream = At(D.Network, 2, 4);
    const int there = MappedApproach(At(D.Network, 1, 4), 0, downstream);
    EXPECT_EQ(downstream.Approaches[there].LaneGroups[LgThrough].NumOfLanes, 3);
    EXPECT_EQ(At(D.Network, 2, 3).Approaches[there].LaneGroups[LgThrough].NumOfLanes, 1);
}

// The linked copy moves by the change rather than taking the new value: 15 added to 10 gives 25.
TEST_F(LinkedEdit, AnOffsetMovesEveryLinkedCopy)
{
    IntersectionLink &linked = At(D.Network, 2, 3);
    linked.Offset = 10.0f;
    TIntersectionWorkingCopy copy = D.open(1, 3);
    copy.enterValue({TEditField::Offset}, copy.record().Offset + 15.0);
    D.apply(copy);
    EXPECT_FLOAT_EQ(linked.Offset, 25.0f);
}

// Five kinds of edit at once may record several undo entries. Undoing all of them, newest first,
// must restore the exact stream.
TEST_F(LinkedEdit, UndoGivesTheDocumentBackByteForByte)
{
    At(D.Network, 1, 2).IDNumber = 0;
    const std::vector<std::uint8_t> before = Stream(D.Network);
    TIntersectionWorkingCopy copy = D.open(1, 2);
    copy.enterValue({TEditField::IDNumber}, 300);
    copy.enterValue({TEditField::Speed, 0}, 33.0);
    copy.enterValue({TEditField::Offset}, 42.0);
    copy.enterValue({TEditField::Distance}, 777.0);
    copy.chooseLeftPhase(0, LpSplitLead);
    D.apply(copy);
    ASSERT_NE(Stream(D.Network), before);
    while (!D.List.empty())
        D.List.UndoLast();
    EXPECT_EQ(Stream(D.Network), before) << Differences(Stream(D.Network), before);
}

// Edits whose effects reach past the artery: a new forward direction that
// makes the crossing copies parallel (they then take the speeds), and a
// distance whose new horizontal scale the other arteries share.
struct TFarEditCase
{
    // Name is both the printed value and the generated test name suffix.
    const char *Name;
    std::function<void(TEditDocument &)> Setup;
    std::function<void(TIntersectionWorkingCopy &)> Edit;
    std::function<bool(const TEditDocument &)> Reached; // the edit did reach that far
};

void PrintTo(const TFarEditCase &c, std::ostream *os)
{
    *os << c.Name;
}

class FarEdit : public ::testing::TestWithParam<TFarEditCase>
{
};

// Setup runs after linking and before the snapshot, so its changes belong to the state that undo
// must restore.
TEST_P(FarEdit, UndoGivesTheWholeNetworkBackByteForByte)
{
    const TFarEditCase &c = GetParam();
    TEditDocument d;
    LinkCrossings(d);
    c.Setup(d);
    const std::vector<std::uint8_t> before = Stream(d.Network);
    TIntersectionWorkingCopy copy = d.open(1, 2);
    c.Edit(copy);
    d.apply(copy); // every question answered Yes
    ASSERT_TRUE(c.Reached(d));
    while (!d.List.empty())
        d.List.UndoLast();
    EXPECT_EQ(Stream(d.Network), before) << Differences(Stream(d.Network), before);
}

// In the first case the crossing's mapped approach is not known here, so either of its two
// approaches holding 37 counts. In the second, synced scales and automatic horizontal scale on
// artery 1 let the 9000 distance move artery 2's scale off 123.
INSTANTIATE_TEST_SUITE_P(
    Cases, FarEdit,
    ::testing::Values(TFarEditCase {"ForwardDirectionMakesCopiesParallel", [](TEditDocument &) {},
                                    [](TIntersectionWorkingCopy &copy) {
                                        copy.chooseForwardDirection(DirNorth);
                                        copy.enterValue({TEditField::Speed, 0}, 37.0);
                                    },
                                    [](const TEditDocument &d) {
                                        const IntersectionLink &crossing = At(d.Network, 2, 4);
                                        return crossing.Approaches[0].Speed == 37.0f
                                            || crossing.Approaches[1].Speed == 37.0f;
                                    }},
                      TFarEditCase {"DistanceRescalesEveryArtery",
                                    [](TEditDocument &d) {
                                        d.Network.Parameters.SyncHScales = true;
                                        d.Network.Parameters.SyncVScales = true;
                                        ArteryByNumber(d.Network, 1)->DiagramParms.AutoHScale =
                                            true;
                                        ArteryByNumber(d.Network, 2)->DiagramParms.HScale = 123.0f;
                                    },
                                    [](TIntersectionWorkingCopy &copy) {
                                        copy.enterValue({TEditField::Distance}, 9000.0);
                                    },
                                    [](const TEditDocument &d) {
                                        return ArteryByNumber(d.Network, 2)->DiagramParms.HScale
                                            != 123.0f;
                                    }}),
    [](const auto &info) { return std::string(info.param.Name); });

// Without a scope, the lane group edit changes only the working copy: the stream, the modified
// flag and the undo list stay as they were. After apply only 1.2 takes 11, while 1.3 keeps its 12.
// One undo restores the stream.
TEST(EditorBulkEdits, ThisIntersectionChangesOnlyTheCopy)
{
    TEditDocument d;
    const std::vector<std::uint8_t> before = Stream(d.Network);
    TIntersectionWorkingCopy copy = d.open(1, 2);
    TLaneGroupEdit edit;
    edit.Initial = copy.record().Approaches[0].LaneGroups[LgThrough];
    edit.Edited = edit.Initial;
    edit.Edited.AverageWidth = 11.0f;
    edit.Items[LgItemAverageWidth] = true;
    const TEditIntersectionContext context {d.Network, d.Prefs, d.Prompter, &d.List, &d.Notices};
    EditLaneGroupsFromEditor(context, copy, edit);
    EXPECT_EQ(Stream(d.Network), before);
    EXPECT_FALSE(d.Network.Modified);
    EXPECT_TRUE(d.List.empty());
    EXPECT_EQ(copy.record().Approaches[0].LaneGroups[LgThrough].AverageWidth, 11.0f);

    d.apply(copy);
    EXPECT_EQ(At(d.Network, 1, 2).Approaches[0].LaneGroups[LgThrough].AverageWidth, 11.0f);
    EXPECT_EQ(At(d.Network, 1, 3).Approaches[0].LaneGroups[LgThrough].AverageWidth, 12.0f);
    d.List.UndoLast();
    EXPECT_EQ(Stream(d.Network), before);
}

// A lane width changed along the artery (approach 0) lays its diagram out
// again; the same change on a cross-street approach does not.
TEST(EditorBulkEdits, AWidthAlongTheArteryRedrawsItsDiagram)
{
    // A fresh document per approach keeps layout flags and notices from one pass out of the next.
    for (const int approach : {0, 2}) {
        TEditDocument d;
        for (const auto &artery : d.Network.arteries())
            artery->LayoutChanged = false;
        TIntersectionWorkingCopy copy = d.open(1, 2);
        TLaneGroupEdit edit;
        edit.Scope.AllIntersections = true;
        edit.Initial = copy.record().Approaches[approach].LaneGroups[LgThrough];
        edit.Edited = edit.Initial;
        edit.Edited.AverageWidth = edit.Initial.AverageWidth + 1.0f;
        edit.Items[LgItemAverageWidth] = true;
        edit.Approach = approach;
        const TEditIntersectionContext context {d.Network, d.Prefs, d.Prompter, &d.List,
                                                &d.Notices};
        EditLaneGroupsFromEditor(context, copy, edit);
        // Approach 0 must report a relayout of exactly artery 1, and approach 2 must report none.
        const std::vector<const TDiagramArterial *> expected =
            approach == 0 ? std::vector<const TDiagramArterial *> {ArteryByNumber(d.Network, 1)}
                          : std::vector<const TDiagramArterial *> {};
        EXPECT_EQ(d.Notices.Relayouts, expected) << "approach " << approach;
    }
}

// With the AllIntersections scope, the yellow goes straight into the network as one undo entry. It
// reaches every intersection of artery 1, the linked crossing 2.2 and the copy, and the copy keeps
// its pending distance of 650.
TEST_F(LinkedEdit, AllIntersectionsChangeTheDocumentAndTheCopyAlike)
{
    const std::vector<std::uint8_t> before = Stream(D.Network);
    TIntersectionWorkingCopy copy = D.open(1, 2);
    copy.enterValue({TEditField::Distance}, 650.0);
    TMovementEdit edit;
    edit.Reach = ThisMovement;
    edit.Scope.AllIntersections = true;
    edit.Initial = copy.record().Approaches[0].Movements[MvThrough];
    edit.Edited = edit.Initial;
    edit.Edited.SplitYellow = 4.0f;
    edit.Items[MvItemYellow] = true;
    const TEditIntersectionContext context {D.Network, D.Prefs, D.Prompter, &D.List, &D.Notices};
    EditMovementsFromEditor(context, copy, edit);

    const auto yellows = D.along(1, [](const IntersectionLink &x) {
        return x.Approaches[0].Movements[MvThrough].SplitYellow;
    });
    EXPECT_EQ(yellows, std::vector<float>(5, 4.0f));
    const IntersectionLink &crossing = At(D.Network, 2, 2);
    EXPECT_EQ(crossing.Approaches[MappedApproach(At(D.Network, 1, 2), 0, crossing)]
                  .Movements[MvThrough]
                  .SplitYellow,
              4.0f);
    EXPECT_EQ(copy.record().Approaches[0].Movements[MvThrough].SplitYellow, 4.0f);
    EXPECT_EQ(copy.record().Distance, 650.0f);
    EXPECT_EQ(D.List.size(), 1u);

    const std::vector<std::uint8_t> bulk = Stream(D.Network);
    // With the distance put back to the stored value, apply has nothing new to write, so the
    // stream must equal the bulk state and no question is asked.
    copy.enterValue({TEditField::Distance}, At(D.Network, 1, 2).Distance);
    D.apply(copy);
    EXPECT_EQ(Stream(D.Network), bulk);
    EXPECT_TRUE(D.Prompter.Asked.empty());
    while (!D.List.empty())
        D.List.UndoLast();
    EXPECT_EQ(Stream(D.Network), before) << Differences(Stream(D.Network), before);
}

} // namespace
} // namespace korva::test
