/*
 * Checks the fixed 96-byte encoding of trip-log options. The default options are encoded, and each
 * float, flag byte and zero byte is compared at its offset. Then a changed set of options is
 * encoded and decoded back equal. Buffers of 0, 95 and 97 bytes must be refused, with the
 * destination left untouched.
 */
#include "model/TripLogOptions.h"

#include <cstring>
#include <gtest/gtest.h>

namespace korva {
namespace {

// Copies four bytes into a float instead of casting the pointer, so an offset with any alignment
// reads without aliasing trouble; the float is taken in the machine's own byte order.
float FloatAt(const std::vector<std::uint8_t> &bytes, std::size_t at)
{
    float v;
    std::memcpy(&v, bytes.data() + at, sizeof v);
    return v;
}

TEST(TripLogOptionsTest, DefaultsSitAtTheirOffsets)
{
    const std::vector<std::uint8_t> bytes = EncodeTripLogOptions(TTripLogOptions {});
    ASSERT_EQ(bytes.size(), 96u);
    // Offsets with their default float values; the gaps at 16 to 23 and 40 to 43 hold byte flags
    // and zeros, checked below.
    const std::pair<std::size_t, float> floats[] = {{0, 5.0f},   {4, 15.0f},  {8, 10.0f},
                                                    {12, 30.0f}, {24, 3.0f},  {28, 35.0f},
                                                    {32, 15.0f}, {36, 20.0f}, {44, 20.0f}};
    for (const auto &[at, value] : floats)
        EXPECT_EQ(FloatAt(bytes, at), value) << at;
    const std::pair<std::size_t, int> flags[] = {{20, 0}, {21, 1}, {22, 1}, {23, 0}, {40, 1}};
    for (const auto &[at, value] : flags)
        EXPECT_EQ(bytes[at], value) << at;
    for (std::size_t at : {16, 17, 18, 19, 41, 42, 43, 95})
        EXPECT_EQ(bytes[at], 0) << at;
    for (std::size_t at = 48; at < 64; ++at)
        EXPECT_EQ(bytes[at], 0) << at;
    // Bytes 64 to 94 are 31 report-column switches, all on by default; byte 95 is checked zero
    // above.
    for (std::size_t at = 64; at < 95; ++at)
        EXPECT_EQ(bytes[at], 1) << at;
}

TEST(TripLogOptionsTest, RoundTripAndRefusedSizes)
{
    TTripLogOptions options;
    options.StopSpeed = 3.5f;
    options.SpeedThreshold2 = 25.0f;
    options.PlotOnlyAverages = true;
    options.FilterReference = 0;
    // Columns 0 and 30 are the first and last switches, which is why bytes 64 and 94 must read
    // zero below.
    options.ReportColumns[30] = false;
    options.ReportColumns[0] = false;
    const std::vector<std::uint8_t> bytes = EncodeTripLogOptions(options);
    EXPECT_EQ(bytes[64], 0);
    EXPECT_EQ(bytes[94], 0);
    TTripLogOptions read;
    ASSERT_TRUE(DecodeTripLogOptions(bytes, read));
    EXPECT_EQ(read, options);

    // Empty, one byte short and one byte over are all refused; kept starts at the defaults and
    // must still equal them, so a failed decode writes nothing.
    for (std::size_t size : {0, 95, 97}) {
        TTripLogOptions kept;
        std::vector<std::uint8_t> other = bytes;
        other.resize(size);
        EXPECT_FALSE(DecodeTripLogOptions(other, kept));
        EXPECT_EQ(kept, TTripLogOptions {});
    }
}

} // namespace
} // namespace korva
