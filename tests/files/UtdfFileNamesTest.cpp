/*
 * Checks the binary form of the UTDF file names: five slots of 260 bytes followed by two flag
 * bytes, 1302 bytes in all. Slots that were not set carry default names such as "Timing.CSV". A
 * 300-character name is cut to 259 bytes plus the terminating zero. Decoding a buffer of the wrong
 * size returns false and leaves the target as it was.
 */
#include "files/UtdfFileNames.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

TEST(UtdfFileNames, StoresFiveNamesOf260BytesAndTwoFlags)
{
    TUtdfFileNames names;
    names.Names[UtdfLanes] = "Run2_Lanes.Dat";
    names.Names[UtdfVolume] = std::string(300, 'v'); // cut, keeping the terminating zero
    names.StiffenGrid = true;
    const std::vector<std::uint8_t> bytes = EncodeUtdfFileNames(names);
    ASSERT_EQ(bytes.size(), 1302u);
    // Slot k starts at byte 260 * k, so Lanes is at 520, Layout at 780 and Volume at 1040.
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(&bytes[0])), "Timing.CSV");
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(&bytes[520])), "Run2_Lanes.Dat");
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(&bytes[780])), "Layout.CSV");
    EXPECT_EQ(bytes[1040 + 258], 'v');
    EXPECT_EQ(bytes[1040 + 259], 0);
    EXPECT_EQ(bytes[1300], 1);
    EXPECT_EQ(bytes[1301], 1);

    TUtdfFileNames read;
    ASSERT_TRUE(DecodeUtdfFileNames(bytes, read));
    EXPECT_EQ(read.Names[UtdfLanes], "Run2_Lanes.Dat");
    EXPECT_EQ(read.Names[UtdfVolume], std::string(259, 'v'));
    EXPECT_TRUE(read.UseAutoSetFileNames);
    EXPECT_TRUE(read.StiffenGrid);

    TUtdfFileNames kept;
    // The buffer is one byte short of 1302.
    EXPECT_FALSE(DecodeUtdfFileNames(std::vector<std::uint8_t>(1301, 0), kept));
    EXPECT_EQ(kept, TUtdfFileNames {});
}

} // namespace
} // namespace korva
