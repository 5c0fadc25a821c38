/*
 * Copies the chosen intersection parameters from one decoded diagram network into another and
 * reports what was copied. TransferParameters walks every source intersection in artery order and
 * looks up the first intersection with the same ID in each target artery through an ID index. It
 * describes each pair in a TTransferMatch: both compass directions, whether they are parallel, and
 * which target approach takes each source approach. TParameterCopy applies the selection to that
 * pair and keeps the counters for the whole run. CopyParameters reads both files, runs the
 * transfer and writes the target only when no pair had inconsistent directions.
 */
#include "DgmTransfer.h"

#include "model/Text1252.h"
#include "timing/Bands.h"

#include <array>
#include <unordered_map>
#include <unordered_set>

namespace korva {

namespace {

// Indexed by TParameterItem. Entries that start with a blank are the group headers that
// IsParameterHeader detects, so a header's text must keep its leading space and an item's text
// must not have one.
constexpr std::array<std::string_view, ParameterItemCount> kItemTexts = {
    " Timing & Phasing Parameters that are the same for all Timing Plans",
    "Yellow and All Red Clearance Times",
    "Flashing Don't Walk Times",
    "Minimum Splits",
    "Startup and Clearance Lost Times",
    "Phase Numbers associated with each movement",
    "Right-Turn on Red after Stop indicators",
    " Geometric Parameters",
    "Intersection Names",
    "Distances between intersections",
    "Number of Lanes",
    "Parking Lane indicators",
    "Average Lane Widths",
    "Percent Grade",
    "Central Business District indicators",
    "Positions of intersections in Network View",
    "Geographic Coordinates of intersections (typically from GPS measurements)",
    " Traffic Characteristics",
    "Design Speeds",
    "Ideal Saturation Flows",
    "Percent Heavy Vehicles",
};

// The approach that holds the pedestrian movement of an approach's street.
constexpr std::array<int, ApproachCount> kPedestrianApproach = {0, 0, 2, 2};

// North and South swap and East becomes West; any other value, West included, gives East.
int CompassOpposite(int direction)
{
    return direction == DirNorth ? DirSouth
        : direction == DirSouth  ? DirNorth
        : direction == DirEast   ? DirWest
                                 : DirEast;
}

// The effective direction as the copy uses it: an intersection's own
// direction only when it is a compass direction (the artery's is checked).
int CompassDirection(const TDiagramArterial &artery, const IntersectionLink &x)
{
    const int own = EffectiveDirection(artery, x);
    return IsCompassDirection(own) ? own : artery.ArterialParms.ForwardDirection;
}

// NextIntersection with 1 gives the neighbour treated here as previous, and with 0 the following
// one; the null checks in CompareNeighbours cover the case where there is none.
IntersectionLink *Previous(const IntersectionLink &x)
{
    return NextIntersection(x, 1);
}

IntersectionLink *Following(const IntersectionLink &x)
{
    return NextIntersection(x, 0);
}

// The neighbours of two matched intersections: the same on the same side,
// or the same in reverse order.
enum class TNeighbours { Unknown, SameOrder, ReverseOrder };

// SameOrder needs both previous neighbours to exist and share an ID. ReverseOrder needs the
// target's previous to match the source's following, so a ReverseOrder result guarantees
// Following(n) is not null. Example: source A-B-C and target A-B-C matched at B give SameOrder,
// while target C-B-A gives ReverseOrder. When the needed neighbours are missing, the result is
// Unknown.
TNeighbours CompareNeighbours(const IntersectionLink &n, const IntersectionLink &m)
{
    const IntersectionLink *nPrev = Previous(n);
    const IntersectionLink *mPrev = Previous(m);
    const IntersectionLink *nNext = Following(n);
    if (nPrev && mPrev && nPrev->IDNumber == mPrev->IDNumber)
        return TNeighbours::SameOrder;
    if (mPrev && nNext && mPrev->IDNumber == nNext->IDNumber)
        return TNeighbours::ReverseOrder;
    return TNeighbours::Unknown;
}

// Where target intersections are found by ID: the first of each ID per artery.
using TIdIndex = std::vector<std::unordered_map<std::int32_t, int>>;

// emplace leaves an existing key alone, so when an ID repeats within one artery only its first
// position is kept; an artery without the ID simply lacks the key.
TIdIndex IndexById(const TNetwork &network)
{
    TIdIndex index(network.arteries().size());
    for (std::size_t a = 0; a < index.size(); ++a) {
        const auto &list = network.arteries()[a]->intersections();
        index[a].reserve(list.size());
        for (std::size_t i = 0; i < list.size(); ++i)
            index[a].emplace(list[i]->IDNumber, static_cast<int>(i));
    }
    return index;
}

// One copy run: the selection, the counters and the files.
class TParameterCopy
{
public:
    // Holds references only, so both files and the selection must outlive the run; the target's
    // Network and Stored bytes are changed in place.
    TParameterCopy(const TDgmFile &from, TDgmFile &to, const TParameterSelection &items)
        : m_from(from)
        , m_to(to)
        , m_items(items)
    { }

