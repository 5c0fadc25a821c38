/*
 * Checks the window placement text: formatting the five fields, reading them back onto a current
 * placement, and moving a window whose corner lies off the screen.
 */
#include "settings/PlacementText.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

TEST(PlacementText, FormatsTheFiveFields)
{
    EXPECT_EQ(FormatPlacement({10, -20, 300, 400, 2}), "L=10,T=-20,W=300,H=400,State=2");
}

TEST(PlacementText, ReadsEachFieldAfterTheNextEqualsSign)
{
    const TPlacement current {1, 2, 3, 4, 0};
    struct Case
    {
        const char *text;
        TPlacement expected;
    };
    // Keys are not checked; each value follows the next '='. An unreadable or missing value keeps
    // the current field, and later fields are still read.
    const Case cases[] = {
        {"L=10,T=20,W=300,H=400,State=2", {10, 20, 300, 400, 2}},
        {"L=+5,T=-7,W=+300,H=400,State=1", {5, -7, 300, 400, 1}},
        {"L=10,T=abc,W=300,H=400,State=1", {10, 2, 300, 400, 1}},
        {"L=10,T=20", {10, 20, 3, 4, 0}},
        {"", {1, 2, 3, 4, 0}},
        {"L=-,T=20,W=,H=9,State=x", {1, 20, 3, 9, 0}},
        {"X=10,Y=20,Z=30,Q=40,R=1", {10, 20, 30, 40, 1}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ParsePlacement(c.text, current), c.expected) << c.text;
}

TEST(PlacementText, WindowsBeyondTheScreenComeBack)
{
    // A left at or past the screen width, or a top at or past its height, moves to three quarters
    // of it: 2000 becomes 1200 on a screen 1600 wide.
    EXPECT_EQ(KeepOnScreen({2000, 100, 300, 200, 0}, 1600, 900),
              (TPlacement {1200, 100, 300, 200, 0}));
    EXPECT_EQ(KeepOnScreen({100, 900, 300, 200, 0}, 1600, 900),
              (TPlacement {100, 675, 300, 200, 0}));
    EXPECT_EQ(KeepOnScreen({1599, 899, 300, 200, 0}, 1600, 900),
              (TPlacement {1599, 899, 300, 200, 0}));
    EXPECT_EQ(KeepOnScreen({-50, -50, 300, 200, 0}, 1600, 900),
              (TPlacement {-50, -50, 300, 200, 0}));
    // Sizes near the end of int do not overflow on the way to three quarters.
    EXPECT_EQ(KeepOnScreen({2147483647, 2147483647, 0, 0, 0}, 2000000000, -2147483647 - 1),
              (TPlacement {1500000000, -1610612736, 0, 0, 0}));
}

} // namespace
} // namespace korva
