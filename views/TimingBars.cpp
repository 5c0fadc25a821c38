// The two timing bars of an intersection, coloured by the signal state in
// every cycle shown, with their split labels.

#include "model/Units.h"
#include "timing/MovementStarts.h"
#include "timing/Offsets.h"
#include "views/DiagramPaint.h"
#include "views/SplitLabels.h"

#include <cmath>
#include <limits>

namespace korva {

namespace {

// Enough for any scale a diagram can have; ends the loop on a damaged file.
constexpr int MaxElements = 100000;

// Time-location: the travel time from the direction's first intersection to
// this one, in own percent within [0, 100).
double TimeLocationShift(const TDiagramPaint &paint, std::size_t index, int direction,
                         double ownCycle)
{
    const auto &list = paint.Artery.intersections();
    double seconds = 0;
    // Direction 0 sums the spans from the first intersection up to this one, each at the previous
    // intersection's approach 0 speed; direction 1 sums from the last one down, each at its own
    // approach 1 speed.
    if (direction == 0) {
        for (std::size_t i = 1; i <= index; ++i)
            seconds += list[i]->Distance / list[i - 1]->Approaches[0].Speed;
    } else {
        for (std::size_t i = list.size() - 1; i > index; --i)
            seconds += list[i]->Distance / list[i]->Approaches[1].Speed;
    }
    // The summed quotient, scaled by SecondsPerFootAtOneMph, becomes a percentage of this
    // intersection's own cycle.
    const double percent = seconds * SecondsPerFootAtOneMph * 100.0 / ownCycle;
    // fmod keeps the sign, so negative results are lifted by 100: -30 becomes 70, and 250 becomes
    // 50.
    const double normalised = std::fmod(percent, 100.0);
    return normalised < 0 ? normalised + 100.0 : normalised;
}

class TBarPainter
{
public:
    // The initialisers read earlier members (m_g, m_x, m_factor), so the members must stay
    // declared in this order. m_factor scales the plot's percent scale to this intersection's
    // adjusted cycle.
    TBarPainter(TDiagramPaint &paint, std::size_t index)
        : m_paint(paint)
        , m_p(paint.Painter)
        , m_g(paint.Geometry)
        , m_index(index)
        , m_x(paint.intersection(index))
        , m_ownCycle(EffectiveCycle(paint.Network, m_x))
        , m_factor(AdjustedCycleFactor(m_x.AdjustedCycle))
        , m_pixelsPerOwnPercent(m_g.PixelsPerPercent * m_factor)
        , m_ownPercentShown(m_g.PercentShown / m_factor)
    { }

    void draw()
    {
        // Both label lists of this intersection are emptied so that only labels drawn in this pass
        // remain.
        m_paint.Labels[m_index][LeftOfLine].clear();
        m_paint.Labels[m_index][RightOfLine].clear();
        bool offsetLabelled = false;
        for (int d = 0; d < 2; ++d) {
            // A direction is skipped when it carries no traffic or when its through split is above
            // AlwaysGreenSplit.
            if (!m_paint.directionHasTraffic(d)
                || m_x.Approaches[d].Movements[MvThrough].Split > AlwaysGreenSplit)
                continue;
            // The offset label is drawn at most once per intersection, before the first bar, and
            // never in time-location mode.
            if (!offsetLabelled && m_paint.ShowLabels
                && m_paint.Layout.OffsetPosition == OffsetNextToReferencePt
                && !m_paint.timeLocation()) {
                DrawOffsetLabel(m_paint, m_index, m_ownCycle, m_pixelsPerOwnPercent);
                offsetLabelled = true;
            }
            drawBar(PlaceBar(m_paint, m_g.IntersectionX[m_index], d));
        }
    }

private:
    int yOf(double ownPercent) const
    {
        // Own percent counts upward from the plot's bottom; at 2 pixels per own percent, 25
        // percent lies 50 pixels above it.
        return m_paint.plotBottom() - RoundToInt(m_pixelsPerOwnPercent * ownPercent);
    }

