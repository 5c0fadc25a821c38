// The window placement text on any bytes: what it reads is written back as
// text that reads to the same placement, and is kept on any screen.

#include "settings/PlacementText.h"

#include <cstdio>
#include <cstdlib>

using namespace korva;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const TPlacement read = ParsePlacement(text, TPlacement {1, 2, 3, 4, 0});
    if (ParsePlacement(FormatPlacement(read), TPlacement {}) != read) {
        std::fprintf(stderr, "korva_fuzz_placement_text: a placement does not read back\n");
        std::abort();
    }
    KeepOnScreen(read, 1920, 1080);
    KeepOnScreen(read, read.Width, read.Height);
    return 0;
}
