#include "views/TripLogLayer.h"

#include "views/DiagramPaint.h"

#include <algorithm>
#include <cmath>

namespace korva {

namespace {

// Seconds from the network's time zero (the signals' clock) to the log's
// start; folded into the diagram's largest cycle unless being recorded.
double DiagramTimeOrigin(const TDiagramPaint &paint, const TTripLog &log, bool recording)
{
    const TTripLogHeader &h = log.Header;
    const double e = (h.StartTime - h.SyncTime) * SecondsPerDay + h.TimeShift;
    if (recording)
        return e;
    float factor = 1.0f;
    for (const auto &x : paint.Artery.intersections())
        factor = std::max(factor, AdjustedCycleFactor(x->AdjustedCycle));
    const double period = factor * paint.cycle();
    const double turns = e / period;
    return period * (turns - std::trunc(turns));
}

QColor TraceColor(const TDiagramPaint &paint, std::uint32_t stored)
{
    QRgb rgb = qRgb(static_cast<int>(stored & 0xFF), static_cast<int>((stored >> 8) & 0xFF),
                    static_cast<int>((stored >> 16) & 0xFF));
    // As the paint's own colours: XORed with the background when it inverts.
    if (paint.Inverting)
        rgb = (rgb ^ DiagramColor(paint.Prefs.Colors, ColorBackground).rgb()) | 0xFF000000u;
    return QColor::fromRgb(rgb);
}

// Runs of points inside the clip go as one polyline, the steps across its
// edge are cut to it.
void DrawClippedPolyline(TDiagramPaint &paint, const QPolygon &line)
{
    if (line.size() == 1) {
        paint.drawLine(QLine(line[0], line[0]));
        return;
    }
    QPolygon inside;
    const auto flush = [&] {
        if (inside.size() > 1)
            paint.Painter.drawPolyline(inside);
        inside.clear();
    };
    for (qsizetype k = 1; k < line.size(); ++k) {
        const QPoint &a = line[k - 1], &b = line[k];
        if (paint.Clip.contains(a) && paint.Clip.contains(b)) {
            if (inside.isEmpty())
                inside.append(a);
            inside.append(b);
        } else {
            flush();
            paint.drawLine(QLine(a, b));
        }
    }
    flush();
}

} // namespace

const std::vector<std::optional<TArteryPlace>> &
TTripLogLayerState::Places(const TDiagramArterial &artery, const TTripLog &log)
{
    return Places(artery, log, TripReadingsKey(log));
}

const std::vector<std::optional<TArteryPlace>> &
TTripLogLayerState::Places(const TDiagramArterial &artery, const TTripLog &log, std::uint64_t key)
{
    TArteryRuns &runs = Runs.ForArtery(artery);
    TLocated &located = m_located[&artery][&log];
    const std::size_t count = log.Points.size();
    const bool sameArtery = located.ArteryKey == runs.Key();
    if (sameArtery && located.Places.size() == count && located.ReadingsKey == key)
        return located.Places;
    // Readings added since (a log being recorded): only those are new.
    std::size_t kept = 0;
    if (sameArtery && located.Places.size() < count
        && TripReadingsKey(log, located.Places.size()) == located.ReadingsKey)
        kept = located.Places.size();
    located.ArteryKey = runs.Key();
    located.Places.resize(kept);
    const TTripLogHeader &h = log.Header;
    for (std::size_t i = kept; i < count; ++i) {
        const TTripLogPoint &p = log.Points[i];
        located.Places.push_back(LocateOnArtery(runs.Nodes(), h.BaseLatitude + p.Latitude,
                                                h.BaseLongitude + p.Longitude, p.Speed, p.Heading));
    }
    located.ReadingsKey = key;
    return located.Places;
}

void TTripLogLayerState::Prune(const TNetwork &network)
{
    Runs.Prune(network);
    std::erase_if(m_located,
                  [&](const auto &entry) { return ArteryNumber(network, entry.first) == 0; });
}

TTripLogLayerState &TripLogLayerState()
{
    static TTripLogLayerState state;
    return state;
}

std::vector<TTripLogTrace> TripLogTraces(TDiagramPaint &paint, TTripLogLayerState &state)
{
    std::vector<TTripLogTrace> traces;
    const TDiagramGeometry &g = paint.Geometry;
    const double period = WrapPeriod(g.SecondsShown, paint.cycle());
    if (paint.timeLocation() || !(period > 0) || paint.count() == 0)
        return traces;
    TArteryRuns &runs = state.Runs.ForArtery(paint.Artery);
    const TTripLogCollection &logs = paint.Network.TripLogs;
    for (std::size_t n = 0; n < logs.size(); ++n) {
        const TTripLog &log = logs.at(n);
        if (!log.Header.Visible)
            continue;
        const std::uint64_t key = TripReadingsKey(log);
        runs.ClassifyForDiagram(log, key);
        if (runs.Excluded(log, key))
            continue;
        const std::vector<std::optional<TArteryPlace>> &places =
            state.Places(paint.Artery, log, key);
        const double origin = DiagramTimeOrigin(paint, log, &log == state.RecordingLog);
        TTripLogTrace trace {n, log.DisplayColor(paint.Prefs.Colors), {}, {}};
        bool broken = true;
        for (std::size_t i = 0; i < places.size(); ++i) {
            const std::optional<TArteryPlace> &place = places[i];
            const std::optional<double> tau =
                TimeInPeriod(origin + log.Points[i].Time * SecondsPerDay, period);
            if (!place || !tau) {
                broken = true;
                continue;
            }
            const QPoint point(RoundToInt(place->Distance * g.PixelsPerDistance)
                                   + g.IntersectionX[static_cast<std::size_t>(place->Link)],
                               paint.yOfSeconds(*tau));
            // A point lower than the one before wrapped into the next period.
            if (broken || point.y() > trace.Lines.back().back().y()) {
                trace.Lines.emplace_back();
                trace.Readings.emplace_back();
            }
            trace.Lines.back().append(point);
            trace.Readings.back().push_back(static_cast<int>(i));
            broken = false;
        }
        traces.push_back(std::move(trace));
    }
    return traces;
}

std::optional<TNearestReading> NearestTripReading(const std::vector<TTripLogTrace> &traces,
                                                  const QPoint &point)
{
    std::optional<TNearestReading> nearest;
    long long best = 0;
    for (const TTripLogTrace &trace : traces)
        for (std::size_t l = 0; l < trace.Lines.size(); ++l)
            for (qsizetype k = 0; k < trace.Lines[l].size(); ++k) {
                const QPoint d = trace.Lines[l][k] - point;
                const long long squared = 1LL * d.x() * d.x() + 1LL * d.y() * d.y();
                if (!nearest || squared < best) {
                    best = squared;
                    nearest =
                        TNearestReading {trace.Log, trace.Readings[l][static_cast<std::size_t>(k)]};
                }
            }
    return nearest;
}

void DrawTripLogs(TDiagramPaint &paint, TTripLogLayerState &state)
{
    const std::vector<TTripLogTrace> traces = TripLogTraces(paint, state);
    QPainter &painter = paint.Painter;
    painter.save();
    for (const TTripLogTrace &trace : traces) {
        painter.setPen(QPen(TraceColor(paint, trace.Color), paint.Geometry.LineWidthHorizontal));
        for (const QPolygon &line : trace.Lines)
            DrawClippedPolyline(paint, line);
    }
    painter.restore();
}

} // namespace korva
