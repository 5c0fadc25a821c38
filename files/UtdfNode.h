#pragma once

// The UTDF node: everything the five UTDF tables (and the combined UTDF file)
// say about one node of a network, in the tables' own units (feet, miles per
// hour), keyed by the node number.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korva {

// A number the file did not give.
inline constexpr float UtdfMissing = -3.4e38f;
inline bool IsUtdfMissing(double value)
{
    return value <= -1.7e38;
}

inline constexpr double UtdfFeetPerMeter = 1.0 / 0.3048;
inline constexpr double UtdfKmPerMile = 1.609344;

// Traffic directions in table order, and the movements of a lane group.
inline constexpr int UtdfDirectionCount = 8; // N, S, E, W, NE, SW, SE, NW
inline constexpr int UtdfMovementCount = 6; // T, L, R, L2, R2, U
inline constexpr std::array<const char *, UtdfDirectionCount> UtdfDirectionNames = {
    "N", "S", "E", "W", "NE", "SW", "SE", "NW"};
inline constexpr std::array<const char *, UtdfMovementCount> UtdfMovementNames = {"T",  "L",  "R",
                                                                                  "L2", "R2", "U"};
enum TUtdfMovement { UtdfT, UtdfL, UtdfR, UtdfL2, UtdfR2, UtdfU };

// Column name of a lane group: "NBT", "SBL2", but "NET", "SWU" after a two-letter direction.
std::string UtdfLaneColumnName(int direction, int movement);

// Up to four phase digits (0..34) as written in one field ("26", "A").
using TUtdfPhaseDigits = std::array<std::uint8_t, 4>;

struct TUtdfTimingPlan
{
    std::string Name; // "PlanID"
    float CycleLength = UtdfMissing;
    std::vector<float> Splits; // S1..Sk
    float Offset = UtdfMissing;
    TUtdfPhaseDigits LeadPhases {};
    TUtdfPhaseDigits ReferencePhases {};
    std::uint8_t ReferenceType = 0;
    float Clearance = UtdfMissing;
};

struct TUtdfPhase
{
    TUtdfPhaseDigits BRP {}; // barrier, ring, position
    float MinGreen = 0, MaxGreen = 0, VehExt = 0, TimeBeforeReduce = 0, TimeToReduce = 0,
          MinGap = 0, Yellow = 0, AllRed = 0, Recall = 0, Walk = 0, DontWalk = 0, PedCalls = 0,
          MinSplit = 0;
    bool operator==(const TUtdfPhase &) const = default;
};

// Which values of a lane group were marked with "*".
enum TUtdfMark : std::uint8_t {
    MarkSatFlow = 1,
    MarkSatFlowPerm = 2,
    MarkSatFlowRTOR = 4,
    MarkHeadwayFact = 8,
    MarkDistance = 16,
    MarkTravelTime = 32,
};

struct TUtdfLaneGroup
{
    std::int32_t Lanes = 0, Shared = 0, StLanes = 0, IdealFlow = 0, SatFlow = 0, SatFlowPerm = 0,
                 SatFlowRTOR = 0, Volume = 0, Peds = 0, Bicycles = 0, Growth = 0, HeavyVehicles = 0,
                 BusStops = 0, Parking = -1, Midblock = 0;
    std::uint8_t Marks = 0;
    float Width = 0, Storage = 0, Grade = 0, Speed = 0, FirstDetect = 0, LastDetect = 0,
          LostTime = 0, PHF = 0, HeadwayFact = 0, Distance = 0, TravelTime = 0;
    std::array<std::uint8_t, 4> Phases {}, PermPhases {}, DetectPhases {};
};

// Days since 30 December 1899, the fraction being the time of day.
using TUtdfDateTime = double;

struct TUtdfCount
{
    TUtdfDateTime DateTime = 0;
    std::int32_t TimeOfDay = 0; // as written, e.g. 1700
    std::array<std::array<std::int32_t, UtdfDirectionCount>, UtdfMovementCount> Volumes {};
};

struct TUtdfLayoutData
{
    std::uint8_t Type = 0; // 0 node, 1 external, 2 bend, 3 unsignalised, 4 roundabout
    float X = 0, Y = 0; // feet
    double Longitude = UtdfMissing, Latitude = UtdfMissing;
    std::string Name;
    std::array<std::int32_t, UtdfDirectionCount> LegIDs {};
    std::array<std::string, UtdfDirectionCount> LegNames;
    // Length of each leg as given by a combined file (0 = not given), feet.
    std::array<float, UtdfDirectionCount> LegDistances {};
    // Through speed of each arriving direction from a combined file's links, mph.
    std::array<float, UtdfDirectionCount> LegSpeeds {};
};

// Where a model approach heading one compass direction finds its lane groups: the UTDF
// direction, and the UTDF movements of its through, left-turn and right-turn groups.
struct TUtdfDirectionMapEntry
{
    std::uint8_t Direction = 0;
    std::uint8_t Through = UtdfT, Left = UtdfL, Right = UtdfR;
};
// Indexed by compass direction North, South, East, West.
using TUtdfDirectionMap = std::array<TUtdfDirectionMapEntry, 4>;
inline constexpr TUtdfDirectionMap UtdfDefaultDirectionMap = {{{0, UtdfT, UtdfL, UtdfR},
                                                               {1, UtdfT, UtdfL, UtdfR},
                                                               {2, UtdfT, UtdfL, UtdfR},
                                                               {3, UtdfT, UtdfL, UtdfR}}};

class TUtdfIntersection
{
public:
    explicit TUtdfIntersection(std::int32_t id);

    std::int32_t IntID;
    std::int32_t Controller;
    std::vector<TUtdfTimingPlan> Plans;
    std::vector<TUtdfPhase> Phases; // phase p at index p-1
    // [movement][direction]
    std::array<std::array<TUtdfLaneGroup, UtdfDirectionCount>, UtdfMovementCount> LaneGroups {};
    TUtdfLayoutData Layout;
    std::vector<TUtdfCount> Counts;
    TUtdfDirectionMap DirectionMap = UtdfDefaultDirectionMap;
    bool MapFixed = false;
    std::uint8_t UsedStreets = 0; // one bit per UTDF direction a street walk passed

    TUtdfLaneGroup &group(int movement, int direction) { return LaneGroups[movement][direction]; }
    const TUtdfLaneGroup &group(int movement, int direction) const
    {
        return LaneGroups[movement][direction];
    }
    bool hasLanes() const;
    // Whether the node serves the movement in the direction: lanes, a lane shared into
    // a neighbouring group, or no lanes at all.
    bool serves(int movement, int direction) const;
    // Whether the column of this movement and direction carries something of this node.
    bool usesLaneColumn(int movement, int direction) const;
    // The phase record of phase p (1-based), grown with empty records up to p.
    TUtdfPhase &phase(int p);
    // Plan named so (case-insensitive) or nullptr.
    const TUtdfTimingPlan *findPlan(const std::string &name) const;
    TUtdfTimingPlan *findPlan(const std::string &name);
    bool ownController() const { return Controller <= 0 || Controller == IntID; }
    bool hasOnlyEmptyPhases() const;
};

// Case-insensitive for ASCII letters only: the names compared are ASCII, and
// no locale may change them.
inline bool UtdfSameText(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const unsigned char x = static_cast<unsigned char>(a[i]);
        const unsigned char y = static_cast<unsigned char>(b[i]);
        if (x != y && ((x | 0x20) != (y | 0x20) || (x | 0x20) < 'a' || (x | 0x20) > 'z'))
            return false;
    }
    return true;
}

} // namespace korva
