// Trip logs of a 10-hour drive read at 1 Hz (36,000 readings): GPX and NMEA
// import, text export, and the clean-up of out-of-order readings.

#include "gps/GpxExport.h"
#include "gps/GpxImport.h"
#include "gps/NmeaImport.h"
#include "gps/TripLogExport.h"
#include "gps/TripLogRecorder.h"

#include <QBuffer>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

using namespace korva;

// 36,000 readings at one a second is ten hours.
constexpr int Readings = 36000;

// A drive at 8 to 22 m/s, turning slowly.
TTripLog Drive()
{
    TTripLog log;
    log.Header.Name = "Ten hours";
    double latitude = 0.74, longitude = -1.54, heading = 0.0;
    for (int i = 0; i < Readings; ++i) {
        // Speed swings between 15 - 7 = 8 and 15 + 7 = 22 m/s.
        const double speed = 15.0 + 7.0 * std::sin(i / 300.0);
        // Adding 2 pi before fmod keeps the heading in [0, 2 pi): the turn can be negative, and
        // fmod of a negative value stays negative.
        heading = std::fmod(heading + 0.01 * std::sin(i / 50.0) + 2 * std::numbers::pi,
                            2 * std::numbers::pi);
        // Dividing metres by 6.37e6, about the earth's radius in metres, gives radians; the
        // longitude step is widened by 1 / cos(latitude) because parallels shrink toward the
        // poles.
        latitude += speed * std::cos(heading) / 6.37e6;
        longitude += speed * std::sin(heading) / 6.37e6 / std::cos(latitude);
        // Times are in days, one reading every 1 / 86400 of a day; altitude wanders between 160
        // and 200.
        RecordTripFix(log,
                      {46000.25 + i / 86400.0, latitude, longitude,
                       180.0 + 20 * std::sin(i / 900.0), speed, heading});
    }
    return log;
}

// The drive as a receiver sends it: RMC and GGA each second.
QByteArray DriveNmea(const TTripLog &log)
{
    std::string text;
    // Appends one sentence framed as $body*CC, where CC is the XOR of every byte of the body in
    // two hex digits, the NMEA checksum.
    auto sentence = [&text](const char *body) {
        unsigned sum = 0;
        for (const char *c = body; *c; ++c)
            sum ^= static_cast<unsigned char>(*c);
        char line[200];
        std::snprintf(line, sizeof line, "$%s*%02X\r\n", body, sum);
        text += line;
    };
    for (const TTripLogPoint &p : log.Points) {
        // Reading times are in days, turned into whole seconds and then into hours, minutes and
        // seconds of the day.
        const double seconds = std::round(p.Time * 86400.0);
        const int h = static_cast<int>(seconds / 3600) % 24,
                  m = static_cast<int>(seconds / 60) % 60, s = static_cast<int>(seconds) % 60;
        const double lat = (log.Header.BaseLatitude + p.Latitude) * 180 / std::numbers::pi;
        // Radians to degrees; the longitude is negated because every sentence marks it W.
        const double lon = -(log.Header.BaseLongitude + p.Longitude) * 180 / std::numbers::pi;
        // Fractional degrees become minutes for the ddmm.mmmm form: 42.25 degrees is written
        // 4215.0000.
        const double latMinutes = (lat - std::floor(lat)) * 60,
                     lonMinutes = (lon - std::floor(lon)) * 60;
        char body[160];
        std::snprintf(body, sizeof body,
                      "GPRMC,%02d%02d%02d.00,A,%02d%07.4f,N,%03d%07.4f,W,%.2f,%.2f,070804,,", h, m,
                      s, static_cast<int>(lat), latMinutes, static_cast<int>(lon), lonMinutes,
                      p.Speed * 3600 / 1852, p.Heading * 180 / std::numbers::pi);
        sentence(body);
        std::snprintf(body, sizeof body,
                      "GPGGA,%02d%02d%02d.00,%02d%07.4f,N,%03d%07.4f,W,1,08,0.9,%.1f,M,-34.0,M,,",
                      h, m, s, static_cast<int>(lat), latMinutes, static_cast<int>(lon), lonMinutes,
                      log.Header.BaseAltitude + p.Altitude);
        sentence(body);
    }
    return QByteArray::fromStdString(text);
}

void Import(benchmark::State &state, const QByteArray &bytes, bool gpx)
{
    std::size_t readings = 0;
    for (auto _ : state) {
        // A fresh buffer each pass, so every parse starts at the first byte.
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        const TTripLogImport imported =
            gpx ? ImportGpx(buffer, "drive", 0.0) : ImportNmea(buffer, {});
        // Zero if the import produced no log.
        readings = imported.Logs.empty() ? 0 : imported.Logs[0]->Points.size();
        benchmark::DoNotOptimize(readings);
    }
    state.counters["Readings"] = static_cast<double>(readings);
    // Bytes processed over all iterations give the throughput of the parse.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bytes.size());
}

void GpxImport(benchmark::State &state)
{
    // The GPX text is built once, before the timed loop in Import.
    Import(state, TripLogGpx(Drive()), true);
}

void NmeaImport(benchmark::State &state)
{
    Import(state, DriveNmea(Drive()), false);
}

void TextExport(benchmark::State &state)
{
    const TTripLog log = Drive();
    for (auto _ : state)
        benchmark::DoNotOptimize(TripLogTable(log, QLocale::c()));
}

void RemoveNonIncreasingTimes(benchmark::State &state)
{
    TTripLog jumpy;
    // Readings with i % 10 == 9 get time i - 5, below the reading before: reading 9 gets 4 after
    // reading 8 at 8. That is 100,000 of the million.
    for (int i = 0; i < 1000000; ++i) // every tenth reading steps back
        jumpy.Points.push_back({static_cast<float>(i % 10 == 9 ? i - 5 : i), 0, 0, 0, 0, 0});
    for (auto _ : state) {
        // The copy is made untimed, so each pass cleans the same data and only the removal is
        // measured.
        state.PauseTiming();
        TTripLog log = jumpy;
        state.ResumeTiming();
        log.RemoveNonIncreasingTimes();
        benchmark::DoNotOptimize(log.Points.data());
    }
}

BENCHMARK(GpxImport)->Unit(benchmark::kMillisecond);
BENCHMARK(NmeaImport)->Unit(benchmark::kMillisecond);
BENCHMARK(TextExport)->Unit(benchmark::kMillisecond);
BENCHMARK(RemoveNonIncreasingTimes)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
