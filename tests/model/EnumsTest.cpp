/*
 * Checks the fixed tables behind directions and enumeration texts. It covers the opposite and
 * cross direction of each of the four artery directions, the approach naming table for all eight
 * forward directions, and which directions count as compass ones. EnumText is probed at the first
 * and last id of every enumeration block and just outside each block, where it must give no text.
 * The last tests pin the adjusted-cycle factors and the zoom list's texts and percents, including
 * indices outside the list.
 */
#include "model/Enums.h"

#include <gtest/gtest.h>
#include <string>

namespace korva::test {
namespace {

TEST(DirectionTables, OppositeAndCrossDirections)
{
    // Opposite pairs 0 with 1 and 2 with 3; cross maps each pair onto the other, e.g. 0 crosses to
    // 3 and 2 crosses to 0.
    const int opposite[4] = {1, 0, 3, 2};
    const int cross[4] = {3, 2, 0, 1};
    for (int d = 0; d < 4; ++d) {
        EXPECT_EQ(OppositeDirection(d), opposite[d]) << "direction " << d;
        EXPECT_EQ(CrossDirection(d), cross[d]) << "direction " << d;
    }
}

TEST(DirectionTables, ApproachNamesByForwardDirection)
{
    // One row per forward direction and one column per approach: rows 0 to 3 only name 0 to 3 and
    // rows 4 to 7 only name 4 to 7, so naming never leaves the half the forward direction is in.
    const int names[8][4] = {{0, 1, 2, 3}, {1, 0, 3, 2}, {2, 3, 1, 0}, {3, 2, 0, 1},
                             {4, 5, 7, 6}, {5, 4, 6, 7}, {6, 7, 4, 5}, {7, 6, 5, 4}};
    for (int forward = 0; forward < 8; ++forward)
        for (int approach = 0; approach < 4; ++approach)
            EXPECT_EQ(ApproachDirectionName(forward, approach), names[forward][approach])
                << "forward " << forward << ", approach " << approach;
}

TEST(DirectionTables, NorthBoundArteryNamesItsApproaches)
{
    // The name is the text at DirectionTextsId offset by the table's result; with DirNorth forward
    // that gives North, South, West, East for approaches 0 to 3.
    const char *expected[4] = {"North", "South", "West", "East"};
    for (int approach = 0; approach < 4; ++approach)
        EXPECT_EQ(EnumText(DirectionTextsId + ApproachDirectionName(DirNorth, approach)),
                  expected[approach]);
}

TEST(DirectionTables, OnlyNorthToWestAreCompassDirections)
{
    // Exactly the upper half, 4 to 7, are compass directions, matching the second half of the
    // naming table.
    for (int d = 0; d < 8; ++d)
        EXPECT_EQ(IsCompassDirection(d), d >= 4) << d;
}

TEST(EnumTexts, FirstAndLastOfEveryEnumeration)
{
    const struct
    {
        int id;
        const char *text;
    } cases[] = {
        {22, "Neither"},
        {24, "After"},
        {200, "Start of first through movement"},
        {202, "Start of arterial phase"},
        {208, "End of arterial phase walk"},
        {210, "Time-Space"},
        {212, "Time-Location"},
        {220, "Full"},
        {222, "Double"},
        {230, "None"},
        {233, "Lead+Lag"},
        {235, "Split-Lag"},
        {240, "Through"},
        {243, "Pedestrian"},
        {250, "Through"},
        {253, "Right"},
        {260, "Through"},
        {262, "Right turn"},
        {270, "Right"},
        {273, "OutOf"},
        {277, "West"},
        {280, "feet/sec"},
        {284, "km/hour"},
        {290, "feet"},
        {294, "kilometers"},
        {300, "ft"},
        {304, "km"},
        {310, "Continue"},
        {313, "Taper"},
        {316, "Clip/Start"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(EnumText(c.id), c.text) << "id " << c.id;
}

TEST(EnumTexts, IdsBetweenEnumerationsHaveNoText)
{
    // Each id lies one step outside a block checked above, e.g. 21 before 22, 25 after 24, 209
    // after 208 and 317 after 316.
    for (int id : {21, 25, 199, 209, 213, 223, 236, 244, 254, 263, 278, 285, 295, 305, 317})
        EXPECT_FALSE(EnumText(id).has_value()) << "id " << id;
}

TEST(EnumTexts, CompassDirectionsReadAsBound)
{
    // The artery dialog's choices, stored as 0, 4, 5, 6, 7.
    const char *expected[] = {"Right-bound", "North-bound", "South-bound", "East-bound",
                              "West-bound"};
    // Stored value 0 reads as Right and 4 to 7 as compass names, so appending -bound gives the
    // dialog's wording.
    const int stored[] = {0, 4, 5, 6, 7};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(std::string(*EnumText(DirectionTextsId + stored[i])) + "-bound", expected[i]);
}

TEST(AdjustedCycle, FactorsOfFullHalfDouble)
{
    EXPECT_EQ(AdjustedCycleFactor(AcFull), 1.0f);
    EXPECT_EQ(AdjustedCycleFactor(AcHalf), 0.5f);
    EXPECT_EQ(AdjustedCycleFactor(AcDouble), 2.0f);
}

TEST(Zoom, TextsAndPercentsOfTheZoomList)
{
    const struct
    {
        int index;
        const char *text;
        int percent;
    } cases[] = {{0, "To Fit", 0}, {1, "20%", 20},   {7, "80%", 80},
                 {8, "100%", 100}, {9, "125%", 125}, {18, "500%", 500}};
    for (const auto &c : cases) {
        EXPECT_EQ(ZoomText(c.index), c.text);
        EXPECT_EQ(ZoomPercent(c.index), c.percent);
    }
    // Index 0 has percent 0 and so does the out-of-range 19, so a percent of 0 alone cannot tell
    // the fit entry from a bad index; only the empty text can.
    EXPECT_TRUE(ZoomText(19).empty());
    EXPECT_TRUE(ZoomText(-1).empty());
    EXPECT_EQ(ZoomPercent(19), 0);
}

} // namespace
} // namespace korva::test