    void drawBar(const TBarPlace &place)
    {
        // A bar whose left edge is not strictly right of the page's left edge, or that lies beyond
        // pageRight(), is skipped.
        if (!(m_g.Page.left() < place.BarLeft && place.BarLeft <= m_paint.pageRight()))
            return;
        const TBarSequence sequence = BarSequence(m_x, place.Direction);
        // A zero cycle (a damaged file) has nothing to show.
        if (sequence.Count == 0 || !(sequence.Total > 0.0f) || !(m_ownCycle > 0)
            || !(m_pixelsPerOwnPercent > 0))
            return;
        // The travel-time shift moves the whole bar down by that share of the cycle.
        const double shift = m_paint.timeLocation()
            ? TimeLocationShift(m_paint, m_index, place.Direction, m_ownCycle)
            : 0.0;
        // In time-location mode each direction is clipped to its own panel, otherwise to the
        // paint's clip, for as long as panel lives.
        const TClipScope panel(m_paint,
                               m_paint.timeLocation()
                                   ? m_g.Panels[static_cast<std::size_t>(place.Direction)]
                                   : m_paint.Clip);

        // Indexed by sequence element. An entry becomes true only when ShowSplitsJustOnce is set,
        // so otherwise a label repeats in every cycle.
        std::array<bool, 2 * SequenceOfMovements::Capacity> labelled {};
        // Where each element's label went last: elements of a damaged file
        // that lie closer than a pixel would draw it there again and again.
        std::array<int, 2 * SequenceOfMovements::Capacity> labelY {};
        labelY.fill(std::numeric_limits<int>::min());
        // Starting one whole cycle (100 own percent) before the ring anchor, minus the shift, puts
        // the first element at or below the plot's bottom.
        double t = RingAnchor(m_x, static_cast<float>(m_ownCycle), place.Direction) - 100.0 - shift;
        int lower = yOf(t);
        // Elements follow in ring order from FirstElement, wrapping at Count.
        std::size_t i = FirstElement(sequence);
        // The bar starts a cycle below the plot and climbs to its top.
        for (int guard = 0; t <= m_ownPercentShown && guard < MaxElements; ++guard) {
            const TSequenceElement &e = sequence.Items[i];
            const int upper = yOf(t + e.Duration);
            drawElement(place, e, upper, lower);
            // The label goes halfway between the element's two edges.
            const int middle = (upper + lower) / 2;
            // Comparing against the last label height stops an element of near-zero height from
            // labelling the same spot every cycle.
            if (wantsLabel(e, lower) && !labelled[i] && labelY[i] != middle) {
                DrawSplitLabel(m_paint, m_index, place, e, middle, m_ownCycle);
                labelled[i] = m_paint.Layout.ShowSplitsJustOnce;
                labelY[i] = middle;
            }
            lower = upper;
            t += e.Duration;
            i = (i + 1) % sequence.Count;
        }
    }

    bool wantsLabel(const TSequenceElement &e, int lower) const
    {
        const TLayoutSettings &layout = m_paint.Layout;
        // Labels only elements that are arterial or pedestrian, or any element when cross-street
        // splits are shown. The element must not be filler, must have positive duration, and its
        // lower edge must lie inside the plot (top exclusive, bottom inclusive).
        return m_paint.ShowLabels && layout.ShowSplits
            && (IsArterial(e) || e.Movement == MvPedestrian || layout.ShowCrossStreetSplits)
            && e.Kind != SeqFiller && e.Duration > 0.0f && lower > m_g.Plot.top()
            && lower <= m_paint.plotBottom();
    }

