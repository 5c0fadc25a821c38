/*
 * Recognises a file from signatures at fixed offsets in its first bytes, trying the diagram,
 * template, text and AAP layouts in that order; the first match wins.
 */
#include "FileKind.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace korva {

namespace {

constexpr std::string_view kDiagramSignature = "KORVAgm";
constexpr std::string_view kTemplateSignature = "KORVTmplte";
constexpr std::string_view kTextFileTitle = "Korvara Diagram Text File ver.";
constexpr std::string_view kAapSignature = "AAPEX";

bool HasAt(const std::uint8_t *data, std::size_t size, std::size_t at, std::string_view text)
{
    return size >= at + text.size() && std::memcmp(data + at, text.data(), text.size()) == 0;
}

bool IsDigit(std::uint8_t c)
{
    return c >= '0' && c <= '9';
}

} // namespace

TDetectedKind DetectFileKind(const std::uint8_t *data, std::size_t size)
{
    size = std::min(size, FileKindProbeSize);
    if (size >= 12 && data[0] == 1 && HasAt(data, size, 2, kDiagramSignature) && IsDigit(data[9])
        && IsDigit(data[10]) && IsDigit(data[11])) {
        // Three ASCII digits at offsets 9..11, e.g. "013" gives 13.
        const int version = (data[9] - '0') * 100 + (data[10] - '0') * 10 + (data[11] - '0');
        return {TFileKind::Diagram, version};
    }
    if (HasAt(data, size, 2, kTemplateSignature))
        return {TFileKind::Template, data[0]};
    // The title must be followed by at least one more byte.
    if (size > kTextFileTitle.size() && HasAt(data, size, 0, kTextFileTitle))
        return {TFileKind::DiagramText, 0};
    if (size > 130 && HasAt(data, size, 130, kAapSignature) && size >= 137)
        return {TFileKind::AAP, data[135] | (data[136] << 8)};
    return {};
}

} // namespace korva
