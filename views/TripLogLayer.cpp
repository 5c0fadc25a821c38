/*
 * Draws the network's visible trip logs over the diagram as polylines of their readings, or as
 * folded ticks when the artery is set to folded. DrawnLogs picks the logs and classifies them
 * against the artery's runs. Places locates each reading on the artery and caches the result per
 * artery and log, extending it when readings are appended. TraceOf turns the places into screen
 * points within the wrap period, starting a new line where a reading can't be placed or the time
 * wraps. DrawTripLogs paints the other logs through a kept layer keyed by LayerKey and draws the
 * recording log on top afresh each time. One shared TTripLogLayerState holds the caches; Prune
 * drops entries for arteries the network no longer has.
 */
#include "views/TripLogLayer.h"

#include "gps/CrossingCycles.h"
#include "views/DiagramPaint.h"
#include "views/FoldedRuns.h"

#include <algorithm>
#include <cmath>

namespace korva {

namespace {

// A log the layer draws: visible and not known to leave the artery.
struct TDrawnLog
{
    // Reported back in traces and nearest readings so callers can find the log.
    std::size_t Index = 0; // in the document's list
    const TTripLog *Log = nullptr;
    // Computed once per log and reused for the place cache and the layer key.
    std::uint64_t Key = 0; // TripReadingsKey
};

// The plot's wrap period; none where the layer draws nothing.
std::optional<double> LayerPeriod(const TDiagramPaint &paint)
{
    // Time-location mode, a non-positive or NaN period, or an artery without intersections all
    // mean no layer.
    const double period = WrapPeriod(paint.Geometry.SecondsShown, paint.cycle());
    if (paint.timeLocation() || !(period > 0) || paint.count() == 0)
        return std::nullopt;
    return period;
}

// Classifies each visible log first.
std::vector<TDrawnLog> DrawnLogs(const TDiagramPaint &paint, TTripLogLayerState &state)
{
    std::vector<TDrawnLog> drawn;
    TArteryRuns &runs = state.Runs.ForArtery(paint.Artery);
    const TTripLogCollection &logs = paint.Network.TripLogs;
    for (std::size_t n = 0; n < logs.size(); ++n) {
        const TTripLog &log = logs.at(n);
        if (!log.Header.Visible)
            continue;
        const std::uint64_t key = TripReadingsKey(log);
        // The callback runs only when ClassifyForDiagram returns true and a callback is set.
        if (runs.ClassifyForDiagram(log, key) && state.IncludedGained)
            state.IncludedGained();
        // Excluded logs are still classified but not drawn.
        if (!runs.Excluded(log, key))
            drawn.push_back({n, &log, key});
    }
    return drawn;
}

// Seconds from the network's time zero (the signals' clock) to the log's
// start; folded into the diagram's largest cycle unless being recorded.
double DiagramTimeOrigin(const TDiagramPaint &paint, const TTripLog &log, bool recording)
{
    const double e = LogDiagramOrigin(log.Header);
    // The recording log's origin is left unfolded.
    if (recording)
        return e;
    float factor = 1.0f;
    // The period is the largest adjusted-cycle factor, at least 1, times the cycle. With cycle 90
    // and factors 1 and 2 the period is 180, and e = 500 gives 2.78 turns, so the origin is 140;
    // trunc keeps the sign, so e = -200 gives -20.
    for (const auto &x : paint.Artery.intersections())
        factor = std::max(factor, AdjustedCycleFactor(x->AdjustedCycle));
    const double period = factor * paint.cycle();
    const double turns = e / period;
    return period * (turns - std::trunc(turns));
}

QColor TraceColor(const TDiagramPaint &paint, std::uint32_t stored)
{
    // The stored value carries red in the low byte and blue in bits 16 to 23; 0x0000FF gives pure
    // red.
    QRgb rgb = qRgb(static_cast<int>(stored & 0xFF), static_cast<int>((stored >> 8) & 0xFF),
                    static_cast<int>((stored >> 16) & 0xFF));
    // As the paint's own colours: XORed with the background when it inverts.
    if (paint.Inverting)
        rgb = (rgb ^ DiagramColor(paint.Prefs.Colors, ColorBackground).rgb()) | 0xFF000000u;
    return QColor::fromRgb(rgb);
}

TTripLogTrace TraceOf(const TDiagramPaint &paint, TTripLogLayerState &state, const TDrawnLog &d,
                      double period)
{
    const TDiagramGeometry &g = paint.Geometry;
    const TTripLog &log = *d.Log;
    // Places is parallel to log.Points: entry i belongs to reading i.
    const std::vector<std::optional<TArteryPlace>> &places = state.Places(paint.Artery, log, d.Key);
    const double origin = DiagramTimeOrigin(paint, log, &log == state.RecordingLog);
    TTripLogTrace trace {d.Index, log.DisplayColor(paint.Prefs.Colors), {}, {}};
    bool broken = true;
    for (std::size_t i = 0; i < places.size(); ++i) {
        const std::optional<TArteryPlace> &place = places[i];
        // Reading time is scaled by SecondsPerDay and added to the origin; TimeInPeriod may give
        // no time, which breaks the line like an unplaced reading.
        const std::optional<double> tau =
            TimeInPeriod(origin + log.Points[i].Time * SecondsPerDay, period);
        // The next placed point starts a new line instead of joining across the gap.
        if (!place || !tau) {
            broken = true;
            continue;
        }
        // x is the distance along the link in pixels plus the x of the link's intersection; y
        // comes from the time within the period.
        const QPoint point(RoundToInt(place->Distance * g.PixelsPerDistance)
                               + g.IntersectionX[static_cast<std::size_t>(place->Link)],
                           paint.yOfSeconds(*tau));
        // A point lower than the one before wrapped into the next period.
        if (broken || point.y() > trace.Lines.back().back().y()) {
            // Lines and Readings grow together so Readings[l][k] always names the reading behind
            // Lines[l][k].
            trace.Lines.emplace_back();
            trace.Readings.emplace_back();
        }
        trace.Lines.back().append(point);
        trace.Readings.back().push_back(static_cast<int>(i));
        broken = false;
    }
    return trace;
}

// Runs of points inside the clip go as one polyline, the steps across its
// edge are cut to it.
void DrawClippedPolyline(QPainter &painter, const QRect &clip, const QPolygon &line)
{
    // A lone point is drawn as a zero-length line so it still shows, cut to the clip.
    if (line.size() == 1) {
        DrawClippedLine(painter, clip, QLine(line[0], line[0]));
        return;
    }
    QPolygon inside;
    const auto flush = [&] {
        if (inside.size() > 1)
            painter.drawPolyline(inside);
        inside.clear();
    };
    for (qsizetype k = 1; k < line.size(); ++k) {
        const QPoint &a = line[k - 1], &b = line[k];
        // Segments with both ends inside join the current run. A segment that leaves the clip ends
        // the run and is drawn cut to the clip: for inside points a, b, c and outside d, the run
        // a-b-c is one polyline and c-d is cut.
        if (clip.contains(a) && clip.contains(b)) {
            if (inside.isEmpty())
                inside.append(a);
            inside.append(b);
        } else {
            flush();
            DrawClippedLine(painter, clip, QLine(a, b));
        }
    }
    flush();
}

void DrawTrace(QPainter &painter, const QRect &clip, const TTripLogTrace &trace)
{
    for (const QPolygon &line : trace.Lines)
        DrawClippedPolyline(painter, clip, line);
}

void AddRect(std::vector<std::uint64_t> &key, const QRect &r)
{
    // Each coordinate is sign-extended to 64 bits, so negative coordinates get distinct key words.
    for (int v : {r.left(), r.top(), r.width(), r.height()})
        key.push_back(static_cast<std::uint64_t>(static_cast<std::int64_t>(v)));
}

// Everything the kept logs' pixels depend on.
std::vector<std::uint64_t> LayerKey(const TDiagramPaint &paint, TTripLogLayerState &state,
                                    const std::vector<TDrawnLog> &logs, bool folded, double period)
{
    const TDiagramGeometry &g = paint.Geometry;
    std::vector<std::uint64_t> key;
    AddRect(key, paint.Clip);
    AddRect(key, g.Plot);
    // The folded flag enters as 0 or 1, so switching mode changes the key.
    for (double v : {g.PixelsPerDistance, g.PixelsPerSecond, g.SecondsShown, period,
                     static_cast<double>(g.LineWidthHorizontal),
                     static_cast<double>(g.LineWidthVertical), static_cast<double>(folded)})
        key.push_back(KeyWord(v));
    for (int x : g.IntersectionX)
        key.push_back(static_cast<std::uint64_t>(static_cast<std::int64_t>(x)));
    // Changes whenever the artery's runs change, which can move every located point.
    key.push_back(state.Runs.ForArtery(paint.Artery).Key());
    if (folded) {
        // Folded ticks also depend on their half width and on each intersection's effective cycle.
        key.push_back(static_cast<std::uint64_t>(FoldTickHalfWidth(paint)));
        for (std::size_t i = 0; i < paint.count(); ++i)
            key.push_back(KeyWord(EffectiveCycle(paint.Network, paint.intersection(i))));
    }
    for (const TDrawnLog &d : logs) {
        key.push_back(reinterpret_cast<std::uintptr_t>(d.Log));
        key.push_back(d.Key);
        // The origin matches what the draw callback uses: raw for folded ticks, folded into the
        // period for traces.
        key.push_back(KeyWord(folded ? LogDiagramOrigin(d.Log->Header)
                                     : DiagramTimeOrigin(paint, *d.Log, false)));
        // The colour after any inversion, so a colour preference change also changes the key.
        key.push_back(TraceColor(paint, d.Log->DisplayColor(paint.Prefs.Colors)).rgb());
    }
    return key;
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
    // operator[] creates an empty entry on first use for this artery and log.
    TLocated &located = m_located[&artery][&log];
    const std::size_t count = log.Points.size();
    const bool sameArtery = located.ArteryKey == runs.Key();
    // The cache is reused only when the runs, the reading count and the readings key are all
    // unchanged.
    if (sameArtery && located.Places.size() == count && located.ReadingsKey == key)
        return located.Places;
    // Readings added since (a log being recorded): only those are new.
    std::size_t kept = 0;
    // When the log has grown and the key of its first Places.size() readings still matches, those
    // places stay: with 100 located and 103 readings, only 3 are located.
    if (sameArtery && located.Places.size() < count
        && TripReadingsKey(log, located.Places.size()) == located.ReadingsKey)
        kept = located.Places.size();
    located.ArteryKey = runs.Key();
    // Otherwise kept is 0 and everything is located again.
    located.Places.resize(kept);
    const TTripLogHeader &h = log.Header;
    for (std::size_t i = kept; i < count; ++i) {
        const TTripLogPoint &p = log.Points[i];
        // Each reading is stored as an offset from the header's base latitude and longitude.
        located.Places.push_back(LocateOnArtery(runs.Nodes(), h.BaseLatitude + p.Latitude,
                                                h.BaseLongitude + p.Longitude, p.Speed, p.Heading));
    }
    located.ReadingsKey = key;
    return located.Places;
}

void TTripLogLayerState::Prune(const TNetwork &network)
{
    Runs.Prune(network);
    const auto gone = [&](const auto &entry) {
        // An artery for which ArteryNumber gives 0 is treated as gone.
        return ArteryNumber(network, entry.first) == 0;
    };
    // All three maps keyed by artery pointer are pruned together, so none keeps entries for an
    // artery the network no longer has.
    std::erase_if(m_located, gone);
    std::erase_if(m_folded, [&](const TDiagramArterial *artery) {
        return ArteryNumber(network, artery) == 0;
    });
    std::erase_if(m_kept, gone);
}

void TTripLogLayerState::SetFolded(const TDiagramArterial &artery, bool folded)
{
    if (folded)
        m_folded.insert(&artery);
    else
        m_folded.erase(&artery);
}

TTripLogLayerState &TripLogLayerState()
{
    // A function-local static: one state for the whole program, created on first call.
    static TTripLogLayerState state;
    return state;
}

std::vector<TTripLogTrace> TripLogTraces(TDiagramPaint &paint, TTripLogLayerState &state)
{
    std::vector<TTripLogTrace> traces;
    const std::optional<double> period = LayerPeriod(paint);
    if (!period)
        return traces;
    // Unlike DrawTripLogs, this keeps the recording log in place among the others.
    for (const TDrawnLog &d : DrawnLogs(paint, state))
        traces.push_back(TraceOf(paint, state, d, *period));
    return traces;
}

std::optional<TNearestReading> NearestTripReading(const std::vector<TTripLogTrace> &traces,
                                                  const QPoint &point)
{
    std::optional<TNearestReading> nearest;
    // best is only read once nearest is set; the squares are taken in long long so large pixel
    // offsets cannot overflow int, and on a tie the first point found wins.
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
    const std::optional<double> period = LayerPeriod(paint);
    if (!period)
        return;
    std::vector<TDrawnLog> logs = DrawnLogs(paint, state);
    std::optional<TDrawnLog> recording;
    // The recording log is drawn apart from the kept layer, so its growing trace doesn't change
    // the layer's key on every new reading.
    std::erase_if(logs, [&](const TDrawnLog &d) {
        if (d.Log != state.RecordingLog)
            return false;
        recording = d;
        return true;
    });
    // Nothing to draw: no layer is kept or copied.
    if (logs.empty() && !recording)
        return;
    const bool folded = state.Folded(paint.Artery);
    const TDiagramGeometry &g = paint.Geometry;
    // The same callback serves the kept layer and direct drawing.
    const auto draw = [&](QPainter &painter) {
        TArteryRuns &runs = state.Runs.ForArtery(paint.Artery);
        for (const TDrawnLog &d : logs) {
            const QColor color = TraceColor(paint, d.Log->DisplayColor(paint.Prefs.Colors));
            if (folded) {
                // Folded ticks use the vertical line width, traces the horizontal one.
                painter.setPen(QPen(color, g.LineWidthVertical));
                DrawFoldedTicks(painter, paint.Clip,
                                FoldedTicks(paint, runs, *d.Log, LogDiagramOrigin(d.Log->Header)),
                                FoldTickHalfWidth(paint));
            } else {
                painter.setPen(QPen(color, g.LineWidthHorizontal));
                DrawTrace(painter, paint.Clip, TraceOf(paint, state, d, *period));
            }
        }
    };
    QPainter &painter = paint.Painter;
    painter.save();
    // Inverted painting and painters that can't keep a layer are drawn directly; otherwise the
    // kept layer receives the visible area, the key and the callback.
    if (!paint.Inverting && TKeptLayer::Keepable(painter))
        state.Kept(paint.Artery)
            .paint(painter, TKeptLayer::Visible(painter, paint.Clip),
                   LayerKey(paint, state, logs, folded, *period), draw);
    else
        draw(painter);
    // Drawn after the layer so the recording trace lies on top.
    if (recording) {
        const TTripLogTrace trace = TraceOf(paint, state, *recording, *period);
        painter.setPen(QPen(TraceColor(paint, trace.Color), g.LineWidthHorizontal));
        DrawTrace(painter, paint.Clip, trace);
    }
    // Pairs with the save before drawing, undoing the pens set here.
    painter.restore();
}

} // namespace korva
