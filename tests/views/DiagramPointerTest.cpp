// What a click hits and what the status bar reads under the pointer.

#include "views/DiagramPointer.h"

#include "PaintFixture.h"
#include "model/Enums.h"
#include "model/Units.h"

#include <gtest/gtest.h>

namespace korva::test {
namespace {

// Page 100..899 x 100..699, plot rows 120..619, intersections at 200, 300
// and 310; an annotation at 400..499 x 90..249.
TDiagramGeometry HandGeometry(int hitHalfWidth)
{
    // Plot rows run 120..619 because QRect's bottom() is top + height - 1.
    TDiagramGeometry g;
    g.Page = QRect(100, 100, 800, 600);
    g.Plot = QRect(110, 120, 780, 500);
    g.HitHalfWidth = hitHalfWidth;
    g.IntersectionX = {200, 300, 310};
    return g;
}

int OneAnnotation(QPoint p)
{
    // The annotation's index is 3 inside the rectangle and -1 elsewhere, as DiagramHitAt's
    // callback reports it.
    return QRect(400, 90, 100, 160).contains(p) ? 3 : -1;
}

TEST(DiagramHit, ToleranceEdgesRowsAndOrder)
{
    using K = TDiagramHitKind;
    // The cases expect an intersection to be hit within the larger of 4 px and HitHalfWidth of its
    // x: 204 hits and 205 misses at half width 2, 207 hits and 208 misses at 7. The nearest
    // intersection wins (304 gives 1, 306 gives 2); intersections are hit only in plot rows; and
    // the last page pixel 899,699 still belongs to the diagram.
    const struct
    {
        int halfWidth;
        QPoint at;
        K kind;
        int index;
    } cases[] = {
        {2, {204, 300}, K::Intersection, 0}, // the frame width, 4 pixels
        {2, {196, 300}, K::Intersection, 0},
        {2, {205, 300}, K::EmptyPlot, -1},
        {2, {195, 300}, K::EmptyPlot, -1},
        {7, {207, 300}, K::Intersection, 0}, // the bars' half-width is wider
        {7, {208, 300}, K::EmptyPlot, -1},
        {2, {304, 300}, K::Intersection, 1},
        {2, {306, 300}, K::Intersection, 2},
        {2, {305, 300}, K::EmptyPlot, -1}, // equally near both: the first, 5 away
        {2, {200, 120}, K::Intersection, 0}, // the plot's top row
        {2, {200, 619}, K::Intersection, 0}, // its bottom row
        {2, {200, 119}, K::Diagram, -1},
        {2, {200, 620}, K::Diagram, -1},
        {2, {450, 200}, K::Annotation, 3},
        {2, {450, 105}, K::Annotation, 3}, // above the plot
        {2, {450, 300}, K::EmptyPlot, -1},
        {2, {899, 699}, K::Diagram, -1},
        {2, {900, 300}, K::OutsidePage, -1},
        {2, {99, 300}, K::OutsidePage, -1},
        {2, {450, 700}, K::OutsidePage, -1},
    };
    for (const auto &c : cases) {
        // Fresh geometry for each case, because the half width differs between cases.
        const TDiagramGeometry g = HandGeometry(c.halfWidth);
        const TDiagramHit hit = DiagramHitAt(g, c.at, OneAnnotation);
        EXPECT_EQ(hit.Kind, c.kind) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(hit.Index, c.index) << c.at.x() << "," << c.at.y();
    }
}

TEST(DiagramHit, IntersectionsBeforeAnnotationsAndNoneWithoutIntersections)
{
    TDiagramGeometry g = HandGeometry(2);
    // This callback claims annotation 0 at every point, so only the priority between kinds decides
    // the result.
    const auto everywhere = [](QPoint) {
        return 0;
    };
    EXPECT_EQ(DiagramHitAt(g, {300, 300}, everywhere).Kind, TDiagramHitKind::Intersection);
    EXPECT_EQ(DiagramHitAt(g, {250, 300}, everywhere).Kind, TDiagramHitKind::Annotation);
    // Without a callback, no annotation is found, so the callback argument is optional.
    EXPECT_EQ(DiagramHitAt(g, {250, 300}).Kind, TDiagramHitKind::EmptyPlot);
    g.IntersectionX.clear();
    EXPECT_EQ(IntersectionAt(g, {200, 300}), -1);
}

TEST(DiagramHit, ARubberBandListsTheIntersectionsStrictlyInside)
{
    const TDiagramGeometry g = HandGeometry(2);
    using P = std::pair<int, int>;
    // Returns the first and last indices whose x lies strictly between the two bounds, or (-1, -1)
    // when there are none: 150..305 holds 200 and 300, giving (0, 1).
    EXPECT_EQ(IntersectionsBetween(g, 150, 305), P(0, 1));
    EXPECT_EQ(IntersectionsBetween(g, 200, 310), P(1, 1)); // the ends lie on the edges
    EXPECT_EQ(IntersectionsBetween(g, 199, 311), P(0, 2));
    EXPECT_EQ(IntersectionsBetween(g, 210, 290), P(-1, -1));
    // Bounds given high first find nothing, so the caller must pass the smaller x first.
    EXPECT_EQ(IntersectionsBetween(g, 400, 100), P(-1, -1));
}

// At 96 ppi the first intersection lies at x 144, 3.125 feet and 1/2.4
// seconds to a pixel, the plot bottom at 676.
TEST(DiagramStatusText, DistanceAndTimeWithinThePlotOnly)
{
    auto c = MakePaintCase({150.0f, 500.0f, 1000.0f});
    TPaintTarget target;
    const TDiagramGeometry g = ComputeDiagramGeometry(target, *c->Artery, c->Network, c->Prefs);
    ASSERT_EQ(g.IntersectionX.front(), 144);
    // x 176 is 32 px right of 144, and 32 × 3.125 = 100 feet; y 652 is 24 px above 676, and 24 /
    // 2.4 = 10.0 seconds.
    EXPECT_EQ(DiagramStatusText(g, *c->Artery, c->Prefs, {176, 652}),
              QStringLiteral("100 feet,   10.0 seconds"));
    // x 112 is 32 px left of the first intersection, giving -100 feet; one row above 676 gives 1 /
    // 2.4, about 0.4 seconds.
    EXPECT_EQ(DiagramStatusText(g, *c->Artery, c->Prefs, {112, 675}),
              QStringLiteral("-100 feet,   0.4 seconds"));
    // Row 676 itself is outside the plot, so no text is shown there.
    EXPECT_EQ(DiagramStatusText(g, *c->Artery, c->Prefs, {176, 676}), QString());
    EXPECT_EQ(DiagramStatusText(g, *c->Artery, c->Prefs, {176, g.Plot.top() - 1}), QString());
    EXPECT_EQ(DiagramStatusText(g, *c->Artery, c->Prefs, {g.Plot.left() - 1, 652}), QString());

    c->Prefs.Units.DistanceUnit = 2; // miles
    // Only the text before the first comma is compared, and it must equal FormatDistance's output
    // for the same unit.
    EXPECT_EQ(DiagramStatusText(g, *c->Artery, c->Prefs, {176, 652}).section(',', 0, 0),
              QString::fromStdString(FormatDistance(100.0f, 2)));
    c->Artery->DiagramParms.DiagramType = DtTimeLocation;
    // In a time-location diagram the distance reads "(arbitrary)" while the time is computed as
    // before.
    EXPECT_EQ(DiagramStatusText(g, *c->Artery, c->Prefs, {176, 652}),
              QStringLiteral("(arbitrary),   10.0 seconds"));
}

} // namespace
} // namespace korva::test
