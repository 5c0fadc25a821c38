#pragma once

// The timing of one UTDF plan on an intersection: the phase rules shared by
// the import and the plan switch, and the splits, offset and reference point
// a node's plan gives an intersection.

#include "files/UtdfExchange.h"
#include "model/Network.h"
#include "model/Prompter.h"

#include <string>
#include <vector>

namespace korva {

inline constexpr int UtdfHelpTopic = 147;

// Compass direction (0 North .. 3 West) of approach a of x; -1 when x has no
// compass direction.
int UtdfApproachCompass(const TDiagramArterial &artery, const IntersectionLink &x, int a);
// The approach of x heading compass direction c; -1 when none does.
int UtdfApproachHeading(const TDiagramArterial &artery, const IntersectionLink &x, int c);

// Barrier, ring and position digits of phase q; zeros without a record.
TUtdfPhaseDigits UtdfBrp(const TUtdfIntersection &node, int q);
// Negative when q runs before r: by position within one barrier and ring,
// else by barrier.
int CompareUtdfPhases(const TUtdfIntersection &node, int q, int r);
// A group's protected phases, or its permitted ones when it has none.
std::vector<int> UtdfGroupPhases(const TUtdfLaneGroup &g);
// The split of phase q in a plan, negative when the plan has none.
float UtdfPlanSplit(const TUtdfTimingPlan &plan, int q);

// Whether the left turn of compass direction c leads, lags, both or neither.
std::uint8_t UtdfLeftPhaseSequence(const TUtdfIntersection &node, int c);

// The phase a movement takes from the lane group (movement, direction),
// slot 1 or 2.
int UtdfMovementPhase(const TUtdfIntersection &node, int movement, int direction, int slot = 1);
// Gives the movement the phase and the clearances of its phase record.
void SetUtdfMovementPhase(MovementRecord &movement, const TUtdfIntersection &node, int phase);

// The plan of a node by name (any case), else its first plan; null when it has none.
const TUtdfTimingPlan *UtdfPlanOrFirst(const TUtdfIntersection &node, const std::string &name);

inline constexpr const char *NoPlanDataText =
    "Unable to set timing data for intersection #%d\r\nThere is no data for this intersection "
    "in Timing Plan \"%s\".";
std::string NoPlanDataMessage(std::int32_t node, const std::string &plan);

// Gives x the timing of plan p of its node: splits, left-turn and pedestrian
// phasing, adjusted cycle, offset and reference point; names the artery from
// its arriving street when it has no name. Returns the UTDF mark (0 when the
// plan's reference phases gave the reference point, 1 when not); without any
// plan tells the prompter, leaves x as it is and returns 1.
int ApplyUtdfPlanTiming(const TNetwork &network, const TUtdfExchange &exchange,
                        TDiagramArterial &artery, IntersectionLink &x,
                        const TUtdfIntersection &node, const std::string &plan,
                        TPrompter *prompter);

} // namespace korva
