#pragma once

// Copies of one intersection recognised by their ID numbers.

#include "model/Network.h"
#include "model/Preferences.h"
#include "model/Prompter.h"

#include <functional>
#include <string>

namespace korva {

// The mark an import left on an intersection (1: its timing came from the
// import); 0 for intersections it did not touch.
using TImportMark = std::function<int(const IntersectionLink &)>;

// Ties every group of intersections with the same ID number (> 0) into one
// "Everything" ring and gives them the values of one of them. Returns the
// number of intersections that joined a ring.
int FindLinksByID(TNetwork &network, const TPreferences &prefs, const TImportMark &mark = nullptr);

// The question about copies with equal ID numbers on arteries that no link
// ties together; empty when there are none.
std::string UnlinkedIDsText(const TNetwork &network);

// Asks that question when there is something to ask; false when the answer
// is No and the caller should stop.
bool CheckUnlinkedIDs(const TNetwork &network, TPrompter &prompter);

} // namespace korva
