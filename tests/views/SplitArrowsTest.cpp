// The arrow glyphs in front of split labels: which way they point.

#include "views/SplitArrows.h"

#include "model/Enums.h"

#include <QImage>
#include <gtest/gtest.h>

namespace korva {
namespace {

// The tip of an arrowhead: its point farthest from the other two.
QPoint Tip(const QPolygon &head)
{
    return head.point(0);
}

TEST(SplitArrows, ThroughArrowsPointAlongTheirApproach)
{
    const int s = 9;
    // Box 9 x 9: the head's tip at the middle of the side it points to.
    EXPECT_EQ(Tip(BuildSplitArrow(s, 0, MvThrough, 0, 96).Head), QPoint(8, 4)); // right
    EXPECT_EQ(Tip(BuildSplitArrow(s, 3, MvThrough, 0, 96).Head), QPoint(4, 8)); // down
    EXPECT_EQ(Tip(BuildSplitArrow(s, 1, MvThrough, 0, 96).Head), QPoint(0, 4)); // left
    EXPECT_EQ(Tip(BuildSplitArrow(s, 2, MvThrough, 0, 96).Head), QPoint(4, 0)); // up
}

TEST(SplitArrows, ThroughShaftRunsBackFromTheHead)
{
    const TSplitArrow arrow = BuildSplitArrow(12, 0, MvThrough, 0, 96);
    // Head length 12 x 3/4 - 1 = 8; shaft from x = 12 - 1 - 1 to 0 at y = 6.
    EXPECT_EQ(arrow.Shaft, QPolygon({QPoint(10, 6), QPoint(0, 6)}));
    EXPECT_EQ(arrow.Head, QPolygon({QPoint(11, 6), QPoint(8, 9), QPoint(8, 3)}));
    EXPECT_TRUE(arrow.SecondHead.isEmpty());
}

TEST(SplitArrows, PenWidthGrowsWithResolution)
{
    EXPECT_EQ(BuildSplitArrow(12, 0, MvThrough, 0, 96).PenWidth, 1);
    EXPECT_EQ(BuildSplitArrow(60, 0, MvThrough, 0, 600).PenWidth, 6);
}

TEST(SplitArrows, LeftTurnsTurnTowardsTheLeftOfTheirApproach)
{
    const int s = 12;
    // Approach 0 travels right: its left is up, the head above the shaft's start.
    const TSplitArrow left = BuildSplitArrow(s, 0, MvLeft, 0, 96);
    ASSERT_EQ(left.Shaft.size(), 5);
    EXPECT_EQ(left.Shaft.first().x(), 0);
    EXPECT_LT(Tip(left.Head).y(), left.Shaft.first().y());
    // Left-hand traffic: the same turn goes down.
    const TSplitArrow mirrored = BuildSplitArrow(s, 0, MvLeft, 1, 96);
    EXPECT_GT(Tip(mirrored.Head).y(), mirrored.Shaft.first().y());
    // Approach 1 travels left: its left is down.
    const TSplitArrow reverse = BuildSplitArrow(s, 1, MvLeft, 0, 96);
    EXPECT_GT(Tip(reverse.Head).y(), reverse.Shaft.first().y());
    // Lagging lefts look the same as lefts.
    EXPECT_EQ(BuildSplitArrow(s, 1, MvLagLeft, 0, 96).Head, reverse.Head);
}

TEST(SplitArrows, PedestrianArrowsPointBothWays)
{
    const TSplitArrow across = BuildSplitArrow(12, 0, MvPedestrian, 0, 96);
    EXPECT_EQ(Tip(across.Head), QPoint(11, 6));
    EXPECT_EQ(Tip(across.SecondHead), QPoint(0, 6));
    const TSplitArrow along = BuildSplitArrow(12, 2, MvPedestrian, 0, 96);
    EXPECT_EQ(Tip(along.Head).x(), Tip(along.SecondHead).x());
    EXPECT_NE(Tip(along.Head).y(), Tip(along.SecondHead).y());
    // Approaches 1 and 3 reuse the glyphs of 0 and 2.
    EXPECT_EQ(BuildSplitArrow(12, 1, MvPedestrian, 0, 96).Head, across.Head);
    EXPECT_EQ(BuildSplitArrow(12, 3, MvPedestrian, 0, 96).Head, along.Head);
}

TEST(SplitArrows, CachedGlyphIsDrawnInItsColourOnTransparency)
{
    const QColor olive(128, 128, 0);
    const QImage &image = CachedSplitArrow(12, 0, MvThrough, 0, 96, olive);
    ASSERT_EQ(image.size(), QSize(12, 12));
    EXPECT_EQ(image.pixelColor(11, 6), olive); // the tip
    EXPECT_EQ(image.pixelColor(2, 6), olive); // the shaft
    EXPECT_EQ(qAlpha(image.pixel(2, 1)), 0); // above the shaft
    // The same request gives the same image; another colour another one.
    EXPECT_EQ(&CachedSplitArrow(12, 0, MvThrough, 0, 96, olive), &image);
    EXPECT_NE(&CachedSplitArrow(12, 0, MvThrough, 0, 96, Qt::red), &image);
}

} // namespace
} // namespace korva
