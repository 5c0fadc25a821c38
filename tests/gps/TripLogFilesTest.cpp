/*
 * Tests the trip log texts and files. It covers the local-zone start time texts, the clipboard
 * line per log, the tab-separated export bytes and file writing, GPX export and re-import, GPX
 * reading of partial or broken input, NMEA import, and corpus captures read both ways. Drive
 * builds a log whose point offsets grow in proportion to the seconds given. Import reads bytes
 * from memory, ImportFile reads from the corpus directory, and Seconds turns a point into absolute
 * seconds so logs with different start times can be compared.
 */
#include "GPSTestSupport.h"
#include "gps/GpxExport.h"
#include "gps/GpxImport.h"
#include "gps/NmeaImport.h"
#include "gps/TripLogExport.h"
#include "gps/TripLogTexts.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <numbers>

namespace korva {
namespace {

using test::At;
using test::CorpusPresent;
using test::TZone;

constexpr double Degree = std::numbers::pi / 180.0;

std::unique_ptr<TTripLog> Drive(const std::string &name, std::vector<double> seconds)
{
    auto log = std::make_unique<TTripLog>();
    log->Header.Name = name;
    // Start time is 7 August 2004 03:29:08.379 UTC, which the time texts and GPX times below are
    // checked against.
    log->Header.StartTime = At(2004, 8, 7, 3, 29, 8.379);
    log->Header.BaseLatitude = 42.5 * Degree;
    log->Header.BaseLongitude = -88.1 * Degree;
    log->Header.BaseAltitude = 200.0;
    // Called on the header before any point is added.
    log->PrepareDerivedValues();
    // For s seconds, each point is s/86400 days after the start, s·1e-6 rad of longitude and
    // s·2e-6 rad of latitude off the base, s/10 m above it, with a fixed speed of 12.5 and heading
    // of 0.75 rad.
    for (double s : seconds)
        log->Points.push_back({static_cast<float>(s / 86400.0), static_cast<float>(s * 1e-6),
                               static_cast<float>(s * 2e-6), static_cast<float>(s / 10), 12.5f,
                               0.75f});
    return log;
}

TTripLogImport Import(const QByteArray &bytes, bool gpx, const QString &name = "drive")
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // GPX import takes the log name and 0.0, while NMEA import uses default options.
    return gpx ? ImportGpx(buffer, name, 0.0) : ImportNmea(buffer, {});
}

TTripLogImport ImportFile(const std::string &name, bool gpx, int tolerate = 7)
{
    // A failed open is recorded as a test failure, but the import still runs on the file.
    QFile file(QString::fromStdString(std::string(KORVA_CORPUS_DIR) + "/" + name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return gpx ? ImportGpx(file, "corpus", 0.0) : ImportNmea(file, {tolerate, 0.0});
}

double Seconds(const TTripLog &log, std::size_t i)
{
    // Start time and point time are both in days; their sum × 86400 is absolute seconds.
    return log.Header.StartTime * 86400.0 + log.Points[i].Time * 86400.0;
}

TEST(TripLogTimeTexts, LongAndShortFormsInTheLocalZone)
{
    const auto log = Drive("A", {});
    {
        TZone zone("UTC0");
        EXPECT_EQ(StartTimeText(*log, true, QLocale::c()), "Saturday 7 August 2004 03:29:08");
        EXPECT_EQ(StartTimeText(*log, false, QLocale::c()), "7 aug 2004 03:29:08");
    }
    TZone zone("EST5EDT,M3.2.0,M11.1.0");
    // In August the rule gives daylight time, four hours behind UTC, so 03:29 on the 7th becomes
    // 23:29 on the 6th.
    EXPECT_EQ(StartTimeText(*log, true, QLocale::c()), "Friday 6 August 2004 23:29:08");
}

TEST(TripLogTimeTexts, ClipboardTextHasALinePerLog)
{
    TZone zone("UTC0");
    const auto a = Drive("North \xE9", {0, 1, 153});
    const auto b = Drive("South", {});
    // Logs are joined with CR LF and the last has none. 153 s shows as 0:02:33, and a log with no
    // points shows duration 0.
    EXPECT_EQ(
        TripLogClipboardText({a.get(), b.get()}, QLocale::c()),
        "Trip Log \"North \u00E9\" started 7 aug 2004 03:29:08 collecting 3 points for "
        "0:02:33\r\nTrip Log \"South\" started 7 aug 2004 03:29:08 collecting 0 points for 0");
}

TEST(TripLogTable, BytesOfAnExport)
{
    TZone zone("UTC0");
    const auto log = Drive("Main \xE9/1", {0, 90.04});
    // The slash in the name becomes an underscore and the extension is .TSV.
    EXPECT_EQ(TripLogExportName(*log), "Trip Log Main \u00E9_1.TSV");
    // Times are relative to the start with one decimal (90.04 gives 90.0), and coordinates are
    // base plus offset with nine decimals. At 90.04 s the longitude is −1.537635071 + 90.04·1e-6
    // and the altitude is 200 + 9.004, shown as 209.00.
    const QByteArray expected =
        "Main \xC3\xA9/1 started at Saturday 7 August 2004 03:29:08\r\n"
        "\"Time (seconds)\"\t\"East Longitude (radians)\"\t\"North Latitude (radians)\"\t"
        "\"Altitude (m)\"\t\"Speed (m/s)\"\t\"Heading (radians)\"\r\n"
        "0.0\t-1.537635071\t0.741764932\t200.00\t12.50\t0.7500\r\n"
        "90.0\t-1.537545031\t0.741945012\t209.00\t12.50\t0.7500\r\n";
    EXPECT_EQ(TripLogTable(*log, QLocale::c()), expected);
}

TEST(TripLogTable, AnUnwritableFolderWritesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/missing/Trip Log.TSV";
    // When the folder is missing, the system's error text comes back and no file is created.
    // Success returns an empty string.
    EXPECT_EQ(WriteExportFile(path, "x"), "No such file or directory");
    EXPECT_FALSE(QFile::exists(path));
    const QString good = dir.path() + "/Trip Log.TSV";
    EXPECT_EQ(WriteExportFile(good, "bytes"), "");
    QFile written(good);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), "bytes");
}

TEST(GpxTracks, AMovingLogComesBackFromItsExport)
{
    auto log = Drive("Elm & <Oak>", {0, 1, 2.5, 4, 7});
    log->Header.Type = TripBefore;
    // 6.2 rad × 180/π = 355.23 degrees, as written in the course element.
    log->Points[2].Heading = 6.2f;
    const QByteArray gpx = TripLogGpx(*log);
    EXPECT_TRUE(gpx.contains("creator=\"Korvara 6.0\""));
    EXPECT_TRUE(gpx.contains("<type>Before</type>"));
    // The third point is 2.5 s after 03:29:08.379, which is 03:29:10.879.
    EXPECT_TRUE(gpx.contains("<time>2004-08-07T03:29:10.879Z</time>"));
    EXPECT_TRUE(gpx.contains("<gpxtpx:course>355.23</gpxtpx:course>"));

    const TTripLogImport back = Import(gpx, true);
    EXPECT_TRUE(back.Warning.isEmpty()) << back.Warning.toStdString();
    ASSERT_EQ(back.Logs.size(), 1u);
    const TTripLog &read = *back.Logs[0];
    EXPECT_EQ(read.Header.Name, log->Header.Name);
    EXPECT_EQ(read.Header.Type, TripBefore);
    EXPECT_EQ(read.Header.Downloaded, 1);
    ASSERT_EQ(read.Points.size(), log->Points.size());
    for (std::size_t i = 0; i < read.Points.size(); ++i) {
        // Times must come back within 1 ms and coordinates within 1e-7 degree, absolute values
        // compared because the base may differ.
        EXPECT_NEAR(Seconds(read, i), Seconds(*log, i), 1e-3) << i;
        EXPECT_NEAR(read.Header.BaseLatitude + read.Points[i].Latitude,
                    log->Header.BaseLatitude + log->Points[i].Latitude, 1e-7 * Degree);
        EXPECT_NEAR(read.Header.BaseLongitude + read.Points[i].Longitude,
                    log->Header.BaseLongitude + log->Points[i].Longitude, 1e-7 * Degree);
        EXPECT_NEAR(read.Header.BaseAltitude + read.Points[i].Altitude,
                    log->Header.BaseAltitude + log->Points[i].Altitude, 0.005);
        EXPECT_NEAR(read.Points[i].Speed, 12.5, 0.005);
        EXPECT_NEAR(read.Points[i].Heading, log->Points[i].Heading, 0.0001);
    }
}

TEST(GpxTracks, MissingSpeedsComeFromTheSteps)
{
    // 0.001 degrees north per 10 s; one point without time, one in another zone.
    const QByteArray gpx = R"(<?xml version="1.0"?>
<gpx version="1.1" xmlns="http://www.topografix.com/GPX/1/1"><trk><name>Ridge</name><type>after</type>
<trkseg>
<trkpt lat="45.000" lon="7.0"><time>2020-03-01T10:00:00</time></trkpt>
<trkpt lat="45.001" lon="7.0"><ele>12.5</ele><time>2020-03-01T11:00:10+01:00</time></trkpt>
<trkpt lat="45.0015" lon="7.0"></trkpt>
<trkpt lat="45.002" lon="7.0"><time>2020-03-01T10:00:20.500Z</time><extensions><x:speed xmlns:x="urn:x">3.5</x:speed></extensions></trkpt>
</trkseg><trkseg><trkpt lat="45.0" lon="7.001"><time>2020-03-01T10:05:00Z</time></trkpt></trkseg></trk></gpx>)";
    const TTripLogImport imported = Import(gpx, true);
    // Each trkseg becomes its own log, and the second is named "Ridge #2".
    ASSERT_EQ(imported.Logs.size(), 2u);
    const TTripLog &log = *imported.Logs[0];
    EXPECT_EQ(log.Header.Name, "Ridge");
    EXPECT_EQ(imported.Logs[1]->Header.Name, "Ridge #2");
    EXPECT_EQ(log.Header.Type, TripAfter);
    // The first time carries no zone and is read as UTC. The second, 11:00:10+01:00, lands 10 s
    // later.
    EXPECT_DOUBLE_EQ(log.Header.StartTime, At(2020, 3, 1, 10, 0, 0));
    // The point without a time is dropped, leaving three.
    ASSERT_EQ(log.Points.size(), 3u);
    EXPECT_NEAR(log.Points[1].Time * 86400.0, 10.0, 1e-3);
    EXPECT_NEAR(log.Points[2].Time * 86400.0, 20.5, 1e-3);
    EXPECT_FLOAT_EQ(log.Points[1].Altitude, 12.5f);
    // 0.001 degree of latitude is about 111.1 m, over 10 s gives 11.11 m/s. The first point takes
    // the speed of the step after it.
    EXPECT_NEAR(log.Points[0].Speed, 11.11, 0.01); // 111.1 m in 10 s, from the next step
    EXPECT_NEAR(log.Points[1].Speed, 11.11, 0.01);
    EXPECT_FLOAT_EQ(log.Points[2].Speed, 3.5f);
    EXPECT_NEAR(log.Points[1].Heading, 0.0, 1e-6); // due north
    EXPECT_EQ(imported.Logs[1]->Points.size(), 1u);
    EXPECT_EQ(imported.Logs[1]->Points[0].Speed, 0.0f);
}

