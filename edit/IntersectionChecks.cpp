/*
 * Gathers the editor copy's warnings and asks about them. IntersectionChecks first turns each
 * warning from TimingWarningList into a check on the Timings page, with a focus field chosen by
 * FocusOf. It then adds at most two position checks on the NameEtc page, which use the GPS
 * measurements stored on the intersection. RunIntersectionChecks asks about each check in that
 * order, adding the Exit or Apply suffix, and stops at the first answer that is not Yes.
 */
#include "IntersectionChecks.h"

#include "gps/IntersectionPosition.h"
#include "model/Units.h"
#include "timing/TimingChecks.h"

#include <algorithm>

namespace korva {

namespace {

// Where a timing warning sends the user: the first split field for the cycle
// sum, the movement's split, the first "Fixed" box when all are fixed.
TFieldId FocusOf(const TTimingWarning &warning)
{
    if (warning.Test == 4)
        return {TEditField::SplitFixed, DirRight, MvThrough};
    // A negative approach means the warning belongs to no single movement.
    if (warning.Approach < 0)
        return {TEditField::Split, DirRight, MvThrough};
    return {TEditField::Split, warning.Approach, warning.Movement};
}

// The widest approach: lanes times average lane width, over its lane groups.
float WidestApproach(const IntersectionRecord &x)
{
    // Example: an approach with 2 lanes of 12 and 1 lane of 11 is 35 wide; the largest such sum
    // over the approaches is returned.
    float widest = 0.0f;
    for (const ApproachRecord &a : x.Approaches) {
        float width = 0.0f;
        for (const LaneGroupRecord &g : a.LaneGroups)
            width += static_cast<float>(g.NumOfLanes) * g.AverageWidth;
        widest = std::max(widest, width);
    }
    return widest;
}

// The measurements tell where the intersection lies; its radius should not
// reach a neighbour, nor should they spread far beyond its lanes.
void PositionChecks(const TIntersectionWorkingCopy &copy, std::vector<TEditCheck> &checks)
{
    // The coordinates dialog stores its measurements on the intersection itself.
    const std::optional<TIntersectionPosition> here =
        IntersectionPosition(copy.record(), copy.stored().Measurements);
    if (!here)
        return;
    const int unit = copy.prefs().Units.DistanceUnit;
    const TFieldId focus {TEditField::Distance};
    // Both neighbours are tried, but the break after the first hit gives at most one radius
    // message.
    for (int direction : {0, 1}) {
        const IntersectionLink *neighbour = NextIntersection(copy.stored(), direction);
        const std::optional<TIntersectionPosition> there =
            neighbour ? IntersectionPosition(*neighbour) : std::nullopt;
        // A radius equal to the straight distance still counts as reaching the neighbour.
        if (!there || here->NodeRadius < StraightDistance(here->Position, there->Position))
            continue;
        checks.push_back(
            {"The effective intersection width (or the radius of tolerance) about the geographic "
             "coordinates is "
                 + FormatDistance(here->NodeRadius, unit)
                 + ".\r\nThis is large enough that it encompasses the neighboring intersection \""
                 + neighbour->IntersectName
                 + "\", and that usually indicates either a bad measurement or that one or more "
                   "measurements were taken with the GPS receiver at the neighboring intersection.",
             TEditPage::NameEtc, focus});
        break;
    }
    // Example: with a widest approach of 36, the limit is 3 × (36 + 94) = 390, so a spread above
    // 390 is reported.
    if (here->Spread > 3.0f * (WidestApproach(copy.record()) + 94.0f))
        checks.push_back(
            {"The maximum extent of the geographic coordinates measurements is "
                 + FormatDistance(here->Spread, unit)
                 + ".\r\nThis is pretty large for the given number of lanes and lane width, and "
                   "that usually indicates either a bad measurement or that one or more "
                   "measurements were taken with the GPS receiver too far away, perhaps at an "
                   "adjacent intersection.",
             TEditPage::NameEtc, focus});
}

} // namespace

std::string CheckSuffixText(TCheckSuffix suffix)
{
    // Any suffix other than Exit gets the Apply text.
    return suffix == TCheckSuffix::Exit ? "\r\nExit anyway?" : "\r\nApply changes anyway?";
}

std::vector<TEditCheck> IntersectionChecks(const TIntersectionWorkingCopy &copy)
{
    std::vector<TEditCheck> checks;
    for (TTimingWarning &warning :
         TimingWarningList(copy.network(), copy.artery(), copy.record(), copy.prefs()))
        checks.push_back({std::move(warning.Text), TEditPage::Timings, FocusOf(warning)});
    PositionChecks(copy, checks);
    return checks;
}

std::optional<TEditCheck> RunIntersectionChecks(const TIntersectionWorkingCopy &copy,
                                                TCheckSuffix suffix, TPrompter &prompter)
{
    // Checks are asked in list order. An answer other than Yes (No, Help or closing) returns that
    // check, and the later checks are never asked.
    for (TEditCheck &check : IntersectionChecks(copy))
        if (prompter.ask(TMessageKind::Confirmation, check.Text + CheckSuffixText(suffix),
                         BtnYes | BtnNo | BtnHelp)
            != TAnswer::Yes)
            return std::move(check);
    return std::nullopt;
}

} // namespace korva
