// The window scale for a desktop: the largest whole number whose window fits
// in 85 % of it, and never below 1.
#include "yarn/desktop.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowScale, LargestWholeScaleInsideMostOfTheDesktop)
{
    const struct {
        int desktopW, desktopH, scale;
    } cases[] = {
        {640, 480, 1},     // 2x (640 x 480) would fill the whole screen
        {1024, 768, 2},    // 85 % is 870 x 652
        {1280, 1024, 3},   // 3x is 960 x 720, inside 1088 x 870
        {1366, 768, 2},    // the height decides
        {1920, 1080, 3},   // 4x (1280 x 960) is taller than 918
        {2560, 1440, 5},   // 1600 x 1200 inside 2176 x 1224
        {3840, 2160, 7},   // 2240 x 1680 inside 3264 x 1836
        {753, 565, 2},     // the smallest desktop where 640 x 480 fits in 85 %
        {752, 565, 1},     // one column less
        {753, 564, 1},     // one row less
        {320, 240, 1},     // smaller than one game window: still 1
        {0, 0, 1},         // an unknown desktop
        {100000, 240, 1},  // a very wide but low desktop
    };
    for (const auto& c : cases)
        EXPECT_EQ(Yarn_windowScale(c.desktopW, c.desktopH, 320, 240), c.scale)
            << c.desktopW << " x " << c.desktopH;
}

TEST(WindowScale, HugeDesktopDoesNotOverflow)
{
    EXPECT_EQ(Yarn_windowScale(2000000000, 2000000000, 320, 240),
              (2000000000LL * 85 / 100) / 320);
}

}  // namespace
