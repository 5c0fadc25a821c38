/*
 * Computes where every part of one artery's diagram falls on a surface. ComputeDiagramGeometry
 * scales the target's pixels per inch by the window zoom, then fills a TDiagramGeometry in a fixed
 * order: line widths, scales, page and plot rectangles, time-location panels, then intersection x
 * positions. The order matters because each step reads what the one before it set. The rectangles
 * need the pixel-per-second and pixel-per-percent scales, the panels need PercentShown from the
 * rectangles, and the x positions need the page's left edge and DistancePerPixel. DiagramPixelSize
 * uses the same zoom and margins to size the surface.
 */
#include "views/DiagramGeometry.h"

#include "model/Network.h"
#include "model/Preferences.h"
#include "model/Scales.h"
#include "model/Units.h"
#include "views/DiagramStyle.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace korva {

int RoundToInt(double value)
{
    constexpr double limit = 1.0e7;
    // The comparisons are negated so that NaN, for which every comparison is false, lands at the
    // lower limit. For example, 2.5e7 gives 10000000, and -3.5 gives -4 because lround rounds
    // halves away from zero.
    if (!(value > -limit))
        return -static_cast<int>(limit);
    if (!(value < limit))
        return static_cast<int>(limit);
    return static_cast<int>(std::lround(value));
}

