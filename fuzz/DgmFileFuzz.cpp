// The copy utility's diagram-file reader on damaged bytes: a file that reads
// writes back exactly the bytes read, and a copy of every parameter from the
// file onto a second reading of itself ends without fault.

#include "FuzzPrompter.h"
#include "files/DgmFile.h"
#include "files/DgmTransfer.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace korva;

namespace {

const fs::path &ScratchFolder()
{
    static const fs::path folder = [] {
        const fs::path made =
            fs::temp_directory_path() / ("korva-fuzz-dgmfile-" + std::to_string(::getpid()));
        fs::create_directories(made);
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(ScratchFolder(), ignored);
        });
        return made;
    }();
    return folder;
}

[[noreturn]] void Fail(const char *what)
{
    std::fprintf(stderr, "korva_fuzz_dgm_file: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const fs::path file = ScratchFolder() / "unit.Dgm";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));

    fuzz::TFuzzPrompter prompter;
    for (int driveRule : {0, 1}) {
        TDgmFile from(file);
        if (!from.read(prompter, driveRule))
            continue;
        if (from.bytes() != std::vector<std::uint8_t>(data, data + size))
            Fail("a file read unchanged does not write back the bytes read");
        TDgmFile to(file);
        if (!to.read(prompter, driveRule))
            Fail("a file read once cannot be read again");
        TParameterSelection every;
        every.set();
        TransferParameters(from, to, every, prompter);
        (void)to.bytes();
    }
    return 0;
}