    // Copies one source intersection into one target intersection; false on
    // inconsistent directions.
    bool copy(const TDiagramArterial &sourceArtery, const IntersectionLink &n,
              const TDiagramArterial &targetArtery, IntersectionLink &m,
              const TTransferMatch &match, TPrompter &prompter);

    // Running totals for the whole transfer; TransferParameters raises Diagrams itself and reads
    // the totals back whether the transfer succeeds or fails.
    TTransferCounts Counts;

private:
    bool on(TParameterItem item) const { return m_items.test(static_cast<std::size_t>(item)); }
    // Adds only when the caller's condition holds, so repeated IDs or movements missing in the
    // target do not inflate Parameters.
    void count(int parameters, bool when = true)
    {
        if (when)
            Counts.Parameters += parameters;
    }

    // Copies fields of a record when the item is checked; each counts 1.
    template<typename R, typename... F>
    void copyFields(TParameterItem item, bool counted, const R &from, R &to, F R::*...fields)
    {
        // The fold assigns each listed member pointer from source to target in order. Parameters
        // grows by the number of fields: SplitYellow and SplitRed together add 2 when counted.
        if (!on(item))
            return;
        ((to.*fields = from.*fields), ...);
        count(static_cast<int>(sizeof...(fields)), counted);
    }

    bool copyAlongArtery(const TDiagramArterial &sourceArtery, const IntersectionLink &n,
                         const TDiagramArterial &targetArtery, IntersectionLink &m,
                         const TTransferMatch &match, TPrompter &prompter);
    void copyMovements(const IntersectionLink &n, const TDiagramArterial &targetArtery,
                       IntersectionLink &m, int j, int t, bool seen);
    void copyApproach(const ApproachRecord &q, const TDiagramArterial &targetArtery,
                      IntersectionLink &m, int t, bool parallel, bool seen);
    void copyLaneGroups(const ApproachRecord &q, ApproachRecord &r);
    void resetBands(IntersectionLink &m) const;

