#pragma once

// The user's preferences: units of measure, defaults of new arteries and
// intersections, what diagrams show, their colours and desktop switches.
// Every field starts at its default; the settings store overwrites them.

#include <array>
#include <cstdint>
#include <string>

namespace korva {

enum DistanceUnitIndex : std::uint8_t {
    UnitFeet = 0,
    UnitYards = 1,
    UnitMiles = 2,
    UnitMeters = 3,
    UnitKilometers = 4,
};

enum OffsetPositionIndex : std::uint8_t {
    DontShowOffset = 0,
    OffsetsBelowNames = 1,
    OffsetNextToReferencePt = 2,
};

enum SplitsLabelIndex : std::uint8_t {
    SplitLabelArrows = 0,
    SplitLabelLetters = 1,
    SplitLabelPhaseNumbers = 2,
};

struct TUnitsOfMeasure
{
    std::uint8_t DistanceUnit = UnitFeet;
    std::uint8_t VehicleLengthUnit = UnitFeet;
    std::uint8_t DiagramSizeUnit = 0; // 0 inch, 1 cm
    std::uint8_t SpeedUnit = 2; // miles/hour
    std::uint8_t SplitUnit = 1; // 0 percent, 1 seconds
    std::uint8_t OffsetUnit = 1; // 0 percent, 1 seconds
    std::uint8_t SplitDecimals = 0;
    std::uint8_t OffsetDecimals = 0;
};

struct TDefaultSettings
{
    float StartUpLostTime = 3.0f;
    float ClearanceLostTime = 2.0f;
    float FlashingDontWalkTime = 0.0f;
    float YellowTime = 3.0f;
    float AllRedTime = 0.5f;
    float FeetPerVehicle = 25.0f;
    float DispersionFactor = 0.35f;
    float DispersionTime = 999.9f;
    std::uint8_t OffsetReference = 0;
    std::uint8_t BandAction = 3; // Taper
    std::uint8_t LeftPhaseSeq = 1; // Lead
    std::uint8_t Zoom = 0; // To Fit
    bool UseSpecifiedFolder = false;
    std::string SpecifiedFolder;
};

struct TLayoutSettings
{
    std::uint8_t TimeMarker = 0; // 0 tick marks, 1 grid lines
    std::uint8_t OffsetPosition = OffsetNextToReferencePt;
    std::uint16_t SecondsPerMark = 10;
    std::uint16_t IntnNamesLines = 2;
    std::uint16_t OffsetLines = 1;
    std::uint16_t DistanceLines = 1;
    std::uint16_t TravelTimeLines = 1;
    std::int32_t SecondsPerMinorMark = -2; // negative: minor marks not shown
    bool ShowDateAndTime = true;
    bool ShowBandSpeeds = true;
    bool ShowOneBandOnly = false;
    bool FillGreenBand = true;
    bool LabelOffsetWithLetter = false;
    bool ShowOffsetUnits = true;
    bool ShowSplits = true;
    bool ShowCrossStreetSplits = false;
    bool ShowMinimumSplits = false;
    bool ShowSplitUnits = true;
    std::uint8_t SplitsLabel = SplitLabelArrows;
    bool ShowDistances = false;
    bool ShowTravelTimes = false;
    bool ShowFileName = true;
    bool ShowVerticalScale = true;
    bool StandardVScale = false;
    bool StandardHScale = false;
    std::uint8_t SolidFlowFills = 0;
    std::uint8_t Orientation = 1; // 0 portrait, 1 landscape
    std::uint8_t DriveRule = 0; // 0 right-hand, 1 left-hand
    bool ShowTripLogsInTitle = true;
    bool ShowRunNumbersAlways = true;
    bool ShowTripLogDateTime = true;
    bool ShowBandWidths = true;
    bool LabelBandWidths = false;
    bool ShowBandWidthUnits = true;
    bool ShowSplitsJustOnce = false;
    bool ShowBandWidthArrow = true;
    std::uint8_t BandWidthDecimalPlaces = 0;
};

inline constexpr int DiagramColorCount = 26;

struct TDiagramColors
{
    // 0x00BBGGRR, in the order of the diagram regions.
    std::array<std::uint32_t, DiagramColorCount> Colors {
        0xFFFFFF, 0xFFFFFF, 0x00FFFF, 0x0000FF, 0x0000FF, 0x000080, 0x008000, 0x0000FF, 0xC0C0C0,
        0x000000, 0x000000, 0x00FFFF, 0x000080, 0x0000FF, 0xFFFF00, 0xFF0000, 0x000000, 0x000080,
        0x800000, 0x000000, 0x000000, 0x000000, 0x008080, 0x800080, 0x0000FF, 0xFF0000};
};

struct TDesktopSettings
{
    bool ShowToolbar = true;
    bool ShowStatusBar = true;
    bool ShowHints = true;
    std::uint8_t ShowSatFlow = 0;
    bool FlatMovementButtons = false;
    bool VoiceCommands = false;
    std::uint8_t VoiceAcknowledgement = 1;
    bool BothRingsSumToCycleLength = false;
};

// One program's preferences; engine functions take it as an argument.
struct TPreferences
{
    TUnitsOfMeasure Units;
    TDefaultSettings Defaults;
    TLayoutSettings Layout;
    TDiagramColors Colors;
    TDesktopSettings Desktop;
};

} // namespace korva
