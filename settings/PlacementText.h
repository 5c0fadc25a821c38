#pragma once

// The text form of a window placement, "L=%d,T=%d,W=%d,H=%d,State=%d".

#include <string>
#include <string_view>

namespace korva {

struct TPlacement
{
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    int State = 0; // 0 normal, 1 minimised, 2 maximised

    bool operator==(const TPlacement &) const = default;
};

std::string FormatPlacement(const TPlacement &placement);

// Reads the five fields in order, each the integer after the next "=" (an
// optional sign, then digits); a field that does not read keeps its value
// in current.
TPlacement ParsePlacement(std::string_view text, TPlacement current);

// A window whose left (top) edge is at or beyond the screen's width (height)
// moves to three quarters of it.
TPlacement KeepOnScreen(TPlacement placement, int screenWidth, int screenHeight);

} // namespace korva
