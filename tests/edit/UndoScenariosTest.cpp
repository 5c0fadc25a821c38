#include "UndoTestDocument.h"
#include "edit/LinkIntersections.h"
#include "edit/LinkedCopies.h"
#include "edit/TripLogDeletion.h"
#include "model/ArteryLists.h"
#include "model/LinkSlots.h"
#include "timing/CycleChange.h"
#include "timing/MovementEdit.h"
#include "timing/Offsets.h"

#include <gtest/gtest.h>

namespace korva::test {
namespace {

auto Bands(const TNetwork &network)
{
    return EachOf(network, [](const IntersectionLink &x) { return x.Bands; });
}

auto Approaches(const TNetwork &network)
{
    return EachOf(network, [](const IntersectionLink &x) { return x.Approaches; });
}

TEST(UndoDeleteDiagram, TheMiddleArteryReturnsInPlaceWithItsRing)
{
    TUndoDocument d;
    MergeRings(d.Network, d.at(1, 2), d.at(2, 2), LinkEverything);
    MergeRings(d.Network, d.at(3, 2), d.at(1, 2), LinkEverything);
    MergeRings(d.Network, d.at(2, 4), d.at(3, 1), LinkOffsetsOnly);
    const std::vector<std::string> ring = RingNames(d.Network, d.at(1, 2), LinkEverything);
    ASSERT_EQ(ring.size(), 3u);
    const std::vector<std::uint8_t> before = Stream(d.Network);

    ASSERT_TRUE(DeleteArtery(d.Network, 2, &d.List));
    EXPECT_EQ(RingNames(d.Network, d.at(1, 2), LinkEverything).size(), 2u);
    d.List.UndoLast();

    EXPECT_EQ(Stream(d.Network), before);
    EXPECT_EQ(RingNames(d.Network, d.at(1, 2), LinkEverything), ring);
    EXPECT_EQ(d.artery(2).ArterialParms.DiagramName, "Artery 2");
    EXPECT_EQ(d.Network.TripLogs.size(), 2u);
    EXPECT_EQ(d.Notices.StructureChanges, 1);
}

TEST(UndoDeleteDiagram, TheFirstAndTheLastReturnInPlace)
{
    for (const int n : {1, 3}) {
        TUndoDocument d;
        MergeRings(d.Network, d.at(1, 1), d.at(3, 3), LinkAllTimings);
        const std::vector<std::uint8_t> before = Stream(d.Network);
        ASSERT_TRUE(DeleteArtery(d.Network, n, &d.List));
        d.List.UndoLast();
        EXPECT_EQ(Stream(d.Network), before) << "artery " << n;
    }
}

class UndoDeleteIntersection : public ::testing::TestWithParam<int>
{
};

// The deleted intersection is in a ring of each kind, and the artery scales
// itself, so the deletion also moves the first intersection.
TEST_P(UndoDeleteIntersection, ReturnsExactly)
{
    const int position = GetParam();
    TUndoDocument d;
    d.artery(1).DiagramParms.AutoHScale = true;
    MergeRings(d.Network, d.at(1, position), d.at(2, 2), LinkEverything);
    MergeRings(d.Network, d.at(1, position), d.at(3, 3), LinkOffsetsOnly);
    MergeRings(d.Network, d.at(3, 1), d.at(1, position), LinkAllTimings);
    // Linked copies share their values.
    PropagateLinked(d.Network, d.Prefs, d.at(1, position));
    d.Network.GPSSync.SynchArtery = 0;
    d.Network.GPSSync.SynchIntersection = position - 1;
    d.artery(1).ArterialParms.OptimizeReference = static_cast<std::uint16_t>(position);
    const std::vector<std::uint8_t> before = Stream(d.Network);

    ASSERT_TRUE(DeleteIntersection(d.Network, d.artery(1), position, d.Prefs, d.Prompter,
                                   ApproximateTextWidthInches, &d.List));
    ASSERT_EQ(IntersectionCount(d.artery(1)), 3);
    d.List.UndoLast();

    EXPECT_EQ(IntersectionCount(d.artery(1)), 4);
    EXPECT_EQ(d.at(1, position).IntersectName, "1." + std::to_string(position));
    EXPECT_EQ(Stream(d.Network), before) << Differences(Stream(d.Network), before);
}

INSTANTIATE_TEST_SUITE_P(FirstMiddleLast, UndoDeleteIntersection, ::testing::Values(1, 2, 4));

TEST(UndoNewIntersection, RefusedOnAnArteryOfTwo)
{
    TUndoDocument d;
    InsertIntersection(d.Network, d.artery(1), 1, d.Prefs, &d.List);
    for (int i = 5; i > 2; --i)
        DeleteIntersection(d.Network, d.artery(1), i, d.Prefs, d.Prompter);
    ASSERT_EQ(IntersectionCount(d.artery(1)), 2);
    d.Prompter.Asked.clear();
    d.List.UndoLast();
    EXPECT_TRUE(d.List.empty());
    EXPECT_EQ(IntersectionCount(d.artery(1)), 2);
    ASSERT_EQ(d.Prompter.Asked.size(), 1u);
    EXPECT_EQ(d.Prompter.Asked[0].Text, TooFewIntersectionsText);
}

// An offset drag at an intersection whose cycle is the full one, linked
// "Offsets Only" to one running half the cycle.
TEST(UndoOffset, OffsetsOnlyLinkAcrossCycleFactors)
{
    TUndoDocument d;
    IntersectionLink &x = d.at(1, 2);
    IntersectionLink &y = d.at(2, 3);
    y.AdjustedCycle = AcHalf;
    MergeRings(d.Network, x, y, LinkOffsetsOnly);
    ResetAllBands(d.Network);
    const float xBefore = x.Offset;
    const float yBefore = y.Offset;

    d.record(TUndoKind::Offset, 1, 2);
    const float delta = 15.0f; // percent of x's cycle
    x.Offset += delta;
    ShiftLinkedOffsets(d.Network, x, delta * EffectiveCycle(d.Network, x) / 100.0);
    ASSERT_NE(y.Offset, yBefore);
    d.List.UndoLast();

    EXPECT_FLOAT_EQ(x.Offset, xBefore);
    EXPECT_NEAR(y.Offset, yBefore, 1e-4);
}

std::vector<float> Speeds(const TNetwork &network)
{
    std::vector<float> speeds;
    for (const auto &approaches : Approaches(network))
        for (const ApproachRecord &a : approaches)
            speeds.push_back(a.Speed);
    return speeds;
}

// Fixed splits are held in seconds, so a new cycle rewrites the others.
void FixSomeSplits(TNetwork &network)
{
    for (int a = 1; a <= 3; ++a) {
        IntersectionLink &x = At(network, a, 2);
        x.Approaches[0].Movements[MvThrough].SplitFixed = true;
        x.Approaches[1].Movements[MvThrough].SplitFixed = true;
    }
}

TEST(UndoCycleChange, SpeedsFirstThenTheCycleWithItsSplits)
{
    TUndoDocument d;
    FixSomeSplits(d.Network);
    const std::vector<std::uint8_t> before = Stream(d.Network);
    const std::vector<float> speeds = Speeds(d.Network);
    const IntersectionRecord fixedBefore = d.at(1, 2);

    d.Prompter.Answers = {TAnswer::Yes};
    ChangeCycleLength(d.Network, 120.0f, d.Prompter, d.Prefs, &d.List);
    ASSERT_EQ(d.List.size(), 2u);
    ASSERT_NE(d.at(1, 2).Approaches[2].Movements[MvThrough].Split,
              fixedBefore.Approaches[2].Movements[MvThrough].Split);
    EXPECT_EQ(d.List.newest()->Caption(), "Speed Scale");

    d.List.UndoLast();
    EXPECT_EQ(Speeds(d.Network), speeds);
    EXPECT_EQ(d.Network.Parameters.CycleLength, 120.0f);
    EXPECT_EQ(d.List.newest()->Caption(), "Network Change");
    d.List.UndoLast();
    EXPECT_EQ(Stream(d.Network), before);
}

// Merging diagrams of another cycle length and keeping theirs rescales the
// arteries already there.
TEST(UndoCycleChange, MergeWithTheMergedCycleChosen)
{
    TUndoDocument other;
    other.Network.Parameters.CycleLength = 100.0f;
    other.Network.TripLogs.clear();
    ASSERT_TRUE(DeleteArtery(other.Network, 3));
    const std::vector<std::uint8_t> merged = Stream(other.Network);

    TUndoDocument d;
    FixSomeSplits(d.Network);
    const std::vector<std::uint8_t> before = Stream(d.Network);
    d.Prompter.ChoiceAnswers = {1};
    d.Prompter.Answers = {TAnswer::Yes};
    TByteReader in(merged);
    const TStreamReadResult read = ReadDiagramStream(in, CurrentDiagramVersion, TReadMode::Merge,
                                                     d.Network, d.Prompter, d.Prefs, &d.List);
    ASSERT_TRUE(read.Complete);
    ASSERT_EQ(ArteryCount(d.Network), 5);
    ASSERT_EQ(d.Network.Parameters.CycleLength, 100.0f);
    // The cycle, the two arteries, the speeds.
    ASSERT_EQ(d.List.size(), 4u);
    EXPECT_EQ(d.List.newest()->Caption(), "Speed Scale");

    while (!d.List.empty())
        d.List.UndoLast();
    EXPECT_EQ(ArteryCount(d.Network), 3);
    EXPECT_EQ(Stream(d.Network), before);
}

auto ThroughMovements(const TNetwork &network)
{
    return EachOf(network, [](const IntersectionLink &x) { return x.Approaches[0].Movements; });
}

void RecordNetworkWideYellow(TUndoDocument &d)
{
    TMovementEdit edit;
    edit.Scope = {true, true, true, false};
    edit.Reach = AllMovements;
    edit.Items[MvItemYellow] = true;
    edit.Initial = d.at(1, 1).Approaches[0].Movements[MvThrough];
    edit.Edited = edit.Initial;
    edit.Edited.SplitYellow = 5.5f;
    ApplyMovementEdit(d.Network, d.artery(1), d.at(1, 1), edit, &d.List);
    ASSERT_EQ(d.List.size(), 1u);
}

// Counts changed by an unrecorded change: the restore covers, in network
// order, the intersections both the entry and the network have.
TEST(UndoCaptures, FewerIntersectionsThanRecorded)
{
    TUndoDocument d;
    auto before = ThroughMovements(d.Network);
    RecordNetworkWideYellow(d);
    ASSERT_TRUE(DeleteArtery(d.Network, 3));
    d.List.UndoLast();
    before.resize(8);
    EXPECT_EQ(ThroughMovements(d.Network), before);
}

TEST(UndoCaptures, MoreIntersectionsThanRecorded)
{
    TUndoDocument d;
    const auto before = ThroughMovements(d.Network);
    RecordNetworkWideYellow(d);
    IntersectionLink &added = InsertIntersection(d.Network, d.artery(3), 5, d.Prefs);
    added.Approaches[0].Movements[MvThrough].SplitYellow = 7.0f;
    d.List.UndoLast();
    auto after = ThroughMovements(d.Network);
    ASSERT_EQ(after.size(), 13u);
    EXPECT_EQ(after.back()[MvThrough].SplitYellow, 7.0f);
    after.pop_back();
    EXPECT_EQ(after, before);
}

// The link of kind "Everything" copies timing and aligns positions; taking
// it back splits the rings and restores the positions, and the copied
// timing stays.
TEST(UndoLink, EverythingSplitsTheRingsAndKeepsTheTiming)
{
    TUndoDocument d;
    d.at(1, 2).Approaches[0].Movements[MvThrough].Split = 55.0f;
    const std::vector<std::string> ringA = RingNames(d.Network, d.at(1, 2), LinkEverything);
    const float x = d.at(1, 2).X;
    ASSERT_TRUE(LinkIntersections(d.Network, d.Prefs, d.Prompter, &d.artery(2), &d.at(2, 2),
                                  &d.artery(1), &d.at(1, 2), LinkEverything, &d.List));
    const float copied = d.at(2, 2).Approaches[1].Movements[MvThrough].Split;
    ASSERT_NE(d.at(1, 2).X, x);
    d.List.UndoLast();
    EXPECT_EQ(RingNames(d.Network, d.at(1, 2), LinkEverything), ringA);
    EXPECT_EQ(RingNames(d.Network, d.at(2, 2), LinkEverything).size(), 1u);
    EXPECT_EQ(d.at(2, 2).Approaches[1].Movements[MvThrough].Split, copied);
    EXPECT_EQ(d.at(1, 2).X, x);
}

// Only the cross street's lost times changed: the movements come back and
// the arterial bands stay as the change left them.
TEST(UndoMovementChange, CrossStreetLostTimesLeaveTheBands)
{
    TUndoDocument d;
    for (const auto &artery : d.Network.arteries())
        for (const auto &x : artery->intersections()) {
            x->Bands[0][0].BandOffset = 11.0f;
            x->Bands[1][0].BandWidth = 22.0f;
        }
    const auto approaches = Approaches(d.Network);
    TMovementEdit edit;
    edit.Approach = 2;
    edit.Movement = MvThrough;
    edit.Reach = ThisMovement;
    // Every intersection of the artery (on the crossing artery the same
    // compass approach would be an arterial one).
    edit.Scope = {false, true, false, false};
    edit.Items[MvItemStartUpLostTime] = true;
    edit.Items[MvItemClearanceLostTime] = true;
    edit.Initial = d.at(1, 1).Approaches[2].Movements[MvThrough];
    edit.Edited = edit.Initial;
    edit.Edited.StartUpLostTime += 1.0f;
    edit.Edited.ClearanceLostTime += 1.0f;
    ApplyMovementEdit(d.Network, d.artery(1), d.at(1, 1), edit, &d.List);
    ASSERT_EQ(d.List.size(), 1u);
    ASSERT_NE(Approaches(d.Network), approaches);
    const auto bands = Bands(d.Network);

    d.List.UndoLast();
    EXPECT_EQ(Approaches(d.Network), approaches);
    EXPECT_EQ(Bands(d.Network), bands);
}

// One entry per log; taken back in turn, each log returns to its index.
TEST(UndoDeleteTripLog, SeveralLogsReturnInTheirOrder)
{
    TUndoDocument d;
    d.Network.TripLogs.append(std::make_unique<TTripLog>(SampleLog("Third", 3)));
    const std::vector<std::uint8_t> before = Stream(d.Network);
    EXPECT_EQ(DeleteTripLogs(d.Network, {2, 0, 7, 2}, &d.List), 2);
    ASSERT_EQ(d.Network.TripLogs.size(), 1u);
    EXPECT_EQ(d.Network.TripLogs.at(0).Header.Name, "Evening run");
    ASSERT_EQ(d.List.size(), 2u);
    d.List.UndoLast();
    d.List.UndoLast();
    EXPECT_EQ(Stream(d.Network), before);
}

// An entry owns the log it took; discarded without being taken back (cleared,
// or pushed out by the 64-entry limit) it frees it. The sanitizer build's
// leak check is what sees a log left behind.
TEST(UndoDeleteTripLog, DiscardedEntriesFreeTheirLogs)
{
    TUndoDocument d;
    EXPECT_EQ(DeleteTripLogs(d.Network, {1}, &d.List), 1);
    d.List.Clear();
    EXPECT_EQ(DeleteTripLogs(d.Network, {0}, &d.List), 1);
    for (int i = 0; i < 64; ++i)
        d.record(TUndoKind::NetworkLayout);
    EXPECT_EQ(d.List.size(), 64u);
    EXPECT_EQ(d.List.newest()->Caption(), "Network Layout");
    EXPECT_TRUE(d.Network.TripLogs.empty());
}

} // namespace
} // namespace korva::test