TEST(GpxTracks, ACutFileKeepsWhatWasReadAndWarns)
{
    const auto log = Drive("Cut", {0, 1, 2, 3, 4});
    const QByteArray gpx = TripLogGpx(*log);
    const TTripLogImport cut =
        Import(gpx.left(gpx.indexOf("<trkpt", gpx.indexOf("<trkpt") + 300) + 20), true);
    EXPECT_TRUE(cut.Warning.startsWith("The GPX file could not be read to its end (line "))
        << cut.Warning.toStdString();
    ASSERT_EQ(cut.Logs.size(), 1u);
    EXPECT_GE(cut.Logs[0]->Points.size(), 1u);
    EXPECT_LT(cut.Logs[0]->Points.size(), 5u);

    // Bytes that are not XML give no logs and a non-empty warning.
    const TTripLogImport garbage = Import("\x01\x02not xml", true);
    EXPECT_TRUE(garbage.Logs.empty());
    EXPECT_FALSE(garbage.Warning.isEmpty());
}

TEST(GpxTracks, TimesOfManyForms)
{
    const double base = At(2020, 3, 1, 10, 0, 0);
    // Surrounding spaces are ignored, and zone offsets may be written with or without a colon. An
    // impossible date, hour 24, a date without time, trailing text and empty text all give no
    // value.
    const std::vector<std::pair<QString, std::optional<double>>> cases = {
        {"2020-03-01T10:00:00Z", base},
        {" 2020-03-01T10:00:00 ", base},
        {"2020-03-01T12:30:00+02:30", base},
        {"2020-03-01T05:00:00-0500", base},
        {"2020-03-01T10:00:00.25Z", base + 0.25 / 86400},
        {"2020-02-30T10:00:00Z", std::nullopt},
        {"2020-03-01T24:00:00Z", std::nullopt},
        {"2020-03-01", std::nullopt},
        {"2020-03-01T10:00:00Zjunk", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &[text, expected] : cases) {
        const auto parsed = ParseGpxTime(text);
        ASSERT_EQ(parsed.has_value(), expected.has_value()) << text.toStdString();
        if (parsed) {
            EXPECT_NEAR(*parsed * 86400.0, *expected * 86400.0, 1e-4) << text.toStdString();
        }
    }
}

TEST(NmeaLogs, SentencesBecomeAStoppedRecording)
{
    std::string nmea = "# a gpsd comment\n";
    for (int s = 0; s < 5; ++s) {
        char body[128];
        // Five RMC sentences one second apart at 12:00:00–04 on 1 March 2020, 20 knots, latitude
        // stepping by 0.01 minute.
        std::snprintf(body, sizeof body,
                      "GPRMC,1200%02d.00,A,4500.%04d,N,00700.0000,E,20.0,0.0,010320,,", s, s * 100);
        nmea += test::NMEA(body);
    }
    const TTripLogImport imported = Import(QByteArray::fromStdString(nmea), false);
    ASSERT_EQ(imported.Logs.size(), 1u);
    const TTripLog &log = *imported.Logs[0];
    EXPECT_EQ(log.Header.Name, "Trip #1");
    EXPECT_EQ(log.Header.Downloaded, 0);
    // The receiver reports from the second valid sentence on.
    EXPECT_DOUBLE_EQ(log.Header.StartTime, At(2020, 3, 1, 12, 0, 1));
    EXPECT_EQ(log.Points.size(), 4u);
    // 20 knots is 20 × 1852 / 3600 m/s, about 10.29.
    EXPECT_NEAR(log.Points[3].Speed, 20.0 * 1852 / 3600, 1e-4);

    // Text without any sentence yields no log at all.
    EXPECT_TRUE(Import("no sentences here\n", false).Logs.empty());
}

TEST(CorpusTripLogs, GpsbabelNmeaAndItsGpxAgree)
{
    KORVA_REQUIRE_CORPUS();
    const TTripLogImport nmea = ImportFile("gpsbabel/nmea", false);
    const TTripLogImport gpx = ImportFile("gpsbabel/nmea.gpx", true);
    ASSERT_EQ(nmea.Logs.size(), 1u);
    ASSERT_EQ(gpx.Logs.size(), 1u);
    const TTripLog &a = *nmea.Logs[0], &b = *gpx.Logs[0];
    int shared = 0;
    for (std::size_t i = 0; i < a.Points.size(); ++i)
        for (std::size_t k = 0; k < b.Points.size(); ++k)
            if (std::abs(Seconds(a, i) - Seconds(b, k)) < 1e-3) {
                ++shared;
                EXPECT_NEAR(a.Header.BaseLatitude + a.Points[i].Latitude,
                            b.Header.BaseLatitude + b.Points[k].Latitude, 1e-7 * Degree);
                EXPECT_NEAR(a.Header.BaseLongitude + a.Points[i].Longitude,
                            b.Header.BaseLongitude + b.Points[k].Longitude, 1e-7 * Degree);
            }
    EXPECT_GE(shared, 2);
    // Both imports must end on the same moment.
    EXPECT_NEAR(Seconds(a, a.Points.size() - 1), Seconds(b, b.Points.size() - 1), 1e-3);
}

TEST(CorpusTripLogs, OutOfOrderMillisecondsEndStrictlyIncreasing)
{
    KORVA_REQUIRE_CORPUS();
    const TTripLogImport imported = ImportFile("gpsbabel/nmea+ms.txt", false);
    ASSERT_FALSE(imported.Logs.empty());
    for (const auto &log : imported.Logs) {
        ASSERT_FALSE(log->Points.empty());
        for (std::size_t i = 1; i < log->Points.size(); ++i)
            EXPECT_GT(log->Points[i].Time, log->Points[i - 1].Time) << i;
    }
}

TEST(CorpusTripLogs, GpsdLogsSplitAtGapsAndDropJumpsBack)
{
    KORVA_REQUIRE_CORPUS();
    const TTripLogImport split = ImportFile("gpsd/nl2008u.log", false);
    // A time gap in the capture starts a new log, so at least two come back.
    EXPECT_GE(split.Logs.size(), 2u);
    const TTripLogImport jumpy = ImportFile("gpsd/humminbird-M37.log", false);
    ASSERT_FALSE(jumpy.Logs.empty());
    // Points whose time goes back are dropped, so each log's times rise strictly.
    for (const auto &log : jumpy.Logs)
        for (std::size_t i = 1; i < log->Points.size(); ++i)
            EXPECT_GT(log->Points[i].Time, log->Points[i - 1].Time);
}

} // namespace
} // namespace korva
