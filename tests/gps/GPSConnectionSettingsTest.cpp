// The stored connection options: their bytes, and short or long stored values.

#include "gps/GPSConnectionSettings.h"

#include <gtest/gtest.h>

namespace korva::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(GPSConnectionSettingsTest, DefaultsAsStoredBytes)
{
    const Bytes expected {0, 0, 1, 0, 0xC0, 0x12, 0, 0, 8, 0, 1, 0, 0, 0, 10, 0, 0, 0, 0,  0, 0, 0,
                          0, 0, 0, 0, 0x40, 0x40, 0, 0, 0, 0, 7, 0, 0, 0, 1,  1, 0, 0, 15, 0, 0, 0};
    EXPECT_EQ(EncodeGPSConnection(TGPSConnectionSettings {}), expected);
}

TEST(GPSConnectionSettingsTest, StoredBytesGoOverTheDefaults)
{
    TGPSConnectionSettings settings;
    ApplyReceiverTypeDefaults(settings, 2);
    settings.PortNumber = 3;
    settings.SaveFrequency = 40;
    const Bytes stored = EncodeGPSConnection(settings);
    TGPSConnectionSettings read;
    ASSERT_TRUE(DecodeGPSConnection(stored, read));
    EXPECT_EQ(read, settings);
    EXPECT_EQ(read.Baud, 9600u);
    EXPECT_EQ(read.HWFlow, 2);
    EXPECT_TRUE(read.DTROn);

    // A value cut after the interruption keeps the defaults of the rest.
    Bytes shorter(stored.begin(), stored.begin() + 36);
    ASSERT_TRUE(DecodeGPSConnection(shorter, read));
    EXPECT_EQ(read.PortNumber, 3);
    EXPECT_EQ(read.SaveFrequency, 15u);
    EXPECT_TRUE(read.AutoSaveWhenRecording);
    Bytes longer = stored;
    longer.resize(60, 0xFF);
    ASSERT_TRUE(DecodeGPSConnection(longer, read));
    EXPECT_EQ(read, settings);
}

} // namespace
} // namespace korva::test
