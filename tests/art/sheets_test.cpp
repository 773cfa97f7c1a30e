// The three shipped sheets as the game loads and draws them: every region it
// copies lies inside its sheet and holds a picture, and the top-left colour
// of each sheet is what drawing leaves out.
#include "dir_ovir/flow/sheet_layout.h"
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
    SheetRect at;
};

// Every region the game copies from a sheet, as the layout names it.
std::vector<Region> gameRegions()
{
    std::vector<Region> r;
    for (int f = 0; f < tuk_sheet::kWalkFrames; ++f) {
        r.push_back({"tuk", "walking left " + std::to_string(f), tuk_sheet::walking(false, f)});
        r.push_back({"tuk", "walking right " + std::to_string(f), tuk_sheet::walking(true, f)});
    }
    for (int f = 0; f < tuk_sheet::kDeadFrames; ++f)
        r.push_back({"tuk", "dead " + std::to_string(f), tuk_sheet::dead(f)});
    r.insert(r.end(), {
        {"tuk", "full heart", tuk_sheet::kFullHeart},
        {"tuk", "empty heart", tuk_sheet::kEmptyHeart},
        {"tuk", "marker not taken", tuk_sheet::kMarkerOpen},
        {"tuk", "marker taken", tuk_sheet::kMarkerTaken},
        {"msg", "title", msg_sheet::kTitle},
        {"msg", "press line", msg_sheet::kPressLine},
        {"msg", "ready banner", msg_sheet::kReadyBanner},
        {"msg", "death banner", msg_sheet::kDeathBanner},
        {"msg", "opening strip", msg_sheet::kOpeningStrip},
        {"msg", "ending strip", msg_sheet::kEndingStrip},
        {"msg", "result panel", msg_sheet::kResultPanel},
    });
    for (int k = kItemCodeFirst; k <= kItemCodeLast; ++k)
        r.push_back({"msg", "message of item " + std::to_string(k), msg_sheet::itemMessage(k)});
    // Code 9 is no tile of the map's table, and Empty shows nothing.
    for (int k = Backdrop; k < field_sheet::kCodes; ++k)
        if (k != 9)
            r.push_back({"field", "tile " + std::to_string(k), field_sheet::tile(k)});
    return r;
}

// The regions that sit side by side in a sheet must not overlap: a picture
// drawn into one would show in the other.
TEST(SheetLayout, RegionsOfOneSheetDoNotOverlap)
{
    const std::vector<Region> regions = gameRegions();
    for (std::size_t i = 0; i < regions.size(); ++i)
        for (std::size_t j = i + 1; j < regions.size(); ++j) {
            const Region& a = regions[i];
            const Region& b = regions[j];
            const bool overlap = a.sheet == b.sheet && a.at.x < b.at.x + b.at.w && b.at.x < a.at.x + a.at.w &&
                                 a.at.y < b.at.y + b.at.h && b.at.y < a.at.y + a.at.h;
            EXPECT_FALSE(overlap) << a.sheet << ": " << a.what << " and " << b.what;
        }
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
    const struct {
        const char* sheet;
        int w, h;
    } sizes[] = {
        {"field", field_sheet::kWidth, field_sheet::kHeight},
        {"tuk", tuk_sheet::kWidth, tuk_sheet::kHeight},
        {"msg", msg_sheet::kWidth, msg_sheet::kHeight},
    };
    for (const auto& s : sizes) {
        ASSERT_TRUE(Yarn_imageSize(s.sheet, w, h)) << s.sheet;
        EXPECT_EQ(w, s.w) << s.sheet;
        EXPECT_EQ(h, s.h) << s.sheet;
    }
    for (const Region& r : gameRegions()) {
        SCOPED_TRACE(r.sheet + ": " + r.what);
        ASSERT_TRUE(Yarn_imageSize(r.sheet, w, h));
        const SheetRect& a = r.at;
        EXPECT_GE(a.x, 0);
        EXPECT_GE(a.y, 0);
        EXPECT_LE(a.x + a.w, w);
        EXPECT_LE(a.y + a.h, h);
        // Tall strips are looked at one window-high slice at a time.
        int opaque = 0;
        for (int top = 0; top < a.h; top += kWindowHeight)
            opaque += DrawnRegion(r.sheet, a.x, a.y + top, a.w, std::min(kWindowHeight, a.h - top)).opaqueCount();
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
