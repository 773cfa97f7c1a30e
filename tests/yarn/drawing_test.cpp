// Pictures drawn onto the real window surface (SDL's dummy video driver) and
// read back pixel by pixel: colour keys, source and window clipping, fills.
#include "tests/support/fixture.h"
#include "tests/yarn/checks.h"
#include "yarn/yarn.h"
#include "yarn/yarn_seams.h"

#include <gtest/gtest.h>

using namespace testing_support;
using checks::kWhite;
using checks::screenIs;

namespace {

constexpr Rgb kRed = 0xC00000;
constexpr Rgb kBlue = 0x0000C0;

// 6 x 4 picture: the key colour at the top-left and again at (4, 2), blue at
// (1, 3), red everywhere else.
Rgb keyedPicture(int x, int y)
{
    if ((x == 0 && y == 0) || (x == 4 && y == 2))
        return kKey;
    if (x == 1 && y == 3)
        return kBlue;
    return kRed;
}

// The screen after drawing the keyed picture at (10, 20) on white, with the
// pixels the colour key hides shown white.
std::function<Rgb(int, int)> keyedOnWhite(std::function<bool(Rgb)> hidden)
{
    return [hidden](int x, int y) -> Rgb {
        const int px = x - 10, py = y - 20;
        if (px < 0 || py < 0 || px >= 6 || py >= 4)
            return kWhite;
        const Rgb c = keyedPicture(px, py);
        return hidden(c) ? kWhite : c;
    };
}

class Drawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        startYarn();
        Yarn_fillRect(0, 0, 0, 0, 255, 255, 255);
    }
    ScratchDir dir;
    checks::QuitMediaAtEnd quit;
};

TEST_F(Drawing, TopLeftColourIsTransparentWhereverItOccursIn24BitPicture)
{
    writeBmp24("p.bmp", 6, 4, keyedPicture);
    Yarn_loadBMP("p", "p.bmp", -1, 0, 0);
    Yarn_draw("p", 10, 20, 0, 0, 0, 0);
    EXPECT_TRUE(screenIs(keyedOnWhite([](Rgb c) { return c == kKey; })));
}

TEST_F(Drawing, TopLeftPaletteColourIsTransparentIn8BitPicture)
{
    // The top-left pixel uses palette entry 2, not entry 0.
    const Rgb palette[] = {kRed, kBlue, kKey, 0x00C000};
    writeBmp8("p.bmp", 6, 4, palette, 4, [](int x, int y) {
        const Rgb c = keyedPicture(x, y);
        return c == kKey ? 2 : c == kBlue ? 1 : 0;
    });
    Yarn_loadBMP("p", "p.bmp", -1, 0, 0);
    Yarn_draw("p", 10, 20, 0, 0, 0, 0);
    EXPECT_TRUE(screenIs(keyedOnWhite([](Rgb c) { return c == kKey; })));
}

TEST_F(Drawing, RedBelowMinusOneDrawsOpaque)
{
    writeBmp24("p.bmp", 6, 4, keyedPicture);
    Yarn_loadBMP("p", "p.bmp", -2, 0, 0);
    Yarn_draw("p", 10, 20, 0, 0, 0, 0);
    EXPECT_TRUE(screenIs(keyedOnWhite([](Rgb) { return false; })));
}

TEST_F(Drawing, RedZeroOrMoreKeysOutTheGivenColour)
{
    writeBmp24("p.bmp", 6, 4, keyedPicture);
    Yarn_loadBMP("p", "p.bmp", 0, 0, 0xC0);
    Yarn_draw("p", 10, 20, 0, 0, 0, 0);
    // The given blue is hidden; the top-left colour is drawn like any other.
    EXPECT_TRUE(screenIs(keyedOnWhite([](Rgb c) { return c == kBlue; })));
}

// An opaque 16 x 12 picture whose every pixel has a colour of its own.
Rgb gradient(int x, int y)
{
    return (Rgb(0x20 + 8 * x) << 16) | (Rgb(0x20 + 8 * y) << 8) | 0x40;
}

