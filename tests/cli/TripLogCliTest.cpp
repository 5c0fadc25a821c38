// korva triplog, and the trip logs korva dump shows.

#include "CliFixture.h"
#include "files/DiagramStream.h"
#include "support/SampleNetwork.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace korva::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Drives korva dump and korva triplog import and export against a diagram built in the test and
// against files of a shared GPS corpus. Each test calls writeDocument first; it saves the sample
// network with its logs replaced by one log, Jumpy, whose readings come out of order, so each test
// starts from a document holding exactly one log. Tests needing the corpus skip when it is absent.
// Each command's printed JSON, error text and exit code are checked, and failing commands must
// leave no output file.
class TripLogCliTest : public TKorvaCliFixture
{
protected:
    // A document whose one log has readings out of order at 0, 5, 3, 4, 6, 6, NaN, 7 s.
    void writeDocument(const std::string &name) const
    {
        TNetwork network;
        FillSampleNetwork(network);
        // Clearing the sample's logs makes Jumpy log 1 and the only log, which the numbering and
        // export checks rely on.
        network.TripLogs.clear();
        auto log = std::make_unique<TTripLog>();
        log->Header.Name = "Jumpy";
        log->Header.StartTime = 38206.14523;
        log->Header.BaseLatitude = 0.742;
        // Times are stored as fractions of a day, so 6 s is 6/86400; the first coordinate takes s
        // times 1e-7, which lets the exported row for 7 s be recognised by 0.000000700.
        for (float s : {0.0f, 5.0f, 3.0f, 4.0f, 6.0f, 6.0f, NAN, 7.0f})
            log->Points.push_back({s / 86400.0f, s * 1e-7f, 0, 0, 1.5f, 0});
        network.TripLogs.append(std::move(log));
        TByteWriter out;
        WriteDiagramStream(out, network, 13);
        std::ofstream(path(name), std::ios::binary)
            .write(reinterpret_cast<const char *>(out.bytes().data()),
                   static_cast<std::streamsize>(out.bytes().size()));
    }
    // Builds a path into the corpus directory fixed at build time; the file may be absent, so
    // callers check before use.
    static std::string corpus(const std::string &name)
    {
        return std::string(KORVA_CORPUS_DIR) + "/" + name;
    }
};

