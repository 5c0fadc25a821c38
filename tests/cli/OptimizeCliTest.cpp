// korva optimize, run as a user runs it: each method's report, what it may
// and may not change in the file it writes, and its refusals.

#include "CliFixture.h"
#include "files/DiagramFile.h"
#include "support/RandomArtery.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace korva::test {
namespace {

using nlohmann::json;

// Tests korva optimize on a saved diagram of two random six-signal arteries, the second one-way.
// SetUp writes In.Dgm once per test, optimize() runs the command with that input and Out.Dgm as
// output, and read() reopens either file. The method test runs every method in turn against the
// same input and checks the JSON report against the written file. It uses ExpectTimingKept to
// confirm that only offsets and left phase sequences could have moved. The refusal tests check the
// exit code, the exact message on stderr and that Out.Dgm was never created.
class OptimizeCliTest : public TKorvaCliFixture
{
protected:
    // Two arteries of six signals: the first two-way, the second one-way.
    void SetUp() override
    {
        // The base fixture's setup runs first, before path() is used to save the input.
        TKorvaCliFixture::SetUp();
        TNetwork network;
        AddRandomArtery(network, {6, 3});
        // AddRandomArtery returns the artery it added, so that artery can be made one-way in
        // place.
        AddRandomArtery(network, {6, 4}).ArterialParms.OneWay = 1;
        TScriptedPrompter prompter;
        ASSERT_TRUE(
            SaveDiagramFile(path("In.Dgm"), network, CurrentDiagramVersion, prompter).Saved);
    }

    TNetwork read(const std::string &name) const
    {
        TNetwork network;
        TScriptedPrompter prompter;
        // EXPECT rather than ASSERT, because gtest's ASSERT macros cannot be used in a function
        // that returns a value.
        EXPECT_TRUE(OpenDiagramFile(path(name), TReadMode::Open, network, prompter, TPreferences {})
                        .Opened);
        return network;
    }

