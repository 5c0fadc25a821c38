// Joining the shapes of the flow layer: runs of one class that continue
// from slice to slice become one strip, and the quads of consecutive queue
// steps one outline, with the same corners as the shapes they join.

#include "views/FlowStrips.h"

#include <gtest/gtest.h>

namespace korva::test {
namespace {

struct TEmitted
{
    int Class = 0;
    QPolygonF Polygon;
};

std::vector<TEmitted> Strips(const std::vector<std::vector<TRowRun>> &slices)
{
    std::vector<TEmitted> out;
    {
        TFlowStrips strips([&out](int k, const QPolygonF &polygon) {
            out.push_back({k, polygon});
        });
        double x = 0;
        for (const auto &runs : slices) {
            strips.addSlice(x, x + 6, 1.0, runs);
            x += 6;
        }
    }
    return out;
}

TEST(FlowStrips, ARunThatContinuesIsOneStripWithoutInnerCorners)
{
    // Two slices 6 px wide, each run slanted one row either way of its
    // middle: the second run starts where the first ends, on one line.
    const auto strips = Strips({{{20, 10, 2}}, {{18, 8, 2}}});
    ASSERT_EQ(strips.size(), 1u);
    EXPECT_EQ(strips[0].Class, 2);
    EXPECT_EQ(strips[0].Polygon,
              QPolygonF({QPointF(0, 21), QPointF(12, 17), QPointF(12, 7), QPointF(0, 11)}));
}

TEST(FlowStrips, RunsThatDoNotOverlapOrDifferInClassStaySeparate)
{
    // The second run's left edge (rows 9..3) only touches the first's right
    // edge (rows 19..9).
    EXPECT_EQ(Strips({{{20, 10, 2}}, {{8, 2, 2}}}).size(), 2u);
    const auto classes = Strips({{{20, 10, 2}}, {{18, 8, 3}}});
    ASSERT_EQ(classes.size(), 2u);
    EXPECT_NE(classes[0].Class, classes[1].Class);
    // Two runs of one slice, each continued by the run beside it.
    EXPECT_EQ(Strips({{{40, 30, 1}, {20, 10, 1}}, {{38, 28, 1}, {18, 8, 1}}}).size(), 2u);
}

TEST(FlowStrips, QueueStepsJoinIntoOneOutline)
{
    TStepStack stack;
    std::vector<QPolygonF> outlines;
    const auto take = [&outlines](const QPolygonF &outline) {
        outlines.push_back(outline);
    };
    stack.close(take);
    EXPECT_TRUE(outlines.empty());

    // Step rows 100..96 and 96..92; the outer edge (the queue's back) from
    // 50 to 60 to 62, the inner one (its front) from 40 to 45 to 50.
    stack.add(100, 96, 50, 60, 40, 45);
    stack.add(96, 92, 60, 62, 45, 50);
    stack.close(take);
    stack.add(80, 76, 30, 31, 20, 21);
    stack.close(take);
    ASSERT_EQ(outlines.size(), 2u);
    EXPECT_EQ(outlines[0],
              QPolygonF({QPointF(50, 100), QPointF(60, 96), QPointF(62, 92), QPointF(50, 92),
                         QPointF(45, 96), QPointF(40, 100)}));
    EXPECT_EQ(outlines[1],
              QPolygonF({QPointF(30, 80), QPointF(31, 76), QPointF(21, 76), QPointF(20, 80)}));
}

} // namespace
} // namespace korva::test