TEST_F(TripLogCliTest, DumpShowsReadingsInStrictOrder)
{
    writeDocument("in.Dgm");
    const TRun run = korva({"dump", path("in.Dgm").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json points = json::parse(run.out)["TripLogs"][0]["Points"];
    std::vector<long> seconds;
    for (const json &p : points)
        seconds.push_back(std::lround(p[0].get<double>() * 86400.0));
    EXPECT_EQ(seconds, (std::vector<long> {0, 5, 6, 7}));
}

TEST_F(TripLogCliTest, ImportPrintsTheLogsAddedAndSaves)
{
    if (!fs::exists(corpus("gpsbabel/nmea.gpx")))
        GTEST_SKIP() << "no copy of the shared corpus beside the sources";
    writeDocument("in.Dgm");
    const TRun run = korva({"triplog", "import", path("in.Dgm").string(),
                            corpus("gpsbabel/nmea.gpx"), "--out", path("out.Dgm").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // ordered_json keeps the printed key order, so the log can be compared as one exact string;
    // Readings is spliced in from the output itself because the test fixes no count for it.
    const nlohmann::ordered_json printed = nlohmann::ordered_json::parse(run.out);
    ASSERT_EQ(printed["Imported"].size(), 1u);
    const nlohmann::ordered_json &log = printed["Imported"][0];
    // Number is 2 because in.Dgm already holds Jumpy as log 1.
    EXPECT_EQ(log.dump(),
              R"({"Number":2,"Name":"nmea","StartTime":"2004-08-07T03:29:08.379Z",)"
              R"("Readings":)"
                  + log["Readings"].dump() + R"(,"Duration":152.991,"Downloaded":true})");

    const json dumped = json::parse(korva({"dump", path("out.Dgm").string()}).out);
    ASSERT_EQ(dumped["TripLogs"].size(), 2u);
    EXPECT_EQ(dumped["TripLogs"][1]["Name"], "nmea");
    // The saved log must hold as many points as the import reported.
    EXPECT_EQ(dumped["TripLogs"][1]["Points"].size(), log["Readings"].get<std::size_t>());

    // An NMEA log named on the command line, split at its gaps.
    const TRun nmea =
        korva({"triplog", "import", path("in.Dgm").string(), corpus("gpsd/nl2008u.log"), "--name",
               "Loop", "--out", path("nl.Dgm").string()});
    ASSERT_EQ(nmea.exitCode, 0) << nmea.err;
    const json split = json::parse(nmea.out)["Imported"];
    // The NMEA log must split into at least two logs; the second takes the --name with " #2" and
    // the next number, 3, and NMEA logs report Downloaded false where the GPX log reported true.
    ASSERT_GE(split.size(), 2u);
    EXPECT_EQ(split[0]["Name"], "Loop");
    EXPECT_EQ(split[1]["Name"], "Loop #2");
    EXPECT_EQ(split[1]["Number"], 3);
    EXPECT_EQ(split[0]["Downloaded"], false);
}

TEST_F(TripLogCliTest, NothingToImportWritesNothing)
{
    writeDocument("in.Dgm");
    // The only sentence carries no fix, so the file gives no reading.
    std::ofstream(path("empty.nmea")) << "# nothing\n$GPGSA,A,1,,,,,,,,,,,,,,,*1E\n";
    const TRun run = korva({"triplog", "import", path("in.Dgm").string(),
                            path("empty.nmea").string(), "--out", path("out.Dgm").string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err,
              "korva: No GPS readings with time, position and speed in "
                  + path("empty.nmea").string() + "\n");
    // A failed import must not create the --out file.
    EXPECT_FALSE(fs::exists(path("out.Dgm")));
}

TEST_F(TripLogCliTest, ExportWritesTextOrGpx)
{
    writeDocument("in.Dgm");
    TRun run = korva({"triplog", "export", path("in.Dgm").string(), "--log", "1", "--out",
                      path("log.tsv").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Four readings: the same strict order that dump shows.
    EXPECT_EQ(json::parse(run.out),
              (json {{"Written", path("log.tsv").string()}, {"Readings", 4}}));
    const std::string text = Slurp(path("log.tsv"));
    EXPECT_EQ(text.substr(0, text.find("\r\n")),
              "Jumpy started at Saturday 7 August 2004 03:29:07");
    // 0.742 matches the header's BaseLatitude while the point's own field is 0; each row ends in
    // CR LF.
    EXPECT_NE(text.find("\r\n7.0\t0.000000700\t0.742000000\t0.00\t1.50\t0.0000\r\n"),
              std::string::npos);

    run = korva({"triplog", "export", path("in.Dgm").string(), "--log", "1", "--format", "gpx",
                 "--out", path("log.gpx").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Importing the exported GPX back must give the log's name and its four readings again.
    const TRun back = korva({"triplog", "import", path("in.Dgm").string(), path("log.gpx").string(),
                             "--out", path("back.Dgm").string()});
    ASSERT_EQ(back.exitCode, 0) << back.err;
    EXPECT_EQ(json::parse(back.out)["Imported"][0]["Name"], "Jumpy");
    EXPECT_EQ(json::parse(back.out)["Imported"][0]["Readings"], 4);
}

TEST_F(TripLogCliTest, ExportOfAMissingLogFails)
{
    writeDocument("in.Dgm");
    // Log numbers start at 1 and the document holds one, so both 0 and 2 are refused and the
    // message gives the count.
    for (const char *n : {"0", "2"}) {
        const TRun run = korva({"triplog", "export", path("in.Dgm").string(), "--log", n, "--out",
                                path("x.tsv").string()});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err,
                  std::string("korva: No trip log ") + n + " in " + path("in.Dgm").string()
                      + " (it holds 1).\n");
    }
    EXPECT_FALSE(fs::exists(path("x.tsv")));
    // A folder that does not exist gives the system's error text and exit 1.
    const TRun unwritable = korva({"triplog", "export", path("in.Dgm").string(), "--log", "1",
                                   "--out", path("none/x.tsv").string()});
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_EQ(unwritable.err,
              "korva: cannot write " + path("none/x.tsv").string()
                  + ": No such file or directory\n");
    // Leaving out --log exits 2, apart from the exit 1 of the failures above.
    EXPECT_EQ(korva({"triplog", "export", path("in.Dgm").string(), "--out", "x"}).exitCode, 2);
}

} // namespace
} // namespace korva::test
