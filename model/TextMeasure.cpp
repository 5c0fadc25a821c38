/*
 * Estimates how wide a text is in inches from a fixed table of advance widths, so labels can be
 * sized without a drawing surface.
 */
#include "TextMeasure.h"

#include <array>
#include <cstdint>

namespace korva {

namespace {

// Advance widths of the printable ASCII characters, in thousandths of an em.
constexpr std::array<std::uint16_t, 95> kAdvance = {
    278, 278, 355, 556, 556, 889, 667,  191, 333, 333, 389, 584, 278, 333, 278, 278, // ' '../
    556, 556, 556, 556, 556, 556, 556,  556, 556, 556, // 0..9
    278, 278, 584, 584, 584, 556, 1015, // :..@
    667, 667, 722, 722, 667, 611, 778,  722, 278, 500, 667, 556, 833, 722, 778, 667, // A..P
    778, 722, 667, 611, 722, 667, 944,  667, 667, 611, // Q..Z
    278, 278, 278, 469, 556, 333, // [..`
    556, 556, 500, 556, 556, 278, 556,  556, 222, 222, 500, 222, 833, 556, 556, 556, // a..p
    556, 333, 500, 278, 556, 500, 722,  500, 500, 500, // q..z
    334, 260, 334, 584}; // {..~

} // namespace

double ApproximateTextWidthInches(const DiagramFont &font, std::string_view text)
{
    double thousandths = 0.0;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes outside printable ASCII, including every byte from 0x80 up, count as 556
        // thousandths.
        thousandths += (byte >= 32 && byte < 127) ? kAdvance[byte - 32] : 556;
    }
    // Dividing by 1000 gives ems, and the font size, taken as points at 72 per inch, turns them
    // into inches. For example, "10" at 12 points is 1112 thousandths, about 0.185 inch.
    return thousandths / 1000.0 * font.FontSize / 72.0;
}

} // namespace korva
