// Files replaced together: every one or none.

#include "files/ReplaceFile.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace korva::test {
namespace {

namespace fs = std::filesystem;

// Gives each test its own folder under the temp directory, named by process id and test name so
// that concurrent runs do not share it. The folder is seeded with a.txt and b.txt holding "old a"
// and "old b".
class ReplaceFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path()
            / ("korva-replace-" + std::to_string(::getpid()) + "-"
               + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Cleared first, so leftovers from a run with the same process id and test name cannot add
        // names to Names().
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        // Each temporary ofstream is closed at the end of its statement, so the content is on disk
        // before the test body runs.
        std::ofstream(m_dir / "a.txt") << "old a";
        std::ofstream(m_dir / "b.txt") << "old b";
    }
    void TearDown() override { fs::remove_all(m_dir); }

    static std::string Slurp(const fs::path &p)
    {
        std::ifstream in(p, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The names in the folder, in order.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto &entry : fs::directory_iterator(m_dir))
            names.push_back(entry.path().filename().string());
        // directory_iterator gives no order, so sorting is needed before the lists can be compared
        // with EXPECT_EQ.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path m_dir;
};

TEST_F(ReplaceFileTest, StagedFilesArePutInPlaceTogetherOnCommit)
{
    TStagedFiles staged;
    // stage returns a path to write to, not the target itself. The next two checks show that the
    // target stays untouched until commit.
    std::ofstream(staged.stage(m_dir / "a.txt")) << "new a";
    std::ofstream(staged.stage(m_dir / "c.txt")) << "new c";
    EXPECT_EQ(Slurp(m_dir / "a.txt"), "old a");
    EXPECT_FALSE(fs::exists(m_dir / "c.txt"));
    // An empty string from commit means success. Failures return the system error text, as the
    // ENOENT check below shows.
    EXPECT_EQ(staged.commit(), "");
    EXPECT_EQ(Slurp(m_dir / "a.txt"), "new a");
    EXPECT_EQ(Slurp(m_dir / "c.txt"), "new c");
    // Only the three target names remain, so staging leaves no extra file in the folder after
    // commit.
    EXPECT_EQ(Names(), (std::vector<std::string> {"a.txt", "b.txt", "c.txt"}));
}

TEST_F(ReplaceFileTest, StagedFilesNotCommittedLeaveNothingBehind)
{
    {
        // Leaving this scope destroys staged without a commit, which must discard every staged
        // copy.
        TStagedFiles staged;
        std::ofstream(staged.stage(m_dir / "a.txt")) << "new a";
        staged.stage(m_dir / "b.txt"); // never written: the work stopped here
    }
    EXPECT_EQ(Slurp(m_dir / "a.txt"), "old a");
    EXPECT_EQ(Slurp(m_dir / "b.txt"), "old b");
    EXPECT_EQ(Names(), (std::vector<std::string> {"a.txt", "b.txt"}));

    // A staged file that was never written fails the commit before anything moves.
    TStagedFiles staged;
    std::ofstream(staged.stage(m_dir / "a.txt")) << "new a";
    staged.stage(m_dir / "b.txt");
    // b.txt was staged, but no file was ever written at its staged path, so commit reports
    // ENOENT's text. a.txt keeps its old bytes even though its own staged copy was complete.
    EXPECT_EQ(staged.commit(), std::strerror(ENOENT));
    EXPECT_EQ(Slurp(m_dir / "a.txt"), "old a");
}

TEST_F(ReplaceFileTest, ACopyKeepsTheBytesAndTheTimeOfItsSource)
{
    // Moving a.txt's time five hours back separates a copied time from the time at which the copy
    // was made.
    fs::last_write_time(m_dir / "a.txt",
                        fs::last_write_time(m_dir / "a.txt") - std::chrono::hours(5));
    EXPECT_EQ(CopyFileReplacing(m_dir / "a.txt", m_dir / "b.txt"), "");
    EXPECT_EQ(Slurp(m_dir / "b.txt"), "old a");
    EXPECT_EQ(fs::last_write_time(m_dir / "b.txt"), fs::last_write_time(m_dir / "a.txt"));
    // A missing source returns ENOENT's text and leaves the destination and the folder as they
    // were.
    EXPECT_EQ(CopyFileReplacing(m_dir / "none.txt", m_dir / "b.txt"), std::strerror(ENOENT));
    EXPECT_EQ(Slurp(m_dir / "b.txt"), "old a");
    EXPECT_EQ(Names(), (std::vector<std::string> {"a.txt", "b.txt"}));
}

} // namespace
} // namespace korva::test
