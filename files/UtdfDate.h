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
// A volume table's time column, 1700 or 830, as a fraction of a day: what
// ParseUtdfTime gives for the number written with at least three digits and a
// colon before the last two ("17:00", "8:30", "0:05", "-0:05").
std::optional<double> UtdfTimeOfDay(std::int32_t hhmm);
std::string FormatUtdfDate(TUtdfDateTime dateTime);
// "MM/DD/YYYY hh:mm", for messages.
std::string FormatUtdfDateTime(TUtdfDateTime dateTime);

} // namespace korva
