/*
 * Checks the diagram stream writer and ReadInto at versions 11, 12 and 13 on byte vectors, without
 * files. Round trips and exact stream lengths are computed from fixed record sizes, and
 * TSampleLayout turns those sizes into offsets within a version-13 stream of the sample network,
 * which later tests use to patch, cut or inspect single bytes. Other tests cover what older
 * versions convert on write and clear on read, how a merge appends arteries, renumbers their links
 * and settles the cycle length through the prompter, and how the reader handles cut streams and
 * impossible counts.
 */
#include "StreamTestUtil.h"
#include "support/SampleNetwork.h"
#include "timing/Offsets.h"

#include <cstring>

namespace korva::test {
namespace {

class StreamVersionTest : public ::testing::TestWithParam<int>
{
};

TEST_P(StreamVersionTest, EveryRecordSurvivesAWriteAndARead)
{
    const int version = GetParam();
    TNetwork original;
    FillSampleNetwork(original);
    const std::vector<std::uint8_t> bytes = Written(original, version);

    TNetwork read;
    TScriptedPrompter prompter;
    const TStreamReadResult result = ReadInto(bytes, version, TReadMode::Open, read, prompter);
    EXPECT_TRUE(result.Complete);
    // The sample network has two arteries, and all are read.
    EXPECT_EQ(result.ArteriesRead, 2);
    EXPECT_TRUE(prompter.Asked.empty());
    // A complete open leaves the document unmodified.
    EXPECT_FALSE(read.Modified);

    // At version 11 the offsets themselves change on the way through, so the ring anchors of both
    // rings are compared within 1e-3 instead; the read offset is then copied into the sample so
    // the whole-document comparison below can pass.
    if (version == 11) {
        // Side-street offsets are written as the same timing seen from the arterial phase.
        for (int n = 1; n <= ArteryCount(original); ++n) {
            for (int i = 1; i <= IntersectionCount(*ArteryByNumber(original, n)); ++i) {
                // A reference into the sample, not a copy: the assignment at the end of the loop
                // changes the sample itself.
                IntersectionLink &before = *IntersectionByNumber(*ArteryByNumber(original, n), i);
                const IntersectionLink &after = *IntersectionByNumber(*ArteryByNumber(read, n), i);
                const float cycle = EffectiveCycle(original, before);
                ASSERT_TRUE(before.OffsetForSideStreet);
                EXPECT_NEAR(RingAnchor(after, cycle, 0), RingAnchor(before, cycle, 0), 1e-3);
                EXPECT_NEAR(RingAnchor(after, cycle, 1), RingAnchor(before, cycle, 1), 1e-3);
                EXPECT_NE(after.Offset, before.Offset) << "the sample's offsets do move";
                before.Offset = after.Offset;
            }
        }
    }
    // Fields the version cannot hold are cleared from the sample, since the read document has none
    // of them.
    ClearFieldsUnknownTo(original, version);
    ExpectSameDocument(original, read);
    // A stream without the fields its version does not know re-saves to the same bytes.
    const std::vector<std::uint8_t> clean = Written(original, version);
    EXPECT_EQ(Written(read, version), clean);
    // At version 13 the check demands that clearing made no difference to the written bytes.
    if (version == 13) {
        EXPECT_EQ(clean, bytes);
    }
}

TEST_P(StreamVersionTest, StreamHasTheRecordsOfItsVersionAndNothingElse)
{
    const int version = GetParam();
    TNetwork network;
    FillSampleNetwork(network);
    const std::vector<std::uint8_t> bytes = Written(network, version);

    // Twelve header bytes, then the record sizes each version writes; for version 11 with one
    // artery of three intersections that is 12 + 12 + (20 + 196 + 144 + 2 + 3 * 1388) = 4550.
    std::size_t expected = 12;
    if (version == 11) {
        expected += 12;
        for (const auto &artery : network.arteries())
            expected += 20 + 196 + 144 + 2 + artery->intersections().size() * 1388;
    } else {
        // From version 12 on, 28 + 36 + 4 bytes follow the header; after the trip logs, each
        // artery adds fixed blocks, 40 bytes plus text per annotation, and 1408 + 2 bytes plus 56
        // per measurement per intersection.
        expected += 28 + 36 + 4;
        // Each trip log takes a 124-byte header, 4 more bytes, then 24 per point.
        for (std::size_t i = 0; i < network.TripLogs.size(); ++i)
            expected += 124 + 4 + 24 * network.TripLogs.at(i).Points.size();
        for (const auto &artery : network.arteries()) {
            expected += 20 + 212 + 2 + 160 + 2;
            for (const TDiagramAnnotation &a : artery->Annotations)
                expected += 40 + a.RichText.size();
            for (const auto &x : artery->intersections())
                expected += 1408 + 2 + 56 * x->Measurements.size();
        }
    }
    EXPECT_EQ(bytes.size(), expected);

    // The first ten bytes are a fixed signature; bytes 10 and 11 hold the version as two decimal
    // digits, so 13 is written as '1' and '3'.
    const char signature[] = {1, 10, 'K', 'O', 'R', 'V', 'A', 'g', 'm', '0'};
    ASSERT_GE(bytes.size(), 12u);
    EXPECT_EQ(std::memcmp(bytes.data(), signature, sizeof signature), 0);
    EXPECT_EQ(bytes[10], '0' + version / 10);
    EXPECT_EQ(bytes[11], '0' + version % 10);
}

// Each TEST_P above runs once for each of these versions.
INSTANTIATE_TEST_SUITE_P(Versions, StreamVersionTest, ::testing::Values(11, 12, 13));

// Byte positions in a version-13 stream of the sample network.
struct TSampleLayout
{
    // After the 12-byte header come 28 bytes of network record, 36 of synchronisation and a 4-byte
    // trip-log count, which puts them at 12, 40, 76 and 80.
    std::size_t network = 12, gps = 40, tripLogs = 76;
    std::size_t firstLogHeader = 80;
    std::size_t artery = 0, diagram = 0, annotations = 0, arterial = 0, intersection = 0;

