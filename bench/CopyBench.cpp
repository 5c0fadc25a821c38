// Copying every parameter between two large diagram files: 100 arteries of
// 40 intersections each, every intersection matched on a parallel artery,
// with position measurements and trip logs in both files.

#include "files/DgmTransfer.h"
#include "files/DiagramStream.h"
#include "model/Defaults.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using namespace korva;
namespace fs = std::filesystem;

// Answers every question Ok and every choice with its default, so a copy never waits for input.
class TQuietPrompter : public TPrompter
{
public:
    TAnswer ask(TMessageKind, const std::string &, unsigned, int) override { return TAnswer::Ok; }
    int choose(const TChoice &choice) override { return choice.DefaultIndex; }
};

// Arteries north-bound in one file and south-bound in reverse order in the other.
std::vector<std::uint8_t> LargeFile(bool reversed)
{
    TNetwork network;
    TPreferences prefs;
    network.Parameters.CycleLength = 100.0f;
    for (int a = 0; a < 100; ++a) {
        TDiagramArterial &artery = NewArtery(network, prefs);
        artery.ArterialParms.ForwardDirection = reversed ? DirSouth : DirNorth;
        AddNewIntersections(network, artery, 40, prefs);
        for (int i = 0; i < 40; ++i) {
            IntersectionLink &x = *artery.intersections()[static_cast<std::size_t>(i)];
            // The numbers are mirrored between the files. For example, artery 3 with i = 0 gives
            // 3001 in the forward file and 3040 in the reversed one, so each intersection keeps
            // its number at the mirrored position.
            x.IDNumber = 1000 * (a + 1) + (reversed ? 40 - i : i + 1);
            x.Approaches[0].PedPhaseSeq = 1;
            for (int m = 0; m < 3; ++m)
                x.Measurements.push_back({"Fix", 0.7, -1.4, 10.0 + m});
        }
    }
    for (int t = 0; t < 50; ++t) {
        auto log = std::make_unique<TTripLog>();
        log->Header.Name = "Run " + std::to_string(t + 1);
        for (int i = 0; i < 1000; ++i)
            log->Points.push_back(
                {static_cast<float>(i) / 86400.0f, 1e-6f, 2e-6f, 0.5f, 13.4f, 1.5f});
        network.TripLogs.append(std::move(log));
    }
    TByteWriter out;
    WriteDiagramStream(out, network, 13);
    return out.take();
}

class TCopyFiles
{
public:
    // The process id in the directory name keeps runs that overlap from sharing files.
    TCopyFiles()
        : m_dir(fs::temp_directory_path() / ("korva-copy-bench-" + std::to_string(::getpid())))
    {
        fs::create_directories(m_dir);
        write(from(), LargeFile(false));
        write(to(), LargeFile(true));
    }
    // Removes both files with the directory.
    ~TCopyFiles() { fs::remove_all(m_dir); }

    fs::path from() const { return m_dir / "From.Dgm"; }
    fs::path to() const { return m_dir / "To.Dgm"; }

private:
    static void write(const fs::path &p, const std::vector<std::uint8_t> &bytes)
    {
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before anything reads it.
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()), static_cast<long>(bytes.size()));
    }
    fs::path m_dir;
};

TParameterSelection AllItems()
{
    TParameterSelection items;
    items.set();
    return items;
}

void BM_CopyWholeFiles(benchmark::State &state)
{
    // The files are written once per benchmark, outside the timed loop. Each iteration copies into
    // To.Dgm again.
    const TCopyFiles files;
    TQuietPrompter prompter;
    for (auto _ : state) {
        const TCopyRun run = CopyParameters(files.from(), files.to(), AllItems(), prompter, 0);
        // 4000 is 100 arteries × 40 intersections. A run that writes nothing or matches fewer
        // stops the benchmark.
        if (!run.Written || run.Transfer.Counts.Intersections != 4000)
            state.SkipWithError("the copy did not copy every intersection");
    }
}
BENCHMARK(BM_CopyWholeFiles)->Unit(benchmark::kMillisecond);

void BM_TransferOnly(benchmark::State &state)
{
    const TCopyFiles files;
    TQuietPrompter prompter;
    // Both files are read once before the loop, so the timing covers the transfer alone, with no
    // file input or output.
    TDgmFile from(files.from()), to(files.to());
    if (!from.read(prompter, 0) || !to.read(prompter, 0))
        state.SkipWithError("the files could not be read");
    for (auto _ : state) {
        const TTransferResult result = TransferParameters(from, to, AllItems(), prompter);
        benchmark::DoNotOptimize(result.Counts.Parameters);
    }
}
BENCHMARK(BM_TransferOnly)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
