#pragma once

#include <string>
#include <string_view>

namespace korva {

// The text with each character a file name may not hold (controls, 127,
// " ' * / : < > ? \ |) made "_"; bytes above 127 stay.
std::string SafeFileName(std::string_view text);

} // namespace korva
