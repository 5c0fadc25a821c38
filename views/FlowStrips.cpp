#include "views/FlowStrips.h"

#include <algorithm>

namespace korva {

void TFlowStrips::addSlice(double x0, double x1, double leftDrop, const std::vector<TRowRun> &runs)
{
    m_next.clear();
    for (const TRowRun &run : runs) {
        const double leftLow = run.Low + leftDrop;
        const double leftHigh = run.High + leftDrop;
        // A strip of the class whose right edge overlaps this run's left edge
        // continues; the outline stays simple as the two edges overlap.
        auto strip = std::find_if(m_open.begin(), m_open.end(), [&](const TStrip &s) {
            return !s.Extended && s.Class == run.Class
                && std::max(s.RightHigh, leftHigh) < std::min(s.RightLow, leftLow);
        });
        TStrip *target = nullptr;
        if (strip != m_open.end()) {
            strip->Extended = true;
            target = &m_next.emplace_back(std::move(*strip));
        } else {
            target = &m_next.emplace_back(spare());
            target->Class = run.Class;
        }
        target->Extended = false;
        target->Lower.emplace_back(x0, leftLow);
        target->Lower.emplace_back(x1, run.Low - leftDrop);
        target->Upper.emplace_back(x0, leftHigh);
        target->Upper.emplace_back(x1, run.High - leftDrop);
        target->RightLow = run.Low - leftDrop;
        target->RightHigh = run.High - leftDrop;
    }
    for (TStrip &s : m_open)
        if (!s.Extended)
            close(s);
    std::swap(m_open, m_next);
}

TFlowStrips::TStrip TFlowStrips::spare()
{
    if (m_spare.empty())
        return {};
    TStrip strip = std::move(m_spare.back());
    m_spare.pop_back();
    strip.Lower.clear();
    strip.Upper.clear();
    return strip;
}

void TFlowStrips::finish()
{
    for (TStrip &s : m_open)
        close(s);
    m_open.clear();
}

namespace {

// Appends p, leaving out a point that repeats the last one or lies on the
// line through the last two (the outlines' coordinates are whole or half
// pixels, so the test is exact).
void AppendPoint(QPolygonF &polygon, const QPointF &p)
{
    const qsizetype n = polygon.size();
    if (n > 0 && polygon[n - 1] == p)
        return;
    if (n > 1) {
        const QPointF &a = polygon[n - 2];
        const QPointF &b = polygon[n - 1];
        if ((b.x() - a.x()) * (p.y() - a.y()) == (b.y() - a.y()) * (p.x() - a.x())) {
            polygon[n - 1] = p;
            return;
        }
    }
    polygon << p;
}

} // namespace

void TFlowStrips::close(TStrip &strip)
{
    m_polygon.clear();
    for (const QPointF &p : strip.Lower)
        AppendPoint(m_polygon, p);
    for (auto p = strip.Upper.rbegin(); p != strip.Upper.rend(); ++p)
        AppendPoint(m_polygon, *p);
    m_emit(strip.Class, m_polygon);
    // Its point lists serve a later strip.
    m_spare.push_back(std::move(strip));
}

void TStepStack::add(double low, double high, double outer0, double outer1, double inner0,
                     double inner1)
{
    if (m_outer.empty()) {
        m_outer.emplace_back(outer0, low);
        m_inner.emplace_back(inner0, low);
    }
    m_outer.emplace_back(outer1, high);
    m_inner.emplace_back(inner1, high);
}

void TStepStack::outline()
{
    m_outline.clear();
    m_outline.reserve(static_cast<qsizetype>(m_outer.size() + m_inner.size()));
    for (const QPointF &p : m_outer)
        m_outline << p;
    for (auto p = m_inner.crbegin(); p != m_inner.crend(); ++p)
        m_outline << *p;
}

} // namespace korva
