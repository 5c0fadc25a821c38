#pragma once

// Joins the runs of equal class of neighbouring slices of a link into
// strips: one polygon for a run that continues from slice to slice, instead
// of one parallelogram per slice, so that a link's flows fill with few
// polygons; likewise the quads of a queue's consecutive steps.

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

// Quads of consecutive steps stacked on each other, each between an outer
// and an inner edge over its step's rows, joined into one outline per run
// of steps: the rows two steps share are no edges of it, and the outline
// covers the same pixels as its quads.
class TStepStack
{
public:
    // The next step's quad: its edges from the low row up to the high one.
    // Its low ends are the last quad's high ones while the run goes on.
    void add(double low, double high, double outer0, double outer1, double inner0, double inner1);

    // Ends the run of steps: its outline (the outer edge up, the inner one
    // down) goes to take; nothing when no step was added.
    template<class Take> void close(Take take)
    {
        if (m_outer.empty())
            return;
        outline();
        take(m_outline);
        m_outer.clear();
        m_inner.clear();
    }

private:
    void outline();

    std::vector<QPointF> m_outer;
    std::vector<QPointF> m_inner;
    QPolygonF m_outline;
};

} // namespace korva
