#pragma once

// Measuring label texts without a drawing surface. The diagram views plug in
// their own font metrics; headless work uses the advance widths of Arial
// (which match Helvetica's published metrics).

#include "ArteryRecords.h"

#include <functional>
#include <string_view>

namespace korva {

// Width in inches of a text drawn in a diagram font.
using TTextWidthInches = std::function<double(const DiagramFont &, std::string_view)>;

double ApproximateTextWidthInches(const DiagramFont &font, std::string_view text);

} // namespace korva
