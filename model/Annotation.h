#pragma once

// A rich-text note placed on a diagram.

#include <cstdint>
#include <string>

namespace korva {

struct TDiagramAnnotation
{
    // Fixed part of the stored form; the rich text follows it.
    static constexpr std::size_t HeadSize = 40;

    float Distance = 0.0f; // feet
    float Time = 0.0f; // seconds
    std::int32_t Width = 0; // twips
    std::int32_t Height = 0; // twips
    std::uint8_t Shown = 1;
    std::uint8_t Transparent = 0;
    std::string RichText; // RTF bytes as stored

    bool operator==(const TDiagramAnnotation &) const = default;
};

// Writes the fixed part, whose last field is the length of the rich text.
void EncodeHead(const TDiagramAnnotation &r, std::uint8_t *out);
// Reads the fixed part; returns the length of the rich text that follows
// (negative lengths are returned as they are stored, for the caller to refuse).
std::int32_t DecodeHead(const std::uint8_t *in, TDiagramAnnotation &r);

} // namespace korva
