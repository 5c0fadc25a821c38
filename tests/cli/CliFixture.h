/*
 * Gives each command-line test a fresh folder of its own and runs the built korva executable
 * through the shell, with XDG_CONFIG_HOME pointed into that folder and stdout and stderr captured
 * to files there. SetUp creates the folder, korva() runs one command and returns its exit code and
 * both outputs, and TearDown deletes the folder.
 */
#pragma once

// Runs the korva tool as a user runs it, in a folder of the test's own with a
// settings folder of its own.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace korva::test {

struct TRun
{
    // Stays -1 when the shell did not exit normally, for instance when a signal ended it.
    int exitCode = -1;
    std::string out;
    std::string err;
};

class TKorvaCliFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the suite and test names keep concurrent runs and different tests out
        // of each other's folders. Removing the folder first clears anything left by an earlier
        // run.
        m_dir = std::filesystem::temp_directory_path()
            / (std::string("korva-cli-") + std::to_string(::getpid()) + "-"
               + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::filesystem::path path(const std::string &name) const { return m_dir / name; }

    // Wraps text in single quotes for the shell and turns each quote inside into '\''. For
    // example, it's becomes 'it'\''s'.
    static std::string Quoted(const std::string &text)
    {
        std::string quoted = "'";
        for (char c : text)
            quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return quoted + "'";
    }

    static std::string Slurp(const std::filesystem::path &p)
    {
        std::ifstream in(p, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    TRun korva(const std::vector<std::string> &args) const
    {
        std::string command =
            "XDG_CONFIG_HOME=" + Quoted(path("config").string()) + " " + Quoted(KORVA_EXECUTABLE);
        for (const std::string &arg : args)
            command += " " + Quoted(arg);
        command += " >" + Quoted(path("stdout").string()) + " 2>" + Quoted(path("stderr").string());
        const int status = std::system(command.c_str());
        TRun run;
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = Slurp(path("stdout"));
        run.err = Slurp(path("stderr"));
        return run;
    }

    std::filesystem::path m_dir;
};

} // namespace korva::test
