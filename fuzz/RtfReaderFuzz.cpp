// The RTF reader on any bytes: it never fails, and what it reads is written
// as RTF that reads back to the same bytes when written again.

#include "views/RtfReader.h"
#include "views/RtfWriter.h"

#include <QGuiApplication>
#include <QTextDocument>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace korva;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    QTextDocument doc;
    ReadRtf(bytes, doc);
    const std::string written = WriteRtf(doc);
    QTextDocument again;
    ReadRtf(written, again);
    if (WriteRtf(again) != written) {
        std::fprintf(stderr, "korva_fuzz_rtf_reader: written RTF does not read back equal\n");
        std::abort();
    }
    return 0;
}
