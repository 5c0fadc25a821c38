/*
 * Checks the byte codecs of the preference records. It covers what each encoder writes for default
 * settings, decoding hand-built records and encoding them back byte for byte, cutting a folder
 * name too long for its field, refusing input of the wrong size, and the repairs made when
 * decoding colour records. The expected bytes come from HandBytes, written field by field at fixed
 * offsets without the codecs, and its expected() sets each unwritten byte to zero, so an encoder
 * must also zero pads and text tails. Raw turns a HandBytes image into the byte vector the
 * decoders take.
 */
#include "model/PreferenceRecords.h"

#include "HandBytes.h"

namespace korva::test {
namespace {

std::vector<std::uint8_t> Raw(const HandBytes &bytes)
{
    return std::vector<std::uint8_t>(bytes.data(), bytes.data() + bytes.size());
}

TEST(PreferenceRecords, DefaultsAreStoredAsTheseBytes)
{
    const TPreferences defaults;
    EXPECT_EQ(EncodeUnits(defaults.Units), (std::vector<std::uint8_t> {0, 0, 0, 2, 1, 1, 0, 0}));
    EXPECT_EQ(EncodeDesktop(defaults.Desktop),
              (std::vector<std::uint8_t> {1, 1, 1, 0, 0, 0, 1, 0}));

    const std::vector<std::uint8_t> layout = {
        0, 2, 10, 0, 2, 0, 1, 0, 1, 0, 1, 0, 0xFE, 0xFF, 0xFF, 0xFF, // marks, lines, minor -2
        1, 1, 0,  1, 0, 1, 1, 0, 0, 1, 0, 0, 0,    1,    1,    0, // flags 16..31
        0, 0, 1,  0, 1, 1, 1, 1, 0, 1, 0, 1, 0,    0,    0,    0}; // 32..47
    EXPECT_TRUE(SameBytes(EncodeLayout(defaults.Layout), layout));

    HandBytes d(DefaultSettingsSize);
    // Eight singles at steps of 4 fill offsets 0 to 31; five single bytes at 32 to 36 and the
    // folder text at 37 follow.
    const float singles[] = {3.0f, 2.0f, 0.0f, 3.0f, 0.5f, 25.0f, 0.35f, 999.9f};
    for (std::size_t i = 0; i < 8; ++i)
        d.f32(4 * i, singles[i]);
    d.u8(32, 0);
    d.u8(33, 3);
    d.u8(34, 1);
    d.u8(35, 0);
    d.u8(36, 0);
    // An empty folder writes only its zero length byte; the rest of the field must encode as zero.
    d.text(37, "");
    EXPECT_TRUE(SameBytes(EncodeDefaults(defaults.Defaults), d.expected()));

    const std::vector<std::uint8_t> colors = EncodeColors(defaults.Colors);
    ASSERT_EQ(colors.size(), 104u);
    EXPECT_EQ(colors[3 * 4], 0xFF) << "red time is red: 0x0000FF, red in the low byte";
    EXPECT_EQ(colors[6 * 4 + 1], 0x80) << "band start is green 0x008000";
    EXPECT_EQ(colors[25 * 4 + 2], 0xFF) << "trip log after is blue 0xFF0000";
}

TEST(PreferenceRecords, HandBuiltValuesDecode)
{
    HandBytes d(DefaultSettingsSize);
    const float singles[] = {2.5f, 1.5f, 7.0f, 4.0f, 1.0f, 22.0f, 0.5f, 60.0f};
    for (std::size_t i = 0; i < 8; ++i)
        d.f32(4 * i, singles[i]);
    d.u8(32, 5);
    d.u8(33, 6);
    d.u8(34, 3);
    d.u8(35, 8);
    d.u8(36, 1);
    d.text(37, "C:\\Traffic\\Diagrams");
    TDefaultSettings r;
    ASSERT_TRUE(DecodeDefaults(Raw(d), r));
    EXPECT_EQ(r.StartUpLostTime, 2.5f);
    EXPECT_EQ(r.ClearanceLostTime, 1.5f);
    EXPECT_EQ(r.FlashingDontWalkTime, 7.0f);
    EXPECT_EQ(r.YellowTime, 4.0f);
    EXPECT_EQ(r.AllRedTime, 1.0f);
    EXPECT_EQ(r.FeetPerVehicle, 22.0f);
    EXPECT_EQ(r.DispersionFactor, 0.5f);
    EXPECT_EQ(r.DispersionTime, 60.0f);
    EXPECT_EQ(r.OffsetReference, 5);
    EXPECT_EQ(r.BandAction, 6);
    EXPECT_EQ(r.LeftPhaseSeq, 3);
    EXPECT_EQ(r.Zoom, 8);
    EXPECT_TRUE(r.UseSpecifiedFolder);
    EXPECT_EQ(r.SpecifiedFolder, "C:\\Traffic\\Diagrams");
    // The image still holds junk in its pads and text tail, yet the encoder must write back only
    // the decoded fields with zero elsewhere.
    EXPECT_TRUE(SameBytes(EncodeDefaults(r), d.expected()));

    HandBytes l(LayoutSettingsSize);
    l.u8(0, 1);
    l.u8(1, 1);
    l.u16(2, 15);
    l.u16(4, 3);
    l.u16(6, 2);
    l.u16(8, 3);
    l.u16(10, 4);
    l.i32(12, 5);
    // Offsets 16 to 44 hold 0 for even and 1 for odd offsets, except 2 at 26 and 1 at 44; e.g. odd
    // 17 gives 1, so ShowBandSpeeds is true.
    for (std::size_t at = 16; at <= 44; ++at)
        l.u8(at, at == 26 ? 2 : at == 44 ? 1 : static_cast<std::uint8_t>(at % 2));
    TLayoutSettings layout;
    ASSERT_TRUE(DecodeLayout(Raw(l), layout));
    EXPECT_EQ(layout.TimeMarker, 1);
    EXPECT_EQ(layout.OffsetPosition, OffsetsBelowNames);
    EXPECT_EQ(layout.SecondsPerMark, 15);
    EXPECT_EQ(layout.IntnNamesLines, 3);
    EXPECT_EQ(layout.OffsetLines, 2);
    EXPECT_EQ(layout.DistanceLines, 3);
    EXPECT_EQ(layout.TravelTimeLines, 4);
    EXPECT_EQ(layout.SecondsPerMinorMark, 5);
    EXPECT_FALSE(layout.ShowDateAndTime); // 16
    EXPECT_TRUE(layout.ShowBandSpeeds); // 17
    EXPECT_EQ(layout.SplitsLabel, SplitLabelPhaseNumbers);
    EXPECT_TRUE(layout.ShowDistances); // 27
    EXPECT_FALSE(layout.ShowTravelTimes); // 28
    EXPECT_TRUE(layout.StandardVScale); // 31
    EXPECT_FALSE(layout.StandardHScale); // 32
    EXPECT_EQ(layout.DriveRule, 1); // 35
    EXPECT_TRUE(layout.ShowBandWidthArrow); // 43
    EXPECT_EQ(layout.BandWidthDecimalPlaces, 1);
    EXPECT_TRUE(SameBytes(EncodeLayout(layout), l.expected()));
}

TEST(PreferenceRecords, AFolderTooLongForTheFieldIsCut)
{
    TDefaultSettings r;
    r.SpecifiedFolder = std::string(300, 'x');
    const std::vector<std::uint8_t> bytes = EncodeDefaults(r);
    // 37 bytes come before the folder, then a length byte and at most 255 characters, so the text
    // ends at 37 + 1 + 255 = 293 and three bytes follow.
    ASSERT_EQ(bytes.size(), 296u);
    EXPECT_EQ(bytes[37], 255);
    EXPECT_EQ(bytes[293], 0);
    TDefaultSettings back;
    ASSERT_TRUE(DecodeDefaults(bytes, back));
    // Decoding reads back only the 255 stored characters; the other 45 are gone.
    EXPECT_EQ(back.SpecifiedFolder, std::string(255, 'x'));
}

TEST(PreferenceRecords, AValueOfTheWrongSizeLeavesTheRecordAlone)
{
    TLayoutSettings layout;
    layout.IntnNamesLines = 4;
    // Each input is of the wrong size, e.g. 47 layout bytes where the encoder writes 48 and 104
    // bytes where defaults take 296; decoding fails and the values already in the record stay.
    EXPECT_FALSE(DecodeLayout(std::vector<std::uint8_t>(47, 1), layout));
    EXPECT_EQ(layout.IntnNamesLines, 4);
    TUnitsOfMeasure units;
    EXPECT_FALSE(DecodeUnits(std::vector<std::uint8_t>(9, 1), units));
    EXPECT_EQ(units.SpeedUnit, 2);
    TDesktopSettings desktop;
    EXPECT_FALSE(DecodeDesktop({}, desktop));
    TDefaultSettings defaults;
    EXPECT_FALSE(DecodeDefaults(std::vector<std::uint8_t>(104, 0), defaults));
    EXPECT_EQ(defaults.YellowTime, 3.0f);
}

// Each colour becomes four bytes, low byte first, as the colour record stores it.
std::vector<std::uint8_t> ColorBytes(const std::vector<std::uint32_t> &colors)
{
    std::vector<std::uint8_t> bytes;
    for (std::uint32_t c : colors)
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(c >> (8 * i)));
    return bytes;
}

TEST(PreferenceRecords, TwentyFiveColoursMoveUpBehindTheAllClippedBand)
{
    std::vector<std::uint32_t> old;
    // Twenty-five distinct colours, one fewer than the 26 slots, each easy to trace to its index.
    for (std::uint32_t i = 0; i < 25; ++i)
        old.push_back(0x010101u * (i + 1));
    TDiagramColors r;
    ASSERT_TRUE(DecodeColors(ColorBytes(old), r));
    for (int slot = 0; slot < 9; ++slot)
        EXPECT_EQ(r.Colors[slot], old[slot]) << slot;
    EXPECT_EQ(r.Colors[9], 0x000000u);
    // Decoding keeps slots 0 to 8, puts zero in slot 9 and moves old 9 to 24 up one, into 10 to
    // 25.
    for (int slot = 10; slot < 26; ++slot)
        EXPECT_EQ(r.Colors[slot], old[slot - 1]) << slot;
}

TEST(PreferenceRecords, ColoursWrittenOneSlotEarlyAreMended)
{
    const TDiagramColors defaults;
    std::vector<std::uint32_t> shifted(defaults.Colors.begin(), defaults.Colors.end());
    // Slots 10 to 25 now hold the default of the slot before, as if every colour from slot 9 on
    // had been written one slot early.
    for (int slot = 25; slot >= 10; --slot)
        shifted[slot] = defaults.Colors[slot - 1];
    shifted[14] = 0x123456; // a colour the user chose stays
    TDiagramColors r;
    // Decoding sees the shift and puts each default back in its own slot, but the user's colour in
    // slot 14 is not a default and stays.
    ASSERT_TRUE(DecodeColors(ColorBytes(shifted), r));
    for (int slot = 0; slot < 26; ++slot)
        EXPECT_EQ(r.Colors[slot], slot == 14 ? 0x123456u : defaults.Colors[slot]) << slot;

    // The defaults themselves are not taken for a shift.
    TDiagramColors plain;
    ASSERT_TRUE(DecodeColors(EncodeColors(defaults), plain));
    EXPECT_EQ(plain.Colors, defaults.Colors);

    // Up to seven colours that happen to equal the default of the slot before are
    // the user's; an eighth makes it a shifted value.
    std::vector<std::uint32_t> custom(26, 0xABCDEF);
    for (int slot = 10; slot < 17; ++slot)
        custom[slot] = defaults.Colors[slot - 1];
    // Seven such matches, in slots 10 to 16, stay below the limit, so every colour is read as
    // written.
    TDiagramColors seven;
    ASSERT_TRUE(DecodeColors(ColorBytes(custom), seven));
    EXPECT_EQ(std::vector<std::uint32_t>(seven.Colors.begin(), seven.Colors.end()), custom);

    custom[17] = defaults.Colors[16];
    TDiagramColors eight;
    ASSERT_TRUE(DecodeColors(ColorBytes(custom), eight));
    // The eighth match in slot 17 marks the record as shifted; only slots 10 to 17 are reset to
    // their defaults and the others keep 0xABCDEF.
    for (int slot = 0; slot < 26; ++slot)
        EXPECT_EQ(eight.Colors[slot], slot >= 10 && slot <= 17 ? defaults.Colors[slot] : 0xABCDEFu)
            << slot;
}

TEST(PreferenceRecords, ColoursOfAnotherLengthAreReadAsFarAsTheyGo)
{
    TDiagramColors r;
    // Only the two colours given are read; slot 2 onward keeps its default.
    ASSERT_TRUE(DecodeColors(ColorBytes({0x111111, 0x222222}), r));
    EXPECT_EQ(r.Colors[0], 0x111111u);
    EXPECT_EQ(r.Colors[1], 0x222222u);
    EXPECT_EQ(r.Colors[2], TDiagramColors().Colors[2]);
}

} // namespace
} // namespace korva::test
