#pragma once

// Linking two copies of an intersection: the checks, the merge of their
// rings and the alignment of their timings.

#include "model/Network.h"
#include "model/Preferences.h"
#include "model/Prompter.h"
#include "model/UndoRecorder.h"

#include <string>

namespace korva {

// The dialog that picks the kind of link; option i is kind 2 - i.
TChoice LinkKindChoice();
int LinkKindOfOption(int option);

// The texts of the refusals; side is "From" or "To".
std::string InvalidArteryText(const std::string &side);
std::string NoIntersectionsText(const std::string &side);
std::string NoDirectionText(const std::string &side);
std::string InvalidIntersectionText(const std::string &side);
inline constexpr const char *AlreadyLinkedText = "Those intersections are already linked.";
inline constexpr const char *OtherLinkTypeText =
    "Those intersections are already linked.\r\nBreak the existing link first to change the "
    "link type.";
inline constexpr const char *SameArteryText =
    "Cannot link everything between intersections along the same artery.";
inline constexpr const char *AlreadyIntersectText =
    "Cannot link everything between intersections along arteries which already intersect.";

// Ties `from` to `to` by a link of kind (0 Everything, 1 All Timings, 2
// Offsets Only). Null arteries or intersections stand for missing ones.
// False, with the network unchanged, when a check refuses the link (the
// prompter is told why).
bool LinkIntersections(TNetwork &network, const TPreferences &prefs, TPrompter &prompter,
                       TDiagramArterial *fromArtery, IntersectionLink *from,
                       TDiagramArterial *toArtery, IntersectionLink *to, int kind,
                       TUndoRecorder *recorder = nullptr);

// Merges the two rings of a kind (structure only): from and to's ring
// predecessor exchange their slots. False (nothing done) when they already
// share the ring.
bool MergeRings(TNetwork &network, IntersectionLink &from, IntersectionLink &to, int kind);

} // namespace korva