    TRun optimize(std::vector<std::string> args) const
    {
        // The caller's arguments go between the input and the output; for example {"--artery",
        // "2"} becomes --default-prefs optimize In.Dgm --artery 2 --out Out.Dgm.
        args.insert(args.begin(), {"--default-prefs", "optimize", path("In.Dgm").string()});
        args.insert(args.end(), {"--out", path("Out.Dgm").string()});
        return korva(args);
    }
};

// What no method may change: cycle, splits, distances, speeds, reference points.
void ExpectTimingKept(const TNetwork &in, const TNetwork &out)
{
    // Offsets are left out of the comparison because moving them is what the methods do; every
    // approach must still keep its speed and all its movements.
    EXPECT_EQ(in.Parameters.CycleLength, out.Parameters.CycleLength);
    // ASSERT, because the loops index out's arteries by in's numbers; in a void helper, ASSERT
    // only returns from the helper.
    ASSERT_EQ(ArteryCount(in), ArteryCount(out));
    for (int a = 1; a <= ArteryCount(in); ++a)
        for (int i = 1; i <= IntersectionCount(*ArteryByNumber(in, a)); ++i) {
            const IntersectionLink &x = *IntersectionByNumber(*ArteryByNumber(in, a), i);
            const IntersectionLink &y = *IntersectionByNumber(*ArteryByNumber(out, a), i);
            EXPECT_EQ(x.Distance, y.Distance);
            EXPECT_EQ(x.OffsetReference, y.OffsetReference);
            EXPECT_EQ(x.AdjustedCycle, y.AdjustedCycle);
            for (int k = 0; k < ApproachCount; ++k) {
                EXPECT_EQ(x.Approaches[k].Speed, y.Approaches[k].Speed);
                EXPECT_EQ(x.Approaches[k].Movements, y.Approaches[k].Movements);
            }
        }
}

// One method's command-line arguments and the report parts it must give: integer KeyIntersection
// and StableIntersection, a numeric Shift, and a Bandwidth.Optimum object.
struct MethodCase
{
    std::vector<std::string> Args;
    bool Key, Stable, Shift, Optimum;
};

TEST_F(OptimizeCliTest, EveryMethodReportsBeforeAndAfterAndKeepsTheTiming)
{
    // Args[1] is always the method name. Only transition may shift the other artery and has no
    // stable intersection, and only exact reports an optimum.
    const MethodCase cases[] = {
        {{"--method", "half-cycle", "--phase-sequences", "--sections", "3"},
         true,
         true,
         false,
         false},
        {{"--method", "fine-tune"}, false, true, false, false},
        {{"--method", "both"}, true, true, false, false},
        {{"--method", "exact", "--phase-sequences"}, false, true, false, true},
        {{"--method", "transition"}, false, false, true, false},
    };
    // The input is read once and each case writes Out.Dgm anew, so every comparison is of one
    // method's output against the unchanged input.
    const TNetwork in = read("In.Dgm");
    for (const MethodCase &c : cases) {
        std::vector<std::string> args {"--artery", "1"};
        args.insert(args.end(), c.Args.begin(), c.Args.end());
        const TRun run = optimize(args);
        // Tags any failure below with the method name; without it, the loop gives no clue which
        // case failed.
        SCOPED_TRACE(c.Args[1]);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const json report = json::parse(run.out);
        EXPECT_EQ(report["Method"], c.Args[1]);
        EXPECT_EQ(report["Artery"], 1);
        EXPECT_TRUE(report["Seconds"].is_number());
        EXPECT_EQ(report["KeyIntersection"].is_number_integer(), c.Key);
        EXPECT_EQ(report["StableIntersection"].is_number_integer(), c.Stable);
        EXPECT_EQ(report["Shift"].is_number(), c.Shift);
        EXPECT_EQ(report["Bandwidth"]["Optimum"].is_object(), c.Optimum);
        for (const char *when : {"Before", "After"}) {
            const json &b = report["Bandwidth"][when];
            // Total must equal Forward plus Reverse to within 0.0015, both before and after.
            EXPECT_NEAR(b["Total"].get<double>(),
                        b["Forward"].get<double>() + b["Reverse"].get<double>(), 0.0015);
        }
        if (c.Optimum) {
            const json &o = report["Bandwidth"]["Optimum"];
            // For exact, the reported optimum must match the bandwidth actually left after
            // optimizing, within 0.01.
            EXPECT_NEAR(o["Total"].get<double>(),
                        report["Bandwidth"]["After"]["Total"].get<double>(), 0.01);
            EXPECT_TRUE(o["Proven"].is_boolean());
            EXPECT_TRUE(o["TwoWay"].is_boolean());
        }

        const TNetwork out = read("Out.Dgm");
        ExpectTimingKept(in, out);
        const TDiagramArterial &before = *ArteryByNumber(in, 1);
        const TDiagramArterial &after = *ArteryByNumber(out, 1);
        const json &list = report["Intersections"];
        // The report lists all six intersections of artery 1 in order, numbered from 1, so entry i
        // - 1 is intersection i.
        ASSERT_EQ(list.size(), 6u);
        for (int i = 1; i <= 6; ++i) {
            const json &x = list[static_cast<std::size_t>(i - 1)];
            EXPECT_EQ(x["Number"], i);
            // Exact float equality: the report's offsets must be the very values held in the input
            // and output files.
            EXPECT_EQ(x["OffsetBefore"].get<float>(), IntersectionByNumber(before, i)->Offset);
            EXPECT_EQ(x["OffsetAfter"].get<float>(), IntersectionByNumber(after, i)->Offset);
            EXPECT_EQ(x["LeftPhaseSeqAfter"][0],
                      IntersectionByNumber(after, i)->Approaches[0].LeftPhaseSeq);
            EXPECT_EQ(x["LeftPhaseSeqAfter"][1],
                      IntersectionByNumber(after, i)->Approaches[1].LeftPhaseSeq);
        }
        if (c.Stable) {
            // StableIntersection is numbered from 1, so its entry is at stable - 1, and that
            // intersection's offset must come through unchanged.
            const int stable = report["StableIntersection"];
            EXPECT_EQ(list[static_cast<std::size_t>(stable - 1)]["OffsetAfter"],
                      list[static_cast<std::size_t>(stable - 1)]["OffsetBefore"]);
        }
        // Only the transition touches the other artery.
        EXPECT_EQ(IntersectionByNumber(*ArteryByNumber(out, 2), 2)->Offset
                      != IntersectionByNumber(*ArteryByNumber(in, 2), 2)->Offset,
                  c.Shift);
    }
}

TEST_F(OptimizeCliTest, OneWayArteryHasNoReverseBand)
{
    // Artery 2 is the one-way artery made in SetUp.
    const TRun run = optimize({"--artery", "2", "--method", "exact"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json report = json::parse(run.out);
    // A one-way artery reports Reverse as null rather than zero, and its optimum is not two-way.
    EXPECT_TRUE(report["Bandwidth"]["Before"]["Reverse"].is_null());
    EXPECT_TRUE(report["Bandwidth"]["After"]["Reverse"].is_null());
    EXPECT_EQ(report["Bandwidth"]["Optimum"]["TwoWay"], false);
    // The exact result must reach the optimum it reports, within 0.01.
    EXPECT_NEAR(report["Bandwidth"]["After"]["Total"].get<double>(),
                report["Bandwidth"]["Optimum"]["Total"].get<double>(), 0.01);
}

TEST_F(OptimizeCliTest, BadInputIsToldAndNothingWritten)
{
    struct Case
    {
        std::vector<std::string> Args;
        std::string Message;
    };
    // With two arteries the valid range is 1 to 2, so both 0 and 3 are refused; --sections is
    // tested just outside each end of 2 to 100.
    const Case cases[] = {
        {{"--artery", "3", "--method", "both"},
         "korva optimize: --artery must be a number from 1 to 2: 3\n"},
        {{"--artery", "0", "--method", "both"},
         "korva optimize: --artery must be a number from 1 to 2: 0\n"},
        {{"--artery", "1", "--method", "fast"},
         "korva optimize: --method must be half-cycle, fine-tune, both, exact or transition: "
         "fast\n"},
        {{"--artery", "1", "--method", "half-cycle", "--sections", "1"},
         "korva optimize: --sections must be a number from 2 to 100: 1\n"},
        {{"--artery", "1", "--method", "half-cycle", "--sections", "101"},
         "korva optimize: --sections must be a number from 2 to 100: 101\n"},
    };
    for (const Case &c : cases) {
        const TRun run = optimize(c.Args);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, c.Message);
        EXPECT_TRUE(run.out.empty());
        // No case may write Out.Dgm, so its absence after each run shows that neither this run nor
        // an earlier one wrote it.
        EXPECT_FALSE(std::filesystem::exists(path("Out.Dgm")));
    }
}

TEST_F(OptimizeCliTest, AZeroSpeedIsRefusedWithItsMessage)
{
    TNetwork network = read("In.Dgm");
    // Approach 0 of intersection 3 on artery 1 gets speed zero, and In.Dgm is saved over so that
    // the run below sees the change.
    IntersectionByNumber(*ArteryByNumber(network, 1), 3)->Approaches[0].Speed = 0.0f;
    TScriptedPrompter prompter;
    ASSERT_TRUE(SaveDiagramFile(path("In.Dgm"), network, CurrentDiagramVersion, prompter).Saved);
    // The message is searched for rather than matched whole, so other text on stderr does not fail
    // the test.
    const TRun run = optimize({"--artery", "1", "--method", "half-cycle"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("The offsets cannot be optimized while a cycle length or a speed of "
                           "the artery is zero."),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(std::filesystem::exists(path("Out.Dgm")));
}

} // namespace
} // namespace korva::test