    // Steps past every trip log as the writer lays them out, then past the first artery's 20 bytes
    // of window placement, its 212 + 2 bytes of diagram parameters and its annotations, ending at
    // the first artery's first intersection.
    explicit TSampleLayout(const TNetwork &n)
    {
        std::size_t at = tripLogs + 4;
        for (std::size_t i = 0; i < n.TripLogs.size(); ++i)
            at += 124 + 4 + 24 * n.TripLogs.at(i).Points.size();
        artery = at;
        diagram = artery + 20;
        annotations = diagram + 212 + 2;
        at = annotations;
        for (const TDiagramAnnotation &a : ArteryByNumber(n, 1)->Annotations)
            at += 40 + a.RichText.size();
        arterial = at;
        intersection = arterial + 160 + 2;
    }
};

TEST(StreamClearing, VersionTwelveClearsTheFieldsItDidNotHave)
{
    TNetwork original;
    FillSampleNetwork(original);
    std::vector<std::uint8_t> bytes = Written(original, 13);
    // Only the version digit changes, so the stream still carries version-13 content; reading it
    // as 12 shows which fields the reader clears or resets.
    bytes[11] = '2'; // the same stream, labelled as version 12

    TNetwork read;
    TScriptedPrompter prompter;
    ASSERT_TRUE(ReadInto(bytes, 12, TReadMode::Open, read, prompter).Complete);

    // Fields version 12 lacks come back zero, or at a set default such as Visible and Shown of 1,
    // while fields it has keep the sample's values.
    EXPECT_EQ(read.Parameters.Zoom, 0);
    EXPECT_EQ(read.Parameters.WindowState, 0);
    EXPECT_EQ(read.Parameters.Rect, (std::array<std::int32_t, 4> {}));
    EXPECT_EQ(read.Parameters.CycleLength, original.Parameters.CycleLength);
    EXPECT_EQ(read.GPSSync.SatFlowBase, 0);
    EXPECT_EQ(read.GPSSync.SynchDirection, original.GPSSync.SynchDirection);
    EXPECT_EQ(read.TripLogs.at(0).Header.Type, TripNeither);
    EXPECT_EQ(read.TripLogs.at(0).Header.CustomColor, 0);
    EXPECT_EQ(read.TripLogs.at(0).Header.Downloaded, 0);
    EXPECT_EQ(read.TripLogs.at(0).Header.Visible, 1);

    const TDiagramArterial &artery = *ArteryByNumber(read, 1);
    EXPECT_FALSE(artery.DiagramParms.BothRingsAllCycles);
    EXPECT_EQ(artery.ArterialParms.OptimizeReference, 0);
    EXPECT_EQ(artery.ArterialParms.ShowClipBand, (std::array<bool, 4> {}));
    EXPECT_EQ(artery.Annotations.at(0).Transparent, 0);
    EXPECT_EQ(artery.Annotations.at(0).Shown, 1);
    EXPECT_EQ(IntersectionByNumber(artery, 1)->ForwardDirection, 0);
    EXPECT_TRUE(IntersectionByNumber(artery, 1)->OffsetForSideStreet);
}

TEST(StreamClearing, VersionElevenClearsTheFieldsItDidNotHave)
{
    TNetwork original;
    FillSampleNetwork(original);
    std::vector<std::uint8_t> bytes = Written(original, 11);
    // Network-view zoom and state: written as zero, but older writers left anything there.
    bytes[12 + 10] = 7;
    bytes[12 + 11] = 2;
    // Offset 24 + 20 + 1 lies past the header, the 12-byte version-11 network record and the
    // artery's 20 bytes, one byte into the diagram parameters; the byte written there is 1, yet
    // the read must clear the field.
    ASSERT_EQ(bytes[24 + 20 + 1], 1) << "the held BothRingsAllCycles is written as it is";

    TNetwork read;
    TScriptedPrompter prompter;
    ASSERT_TRUE(ReadInto(bytes, 11, TReadMode::Open, read, prompter).Complete);
    EXPECT_EQ(read.Parameters.Zoom, 0);
    EXPECT_EQ(read.Parameters.WindowState, 0);
    // Version 11 streams carry no synchronisation, trip logs, annotations or measurements, so all
    // come back empty or default.
    EXPECT_EQ(read.GPSSync, GPSSynchronization {});
    EXPECT_EQ(read.TripLogs.size(), 0u);
    const TDiagramArterial &artery = *ArteryByNumber(read, 1);
    EXPECT_FALSE(artery.DiagramParms.BothRingsAllCycles);
    EXPECT_EQ(artery.ArterialParms.OptimizeReference, 0);
    EXPECT_TRUE(artery.Annotations.empty());
    EXPECT_TRUE(IntersectionByNumber(artery, 1)->Measurements.empty());
}

TEST(StreamClearing, PadsAreIgnoredOnReadAndWrittenAsZero)
{
    TNetwork original;
    FillSampleNetwork(original);
    const std::vector<std::uint8_t> clean = Written(original, 13);
    const TSampleLayout at(original);
    std::vector<std::uint8_t> dirty = clean;
    // Approach records start 156 bytes into the intersection record at a step of 284 bytes, as the
    // split-phasing test also uses, so 283 is the first approach's last byte.
    const std::size_t approach0 = at.intersection + 156;
    const std::size_t pads[] = {
        at.artery + 17,
        at.artery + 19, // window placement
        at.diagram + 2,
        at.diagram + 165,
        at.diagram + 195, // diagram parameters
        at.diagram + 4 + 37,
        at.diagram + 4 + 3 * 40 + 39, // font pads
        at.diagram + 211, // end of diagram parameters
        at.arterial + 127,
        at.arterial + 148,
        at.arterial + 159, // arterial parameters
        approach0 + 283,
        approach0 + 4 + 30,
        approach0 + 4 + 31, // approach, movement
        approach0 + 136 + 10,
        approach0 + 136 + 47, // lane group
        at.intersection + 1292 + 9,
        at.intersection + 1390, // band entry, intersection
        at.intersection + 1407,
        at.intersection + 1 + 40, // tail of the name
        at.firstLogHeader + 116,
        at.firstLogHeader + 123, // trip-log reserve
        at.annotations + 18,
        at.annotations + 35, // annotation reserve
        at.gps + 20,
        at.gps + 35, // synchronisation reserve
    };
    // Each pad must be zero as written and is then set to 0xA5; if the reader kept any of them,
    // the re-written stream would differ from the clean one.
    for (std::size_t i = 0; i < std::size(pads); ++i) {
        ASSERT_EQ(dirty[pads[i]], 0) << "byte " << pads[i] << " is not zero in a written stream";
        dirty[pads[i]] = 0xA5;
    }

    TNetwork read;
    TScriptedPrompter prompter;
    ASSERT_TRUE(ReadInto(dirty, 13, TReadMode::Open, read, prompter).Complete);
    EXPECT_EQ(Written(read, 13), clean);
}

TEST(StreamDownConversion, VersionTwelveWritesNoTimeLocationAndAtMostFourCycles)
{
    TNetwork network;
    FillSampleNetwork(network);
    const std::vector<std::uint8_t> bytes = Written(network, 12);
    const TSampleLayout at(network);
    // Version 12 writes DtTimeSpace for the sample's time-location diagram, and 3 in place of its
    // vertical scale of 6.
    EXPECT_EQ(bytes[at.diagram + 0], DtTimeSpace);
    EXPECT_EQ(bytes[at.diagram + 192], 3);
    // What the document holds is not changed by writing.
    EXPECT_EQ(ArteryByNumber(network, 1)->DiagramParms.DiagramType, DtTimeLocation);
    EXPECT_EQ(ArteryByNumber(network, 1)->DiagramParms.AutoVScale, 6);
    // A version-13 write of the same document still has 6 at that byte.
    EXPECT_EQ(Written(network, 13)[at.diagram + 192], 6);

    TNetwork read;
    TScriptedPrompter prompter;
    // Reading back gives the converted values, not the document's.
    ReadInto(bytes, 12, TReadMode::Open, read, prompter);
    EXPECT_EQ(ArteryByNumber(read, 1)->DiagramParms.DiagramType, DtTimeSpace);
    EXPECT_EQ(ArteryByNumber(read, 1)->DiagramParms.AutoVScale, 3);
}

TEST(StreamDownConversion, VersionElevenWritesSplitPhasingAsLeadAndLag)
{
    TNetwork network;
    FillSampleNetwork(network);
    const IntersectionLink &first = *IntersectionByNumber(*ArteryByNumber(network, 1), 1);
    // The sample's split phasing on approaches 2 and 3, which version 11 writes as plain lead and
    // lag.
    ASSERT_EQ(first.Approaches[2].LeftPhaseSeq, LpSplitLag);
    ASSERT_EQ(first.Approaches[3].LeftPhaseSeq, LpSplitLead);

    const std::vector<std::uint8_t> bytes = Written(network, 11);
    // Start of the first intersection in a version-11 stream: 12 + 12 + 20 + 196 + 144 + 2 = 386;
    // the four approach records begin 156 bytes in, 284 bytes apart.
    const std::size_t intersection = 12 + 12 + 20 + 196 + 144 + 2;
    EXPECT_EQ(bytes[intersection + 156 + 0 * 284], LpLeadLag);
    EXPECT_EQ(bytes[intersection + 156 + 1 * 284], LpLag);
    EXPECT_EQ(bytes[intersection + 156 + 2 * 284], LpLag);
    EXPECT_EQ(bytes[intersection + 156 + 3 * 284], LpLead);
    // Only the bytes are converted; the document keeps LpSplitLead.
    EXPECT_EQ(first.Approaches[3].LeftPhaseSeq, LpSplitLead);
}

// A network of three arteries, each with two intersections whose slots name themselves.
void FillThreeArteries(TNetwork &network)
{
    // Every slot of intersection i in artery n holds {n, i}, so after a merge it shows whether
    // links of the arteries already there were left alone.
    for (int n = 1; n <= 3; ++n) {
        auto artery = std::make_unique<TDiagramArterial>();
        for (int i = 1; i <= 2; ++i) {
            auto x = std::make_unique<IntersectionLink>();
            x->Links.fill({static_cast<std::uint16_t>(n), static_cast<std::uint16_t>(i)});
            artery->appendIntersection(std::move(x));
        }
        network.appendArtery(std::move(artery));
    }
}

TEST(StreamMerge, MergedArteriesFollowTheExistingOnesWithTheirLinksRenumbered)
{
    TNetwork source;
    FillSampleNetwork(source);
    // Tie the first intersections of the two arteries in the ring of kind 0.
    IntersectionByNumber(*ArteryByNumber(source, 1), 1)->Links[0] = {2, 1};
    IntersectionByNumber(*ArteryByNumber(source, 2), 1)->Links[0] = {1, 1};
    const std::vector<std::uint8_t> bytes = Written(source, 13);

    TNetwork network;
    FillThreeArteries(network);
    network.Parameters.CycleLength = source.Parameters.CycleLength;
    TScriptedPrompter prompter;
    const TStreamReadResult result = ReadInto(bytes, 13, TReadMode::Merge, network, prompter);

    ASSERT_TRUE(result.Complete);
    // The merged arteries start after the three already there, at number 4.
    EXPECT_EQ(result.FirstArtery, 4);
    ASSERT_EQ(ArteryCount(network), 5);
    EXPECT_TRUE(prompter.Choices.empty()) << "equal cycle lengths need no question";
    EXPECT_TRUE(network.Modified);
    // Links are shifted by the three arteries already there: {2, 1} becomes {5, 1} and {1, 1}
    // becomes {4, 1}.
    EXPECT_EQ(IntersectionByNumber(*ArteryByNumber(network, 4), 1)->Links[0], (LinkRef {5, 1}));
    EXPECT_EQ(IntersectionByNumber(*ArteryByNumber(network, 5), 1)->Links[0], (LinkRef {4, 1}));
    EXPECT_EQ(IntersectionByNumber(*ArteryByNumber(network, 4), 2)->Links[1], (LinkRef {4, 2}));
    EXPECT_EQ(IntersectionByNumber(*ArteryByNumber(network, 5), 2)->Links[2], (LinkRef {5, 2}));
    // The existing arteries keep their slots and the network its records.
    EXPECT_EQ(IntersectionByNumber(*ArteryByNumber(network, 3), 2)->Links[0], (LinkRef {3, 2}));
    // The network keeps its own parameters, while the source's trip logs are added, so the counts
    // match.
    EXPECT_EQ(network.Parameters.ActiveDiagram, 0);
    EXPECT_EQ(network.TripLogs.size(), source.TripLogs.size());
}

TEST(StreamMerge, AnotherCycleLengthAsksWhichToKeep)
{
    TNetwork source;
    FillSampleNetwork(source); // 96 s
    const std::vector<std::uint8_t> bytes = Written(source, 13);

    // Choice 0 keeps the existing 120 s and choice 1 takes the merged 96 s; either way the
    // reported ratio is merged over existing, 96 / 120 = 0.8.
    for (const int choice : {0, 1}) {
        TNetwork network;
        FillThreeArteries(network);
        network.Parameters.CycleLength = 120.0f;
        TScriptedPrompter prompter;
        prompter.ChoiceAnswers = {choice};
        const TStreamReadResult result = ReadInto(bytes, 13, TReadMode::Merge, network, prompter);

        ASSERT_EQ(prompter.Choices.size(), 1u);
        const TChoice &asked = prompter.Choices[0];
        EXPECT_EQ(asked.Title, "Select cycle length");
        EXPECT_EQ(asked.Text,
                  "The cycle length of the diagram(s) being pasted or merged is not "
                  "the same as the current cycle length. Which cycle length would "
                  "you like to use?");
        EXPECT_EQ(asked.GroupCaption, "Use Cycle Length of");
        EXPECT_EQ(asked.Options,
                  (std::vector<std::string> {"120 sec (existing diagram)",
                                             "96 sec (merged or pasted diagram)"}));
        // The existing cycle is offered first and is the default.
        EXPECT_EQ(asked.DefaultIndex, 0);
        EXPECT_DOUBLE_EQ(result.CycleRatio, 96.0 / 120.0);
        EXPECT_EQ(result.MergedCycleChosen, choice == 1);
        EXPECT_EQ(network.Parameters.CycleLength, choice == 1 ? 96.0f : 120.0f);
    }
}

TEST(StreamMerge, ADoubleCycleKeptAsItIsMakesTheMergedIntersectionsDouble)
{
    TNetwork source;
    FillSampleNetwork(source);
    // Twice the 60 s set below, with every intersection at AcFull and no split fixed.
    source.Parameters.CycleLength = 120.0f;
    for (const auto &artery : source.arteries())
        for (const auto &x : artery->intersections()) {
            x->AdjustedCycle = AcFull;
            for (ApproachRecord &a : x->Approaches)
                for (MovementRecord &m : a.Movements)
                    m.SplitFixed = false;
        }
    const std::vector<std::uint8_t> bytes = Written(source, 13);

    TNetwork network;
    FillThreeArteries(network);
    network.Parameters.CycleLength = 60.0f;
    TScriptedPrompter prompter;
    // Keeping 60 s makes the merged intersections, written at 120 s, run as AcDouble so their
    // effective cycle stays 120 s; the single Yes/No question about speeds is answered No.
    prompter.ChoiceAnswers = {0}; // keep 60 s
    prompter.Answers = {TAnswer::No}; // keep the speeds
    const TStreamReadResult result = ReadInto(bytes, 13, TReadMode::Merge, network, prompter);
    ASSERT_TRUE(result.Complete);
    EXPECT_EQ(network.Parameters.CycleLength, 60.0f);

    ASSERT_EQ(prompter.Asked.size(), 1u);
    EXPECT_EQ(prompter.Asked[0].Text,
              "You have changed the cycle length.\r\nWould you like to "
              "change all speeds proportionately to preserve coordination?");
    const IntersectionLink &merged = *IntersectionByNumber(*ArteryByNumber(network, 4), 1);
    const IntersectionLink &stored = *IntersectionByNumber(*ArteryByNumber(source, 1), 1);
    EXPECT_EQ(merged.AdjustedCycle, AcDouble);
    EXPECT_EQ(merged.Approaches, stored.Approaches) << "no split or speed changes";
    EXPECT_EQ(EffectiveCycle(network, merged), 120.0f);
    EXPECT_EQ(IntersectionByNumber(*ArteryByNumber(network, 1), 1)->AdjustedCycle, AcFull)
        << "the arteries that were there keep their cycle";
}

TEST(StreamMerge, ChoosingTheMergedCycleRescalesTheArteriesThatWereThere)
{
    TNetwork source;
    FillSampleNetwork(source); // 96 s
    const std::vector<std::uint8_t> bytes = Written(source, 13);

    TNetwork network;
    FillThreeArteries(network);
    network.Parameters.CycleLength = 120.0f;
    // Each existing intersection gets a speed of 30 on approach 0, so the rescale can be traced.
    for (const auto &artery : network.arteries())
        for (const auto &x : artery->intersections())
            x->Approaches[0].Speed = 30.0f;
    TScriptedPrompter prompter;
    prompter.ChoiceAnswers = {1}; // take 96 s
    prompter.Answers = {TAnswer::Yes}; // scale the speeds
    ReadInto(bytes, 13, TReadMode::Merge, network, prompter);
    // Choosing 96 s makes it the network's cycle, and the existing speed of 30 becomes 30 * 120 /
    // 96 = 37.5.
    EXPECT_EQ(network.Parameters.CycleLength, 96.0f);
    // The existing arteries go from 120 s to 96 s: speeds * 120 / 96.
    EXPECT_FLOAT_EQ(IntersectionByNumber(*ArteryByNumber(network, 2), 1)->Approaches[0].Speed,
                    37.5f);
    EXPECT_EQ(IntersectionByNumber(*ArteryByNumber(network, 4), 1)->Approaches[0].Speed,
              IntersectionByNumber(*ArteryByNumber(source, 1), 1)->Approaches[0].Speed)
        << "the merged arteries keep their own";
}

TEST(StreamMerge, IntoABlankNetworkAdoptsTheNetworkRecords)
{
    TNetwork source;
    FillSampleNetwork(source);
    const std::vector<std::uint8_t> bytes = Written(source, 13);

    TNetwork network;
    // A network whose one artery has no intersections counts as blank: the source's parameters and
    // synchronisation are taken with no cycle question, and the empty artery stays as number 1.
    network.appendArtery(std::make_unique<TDiagramArterial>()); // one artery, no intersections
    TScriptedPrompter prompter;
    ReadInto(bytes, 13, TReadMode::Merge, network, prompter);
    EXPECT_TRUE(prompter.Choices.empty());
    EXPECT_EQ(network.Parameters, source.Parameters);
    EXPECT_EQ(network.GPSSync, source.GPSSync);
    EXPECT_EQ(ArteryCount(network), 3);
    // Links shift by the one artery already there, so the sample's {1, 1} becomes {2, 1}.
    EXPECT_EQ(IntersectionByNumber(*ArteryByNumber(network, 2), 1)->Links[0], (LinkRef {2, 1}));
}

TEST(StreamRead, OuterThroughBandsStartAtTheEndsOfEachArtery)
{
    TNetwork source;
    FillSampleNetwork(source);
    TDiagramArterial &artery = *ArteryByNumber(source, 1);
    artery.intersections().front()->Bands[0][0].BandAction = BATaper;
    artery.intersections().back()->Bands[1][0].BandAction = BAStop;
    artery.intersections()[1]->Bands[0][0].BandAction = BAClip;

    TNetwork read;
    TScriptedPrompter prompter;
    ReadInto(Written(source, 13), 13, TReadMode::Open, read, prompter);
    const TDiagramArterial &got = *ArteryByNumber(read, 1);
    // On read, the first intersection's entry is set to BAStart whatever was written, while the
    // last one's BAStop and the middle one's BAClip come back as written.
    EXPECT_EQ(got.intersections().front()->Bands[0][0].BandAction, BAStart);
    EXPECT_EQ(got.intersections().back()->Bands[1][0].BandAction, BAStop);
    EXPECT_EQ(got.intersections()[1]->Bands[0][0].BandAction, BAClip);
}

TEST(StreamRead, ArteryDirectionComesFromItsIntersectionsWhenNotACompassDirection)
{
    TNetwork source;
    FillSampleNetwork(source);
    TDiagramArterial &artery = *ArteryByNumber(source, 2);
    // DirRight is not a compass direction, so the reader takes the artery's direction from its
    // intersections, here DirSouth; the first artery keeps DirEast.
    artery.ArterialParms.ForwardDirection = DirRight;
    for (const auto &x : artery.intersections())
        x->ForwardDirection = DirSouth;

    TNetwork read;
    TScriptedPrompter prompter;
    ReadInto(Written(source, 13), 13, TReadMode::Open, read, prompter);
    EXPECT_EQ(ArteryByNumber(read, 2)->ArterialParms.ForwardDirection, DirSouth);
    EXPECT_EQ(ArteryByNumber(read, 1)->ArterialParms.ForwardDirection, DirEast);
}

TEST(StreamRead, OnlyTheNetworkRecordsOpenAsAnEmptyNetwork)
{
    TNetwork source;
    FillSampleNetwork(source);
    // Only the network, synchronisation and trip-log records are left to write.
    source.clearArteries();
    TNetwork read;
    TScriptedPrompter prompter;
    const TStreamReadResult result =
        ReadInto(Written(source, 13), 13, TReadMode::Open, read, prompter);
    EXPECT_TRUE(result.Complete);
    EXPECT_EQ(ArteryCount(read), 0);
    EXPECT_EQ(read.Parameters.CycleLength, 96.0f);
    EXPECT_EQ(read.TripLogs.size(), 2u);
}

TEST(StreamRead, AnArteryWithoutIntersectionsSavesAndLoads)
{
    TNetwork network;
    // An active diagram of 1 must survive with a single artery that has no intersections.
    network.Parameters.ActiveDiagram = 1;
    network.appendArtery(std::make_unique<TDiagramArterial>());
    TNetwork read;
    TScriptedPrompter prompter;
    EXPECT_TRUE(ReadInto(Written(network, 13), 13, TReadMode::Open, read, prompter).Complete);
    ASSERT_EQ(ArteryCount(read), 1);
    EXPECT_EQ(IntersectionCount(*ArteryByNumber(read, 1)), 0);
    EXPECT_EQ(read.Parameters.ActiveDiagram, 1);
}

TEST(StreamRead, ACutStreamKeepsWhatWasReadCompletely)
{
    TNetwork source;
    FillSampleNetwork(source);
    const std::vector<std::uint8_t> bytes = Written(source, 13);
    // The length of this artery's last intersection, 1408 + 2 bytes plus 56 per measurement, is
    // counted back from the end of the stream.
    const TDiagramArterial &second = *ArteryByNumber(source, 2);
    // The last intersection of the second artery, with its measurements.
    const std::size_t secondIntersectionStart =
        bytes.size() - (1408 + 2 + 56 * second.intersections()[1]->Measurements.size());

    // An intersection whose record was read stays, without the measurements that were cut.
    struct Case
    {
        std::size_t length;
        int arteries;
        int intersectionsOfLast;
        std::size_t measurementsOfLast;
    };
    // An intersection whose record is cut is dropped; one whose record is whole stays, but without
    // measurements if the cut falls in its count or its measurement list. A cut exactly at an
    // intersection's start leaves nothing partial, yet the stream still falls short of the stated
    // count.
    const Case cases[] = {
        {secondIntersectionStart + 700, 2, 1, 1}, // inside the last intersection
        {secondIntersectionStart + 1409, 2, 2, 0}, // inside its measurement count
        {bytes.size() - 1, 2, 2, 0}, // inside its last measurement
        {secondIntersectionStart, 2, 1, 1}, // a whole number of intersections, but too few
    };
    for (const Case &c : cases) {
        std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(c.length));
        TNetwork read;
        TScriptedPrompter prompter;
        const TStreamReadResult result = ReadInto(cut, 13, TReadMode::Open, read, prompter);
        EXPECT_FALSE(result.Complete) << "cut at " << c.length;
        EXPECT_EQ(ArteryCount(read), c.arteries) << "cut at " << c.length;
        const TDiagramArterial &last = *ArteryByNumber(read, c.arteries);
        EXPECT_EQ(IntersectionCount(last), c.intersectionsOfLast) << "cut at " << c.length;
        EXPECT_EQ(IntersectionByNumber(last, c.intersectionsOfLast)->Measurements.size(),
                  c.measurementsOfLast)
            << "cut at " << c.length;
        EXPECT_TRUE(prompter.Asked.empty()) << "the stream reader itself tells nothing";
    }
}

TEST(StreamRead, ACutArteryHeaderDropsThatArtery)
{
    TNetwork source;
    FillSampleNetwork(source);
    const std::vector<std::uint8_t> bytes = Written(source, 13);
    const TSampleLayout at(source);
    // Starts at artery 1's first intersection and adds each of its intersections, 1408 + 2 + 56
    // per measurement, to reach the second artery's start.
    std::size_t secondArtery = at.intersection;
    for (const auto &x : ArteryByNumber(source, 1)->intersections())
        secondArtery += 1408 + 2 + 56 * x->Measurements.size();

    // Cuts inside the second artery's window placement, inside its diagram parameters, and 3 bytes
    // past those; each drops that artery whole while the first keeps its three intersections.
    for (const std::size_t length :
         {secondArtery + 10, secondArtery + 20 + 100, secondArtery + 20 + 212 + 3}) {
        std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(length));
        TNetwork read;
        TScriptedPrompter prompter;
        EXPECT_FALSE(ReadInto(cut, 13, TReadMode::Open, read, prompter).Complete);
        EXPECT_EQ(ArteryCount(read), 1) << "cut at " << length;
        EXPECT_EQ(IntersectionCount(*ArteryByNumber(read, 1)), 3);
    }
}

