/*
 * Tests which diagrams must be redrawn after an intersection's offset moves, and from which
 * intersection their bands are redrawn in each direction. The answer depends on band actions,
 * diagram type, the one-way setting and links to other copies. It also tests that ChangeOffsetBy
 * moves linked copies and is taken back by one undo entry. AffectedDiagrams returns one entry per
 * diagram, and RedrawNumbers turns its two start pointers into intersection numbers.
 */
#include "edit/OffsetChange.h"

#include "UndoTestDocument.h"
#include "edit/LinkIntersections.h"

#include <gtest/gtest.h>

namespace korva::test {
namespace {

// Kept void because gtest's ASSERT_TRUE can only be used in a function that returns void; a failed
// link ends the calling test.
void Link(TNetwork &network, int a, int i, int b, int j, int kind)
{
    TScriptedPrompter prompter;
    ASSERT_TRUE(LinkIntersections(network, TPreferences {}, prompter, ArteryByNumber(network, a),
                                  &At(network, a, i), ArteryByNumber(network, b),
                                  &At(network, b, j), kind));
}

// Sets the action of the first band in one direction (0 forward, 1 reverse) for the first
// actions.size() intersections of the artery, in order.
void SetThroughActions(TDiagramArterial &artery, int direction,
                       const std::vector<std::uint8_t> &actions)
{
    for (std::size_t i = 0; i < actions.size(); ++i)
        artery.intersections()[i]->Bands[static_cast<std::size_t>(direction)][0].BandAction =
            actions[i];
}

// The number of the intersection each direction's redraw starts from (0: none).
std::array<int, 2> RedrawNumbers(const TAffectedDiagram &affected)
{
    std::array<int, 2> numbers {};
    for (int d = 0; d < 2; ++d)
        numbers[d] = IntersectionNumber(*affected.Artery, affected.RedrawFrom[d]);
    return numbers;
}

TEST(AffectedDiagrams, DirectionsAndWhereTheirBandsAreRedrawn)
{
    // Each case names the moved intersection (numbered from 1), the band actions of the four
    // intersections in both directions, the diagram type and OneWay, and the expected redraw start
    // per direction. Example, "a clip moves upstream": the forward clip at 2 follows a continue at
    // 1, so forward starts at 1; the reverse clip start at 2 makes reverse start at 3.
    const struct
    {
        const char *what;
        int moved;
        std::vector<std::uint8_t> forward, reverse;
        std::uint8_t type;
        std::uint8_t oneWay;
        std::array<int, 2> from;
    } cases[] = {
        {"stops and continues",
         2,
         {BAStop, BAContinue, BAStop, BAStop},
         {BAStop, BAContinue, BAContinue, BAStop},
         DtTimeSpace,
         2,
         {0, 0}},
        {"a start",
         2,
         {BAStop, BAStart, BAStop, BAStop},
         {BAStop, BAStop, BAStop, BAStop},
         DtTimeSpace,
         2,
         {2, 0}},
        {"tapers",
         2,
         {BAStop, BATaper, BAStop, BAStop},
         {BAStop, BATaperStart, BAStop, BAStop},
         DtTimeSpace,
         2,
         {2, 2}},
        {"a clip moves upstream",
         2,
         {BAContinue, BAClip, BAStop, BAStop},
         {BAStop, BAClipStart, BAStop, BAStop},
         DtTimeSpace,
         2,
         {1, 3}},
        {"past every clip",
         3,
         {BAContinue, BAClip, BAClipStart, BAStop},
         {BAStop, BAStop, BAClip, BAClip},
         DtTimeSpace,
         2,
         {1, 4}},
        {"the one-way direction",
         2,
         {BAStop, BAStart, BAStop, BAStop},
         {BAStop, BAStart, BAStop, BAStop},
         DtTimeSpace,
         0,
         {0, 2}},
        {"platoon progression",
         2,
         {BAStop, BAContinue, BAStop, BAStop},
         {BAStop, BAStop, BAStop, BAStop},
         DtPlatoonProgression,
         2,
         {2, 2}},
        {"the forward first",
         1,
         {BAContinue, BAStop, BAStop, BAStop},
         {BAStop, BAStop, BAStop, BAStop},
         DtTimeSpace,
         2,
         {1, 0}},
        {"the reverse first",
         4,
         {BAStop, BAStop, BAStop, BAContinue},
         {BAStop, BAStop, BAStop, BAContinue},
         DtTimeSpace,
         2,
         {0, 4}},
        {"time-location",
         2,
         {BAStop, BAClip, BAStop, BAStop},
         {BAStop, BAStop, BAStop, BAStop},
         DtTimeLocation,
         2,
         {1, 0}},
    };
    // Each case gets its own four-intersection east-bound network, so no band actions leak from
    // one case into the next.
    for (const auto &c : cases) {
        TNetwork network = DirectedArteries({DirEast}, 4);
        TDiagramArterial &artery = *ArteryByNumber(network, 1);
        SetThroughActions(artery, 0, c.forward);
        SetThroughActions(artery, 1, c.reverse);
        artery.DiagramParms.DiagramType = c.type;
        artery.ArterialParms.OneWay = c.oneWay;
        // An unlinked intersection affects only its own diagram, so exactly one entry is expected.
        const auto affected = AffectedDiagrams(network, At(network, 1, c.moved));
        ASSERT_EQ(affected.size(), 1u) << c.what;
        EXPECT_EQ(affected[0].Copy, &At(network, 1, c.moved)) << c.what;
        EXPECT_EQ(RedrawNumbers(affected[0]), c.from) << c.what;
    }
}

// 1.2 is linked to 2.3 by "Everything" and to 3.2 by "Offsets Only". The moved copy comes first,
// then the linked copies 2.3 and 3.2, each with its own artery. Artery 2's forward start at 3
// makes its redraw begin at 3.
TEST(AffectedDiagrams, EveryDiagramOfALinkedCopyOnce)
{
    TNetwork network = DirectedArteries({DirEast, DirNorth, DirWest}, 4);
    Link(network, 1, 2, 2, 3, LinkEverything);
    Link(network, 1, 2, 3, 2, LinkOffsetsOnly);
    SetThroughActions(*ArteryByNumber(network, 2), 0, {BAStop, BAStop, BAStart, BAStop});
    const auto affected = AffectedDiagrams(network, At(network, 1, 2));
    ASSERT_EQ(affected.size(), 3u);
    EXPECT_EQ(affected[0].Copy, &At(network, 1, 2));
    EXPECT_EQ(affected[1].Copy, &At(network, 2, 3));
    EXPECT_EQ(affected[1].Artery, ArteryByNumber(network, 2));
    EXPECT_EQ(RedrawNumbers(affected[1])[0], 3);
    EXPECT_EQ(affected[2].Copy, &At(network, 3, 2));
}

// Two offset changes of 6 and -2 seconds move the offset by a net 4 seconds. The offset is kept in
// hundredths of the cycle, so with an 80 second cycle it grows by 400/80 = 5. The linked copy
// moves by the same time over its own effective cycle.
TEST(ChangeOffsetBy, MovesTheLinkedCopiesAndIsUndoneAsOneEntry)
{
    TUndoDocument doc;
    Link(doc.Network, 1, 2, 2, 3, LinkOffsetsOnly);
    IntersectionLink &x = doc.at(1, 2);
    IntersectionLink &copy = doc.at(2, 3);
    const float before = x.Offset;
    const float copyBefore = copy.Offset;
    const float cycle = EffectiveCycle(doc.Network, x);
    // Cleared here so the later check shows that ChangeOffsetBy itself marks the network modified.
    doc.Network.Modified = false;

    doc.record(TUndoKind::Offset, 1, 2);
    ChangeOffsetBy(doc.Network, x, 6.0);
    ChangeOffsetBy(doc.Network, x, -2.0);
    EXPECT_TRUE(doc.Network.Modified);
    EXPECT_NEAR(x.Offset, before + 400.0f / cycle, 1e-3);
    EXPECT_NEAR(copy.Offset, copyBefore + 400.0f / EffectiveCycle(doc.Network, copy), 1e-3);

    // Both calls fall under the single entry recorded beforehand, and undoing it restores the
    // source and its copy alike.
    ASSERT_EQ(doc.List.size(), 1u);
    doc.List.UndoLast();
    EXPECT_NEAR(x.Offset, before, 1e-4);
    EXPECT_NEAR(copy.Offset, copyBefore, 1e-4);
}

} // namespace
} // namespace korva::test
