/*
 * Converts window placements to and from the text "L=..,T=..,W=..,H=..,State=..". FormatPlacement
 * writes the five fields in a fixed order. ParsePlacement reads them back in that same order over
 * a starting placement, so any field that fails to read keeps its earlier value. KeepOnScreen
 * pulls a left or top edge that lies at or past the screen's extent back inside it.
 */
#include "PlacementText.h"

#include <cstdio>

namespace korva {

std::string FormatPlacement(const TPlacement &p)
{
    // The labels take 18 characters and each int at most 11, so the longest text is 73 characters
    // and snprintf never cuts it short.
    char text[128];
    std::snprintf(text, sizeof text, "L=%d,T=%d,W=%d,H=%d,State=%d", p.Left, p.Top, p.Width,
                  p.Height, p.State);
    return text;
}

namespace {

// The integer right after position at (an optional sign, then digits).
bool ReadInteger(std::string_view text, std::size_t at, int &value)
{
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    long long number = 0;
    std::size_t digits = 0;
    // At most ten digits are taken, so the number stays below 10^10 and fits in long long. A
    // longer run stops after its tenth digit.
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 10) {
        number = number * 10 + (text[at++] - '0');
        ++digits;
    }
    // A lone sign or a non-digit leaves value untouched.
    if (digits == 0)
        return false;
    value = static_cast<int>(negative ? -number : number);
    return true;
}

// Three quarters of any int, without overflow on the way.
int ThreeQuarters(int size)
{
    // For example, 1920 becomes 1440.
    return static_cast<int>(static_cast<long long>(size) * 3 / 4);
}

} // namespace

TPlacement ParsePlacement(std::string_view text, TPlacement current)
{
    // The pointers follow FormatPlacement's order. Labels are never checked, so the fields are
    // matched only by the order of their '=' signs.
    int *fields[] = {&current.Left, &current.Top, &current.Width, &current.Height, &current.State};
    std::size_t at = 0;
    for (int *field : fields) {
        at = text.find('=', at);
        if (at == std::string_view::npos)
            break;
        ++at;
        // The result is ignored: a field that does not read keeps its current value, and the
        // search goes on after that '='. For example, "L=10,T=-5" sets Left 10 and Top -5 and
        // keeps the other three fields.
        ReadInteger(text, at, *field);
    }
    return current;
}

TPlacement KeepOnScreen(TPlacement placement, int screenWidth, int screenHeight)
{
    // Only the far edges are tested. A Left of 2000 on a 1920-wide screen becomes 1440, while
    // negative or oversized positions pass unchanged.
    if (placement.Left >= screenWidth)
        placement.Left = ThreeQuarters(screenWidth);
    if (placement.Top >= screenHeight)
        placement.Top = ThreeQuarters(screenHeight);
    return placement;
}

} // namespace korva
