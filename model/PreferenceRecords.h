#pragma once

// The stored bytes of the five preference records.

#include "Preferences.h"

#include <cstdint>
#include <vector>

namespace korva {

inline constexpr std::size_t UnitsOfMeasureSize = 8;
inline constexpr std::size_t DefaultSettingsSize = 296;
inline constexpr std::size_t LayoutSettingsSize = 48;
inline constexpr std::size_t DiagramColorsSize = 104;
inline constexpr std::size_t DiagramColorsOldSize = 100; // before the all-clipped band colour
inline constexpr std::size_t DesktopSettingsSize = 8;
inline constexpr std::size_t SpecifiedFolderLength = 255;

std::vector<std::uint8_t> EncodeUnits(const TUnitsOfMeasure &r);
std::vector<std::uint8_t> EncodeDefaults(const TDefaultSettings &r);
std::vector<std::uint8_t> EncodeLayout(const TLayoutSettings &r);
std::vector<std::uint8_t> EncodeColors(const TDiagramColors &r);
std::vector<std::uint8_t> EncodeDesktop(const TDesktopSettings &r);

// Each decoder reads a stored value of exactly its record's size; a value of
// another size leaves the record as it was and answers false.
bool DecodeUnits(const std::vector<std::uint8_t> &bytes, TUnitsOfMeasure &r);
bool DecodeDefaults(const std::vector<std::uint8_t> &bytes, TDefaultSettings &r);
bool DecodeLayout(const std::vector<std::uint8_t> &bytes, TLayoutSettings &r);
bool DecodeDesktop(const std::vector<std::uint8_t> &bytes, TDesktopSettings &r);
// Colours also read the older 100-byte value, and a 104-byte value written
// with the regions shifted by one; other sizes are read as far as they go.
bool DecodeColors(const std::vector<std::uint8_t> &bytes, TDiagramColors &r);

} // namespace korva