struct DrawCase {
    const char* name;
    int x, y, sx, sy, sw, sh;
    // The part of the picture that must be copied: [left, right) x [top, bottom).
    int left, top, right, bottom;
};

void PrintTo(const DrawCase& c, std::ostream* out)
{
    *out << c.name;
}

class DrawClipping : public Drawing, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(DrawClipping, CopiesOnlyThePartInsidePictureAndWindow)
{
    const DrawCase c = GetParam();
    writeBmp24("g.bmp", 16, 12, gradient);
    Yarn_loadBMP("g", "g.bmp", -2, 0, 0);
    Yarn_draw("g", c.x, c.y, c.sx, c.sy, c.sw, c.sh);
    // Picture pixel (px, py) lands at (x + px - sx, y + py - sy), cut or not.
    EXPECT_TRUE(screenIs([&c](int wx, int wy) -> Rgb {
        const int px = wx - c.x + c.sx, py = wy - c.y + c.sy;
        if (px >= c.left && px < c.right && py >= c.top && py < c.bottom)
            return gradient(px, py);
        return kWhite;
    }));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DrawClipping,
    ::testing::Values(
        DrawCase{"WholePicture", 10, 20, 0, 0, 0, 0, 0, 0, 16, 12},
        DrawCase{"ZeroWidthMeansWholeSizeFromSource", 10, 20, 4, 2, 0, 5, 4, 2, 16, 12},
        DrawCase{"ZeroHeightMeansWholeSizeFromSource", 10, 20, 4, 2, 3, 0, 4, 2, 16, 12},
        DrawCase{"ExactRectangle", 10, 20, 4, 2, 3, 5, 4, 2, 7, 7},
        DrawCase{"SourceBeyondRightAndBottom", 10, 20, 10, 8, 10, 10, 10, 8, 16, 12},
        DrawCase{"SourcePartlyLeftAndAbove", 10, 20, -4, -3, 8, 6, 0, 0, 4, 3},
        DrawCase{"SourceWhollyLeft", 10, 20, -16, 0, 16, 12, 0, 0, 0, 0},
        DrawCase{"SourceWhollyBelow", 10, 20, 0, 12, 16, 4, 0, 0, 0, 0},
        DrawCase{"NegativePosition", -5, -3, 0, 0, 0, 0, 0, 0, 16, 12},
        DrawCase{"PartlyOffRightAndBottomOfWindow", 310, 235, 0, 0, 0, 0, 0, 0, 16, 12}),
    checks::caseName<DrawCase>);

struct FillCase {
    const char* name;
    int x, y, w, h;
    int left, top, right, bottom;  // the window area that must be filled
};

void PrintTo(const FillCase& c, std::ostream* out)
{
    *out << c.name;
}

class Fill : public Drawing, public ::testing::WithParamInterface<FillCase> {};

TEST_P(Fill, FillsOnlyItsRectangle)
{
    const FillCase c = GetParam();
    Yarn_fillRect(c.x, c.y, c.w, c.h, 0x12, 0x34, 0x56);
    EXPECT_TRUE(screenIs([&c](int x, int y) -> Rgb {
        const bool inside = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
        return inside ? 0x123456 : kWhite;
    }));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Fill,
    ::testing::Values(FillCase{"AllZeroIsWholeWindow", 0, 0, 0, 0, 0, 0, 320, 240},
                      FillCase{"ZeroSizeKeepsPosition", 100, 50, 0, 0, 100, 50, 320, 240},
                      FillCase{"ZeroWidthFillsNothing", 5, 6, 0, 10, 0, 0, 0, 0},
                      FillCase{"ZeroHeightFillsNothing", 5, 6, 10, 0, 0, 0, 0, 0},
                      FillCase{"PlainRectangle", 5, 6, 10, 4, 5, 6, 15, 10},
                      FillCase{"CutToWindow", -4, 230, 20, 30, 0, 230, 16, 240}),
    checks::caseName<FillCase>);

}  // namespace
