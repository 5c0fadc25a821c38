// Green bands between consecutive intersections: fills, start and end
// edges, and the speed or width label of each pair.

#include "views/BandRepeats.h"
#include "views/BandShapes.h"
#include "views/DiagramPaint.h"
#include "views/LabelPlacement.h"
#include "views/LabelTexts.h"
#include "views/TextOutput.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

namespace korva {

namespace {

constexpr int MaxRepeats = 10000;
// The most band shapes one pair of intersections draws, however many bands
// a damaged file's band set holds.
constexpr int MaxShapesPerPair = 20000;

class TBandPainter
{
public:
    TBandPainter(TDiagramPaint &paint, int kind, int direction, bool fill)
        : m_paint(paint)
        , m_p(paint.Painter)
        , m_g(paint.Geometry)
        , m_kind(kind)
        , m_d(direction)
        , m_fill(fill)
    { }

    // At most pairs pairs, from the one leaving the intersection first (list
    // index) on in the walk's direction.
    void draw(std::size_t first, std::size_t pairs)
    {
        const std::size_t n = m_paint.count();
        if (n < 2)
            return;
        const std::size_t firstStep = m_d == 0 ? first : n - 1 - std::min(first, n - 1);
        const TClipScope panel(m_paint,
                               m_paint.timeLocation() ? m_g.Panels[static_cast<std::size_t>(m_d)]
                                                      : m_paint.Clip);
        setPens();
        double shift = 0;
        for (std::size_t step = 0; step + 1 < n; ++step) {
            const std::size_t from = m_d == 0 ? step : n - 1 - step;
            if (step >= firstStep && step - firstStep < pairs)
                drawPair(BandPair(m_paint, m_kind, m_d, from, shift));
            if (m_paint.timeLocation())
                shift = std::fmod(shift + record(from).TravelTime, m_paint.cycle());
        }
    }

private:
    const BandSetParmRecord &record(std::size_t i) const
    {
        return m_paint.intersection(i)
            .BandSets[static_cast<std::size_t>(m_kind)][static_cast<std::size_t>(m_d)];
    }

    void setPens()
    {
        if (m_fill) {
            m_p.setPen(Qt::NoPen);
            m_p.setBrush(m_paint.color(ColorBandFill));
            return;
        }
        m_p.setBrush(Qt::NoBrush);
        if (m_kind == OrdinaryBand) {
            const int width = std::min(m_g.LineWidthHorizontal, m_g.LineWidthVertical);
            m_startPen = QPen(m_paint.color(ColorBandStart), width, Qt::DotLine, Qt::SquareCap,
                              Qt::MiterJoin);
            m_endPen =
                QPen(m_paint.color(ColorBandEnd), width, Qt::DotLine, Qt::SquareCap, Qt::MiterJoin);
        } else {
            m_startPen = QPen(m_paint.color(ColorAllClippedBand), 1, Qt::SolidLine, Qt::SquareCap,
                              Qt::MiterJoin);
            m_endPen = m_startPen;
        }
    }

    void drawShape(const TBandShape &shape)
    {
        ++m_shapes;
        if (m_fill) {
            m_paint.drawPolygon(
                QPolygon({shape.DepartStart, shape.ArriveStart, shape.ArriveEnd, shape.DepartEnd}));
            return;
        }
        m_p.setPen(m_startPen);
        m_paint.drawLine(QLine(shape.DepartStart, shape.ArriveStart));
        m_p.setPen(m_endPen);
        m_paint.drawLine(QLine(shape.DepartEnd, shape.ArriveEnd));
    }

    // The seconds the clip shows, widened by the rise and a pixel.
    TSecondsShown secondsShown(const TBandPair &pair) const
    {
        const double perPixel = m_g.SecondsPerPixel;
        const double margin = (std::abs(pair.Rise) + 2) * perPixel;
        TSecondsShown shown;
        shown.Low = (m_paint.plotBottom() - m_paint.Clip.bottom() - 1) * perPixel - margin;
        shown.High = (m_paint.plotBottom() - m_paint.Clip.top()) * perPixel + margin;
        shown.LastStart = m_g.SecondsShown;
        shown.SecondsPerPixel = perPixel;
        return shown;
    }