TEST(StreamRead, ImpossibleCountsEndTheReadInsteadOfAllocating)
{
    TNetwork source;
    FillSampleNetwork(source);
    const TSampleLayout at(source);
    struct Case
    {
        const char *what;
        std::size_t offset;
        std::int32_t value;
    };
    // Counts and lengths far beyond what the remaining bytes could hold, or negative; the read
    // must stop incomplete rather than allocate for them.
    const Case cases[] = {
        {"trip-log count", at.tripLogs, 0x7FFFFFFF},
        {"negative trip-log count", at.tripLogs, -1},
        {"reading count", at.firstLogHeader + 124, 0x7FFFFFF0},
        {"annotation text length", at.annotations + 36, 0x7FFFFFFF},
        {"negative annotation text length", at.annotations + 36, -5},
    };
    for (const Case &c : cases) {
        std::vector<std::uint8_t> bytes = Written(source, 13);
        // Copies the value in the machine's byte order over the four bytes at the offset.
        std::memcpy(bytes.data() + c.offset, &c.value, 4);
        TNetwork read;
        TScriptedPrompter prompter;
        EXPECT_FALSE(ReadInto(bytes, 13, TReadMode::Open, read, prompter).Complete) << c.what;
    }
}

TEST(StreamRead, MergeOfACutStreamStillRenumbersTheLinksItRead)
{
    TNetwork source;
    FillSampleNetwork(source);
    std::vector<std::uint8_t> bytes = Written(source, 13);
    // The read ends incomplete, yet the arteries and links read so far are still appended and
    // renumbered, and the network is marked modified.
    bytes.resize(bytes.size() - 10);

    TNetwork network;
    FillThreeArteries(network);
    network.Parameters.CycleLength = source.Parameters.CycleLength;
    TScriptedPrompter prompter;
    network.Modified = false;
    EXPECT_FALSE(ReadInto(bytes, 13, TReadMode::Merge, network, prompter).Complete);
    EXPECT_TRUE(network.Modified);
    ASSERT_EQ(ArteryCount(network), 5);
    // The sample's {1, 1}, shifted by the three arteries already there.
    EXPECT_EQ(IntersectionByNumber(*ArteryByNumber(network, 4), 1)->Links[0], (LinkRef {4, 1}));
    EXPECT_EQ(IntersectionByNumber(*ArteryByNumber(network, 5), 1)->Links[0], (LinkRef {5, 1}));
}

