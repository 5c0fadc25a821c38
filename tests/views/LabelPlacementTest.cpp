// Band labels find room among the split and offset labels beside a line.

#include "views/LabelPlacement.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

TSplitTextRecord SplitLabel(int y, int height)
{
    return {y, height, true, false};
}

TSplitTextRecord BandLabel(int y, int height)
{
    return {y, height, true, true};
}

TEST(LabelPlacement, FreePlaceIsKept)
{
    EXPECT_EQ(FreeLabelY({}, 150, 10, 200), 150);
    EXPECT_EQ(FreeLabelY({SplitLabel(100, 10)}, 150, 10, 200), 150);
}

TEST(LabelPlacement, MovesJustClearOfTheNearestLabel)
{
    // Centres must be 10 px apart: from 105 to 110, from 96 to 90.
    EXPECT_EQ(FreeLabelY({SplitLabel(100, 10)}, 105, 10, 200), 110);
    EXPECT_EQ(FreeLabelY({SplitLabel(100, 10)}, 96, 10, 200), 90);
}

TEST(LabelPlacement, SkipsGapsTooNarrowForIt)
{
    // Between 100 and 115 there is no room for 10 px; above 125 there is.
    const TSplitTextRecordArray labels {SplitLabel(100, 10), SplitLabel(115, 10)};
    EXPECT_EQ(FreeLabelY(labels, 112, 10, 1000), 125);
    EXPECT_EQ(FreeLabelY(labels, 103, 10, 1000), 90);
}

TEST(LabelPlacement, BandLabelsRepeatEveryCycle)
{
    // A band label at 100 also stands at 300 and 500 with a 200 px cycle.
    const TSplitTextRecordArray labels {BandLabel(100, 10)};
    EXPECT_EQ(FreeLabelY(labels, 305, 10, 200), 310);
    EXPECT_EQ(FreeLabelY(labels, 495, 10, 200), 490);
    // Split labels do not repeat.
    EXPECT_EQ(FreeLabelY({SplitLabel(100, 10)}, 305, 10, 200), 305);
}

TEST(LabelPlacement, LabelsNotDrawnAreIgnored)
{
    EXPECT_EQ(FreeLabelY({TSplitTextRecord {-1, 10, false, false}}, 0, 10, 200), 0);
    EXPECT_EQ(FreeLabelY({TSplitTextRecord {100, 10, false, false}}, 100, 10, 200), 100);
}

} // namespace
} // namespace korva
