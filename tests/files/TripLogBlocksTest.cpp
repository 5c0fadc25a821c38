/*
 * Covers how trip logs leave and re-enter a diagram stream and the clipboard, and how file names
 * are cleaned. LogWithSeconds builds logs whose reading times are stored as fractions of a day,
 * and SecondsOf turns those times back into whole seconds for comparison. Reading tests write a
 * network with Written and parse it back with ReadInto. Clipboard tests pass
 * EncodeTripLogClipboard output through DecodeTripLogClipboard, then damage the encoded bytes one
 * field at a time.
 */
#include "StreamTestUtil.h"
#include "files/EmbeddedBlocks.h"
#include "files/SafeFileName.h"
#include "files/TripLogClipboard.h"
#include "support/SampleNetwork.h"

#include <cmath>
#include <limits>

namespace korva {
namespace {

using test::ReadInto;
using test::TScriptedPrompter;
using test::Written;

std::unique_ptr<TTripLog> LogWithSeconds(const std::string &name, std::vector<float> seconds)
{
    auto log = std::make_unique<TTripLog>();
    log->Header.Name = name;
    log->Header.StartTime = 38206.14523;
    log->Header.BaseLatitude = 0.74;
    log->Header.BaseLongitude = -1.54;
    for (float s : seconds)
        log->Points.push_back({s / 86400.0f, 1e-6f * s, 2e-6f * s, 0.5f, 3.0f, 1.0f});
    return log;
}

std::vector<float> SecondsOf(const TTripLog &log)
{
    std::vector<float> seconds;
    for (const TTripLogPoint &p : log.Points)
        seconds.push_back(std::round(p.Time * 86400.0f));
    return seconds;
}

TEST(TripLogReading, ReadingsOutOfOrderAreDroppedAndDerivedValuesSet)
{
    TNetwork written;
    written.TripLogs.append(
        LogWithSeconds("Jumpy", {0, 5, 3, 4, 6, 6, std::numeric_limits<float>::quiet_NaN(), 7}));
    TNetwork read;
    TScriptedPrompter prompter;
    ASSERT_TRUE(ReadInto(Written(written, 13), 13, TReadMode::Open, read, prompter).Complete);
    ASSERT_EQ(read.TripLogs.size(), 1u);
    const TTripLog &log = read.TripLogs.at(0);
    // From 0, 5, 3, 4, 6, 6, NaN, 7 the reader keeps 0, 5, 6, 7. 3 and 4 fall behind 5, the second
    // 6 does not move forward, and NaN compares as no later than anything, so it is dropped.
    EXPECT_EQ(SecondsOf(log), (std::vector<float> {0, 5, 6, 7}));
    EXPECT_EQ(log.Points[2], written.TripLogs.at(0).Points[4]); // the readings themselves stay
    // DerivedCosine is the cosine of BaseLatitude 0.74, which shows it is computed while reading.
    EXPECT_NEAR(log.DerivedCosine, std::cos(0.74), 1e-12);
    EXPECT_GT(log.DerivedRadius, 6.35e6);
}

TEST(TripLogReading, TypesUnknownToTheFileReadAsNeither)
{
    struct Case
    {
        int version;
        std::uint8_t type;
        std::uint8_t expected;
    };
    // TripAfter read from a version 12 file becomes TripNeither, and so do types 7 and 255 at
    // version 13. TripBefore at version 13 is kept.
    for (const Case &c : {Case {12, TripAfter, TripNeither}, Case {13, 7, TripNeither},
                          Case {13, 255, TripNeither}, Case {13, TripBefore, TripBefore}}) {
        TNetwork written;
        written.TripLogs.append(LogWithSeconds("Typed", {0, 1}));
        written.TripLogs.at(0).Header.Type = c.type;
        std::vector<std::uint8_t> bytes = Written(written, 13);
        // The bytes are always written at version 13. Byte 11 is the last digit of the signature,
        // so c.version % 10 turns 12 into '2' and the header then matches the version passed to
        // ReadInto.
        bytes[11] = static_cast<std::uint8_t>('0' + c.version % 10);
        TNetwork read;
        TScriptedPrompter prompter;
        ASSERT_TRUE(ReadInto(bytes, c.version, TReadMode::Open, read, prompter).Complete);
        EXPECT_EQ(read.TripLogs.at(0).Header.Type, c.expected)
            << "version " << c.version << " type " << int {c.type};
    }
}

TEST(TripLogReading, MergingTwiceAddsEachLogOnce)
{
    TNetwork source;
    test::FillSampleNetwork(source);
    source.TripLogs.append(LogWithSeconds("Third", {0, 2, 4}));
    const std::vector<std::uint8_t> bytes = Written(source, 13);

    TNetwork target;
    target.TripLogs.append(LogWithSeconds("Own", {0, 1}));
    TScriptedPrompter prompter;
    // The same bytes are merged twice. Each source log must appear once, after the target's own
    // log and in source order.
    ReadInto(bytes, 13, TReadMode::Merge, target, prompter);
    ReadInto(bytes, 13, TReadMode::Merge, target, prompter);
    ASSERT_EQ(target.TripLogs.size(), 1 + source.TripLogs.size());
    for (std::size_t i = 0; i < source.TripLogs.size(); ++i)
        EXPECT_TRUE(target.TripLogs.at(i + 1).SameStored(source.TripLogs.at(i))) << i;
}

TEST(TripLogClipboard, TwoLogsRoundTrip)
{
    const auto first = LogWithSeconds("First", {0, 1, 2});
    const auto second = LogWithSeconds("Second", {});
    const std::vector<std::uint8_t> bytes = EncodeTripLogClipboard({first.get(), second.get()});
    // 8 bytes come ahead of the logs, then 124 + 4 per log and 24 per reading. That makes 8 + 256
    // + 72 = 336.
    ASSERT_EQ(bytes.size(), 8 + 2 * (124 + 4) + 3 * 24u);
    // The first two bytes hold the total size, low byte first. 336 is 0x150, so byte 0 is 0x50 and
    // byte 1 is 1. Byte 4 holds the log count.
    EXPECT_EQ(bytes[0] | bytes[1] << 8, static_cast<int>(bytes.size()));
    EXPECT_EQ(bytes[4], 2);

    std::vector<std::unique_ptr<TTripLog>> logs;
    ASSERT_TRUE(DecodeTripLogClipboard(bytes.data(), bytes.size(), logs));
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_TRUE(logs[0]->SameStored(*first));
    EXPECT_TRUE(logs[1]->SameStored(*second));
}

TEST(TripLogClipboard, DamagedBlocksAreRefused)
{
    const auto log = LogWithSeconds("Only", {0, 1});
    const std::vector<std::uint8_t> good = EncodeTripLogClipboard({log.get()});
    // Each helper copies the good block with one field changed. Every damaged copy must be refused
    // and must leave logs empty.
    auto withCount = [&](std::uint8_t count) {
        std::vector<std::uint8_t> b = good;
        b[4] = count;
        return b;
    };
    auto withSize = [&](int delta) {
        std::vector<std::uint8_t> b = good;
        b[0] = static_cast<std::uint8_t>(b[0] + delta);
        return b;
    };
    std::vector<std::uint8_t> longer = good;
    longer.push_back(0);
    longer[0] += 1; // a size that counts a byte no log holds
    const std::vector<std::pair<std::string, std::vector<std::uint8_t>>> cases = {
        {"count above", withCount(2)},
        {"count below", withCount(0)},
        {"size above", withSize(1)},
        {"size below", withSize(-1)},
        {"cut", std::vector<std::uint8_t>(good.begin(), good.end() - 1)},
        {"extra byte", longer},
        {"size only", std::vector<std::uint8_t>(good.begin(), good.begin() + 3)},
        {"negative count",
         [&] {
             std::vector<std::uint8_t> b = good;
             // Byte 7 is the top byte of the count that starts at byte 4, so 0x80 there makes that
             // count negative when it is read as a signed 32-bit value.
             b[7] = 0x80;
             return b;
         }()},
    };
    for (const auto &[what, bytes] : cases) {
        std::vector<std::unique_ptr<TTripLog>> logs;
        EXPECT_FALSE(DecodeTripLogClipboard(bytes.data(), bytes.size(), logs)) << what;
        // Refusal is all or nothing: no log decoded before the damage was found is left in the
        // output.
        EXPECT_TRUE(logs.empty()) << what;
    }
}

TEST(TripLogClipboard, PastedReadingsOutOfOrderAreDropped)
{
    const auto log = LogWithSeconds("Pasted", {0, 3, 2, 4});
    const std::vector<std::uint8_t> bytes = EncodeTripLogClipboard({log.get()});
    std::vector<std::unique_ptr<TTripLog>> logs;
    ASSERT_TRUE(DecodeTripLogClipboard(bytes.data(), bytes.size(), logs));
    // Pasted readings follow the same rule as file reading: 2 falls behind 3 and is dropped.
    EXPECT_EQ(SecondsOf(*logs[0]), (std::vector<float> {0, 3, 4}));
}

TEST(SafeFileNames, ForbiddenCharactersBecomeUnderscores)
{
    // Slash, colon and question mark each become one underscore. Spaces and the dot are kept.
    EXPECT_EQ(SafeFileName("Trip Log a/b:c?d.TSV"), "Trip Log a_b_c_d.TSV");
    // Ten characters become ten underscores: both quotes, star, both angle brackets, backslash,
    // bar, two control characters and 0x7F.
    EXPECT_EQ(SafeFileName("\"'*<>\\|\x01\x1F\x7F"), "__________");
    // Bytes at or above 0x80, such as 0xE9 and 0xFF, are left as they are.
    EXPECT_EQ(SafeFileName("caf\xE9 \xFF"), "caf\xE9 \xFF");
}

} // namespace
} // namespace korva
