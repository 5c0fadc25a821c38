#pragma once

// Adding, inserting, deleting, copying and pasting arteries and
// intersections, with the link slots renumbered so that every ring stays
// closed. Structure only: what linked copies share is kept in step above
// the model.

#include "Network.h"
#include "Preferences.h"
#include "Prompter.h"
#include "TextMeasure.h"
#include "UndoRecorder.h"

#include <cstdint>
#include <vector>

namespace korva {

// The texts of the refusals.
inline constexpr const char *TooFewIntersectionsText =
    "Cannot delete intersection.\r\nToo few intersections along artery.";
inline constexpr const char *NoArteryToPasteText =
    "Cannot paste intersection.\r\nNo artery/diagram selected.";

// The choice offered for the intersections of a new artery: 0 to this many.
inline constexpr int MaxNewIntersections = 30;
TChoice NumberOfIntersectionsChoice();

// Appends a new artery; with askCount the prompter is asked for a number of
// intersections, which are created when there are two or more.
TDiagramArterial &AddArtery(TNetwork &network, const TPreferences &prefs, TPrompter &prompter,
                            bool askCount,
                            const TTextWidthInches &textWidth = ApproximateTextWidthInches,
                            TUndoRecorder *recorder = nullptr);

// Removes an artery (1-based) and renumbers the links. Refused (false, with
// nothing changed) for the only artery: the caller closes the document then.
bool DeleteArtery(TNetwork &network, int artery, TUndoRecorder *recorder = nullptr);

// Moves an artery (1-based) to another place in the list, renumbering links.
// False, with nothing changed, for numbers out of range.
bool MoveArtery(TNetwork &network, int from, int to);

// Creates a default intersection at a 1-based position (1 .. count + 1).
IntersectionLink &InsertIntersection(TNetwork &network, TDiagramArterial &artery, int position,
                                     const TPreferences &prefs, TUndoRecorder *recorder = nullptr);

// Removes an intersection (1-based), keeping the length of the artery.
// Refused with an error when the artery has two intersections or fewer.
bool DeleteIntersection(TNetwork &network, TDiagramArterial &artery, int position,
                        const TPreferences &prefs, TPrompter &prompter,
                        const TTextWidthInches &textWidth = ApproximateTextWidthInches,
                        TUndoRecorder *recorder = nullptr);

// The clipboard form of an intersection: its persistent record, an int32
// count of GPS measurements, and the measurements.
std::vector<std::uint8_t> CopyIntersection(const IntersectionLink &intersection);

// Inserts an intersection read from the clipboard form after the given one
// (first when none). Null, with nothing changed, when no artery is given
// (after a warning) or the bytes are not a whole clipboard form.
IntersectionLink *PasteIntersection(TNetwork &network, TDiagramArterial *artery,
                                    const IntersectionLink *after,
                                    const std::vector<std::uint8_t> &bytes,
                                    const TPreferences &prefs, TPrompter &prompter,
                                    const TTextWidthInches &textWidth = ApproximateTextWidthInches,
                                    TUndoRecorder *recorder = nullptr);

} // namespace korva
