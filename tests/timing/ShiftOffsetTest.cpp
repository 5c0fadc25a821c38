#include "TimingFixture.h"
#include "timing/Offsets.h"

#include <gtest/gtest.h>

namespace korva::test {
namespace {

TEST(ShiftOffset, MovesTheOffsetAndEveryBandOffsetWithinTheCycle)
{
    IntersectionRecord x = BlankIntersection();
    x.Offset = 5.0f;
    x.Bands[0][0].BandOffset = 2.5f;
    x.Bands[1][3].BandOffset = 50.0f;
    x.Bands[0][1].BandOffset = 99.0f;
    ShiftOffset(x, 80.0f, -10.0);
    EXPECT_FLOAT_EQ(x.Offset, 92.5f);
    EXPECT_FLOAT_EQ(x.Bands[0][0].BandOffset, 90.0f);
    EXPECT_FLOAT_EQ(x.Bands[1][3].BandOffset, 37.5f);
    EXPECT_FLOAT_EQ(x.Bands[0][1].BandOffset, 86.5f);

    ShiftOffset(x, 80.0f, 6.0);
    EXPECT_FLOAT_EQ(x.Offset, 0.0f) << "100 percent is the next cycle's 0";
    EXPECT_FLOAT_EQ(x.Bands[0][0].BandOffset, 97.5f);
}

} // namespace
} // namespace korva::test
