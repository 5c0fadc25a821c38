#pragma once

// The enumerations of the network records, with their display texts and the
// fixed direction tables.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace korva {

enum DirectionIndex : std::uint8_t {
    DirRight = 0, // forward
    DirLeft = 1, // reverse
    DirInto = 2,
    DirOutOf = 3,
    DirNorth = 4,
    DirSouth = 5,
    DirEast = 6,
    DirWest = 7,
};

enum MovementIndex : std::uint8_t {
    MvThrough = 0,
    MvLeft = 1,
    MvLagLeft = 2,
    MvPedestrian = 3,
};

enum LaneGroupIndex : std::uint8_t {
    LgThrough = 0,
    LgLeftTurn = 1,
    LgRightTurn = 2,
};

enum LeftPhaseSeqIndex : std::uint8_t {
    LpNone = 0,
    LpLead = 1,
    LpLag = 2,
    LpLeadLag = 3,
    LpSplitLead = 4,
    LpSplitLag = 5,
};

enum AdjustedCycleIndex : std::uint8_t {
    AcFull = 0,
    AcHalf = 1,
    AcDouble = 2,
};

enum OffsetReferenceIndex : std::uint8_t {
    OrStartFirstThrough = 0,
    OrStartSecondThrough = 1,
    OrStartArterialPhase = 2,
    OrEndLastThroughGreen = 3,
    OrEndPenultimateThroughGreen = 4,
    OrEndArterialPhaseGreen = 5,
    OrEndLastThroughWalk = 6,
    OrEndPenultimateThroughWalk = 7,
    OrEndArterialPhaseWalk = 8,
};

enum BandActionIndex : std::uint8_t {
    BAContinue = 0,
    BAStart = 1,
    BAStop = 2,
    BATaper = 3,
    BATaperStart = 4,
    BAClip = 5,
    BAClipStart = 6,
};

enum DiagramTypeIndex : std::uint8_t {
    DtTimeSpace = 0,
    DtPlatoonProgression = 1,
    DtTimeLocation = 2,
};

enum ShowFlowIndex : std::uint8_t {
    SfAll = 0,
    SfAlternating = 1,
    SfAlternate2 = 2,
    SfNo = 3,
};

enum LinkKind : std::uint8_t {
    LinkEverything = 0,
    LinkAllTimings = 1,
    LinkOffsetsOnly = 2,
};

inline constexpr int LinkKindCount = 3;
inline constexpr int ApproachCount = 4;
inline constexpr int MovementCount = 4;
inline constexpr int LaneGroupCount = 3;
inline constexpr int BandEntryCount = 4;
inline constexpr int DiagramFontCount = 4;
inline constexpr int ZoomCount = 19;

// Factor of each AdjustedCycleIndex on the network cycle length.
float AdjustedCycleFactor(std::uint8_t adjustedCycle);

// Texts of the string table, picked by base id plus index; nullopt when the
// index is outside the enumeration.
std::optional<std::string_view> EnumText(int stringId);

inline constexpr int PositionTextsId = 22;
inline constexpr int OffsetReferenceTextsId = 200;
inline constexpr int DiagramTypeTextsId = 210;
inline constexpr int AdjustedCycleTextsId = 220;
inline constexpr int LeftPhaseSeqTextsId = 230;
inline constexpr int MovementTextsId = 240;
inline constexpr int BandEntryTextsId = 250;
inline constexpr int LaneGroupTextsId = 260;
inline constexpr int DirectionTextsId = 270;
inline constexpr int SpeedUnitTextsId = 280;
inline constexpr int DistanceUnitTextsId = 290;
inline constexpr int DistanceUnitShortTextsId = 300;
inline constexpr int BandActionTextsId = 310;

// The zoom list of the diagram windows ("To Fit", "20%", ... "500%").
std::string_view ZoomText(int index);
// Percentage of a zoom index; 0 for "To Fit" and for indices out of range.
int ZoomPercent(int index);

// Direction tables, for the four approach directions 0..3.
DirectionIndex OppositeDirection(int direction);
DirectionIndex CrossDirection(int direction);
// Compass (or relative) name of an approach, by the effective forward
// direction 0..7 of its intersection.
DirectionIndex ApproachDirectionName(int forwardDirection, int approach);

bool IsCompassDirection(int direction);

} // namespace korva
