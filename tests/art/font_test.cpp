// The shipped font: every glyph loads, all share one height, their green
// paper is left out, and the numbers of the result panel land in its fields.
#include "dir_ovir/flow/sheet_layout.h"
#include "tests/art/shipped_art.h"
#include "yarn/yarn.h"
#include "yarn/yarn_seams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

namespace fs = std::filesystem;
using art_test::DrawnRegion;

namespace {

std::set<int> glyphFileCodes()
{
    std::set<int> codes;
    for (const auto& entry : fs::directory_iterator(art_test::shippedResources() + "/font")) {
        const std::string stem = entry.path().stem().string();
        EXPECT_EQ(entry.path().extension(), ".bmp") << entry.path();
        EXPECT_EQ(std::to_string(std::stoi(stem)), stem) << "not named by its code: " << entry.path();
        codes.insert(std::stoi(stem));
    }
    return codes;
}

class ShippedFont : public ::testing::Test {
protected:
    testing_support::ScratchDir dir;
    void SetUp() override
    {
        art_test::linkShippedResources();
        testing_support::startYarn();
    }
    void TearDown() override { Yarn_quit(); }
};

TEST_F(ShippedFont, EveryGlyphFileLoadsAsItsCharacter)
{
    const std::set<int> codes = glyphFileCodes();
    EXPECT_EQ(Yarn_glyphCount(), static_cast<int>(codes.size()));
    std::string needed = "0123456789/ABCDEFGHIJKLMNOPQRSTUVWXYZ.,!?'-:";
    for (char c : needed)
        EXPECT_TRUE(Yarn_hasGlyph(c)) << "no glyph for '" << c << "'";
    EXPECT_FALSE(Yarn_hasGlyph(' '));  // the game advances a space by itself
}

TEST_F(ShippedFont, GlyphsShareOneHeightAndHideTheirGreen)
{
    int height = -1;
    std::string all;
    for (int code : glyphFileCodes()) {
        int w = 0, h = 0, bits = 0, compression = 0;
        const std::string path = art_test::shippedResources() + "/font/" + std::to_string(code) + ".bmp";
        ASSERT_TRUE(art_test::bmpHeaderSize(path, w, h, bits, compression)) << path;
        if (height < 0)
            height = h;
        EXPECT_EQ(h, height) << path;
        all += char(code);
    }
    // Every glyph in a row over white: no green paper shows, ink does.
    Yarn_fillRect(0, 0, 0, 0, 255, 255, 255);
    int pen = 0, row = 0;
    for (char c : all) {
        Yarn_drawText(std::string(1, c), pen, row, 255);
        pen += 12;
        if (pen > 300) {
            pen = 0;
            row += height + 2;
        }
    }
    int ink = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            const std::int64_t p = Yarn_readPixel(x, y);
            ASSERT_NE(p, 0x00FF00) << "green paper at " << x << "," << y;
            ink += p != 0xFFFFFF;
        }
    EXPECT_GT(ink, 200);
}

// The bounding box of what a text draws at a pen position, over white.
struct Box {
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
};
Box inkBox(const std::string& text, int x, int y)
{
    Yarn_fillRect(0, 0, 0, 0, 255, 255, 255);
    Yarn_drawText(text, x, y, 255);
    Box b;
    for (int j = 0; j < 240; ++j)
        for (int i = 0; i < 320; ++i)
            if (Yarn_readPixel(i, j) != 0xFFFFFF) {
                b.x0 = std::min(b.x0, i), b.y0 = std::min(b.y0, j);
                b.x1 = std::max(b.x1, i), b.y1 = std::max(b.y1, j);
            }
    return b;
}

TEST_F(ShippedFont, ResultNumbersLandInsideTheirFields)
{
    Yarn_loadBMP("msg", "resource/image/msg.bmp", -1, 0, 0);
    // The widest texts the ending writes, at its pen positions on the panel.
    constexpr SheetPoint kPanelAt{32, 40};
    const struct {
        std::string text;
        SheetPoint pen;
    } lines[] = {{"20 / 20", msg_sheet::kResultCountPen},
                 {"88888", msg_sheet::kResultTimePen},
                 {"0 / 20", msg_sheet::kResultCountPen}};
    for (const auto& line : lines) {
        SCOPED_TRACE(line.text);
        const Box b = inkBox(line.text, kPanelAt.x + line.pen.x, kPanelAt.y + line.pen.y);
        ASSERT_GE(b.x1, 0);
        // Under the text and one pixel around it the panel shows one plain
        // field colour: no label, frame or picture gets in the way.
        Yarn_fillRect(0, 0, 0, 0, 255, 255, 255);
        const SheetRect& panel = msg_sheet::kResultPanel;
        Yarn_draw("msg", kPanelAt.x, kPanelAt.y, panel.x, panel.y, panel.w, panel.h);
        const std::int64_t field = Yarn_readPixel(b.x0, b.y0);
        EXPECT_NE(field, 0xFFFFFF);
        for (int y = b.y0 - 1; y <= b.y1 + 1; ++y)
            for (int x = b.x0 - 1; x <= b.x1 + 1; ++x)
                ASSERT_EQ(Yarn_readPixel(x, y), field) << "at " << x << "," << y;
    }
}

}  // namespace