    // A stretch of the bar from y top (upper edge) down to y bottom.
    void fill(const TBarPlace &place, int top, int bottom, const QBrush &brush)
    {
        // y grows downward, so top must be above bottom; empty or inverted stretches draw nothing.
        if (bottom <= top)
            return;
        // Surfaces that fill shapes get a rectangle; the others get one line at the bar's left
        // edge, solid for solid brushes and dashed for the rest.
        if (m_paint.Target.FillsShapes) {
            m_paint.fillRect(QRect(place.BarLeft, top, m_g.BarWidth, bottom - top), brush);
            return;
        }
        // A plotter draws the bar as a line.
        m_p.setPen(QPen(brush.color(), 0,
                        brush.style() == Qt::SolidPattern ? Qt::SolidLine : Qt::DashLine));
        // bottom - 1 because the line includes its last pixel, so the line covers bottom - top
        // pixels like the rectangle.
        m_paint.drawLine(QLine(place.BarLeft, top, place.BarLeft, bottom - 1));
    }

    void drawElement(const TBarPlace &place, const TSequenceElement &e, int upper, int lower)
    {
        if (IsArterial(e) && e.Kind == SeqPairedLeft) {
            // The background goes first so that the gaps in the hatching show it rather than
            // whatever lay beneath.
            fill(place, upper, lower, m_paint.color(ColorBackground));
            fill(place, upper, lower, DualLeftBrush());
            return;
        }
        if (IsArterial(e) && e.Movement == MvThrough && e.Kind == SeqOrdinary) {
            drawGreen(place, e, upper, lower);
            return;
        }
        // Ordinary pedestrian elements get the pedestrian colour; every other element gets red.
        const int region = e.Movement == MvPedestrian && e.Kind == SeqOrdinary ? ColorPedestrianTime
                                                                               : ColorRedTime;
        fill(place, upper, lower, m_paint.color(region));
    }

    // Green, then yellow, then all-red up to the end of the split.
    void drawGreen(const TBarPlace &place, const TSequenceElement &e, int upper, int lower)
    {
        // The element's own approach supplies the yellow and red lengths; they are scaled with
        // PixelsPerSecond.
        const MovementRecord &through = m_x.Approaches[e.Approach].Movements[MvThrough];
        const double pps = m_g.PixelsPerSecond;
        // Green takes the lower, earlier part. With upper 100, lower 200, yellow 4, red 2 and 3
        // pixels per second: greenEnd 118 and yellowEnd 106, so green spans 106 below 200 to 118,
        // yellow 106 to 118, red 100 to 106.
        const int greenEnd =
            std::min(lower, upper + RoundToInt((through.SplitYellow + through.SplitRed) * pps));
        const int yellowEnd = std::min(greenEnd, upper + RoundToInt(through.SplitRed * pps));
        const QColor green = m_paint.color(ColorGreenTime);
        // Green that matches the background is left unpainted.
        if (green != m_paint.color(ColorBackground))
            fill(place, greenEnd, lower, green);
        fill(place, yellowEnd, greenEnd, m_paint.color(ColorYellowTime));
        fill(place, upper, yellowEnd, m_paint.color(ColorRedTime));
    }

    // Hatched in the dual-left colour; coarser on finer surfaces.
    QBrush DualLeftBrush() const
    {
        QBrush brush(m_paint.color(ColorDualLeftTime), Qt::BDiagPattern);
        // Below 201 ppi the pattern stays as is, up to 300 it doubles, and above that it scales by
        // ppi / 150 (600 ppi gives 4).
        const double scale = m_g.PpiX < 201 ? 1.0 : (m_g.PpiX < 301 ? 2.0 : m_g.PpiX / 150.0);
        if (scale != 1.0)
            brush.setTransform(QTransform::fromScale(scale, scale));
        return brush;
    }

    TDiagramPaint &m_paint;
    QPainter &m_p;
    const TDiagramGeometry &m_g;
    std::size_t m_index;
    const IntersectionLink &m_x;
    double m_ownCycle;
    double m_factor;
    double m_pixelsPerOwnPercent;
    double m_ownPercentShown;
};

} // namespace

void DrawTimingBars(TDiagramPaint &paint, std::size_t intersection)
{
    TBarPainter(paint, intersection).draw();
}

} // namespace korva