namespace {

double ZoomFactor(const TPaintTarget &target)
{
    // For example, a window at ZoomPercent 150 gives 1.5, so 96 pixels per inch become 144. A
    // picture target always gets 1.0.
    return target.ApplyZoom && !target.Picture ? target.ZoomPercent / 100.0 : 1.0;
}

struct TMargins
{
    double Left = 0;
    double Top = 0;
};

// The window and a picture of the diagram alone have none; a printer page centres the diagram when
// asked to; everything else takes the artery's margins.
TMargins MarginsFor(const TPaintTarget &target, const DiagramParmRecord &parms)
{
    if (target.ApplyZoom || target.NoMargins)
        return {};
    // A 10 x 7.5 inch diagram on an 11 x 8.5 inch page gets 0.5 inch left and top margins. A
    // diagram larger than the page gets 0 rather than a negative margin.
    if (parms.CenterDiagramOnPage && !target.PageInches.isEmpty())
        return {std::max(0.0, (target.PageInches.width() - parms.Width) / 2.0),
                std::max(0.0, (target.PageInches.height() - parms.Height) / 2.0)};
    return {parms.LeftMargin, parms.TopMargin};
}

// A row of text is one and a half times the font size: points / 48 inches.
double RowInches(const DiagramFont &font)
{
    // For example, a 12-point font gives a row of 0.25 inch, that is 12 * 1.5 / 72.
    return DiagramFontPoints(font) / 48.0;
}

// Guards against the zero scales of damaged files.
double VerticalScale(const TDiagramArterial &artery, const TNetwork &network,
                     const TPreferences &prefs)
{
    const DiagramParmRecord &parms = artery.DiagramParms;
    if (parms.VScale > 0.0f)
        return parms.VScale;
    // The stored scale is in seconds per inch. Without one, the plot height holds AutoVScale + 1
    // cycles, and never fewer than two. For example, AutoVScale 2, a 90 s cycle and a 6 inch plot
    // give 3 * 90 / 6 = 45 seconds per inch.
    return (std::max<int>(parms.AutoVScale, 1) + 1) * network.Parameters.CycleLength
        / PlotHeightInches(parms, prefs.Layout);
}

double HorizontalScale(const DiagramParmRecord &parms)
{
    // Feet per inch; 300 when the stored scale is zero or negative.
    return parms.HScale > 0.0f ? parms.HScale : 300.0;
}

void SetLineWidths(TDiagramGeometry &g, bool timeLocation)
{
    // Lines are 0.015 inch wide. At 96 ppi, 1.44 rounds to 1 pixel; at 600 ppi they are 9 pixels.
    // At 96 ppi, BarWidth is 2 (3 on time-location), BarGap is 1 and HitHalfWidth is 5.
    g.LineWidthHorizontal = std::max(1, RoundToInt(g.PpiX * 0.015));
    g.LineWidthVertical = std::max(1, RoundToInt(g.PpiY * 0.015));
    g.BarWidth = std::max(1, RoundToInt(g.PpiX * 0.015) + 1);
    if (timeLocation)
        g.BarWidth = g.BarWidth * 3 / 2;
    g.BarGap = std::max((g.BarWidth + 1) / 2, RoundToInt(g.PpiX * 0.0075));
    g.HitHalfWidth = g.BarGap + g.BarWidth + 2;
}

void SetScales(TDiagramGeometry &g, const TDiagramArterial &artery, const TNetwork &network,
               const TPreferences &prefs)
{
    const double cycle = network.Parameters.CycleLength;
    g.DistancePerPixel = HorizontalScale(artery.DiagramParms) / g.PpiX;
    g.PixelsPerDistance = 1.0 / g.DistancePerPixel;
    g.PixelsPerSecond = g.PpiY / VerticalScale(artery, network, prefs);
    g.SecondsPerPixel = 1.0 / g.PixelsPerSecond;
    // For example, 96 ppi at 45 seconds per inch gives about 2.13 pixels per second. A 90 s cycle
    // then makes one percent 0.9 s, about 1.92 pixels.
    g.PixelsPerPercent = g.PixelsPerSecond * cycle * 0.01;
    g.PixelsPerStep = g.PixelsPerSecond * cycle / 60.0;
    g.SlopeFactor = g.PixelsPerSecond * g.DistancePerPixel * SecondsPerFootAtOneMph;
    const double feetPerVehicle = artery.ArterialParms.FeetPerVehicle;
    g.VehicleMiles = feetPerVehicle / 5280.0;
    g.VehicleCycleTerm = feetPerVehicle * cycle / 216000.0;
}

void SetRectangles(TDiagramGeometry &g, const TPaintTarget &target, const TDiagramArterial &artery,
                   const TPreferences &prefs)
{
    const DiagramParmRecord &parms = artery.DiagramParms;
    const TMargins margins = MarginsFor(target, parms);
    g.LeftMargin = margins.Left;
    g.TopMargin = margins.Top;
    // Each edge is rounded on its own and width is taken as right - left, so adjacent rectangles
    // meet without gaps. For example, a 0.5 inch margin and a 10 inch width at 96 ppi give left
    // 48, right 1008 and width 960.
    const int left = RoundToInt(g.PpiX * margins.Left);
    const int top = RoundToInt(g.PpiY * margins.Top);
    const int right = RoundToInt(g.PpiX * (margins.Left + parms.Width));
    const int bottom = RoundToInt(g.PpiY * (margins.Top + parms.Height));
    g.Page = QRect(left, top, right - left, bottom - top);

    g.NameLines = NameLineCount(prefs.Layout);
    g.TitleRowHeight = RoundToInt(g.PpiY * RowInches(parms.Fonts[TitleFont]));
    g.NameRowHeight = RoundToInt(g.PpiY * RowInches(parms.Fonts[IntersectionNameFont]));
    // The plot is inset 0.075 inch on each side (7 pixels at 96 ppi). It starts below the title
    // row and ends above NameLines rows of intersection names.
    const int inset = RoundToInt(g.PpiX * 0.075);
    const int plotTop = top + g.TitleRowHeight;
    const int plotBottom =
        bottom - RoundToInt(g.PpiY * RowInches(parms.Fonts[IntersectionNameFont]) * g.NameLines);
    g.Plot = QRect(left + inset, plotTop, right - left - 2 * inset, plotBottom - plotTop);

    g.SecondsShown = g.Plot.height() / g.PixelsPerSecond;
    g.PercentShown = g.Plot.height() / g.PixelsPerPercent;
}

// Time-location: the forward direction gets the lower panel and the reverse
// one the rest, once the plot shows two cycles or more.
void SetPanels(TDiagramGeometry &g, const TDiagramArterial &artery, bool timeLocation)
{
    g.Panels = {g.Plot, g.Plot};
    if (!timeLocation || g.PercentShown < 199.0 || artery.DiagramParms.BothRingsAllCycles)
        return;
    // Half the shown percent is rounded to whole cycles. For example, PercentShown 300 gives 1.5
    // cycles, which rounds to 2, so the lower panel holds 200 percent. A plot just short of 199
    // percent stays undivided.
    const double half = std::round(g.PercentShown / 2.0 / 100.0) * 100.0;
    const int split = g.Plot.top() + g.Plot.height() - RoundToInt(half * g.PixelsPerPercent);
    const int bottom = g.Plot.top() + g.Plot.height();
    g.Panels[0] = QRect(g.Plot.left(), split, g.Plot.width(), bottom - split);
    g.Panels[1] = QRect(g.Plot.left(), g.Plot.top(), g.Plot.width(), split - g.Plot.top());
}

// Time-location diagrams space their intersections equally.
double TimeLocationSpacingPixels(const TDiagramGeometry &g, const TDiagramArterial &artery,
                                 const TPreferences &prefs)
{
    const auto &list = artery.intersections();
    const DiagramParmRecord &parms = artery.DiagramParms;
    const QFontMetricsF names(DiagramQFont(parms.Fonts[IntersectionNameFont], g.PpiY));
    double widest = 0;
    for (const auto &x : list)
        widest = std::max(widest, names.horizontalAdvance(FromCp1252(x->IntersectName)));
    // The name fit spreads the widest name over the name rows with a quarter more room, and is at
    // least eight bar widths. The width fit divides the diagram width into count + 1 gaps; for
    // example, 5 intersections over 10 inches at 96 ppi give 160 pixels.
    const double byNames = std::max(
        widest * 5.0 / 4.0 / std::max<int>(prefs.Layout.IntnNamesLines, 1), 8.0 * g.BarWidth);
    const double byWidth =
        RoundToInt(g.PpiX * parms.Width / (static_cast<double>(list.size()) + 1.0));
    const double bySides = 1.5 * SideMargin(artery, prefs, TextWidthInches) * g.PpiX;
    // The smaller fit wins, but never below one and a half side margins.
    return std::max(bySides, std::min(byWidth, byNames));
}

void SetIntersectionX(TDiagramGeometry &g, const TDiagramArterial &artery,
                      const TPreferences &prefs, bool timeLocation)
{
    const auto &list = artery.intersections();
    g.IntersectionX.clear();
    g.IntersectionX.reserve(list.size());
    if (timeLocation && !list.empty())
        g.TimeLocationSpacing = TimeLocationSpacingPixels(g, artery, prefs) * g.DistancePerPixel;
    // A later page of a time-location diagram moves the first intersection
    // to a negative distance: the drawing moves left by as much.
    double running = 0;
    if (timeLocation && !list.empty() && list.front()->Distance < 0.0f)
        running = list.front()->Distance
            - SideMargin(artery, prefs, TextWidthInches) * artery.DiagramParms.HScale;
    for (const auto &x : list) {
        // Positions accumulate, so each Distance counts from the intersection before it. On
        // time-location diagrams, the first intersection sits one spacing right of the start.
        running += timeLocation ? g.TimeLocationSpacing : static_cast<double>(x->Distance);
        g.IntersectionX.push_back(g.Page.left() + RoundToInt(running * g.PixelsPerDistance));
    }
}

} // namespace

