/*
 * Exercises the artery list edits: inserting, deleting, copying and pasting intersections;
 * deleting, moving and adding arteries; standing an artery alone; and breaking links. Each
 * intersection keeps one LinkRef per link kind, naming the next member of its ring by 1-based
 * artery and intersection number. An unlinked intersection names itself. After any edit, every
 * slot that names a moved intersection must be rewritten. The helpers build numbered arteries, tie
 * rings, list a ring's names and check that every ring still closes.
 */
#include "model/ArteryLists.h"

#include "model/LinkRings.h"
#include "model/LinkSlots.h"
#include "tests/support/ScriptedPrompter.h"

#include <gtest/gtest.h>
#include <string>

namespace korva {
namespace {

using test::TScriptedPrompter;

// Arteries with the given numbers of intersections, named "a.i" after where
// they start; every slot names its own intersection.
TNetwork Arteries(std::initializer_list<int> counts)
{
    TNetwork network;
    std::uint16_t a = 0;
    for (int count : counts) {
        ++a;
        TDiagramArterial &artery = network.appendArtery(std::make_unique<TDiagramArterial>());
        artery.ArterialParms.DiagramName = "Artery " + std::to_string(a);
        artery.DiagramParms.AutoHScale = false;
        for (std::uint16_t i = 1; i <= count; ++i) {
            auto x = std::make_unique<IntersectionLink>();
            x->IntersectName = std::to_string(a) + "." + std::to_string(i);
            // Every slot names its own intersection, so each one starts in a ring of one.
            x->Links.fill({a, i});
            // Distances run 100, 200, 300 by position, which the deletion cases trace.
            x->Distance = 100.0f * i;
            artery.appendIntersection(std::move(x));
        }
    }
    return network;
}

IntersectionLink &At(const TNetwork &network, int artery, int intersection)
{
    return *IntersectionByNumber(*ArteryByNumber(network, artery), intersection);
}

// Ties the intersections, in this order, into one ring of a kind.
void Ring(TNetwork &network, std::initializer_list<LinkRef> members, int kind)
{
    const std::vector<LinkRef> list(members);
    // Each member's slot names the next, and the last names the first: {1,2},{2,3} gives 1.2 → 2.3
    // → 1.2.
    for (std::size_t i = 0; i < list.size(); ++i)
        At(network, list[i].Artery, list[i].Intersection).Links[kind] = list[(i + 1) % list.size()];
}

// The names around the ring of a kind from an intersection, itself first.
std::vector<std::string> Names(const TNetwork &network, const IntersectionLink &x, int kind)
{
    std::vector<std::string> names {x.IntersectName};
    // RingMembers lists the others in ring order without the start, which is added first above.
    for (const IntersectionLink *m : RingMembers(network, x, kind))
        names.push_back(m->IntersectName);
    return names;
}

// Every slot of every intersection resolves, and every ring comes back.
void ExpectAllRingsClosed(const TNetwork &network)
{
    for (const auto &artery : network.arteries())
        for (const auto &x : artery->intersections())
            for (int kind = 0; kind < LinkKindCount; ++kind) {
                const auto members = RingMembers(network, *x, kind);
                // A ring of one has no other members, so the intersection must name itself.
                const IntersectionLink *last = members.empty() ? x.get() : members.back();
                // A ring is closed when the last member's slot leads back to where the walk began.
                EXPECT_EQ(ResolveLink(network, last->Links[kind]), x.get())
                    << x->IntersectName << " kind " << kind;
            }
}

// Insertion: artery 2 has four intersections; its third is tied to 1.2 by
// every kind of ring, it is the optimisation reference and the GPS
// synchronisation intersection (0-based 2 on 0-based artery 1).
struct InsertCase
{
    int Position;
    std::uint16_t LinkedNumber; // where 2.3 stands afterwards
};

class InsertRenumbering : public ::testing::TestWithParam<InsertCase>
{
};

TEST_P(InsertRenumbering, SlotsReferenceAndSyncFollowTheIntersection)
{
    const InsertCase c = GetParam();
    TNetwork network = Arteries({2, 4});
    for (int kind = 0; kind < LinkKindCount; ++kind)
        Ring(network, {{1, 2}, {2, 3}}, kind);
    ArteryByNumber(network, 2)->ArterialParms.OptimizeReference = 3;
    network.GPSSync.SynchArtery = 1;
    network.GPSSync.SynchIntersection = 2;

    // Inserting at or before 2.3's position moves it to 4; inserting after it, or at 5 past the
    // end, leaves it at 3.
    IntersectionLink &added =
        InsertIntersection(network, *ArteryByNumber(network, 2), c.Position, TPreferences {});

    EXPECT_EQ(IntersectionNumber(*ArteryByNumber(network, 2), &added), c.Position);
    // The new intersection names itself at its new number in its own slot.
    EXPECT_EQ(added.Links[0], (LinkRef {2, static_cast<std::uint16_t>(c.Position)}));
    for (int kind = 0; kind < LinkKindCount; ++kind) {
        EXPECT_EQ(At(network, 1, 2).Links[kind], (LinkRef {2, c.LinkedNumber}));
        EXPECT_EQ(At(network, 2, c.LinkedNumber).Links[kind], (LinkRef {1, 2}));
    }
    EXPECT_EQ(ArteryByNumber(network, 2)->ArterialParms.OptimizeReference, c.LinkedNumber);
    // The synchronisation index is 0-based, so it is one less than the new number: 3 when the
    // insert is at 1.
    EXPECT_EQ(network.GPSSync.SynchIntersection, c.LinkedNumber - 1);
    // The last one refers to itself wherever it now stands.
    EXPECT_EQ(At(network, 2, 5).Links[2], (LinkRef {2, 5}));
    // Only an insert at the end puts the new intersection, with its default name, at 5; otherwise
    // 5 is the old 2.4.
    EXPECT_EQ(At(network, 2, 5).IntersectName, c.Position == 5 ? "Intersection #5" : "2.4");
    ExpectAllRingsClosed(network);
    EXPECT_TRUE(network.LinksStale);
    EXPECT_TRUE(network.Modified);
}

// Positions before, at, just after and past the end of the linked 2.3.
INSTANTIATE_TEST_SUITE_P(StartMiddleEnd, InsertRenumbering,
                         ::testing::Values(InsertCase {1, 4}, InsertCase {3, 4}, InsertCase {4, 3},
                                           InsertCase {5, 3}));

// Deletion from artery 2 of five intersections (distances 100 .. 500, all
// through bands starting): 1.2 is tied to 2.4, and 2.2, 2.4 and 1.1 share an
// "All Timings" ring.
struct DeleteCase
{
    int Position;
    std::uint16_t FourthNumber; // where 2.4 stands afterwards; 0 when deleted
    std::vector<float> Distances;
    std::vector<std::string> Names;
};

class DeleteRenumbering : public ::testing::TestWithParam<DeleteCase>
{
};

TEST_P(DeleteRenumbering, RingsCloseAndTheLengthStays)
{
    const DeleteCase c = GetParam();
    TNetwork network = Arteries({2, 5});
    Ring(network, {{1, 2}, {2, 4}}, LinkEverything);
    Ring(network, {{2, 2}, {2, 4}, {1, 1}}, LinkAllTimings);
    for (const auto &x : ArteryByNumber(network, 2)->intersections())
        x->Bands[0][0].BandAction = x->Bands[1][0].BandAction = BAStart;
    TScriptedPrompter prompter;

    ASSERT_TRUE(DeleteIntersection(network, *ArteryByNumber(network, 2), c.Position,
                                   TPreferences {}, prompter));
    // None of these deletions asks the user anything.
    EXPECT_TRUE(prompter.Asked.empty());

    const TDiagramArterial &artery = *ArteryByNumber(network, 2);
    std::vector<float> distances;
    std::vector<std::string> names;
    for (const auto &x : artery.intersections()) {
        distances.push_back(x->Distance);
        names.push_back(x->IntersectName);
    }
    EXPECT_EQ(distances, c.Distances);
    EXPECT_EQ(names, c.Names);
    // FourthNumber is 0 only when 2.4 itself was deleted.
    if (c.FourthNumber) {
        EXPECT_EQ(At(network, 1, 2).Links[LinkEverything], (LinkRef {2, c.FourthNumber}));
        // 2.2 stays at 1 when the first intersection is deleted, and at 2 otherwise.
        EXPECT_EQ(Names(network, At(network, 2, 1 + (c.Position == 1 ? 0 : 1)), LinkAllTimings),
                  (std::vector<std::string> {"2.2", "2.4", "1.1"}));
    } else {
        // With 2.4 gone, 1.2 is left naming itself, and the All Timings ring closes over the gap
        // as 2.2 → 1.1.
        EXPECT_EQ(At(network, 1, 2).Links[LinkEverything], (LinkRef {1, 2}));
        EXPECT_EQ(Names(network, At(network, 2, 2), LinkAllTimings),
                  (std::vector<std::string> {"2.2", "1.1"}));
    }
    ExpectAllRingsClosed(network);
}

INSTANTIATE_TEST_SUITE_P(
    StartMiddleEnd, DeleteRenumbering,
    ::testing::Values(DeleteCase {1, 3, {200, 300, 400, 500}, {"2.2", "2.3", "2.4", "2.5"}},
                      DeleteCase {3, 3, {100, 200, 700, 500}, {"2.1", "2.2", "2.4", "2.5"}},
                      DeleteCase {4, 0, {100, 200, 300, 900}, {"2.1", "2.2", "2.3", "2.5"}},
                      DeleteCase {5, 4, {100, 200, 300, 400}, {"2.1", "2.2", "2.3", "2.4"}}));

TEST(DeleteIntersection, ANewFirstContinuesItsBandsUnlessTheyStop)
{
    TNetwork network = Arteries({4});
    At(network, 1, 2).Bands[0][0].BandAction = BAStop;
    At(network, 1, 2).Bands[1][0].BandAction = BAStop;
    At(network, 1, 3).Bands[0][0].BandAction = BAStop;
    At(network, 1, 3).Bands[1][0].BandAction = BATaper;
    TScriptedPrompter prompter;
    TDiagramArterial &artery = *ArteryByNumber(network, 1);

    ASSERT_TRUE(DeleteIntersection(network, artery, 1, TPreferences {}, prompter));
    // The new first 1.2 keeps its forward Stop, while its reverse Stop becomes Continue.
    EXPECT_EQ(At(network, 1, 1).Bands[0][0].BandAction, BAStop);
    EXPECT_EQ(At(network, 1, 1).Bands[1][0].BandAction, BAContinue);

    // Position 3 is now 1.4, the one deleted next; its forward band is set to Start before it
    // goes.
    At(network, 1, 3).Bands[0][0].BandAction = BAStart;
    ASSERT_TRUE(DeleteIntersection(network, artery, 3, TPreferences {}, prompter));
    // 1.3 is the last now: its reverse band continues, and so does its forward one.
    EXPECT_EQ(At(network, 1, 2).IntersectName, "1.3");
    EXPECT_EQ(At(network, 1, 2).Bands[1][0].BandAction, BAContinue);
    EXPECT_EQ(At(network, 1, 2).Bands[0][0].BandAction, BAContinue);
}

TEST(DeleteIntersection, IsRefusedOnAnArteryOfTwo)
{
    TNetwork network = Arteries({2});
    Ring(network, {{1, 1}, {1, 2}}, LinkAllTimings);
    network.Modified = false;
    TScriptedPrompter prompter;

    // Two intersections is the fewest allowed; the refusal is one error message and leaves the
    // ring and the Modified flag as they were.
    EXPECT_FALSE(
        DeleteIntersection(network, *ArteryByNumber(network, 1), 1, TPreferences {}, prompter));
    ASSERT_EQ(prompter.Asked.size(), 1u);
    EXPECT_EQ(prompter.Asked[0].Kind, TMessageKind::Error);
    EXPECT_EQ(prompter.Asked[0].Text,
              "Cannot delete intersection.\r\nToo few intersections along artery.");
    EXPECT_EQ(prompter.Asked[0].Buttons, unsigned {BtnOk | BtnHelp});
    EXPECT_EQ(IntersectionCount(*ArteryByNumber(network, 1)), 2);
    EXPECT_EQ(At(network, 1, 1).Links[LinkAllTimings], (LinkRef {1, 2}));
    EXPECT_FALSE(network.Modified);
}

TEST(DeleteIntersection, EndsOnADamagedRingAndClosesIt)
{
    TNetwork network = Arteries({4});
    // 1.1 -> 1.2 -> 1.3 -> 1.2: the walk from 1.1 never comes back.
    At(network, 1, 1).Links[0] = {1, 2};
    At(network, 1, 2).Links[0] = {1, 3};
    At(network, 1, 3).Links[0] = {1, 2};
    // 1.4 -> an artery that does not exist.
    At(network, 1, 4).Links[1] = {7, 1};
    TScriptedPrompter prompter;

    ASSERT_TRUE(
        DeleteIntersection(network, *ArteryByNumber(network, 1), 1, TPreferences {}, prompter));
    // Position 3 is now the old 1.4 with the bad slot; both deletions succeed, and every ring is
    // closed afterwards.
    ASSERT_TRUE(
        DeleteIntersection(network, *ArteryByNumber(network, 1), 3, TPreferences {}, prompter));
    ExpectAllRingsClosed(network);
}

// Artery deletion among five arteries of two intersections, where 2.1 and
// 4.2 share a ring of every kind.
struct ArteryCase
{
    int Deleted;
    LinkRef First; // where 2.1 stands afterwards
    LinkRef Second; // where 4.2 stands afterwards
};

class DeleteArteryRenumbering : public ::testing::TestWithParam<ArteryCase>
{
};

TEST_P(DeleteArteryRenumbering, ArteryNumbersAboveComeDown)
{
    const ArteryCase c = GetParam();
    TNetwork network = Arteries({2, 2, 2, 2, 2});
    for (int kind = 0; kind < LinkKindCount; ++kind)
        Ring(network, {{2, 1}, {4, 2}}, kind);

    // Deleting an artery below a linked intersection moves that intersection down one artery
    // number; deleting one above leaves it where it was.
    ASSERT_TRUE(DeleteArtery(network, c.Deleted));
    ASSERT_EQ(ArteryCount(network), 4);
    for (int kind = 0; kind < LinkKindCount; ++kind) {
        EXPECT_EQ(At(network, c.First.Artery, c.First.Intersection).Links[kind], c.Second);
        EXPECT_EQ(At(network, c.Second.Artery, c.Second.Intersection).Links[kind], c.First);
    }
    // Unlinked intersections on the last artery name themselves by its new number.
    EXPECT_EQ(At(network, 4, 1).Links[0], (LinkRef {4, 1}));
    ExpectAllRingsClosed(network);
}

INSTANTIATE_TEST_SUITE_P(BeforeBetweenAfter, DeleteArteryRenumbering,
                         ::testing::Values(ArteryCase {1, {1, 1}, {3, 2}},
                                           ArteryCase {3, {2, 1}, {3, 2}},
                                           ArteryCase {5, {2, 1}, {4, 2}}));

TEST(DeleteArtery, TheRingSkipsTheDeletedArterysMembers)
{
    TNetwork network = Arteries({2, 4, 3});
    Ring(network, {{1, 1}, {2, 4}, {3, 2}}, LinkEverything);
    Ring(network, {{1, 2}, {2, 1}, {2, 2}, {3, 3}}, LinkOffsetsOnly);

    ASSERT_TRUE(DeleteArtery(network, 2));
    // The everything ring 1.1 → 2.4 → 3.2 loses 2.4 and closes as 1.1 → 2.2, artery 3 having
    // become 2.
    EXPECT_EQ(At(network, 1, 1).Links[LinkEverything], (LinkRef {2, 2}));
    EXPECT_EQ(At(network, 2, 2).Links[LinkEverything], (LinkRef {1, 1}));
    // The offsets ring loses both 2.1 and 2.2, so 1.2 now leads straight to the old 3.3.
    EXPECT_EQ(At(network, 1, 2).Links[LinkOffsetsOnly], (LinkRef {2, 3}));
    EXPECT_EQ(At(network, 2, 3).Links[LinkOffsetsOnly], (LinkRef {1, 2}));
    ExpectAllRingsClosed(network);
}

TEST(DeleteArtery, TheOnlyArteryIsLeftToTheCaller)
{
    TNetwork network = Arteries({3});
    // The only artery is not deleted, and the count stays 1.
    EXPECT_FALSE(DeleteArtery(network, 1));
    EXPECT_EQ(ArteryCount(network), 1);
}

TEST(DeleteArtery, TheGPSSynchronisationFollowsItsArtery)
{
    TNetwork network = Arteries({2, 2, 2});
    // 0-based 2 is artery 3; after artery 1 goes it is 0-based 1, and the intersection index does
    // not change.
    network.GPSSync.SynchArtery = 2;
    network.GPSSync.SynchIntersection = 1;
    ASSERT_TRUE(DeleteArtery(network, 1));
    EXPECT_EQ(network.GPSSync.SynchArtery, 1);
    EXPECT_EQ(network.GPSSync.SynchIntersection, 1);
}

// Moving artery From to To among four arteries of two intersections, where
// 1.1, 2.2 and 4.1 share a ring of every kind.
struct MoveCase
{
    int From, To;
    std::vector<std::string> Order; // the names of the first intersections afterwards
    LinkRef One, Two, Four; // where 1.1, 2.2 and 4.1 stand afterwards
};

class MoveArteryRenumbering : public ::testing::TestWithParam<MoveCase>
{
};

TEST_P(MoveArteryRenumbering, SlotsFollowTheArteries)
{
    const MoveCase c = GetParam();
    TNetwork network = Arteries({2, 2, 2, 2});
    for (int kind = 0; kind < LinkKindCount; ++kind)
        Ring(network, {{1, 1}, {2, 2}, {4, 1}}, kind);
    // Afterwards, the 0-based artery plus one must equal wherever artery 2 went.
    network.GPSSync.SynchArtery = 1; // artery 2

    // Moving 1 to 4 shifts 2, 3 and 4 down one; the ring keeps its order and only the numbers in
    // its slots change.
    ASSERT_TRUE(MoveArtery(network, c.From, c.To));
    std::vector<std::string> order;
    for (const auto &artery : network.arteries())
        order.push_back(artery->intersections().front()->IntersectName);
    EXPECT_EQ(order, c.Order);
    for (int kind = 0; kind < LinkKindCount; ++kind) {
        EXPECT_EQ(At(network, c.One.Artery, c.One.Intersection).Links[kind], c.Two);
        EXPECT_EQ(At(network, c.Two.Artery, c.Two.Intersection).Links[kind], c.Four);
        EXPECT_EQ(At(network, c.Four.Artery, c.Four.Intersection).Links[kind], c.One);
    }
    EXPECT_EQ(network.GPSSync.SynchArtery + 1, c.Two.Artery);
    ExpectAllRingsClosed(network);
}

INSTANTIATE_TEST_SUITE_P(
    ForwardAndBack, MoveArteryRenumbering,
    ::testing::Values(MoveCase {1, 4, {"2.1", "3.1", "4.1", "1.1"}, {4, 1}, {1, 2}, {3, 1}},
                      MoveCase {4, 1, {"4.1", "1.1", "2.1", "3.1"}, {2, 1}, {3, 2}, {1, 1}},
                      MoveCase {2, 3, {"1.1", "3.1", "2.1", "4.1"}, {1, 1}, {3, 2}, {4, 1}}));

TEST(MoveArtery, RefusesNumbersOutOfRange)
{
    TNetwork network = Arteries({2, 2});
    // Artery numbers run from 1 to the count, so 0 and 3 are refused and the order is unchanged.
    EXPECT_FALSE(MoveArtery(network, 0, 1));
    EXPECT_FALSE(MoveArtery(network, 1, 3));
    EXPECT_EQ(ArteryByNumber(network, 1)->intersections().front()->IntersectName, "1.1");
}

std::vector<std::uint8_t> ClipboardOf(const std::string &name)
{
    IntersectionLink source;
    source.IntersectName = name;
    source.IDNumber = 77;
    source.Distance = 1234.0f;
    source.X = 5.0f;
    source.Y = 6.0f;
    // Every slot names 3.3; a paste must replace these with the pasted intersection's own number.
    source.Links.fill({3, 3});
    source.Bands[0][0].BandAction = BAStart;
    source.Bands[1][0].BandAction = BAStart;
    TGPSPositionMeasurement m;
    m.Name = "fix";
    m.Latitude = 0.5;
    source.Measurements = {m, m};
    return CopyIntersection(source);
}

TEST(CopyIntersection, WritesTheRecordACountAndTheMeasurements)
{
    const std::vector<std::uint8_t> bytes = ClipboardOf("P");
    // A 1408-byte record, then a 4-byte count, then 56 bytes per measurement: 1408 + 4 + 2 × 56 =
    // 1524.
    ASSERT_EQ(bytes.size(), 1408u + 4u + 2u * 56u);
    // The count 2 is written low byte first.
    EXPECT_EQ(bytes[1408], 2);
    EXPECT_EQ(bytes[1409], 0);
    EXPECT_EQ(bytes[1410], 0);
    EXPECT_EQ(bytes[1411], 0);
    // The name is stored as a length byte followed by its characters, so "P" gives 1 and then 'P'.
    EXPECT_EQ(bytes[0], 1); // the name's length byte
    EXPECT_EQ(bytes[1], 'P');
}

struct PasteCase
{
    int After; // 0: pasted first
    int Position;
    float NextDistance; // of the intersection after the pasted one; 0 when none
    std::uint8_t Forward, Reverse; // the pasted through band actions
    std::uint16_t LinkedNumber; // where 2.2 stands afterwards
};

class PasteRenumbering : public ::testing::TestWithParam<PasteCase>
{
};

TEST_P(PasteRenumbering, ThePastedIntersectionStandsAloneAndTheRestMove)
{
    const PasteCase c = GetParam();
    TNetwork network = Arteries({2, 3});
    Ring(network, {{1, 1}, {2, 2}}, LinkAllTimings);
    TDiagramArterial &artery = *ArteryByNumber(network, 2);
    TScriptedPrompter prompter;

    IntersectionLink *pasted =
        PasteIntersection(network, &artery, c.After ? &At(network, 2, c.After) : nullptr,
                          ClipboardOf("P"), TPreferences {}, prompter);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(IntersectionNumber(artery, pasted), c.Position);
    EXPECT_EQ(pasted->IntersectName, "P");
    EXPECT_EQ(pasted->IDNumber, 77);
    EXPECT_EQ(pasted->Measurements.size(), 2u);
    // The copied X and Y of 5 and 6 are replaced by the not-placed marker.
    EXPECT_EQ(pasted->X, NotPlacedMarker);
    EXPECT_EQ(pasted->Y, NotPlacedMarker);
    for (int kind = 0; kind < LinkKindCount; ++kind)
        EXPECT_EQ(pasted->Links[kind], (LinkRef {2, static_cast<std::uint16_t>(c.Position)}));
    // Pasted first, the forward band becomes Continue; pasted last, the reverse band becomes
    // Continue; in the middle both keep the copied Start.
    EXPECT_EQ(pasted->Bands[0][0].BandAction, c.Forward);
    EXPECT_EQ(pasted->Bands[1][0].BandAction, c.Reverse);
    const IntersectionLink *next = NextIntersection(*pasted, 0);
    EXPECT_EQ(next ? next->Distance : 0.0f, c.NextDistance);
    // 2.2 moves to 3 when the paste lands at or before it, and stays at 2 when it lands after.
    EXPECT_EQ(At(network, 1, 1).Links[LinkAllTimings], (LinkRef {2, c.LinkedNumber}));
    ExpectAllRingsClosed(network);
}

INSTANTIATE_TEST_SUITE_P(StartMiddleEnd, PasteRenumbering,
                         ::testing::Values(PasteCase {0, 1, 500.0f, BAContinue, BAStart, 3},
                                           PasteCase {1, 2, 200.0f, BAStart, BAStart, 3},
                                           PasteCase {2, 3, 300.0f, BAStart, BAStart, 2},
                                           PasteCase {3, 4, 0.0f, BAStart, BAContinue, 2}));

TEST(PasteIntersection, WithoutAnArteryWarnsAndChangesNothing)
{
    TNetwork network = Arteries({2});
    TScriptedPrompter prompter;
    EXPECT_EQ(
        PasteIntersection(network, nullptr, nullptr, ClipboardOf("P"), TPreferences {}, prompter),
        nullptr);
    ASSERT_EQ(prompter.Asked.size(), 1u);
    EXPECT_EQ(prompter.Asked[0].Kind, TMessageKind::Warning);
    // With no artery there is one warning, and the artery keeps its two intersections.
    EXPECT_EQ(prompter.Asked[0].Text, "Cannot paste intersection.\r\nNo artery/diagram selected.");
    EXPECT_EQ(IntersectionCount(*ArteryByNumber(network, 1)), 2);
}

TEST(PasteIntersection, ACutClipboardFormChangesNothing)
{
    TNetwork network = Arteries({2});
    std::vector<std::uint8_t> bytes = ClipboardOf("P");
    bytes.resize(bytes.size() - 1);
    TScriptedPrompter prompter;
    // A clipboard one byte short yields no intersection, and the count stays 2.
    EXPECT_EQ(PasteIntersection(network, ArteryByNumber(network, 1), nullptr, bytes,
                                TPreferences {}, prompter),
              nullptr);
    EXPECT_EQ(IntersectionCount(*ArteryByNumber(network, 1)), 2);
}

TEST(StandAloneArtery, KeepsInternalLinksAsArteryOneAndRestores)
{
    TNetwork network = Arteries({3, 3});
    Ring(network, {{2, 1}, {1, 2}, {2, 3}}, LinkEverything);
    Ring(network, {{2, 2}, {1, 1}}, LinkOffsetsOnly);
    TDiagramArterial &artery = *ArteryByNumber(network, 2);
    const auto before = At(network, 2, 1).Links;

    // Links that stay inside artery 2 are kept but renumbered as artery 1: 2.1 → 2.3 becomes
    // {1,3}. Links to other arteries are cut, so 2.2 and 2.1 name themselves.
    const TSavedLinks saved = PrepareStandAloneArtery(network, artery);
    EXPECT_EQ(At(network, 2, 1).Links[LinkEverything], (LinkRef {1, 3}));
    EXPECT_EQ(At(network, 2, 3).Links[LinkEverything], (LinkRef {1, 1}));
    EXPECT_EQ(At(network, 2, 2).Links[LinkOffsetsOnly], (LinkRef {1, 2}));
    EXPECT_EQ(At(network, 2, 1).Links[LinkAllTimings], (LinkRef {1, 1}));

    // Restoring brings back the saved slots exactly, including the link from 2.2 to 1.1.
    RestoreLinks(artery, saved);
    EXPECT_EQ(At(network, 2, 1).Links, before);
    EXPECT_EQ(At(network, 2, 2).Links[LinkOffsetsOnly], (LinkRef {1, 1}));
}

TEST(BreakLink, AnOffsetsOnlyBreakLeavesTheOtherRings)
{
    TNetwork network = Arteries({2, 2, 2});
    for (int kind = 0; kind < LinkKindCount; ++kind)
        Ring(network, {{1, 1}, {2, 1}, {3, 1}}, kind);
    TScriptedPrompter prompter;

    // Breaking 2.1 out of the offsets-only ring asks once, naming the next member and its artery.
    ASSERT_TRUE(BreakLink(network, At(network, 2, 1), LinkOffsetsOnly, prompter));
    ASSERT_EQ(prompter.Asked.size(), 1u);
    EXPECT_EQ(prompter.Asked[0].Text, "Break the link to\n   3.1\n of\n   Artery 3\n?");
    EXPECT_EQ(prompter.Asked[0].Buttons, unsigned {BtnYes | BtnNo | BtnHelp});
    EXPECT_EQ(At(network, 2, 1).Links[LinkOffsetsOnly], (LinkRef {2, 1}));
    // 1.1 now leads past 2.1 to 3.1, while the everything and all-timings rings keep all three
    // members.
    EXPECT_EQ(At(network, 1, 1).Links[LinkOffsetsOnly], (LinkRef {3, 1}));
    EXPECT_EQ(Names(network, At(network, 2, 1), LinkEverything),
              (std::vector<std::string> {"2.1", "3.1", "1.1"}));
    EXPECT_EQ(Names(network, At(network, 2, 1), LinkAllTimings),
              (std::vector<std::string> {"2.1", "3.1", "1.1"}));
}

TEST(BreakLink, NoKeepsTheRing)
{
    TNetwork network = Arteries({2, 2});
    Ring(network, {{1, 1}, {2, 1}}, LinkAllTimings);
    TScriptedPrompter prompter;
    prompter.Answers = {TAnswer::No};
    // A No answer returns false, and the ring is left as it was.
    EXPECT_FALSE(BreakLink(network, At(network, 1, 1), LinkAllTimings, prompter));
    EXPECT_EQ(At(network, 1, 1).Links[LinkAllTimings], (LinkRef {2, 1}));
}

TEST(AddArtery, AsksForTheNumberOfIntersections)
{
    TNetwork network;
    TScriptedPrompter prompter;
    prompter.ChoiceAnswers = {3};
    // The choice answer 3 gives three intersections; the end bands start, and the last slot names
    // itself.
    TDiagramArterial &artery = AddArtery(network, TPreferences {}, prompter, true);
    ASSERT_EQ(prompter.Choices.size(), 1u);
    EXPECT_EQ(prompter.Choices[0].Title, "Number of Intersections");
    ASSERT_EQ(IntersectionCount(artery), 3);
    EXPECT_EQ(At(network, 1, 1).Bands[0][0].BandAction, BAStart);
    EXPECT_EQ(At(network, 1, 3).Bands[1][0].BandAction, BAStart);
    EXPECT_EQ(At(network, 1, 3).Links[0], (LinkRef {1, 3}));
}

TEST(AddArtery, OneOrACancelCreatesNoIntersections)
{
    // An answer of 1, or -1 for a cancel, leaves the new artery with no intersections.
    for (int answer : {1, -1}) {
        TNetwork network;
        TScriptedPrompter prompter;
        prompter.ChoiceAnswers = {answer};
        EXPECT_EQ(IntersectionCount(AddArtery(network, TPreferences {}, prompter, true)), 0);
    }
}

} // namespace
} // namespace korva
