// The rows below the plot: intersection names staggered over their rows,
// offsets below the names, distances and travel times.

#include "timing/Bands.h"
#include "views/DiagramPaint.h"
#include "views/LabelTexts.h"
#include "views/TextOutput.h"

#include <algorithm>

namespace korva {

namespace {

// The line counts of the groups below the plot, with Row as the pixel height of one line. Groups
// that are hidden stay at 0, so they add nothing to the position sums in drawOffset, drawDistance
// and drawTravelTimes.
struct TNameRows
{
    int Row = 0;
    int NamesLines = 1;
    int OffsetLines = 0; // 0 unless offsets are shown below the names
    int DistanceLines = 0; // 0 unless distances are shown
    int TravelTimeLines = 0; // 0 unless travel times are shown
};

TNameRows RowsOf(const TDiagramPaint &paint)
{
    const TLayoutSettings &layout = paint.Layout;
    TNameRows rows;
    rows.Row = paint.Geometry.NameRowHeight;
    // A shown group takes at least one line even when the layout asks for 0, which also keeps the
    // k % lines stagger from dividing by zero.
    rows.NamesLines = std::max<int>(layout.IntnNamesLines, 1);
    if (layout.OffsetPosition == OffsetsBelowNames)
        rows.OffsetLines = std::max<int>(layout.OffsetLines, 1);
    if (layout.ShowDistances)
        rows.DistanceLines = std::max<int>(layout.DistanceLines, 1);
    if (layout.ShowTravelTimes)
        rows.TravelTimeLines = std::max<int>(layout.TravelTimeLines, 1);
    return rows;
}

// Keeps a centred text on the page where the page has an edge to keep to.
double ClampedCentre(const TDiagramPaint &paint, double x, double width, bool keepLeft,
                     bool keepRight)
{
    // keepRight is applied before keepLeft, so a text wider than the page ends up at its left
    // edge. Example: page right 600, x 590, width 40: left 570 would end at 610, so it moves to
    // 560 and the centre becomes 580.
    double left = x - width / 2.0;
    if (keepRight && left + width > paint.pageRight())
        left = paint.pageRight() - width;
    if (keepLeft && left < paint.Geometry.Page.left())
        left = paint.Geometry.Page.left();
    return left + width / 2.0;
}

class TNameRowPainter
{
public:
    explicit TNameRowPainter(TDiagramPaint &paint)
        : m_paint(paint)
        , m_p(paint.Painter)
        , m_g(paint.Geometry)
        , m_rows(RowsOf(paint))
        , m_font(paint.Fonts[IntersectionNameFont])
        , m_screen(paint.Target.ApplyZoom)
    { }

    void draw()
    {
        // k counts only the intersections drawn, so the stagger alternates over visible names.
        // previous is the index of the last one drawn, which lets drawDistance join only
        // neighbours that are both on the page.
        int k = 0;
        int previous = -1;
        for (std::size_t i = 0; i < m_paint.count(); ++i) {
            const int x = m_g.IntersectionX[i];
            // Intersections off the page horizontally are skipped and do not advance k.
            if (x < m_g.Page.left() || x > m_paint.pageRight())
                continue;
            drawName(i, k);
            if (m_rows.OffsetLines > 0)
                drawOffset(i, k);
            // Equally spaced intersections have no distances to show.
            if (m_rows.DistanceLines > 0 && !m_paint.timeLocation())
                drawDistance(i, k, previous);
            if (m_rows.TravelTimeLines > 0)
                drawTravelTimes(i, k);
            previous = static_cast<int>(i);
            ++k;
        }
    }

private:
    void drawName(std::size_t i, int k)
    {
        const int x = m_g.IntersectionX[i];
        const int bottom = m_paint.plotBottom();
        // Depth of the name's stagger line: with 3 name lines, k = 4 gives 4 % 3 = 1, so e = Row +
        // OffsetLines.
        const int e = (k % m_rows.NamesLines) * m_rows.Row + m_rows.OffsetLines;
        m_p.setPen(QPen(m_font.Color, m_g.LineWidthHorizontal));
        if (e > 0)
            m_paint.drawLine(QLine(x, bottom + 1, x, bottom + e));
        const QString name = FromCp1252(m_paint.intersection(i).IntersectName);
        const double centre =
            ClampedCentre(m_paint, x, TextWidth(m_font, name), m_screen || m_paint.Target.FirstPage,
                          m_screen || m_paint.Target.LastPage);
        DrawLabel(m_paint, m_font, centre, bottom + m_rows.Row + e, name, HAlign::Center,
                  VAlign::Bottom);
    }

