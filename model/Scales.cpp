/*
 * Computes the automatic vertical and horizontal scales of each diagram and keeps them consistent
 * across the network. Vertical scales spread the cycle length over the height left after the text
 * rows; horizontal scales spread the summed link distances over the width left between two side
 * margins sized by the split label. The first intersection's Distance depends on HScale, so every
 * horizontal change ends with PlaceFirstIntersection.
 */
#include "Scales.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace korva {

float StandardiseScale(float scale)
{
    // Zero, negative and NaN scales are returned unchanged.
    if (!(scale > 0.0f))
        return scale;
    const float logTen = static_cast<float>(std::log(static_cast<double>(scale)) / std::log(10.0));
    // For scales up to 1 the exponent goes one lower, so both 0.37 and 1 use power 0.1.
    const int exponent = static_cast<int>(std::trunc(logTen)) - (logTen > 0.0f ? 0 : 1);
    float power = static_cast<float>(std::pow(10.0, exponent));
    // The quotient in extended precision; nearbyint rounds halves to even.
    long double k = std::nearbyintl(static_cast<long double>(scale) / power + 0.5L);
    // Adding 0.5 before rounding pushes most quotients up: 3.7 gives k = 4, so 4. A k of 7 to 9
    // becomes the next power of ten: 75 has power 10 and k = 8, giving 100.
    if (k >= 7.0L && k <= 9.0L) {
        power = 10.0f * power;
        k = 1.0L;
    }
    return static_cast<float>(k * power);
}

int NameLineCount(const TLayoutSettings &layout)
{
    int lines = layout.IntnNamesLines;
    if (layout.OffsetPosition == OffsetsBelowNames)
        lines += layout.OffsetLines;
    if (layout.ShowDistances)
        lines += layout.DistanceLines;
    if (layout.ShowTravelTimes)
        lines += layout.TravelTimeLines;
    return lines;
}

double PlotHeightInches(const DiagramParmRecord &parms, const TLayoutSettings &layout)
{
    const int lines = NameLineCount(layout);
    // A text line is 1.5 times the font size: points / 48 inches.
    const double height = parms.Height - parms.Fonts[TitleFont].FontSize / 48.0
        - parms.Fonts[IntersectionNameFont].FontSize / 48.0 * lines;
    // Example: height 8 in, 12-point title and name fonts and the default two name lines give 8 -
    // 0.25 - 0.5 = 7.25 in; a non-positive result falls back to 6.5.
    return height > 0.0 ? height : 6.5;
}

void RecomputeVerticalScale(const TNetwork &network, TDiagramArterial &artery,
                            const TPreferences &prefs)
{
    DiagramParmRecord &parms = artery.DiagramParms;
    if (parms.AutoVScale == 0)
        return;
    const double usable = PlotHeightInches(parms, prefs.Layout);
    // With AutoVScale 1, an 80 s cycle and 7.25 in usable, 2 × 80 / 7.25 = 22.07 s per inch,
    // standardised to 30.
    float scale =
        static_cast<float>((parms.AutoVScale + 1) * network.Parameters.CycleLength / usable);
    if (prefs.Layout.StandardVScale)
        scale = StandardiseScale(scale);
    parms.VScale = scale;
}

double SideMargin(const TDiagramArterial &artery, const TPreferences &prefs,
                  const TTextWidthInches &textWidth)
{
    const TLayoutSettings &layout = prefs.Layout;
    if (!layout.ShowSplits)
        return 0.075;
    static const char *const kPrefix[] = {"-", "TL", "f2"};
    std::string label = kPrefix[std::min<int>(layout.SplitsLabel, 2)];
    char number[320];
    // The fixed number is printed with SplitDecimals decimals, for example " 100.4" for one.
    std::snprintf(number, sizeof number, " %.*f", static_cast<int>(prefs.Units.SplitDecimals),
                  100.44);
    label += number;
    if (layout.ShowSplitUnits)
        label += prefs.Units.SplitUnit == 0 ? " %" : " sec";
    double allowance = textWidth(artery.DiagramParms.Fonts[SplitFont], label) + 0.075;
    // Twice the text width plus one 0.075 gap, leaving room for a second split label.
    if (layout.ShowMinimumSplits)
        allowance = 2.0 * allowance - 0.075;
    return allowance;
}

void PlaceFirstIntersection(TDiagramArterial &artery, const TPreferences &prefs,
                            const TTextWidthInches &textWidth)
{
    if (artery.intersections().empty())
        return;
    // The first intersection's Distance is the left margin in distance units, so it must follow
    // every HScale change.
    artery.intersections().front()->Distance =
        static_cast<float>(SideMargin(artery, prefs, textWidth) * artery.DiagramParms.HScale);
}

void RecomputeHorizontalScale(TDiagramArterial &artery, const TPreferences &prefs,
                              const TTextWidthInches &textWidth)
{
    DiagramParmRecord &parms = artery.DiagramParms;
    if (!parms.AutoHScale)
        return;
    const auto &list = artery.intersections();
    double total = 0.0;
    // Index 0 is skipped because its Distance is the margin set by PlaceFirstIntersection, not a
    // link length.
    for (std::size_t i = 1; i < list.size(); ++i)
        total += list[i]->Distance;
    if (total == 0.0)
        return;
    const double allowance = SideMargin(artery, prefs, textWidth);
    // Example: 2400 of links, a 10 in width and 0.5 in margins give 2400 / 9 = 266.7, standardised
    // to 300.
    float scale = static_cast<float>(total / (parms.Width - 2.0 * allowance));
    if (prefs.Layout.StandardHScale)
        scale = StandardiseScale(scale);
    parms.HScale = scale;
    artery.LayoutChanged = true;
    PlaceFirstIntersection(artery, prefs, textWidth);
}

void SynchroniseScales(TNetwork &network, const TPreferences &prefs, const TDiagramArterial *source,
                       const TTextWidthInches &textWidth)
{
    const bool syncV = network.Parameters.SyncVScales;
    const bool syncH = network.Parameters.SyncHScales;
    if ((!syncV && !syncH) || network.arteries().empty())
        return;
    float vScale = 0.0f;
    float hScale = 0.0f;
    // A source diagram's scales win; without one, the largest scale of any artery is used.
    if (source) {
        vScale = source->DiagramParms.VScale;
        hScale = source->DiagramParms.HScale;
    } else {
        for (const auto &artery : network.arteries()) {
            vScale = std::max(vScale, artery->DiagramParms.VScale);
            hScale = std::max(hScale, artery->DiagramParms.HScale);
        }
    }
    for (const auto &artery : network.arteries()) {
        if (syncV)
            artery->DiagramParms.VScale = vScale;
        // Only arteries whose HScale actually changes are flagged and have their first
        // intersection moved.
        if (syncH && artery->DiagramParms.HScale != hScale) {
            artery->DiagramParms.HScale = hScale;
            artery->LayoutChanged = true;
            PlaceFirstIntersection(*artery, prefs, textWidth);
        }
    }
}

} // namespace korva
