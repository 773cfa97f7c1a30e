// The three shipped sheets as the game loads and draws them: every region it
// copies lies inside its sheet and holds a picture, and the top-left colour
// of each sheet is what drawing leaves out.
#include "tests/art/shipped_art.h"
#include "yarn/yarn.h"
#include "yarn/yarn_seams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using art_test::DrawnRegion;

namespace {

struct Region {
    std::string sheet;
    std::string what;
    int x, y, w, h;
};

std::vector<Region> gameRegions()
{
    std::vector<Region> r = {
        {"tuk", "walking left 0", 0, 0, 16, 16},   {"tuk", "walking left 1", 16, 0, 16, 16},
        {"tuk", "dead 0", 32, 0, 16, 16},          {"tuk", "dead 1", 48, 0, 16, 16},
        {"tuk", "dead 2", 64, 0, 16, 16},          {"tuk", "dead 3", 80, 0, 16, 16},
        {"tuk", "walking right 0", 0, 16, 16, 16}, {"tuk", "walking right 1", 16, 16, 16, 16},
        {"tuk", "full heart", 48, 16, 16, 16},     {"tuk", "empty heart", 64, 16, 16, 16},
        {"tuk", "marker not taken", 80, 16, 4, 8}, {"tuk", "marker taken", 84, 16, 4, 8},
        {"msg", "title", 0, 0, 256, 64},           {"msg", "press line", 0, 64, 256, 32},
        {"msg", "ready banner", 0, 96, 256, 32},   {"msg", "death banner", 0, 128, 256, 32},
        {"msg", "opening strip", 0, 160, 256, 416}, {"msg", "ending strip", 0, 576, 256, 1088},
        {"msg", "result panel", 0, 1664, 256, 160},
    };
    for (int k = 10; k <= 29; ++k)
        r.push_back({"msg", "message of item " + std::to_string(k), 256, 96 * (k - 10), 256, 96});
    for (int k = 1; k <= 30; ++k)
        if (k != 9)
            r.push_back({"field", "tile " + std::to_string(k), 16 * k, 0, 16, 16});
    return r;
}

class ShippedSheets : public ::testing::Test {
protected:
    testing_support::ScratchDir dir;
    void SetUp() override
    {
        art_test::linkShippedResources();
        testing_support::startYarn();
        // As the game registers them: the top-left pixel's colour is the key.
        Yarn_loadBMP("tuk", "resource/image/tuk.bmp", -1, 0, 0);
        Yarn_loadBMP("field", "resource/image/field.bmp", -1, 0, 0);
        Yarn_loadBMP("msg", "resource/image/msg.bmp", -1, 0, 0);
    }
    void TearDown() override { Yarn_quit(); }
};

TEST_F(ShippedSheets, EveryRegionLiesInsideItsSheetAndHoldsAPicture)
{
    int w = 0, h = 0;
    ASSERT_TRUE(Yarn_imageSize("field", w, h));
    EXPECT_EQ(w, 496);  // one 16-px column per tile code 0..30
    EXPECT_EQ(h, 64);   // four animation frames
    ASSERT_TRUE(Yarn_imageSize("msg", w, h));
    EXPECT_EQ(w, 512);
    EXPECT_EQ(h, 1920);
    for (const Region& r : gameRegions()) {
        SCOPED_TRACE(r.sheet + ": " + r.what);
        ASSERT_TRUE(Yarn_imageSize(r.sheet, w, h));
        EXPECT_LE(r.x + r.w, w);
        EXPECT_LE(r.y + r.h, h);
        // Tall strips are looked at one window-high slice at a time.
        int opaque = 0;
        for (int top = 0; top < r.h; top += 240)
            opaque += DrawnRegion(r.sheet, r.x, r.y + top, r.w, std::min(240, r.h - top)).opaqueCount();
        EXPECT_GT(opaque, 0) << "nothing is drawn";
    }
}

TEST_F(ShippedSheets, TopLeftColourIsLeftOutWhenDrawn)
{
    // The Empty tile (code 0) must show the background in every frame.
    for (int f = 0; f < 4; ++f) {
        const DrawnRegion empty("field", 0, 16 * f, 16, 16);
        EXPECT_EQ(empty.opaqueCount(), 0) << "frame " << f;
    }
    // The key pixels stay white over the white window.
    const DrawnRegion tuk("tuk", 0, 0, 16, 16);
    EXPECT_FALSE(tuk.opaque(0, 0));
    EXPECT_EQ(tuk.overWhite(0, 0), 0xFFFFFFu);
    const DrawnRegion title("msg", 0, 0, 256, 64);
    EXPECT_FALSE(title.opaque(0, 0));
    EXPECT_EQ(title.overWhite(0, 0), 0xFFFFFFu);
    // A tile around a transparent corner: the platform leaves air below it.
    const DrawnRegion platform("field", 16 * 4, 0, 16, 16);
    EXPECT_TRUE(platform.opaque(8, 0));
    EXPECT_FALSE(platform.opaque(8, 15));
}

TEST_F(ShippedSheets, MovingTilesAnimateAndCalmOnesStandStill)
{
    auto framesDiffer = [](int code) {
        const DrawnRegion first("field", 16 * code, 0, 16, 16);
        for (int f = 1; f < 4; ++f) {
            const DrawnRegion later("field", 16 * code, 16 * f, 16, 16);
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    if (later.overWhite(x, y) != first.overWhite(x, y))
                        return true;
        }
        return false;
    };
    for (int code : {5, 6, 7, 8})  // conveyors, spikes, ice
        EXPECT_TRUE(framesDiffer(code)) << "tile " << code;
    for (int code : {1, 2, 3, 4})  // backdrop, blocks, platform
        EXPECT_FALSE(framesDiffer(code)) << "tile " << code;
}

TEST_F(ShippedSheets, FacingShowsInTheSilhouette)
{
    for (int f = 0; f < 2; ++f) {
        const DrawnRegion left("tuk", 16 * f, 0, 16, 16);
        const DrawnRegion right("tuk", 16 * f, 16, 16, 16);
        int differ = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                differ += left.opaque(x, y) != right.opaque(x, y);
        EXPECT_GT(differ, 8) << "walking frame " << f;
    }
}

}  // namespace