TDiagramGeometry ComputeDiagramGeometry(const TPaintTarget &target, const TDiagramArterial &artery,
                                        const TNetwork &network, const TPreferences &prefs)
{
    const bool timeLocation = artery.DiagramParms.DiagramType == DtTimeLocation;
    TDiagramGeometry g;
    const double zoom = ZoomFactor(target);
    g.PpiX = target.PpiX * zoom;
    g.PpiY = target.PpiY * zoom;
    // 6 below 200 effective pixels per inch, 12 otherwise.
    g.PatternSize = g.PpiX < 200 ? 6 : 12;

    const QFontMetricsF splits(DiagramQFont(artery.DiagramParms.Fonts[SplitFont], g.PpiY));
    g.GlyphSize = std::max(1, RoundToInt(splits.horizontalAdvance(QLatin1Char('m'))));

    SetLineWidths(g, timeLocation);
    SetScales(g, artery, network, prefs);
    SetRectangles(g, target, artery, prefs);
    SetPanels(g, artery, timeLocation);
    // The flows of a platoon-progression diagram fill the plot until their
    // own layout divides it.
    g.FlowRects = {g.Plot, g.Plot};
    SetIntersectionX(g, artery, prefs, timeLocation);
    return g;
}

QSize DiagramPixelSize(const TPaintTarget &target, const TDiagramArterial &artery)
{
    const DiagramParmRecord &parms = artery.DiagramParms;
    const double zoom = ZoomFactor(target);
    const TMargins margins = MarginsFor(target, parms);
    // The margins are doubled so that the right and bottom get as much as the left and top. For
    // example, 0.5 inch margins around a 10 x 7.5 inch diagram at 96 ppi give 1056 x 816.
    return QSize(RoundToInt(target.PpiX * zoom * (2.0 * margins.Left + parms.Width)),
                 RoundToInt(target.PpiY * zoom * (2.0 * margins.Top + parms.Height)));
}

} // namespace korva
