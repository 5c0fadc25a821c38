// Writes the generated seeds of the fuzz targets into a folder: the sample
// network in every version (diagram/), each preference record at its
// defaults after its selector byte (prefs/), placement texts (placement/)
// and the clipboard blocks of its first artery, intersection and template
// (clipboard/).

#include "files/ClipboardBlocks.h"
#include "files/DiagramStream.h"
#include "files/FileKind.h"
#include "files/Template.h"
#include "files/TripLogClipboard.h"
#include "model/PreferenceRecords.h"
#include "support/SampleNetwork.h"

#include <filesystem>
#include <fstream>
#include <iostream>

namespace fs = std::filesystem;
using namespace korva;

namespace {

void WriteBytes(const fs::path &path, const std::vector<std::uint8_t> &bytes)
{
    // Binary mode writes the bytes exactly as given.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char *>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Puts the selector before the value, as the preference target reads it: that target picks the
// record from byte 0 modulo 5, here 0 for units through 4 for desktop.
std::vector<std::uint8_t> Selected(std::uint8_t selector, std::vector<std::uint8_t> value)
{
    value.insert(value.begin(), selector);
    return value;
}

} // namespace

int main(int argc, char **argv)
{
    // Exactly one argument, the output folder, is expected; anything else prints the usage line
    // and exits with 2.
    if (argc != 2) {
        std::cerr << "usage: korva_fuzz_seeds FOLDER\n";
        return 2;
    }
    const fs::path root = argv[1];
    // Every seed folder is created first so that the later writes can succeed; folders that
    // already exist are kept.
    for (const char *kind : {"diagram", "prefs", "placement", "clipboard", "triplog"})
        fs::create_directories(root / kind);

    // Writes one sample file per diagram version from 11 through CurrentDiagramVersion, each from
    // a fresh sample network written at that version.
    for (int version = 11; version <= CurrentDiagramVersion; ++version) {
        TNetwork network;
        test::FillSampleNetwork(network);
        TByteWriter out;
        WriteDiagramStream(out, network, version);
        WriteBytes(root / "diagram" / ("sample-" + std::to_string(version) + ".Dgm"), out.bytes());
    }

    TNetwork sample;
    test::FillSampleNetwork(sample);
    TDiagramArterial &first = *sample.arteries().front();
    WriteBytes(root / "clipboard" / "diagram", DiagramClipboardBlock(sample, first));
    WriteBytes(root / "clipboard" / "intersection",
               IntersectionClipboardBlock(*first.intersections().front()));
    // The template is wrapped as a clipboard block, so the clipboard target's UnwrapClipboardBlock
    // finds a template payload in it.
    WriteBytes(root / "clipboard" / "template",
               WrapClipboardBlock(WriteTemplate(first.DiagramParms)));

    const TPreferences prefs;
    WriteBytes(root / "prefs" / "units", Selected(0, EncodeUnits(prefs.Units)));
    WriteBytes(root / "prefs" / "defaults", Selected(1, EncodeDefaults(prefs.Defaults)));
    WriteBytes(root / "prefs" / "layout", Selected(2, EncodeLayout(prefs.Layout)));
    WriteBytes(root / "prefs" / "colors", Selected(3, EncodeColors(prefs.Colors)));
    WriteBytes(root / "prefs" / "desktop", Selected(4, EncodeDesktop(prefs.Desktop)));

    TNetwork logs;
    test::FillSampleNetwork(logs);
    // at throws if the sample network holds fewer than two trip logs.
    WriteBytes(root / "triplog" / "clipboard",
               EncodeTripLogClipboard({&logs.TripLogs.at(0), &logs.TripLogs.at(1)}));

    // Two placement texts are written: one plain, and one with negative left and top offsets.
    std::ofstream(root / "placement" / "normal") << "L=10,T=20,W=800,H=600,State=0";
    std::ofstream(root / "placement" / "maximised") << "L=-8,T=-8,W=1936,H=1056,State=2";
    return 0;
}
