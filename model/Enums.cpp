/*
 * Supplies the display texts of the enumerations and the fixed direction tables. EnumText finds
 * the range whose base id the requested id falls in and returns that entry. The zoom functions
 * check their index against the table, while the direction functions mask their argument so that
 * any int lands inside their tables.
 */
#include "Enums.h"

#include <utility>

namespace korva {

namespace {

struct TextRange
{
    int firstId;
    std::initializer_list<std::string_view> texts;
};

// EnumText returns the first range that matches, so the ranges must not overlap. Id 312 gives
// BandActionTextsId + 2, "Stop". Id 209, just past the nine offset-reference texts, gives nullopt.
const TextRange kTextRanges[] = {
    {PositionTextsId, {"Neither", "Before", "After"}},
    {OffsetReferenceTextsId,
     {"Start of first through movement", "Start of second through movement",
      "Start of arterial phase", "End of last through movement green",
      "End penultimate through movement green", "End of arterial phase green",
      "End of last through movement walk", "End penultimate through movement walk",
      "End of arterial phase walk"}},
    {DiagramTypeTextsId, {"Time-Space", "Platoon-Progression", "Time-Location"}},
    {AdjustedCycleTextsId, {"Full", "Half", "Double"}},
    {LeftPhaseSeqTextsId, {"None", "Lead", "Lag", "Lead+Lag", "Split-Lead", "Split-Lag"}},
    {MovementTextsId, {"Through", "Left", "LagLeft", "Pedestrian"}},
    {BandEntryTextsId, {"Through", "Left", "LagLeft", "Right"}},
    {LaneGroupTextsId, {"Through", "Left turn", "Right turn"}},
    {DirectionTextsId, {"Right", "Left", "Into", "OutOf", "North", "South", "East", "West"}},
    {SpeedUnitTextsId, {"feet/sec", "yards/sec", "miles/hour", "meters/sec", "km/hour"}},
    {DistanceUnitTextsId, {"feet", "yards", "miles", "meters", "kilometers"}},
    {DistanceUnitShortTextsId, {"ft", "yd", "mi", "m", "km"}},
    {BandActionTextsId,
     {"Continue", "Start", "Stop", "Taper", "Taper/Start", "Clip", "Clip/Start"}},
};

// This table and kZoomPercents share the same index order; index 0, "To Fit", has 0 as its
// percentage.
constexpr std::array<std::string_view, ZoomCount> kZoomTexts = {
    "To Fit", "20%",  "25%",  "30%",  "40%",  "50%",  "60%",  "80%",  "100%", "125%",
    "150%",   "175%", "200%", "250%", "300%", "350%", "400%", "450%", "500%"};

constexpr std::array<int, ZoomCount> kZoomPercents = {
    0, 20, 25, 30, 40, 50, 60, 80, 100, 125, 150, 175, 200, 250, 300, 350, 400, 450, 500};

// Right pairs with Left and Into pairs with OutOf.
constexpr std::array<DirectionIndex, 4> kOpposite = {DirLeft, DirRight, DirOutOf, DirInto};
// Right maps to OutOf, Left to Into, Into to Right and OutOf to Left.
constexpr std::array<DirectionIndex, 4> kCross = {DirOutOf, DirInto, DirRight, DirLeft};

// Each row is a forward direction from 0 to 7 and each column an approach. With forward direction
// East (6), approach 1 is named West and approach 2 North.
constexpr DirectionIndex kApproachNames[8][4] = {
    {DirRight, DirLeft, DirInto, DirOutOf}, {DirLeft, DirRight, DirOutOf, DirInto},
    {DirInto, DirOutOf, DirLeft, DirRight}, {DirOutOf, DirInto, DirRight, DirLeft},
    {DirNorth, DirSouth, DirWest, DirEast}, {DirSouth, DirNorth, DirEast, DirWest},
    {DirEast, DirWest, DirNorth, DirSouth}, {DirWest, DirEast, DirSouth, DirNorth},
};

} // namespace

float AdjustedCycleFactor(std::uint8_t adjustedCycle)
{
    switch (adjustedCycle) {
    case AcHalf:
        return 0.5f;
    case AcDouble:
        return 2.0f;
    // Any value other than half or double, including values out of range, gives the full cycle.
    default:
        return 1.0f;
    }
}

std::optional<std::string_view> EnumText(int stringId)
{
    for (const TextRange &range : kTextRanges) {
        const int index = stringId - range.firstId;
        if (index >= 0 && index < static_cast<int>(range.texts.size()))
            return *(range.texts.begin() + index);
    }
    return std::nullopt;
}

std::string_view ZoomText(int index)
{
    return index >= 0 && index < ZoomCount ? kZoomTexts[index] : std::string_view();
}

int ZoomPercent(int index)
{
    return index >= 0 && index < ZoomCount ? kZoomPercents[index] : 0;
}

DirectionIndex OppositeDirection(int direction)
{
    // The mask folds compass values onto the first four entries: South (5) is masked to 1 and
    // returns DirRight.
    return kOpposite[direction & 3];
}

DirectionIndex CrossDirection(int direction)
{
    return kCross[direction & 3];
}

DirectionIndex ApproachDirectionName(int forwardDirection, int approach)
{
    // Both indices are masked, so values out of range wrap around instead of reading outside the
    // table.
    return kApproachNames[forwardDirection & 7][approach & 3];
}

bool IsCompassDirection(int direction)
{
    return direction >= DirNorth && direction <= DirWest;
}

} // namespace korva
