// The bitmap font: which files become glyphs, how the pen advances, and the
// opacity of the text, on the real window surface.
#include "tests/support/fixture.h"
#include "tests/yarn/checks.h"
#include "yarn/font_names.h"
#include "yarn/yarn.h"
#include "yarn/yarn_seams.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

using namespace testing_support;
using checks::failureText;
using checks::kWhite;
using checks::screenIs;

namespace {

constexpr Rgb kGreen = 0x00FF00;

// A glyph w x 6 of one colour, with a green (transparent) last column.
void writeGlyph(const std::string& name, int w, Rgb colour)
{
    writeBmp24("resource/font/" + name, w, 6,
               [w, colour](int x, int) { return x == w - 1 ? kGreen : colour; });
}

// Glyphs of distinct widths and colours: '1' 3 wide, '2' 5, '7' 4, '/' 2,
// '0' 6 and 'A' 4 (from "65.bmp").
void writeFont()
{
    writeGlyph("49.bmp", 3, 0x110000);
    writeGlyph("50.bmp", 5, 0x220000);
    writeGlyph("55.bmp", 4, 0x770000);
    writeGlyph("47.bmp", 2, 0x002F00);
    writeGlyph("48.bmp", 6, 0x000030);
    writeGlyph("65.bmp", 4, 0x410041);
}

// A run of opaque columns that one glyph leaves on rows y .. y + 5.
struct Span {
    int left;
    int width;  // the coloured columns, without the green one
    Rgb colour;
};

std::function<Rgb(int, int)> textOnWhite(int y, std::vector<Span> spans)
{
    return [y, spans](int x, int row) -> Rgb {
        if (row < y || row >= y + 6)
            return kWhite;
        for (const Span& s : spans)
            if (x >= s.left && x < s.left + s.width)
                return s.colour;
        return kWhite;
    };
}

class Font : public ::testing::Test {
protected:
    void start()
    {
        startYarn();
        Yarn_fillRect(0, 0, 0, 0, 255, 255, 255);
    }
    ScratchDir dir;
    checks::QuitMediaAtEnd quit;
};

struct TextCase {
    const char* name;
    const char* text;
    std::vector<Span> spans;  // text drawn at pen (100, 50)
};

void PrintTo(const TextCase& c, std::ostream* out)
{
    *out << c.name;
}

class TextLayout : public Font, public ::testing::WithParamInterface<TextCase> {};

TEST_P(TextLayout, PenAdvancesByGlyphWidthsAndNineForASpace)
{
    writeFont();
    start();
    Yarn_drawText(GetParam().text, 100, 50, 255);
    EXPECT_TRUE(screenIs(textOnWhite(50, GetParam().spans)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextLayout,
    ::testing::Values(
        TextCase{"Empty", "", {}},
        TextCase{"ResultLine",
                 "7 / 20",
                 {{100, 3, 0x770000}, {113, 1, 0x002F00}, {124, 4, 0x220000}, {129, 5, 0x000030}}},
        TextCase{"MissingGlyphTakesNoRoom", "1x2", {{100, 2, 0x110000}, {103, 4, 0x220000}}},
        TextCase{"BytesAbove127TakeNoRoom",
                 "1\xC3\xA9\xFF"
                 "2",
                 {{100, 2, 0x110000}, {103, 4, 0x220000}}},
        TextCase{"LeadingSpaces", "  1", {{118, 2, 0x110000}}},
        TextCase{"LineFeedIsAGlyphlessCharacter", "1\n2", {{100, 2, 0x110000}, {103, 4, 0x220000}}},
        TextCase{"NameStartingWith65IsLetterA", "A1", {{100, 3, 0x410041}, {104, 2, 0x110000}}}),
    checks::caseName<TextCase>);

TEST_F(Font, AlphaZeroDrawsNothingEvenAfterAnOpaqueDraw)
{
    writeFont();
    start();
    Yarn_drawText("1", 10, 10, 255);
    Yarn_drawText("1", 40, 10, 0);
    EXPECT_TRUE(screenIs(textOnWhite(10, {{10, 2, 0x110000}})));
}

TEST_F(Font, OnlyLowerCaseBmpFilesAreGlyphs)
{
    writeGlyph("66.BMP", 4, 0x420000);
    writeGlyph("67.bmp.txt", 4, 0x430000);
    writeGlyph("068.bmp", 4, 0x440000);
    writeGlyph("x.bmp", 4, 0x450000);  // no number: code 0
    writeFile("resource/font/readme.txt", "not a glyph");
    start();
    EXPECT_FALSE(Yarn_hasGlyph(66));
    EXPECT_FALSE(Yarn_hasGlyph(67));
    EXPECT_TRUE(Yarn_hasGlyph(68));
    EXPECT_TRUE(Yarn_hasGlyph(0));
    EXPECT_EQ(Yarn_glyphCount(), 2);
}

// Only codes 0..127 are ever drawn, and each is loaded from one file: the
// plain name first, then the first in byte order. Thousands of other files
// named like glyphs cost nothing; a broken one for a code never drawn is not
// even opened.
TEST_F(Font, OneFilePerDrawableCodeIsLoaded)
{
    writeGlyph("049.bmp", 5, 0x220000);
    writeGlyph("49.bmp", 3, 0x110000);
    writeGlyph("49x.bmp", 4, 0x330000);
    writeGlyph("050b.bmp", 4, 0x440000);
    writeGlyph("050a.bmp", 5, 0x550000);
    for (int code = 128; code < 3128; ++code)
        writeFile("resource/font/" + std::to_string(code) + ".bmp", "no picture at all");
    writeFile("resource/font/-1.bmp", "no picture at all");
    start();
    EXPECT_EQ(Yarn_glyphCount(), 2);
    EXPECT_FALSE(Yarn_hasGlyph(128));
    Yarn_drawText("12", 100, 50, 255);
    EXPECT_TRUE(screenIs(textOnWhite(50, {{100, 2, 0x110000}, {103, 4, 0x550000}})));
}

TEST_F(Font, NoFontFolderStartsNormallyAndDrawsNothing)
{
    start();
    EXPECT_EQ(Yarn_glyphCount(), 0);
    Yarn_drawText("12 / 20", 10, 10, 255);
    EXPECT_TRUE(screenIs([](int, int) { return kWhite; }));
}

TEST_F(Font, UnreadableGlyphStopsStartUpWithLoadFontTextNamingIt)
{
    writeFile("resource/font/49.bmp", "no picture");
    const std::string text = failureText(startYarn);
    EXPECT_EQ(text.rfind("loadFont: resource/font/49.bmp: ", 0), 0u) << text;
    EXPECT_GT(text.size(), std::string("loadFont: resource/font/49.bmp: ").size()) << text;
}

struct NameCase {
    const char* name;
    bool glyph;
    int code;
};

TEST(GlyphNames, ExtensionAndLeadingNumber)
{
    const NameCase cases[] = {
        {"65.bmp", true, 65},
        {"65.BMP", false, 65},
        {"65.Bmp", false, 65},
        {"65.bmp.txt", false, 65},
        {"65.bmpx", false, 65},
        {"65.", false, 65},
        {"bmp", false, 0},
        {".bmp", true, 0},
        {"a.b.bmp", true, 0},
        {"048.bmp", true, 48},
        {"  7.bmp", true, 7},
        {"+5.bmp", true, 5},
        {"-3.bmp", true, -3},
        {"12abc.bmp", true, 12},
        {"x12.bmp", true, 0},
        {"- 3.bmp", true, 0},
        {"99999999999.bmp", true, INT_MAX},
        {"-99999999999.bmp", true, INT_MIN},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(yarn_detail::isGlyphFile(c.name), c.glyph) << c.name;
        EXPECT_EQ(yarn_detail::glyphCode(c.name), c.code) << c.name;
    }
}

}  // namespace
