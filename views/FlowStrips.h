#pragma once

// Joins the runs of equal class of neighbouring slices of a link into
// strips: one polygon for a run that continues from slice to slice, instead
// of one parallelogram per slice, so that a link's flows fill with few
// polygons.

#include <QPolygonF>
#include <functional>
#include <vector>

namespace korva {

// One run of a slice, in pixel rows at the slice's middle (Low below High).
struct TRowRun
{
    double Low = 0;
    double High = 0;
    int Class = 0;
};

class TFlowStrips
{
public:
    using TEmit = std::function<void(int flowClass, const QPolygonF &polygon)>;
    explicit TFlowStrips(TEmit onStrip)
        : m_emit(std::move(onStrip))
    { }
    ~TFlowStrips() { finish(); }

    // The runs of the slice from x0 to x1 (left to right), each slanted so
    // that its left edge lies leftDrop rows lower than its middle.
    void addSlice(double x0, double x1, double leftDrop, const std::vector<TRowRun> &runs);
    // Emits every strip still open.
    void finish();

private:
    struct TStrip
    {
        int Class = 0;
        std::vector<QPointF> Lower; // left to right
        std::vector<QPointF> Upper;
        double RightLow = 0; // rows of its right edge
        double RightHigh = 0;
        bool Extended = false;
    };

    void close(TStrip &strip);
    TStrip spare();

    TEmit m_emit;
    std::vector<TStrip> m_open;
    std::vector<TStrip> m_next;
    std::vector<TStrip> m_spare;
    QPolygonF m_polygon;
};

} // namespace korva