    const TDgmFile &m_from;
    TDgmFile &m_to;
    const TParameterSelection &m_items;
};

// Walks the four source approaches and puts each into the target approach given by
// match.Approaches. Along-artery fields are handled once, with approach 0, and only when it lands
// on target approach 0 or 1. That step alone can fail, and it fails before any movement or
// approach field of this pair is touched. Bands are reset after all approaches, so they see the
// new lost times. The intersection count rises only the first time a source ID is met.
bool TParameterCopy::copy(const TDiagramArterial &sourceArtery, const IntersectionLink &n,
                          const TDiagramArterial &targetArtery, IntersectionLink &m,
                          const TTransferMatch &match, TPrompter &prompter)
{
    for (int j = 0; j < ApproachCount; ++j) {
        const int t = match.Approaches[static_cast<std::size_t>(j)];
        if (j == 0 && t < 2 && !copyAlongArtery(sourceArtery, n, targetArtery, m, match, prompter))
            return false;
        copyMovements(n, targetArtery, m, j, t, match.Seen);
        copyApproach(n.Approaches[static_cast<std::size_t>(j)], targetArtery, m, t, match.Parallel,
                     match.Seen);
    }
    if (on(ItemLostTimes))
        resetBands(m);
    if (!match.Seen)
        ++Counts.Intersections;
    return true;
}

// Runs only when lost times were selected. For each of the two values of d, offsets are reset
// before widths, all with the cycle the target network gives m.
void TParameterCopy::resetBands(IntersectionLink &m) const
{
    // Once every approach has its new lost times (the bands turning into the
    // artery follow the cross street's), and with the intersection's own cycle.
    const float cycle = EffectiveCycle(m_to.Network, m);
    for (int d = 0; d < 2; ++d) {
        ResetBandOffsets(m, cycle, d);
        ResetBandWidths(m, cycle, d);
    }
}

// The name is cut to the record's text length before the direction check, so it stays copied even
// when the check then fails. Positions and coordinates are counted only the first time a source ID
// is met.
bool TParameterCopy::copyAlongArtery(const TDiagramArterial &sourceArtery,
                                     const IntersectionLink &n,
                                     const TDiagramArterial &targetArtery, IntersectionLink &m,
                                     const TTransferMatch &match, TPrompter &prompter)
{
    if (on(ItemNames)) {
        m.IntersectName = n.IntersectName.substr(0, IntersectionRecord::TextLength);
        count(1);
    }

    const TNeighbours neighbours = CompareNeighbours(n, m);
    // Same order needs equal directions and reverse order needs opposite ones. With unknown
    // neighbours nothing can be checked, and the pair passes. Example: same order with source
    // North and target South is inconsistent, and it stops the whole transfer.
    const bool consistent = neighbours == TNeighbours::SameOrder
        ? match.ToDirection == match.FromDirection
        : neighbours != TNeighbours::ReverseOrder
            || match.ToDirection == CompassOpposite(match.FromDirection);
    if (!consistent) {
        prompter.ask(TMessageKind::Error,
                     InconsistentDirectionsText(sourceArtery, match.FromDirection,
                                                m_from.fileName(), targetArtery, match.ToDirection,
                                                m_to.fileName()),
                     BtnOk);
        return false;
    }

    if (on(ItemDistances) && neighbours != TNeighbours::Unknown) {
        // Copied only when the neighbour order is known. In reverse order the distance is taken
        // from the source's following intersection, which CompareNeighbours has shown exists.
        m.Distance = neighbours == TNeighbours::SameOrder ? n.Distance : Following(n)->Distance;
        count(1);
    }
    if (on(ItemPositions)) {
        m.X = n.X;
        m.Y = n.Y;
        count(2, !match.Seen);
    }
    if (on(ItemCoordinates)) {
        // From and To are 1-based places, so both indexes drop one. The stored bytes are replaced
        // along with the decoded list, so the written file carries the same measurements as the
        // record.
        const auto &source =
            m_from.Stored[static_cast<std::size_t>(match.From.Artery - 1)]
                .Intersections[static_cast<std::size_t>(match.From.Intersection - 1)];
        auto &target = m_to.Stored[static_cast<std::size_t>(match.To.Artery - 1)]
                           .Intersections[static_cast<std::size_t>(match.To.Intersection - 1)];
        target.Measurements = source.Measurements;
        m.Measurements = n.Measurements;
        // Each measurement counts as one parameter.
        count(static_cast<int>(n.Measurements.size()), !match.Seen);
    }
    return true;
}

// The pedestrian movement is read and written in the approach kPedestrianApproach gives for each
// street, not in j and t. For example, j 1 mapped to t 3 copies approach 1's other movements into
// approach 3, but copies the pedestrian one from approach 0 into approach 2. A field counts only
// when the target has the movement and the source ID is new.
void TParameterCopy::copyMovements(const IntersectionLink &n, const TDiagramArterial &targetArtery,
                                   IntersectionLink &m, int j, int t, bool seen)
{
    for (int k = 0; k < MovementCount; ++k) {
        const int from = k == MvPedestrian ? kPedestrianApproach[static_cast<std::size_t>(j)] : j;
        const int to = k == MvPedestrian ? kPedestrianApproach[static_cast<std::size_t>(t)] : t;
        const MovementRecord &src =
            n.Approaches[static_cast<std::size_t>(from)].Movements[static_cast<std::size_t>(k)];
        MovementRecord &dst =
            m.Approaches[static_cast<std::size_t>(to)].Movements[static_cast<std::size_t>(k)];
        const bool counted = !seen && MovementExists(targetArtery, m, to, k);
        using M = MovementRecord;
        copyFields(ItemClearanceTimes, counted, src, dst, &M::SplitYellow, &M::SplitRed);
        copyFields(ItemFlashingDontWalk, counted, src, dst, &M::FlashingDontWalkTime);
        copyFields(ItemMinimumSplits, counted, src, dst, &M::SplitMin);
        copyFields(ItemLostTimes, counted, src, dst, &M::StartUpLostTime, &M::ClearanceLostTime);
        copyFields(ItemPhaseNumbers, counted, src, dst, &M::SplitPhase);
    }
}

// Speed is copied only when the arteries are parallel. It counts whenever the target approach has
// a through movement, even for a repeated ID, while right turn on red counts only for a new ID.
// Lane groups follow on their own items either way.
void TParameterCopy::copyApproach(const ApproachRecord &q, const TDiagramArterial &targetArtery,
                                  IntersectionLink &m, int t, bool parallel, bool seen)
{
    ApproachRecord &r = m.Approaches[static_cast<std::size_t>(t)];
    const bool through = MovementExists(targetArtery, m, t, MvThrough);
    if (parallel)
        copyFields(ItemSpeeds, through, q, r, &ApproachRecord::Speed);
    copyFields(ItemRightTurnOnRed, through && !seen, q, r, &ApproachRecord::RightTurnOnRed);
    copyLaneGroups(q, r);
}

// Lane counts go first, and the test then reads the target after that copy. So a group that, as it
// now stands, has no lanes and no sharing takes none of the other lane fields. Every copied lane
// field counts, repeated IDs included.
void TParameterCopy::copyLaneGroups(const ApproachRecord &q, ApproachRecord &r)
{
    for (int g = 0; g < LaneGroupCount; ++g) {
        const LaneGroupRecord &src = q.LaneGroups[static_cast<std::size_t>(g)];
        LaneGroupRecord &dst = r.LaneGroups[static_cast<std::size_t>(g)];
        using L = LaneGroupRecord;
        copyFields(ItemLanes, true, src, dst, &L::NumOfLanes, &L::LanesShared);
        if (dst.NumOfLanes == 0 && !dst.LanesShared)
            continue; // no lane group here: nothing more to copy into it
        copyFields(ItemParkingLanes, true, src, dst, &L::HasParkingLane);
        copyFields(ItemLaneWidths, true, src, dst, &L::AverageWidth);
        copyFields(ItemGrade, true, src, dst, &L::Grade);
        copyFields(ItemBusinessDistrict, true, src, dst, &L::IsCentralBusinessDistrict);
        copyFields(ItemSatFlows, true, src, dst, &L::IdealSatFlow);
        copyFields(ItemHeavyVehicles, true, src, dst, &L::HeavyVehicles);
    }
}

// Turns 0-based indexes into a 1-based place carrying the intersection's ID and name;
// copyAlongArtery relies on this numbering to find the stored bytes.
TIntersectionPlace Place(const TNetwork &network, std::size_t artery, std::size_t intersection)
{
    const IntersectionLink &x = *network.arteries()[artery]->intersections()[intersection];
    return {static_cast<int>(artery) + 1, static_cast<int>(intersection) + 1, x.IDNumber,
            x.IntersectName};
}

// Lists, in artery then intersection order, each intersection whose mark equals which;
// TransferParameters passes false to collect the unmatched ones.
std::vector<TIntersectionPlace> Places(const TNetwork &network,
                                       const std::vector<std::vector<bool>> &marked, bool which)
{
    std::vector<TIntersectionPlace> places;
    for (std::size_t a = 0; a < marked.size(); ++a)
        for (std::size_t i = 0; i < marked[a].size(); ++i)
            if (marked[a][i] == which)
                places.push_back(Place(network, a, i));
    return places;
}

// One false per intersection, shaped like the network, so marks can be set with the same artery
// and intersection indexes.
std::vector<std::vector<bool>> Unmarked(const TNetwork &network)
{
    std::vector<std::vector<bool>> marks;
    for (const auto &artery : network.arteries())
        marks.emplace_back(artery->intersections().size(), false);
    return marks;
}

} // namespace

// Positions outside 0 to ParameterItemCount minus one give an empty view, which IsParameterHeader
// treats as not a header.
std::string_view ParameterItemText(int position)
{
    return position >= 0 && position < ParameterItemCount
        ? kItemTexts[static_cast<std::size_t>(position)]
        : std::string_view();
}

bool IsParameterHeader(int position)
{
    const std::string_view text = ParameterItemText(position);
    return !text.empty() && text.front() == ' ';
}

// Collects the positions after header up to the next header or the end of the list: header 7 gives
// 8 through 16, and header 17 gives 18 through 20.
std::vector<int> ParameterGroup(int header)
{
    std::vector<int> items;
    for (int i = header + 1; i < ParameterItemCount && !IsParameterHeader(i); ++i)
        items.push_back(i);
    return items;
}

// Finds the target approach whose direction name, under the target's forward direction, equals the
// source approach's name under the source's. When none matches, j itself is returned.
int CorrespondingApproach(int sourceDirection, int targetDirection, int j)
{
    const DirectionIndex travels = ApproachDirectionName(sourceDirection, j);
    for (int t = 0; t < ApproachCount; ++t)
        if (ApproachDirectionName(targetDirection, t) == travels)
            return t;
    return j;
}

// A direction with no enum text leaves the bound empty inside its brackets. Diagram names are
// converted from code page 1252, while file paths are used in their string form.
std::string InconsistentDirectionsText(const TDiagramArterial &source, int sourceDirection,
                                       const std::filesystem::path &sourceFile,
                                       const TDiagramArterial &target, int targetDirection,
                                       const std::filesystem::path &targetFile)
{
    auto bound = [](int direction) {
        return " (" + std::string(EnumText(DirectionTextsId + direction).value_or("")) + "-bound)";
    };
    auto quoted = [](const std::string &text) {
        return "\r\n   \"" + text + "\"";
    };
    return "Parameters not transfered.  The diagrams "
        + quoted(Cp1252ToUtf8(source.ArterialParms.DiagramName)) + bound(sourceDirection)
        + "\r\nin the file" + quoted(sourceFile.string()) + "\r\nand"
        + quoted(Cp1252ToUtf8(target.ArterialParms.DiagramName)) + bound(targetDirection)
        + "\r\nin the file" + quoted(targetFile.string())
        + "\r\nappear to have inconsistent \"Forward\" Directions.";
}

// The ID index is built before any copy, so it always points at first positions in the target as
// read. seen starts true for an ID met earlier and becomes true after the first target artery, so
// a source intersection found in two target arteries counts once. On the first inconsistency the
// function returns at once with Transferred false and the counts so far. The target network keeps
// the changes already made, and the failing match is already in Matches.
TTransferResult TransferParameters(const TDgmFile &from, TDgmFile &to,
                                   const TParameterSelection &items, TPrompter &prompter)
{
    TTransferResult result;
    TParameterCopy copy(from, to, items);
    const TIdIndex index = IndexById(to.Network);
    std::unordered_set<std::int32_t> seenIds;
    auto matchedFrom = Unmarked(from.Network);
    auto matchedTo = Unmarked(to.Network);

    const auto &sources = from.Network.arteries();
    const auto &targets = to.Network.arteries();
    for (std::size_t a = 0; a < sources.size(); ++a) {
        const TDiagramArterial &sourceArtery = *sources[a];
        bool arteryMatched = false;
        for (std::size_t i = 0; i < sourceArtery.intersections().size(); ++i) {
            const IntersectionLink &n = *sourceArtery.intersections()[i];
            bool seen = !seenIds.insert(n.IDNumber).second;
            for (std::size_t b = 0; b < targets.size(); ++b) {
                const auto found = index[b].find(n.IDNumber);
                if (found == index[b].end())
                    continue;
                const TDiagramArterial &targetArtery = *targets[b];
                IntersectionLink &m =
                    *targetArtery.intersections()[static_cast<std::size_t>(found->second)];
                TTransferMatch match;
                match.IDNumber = n.IDNumber;
                match.From = Place(from.Network, a, i);
                match.To = Place(to.Network, b, static_cast<std::size_t>(found->second));
                match.FromDirection = CompassDirection(sourceArtery, n);
                match.ToDirection = CompassDirection(targetArtery, m);
                match.Parallel = match.ToDirection == match.FromDirection
                    || match.ToDirection == CompassOpposite(match.FromDirection);
                for (int j = 0; j < ApproachCount; ++j)
                    match.Approaches[static_cast<std::size_t>(j)] =
                        CorrespondingApproach(match.FromDirection, match.ToDirection, j);
                match.Seen = seen;
                // Counts each source artery with at least one match; it is raised before the copy,
                // so an artery whose pair fails is included.
                if (!arteryMatched) {
                    ++copy.Counts.Diagrams;
                    arteryMatched = true;
                }
                result.Matches.push_back(match);
                if (!copy.copy(sourceArtery, n, targetArtery, m, match, prompter)) {
                    result.Counts = copy.Counts;
                    return result;
                }
                // Marks are set only after a successful copy, and the unmatched lists below are
                // built only when every pair went through.
                matchedFrom[a][i] = true;
                matchedTo[b][static_cast<std::size_t>(found->second)] = true;
                seen = true;
            }
        }
    }
    result.Transferred = true;
    result.Counts = copy.Counts;
    result.UnmatchedFrom = Places(from.Network, matchedFrom, false);
    result.UnmatchedTo = Places(to.Network, matchedTo, false);
    return result;
}

// The source is read first, and a failure there skips the target. A read that fails, after its own
// message, or a transfer that fails returns Written false without touching the disk. Only a
// complete transfer reaches write, which receives the counts for its message.
TCopyRun CopyParameters(const std::filesystem::path &from, const std::filesystem::path &to,
                        const TParameterSelection &items, TPrompter &prompter, int driveRule,
                        const std::filesystem::path &out)
{
    TCopyRun run;
    TDgmFile source(from);
    TDgmFile target(to);
    if (!source.read(prompter, driveRule) || !target.read(prompter, driveRule))
        return run;
    run.Transfer = TransferParameters(source, target, items, prompter);
    if (!run.Transfer.Transferred)
        return run;
    run.Write = target.write(prompter, run.Transfer.Counts, out);
    run.Written = run.Write.Written;
    return run;
}

} // namespace korva
