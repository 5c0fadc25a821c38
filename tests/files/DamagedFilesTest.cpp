// Files found by fuzzing whose values no real timing has (band widths of
// 1e27 s, lost times of -1000 s and the like). Opening them computes the
// bands of every artery; that must end with bounded band sets, and the
// document keeps the values as the file stores them.

#include "StreamTestUtil.h"
#include "files/DiagramFile.h"
#include "timing/Bands.h"

#include <fstream>

namespace korva::test {
namespace {

namespace fs = std::filesystem;

const fs::path FindingsDir = fs::path(KORVA_TEST_DATA_DIR) / "fuzz-findings";

std::vector<std::uint8_t> ReadFile(const fs::path &p)
{
    std::ifstream in(p, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

struct TFinding
{
    const char *file;
    bool savedAsRead; // one value changed in a file of our own: saving gives it back
};

class DamagedFilesTest : public ::testing::TestWithParam<TFinding>
{
};

TEST_P(DamagedFilesTest, OpenWithBoundedBandsAndKeepTheirValues)
{
    const fs::path file = FindingsDir / GetParam().file;
    ASSERT_TRUE(fs::exists(file)) << file;
    TScriptedPrompter prompter;
    TNetwork network;
    const TOpenResult opened =
        OpenDiagramFile(file, TReadMode::Open, network, prompter, TPreferences {});
    ASSERT_TRUE(opened.Opened);

    std::size_t sets = 0;
    for (const auto &artery : network.arteries())
        for (const auto &x : artery->intersections())
            for (const auto &kind : x->BandSets)
                for (const BandSetParmRecord &set : kind) {
                    EXPECT_LE(set.Bands.size(), MaxBandsPerSet);
                    ++sets;
                }
    EXPECT_GT(sets, 0u);
    if (GetParam().savedAsRead) {
        EXPECT_EQ(Written(network, opened.Kind.Version), ReadFile(file));
    }
}

INSTANTIATE_TEST_SUITE_P(
    FuzzFindings, DamagedFilesTest,
    ::testing::Values(TFinding {"huge-bandwidth-first-intersection.Dgm", true},
                      TFinding {"band-blowup-clearance-lost-minus1000.Dgm", true},
                      TFinding {"band-blowup-cliparriving-shrunk.Dgm", false},
                      TFinding {"huge-allocation.Dgm", false}, TFinding {"slow-open.Dgm", false}),
    [](const ::testing::TestParamInfo<TFinding> &info) {
        std::string name = info.param.file;
        name = name.substr(0, name.find('.'));
        for (char &c : name)
            if (c == '-')
                c = '_';
        return name;
    });

} // namespace
} // namespace korva::test
