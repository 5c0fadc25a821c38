#pragma once

// Dates of UTDF volume counts: read as MM/DD/YYYY or ISO YYYY-MM-DD, written
// MM/DD/YYYY, never by locale.

#include "files/UtdfNode.h"

#include <optional>
#include <string>
#include <string_view>

namespace korva {

TUtdfDateTime UtdfDateFromCivil(int year, int month, int day);
std::optional<TUtdfDateTime> ParseUtdfDate(std::string_view text);
// "17:00" or "8:30" as a fraction of a day.
std::optional<double> ParseUtdfTime(std::string_view text);
std::string FormatUtdfDate(TUtdfDateTime dateTime);
// "MM/DD/YYYY hh:mm", for messages.
std::string FormatUtdfDateTime(TUtdfDateTime dateTime);

} // namespace korva
