/*
 * Places each direction's timing bar, arrow glyph and split text beside an intersection line, and
 * draws the split and offset labels. PlaceBar works out the columns for one direction, and
 * DrawSplitLabel uses them for each element, drawing a glyph only when the layout asks for arrows.
 * Both label functions record each label's vertical centre and height in paint.Labels, per
 * intersection and side of the line. On screen the glyphs come from the image cache; printers and
 * pictures get vector glyphs.
 */
#include "views/SplitLabels.h"

#include "views/LabelTexts.h"
#include "views/SplitArrows.h"
#include "views/TextOutput.h"

namespace korva {

namespace {

bool ArrowLabels(const TDiagramPaint &paint)
{
    return paint.Layout.SplitsLabel == SplitLabelArrows;
}

QString LabelPrefix(const TDiagramPaint &paint, const IntersectionLink &x,
                    const TSequenceElement &e)
{
    // Letters add a space before the value, and phase numbers use PhasePrefix as it stands. Arrow
    // labels and any other setting add no text.
    switch (paint.Layout.SplitsLabel) {
    case SplitLabelLetters:
        return LetterInitials(paint.Artery, x, e.Approach, e.Movement, paint.Layout.DriveRule)
            + QLatin1Char(' ');
    case SplitLabelPhaseNumbers:
        return PhasePrefix(x.Approaches[e.Approach].Movements[e.Movement].SplitPhase);
    default:
        return QString();
    }
}

QString LabelText(const TDiagramPaint &paint, const IntersectionLink &x, const TSequenceElement &e,
                  double ownCycle)
{
    QString text = LabelPrefix(paint, x, e) + SplitValueText(e.Duration, ownCycle, paint.Prefs);
    // When minimum splits are shown, the movement's minimum follows the value after a comma, both
    // in the intersection's own cycle.
    if (paint.Layout.ShowMinimumSplits)
        text += QStringLiteral(", ")
            + MinimumSplitText(x.Approaches[e.Approach].Movements[e.Movement].SplitMin, ownCycle,
                               paint.Prefs);
    return text;
}

void DrawGlyph(TDiagramPaint &paint, const TSequenceElement &e, int left, int bottom)
{
    const TDiagramGeometry &g = paint.Geometry;
    const QColor color = paint.Fonts[SplitFont].Color;
    const int s = g.GlyphSize;
    // The visibility test uses the clamped size because BuildSplitArrow raises sizes under 4 to 4.
    // The glyph's bottom sits on the baseline.
    const int size = std::max(s, 4); // as the glyphs are built
    if (!paint.shows(QRectF(left, bottom - size, size, size)))
        return;
    // Printers and pictures get vector glyphs on every paint. Only printers add the white
    // backdrop, and only behind left and lagging-left turns.
    if (paint.Target.Printer || paint.Target.Picture) {
        const TSplitArrow arrow =
            BuildSplitArrow(s, e.Approach, e.Movement, paint.Layout.DriveRule, g.PpiX);
        const bool turning = e.Movement == MvLeft || e.Movement == MvLagLeft;
        DrawSplitArrow(paint.Painter, arrow, left, bottom - arrow.Size, color,
                       paint.Target.Printer && turning);
        return;
    }
    const QImage &image =
        CachedSplitArrow(s, e.Approach, e.Movement, paint.Layout.DriveRule, g.PpiX, color);
    // The image height is the built size, so the glyph's bottom lands on the baseline, as it does
    // on printers.
    paint.Painter.drawImage(QPoint(left, bottom - image.height()), image);
}

// The vertical centre of a text whose baseline is at y.
int CentreOfBaseline(const TLabelFont &font, int y)
{
    // The centre is half of ascent minus descent above the baseline: with ascent 12 and descent 4,
    // a baseline at 100 gives a centre at 96.
    return y - RoundToInt((font.Metrics->ascent() - font.Metrics->descent()) / 2.0);
}

void Record(TDiagramPaint &paint, std::size_t intersection, LabelSide side, int centre,
            const TLabelFont &font)
{
    paint.Labels[intersection][side].push_back({centre, TextHeight(font), true, false});
}

} // namespace

TBarPlace PlaceBar(const TDiagramPaint &paint, int x, int direction)
{
    const TDiagramGeometry &g = paint.Geometry;
    const int glyphWidth = ArrowLabels(paint) ? g.GlyphSize : 0;
    TBarPlace place;
    place.Direction = direction;
    // The reverse direction goes to the right of the line: the bar starts one gap out, the glyph a
    // gap and a pixel beyond that, and the text after the glyph. With x 100, gap 3 and glyph 8,
    // the bar is at 103, the glyph at 107 and the text at 115.
    if (direction == 1) {
        place.Side = RightOfLine;
        place.BarLeft = x + g.BarGap;
        place.GlyphX = x + 2 * g.BarGap + 1;
        place.TextX = place.GlyphX + glyphWidth;
    } else {
        place.Side = LeftOfLine;
        place.BarLeft = x - g.BarGap;
        // The forward direction mirrors this to the left: the glyph ends a gap left of the bar,
        // and the text's right end is the glyph's left edge, or a gap left of the bar when there
        // is no glyph. With x 100, gap 3 and glyph 8, the bar is at 97 and the glyph and text end
        // at 86.
        place.GlyphX = place.BarLeft - g.BarGap - glyphWidth;
        place.TextX = glyphWidth > 0 ? place.GlyphX : place.BarLeft - g.BarGap;
    }
    // Bars filled as rectangles lie side by side across the line.
    if (paint.Target.FillsShapes)
        place.BarLeft -= g.BarWidth / 2;
    return place;
}

void DrawSplitLabel(TDiagramPaint &paint, std::size_t intersection, const TBarPlace &place,
                    const TSequenceElement &element, int y, double ownCycle)
{
    const TLabelFont &font = paint.Fonts[SplitFont];
    const IntersectionLink &x = paint.intersection(intersection);
    if (ArrowLabels(paint))
        DrawGlyph(paint, element, place.GlyphX, y);
    DrawLabel(paint, font, place.TextX, y, LabelText(paint, x, element, ownCycle),
              place.Direction == 0 ? HAlign::Right : HAlign::Left, VAlign::Baseline);
    // The label is recorded by its centre, converted from the baseline, so it can be compared with
    // offset labels, which are recorded at their centre y.
    Record(paint, intersection, place.Side, CentreOfBaseline(font, y), font);
}

void DrawOffsetLabel(TDiagramPaint &paint, std::size_t intersection, double ownCycle,
                     double pixelsPerOwnPercent)
{
    const TDiagramGeometry &g = paint.Geometry;
    const IntersectionLink &x = paint.intersection(intersection);
    const TLabelFont &font = paint.Fonts[SplitFont];
    // An offset of zero sits at the top of the first cycle.
    double offset = x.Offset;
    // Offsets under 1, including 0, are moved up a whole cycle, so 0.5 is drawn at 100.5. The text
    // still shows x.Offset.
    if (offset < 1.0)
        offset += 100.0;
    const int y = paint.plotBottom() - RoundToInt(offset * pixelsPerOwnPercent);

    // To the right of the line unless the room is on the left.
    const std::size_t last = paint.count() - 1;
    // The label goes left for the last intersection and for any intersection farther along than
    // the next one; otherwise it goes right.
    const bool left =
        intersection == last || x.Distance > paint.intersection(intersection + 1).Distance;
    const int sign = left ? -1 : 1;
    const int lineX = g.IntersectionX[intersection];
    // The tick starts a gap and a pixel off the line, in the same column as a reverse glyph, and
    // runs 2 gaps outward. The text begins one gap and a pixel beyond the tick's end: with the
    // line at 100 and gap 3 on the right, the tick runs 107 to 113 and the text starts at 117.
    const int inner = lineX + sign * (2 * g.BarGap + 1);
    const int outer = inner + sign * 2 * g.BarGap;
    paint.Painter.setPen(
        QPen(font.Color, g.LineWidthVertical, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    paint.drawLine(QLine(inner, y, outer, y));
    DrawLabel(paint, font, outer + sign * (g.BarGap + 1), y,
              OffsetText(x.Offset, ownCycle, paint.Prefs, paint.Layout.LabelOffsetWithLetter),
              left ? HAlign::Right : HAlign::Left, VAlign::Center);
    // The label is recorded at y itself because it is centred on y.
    paint.Labels[intersection][left ? LeftOfLine : RightOfLine].push_back(
        {y, TextHeight(font), true, false});
}

} // namespace korva
