#pragma once

// What the layers of one paint share: the surface, the artery with its
// network and preferences, the geometry, the fonts and the labels placed so
// far beside each intersection.

#include "model/Network.h"
#include "model/Preferences.h"
#include "views/ClipGeometry.h"
#include "views/DiagramGeometry.h"
#include "views/DiagramStyle.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace korva {

// One label drawn beside an intersection line, by its vertical centre.
struct TSplitTextRecord
{
    int Y = -1; // -1: not drawn
    int Height = 0;
    bool Drawn = false;
    bool BandLabel = false;
};
using TSplitTextRecordArray = std::vector<TSplitTextRecord>;

enum LabelSide : int { LeftOfLine = 0, RightOfLine = 1 };

// A diagram font with its colour and metrics.
struct TLabelFont
{
    QFont Font;
    QColor Color;
    std::optional<QFontMetricsF> Metrics;
};

class TDiagramPaint
{
public:
    TDiagramPaint(QPainter &painter, const TPaintTarget &target, TDiagramArterial &artery,
                  const TNetwork &network, const TPreferences &prefs);

    QPainter &Painter;
    const TPaintTarget &Target;
    TDiagramArterial &Artery;
    const TNetwork &Network;
    const TPreferences &Prefs;
    const TLayoutSettings &Layout;
    TDiagramGeometry Geometry;
    std::array<TLabelFont, 4> Fonts; // by DiagramFontIndex
    // Per intersection, the labels left and right of its line.
    std::vector<std::array<TSplitTextRecordArray, 2>> Labels;
    // Where the layer being painted may draw (the page unless a layer
    // narrows it): shapes are cut to it and text that does not fit in it
    // is left out, whether or not the surface clips.
    QRect Clip;
    // Off while an offset drag redraws bars and bands: split, offset and
    // band labels are left out.
    bool ShowLabels = true;
    // Colours come XORed with the background, for drawing with
    // RasterOp_SourceXorDestination: over the background they show as
    // themselves, and drawn twice they vanish.
    bool Inverting = false;
    // Set while a layer fills its shapes by other means (inverted fills
    // straight into an image).
    std::function<void(const QPolygon &)> PolygonFiller;

    void drawLine(const QLine &line) { DrawClippedLine(Painter, Clip, line); }
    void drawPolygon(const QPolygon &polygon)
    {
        if (PolygonFiller)
            PolygonFiller(polygon);
        else
            DrawClippedPolygon(Painter, Clip, polygon);
    }
    void fillRect(const QRect &rect, const QBrush &brush)
    {
        FillClippedRect(Painter, Clip, rect, brush);
    }
    bool shows(const QRectF &box) const { return ClipHolds(Clip, box); }

    QColor color(int region) const;
    const IntersectionLink &intersection(std::size_t i) const { return *Artery.intersections()[i]; }
    std::size_t count() const { return Artery.intersections().size(); }
    double cycle() const { return Network.Parameters.CycleLength; }
    bool timeLocation() const { return Artery.DiagramParms.DiagramType == DtTimeLocation; }
    bool platoonProgression() const
    {
        return Artery.DiagramParms.DiagramType == DtPlatoonProgression;
    }
    bool directionHasTraffic(int d) const { return Artery.ArterialParms.OneWay != d; }

    // The y of a time above the plot's bottom edge.
    int yOfSeconds(double seconds) const;
    int plotBottom() const { return Geometry.Plot.top() + Geometry.Plot.height(); }
    int pageRight() const { return Geometry.Page.left() + Geometry.Page.width(); }
    int pageBottom() const { return Geometry.Page.top() + Geometry.Page.height(); }
    int plotRight() const { return Geometry.Plot.left() + Geometry.Plot.width(); }
};

// Narrows the paint's clip for as long as it lives.
class TClipScope
{
public:
    TClipScope(TDiagramPaint &paint, const QRect &rect)
        : m_paint(paint)
        , m_saved(paint.Clip)
    {
        paint.Clip = paint.Clip.intersected(rect);
    }
    ~TClipScope() { m_paint.Clip = m_saved; }
    TClipScope(const TClipScope &) = delete;
    TClipScope &operator=(const TClipScope &) = delete;

private:
    TDiagramPaint &m_paint;
    QRect m_saved;
};

// The layers, each painting one part of the diagram.
void DrawTitle(TDiagramPaint &paint);
void DrawNameRows(TDiagramPaint &paint);
void DrawTimingBars(TDiagramPaint &paint, std::size_t intersection);
void DrawBandSet(TDiagramPaint &paint, int kind, int direction, bool fill);
// The same for at most pairs pairs, from the one leaving the intersection
// first (list index) on, in the direction's order.
void DrawBandSetFrom(TDiagramPaint &paint, int kind, int direction, bool fill, std::size_t first,
                     std::size_t pairs = SIZE_MAX);
void DrawCycleLines(TDiagramPaint &paint);
void DrawTimeMarks(TDiagramPaint &paint);
// The last layer; not on time-location diagrams.
void DrawAnnotations(TDiagramPaint &paint);

} // namespace korva
