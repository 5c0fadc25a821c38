#include "views/FlowColumn.h"

#include <algorithm>

namespace korva {

namespace {

// One half-plane of Sutherland and Hodgman: keeps the points on the side of
// the row y where inside() holds.
template<class Inside> QPolygonF ClipAt(const QPolygonF &polygon, double y, Inside inside)
{
    QPolygonF out;
    const int n = static_cast<int>(polygon.size());
    for (int i = 0; i < n; ++i) {
        const QPointF &a = polygon[i];
        const QPointF &b = polygon[(i + 1) % n];
        const bool inA = inside(a.y());
        const bool inB = inside(b.y());
        if (inA)
            out << a;
        if (inA != inB) {
            const double t = (y - a.y()) / (b.y() - a.y());
            out << QPointF(a.x() + t * (b.x() - a.x()), y);
        }
    }
    return out;
}

} // namespace

void FlowColumn(const TFlowArray &flows, int n, const TFlowWindow &window,
                const TFlowClasses &classes, std::vector<TFlowSegment> &segments)
{
    segments.clear();
    // Steps are indexed cyclically: the index of step k + 1 follows k's.
    auto next = static_cast<std::size_t>(WrapStep(window.First, n) - 1);
    std::int32_t flow = flows[next];
    double low = window.First;
    int current = classes.classOf(flow);
    for (int k = window.First; k < window.Last; ++k) {
        next = next + 1 == static_cast<std::size_t>(n) ? 0 : next + 1;
        const double f0 = flow;
        flow = flows[next];
        const double f1 = flow;
        const int target = classes.classOf(flow);
        while (current != target) {
            const bool up = target > current;
            // Class c lies above thresholds[c - 1] and up to thresholds[c].
            const double threshold =
                classes.Thresholds[static_cast<std::size_t>(up ? current : current - 1)];
            const double t = std::clamp((threshold - f0) / (f1 - f0), 0.0, 1.0);
            const double at = k + 0.5 + t;
            segments.push_back({low, at, current});
            low = at;
            current += up ? 1 : -1;
        }
    }
    segments.push_back({low, window.Last + 1.0, current});
}

QPolygonF ClipToRows(const QPolygonF &polygon, double top, double bottom)
{
    const QPolygonF below = ClipAt(polygon, top, [top](double y) { return y >= top; });
    return ClipAt(below, bottom, [bottom](double y) { return y <= bottom; });
}

} // namespace korva
