/*
 * Converts the five preference records to and from their stored byte values. Each Layout gives the
 * byte offsets of one record's fields; the encoders fill a vector of the record's exact size, and
 * the decoders refuse any other size. Colours alone accept other sizes: an older 100-byte value is
 * widened by inserting slot 9, a full-size value whose slots from 10 on hold the previous slot's
 * defaults is mended, and any other length overwrites only as many leading bytes as it has.
 */
#include "PreferenceRecords.h"

#include "ByteCodec.h"

#include <algorithm>

namespace korva {

template<class Io, class R>
requires IsRecord<R, TUnitsOfMeasure>
void Layout(Io &io, R &r)
{
    io.u8(0, r.DistanceUnit);
    io.u8(1, r.VehicleLengthUnit);
    io.u8(2, r.DiagramSizeUnit);
    io.u8(3, r.SpeedUnit);
    io.u8(4, r.SplitUnit);
    io.u8(5, r.OffsetUnit);
    io.u8(6, r.SplitDecimals);
    io.u8(7, r.OffsetDecimals);
}

template<class Io, class R>
requires IsRecord<R, TDefaultSettings>
void Layout(Io &io, R &r)
{
    io.f32(0, r.StartUpLostTime);
    io.f32(4, r.ClearanceLostTime);
    io.f32(8, r.FlashingDontWalkTime);
    io.f32(12, r.YellowTime);
    io.f32(16, r.AllRedTime);
    io.f32(20, r.FeetPerVehicle);
    io.f32(24, r.DispersionFactor);
    io.f32(28, r.DispersionTime);
    io.u8(32, r.OffsetReference);
    io.u8(33, r.BandAction);
    io.u8(34, r.LeftPhaseSeq);
    io.u8(35, r.Zoom);
    io.flag(36, r.UseSpecifiedFolder);
    // The folder takes 1 + SpecifiedFolderLength bytes from offset 37, ending at 293; the assert
    // below counts the three bytes left to reach 296.
    io.pstr(37, SpecifiedFolderLength, r.SpecifiedFolder);
}

template<class Io, class R>
requires IsRecord<R, TLayoutSettings>
void Layout(Io &io, R &r)
{
    io.u8(0, r.TimeMarker);
    io.u8(1, r.OffsetPosition);
    io.u16(2, r.SecondsPerMark);
    io.u16(4, r.IntnNamesLines);
    io.u16(6, r.OffsetLines);
    io.u16(8, r.DistanceLines);
    io.u16(10, r.TravelTimeLines);
    io.i32(12, r.SecondsPerMinorMark);
    io.flag(16, r.ShowDateAndTime);
    io.flag(17, r.ShowBandSpeeds);
    io.flag(18, r.ShowOneBandOnly);
    io.flag(19, r.FillGreenBand);
    io.flag(20, r.LabelOffsetWithLetter);
    io.flag(21, r.ShowOffsetUnits);
    io.flag(22, r.ShowSplits);
    io.flag(23, r.ShowCrossStreetSplits);
    io.flag(24, r.ShowMinimumSplits);
    io.flag(25, r.ShowSplitUnits);
    io.u8(26, r.SplitsLabel);
    io.flag(27, r.ShowDistances);
    io.flag(28, r.ShowTravelTimes);
    io.flag(29, r.ShowFileName);
    io.flag(30, r.ShowVerticalScale);
    io.flag(31, r.StandardVScale);
    io.flag(32, r.StandardHScale);
    io.u8(33, r.SolidFlowFills);
    io.u8(34, r.Orientation);
    io.u8(35, r.DriveRule);
    io.flag(36, r.ShowTripLogsInTitle);
    io.flag(37, r.ShowRunNumbersAlways);
    io.flag(38, r.ShowTripLogDateTime);
    io.flag(39, r.ShowBandWidths);
    io.flag(40, r.LabelBandWidths);
    io.flag(41, r.ShowBandWidthUnits);
    io.flag(42, r.ShowSplitsJustOnce);
    io.flag(43, r.ShowBandWidthArrow);
    io.u8(44, r.BandWidthDecimalPlaces);
}

template<class Io, class R>
requires IsRecord<R, TDiagramColors>
void Layout(Io &io, R &r)
{
    for (std::size_t i = 0; i < DiagramColorCount; ++i)
        io.u32(4 * i, r.Colors[i]);
}

template<class Io, class R>
requires IsRecord<R, TDesktopSettings>
void Layout(Io &io, R &r)
{
    io.flag(0, r.ShowToolbar);
    io.flag(1, r.ShowStatusBar);
    io.flag(2, r.ShowHints);
    io.u8(3, r.ShowSatFlow);
    io.flag(4, r.FlatMovementButtons);
    io.flag(5, r.VoiceCommands);
    io.u8(6, r.VoiceAcknowledgement);
    io.flag(7, r.BothRingsSumToCycleLength);
}

static_assert(37 + 1 + SpecifiedFolderLength + 3 == DefaultSettingsSize);
// The layout fields end at byte 45; the record keeps three more bytes.
static_assert(45 + 3 == LayoutSettingsSize);
static_assert(4 * DiagramColorCount == DiagramColorsSize);

namespace {

template<class Record>
std::vector<std::uint8_t> EncodeTo(const Record &r, std::size_t size)
{
    std::vector<std::uint8_t> bytes(size);
    EncodeRecord(r, bytes.data(), size);
    return bytes;
}

template<class Record>
bool DecodeFrom(const std::vector<std::uint8_t> &bytes, std::size_t size, Record &r)
{
    // Checked before any field is touched, so a value of the wrong size leaves the record
    // unchanged.
    if (bytes.size() != size)
        return false;
    // Loads straight into the caller's record through the record's Layout.
    ByteLoad load(bytes.data());
    Layout(load, r);
    return true;
}

// A 104-byte value whose regions from "All-Clipped" on still sit one slot
// too early: most of them hold the default of the slot before.
void MendShiftedColors(TDiagramColors &r)
{
    const TDiagramColors defaults;
    // The sixteen slots 10 to 25 are each compared with the default of the slot before; more than
    // seven matches, that is at least half, is taken as a shifted value.
    int shifted = 0;
    for (int slot = DiagramColorCount - 1; slot >= 10; --slot)
        shifted += r.Colors[slot] == defaults.Colors[slot - 1];
    if (shifted <= 7)
        return;
    // Only the matching slots are reset, each to its own slot's default; the others keep the
    // user's colours. Example: slot 11 holding slot 10's default becomes slot 11's default.
    for (int slot = DiagramColorCount - 1; slot >= 10; --slot)
        if (r.Colors[slot] == defaults.Colors[slot - 1])
            r.Colors[slot] = defaults.Colors[slot];
}

} // namespace

std::vector<std::uint8_t> EncodeUnits(const TUnitsOfMeasure &r)
{
    return EncodeTo(r, UnitsOfMeasureSize);
}

std::vector<std::uint8_t> EncodeDefaults(const TDefaultSettings &r)
{
    return EncodeTo(r, DefaultSettingsSize);
}

std::vector<std::uint8_t> EncodeLayout(const TLayoutSettings &r)
{
    return EncodeTo(r, LayoutSettingsSize);
}

std::vector<std::uint8_t> EncodeColors(const TDiagramColors &r)
{
    return EncodeTo(r, DiagramColorsSize);
}

std::vector<std::uint8_t> EncodeDesktop(const TDesktopSettings &r)
{
    return EncodeTo(r, DesktopSettingsSize);
}

bool DecodeUnits(const std::vector<std::uint8_t> &bytes, TUnitsOfMeasure &r)
{
    return DecodeFrom(bytes, UnitsOfMeasureSize, r);
}

bool DecodeDefaults(const std::vector<std::uint8_t> &bytes, TDefaultSettings &r)
{
    return DecodeFrom(bytes, DefaultSettingsSize, r);
}

bool DecodeLayout(const std::vector<std::uint8_t> &bytes, TLayoutSettings &r)
{
    return DecodeFrom(bytes, LayoutSettingsSize, r);
}

bool DecodeDesktop(const std::vector<std::uint8_t> &bytes, TDesktopSettings &r)
{
    return DecodeFrom(bytes, DesktopSettingsSize, r);
}

bool DecodeColors(const std::vector<std::uint8_t> &bytes, TDiagramColors &r)
{
    if (bytes.size() == DiagramColorsOldSize) {
        // 25 colours: the all-clipped band's slot 9 did not exist yet.
        std::vector<std::uint8_t> widened(DiagramColorsSize, 0);
        // Slots 0 to 8 keep their place; stored slots 9 to 24 move to 10 to 25, leaving bytes 36
        // to 39 for the inserted slot 9.
        std::copy_n(bytes.begin(), 9 * 4, widened.begin());
        std::copy(bytes.begin() + 9 * 4, bytes.end(), widened.begin() + 10 * 4);
        // The widened buffer always has the full size, so this decode cannot fail.
        DecodeFrom(widened, DiagramColorsSize, r);
        r.Colors[9] = 0x000000;
        return true;
    }
    if (bytes.size() == DiagramColorsSize) {
        DecodeFrom(bytes, DiagramColorsSize, r);
        // A full-size value may still be one written with the shift, so every one is checked.
        MendShiftedColors(r);
        return true;
    }
    // Any other length is taken as far as it goes, without migration.
    std::vector<std::uint8_t> prefix = EncodeColors(r);
    // Starting from the record's own bytes, colours the value does not reach keep their present
    // values: a 52-byte value replaces slots 0 to 12 and keeps 13 to 25, and a longer one
    // contributes only its first 104 bytes.
    std::copy_n(bytes.begin(), std::min(bytes.size(), prefix.size()), prefix.begin());
    DecodeFrom(prefix, DiagramColorsSize, r);
    // An empty value changes nothing and answers false; any other length answers true.
    return !bytes.empty();
}

} // namespace korva