    void drawOffset(std::size_t i, int k)
    {
        const IntersectionLink &x = m_paint.intersection(i);
        // The offset is a percent of the intersection's own cycle, which EffectiveCycle gives for
        // the unit conversion.
        const double ownCycle = EffectiveCycle(m_paint.Network, x);
        const QString text = OffsetText(x.Offset, ownCycle, m_paint.Prefs, false);
        const double centre =
            ClampedCentre(m_paint, m_g.IntersectionX[i], TextWidth(m_font, text), true, true);
        const int o = m_rows.OffsetLines;
        // Offsets stack above the distance and travel-time lines, counted up from the page bottom.
        // Example with 2 offset lines and no others: even k gives pageBottom - Row, odd k gives
        // pageBottom.
        const int y = m_paint.pageBottom()
            - m_rows.Row * (o + m_rows.DistanceLines + m_rows.TravelTimeLines - (k % o) - 1);
        DrawLabel(m_paint, m_font, centre, y, text, HAlign::Center, VAlign::Bottom);
    }

    void drawDistance(std::size_t i, int k, int previous)
    {
        const int d = m_rows.DistanceLines;
        const int x = m_g.IntersectionX[i];
        const int bottom = m_paint.pageBottom();
        m_p.setPen(QPen(m_font.Color, m_g.LineWidthHorizontal));
        m_paint.drawLine(QLine(x, bottom, x, bottom - d * m_rows.Row));
        // The vertical tick is always drawn; the segment and its label need the previous drawn
        // intersection to be i - 1.
        if (i == 0 || previous != static_cast<int>(i) - 1)
            return;
        const int from = m_g.IntersectionX[i - 1];
        const int y = bottom - m_rows.Row * (d + m_rows.TravelTimeLines - (k % d) - 1);
        // The line runs through the middle of the label's row. The label is centred between the
        // two intersections and passes the background colour, as the travel-time labels do.
        m_paint.drawLine(QLine(from, y - m_rows.Row / 2, x, y - m_rows.Row / 2));
        DrawLabel(m_paint, m_font, (from + x) / 2.0, y,
                  DistanceText(m_paint.intersection(i).Distance, m_paint.Prefs), HAlign::Center,
                  VAlign::Bottom, m_paint.color(ColorBackground));
    }

    void drawTravelTimes(std::size_t i, int k)
    {
        const int t = m_rows.TravelTimeLines;
        const int x = m_g.IntersectionX[i];
        const int bottom = m_paint.pageBottom();
        m_p.setPen(QPen(m_font.Color, m_g.LineWidthHorizontal));
        m_paint.drawLine(QLine(x, bottom, x, bottom - t * m_rows.Row));
        // Travel times take the lowest lines: with 2 lines, even k sits one Row above the page
        // bottom and odd k on it.
        const int y = bottom - m_rows.Row * (t - (k % t) - 1);
        const int decimals = m_paint.Prefs.Units.SplitDecimals;
        const IntersectionLink &x0 = m_paint.intersection(i);
        const QColor opaque = m_paint.color(ColorBackground);
        const int lineWidth = m_g.LineWidthVertical;
        if (i > 0) {
            // Reverse travel time into this intersection, set just left of its line; only the last
            // intersection adds " sec".
            QString text = QLatin1Char('<') + FixedText(TravelTime(x0, 1), decimals);
            if (i + 1 == m_paint.count())
                text += QStringLiteral(" sec");
            const double right =
                std::max(x - lineWidth + 0.0, m_g.Page.left() + TextWidth(m_font, text));
            DrawLabel(m_paint, m_font, right, y, text, HAlign::Right, VAlign::Bottom, opaque);
        }
        if (i + 1 < m_paint.count()) {
            // Forward travel time toward the next intersection, set right of the line and pulled
            // back so it ends at or before the page's right edge.
            const QString text = FixedText(TravelTime(x0, 0), decimals) + QStringLiteral("> sec");
            const double left =
                std::min(x + lineWidth + 0.0, m_paint.pageRight() - TextWidth(m_font, text));
            DrawLabel(m_paint, m_font, left, y, text, HAlign::Left, VAlign::Bottom, opaque);
        }
    }

    TDiagramPaint &m_paint;
    QPainter &m_p;
    const TDiagramGeometry &m_g;
    TNameRows m_rows;
    const TLabelFont &m_font;
    bool m_screen;
};

} // namespace

void DrawNameRows(TDiagramPaint &paint)
{
    const TDiagramGeometry &g = paint.Geometry;
    // Clipped to the strip between the plot's bottom and the page's bottom while rows lives, so no
    // row's label reaches into the plot.
    const TClipScope rows(paint,
                          QRect(g.Page.left(), paint.plotBottom() + 1, g.Page.width(),
                                paint.pageBottom() - paint.plotBottom() - 1));
    TNameRowPainter(paint).draw();
}

} // namespace korva
