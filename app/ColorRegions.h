#pragma once

// The regions of a diagram that have a colour of their own, in the order of
// the colour record, and the conversion of the stored colours.

#include "model/Preferences.h"

#include <QColor>
#include <QString>
#include <cstdint>

namespace korva {

// "Background" ... "Trip Log - "After"", as right-hand traffic names them.
QString ColorRegionName(int region);

// Stored colours are 0x00BBGGRR, red in the low byte.
QColor ColorFromStored(std::uint32_t stored);
std::uint32_t StoredFromColor(const QColor &color);

} // namespace korva
