#pragma once

// The copy of chosen intersection parameters from one diagram file into
// another: intersections matched by ID number, approaches by compass
// direction.

#include "files/DgmFile.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <string_view>
#include <vector>

namespace korva {

// Positions in the list of parameters; 0, 7 and 17 head their groups.
enum TParameterItem : int {
    ItemTimingHeader = 0,
    ItemClearanceTimes = 1,
    ItemFlashingDontWalk = 2,
    ItemMinimumSplits = 3,
    ItemLostTimes = 4,
    ItemPhaseNumbers = 5,
    ItemRightTurnOnRed = 6,
    ItemGeometricHeader = 7,
    ItemNames = 8,
    ItemDistances = 9,
    ItemLanes = 10,
    ItemParkingLanes = 11,
    ItemLaneWidths = 12,
    ItemGrade = 13,
    ItemBusinessDistrict = 14,
    ItemPositions = 15,
    ItemCoordinates = 16,
    ItemTrafficHeader = 17,
    ItemSpeeds = 18,
    ItemSatFlows = 19,
    ItemHeavyVehicles = 20,
};
inline constexpr int ParameterItemCount = 21;

using TParameterSelection = std::bitset<ParameterItemCount>;

// The list's text at a position; headers begin with a blank.
std::string_view ParameterItemText(int position);
bool IsParameterHeader(int position);
// The items of the group a header heads (up to the next header).
std::vector<int> ParameterGroup(int header);

// The target approach that carries the same compass direction as source
// approach j, for effective forward directions 4..7.
int CorrespondingApproach(int sourceDirection, int targetDirection, int j);

struct TIntersectionPlace
{
    int Artery = 0; // 1-based
    int Intersection = 0; // 1-based
    std::int32_t IDNumber = 0;
    std::string Name; // the intersection's name as stored
};

struct TTransferMatch
{
    std::int32_t IDNumber = 0;
    TIntersectionPlace From, To;
    int FromDirection = 0, ToDirection = 0;
    bool Parallel = false;
    std::array<int, ApproachCount> Approaches {}; // target approach of source approach 0..3
    bool Seen = false; // the source intersection was met before
};

struct TTransferResult
{
    bool Transferred = false; // false after the message about inconsistent directions
    TTransferCounts Counts;
    std::vector<TTransferMatch> Matches; // in the order of the copy
    std::vector<TIntersectionPlace> UnmatchedFrom; // source intersections that matched nothing
    std::vector<TIntersectionPlace> UnmatchedTo; // target intersections nothing was copied to
};

// Copies the selected parameters of from's intersections into the matching
// intersections of to.
TTransferResult TransferParameters(const TDgmFile &from, TDgmFile &to,
                                   const TParameterSelection &items, TPrompter &prompter);

// One press of "Copy": reads both files, transfers and, when all went well,
// writes the result over the To file (or into out).
struct TCopyRun
{
    bool Written = false;
    TTransferResult Transfer;
    TDgmWriteResult Write;
};
TCopyRun CopyParameters(const std::filesystem::path &from, const std::filesystem::path &to,
                        const TParameterSelection &items, TPrompter &prompter, int driveRule,
                        const std::filesystem::path &out = {});

std::string InconsistentDirectionsText(const TDiagramArterial &source, int sourceDirection,
                                       const std::filesystem::path &sourceFile,
                                       const TDiagramArterial &target, int targetDirection,
                                       const std::filesystem::path &targetFile);

} // namespace korva
