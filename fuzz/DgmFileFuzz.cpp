// The copy utility's diagram-file reader on damaged bytes: a file that reads
// writes back exactly the bytes read, and a copy of every parameter from the
// file onto a second reading of itself ends without fault.

#include "FuzzFiles.h"
#include "FuzzPrompter.h"
#include "files/DgmFile.h"
#include "files/DgmTransfer.h"

#include <filesystem>

namespace fs = std::filesystem;
using namespace korva;

namespace {

[[noreturn]] void Fail(const char *what)
{
    fuzz::Fail("korva_fuzz_dgm_file", what);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const fs::path file = fuzz::WriteUnit(data, size, "unit.Dgm");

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
