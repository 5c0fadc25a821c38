#include "model/DriveRule.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

TEST(DriveRuleText, LeftHandTrafficMirrorsTheTurnWords)
{
    struct Case
    {
        const char *text;
        bool swap;
        const char *expected;
    };
    const Case cases[] = {
        {"Permit Right-Turn on Red", false, "Permit Left-Turn on Red"},
        {"Left-Turn &Phase", false, "Right-Turn &Phase"},
        // Only the first replacement applies: both read Right-Turn then.
        {"Left-Turn and Right-Turn", false, "Right-Turn and Right-Turn"},
        // The exact-case word decides; then every case is replaced.
        {"Left-Turn lane, left-turn bay", false, "Right-Turn lane, Right-Turn bay"},
        {"left-turn lane", false, "left-turn lane"},
        {"RTOR", false, "LTOR"},
        {"Allow RT&OR", false, "Allow LT&OR"},
        {"L T R", false, "R T L"},
        {"rtor", false, "rtor"},
        {"Left", false, "Left"},
        {"Left", true, "Right"},
        {"Right side, right", true, "Left side, Left"},
        {"Left and Right", true, "Right and Right"},
        {"Through", true, "Through"},
        // The turn words are mirrored, then the plain words: the two cancel.
        {"Left-Turn", true, "Left-Turn"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DriveRuleText(c.text, LeftHandTraffic, c.swap), c.expected)
            << c.text << (c.swap ? " (swap)" : "");
}

TEST(DriveRuleText, RightHandTrafficChangesNothing)
{
    for (const char *text :
         {"Permit Right-Turn on Red", "Left-Turn &Phase", "RTOR", "L T R", "RT&OR", "Left"}) {
        EXPECT_EQ(DriveRuleText(text, RightHandTraffic, false), text);
        EXPECT_EQ(DriveRuleText(text, RightHandTraffic, true), text);
    }
}

} // namespace
} // namespace korva
