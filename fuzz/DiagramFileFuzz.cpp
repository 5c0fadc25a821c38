// The diagram file reader on damaged bytes: opened as a document and merged
// into a small one; whatever could be read is saved and must read back whole
// and save to the same bytes again.

#include "FuzzFiles.h"
#include "FuzzPrompter.h"
#include "files/DiagramFile.h"
#include "files/FileKind.h"
#include "support/SampleNetwork.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace korva;

namespace {

[[noreturn]] void Fail(const char *what)
{
    fuzz::Fail("korva_fuzz_diagram_file", what);
}

std::vector<std::uint8_t> Written(const TNetwork &network)
{
    TByteWriter out;
    WriteDiagramStream(out, network, CurrentDiagramVersion);
    return out.bytes();
}

TNetwork ReadBack(const std::vector<std::uint8_t> &saved, const TPreferences &prefs)
{
    const TDetectedKind kind = DetectFileKind(saved);
    if (kind.Kind != TFileKind::Diagram || kind.Version != CurrentDiagramVersion)
        Fail("a saved document is not recognised as a diagram file");
    fuzz::TFuzzPrompter prompter;
    TNetwork back;
    TByteReader in(saved);
    if (!ReadDiagramStream(in, kind.Version, TReadMode::Open, back, prompter, prefs).Complete)
        Fail("a saved document does not read back whole");
    return back;
}

// A saved document reads back whole. Reading settles a few values (the outer
// bands start at the ends of an artery read whole), so from its second saving
// on a document saves to the same bytes each time.
void CheckSavedReadsBack(const TNetwork &network, const TPreferences &prefs)
{
    const std::vector<std::uint8_t> settled = Written(ReadBack(Written(network), prefs));
    if (Written(ReadBack(settled, prefs)) != settled)
        Fail("a saved document saves to other bytes after reading it back");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const fs::path file = fuzz::WriteUnit(data, size, "unit.Dgm");

    const TPreferences prefs;
    fuzz::TFuzzPrompter prompter;
    TNetwork opened;
    if (OpenDiagramFile(file, TReadMode::Open, opened, prompter, prefs).Opened)
        CheckSavedReadsBack(opened, prefs);

    TNetwork merged;
    test::FillSampleNetwork(merged);
    if (OpenDiagramFile(file, TReadMode::Merge, merged, prompter, prefs).Opened)
        CheckSavedReadsBack(merged, prefs);
    return 0;
}
