// The blocks of the private clipboard formats: their length, round trips of
// an intersection and of a diagram, and damaged blocks that are refused
// without touching the document.

#include "files/ClipboardBlocks.h"

#include "edit/EditTestNetwork.h"
#include "files/DiagramStream.h"
#include "files/FileKind.h"
#include "model/ArteryLists.h"
#include "support/SampleNetwork.h"
#include "support/ScriptedPrompter.h"

#include <cctype>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

namespace korva::test {
namespace {

// Writes the whole network at the current version; the tests compare these bytes to show that an
// operation left the document unchanged.
std::vector<std::uint8_t> Written(const TNetwork &network)
{
    TByteWriter out;
    WriteDiagramStream(out, network, CurrentDiagramVersion);
    return out.take();
}

// Reads the 4-byte length prefix in host byte order; the block must hold at least 4 bytes.
std::uint32_t StoredLength(const std::vector<std::uint8_t> &block)
{
    std::uint32_t length = 0;
    std::memcpy(&length, block.data(), 4);
    return length;
}

// Records which kinds of change were announced.
class TKinds : public TUndoRecorder
{
public:
    // The kinds in the order they were recorded; targets are ignored.
    std::vector<TUndoKind> Kinds;
    void record(TUndoKind kind, TUndoTarget) override { Kinds.push_back(kind); }
};

// Three arteries of four; 1.2 and 1.4 are linked with each other and 1.3
// with 2.3 (everything).
TNetwork LinkedNetwork()
{
    // Arteries 1 to 3 head east, north and west, with four intersections each.
    TNetwork network = DirectedArteries({DirEast, DirNorth, DirWest}, 4);
    At(network, 1, 2).Links[LinkAllTimings] = {1, 4};
    At(network, 1, 4).Links[LinkAllTimings] = {1, 2};
    At(network, 1, 3).Links[LinkEverything] = {2, 3};
    At(network, 2, 3).Links[LinkEverything] = {1, 3};
    network.LinksStale = true;
    // Cleared so that a test can see whether a paste set the flag.
    network.Modified = false;
    return network;
}

TEST(ClipboardBlocks, StartWithTheirTotalLength)
{
    TNetwork network;
    FillSampleNetwork(network);
    TDiagramArterial &artery = *network.arteries().front();
    const std::vector<std::uint8_t> diagram = DiagramClipboardBlock(network, artery);
    const std::vector<std::uint8_t> intersection =
        IntersectionClipboardBlock(*artery.intersections().front());

    EXPECT_EQ(StoredLength(diagram), diagram.size());
    EXPECT_EQ(StoredLength(intersection), intersection.size());
    // Length prefix, the fixed record, a 4-byte measurement count and 56 bytes per measurement: 2
    // measurements add 112 bytes.
    EXPECT_EQ(intersection.size(),
              4 + IntersectionRecord::Size + 4
                  + artery.intersections().front()->Measurements.size() * 56);
    // A diagram block holds the stream of the current version of that artery
    // alone, without the document's trip logs.
    ASSERT_EQ(network.TripLogs.size(), 2u);
    TNetwork withoutLogs;
    FillSampleNetwork(withoutLogs);
    // Logs are cleared so that the reference stream, like the block, carries none.
    withoutLogs.TripLogs.clear();
    TByteWriter alone;
    WriteDiagramStream(alone, withoutLogs, CurrentDiagramVersion,
                       withoutLogs.arteries().front().get());
    EXPECT_EQ(*UnwrapClipboardBlock(diagram), alone.bytes());
}

TEST(ClipboardBlocks, ADiagramPastedIntoItsOwnDocumentAddsNoTripLogs)
{
    TNetwork network;
    FillSampleNetwork(network);
    const std::vector<std::uint8_t> block =
        DiagramClipboardBlock(network, *network.arteries().front());
    EXPECT_EQ(network.TripLogs.size(), 2u);
    TScriptedPrompter prompter;

    // Pasting into the source document adds a third artery, yet the trip log count stays at 2.
    ASSERT_TRUE(PasteDiagramBlock(block, network, prompter, TPreferences(), nullptr));
    EXPECT_EQ(ArteryCount(network), 3);
    EXPECT_EQ(network.TripLogs.size(), 2u);
}

TEST(ClipboardBlocks, AnIntersectionPastedAndCopiedAgainGivesTheSameBytes)
{
    TNetwork from = DirectedArteries({DirEast}, 3);
    IntersectionLink &x = At(from, 1, 2);
    x.IntersectName = "Elm Street";
    x.Offset = 37.5f;
    x.Approaches[2].Speed = 41.0f;
    x.Measurements.resize(2);
    x.Measurements[1].Latitude = 0.71;
    const std::vector<std::uint8_t> block = IntersectionClipboardBlock(x);

    TNetwork to = DirectedArteries({DirEast}, 3);
    TScriptedPrompter prompter;
    TKinds recorder;
    TDiagramArterial &artery = *ArteryByNumber(to, 1);
    // Pasted after intersection 1, the new intersection becomes number 2, and the artery grows
    // from 3 to 4 intersections.
    IntersectionLink *pasted = PasteIntersectionBlock(block, to, &artery, &At(to, 1, 1),
                                                      TPreferences(), prompter, &recorder);

    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(IntersectionNumber(artery, pasted), 2);
    EXPECT_EQ(IntersectionCount(artery), 4);
    // Paste followed by copy reproduces the original block byte for byte.
    EXPECT_EQ(IntersectionClipboardBlock(*pasted), block);
    EXPECT_EQ(recorder.Kinds, std::vector<TUndoKind> {TUndoKind::AddIntersection});
    EXPECT_TRUE(to.Modified);
    EXPECT_TRUE(prompter.Asked.empty());
}

TEST(ClipboardBlocks, ADiagramPastedAndCopiedAgainGivesTheSameBytes)
{
    TNetwork network;
    FillSampleNetwork(network);
    const TPreferences prefs;
    TScriptedPrompter prompter;
    // Reading settles the outer band actions once; from then on a copy of
    // the pasted diagram is the block that was pasted.
    TNetwork first;
    ASSERT_TRUE(PasteDiagramBlock(DiagramClipboardBlock(network, *network.arteries().front()),
                                  first, prompter, prefs, nullptr));
    const std::vector<std::uint8_t> settled =
        DiagramClipboardBlock(first, *first.arteries().front());

    TNetwork second;
    // In an empty document, the pasted artery becomes number 1.
    const std::optional<int> pasted = PasteDiagramBlock(settled, second, prompter, prefs, nullptr);
    ASSERT_EQ(pasted, 1);
    EXPECT_EQ(DiagramClipboardBlock(second, *second.arteries().front()), settled);
}

TEST(ClipboardBlocks, APastedDiagramKeepsOnlyItsOwnLinksAndComesLast)
{
    TNetwork network = LinkedNetwork();
    const std::vector<std::uint8_t> before = Written(network);
    const std::vector<std::uint8_t> block =
        DiagramClipboardBlock(network, *ArteryByNumber(network, 1));
    // Copying leaves the document's links as they were.
    EXPECT_EQ(Written(network), before);

    TScriptedPrompter prompter;
    TKinds recorder;
    const std::optional<int> first =
        PasteDiagramBlock(block, network, prompter, TPreferences(), &recorder);

    // The paste returns the number of the first new artery, here 4 after the three existing ones.
    ASSERT_EQ(first, 4);
    EXPECT_EQ(ArteryCount(network), 4);
    EXPECT_EQ(recorder.Kinds, std::vector<TUndoKind> {TUndoKind::AddDiagram});
    // The link between 1.2 and 1.4 moves with the copy, renumbered to 4.2 and 4.4.
    EXPECT_EQ(At(network, 4, 2).Links[LinkAllTimings], (LinkRef {4, 4}));
    EXPECT_EQ(At(network, 4, 4).Links[LinkAllTimings], (LinkRef {4, 2}));
    // The copy of 1.3 is linked to nothing: its partner lies on another artery.
    for (int kind = 0; kind < LinkKindCount; ++kind)
        EXPECT_EQ(At(network, 4, 3).Links[kind], (LinkRef {4, 3})) << kind;
    // The original's link to artery 2 is kept.
    EXPECT_EQ(At(network, 1, 3).Links[LinkEverything], (LinkRef {2, 3}));
    EXPECT_TRUE(network.Modified);
}

struct TDamage
{
    const char *Name;
    std::function<void(std::vector<std::uint8_t> &)> Apply;
};

void SetLength(std::vector<std::uint8_t> &block, std::uint32_t length)
{
    std::memcpy(block.data(), &length, 4);
}

// Cuts the block and stores the length of what is left, so that only the
// payload tells.
void Cut(std::vector<std::uint8_t> &block, std::size_t bytes)
{
    // The cut must leave at least 4 bytes for SetLength to write into.
    block.resize(block.size() - bytes);
    SetLength(block, static_cast<std::uint32_t>(block.size()));
}

// Some damages make the stored length disagree with the size; others keep the two equal over a cut
// or padded payload, so that only parsing can catch them.
const std::vector<TDamage> kDamages = {
    {"empty",
     [](auto &block) {
         block.clear();
     }},
    {"only the length",
     [](auto &block) {
         // Leaves only the 4-byte prefix, which then stores 4.
         Cut(block, block.size() - 4);
     }},
    {"length one short",
     [](auto &block) {
         SetLength(block, StoredLength(block) - 1);
     }},
    {"length one over",
     [](auto &block) {
         SetLength(block, StoredLength(block) + 1);
     }},
    {"length far over",
     [](auto &block) {
         SetLength(block, 0xFFFFFFF0u);
     }},
    {"cut by one byte",
     [](auto &block) {
         Cut(block, 1);
     }},
    {"cut by 60 bytes",
     [](auto &block) {
         Cut(block, 60);
     }},
    {"a byte more than stored",
     [](auto &block) {
         // The size becomes one more than the stored length, which is left as it was.
         block.push_back(0);
     }},
    {"a trailing byte counted",
     [](auto &block) {
         block.push_back(7);
         // The length agrees with the new size, so only the extra payload byte is wrong.
         SetLength(block, static_cast<std::uint32_t>(block.size()));
     }},
};

class DamagedClipboardBlock : public ::testing::TestWithParam<TDamage>
{
};

TEST_P(DamagedClipboardBlock, IsRefusedAndTheDocumentStaysAsItWas)
{
    TNetwork source;
    FillSampleNetwork(source);
    std::vector<std::uint8_t> diagram = DiagramClipboardBlock(source, *source.arteries().front());
    std::vector<std::uint8_t> intersection =
        IntersectionClipboardBlock(*source.arteries().front()->intersections().front());
    GetParam().Apply(diagram);
    GetParam().Apply(intersection);

    TNetwork network = LinkedNetwork();
    // A paste that got as far as merging would prompt here, and the prompter's lists are expected
    // to stay empty.
    network.Parameters.CycleLength = 95.0f; // a merge would ask about it
    const std::vector<std::uint8_t> before = Written(network);
    TScriptedPrompter prompter;
    TKinds recorder;
    TDiagramArterial *artery = ArteryByNumber(network, 2);

    EXPECT_FALSE(IsWholeDiagramBlock(diagram, TPreferences()));
    EXPECT_FALSE(PasteDiagramBlock(diagram, network, prompter, TPreferences(), &recorder));
    EXPECT_FALSE(IsWholeIntersectionBlock(intersection));
    EXPECT_EQ(PasteIntersectionBlock(intersection, network, artery, nullptr, TPreferences(),
                                     prompter, &recorder),
              nullptr);

    // Neither the written bytes, the Modified flag, the undo recorder nor the prompter may show
    // any trace of the refused pastes.
    EXPECT_EQ(Written(network), before);
    EXPECT_FALSE(network.Modified);
    EXPECT_TRUE(recorder.Kinds.empty());
    EXPECT_TRUE(prompter.Asked.empty());
    EXPECT_TRUE(prompter.Choices.empty());
}

INSTANTIATE_TEST_SUITE_P(Blocks, DamagedClipboardBlock, ::testing::ValuesIn(kDamages),
                         [](const auto &info) {
                             std::string name;
                             // Turns each damage name into one that gtest accepts, so that cut by
                             // 60 bytes becomes cut_by_60_bytes.
                             for (const char c : std::string(info.param.Name))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

TEST(ClipboardBlocks, OtherContentInAWholeBlockIsRefused)
{
    TNetwork network = LinkedNetwork();
    const std::vector<std::uint8_t> before = Written(network);
    TScriptedPrompter prompter;
    // A whole diagram file of another version, and an intersection block
    // whose measurement count disagrees with its measurements.
    TByteWriter older;
    // Writes a version 12 stream of artery 1 and wraps it with a correct length, so only the
    // version disagrees.
    WriteDiagramStream(older, network, 12, network.arteries().front().get());
    std::vector<std::uint8_t> intersection = IntersectionClipboardBlock(At(network, 1, 1));
    const std::int32_t count = -1;
    // Overwrites the measurement count, which follows the length prefix and the fixed record, with
    // -1.
    std::memcpy(intersection.data() + 4 + IntersectionRecord::Size, &count, 4);

    EXPECT_FALSE(PasteDiagramBlock(WrapClipboardBlock(older.bytes()), network, prompter,
                                   TPreferences(), nullptr));
    // An intersection block is refused where a diagram block is expected.
    EXPECT_FALSE(PasteDiagramBlock(intersection, network, prompter, TPreferences(), nullptr));
    EXPECT_EQ(PasteIntersectionBlock(intersection, network, ArteryByNumber(network, 1), nullptr,
                                     TPreferences(), prompter, nullptr),
              nullptr);
    EXPECT_EQ(Written(network), before);
}

} // namespace
} // namespace korva::test
