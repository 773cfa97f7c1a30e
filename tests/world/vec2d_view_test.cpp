// The float vector and the camera's conversion to window points.
#include "dir_ovir/world/vec2d.h"
#include "dir_ovir/world/view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// A vector of length 0 has no direction, and dividing by that length would give NaN, so normalize
// must return it unchanged.
TEST(Vec2D, NormalizeGivesUnitLengthAndLeavesAnExactZeroAlone)
{
    Vec2D v(3.0f, 4.0f);
    v.normalize();
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.y, 0.8f);

    Vec2D zero(0.0f, 0.0f);
    zero.normalize();
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.0f);

    // -0.0 compares equal to 0.0, so EXPECT_EQ could not tell whether the sign was kept; signbit
    // can.
    Vec2D negativeZero(-0.0f, 0.0f);
    negativeZero.normalize();
    EXPECT_TRUE(std::signbit(negativeZero.x));
    EXPECT_EQ(negativeZero.y, 0.0f);

    // Only an exact zero is skipped: an infinite length still divides.
    Vec2D huge(std::numeric_limits<float>::infinity(), 1.0f);
    huge.normalize();
    // Infinity divided by infinity is NaN, while 1 divided by infinity is 0.
    EXPECT_TRUE(std::isnan(huge.x));
    EXPECT_EQ(huge.y, 0.0f);
}

TEST(Vec2D, LengthsLeaveTheVectorAloneAndSumInDoublePrecision)
{
    Vec2D v(3.0f, 4.0f);
    EXPECT_EQ(v.length(), 5.0f);
    EXPECT_EQ(v.lengthSquared(), 25.0f);
    EXPECT_EQ(v.x, 3.0f);
    EXPECT_EQ(v.y, 4.0f);

    // The squares overflow a float but not the double the root is taken of.
    Vec2D big(3e20f, 4e20f);
    // The squares add up to 2.5e41, above the float limit of about 3.4e38, but the root 5e20 fits
    // again. lengthSquared has no root to bring it back, so it gives infinity.
    EXPECT_FLOAT_EQ(big.length(), 5e20f);
    EXPECT_TRUE(std::isinf(big.lengthSquared()));
}

// Unlike normalize, div has no exception for zero: 2 / 0 and -3 / 0 give infinities of either
// sign, and 0 / 0 gives NaN.
TEST(Vec2D, DivisionByZeroFollowsIeeeArithmetic)
{
    Vec2D v(2.0f, -3.0f);
    v.div(0.0f);
    EXPECT_EQ(v.x, std::numeric_limits<float>::infinity());
    EXPECT_EQ(v.y, -std::numeric_limits<float>::infinity());

    Vec2D z(0.0f, 1.0f);
    z.div(0.0f);
    EXPECT_TRUE(std::isnan(z.x));
    EXPECT_TRUE(std::isinf(z.y));
}

TEST(Vec2D, ArithmeticInPlaceIncludingWithItself)
{
    Vec2D v(1.5f, -2.0f);
    // The argument is the vector being changed, and each component must still use its old value:
    // 1.5 + 1.5 = 3 and -2 - 2 = -4.
    v.add(v);
    EXPECT_EQ(v.x, 3.0f);
    EXPECT_EQ(v.y, -4.0f);
    v.mul(0.5f);
    EXPECT_EQ(v.x, 1.5f);
    EXPECT_EQ(v.y, -2.0f);
    v.sub(Vec2D(0.5f, 1.0f));
    EXPECT_EQ(v.x, 1.0f);
    EXPECT_EQ(v.y, -3.0f);
    v.sub(v);
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_EQ(v.y, 0.0f);
}

// A window point is the world point minus the camera plus (160, 120): 90.5 - 100 + 160 = 150.5.
// The first check runs before setPosition, so it also fixes the starting camera at (0, 0).
TEST(View, ToScreenPutsTheCameraAtTheWindowCentre)
{
    View view;
    Vec2D origin = view.toScreen(Vec2D(0.0f, 0.0f));
    EXPECT_EQ(origin.x, 160.0f);
    EXPECT_EQ(origin.y, 120.0f);

    view.setPosition(Vec2D(100.0f, 50.0f));
    Vec2D centre = view.toScreen(Vec2D(100.0f, 50.0f));
    EXPECT_EQ(centre.x, 160.0f);
    EXPECT_EQ(centre.y, 120.0f);
    Vec2D fraction = view.toScreen(Vec2D(90.5f, 60.0f));  // not truncated
    EXPECT_EQ(fraction.x, 150.5f);
    EXPECT_EQ(fraction.y, 130.0f);
}

TEST(View, HandsOutAndTakesInCopies)
{
    View view;
    Vec2D given(10.0f, 20.0f);
    view.setPosition(given);
    given.x = 99.0f;
    Vec2D got = view.getPosition();
    got.y = 77.0f;
    EXPECT_EQ(got.x, 10.0f);
    // Reads the position again, because a change to got would show only here if getPosition gave
    // access to the view's own vector.
    const Vec2D now = view.getPosition();
    EXPECT_EQ(now.x, 10.0f);
    EXPECT_EQ(now.y, 20.0f);
}
