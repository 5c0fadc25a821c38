/*
 * Rewrites the turn names in a text for left-hand traffic; under any other drive rule the text
 * comes back unchanged. It exchanges "Left-Turn" and "Right-Turn", exchanges the bare words "Left"
 * and "Right" only when asked, and rewrites three fixed abbreviations matched in exact case.
 */
#include "DriveRule.h"

#include <algorithm>
#include <cctype>

namespace korva {

namespace {

bool Contains(std::string_view text, std::string_view word)
{
    // This search is case-sensitive.
    return text.find(word) != std::string_view::npos;
}

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x))
               == std::tolower(static_cast<unsigned char>(y));
    });
}

// Every occurrence of from, in any case, becomes to.
std::string ReplaceIgnoringCase(std::string_view text, std::string_view from, std::string_view to)
{
    std::string result;
    std::size_t i = 0;
    // Scans left to right and replaces matches that do not overlap. For example, "leftLEFT" with
    // from "Left" gives two replacements.
    while (i < text.size()) {
        if (i + from.size() <= text.size() && SameIgnoringCase(text.substr(i, from.size()), from)) {
            result += to;
            i += from.size();
        } else {
            result += text[i++];
        }
    }
    return result;
}

// Every occurrence of from, in exactly this case, becomes to.
std::string ReplaceExact(std::string text, std::string_view from, std::string_view to)
{
    // Searching resumes after the inserted text, so a replacement that itself contains from is not
    // replaced again.
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Replaces one word by the other: the first found (in exact case) wins.
std::string SwapOnce(const std::string &text, std::string_view first, std::string_view second)
{
    // Detection uses exact case, so a text holding only "left-turn" is returned unchanged. Once a
    // word is found, though, its copies in every case are replaced.
    if (Contains(text, first))
        return ReplaceIgnoringCase(text, first, second);
    if (Contains(text, second))
        return ReplaceIgnoringCase(text, second, first);
    return text;
}

} // namespace

std::string DriveRuleText(std::string_view text, int driveRule, bool swap)
{
    std::string result(text);
    if (driveRule != LeftHandTraffic)
        return result;
    result = SwapOnce(result, "Left-Turn", "Right-Turn");
    if (swap)
        result = SwapOnce(result, "Left", "Right");
    // These three rewrites match exact case only.
    result = ReplaceExact(result, "L T R", "R T L");
    result = ReplaceExact(result, "RTOR", "LTOR");
    result = ReplaceExact(result, "RT&OR", "LT&OR");
    return result;
}

} // namespace korva
