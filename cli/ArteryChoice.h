#pragma once

// What the commands on trip-log runs share: the arteries an --artery option
// names, and the stored trip-log options.

#include "cli/Commands.h"
#include "model/TripLogOptions.h"

#include <optional>
#include <string>
#include <string_view>

namespace korva {

// A whole decimal number and nothing else.
std::optional<int> WholeNumber(const std::string &text);

// 0 for "all", else the artery's number; none (the reason printed) when the
// text names no artery of the network.
std::optional<int> ChosenArtery(const std::string &text, int count, std::string_view command);

// The trip-log options the user stored, or the defaults with --default-prefs.
TTripLogOptions StoredTripLogOptions(const TCliContext &context);

} // namespace korva
