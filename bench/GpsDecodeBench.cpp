// Decoding speed of each receiver protocol on real captures repeated to 4 MB,
// fed in 4 KiB blocks as a serial port delivers them; and, whole process
// against whole process, `korva gps replay` beside gpsd's gpsdecode on the
// same NMEA bytes (when gpsdecode is installed, from Debian's gpsd-clients;
// KORVA_GPSDECODE names another).

#include "QuietPrompter.h"
#include "gps/ReceiverTypes.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/resource.h>
#include <unistd.h>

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

// The 4 MB of a capture as a file both programs read.
std::filesystem::path RepeatedFile(const char *capture)
{
    const std::vector<std::uint8_t> bytes = Repeated(capture);
    const auto path = std::filesystem::temp_directory_path()
        / ("korva-gps-bench-" + std::to_string(::getpid()) + ".nmea");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char *>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::string GpsdecodePath()
{
    if (const char *named = std::getenv("KORVA_GPSDECODE"))
        return named;
    std::istringstream dirs(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && ::access((dir + "/gpsdecode").c_str(), X_OK) == 0)
            return dir + "/gpsdecode";
    return {};
}

double ChildrenCpuSeconds()
{
    rusage usage {};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs a command line once per iteration, its output thrown away. The time
// is the processor time of the program (and its shell), which a busy machine
// does not stretch as it does the wall time.
void WholeProcess(benchmark::State &state, const std::string &command, std::size_t bytes)
{
    const std::string line = command + " > /dev/null 2>&1";
    for (auto _ : state) {
        const double before = ChildrenCpuSeconds();
        if (std::system(line.c_str()) != 0) {
            state.SkipWithError(("failed: " + command).c_str());
            break;
        }
        state.SetIterationTime(ChildrenCpuSeconds() - before);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void KorvaReplay(benchmark::State &state)
{
    const auto file = RepeatedFile("gpsd/haicom-305N.log");
    WholeProcess(state, "'" KORVA_CLI "' gps replay --receiver nmea '" + file.string() + "'",
                 std::filesystem::file_size(file));
    std::filesystem::remove(file);
}

void Gpsdecode(benchmark::State &state)
{
    const std::string gpsdecode = GpsdecodePath();
    if (gpsdecode.empty()) {
        state.SkipWithError("gpsdecode not found (Debian's gpsd-clients, or set KORVA_GPSDECODE)");
        return;
    }
    const auto file = RepeatedFile("gpsd/haicom-305N.log");
    WholeProcess(state, "'" + gpsdecode + "' < '" + file.string() + "'",
                 std::filesystem::file_size(file));
    std::filesystem::remove(file);
}

BENCHMARK(KorvaReplay)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(Gpsdecode)->Unit(benchmark::kMillisecond)->UseManualTime();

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
