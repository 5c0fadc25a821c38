/*
 * Gives each copy test a scratch folder of its own, wiped before and after the test, and helpers
 * that write two networks as diagram files From.Dgm and To.Dgm, run CopyParameters between them
 * and read To.Dgm back. writePair must run before copy or readTo, since both work on those two
 * paths. Source and Target keep the networks as built, so tests can compare the files against
 * them. prompter records every message the copy raises, while readTo reads with a prompter of its
 * own, so reading back adds nothing to it.
 */
#pragma once

// Two diagram files in a folder of the test's own, for the copy of
// intersection parameters.

#include "StreamTestUtil.h"
#include "files/DgmTransfer.h"
#include "support/CopyNetworks.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace korva::test {

class TDgmCopyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id together with the suite and test names keeps parallel test processes and
        // different tests from sharing one folder.
        m_dir = std::filesystem::temp_directory_path()
            / ("korva-copy-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-"
               + info->name());
        // Clears leftovers of an earlier run that stopped before TearDown, so each test starts
        // without a backup folder.
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::filesystem::path path(const std::string &name) const { return m_dir / name; }

    static void WriteBytes(const std::filesystem::path &p, const std::vector<std::uint8_t> &bytes)
    {
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()), static_cast<long>(bytes.size()));
    }

    static std::vector<std::uint8_t> ReadBytes(const std::filesystem::path &p)
    {
        std::ifstream in(p, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
    }

    // Tests pass an older version to get a file the copy must refuse.
    std::filesystem::path writeNetwork(const std::string &name, const TNetwork &network,
                                       int version = 13) const
    {
        WriteBytes(path(name), Written(network, version));
        return path(name);
    }

    // Both files as arteries of the given plans.
    void writePair(const std::vector<TArteryPlan> &from, const std::vector<TArteryPlan> &to)
    {
        // The 1 and the 2 reach the intersection names that refusal texts quote, such as "Street 0
        // of file 1".
        Source = CopyNetwork(from, 1);
        Target = CopyNetwork(to, 2);
        writeNetwork("From.Dgm", Source);
        writeNetwork("To.Dgm", Target);
    }

    TCopyRun copy(const TParameterSelection &items, int driveRule = 0)
    {
        return CopyParameters(path("From.Dgm"), path("To.Dgm"), items, prompter, driveRule);
    }

    // The To file as it is now, read back.
    TDgmFile readTo()
    {
        TDgmFile file(path("To.Dgm"));
        TScriptedPrompter quiet;
        // On failure the first text the quiet prompter was given is printed; with no message at
        // all an empty string is printed instead of indexing an empty list.
        EXPECT_TRUE(file.read(quiet, 0)) << (quiet.Asked.empty() ? "" : quiet.Asked[0].Text);
        return file;
    }

    static TParameterSelection Only(std::initializer_list<int> items)
    {
        TParameterSelection selection;
        for (int item : items)
            selection.set(static_cast<std::size_t>(item));
        return selection;
    }

    // Sets every bit, the header items included.
    static TParameterSelection All()
    {
        TParameterSelection selection;
        selection.set();
        return selection;
    }

    TNetwork Source, Target;
    TScriptedPrompter prompter;
    std::filesystem::path m_dir;
};

} // namespace korva::test
