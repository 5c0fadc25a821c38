#pragma once

// What the arterial outline does to the document: an intersection added
// after the selection, an artery duplicated, arteries and intersections
// renamed, intersections linked by dragging one onto another, and links
// broken. Each records its undo entry and marks the document modified.

#include "model/Network.h"
#include "model/Preferences.h"
#include "model/Prompter.h"
#include "model/TextMeasure.h"
#include "model/UndoRecorder.h"

#include <functional>
#include <optional>
#include <string>

namespace korva {

// The "Enter Distance" dialog: a number in the distance unit, taken only
// when 0 < value < Below.
struct TDistanceRequest
{
    std::string Title = "Enter Distance";
    std::string Prompt; // "Distance (feet) from \"Main St\":"
    double Value = 0.0;
    int Decimals = 1;
    double Below = 0.0;
};
// The value entered, or nullopt for Cancel.
using TAskDistance = std::function<std::optional<double>(const TDistanceRequest &)>;

// The request for a new intersection between after and the one following it.
TDistanceRequest DistanceRequestAfter(const IntersectionLink &after, const IntersectionLink &next,
                                      const TPreferences &prefs);

// Inserts a default intersection after `after` (first when null). Between
// two intersections the distance from the previous one is asked and taken
// off the following one's; a cancelled or refused entry adds nothing.
IntersectionLink *
AddIntersectionAfter(TNetwork &network, TDiagramArterial &artery, const IntersectionLink *after,
                     const TPreferences &prefs, const TAskDistance &askDistance,
                     TUndoRecorder *recorder,
                     const TTextWidthInches &textWidth = ApproximateTextWidthInches);

inline constexpr const char *NoArteryToDuplicateText = "Cannot duplicate.  No artery selected.";
inline constexpr const char *LinkAllCopiesText =
    "Link all intersections between original and duplicate arteries?";
inline constexpr const char *CopyExternalLinksText =
    "This artery is linked to other arteries.\r\nCopy external links as well?";

// A copy of the artery appended to the network, its intersections linked
// to the originals ("Everything"), or sharing the original's links to other
// arteries, or linked only among themselves, as the answers say. Null when
// there is no artery or a question was cancelled.
TDiagramArterial *DuplicateArtery(TNetwork &network, TDiagramArterial *source,
                                  const TPreferences &prefs, TPrompter &prompter,
                                  TUndoRecorder *recorder);

// Names longer than this are cut.
inline constexpr std::size_t MaxOutlineNameLength = 60;
// The name (Windows-1252 bytes) given in the outline; false when it is the
// name already held.
bool RenameArtery(TNetwork &network, TDiagramArterial &artery, const std::string &name,
                  TUndoRecorder *recorder);
bool RenameIntersection(TNetwork &network, IntersectionLink &intersection, const std::string &name,
                        TUndoRecorder *recorder);

// An intersection may be dropped onto one of another artery that shares
// none of its rings.
bool CanDropLink(const TNetwork &network, const IntersectionLink &dragged,
                 const IntersectionLink &target);
// Asks for the kind of link and ties the dragged intersection to the target.
bool LinkByDrag(TNetwork &network, const TPreferences &prefs, TPrompter &prompter,
                IntersectionLink &dragged, IntersectionLink &target, TUndoRecorder *recorder);

// Takes a linked entry out of its ring of a kind, after asking about it.
bool BreakOutlineLink(TNetwork &network, IntersectionLink &entry, int kind, TPrompter &prompter,
                      TUndoRecorder *recorder);

} // namespace korva
