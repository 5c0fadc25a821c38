#pragma once

// The template of a diagram: the fonts of its title, intersection names and
// band speeds, its centring on the page, its size and its margins, as the
// 169 bytes that travel between arteries and documents.

#include "model/Network.h"
#include "model/Preferences.h"
#include "model/Prompter.h"
#include "model/TextMeasure.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace korva {

inline constexpr std::size_t TemplateSize = 169;
inline constexpr int TemplateVersion = 3;
// The largest size or margin a template may give, inches.
inline constexpr float MaxTemplateInches = 1000.0f;

inline constexpr const char *NotATemplateText = "Not a template file. Template not applied.";
inline constexpr const char *TemplateVersionText =
    "Template file version not supported. Template not applied.";

struct TDiagramTemplate
{
    std::array<DiagramFont, 3> Fonts; // title, intersection names, band speeds
    bool CenterDiagramOnPage = true;
    float Height = 6.5f;
    float Width = 9.0f;
    float TopMargin = 1.0f;
    float LeftMargin = 1.0f;
};

// The template bytes of an artery's diagram record.
std::vector<std::uint8_t> WriteTemplate(const DiagramParmRecord &parms);

// The template the bytes hold; none, after a warning, when they are not a
// whole template of the current version (or its sizes are not sizes).
std::optional<TDiagramTemplate> ReadTemplate(const std::vector<std::uint8_t> &bytes,
                                             TPrompter &prompter);

// Gives the template to the artery (to every artery when none is given),
// recomputing the automatic scales, then synchronises the scales from the
// last artery treated.
void ApplyTemplate(TNetwork &network, TDiagramArterial *artery, const TDiagramTemplate &form,
                   const TPreferences &prefs,
                   const TTextWidthInches &textWidth = ApproximateTextWidthInches);

} // namespace korva
