// Decoding speed of each receiver protocol on real captures repeated to 4 MB,
// fed in 4 KiB blocks as a serial port delivers them.

#include "QuietPrompter.h"
#include "gps/ReceiverTypes.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using namespace korva;

constexpr std::size_t TotalBytes = 4 << 20;
constexpr std::size_t BlockBytes = 4096;

std::vector<std::uint8_t> Repeated(const char *name)
{
    std::ifstream in(std::filesystem::path(KORVA_CORPUS_DIR) / name, std::ios::binary);
    std::string capture {std::istreambuf_iterator<char>(in), {}};
    std::size_t start = 0;
    while (start < capture.size() && capture[start] == '#')
        start = std::min(capture.size(), capture.find('\n', start) + 1);
    capture.erase(0, start);
    std::vector<std::uint8_t> bytes;
    while (!capture.empty() && bytes.size() < TotalBytes)
        bytes.insert(bytes.end(), capture.begin(), capture.end());
    return bytes;
}

void Decode(benchmark::State &state, TReceiverType type, const char *capture)
{
    const std::vector<std::uint8_t> bytes = Repeated(capture);
    bench::TQuietPrompter prompter;
    TFixedClock clock(46000.0);
    std::size_t events = 0;
    for (auto _ : state) {
        auto receiver = CreateReceiver(type, std::make_unique<TMemoryPort>(), clock, prompter);
        for (int e = 0; e < GPSEventCount; ++e)
            receiver->SetEvent(static_cast<TGPSEvent>(e), [&events](TGPSReceiver &) { ++events; });
        receiver->Connect();
        for (std::size_t at = 0; at < bytes.size(); at += BlockBytes)
            receiver->Receive(bytes.data() + at, std::min(BlockBytes, bytes.size() - at));
        benchmark::DoNotOptimize(events);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

BENCHMARK_CAPTURE(Decode, NMEA, TReceiverType::NMEA, "gpsd/haicom-305N.log")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, NMEACorrupt, TReceiverType::NMEA, "gpsd/gp-320fw-2019-04-07-coldboot.log")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, Earthmate, TReceiverType::Earthmate, "gpsd/zodiac.log")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, Garmin, TReceiverType::Garmin, "gpsd/garmin18x-bin.log")
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
