/*
 * Writes a painted diagram's geometry as JSON with camel-case keys. Every rectangle is reduced to
 * its four edges, and all other scales, sizes and positions are copied as they stand.
 */
#include "cli/GeometryJson.h"

namespace korva {

namespace {

Json Rect(const QRect &rect)
{
    // right and bottom are left plus width and top plus height, one past the last pixel. A
    // rectangle at left 10 with width 5 gives right 15, where QRect::right() would give 14.
    return Json {{"left", rect.left()},
                 {"top", rect.top()},
                 {"right", rect.left() + rect.width()},
                 {"bottom", rect.top() + rect.height()}};
}

} // namespace

Json DumpGeometry(const TDiagramGeometry &g)
{
    Json out;
    out["ppiX"] = g.PpiX;
    out["ppiY"] = g.PpiY;
    out["page"] = Rect(g.Page);
    out["plot"] = Rect(g.Plot);
    out["leftMargin"] = g.LeftMargin;
    out["topMargin"] = g.TopMargin;
    out["distancePerPixel"] = g.DistancePerPixel;
    out["pixelsPerDistance"] = g.PixelsPerDistance;
    out["pixelsPerSecond"] = g.PixelsPerSecond;
    out["secondsPerPixel"] = g.SecondsPerPixel;
    out["secondsShown"] = g.SecondsShown;
    out["pixelsPerPercent"] = g.PixelsPerPercent;
    out["percentShown"] = g.PercentShown;
    out["pixelsPerStep"] = g.PixelsPerStep;
    out["slopeFactor"] = g.SlopeFactor;
    out["titleRowHeight"] = g.TitleRowHeight;
    out["nameRowHeight"] = g.NameRowHeight;
    out["nameLines"] = g.NameLines;
    out["lineWidthHorizontal"] = g.LineWidthHorizontal;
    out["lineWidthVertical"] = g.LineWidthVertical;
    out["barWidth"] = g.BarWidth;
    out["barGap"] = g.BarGap;
    out["hitHalfWidth"] = g.HitHalfWidth;
    out["glyphSize"] = g.GlyphSize;
    out["patternSize"] = g.PatternSize;
    out["timeLocationSpacing"] = g.TimeLocationSpacing;
    // Panels and FlowRects are each written as exactly their first two rectangles.
    out["panels"] = Json::array({Rect(g.Panels[0]), Rect(g.Panels[1])});
    out["flowRects"] = Json::array({Rect(g.FlowRects[0]), Rect(g.FlowRects[1])});
    out["intersectionX"] = g.IntersectionX;
    return out;
}

} // namespace korva
