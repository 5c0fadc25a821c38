// korva link, run as a user runs it.

#include "CliFixture.h"
#include "files/DiagramFile.h"
#include "model/Defaults.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace korva::test {
namespace {

// Tests korva link by building a two-artery diagram with the diagram-file functions, running the
// command line through korva(), and reading the written file back. writeCrossing builds the input
// and read() reopens any file a test wrote. Each test writes In.Dgm, runs korva, and then checks
// the exit code, the JSON on stdout, stderr and the output file. Tests whose run must fail also
// check that no Out.Dgm was created.
class LinkCliTest : public TKorvaCliFixture
{
protected:
    // An east-bound and a north-bound artery of three intersections; 1.2 and
    // 2.3 carry ID number 7, and 1.2's east-bound through has a yellow of 4.5 s.
    void writeCrossing(const std::string &name) const
    {
        TNetwork network;
        ResetNetwork(network);
        const TPreferences prefs;
        // Artery a gets directions[a], so artery 1 runs east and artery 2 runs north.
        const std::uint8_t directions[] = {DirEast, DirNorth};
        for (int a = 0; a < 2; ++a) {
            TDiagramArterial &artery = NewArtery(network, prefs);
            artery.ArterialParms.DiagramName = a == 0 ? "Main Street" : "First Avenue";
            artery.ArterialParms.ForwardDirection = directions[a];
            AddNewIntersections(network, artery, 3, prefs);
        }
        // Artery 1's intersection 2 and artery 2's intersection 3 are the pair made to share ID 7,
        // which is what --by-id looks for.
        IntersectionLink &east = *IntersectionByNumber(*ArteryByNumber(network, 1), 2);
        IntersectionLink &north = *IntersectionByNumber(*ArteryByNumber(network, 2), 3);
        east.IDNumber = north.IDNumber = 7;
        east.IntersectName = "Oak";
        north.IntersectName = "Oak Corner";
        // Only the east copy gets this yellow, so finding it on the north copy after linking shows
        // that timing was copied across.
        east.Approaches[0].Movements[MvThrough].SplitYellow = 4.5f;
        TScriptedPrompter prompter;
        ASSERT_TRUE(SaveDiagramFile(path(name), network, CurrentDiagramVersion, prompter).Saved);
    }

    TNetwork read(const std::string &name) const
    {
        TNetwork network;
        TScriptedPrompter prompter;
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // returning void; the checks on the returned network then report the failure.
        EXPECT_TRUE(OpenDiagramFile(path(name), TReadMode::Open, network, prompter, TPreferences {})
                        .Opened);
        return network;
    }
};

TEST_F(LinkCliTest, ByIdTiesEqualNumbersAndSaves)
{
    writeCrossing("In.Dgm");
    const TRun run = korva({"--default-prefs", "link", path("In.Dgm").string(), "--by-id", "--out",
                            path("Out.Dgm").string()});
    // run.err is streamed on failure so that a refused run shows korva's own message.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // stdout is a JSON report; Linked is 1 for the one pair sharing ID 7.
    EXPECT_EQ(nlohmann::json::parse(run.out)["Linked"], 1);
    EXPECT_NE(run.err.find("These intersections have the same ID number, but their diagrams "
                           "are not linked:\n\tOak of Main Street\n\tOak Corner of First "
                           "Avenue\n"),
              std::string::npos)
        << run.err;

    const TNetwork network = read("Out.Dgm");
    ASSERT_EQ(ArteryCount(network), 2);
    const IntersectionLink &east = *IntersectionByNumber(*ArteryByNumber(network, 1), 2);
    const IntersectionLink &north = *IntersectionByNumber(*ArteryByNumber(network, 2), 3);
    // Links are {artery, intersection}: each of the pair now links everything to the other, while
    // 1.2's all-timings link still names 1.2 itself.
    EXPECT_EQ(east.Links[LinkEverything], (LinkRef {2, 3}));
    EXPECT_EQ(north.Links[LinkEverything], (LinkRef {1, 2}));
    EXPECT_EQ(east.Links[LinkAllTimings], (LinkRef {1, 2}));
    // The east-bound approach of the north-bound copy is approach 3.
    EXPECT_EQ(north.Approaches[3].Movements[MvThrough].SplitYellow, 4.5f);
    // The input is left as it was.
    const TNetwork input = read("In.Dgm");
    // An unlinked intersection names itself, so {1, 2} here shows In.Dgm was not rewritten even
    // though Out.Dgm was.
    EXPECT_EQ(IntersectionByNumber(*ArteryByNumber(input, 1), 2)->Links[LinkEverything],
              (LinkRef {1, 2}));
}

TEST_F(LinkCliTest, WithoutAModeNothingIsWritten)
{
    writeCrossing("In.Dgm");
    const TRun run = korva(
        {"--default-prefs", "link", path("In.Dgm").string(), "--out", path("Out.Dgm").string()});
    // Exactly 2 is expected here, unlike the missing-file case below, where any nonzero code
    // passes.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_FALSE(std::filesystem::exists(path("Out.Dgm")));
}

TEST_F(LinkCliTest, AMissingFileFails)
{
    const TRun run = korva({"--default-prefs", "link", path("None.Dgm").string(), "--by-id",
                            "--out", path("Out.Dgm").string()});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_FALSE(std::filesystem::exists(path("Out.Dgm")));
}

} // namespace
} // namespace korva::test
