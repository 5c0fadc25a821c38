#pragma once

// Left-hand traffic: the stored data stay the same (the "Left" turn is always
// the one across opposing traffic); only the texts that name turns change.

#include <string>
#include <string_view>

namespace korva {

enum DriveRuleIndex : unsigned char { RightHandTraffic = 0, LeftHandTraffic = 1 };

// A text as it reads under the drive rule; swap also exchanges the plain
// words "Left" and "Right".
std::string DriveRuleText(std::string_view text, int driveRule, bool swap = false);

} // namespace korva
