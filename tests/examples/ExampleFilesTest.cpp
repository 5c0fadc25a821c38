// The committed example files are exactly what the generator writes, and
// they open and save again without a change.

#include "ExampleNetworkLoader.h"
#include "examples/generator/ExampleNetworks.h"
#include "files/DiagramStream.h"
#include "files/FileKind.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace korva::testing {
namespace {

using examples::ExampleFileVersion;
using examples::Examples;
using examples::TExample;

// Offset of the first differing byte; the shorter size when one is a prefix
// of the other; npos when equal.
std::size_t FirstDifference(const std::vector<std::uint8_t> &a, const std::vector<std::uint8_t> &b)
{
    // std::mismatch runs only over the common length, so the longer vector is never read past the
    // end of the shorter one.
    const auto [at, _] =
        std::mismatch(a.begin(), a.begin() + std::min(a.size(), b.size()), b.begin());
    const auto offset = static_cast<std::size_t>(at - a.begin());
    // A full match over the common length counts as equal only when both sizes agree. For example,
    // {1, 2} against {1, 2, 3} returns 2.
    if (offset == std::min(a.size(), b.size()) && a.size() == b.size())
        return std::string::npos;
    return offset;
}

TEST(ExampleFiles, ThereAreFourExamples)
{
    ASSERT_EQ(Examples().size(), 4u);
    EXPECT_EQ(Examples()[0].FileName, "Main Street.Dgm");
    EXPECT_EQ(Examples()[1].FileName, "Crossing Arteries.Dgm");
    EXPECT_EQ(Examples()[2].FileName, "Platoon Progression.Dgm");
    EXPECT_EQ(Examples()[3].FileName, "Main Street Study.Dgm");
}

TEST(ExampleFiles, OneArteryIsDrawnAsAPlatoonProgressionDiagram)
{
    const auto opened = OpenExample("Platoon Progression.Dgm");
    ASSERT_TRUE(opened->Result.Opened);
    ASSERT_EQ(ArteryCount(opened->Network), 1);
    EXPECT_EQ(ArteryByNumber(opened->Network, 1)->DiagramParms.DiagramType, DtPlatoonProgression);
}

TEST(ExampleFiles, CommittedFilesAreWhatTheGeneratorWrites)
{
    for (const TExample &example : Examples()) {
        SCOPED_TRACE(std::string(example.FileName));
        const std::vector<std::uint8_t> committed = ReadFileBytes(ExamplePath(example.FileName));
        ASSERT_FALSE(committed.empty()) << "missing; run the target \"examples\"";
        const std::vector<std::uint8_t> generated = examples::ExampleFileBytes(example);
        // The size check gives a plain message when the length changes, and FirstDifference then
        // points at the first byte that differs.
        EXPECT_EQ(generated.size(), committed.size());
        EXPECT_EQ(FirstDifference(generated, committed), std::string::npos)
            << "the committed file differs from the generator's; run the target \"examples\"";
    }
}

TEST(ExampleFiles, GeneratorWritesTheSameBytesEveryTime)
{
    for (const TExample &example : Examples()) {
        SCOPED_TRACE(std::string(example.FileName));
        // Generating twice must give identical bytes, or the comparison with the committed files
        // could not be stable.
        EXPECT_EQ(examples::ExampleFileBytes(example), examples::ExampleFileBytes(example));
    }
}

TEST(ExampleFiles, AreDiagramFilesOfTheCurrentVersion)
{
    for (const TExample &example : Examples()) {
        SCOPED_TRACE(std::string(example.FileName));
        const TDetectedKind kind = DetectFileKind(ReadFileBytes(ExamplePath(example.FileName)));
        // Each file must be detected as a diagram written at ExampleFileVersion, the version that
        // the generator and the resave test both use.
        EXPECT_EQ(kind.Kind, TFileKind::Diagram);
        EXPECT_EQ(kind.Version, ExampleFileVersion);
    }
}

TEST(ExampleFiles, OpenCompletelyWithoutAnyMessage)
{
    for (const TExample &example : Examples()) {
        SCOPED_TRACE(std::string(example.FileName));
        const auto opened = OpenExample(example.FileName);
        EXPECT_TRUE(opened->Result.Opened);
        EXPECT_FALSE(opened->Result.Partial);
        EXPECT_TRUE(opened->Result.Stream.Complete);
        // Opening must not mark the network modified. If the prompter recorded any text, the first
        // message is printed with the failure.
        EXPECT_FALSE(opened->Network.Modified);
        EXPECT_TRUE(opened->Prompter.Texts.empty())
            << (opened->Prompter.Texts.empty() ? "" : opened->Prompter.Texts.front());
    }
}

TEST(ExampleFiles, SaveAgainToTheSameBytes)
{
    for (const TExample &example : Examples()) {
        SCOPED_TRACE(std::string(example.FileName));
        const auto opened = OpenExample(example.FileName);
        ASSERT_TRUE(opened->Result.Opened);
        TByteWriter resaved;
        // Writing at ExampleFileVersion, the version the committed files carry, is what makes a
        // byte-for-byte comparison with the file on disk meaningful.
        WriteDiagramStream(resaved, opened->Network, ExampleFileVersion);
        EXPECT_EQ(FirstDifference(resaved.bytes(), ReadFileBytes(ExamplePath(example.FileName))),
                  std::string::npos);
    }
}

} // namespace
} // namespace korva::testing
