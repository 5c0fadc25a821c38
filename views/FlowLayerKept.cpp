/*
 * Builds a flat key of 64-bit words from everything that shapes a painted flow layer, and keeps
 * one cached layer per artery in a short most-recently-used list. The key covers the geometry, the
 * fill choice and colours, and the painter's brush origin and fractional offset. For each
 * direction it also covers every stop's window, queue and link data. A lookup by artery pointer
 * moves that entry to the front; a new artery is added at the front, and the oldest entry is
 * dropped beyond KeptArteries.
 */
#include "views/FlowLayerKept.h"

#include "views/DiagramPaint.h"
#include "views/FlowBrushes.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <list>
#include <utility>

namespace korva {

namespace {

// Words are appended in the order written, with no separators. all() writes the count first, so
// sequences of different lengths cannot produce the same words.
class TKeyWords
{
public:
    TKeyWords &operator<<(double value)
    {
        m_words.push_back(KeyWord(value));
        return *this;
    }
    TKeyWords &operator<<(std::int64_t value)
    {
        // A signed value is stored as its two's-complement bits; -1 becomes all ones.
        m_words.push_back(static_cast<std::uint64_t>(value));
        return *this;
    }
    TKeyWords &operator<<(int value) { return *this << static_cast<std::int64_t>(value); }
    TKeyWords &operator<<(std::size_t value)
    {
        m_words.push_back(static_cast<std::uint64_t>(value));
        return *this;
    }
    TKeyWords &operator<<(const QRect &r)
    {
        return *this << r.left() << r.top() << r.width() << r.height();
    }
    template<class T> TKeyWords &all(const T &values)
    {
        *this << values.size();
        for (const auto &v : values)
            *this << v;
        return *this;
    }
    std::vector<std::uint64_t> take() { return std::move(m_words); }

private:
    std::vector<std::uint64_t> m_words;
};

void AddStop(TKeyWords &key, const TDiagramPaint &paint, int d, const TFlowStop &stop)
{
    const TFlowWindow &w = stop.Window;
    key << stop.Index << w.First << w.Last << w.Shift << w.Repeat;
    // A 0 or 1 goes before each optional part, so a missing part cannot match a present one whose
    // words happen to follow.
    key << static_cast<int>(stop.Queue.has_value());
    if (stop.Queue) {
        const TFlowQueue &queue = *stop.Queue;
        key << queue.LaneGroup;
        // A negative lane group adds nothing further before the capacity.
        if (queue.LaneGroup >= 0) {
            const TLaneGroupQueue &group = queue.Groups[static_cast<std::size_t>(queue.LaneGroup)];
            key << group.Profile.Steps;
            key.all(group.Back).all(group.Front);
        }
        key << static_cast<int>(paint.intersection(stop.Index)
                                    .Approaches[static_cast<std::size_t>(d)]
                                    .DownStreamCapacity);
    }
    key << static_cast<int>(stop.Link.has_value());
    if (stop.Link) {
        const TFlowLink &link = *stop.Link;
        const TDispersionParms &dispersion = link.Dispersion;
        key << link.ToIndex << link.Speed << dispersion.Speed << dispersion.NetworkCycle
            << dispersion.Factor << dispersion.Time << link.Classes.Baseline;
        for (const std::int32_t threshold : link.Classes.Thresholds)
            key << static_cast<int>(threshold);
        // Only departures within both Steps and the vector's size are read, while Steps itself
        // goes into the key as stored.
        const int n = std::clamp(link.Flow.Steps, 0, static_cast<int>(link.Flow.Departures.size()));
        key << link.Flow.Steps;
        for (int k = 0; k < n; ++k)
            key << static_cast<int>(link.Flow.Departures[static_cast<std::size_t>(k)]);
    }
}

} // namespace

std::vector<std::uint64_t> FlowLayerKey(const TDiagramPaint &paint, const QPainter &painter,
                                        const TDirectionFlowsPair &flows)
{
    TKeyWords key;
    const TDiagramGeometry &g = paint.Geometry;
    key << g.Plot << paint.Clip << g.PixelsPerStep << g.HitHalfWidth << g.SlopeFactor
        << g.PatternSize << g.DistancePerPixel << g.PixelsPerDistance;
    key.all(g.IntersectionX);
    // The fills, and where the brush's tiles fall on the surface.
    key << static_cast<int>(paint.Layout.SolidFlowFills) << static_cast<int>(paint.Target.Picture)
        << static_cast<int>(paint.color(ColorBackground).rgba());
    for (int region = ColorFlowClass0; region < ColorThroughQueue + 3; ++region)
        key << static_cast<int>(paint.color(region).rgba());
    const QTransform &t = painter.worldTransform();
    // The translation enters only through its fractional part, so whole-pixel moves of the painter
    // give the same key.
    key << painter.brushOrigin().x() << painter.brushOrigin().y() << t.dx() - std::floor(t.dx())
        << t.dy() - std::floor(t.dy());
    for (int d = 0; d < 2; ++d) {
        const auto &direction = flows[static_cast<std::size_t>(d)];
        key << static_cast<int>(direction.has_value());
        if (!direction)
            continue;
        key << static_cast<int>(direction->Drawn) << direction->Stops.size();
        for (const TFlowStop &stop : direction->Stops)
            AddStop(key, paint, d, stop);
    }
    return key.take();
}

namespace {

// Enough for a few windows side by side; an artery no longer painted drops
// out as others are.
constexpr std::size_t KeptArteries = 4;

std::list<std::pair<const TDiagramArterial *, TKeptLayer>> &KeptLayers()
{
    static std::list<std::pair<const TDiagramArterial *, TKeptLayer>> layers;
    return layers;
}

} // namespace

TKeptLayer &KeptFlowLayer(const TDiagramArterial &artery)
{
    auto &layers = KeptLayers();
    auto found = std::find_if(layers.begin(), layers.end(),
                              [&](const auto &entry) { return entry.first == &artery; });
    if (found != layers.end()) {
        // splice moves the found entry to the front without copying its layer, so the returned
        // reference is to that same object.
        layers.splice(layers.begin(), layers, found);
    } else {
        layers.emplace_front(&artery, TKeptLayer {});
        // The list holds at most KeptArteries entries. A fifth distinct artery destroys the back
        // entry, the one looked up longest ago.
        if (layers.size() > KeptArteries)
            layers.pop_back();
    }
    return layers.front().second;
}

void ForgetKeptFlowLayers()
{
    // Destroys every kept layer; references returned earlier by KeptFlowLayer no longer refer to
    // live layers.
    KeptLayers().clear();
}

} // namespace korva
