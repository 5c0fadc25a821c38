#pragma once

// The pieces of an NMEA 0183 sentence: its checksum, its fields, and the
// numbers inside them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korva {

// True when the sentence begins with "$", has a "*", and the hexadecimal
// digits after it equal the XOR of the characters between the two.
bool NMEAChecksumOk(std::string_view sentence);

// The fields between "$" and the first "*", carriage return or line feed,
// split at ","; the first is the sentence identifier ("GPRMC").
std::vector<std::string_view> NMEAFields(std::string_view sentence);

// A whole field of decimal digits; none when empty or anything else is in it.
std::optional<int> ReadDigits(std::string_view text);
// A whole field as a decimal number (a full stop as the separator).
std::optional<double> ReadNumber(std::string_view text);

} // namespace korva