TEST(StreamWrite, OneArteryIsWrittenAloneForTheClipboard)
{
    TNetwork network;
    FillSampleNetwork(network);
    const TDiagramArterial &second = *ArteryByNumber(network, 2);
    // The third argument limits the stream to that one artery, which reads back as a network of
    // one.
    const std::vector<std::uint8_t> bytes = Written(network, 13, &second);

    TNetwork read;
    TScriptedPrompter prompter;
    ASSERT_TRUE(ReadInto(bytes, 13, TReadMode::Open, read, prompter).Complete);
    ASSERT_EQ(ArteryCount(read), 1);
    EXPECT_EQ(ArteryByNumber(read, 1)->ArterialParms, second.ArterialParms);
    EXPECT_EQ(IntersectionCount(*ArteryByNumber(read, 1)), IntersectionCount(second));
}

TEST(StreamWrite, WindowPositionsAreNeverWrittenNegative)
{
    TNetwork network;
    FillSampleNetwork(network);
    TDiagramArterial &artery = *ArteryByNumber(network, 1);
    // Negative left and top; the checks read the first three 4-byte values of the artery's window
    // placement.
    artery.WindowPlacement = {-30, -4, 500, 300, 0};
    const TSampleLayout at(network);
    const std::vector<std::uint8_t> bytes = Written(network, 13);
    std::int32_t left = 0, top = 0, width = 0;
    std::memcpy(&left, bytes.data() + at.artery, 4);
    std::memcpy(&top, bytes.data() + at.artery + 4, 4);
    std::memcpy(&width, bytes.data() + at.artery + 8, 4);
    // Negatives are written as 0 and other values as they are, while the document keeps -30.
    EXPECT_EQ(left, 0);
    EXPECT_EQ(top, 0);
    EXPECT_EQ(width, 500);
    EXPECT_EQ(artery.WindowPlacement.Left, -30);
}

} // namespace
} // namespace korva::test