    // Every repetition of a band from its first one up to the top of the
    // plot (one only, in the first cycle, when the layout asks for that);
    // those that cannot reach into the clip are passed over, and so are
    // bands that repeat another band's shapes.
    void drawPair(const TBandPair &pair)
    {
        const BandSetParmRecord &set = record(pair.From);
        bool labelled = false;
        m_shapes = 0;
        // Bands by where they start within their period, period and width:
        // a band that repeats another one's shapes is passed over.
        std::set<std::tuple<double, double, double>> drawn;
        const TSecondsShown shown = secondsShown(pair);
        for (const TBand &band : set.Bands) {
            if (m_shapes >= MaxShapesPerPair)
                return;
            double start = band.Start - pair.Shift;
            const double period = band.Period > 0 ? band.Period : 0.0; // NaN too
            // A damaged band set's bands without a time draw nowhere.
            if (!std::isfinite(start) || !std::isfinite(band.Width) || !std::isfinite(period))
                continue;
            if (m_paint.Layout.ShowOneBandOnly || period == 0) {
                if (start < 0 && period > 0)
                    start += std::min<double>(std::ceil(-start / period), MaxRepeats) * period;
                if (!drawn.emplace(start, period, band.Width).second)
                    continue;
                drawShape(BandShapeAt(m_paint, pair, start, band.Width));
                if (&band == &set.Bands.front())
                    labelBand(pair, set, start, band.Width);
                continue;
            }
            const double phase = std::fmod(start, period);
            if (!drawn.emplace(phase < 0 ? phase + period : phase, period, band.Width).second)
                continue;
            const TBandRepeat repeat {start, period, band.Width, pair.TravelTime};
            for (const long long k : VisibleBandRepeats(repeat, shown, MaxRepeats)) {
                if (m_shapes >= MaxShapesPerPair)
                    return;
                const double at = start + static_cast<double>(k) * period;
                drawShape(BandShapeAt(m_paint, pair, at, band.Width));
                if (&band == &set.Bands.front() && !labelled)
                    labelled = labelBand(pair, set, at, band.Width);
            }
        }
    }

    // The pair's speed (where the speed is labelled) or band width, on the
    // first band that shows in the plot.
    bool labelBand(const TBandPair &pair, const BandSetParmRecord &set, double start, double width)
    {
        if (m_fill || m_kind != OrdinaryBand || !m_paint.ShowLabels)
            return true;
        // The middle of the band's start and end at the intersection itself (the
        // departure corners are raised by the rise over the lateral offset).
        const int y = (m_paint.yOfSeconds(start) + m_paint.yOfSeconds(start + width)) / 2;
        if (y <= m_g.Plot.top() || y >= m_paint.plotBottom())
            return false;

        const TLayoutSettings &layout = m_paint.Layout;
        const IntersectionLink &from = m_paint.intersection(pair.From);
        const float speed = from.Approaches[static_cast<std::size_t>(m_d)].Speed;
        const TLabelFont *font = nullptr;
        QString text;
        if (layout.ShowBandSpeeds && (set.Flags & BandSpeedLabelled)) {
            font = &m_paint.Fonts[BandSpeedFont];
            text = BandSpeedText(speed, m_paint.Prefs, m_d);
        } else if (layout.ShowBandWidths) {
            font = &m_paint.Fonts[SplitFont];
            text = BandWidthText(width, layout, m_d);
        } else {
            return true;
        }
        placeLabel(pair, *font, text, y, speed);
        return true;
    }

    void placeLabel(const TBandPair &pair, const TLabelFont &font, const QString &text, int wanted,
                    float speed)
    {
        // The far side of the line, facing the next intersection.
        const int sign = m_d == 0 ? 1 : -1;
        const LabelSide side = m_d == 0 ? RightOfLine : LeftOfLine;
        const int x = m_g.IntersectionX[pair.From] + sign * (m_g.BarWidth + m_g.BarGap);
        TSplitTextRecordArray &labels = m_paint.Labels[pair.From][side];

        int escapement = 0;
        if (!m_paint.timeLocation() && speed > 0) {
            escapement = RoundToInt(std::atan(m_g.SlopeFactor / speed) * 1800.0 / M_PI);
            if (m_d == 1)
                escapement = -escapement;
        }
        // Rotated along the band, the text climbs away from the line: its
        // vertical extent is what must stay clear of the other labels.
        const double angle = std::abs(escapement) * M_PI / 1800.0;
        const int rise = RoundToInt(TextWidth(font, text) * std::sin(angle));
        const int span = RoundToInt(TextHeight(font) * std::cos(angle)) + rise;
        const int centre =
            FreeLabelY(labels, wanted - rise / 2, span, 100.0 * m_g.PixelsPerPercent);
        const int y = centre + rise / 2;
        DrawRotatedLabel(m_paint, font, x, y, text, m_d == 0 ? HAlign::Left : HAlign::Right,
                         escapement);
        if (y > m_g.Plot.top() && y < m_paint.plotBottom())
            labels.push_back({centre, span, true, true});
    }

    TDiagramPaint &m_paint;
    QPainter &m_p;
    const TDiagramGeometry &m_g;
    int m_kind;
    int m_d;
    bool m_fill;
    QPen m_startPen;
    QPen m_endPen;
    int m_shapes = 0; // drawn for the current pair
};

} // namespace

void DrawBandSet(TDiagramPaint &paint, int kind, int direction, bool fill)
{
    const std::size_t n = paint.count();
    DrawBandSetFrom(paint, kind, direction, fill, direction == 0 || n == 0 ? 0 : n - 1);
}

void DrawBandSetFrom(TDiagramPaint &paint, int kind, int direction, bool fill, std::size_t first,
                     std::size_t pairs)
{
    if (!paint.directionHasTraffic(direction))
        return;
    if (kind == AllClippedBand
        && !paint.Artery.ArterialParms.ShowClipBand[static_cast<std::size_t>(direction)])
        return;
    TBandPainter(paint, kind, direction, fill).draw(first, pairs);
}

} // namespace korva
