// The stored settings of the check for updates.

#include "settings/UpdateCheckSettings.h"

#include "settings/SettingsEntries.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace korva {
namespace {

TEST(UpdateCheckSettings, RoundTripThroughTheStore)
{
    QTemporaryDir dir;
    // The file lives in a temporary directory that is removed when the test ends, so each run
    // starts with no stored value.
    const QString ini = dir.filePath(QStringLiteral("Version 6.0.ini"));
    const TUpdateCheckSettings stored {true, 1765600000, "https://korvara.example/feed.json"};
    {
        TSettingsStore store(ini);
        // A store with nothing written yet reads the default-constructed settings.
        EXPECT_EQ(store.read(settings::UpdateCheck), TUpdateCheckSettings {});
        store.write(settings::UpdateCheck, stored);
        // The inner block ends the first store's life after this sync, so the store opened below
        // must read the value back from the file itself.
        store.sync();
    }
    const TSettingsStore again(ini);
    EXPECT_EQ(again.read(settings::UpdateCheck), stored);
    const std::vector<std::uint8_t> bytes = *again.binaryValue(QStringLiteral("UpdateCheck"));
    // The stored value is an 11-byte head followed directly by the feed address with no
    // terminator. The head is compared whole against fixed bytes.
    const std::vector<std::uint8_t> head(bytes.begin(), bytes.begin() + 11);
    EXPECT_EQ(head, (std::vector<std::uint8_t> {1, 0x00, 0xEB, 0x3C, 0x69, 0, 0, 0, 0, 33, 0}));
    EXPECT_EQ(std::string(bytes.begin() + 11, bytes.end()), stored.FeedAddress);
}

// A damaged value keeps what was there: the defaults, or the record read.
TEST(UpdateCheckSettings, DamagedValuesAreRefused)
{
    const TUpdateCheckSettings stored {true, 42, "https://a.example/f"};
    const std::vector<std::uint8_t> good = EncodeUpdateCheck(stored);
    // This is the good encoding with one extra byte after it.
    std::vector<std::uint8_t> longer = good;
    longer.push_back('x');
    // An 11-byte head with its last two bytes set to 0xFF and no bytes after it.
    std::vector<std::uint8_t> claimsTooMuch(11, 0);
    claimsTooMuch[9] = 0xFF;
    claimsTooMuch[10] = 0xFF;
    const std::vector<std::vector<std::uint8_t>> damaged = {
        {},
        {1, 2, 3},
        std::vector<std::uint8_t>(good.begin(), good.end() - 1),
        longer,
        claimsTooMuch};
    // Each damaged value must be refused and must leave the record untouched, here still the
    // defaults.
    for (const auto &bytes : damaged) {
        TUpdateCheckSettings settings;
        EXPECT_FALSE(DecodeUpdateCheck(bytes, settings)) << bytes.size();
        EXPECT_EQ(settings, TUpdateCheckSettings {});
    }
    TUpdateCheckSettings read;
    EXPECT_TRUE(DecodeUpdateCheck(good, read));
    EXPECT_EQ(read, stored);
}

TEST(UpdateCheckSettings, AnOverlongAddressIsCutToTheLimit)
{
    // The address is far longer than MaxAddressLength; after encoding and decoding it comes back
    // exactly that long.
    TUpdateCheckSettings settings {false, 0, std::string(5000, 'a')};
    TUpdateCheckSettings read;
    ASSERT_TRUE(DecodeUpdateCheck(EncodeUpdateCheck(settings), read));
    EXPECT_EQ(read.FeedAddress.size(), TUpdateCheckSettings::MaxAddressLength);
}

TEST(UpdateCheckSettings, AnAutomaticCheckIsDueOnceADay)
{
    constexpr std::int64_t now = 1765600000;
    constexpr std::int64_t day = TUpdateCheckSettings::CheckInterval;
    // A last check exactly one interval before now is due, and one second later is not. A last
    // check after now counts as due, while a disallowed check or an empty feed is not due.
    const struct
    {
        bool Allowed;
        std::int64_t LastCheck;
        const char *Feed;
        bool Due;
    } cases[] = {
        {true, 0, "https://a.example/f", true},
        {true, now - day, "https://a.example/f", true},
        {true, now - day + 1, "https://a.example/f", false},
        {true, now + 3600, "https://a.example/f", true}, // the clock was set back
        {false, 0, "https://a.example/f", false},
        {true, 0, "", false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(UpdateCheckDue({c.Allowed, c.LastCheck, c.Feed}, now), c.Due)
            << c.Allowed << " " << c.LastCheck << " " << c.Feed;
    }
}

} // namespace
} // namespace korva
