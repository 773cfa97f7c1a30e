// fieldcheck draw: the whole world in the game's own tile pictures, with a
// route's path and pick-ups over it, written as a PNG.
#include "tests/fieldcheck/tool_run.h"
#include "tests/support/fixture.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace testing_support;
using namespace fieldcheck_test;

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    Rgb at(int x, int y) const
    {
        const std::size_t i = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3;
        return Rgb(rgb[i]) << 16 | Rgb(rgb[i + 1]) << 8 | rgb[i + 2];
    }
};

Picture readPng(const std::string& file)
{
    Picture p;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str()))
        return p;
    image.format = PNG_FORMAT_RGB;
    p.width = int(image.width);
    p.height = int(image.height);
    p.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, p.rgb.data(), 0, nullptr))
        p.width = p.height = 0;
    return p;
}

const char* const kRoom =
    "UUUUUUUUUU\n"
    "U        U\n"
    "U   *    U\n"
    "U@  a  eiU\n"
    "UUUUIUUUUU";

TEST(FieldcheckDraw, TilesFromTheSheetAndAirWhite)
{
    ScratchDir dir;
    writeTestResources(crlf(kRoom));
    const auto run = runFieldcheck("draw --out map.png");
    ASSERT_EQ(run.status, 0) << run.output;
    const Picture p = readPng("map.png");
    ASSERT_EQ(p.width, 2048);
    ASSERT_EQ(p.height, 2048);
    EXPECT_EQ(p.at(5, 5), tileColour(2, 0));            // U at (0, 0)
    EXPECT_EQ(p.at(4 * 16 + 3, 2 * 16 + 9), tileColour(7, 0));   // the spike
    EXPECT_EQ(p.at(4 * 16 + 8, 4 * 16 + 8), tileColour(8, 0));   // ice
    EXPECT_EQ(p.at(4 * 16 + 8, 3 * 16 + 8), tileColour(11, 0));  // item a, frame 0
    EXPECT_EQ(p.at(2 * 16 + 8, 1 * 16 + 8), 0xFFFFFFu);          // air inside the room
    EXPECT_EQ(p.at(1000, 1000), 0xFFFFFFu);                      // air beyond it
}

TEST(FieldcheckDraw, RouteAndPickUpsOverTheMapAndScaledDown)
{
    ScratchDir dir;
    writeTestResources(crlf(kRoom));
    ASSERT_EQ(runFieldcheck("route --out route.txt").status, 0);
    const auto run = runFieldcheck("draw --route route.txt --out map.png");
    ASSERT_EQ(run.status, 0) << run.output;
    const Picture p = readPng("map.png");
    ASSERT_EQ(p.width, 2048);
    // The path starts at the start cell's centre, where the body waits.
    int red = 0, blue = 0;
    for (int y = 0; y < 6 * 16; ++y)
        for (int x = 0; x < 10 * 16; ++x) {
            red += p.at(x, y) == 0xE01010u;
            blue += p.at(x, y) == 0x1040FFu;
        }
    EXPECT_GT(red, 50);
    EXPECT_GT(blue, 30);
    // The item cell a is framed in the pick-up colour.
    EXPECT_EQ(p.at(4 * 16 - 1, 3 * 16 + 8), 0x1040FFu);

    ASSERT_EQ(runFieldcheck("draw --route route.txt --out small.png --scale 2").status, 0);
    const Picture small = readPng("small.png");
    EXPECT_EQ(small.width, 1024);
    EXPECT_EQ(small.height, 1024);
}

TEST(FieldcheckDraw, BadInputGetsOneLineAndStatusTwo)
{
    ScratchDir dir;
    writeTestResources(crlf(kRoom));
    writeFile("bad.txt", "R\nRz\nQ\n");
    const std::vector<std::pair<std::string, std::string>> runs = {
        {"draw", "fieldcheck draw: --out PNG is needed"},
        {"draw --out m.png --route bad.txt", "bad.txt:3: unknown key 'Q' (keys are z s L R D, or . for none)"},
        {"draw --out m.png --route none.txt", "none.txt: No such file or directory"},
        {"draw --out m.png --scale 3", "fieldcheck: --scale is 1, 2 or 4"},
        {"draw --out /nonexistent/m.png", "/nonexistent/m.png: No such file or directory"},
    };
    for (const auto& [arguments, message] : runs) {
        const auto run = runFieldcheck(arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        ASSERT_EQ(run.lines().size(), 1u) << arguments << "\n" << run.output;
        EXPECT_EQ(run.lines()[0], message) << arguments;
    }
}

}  // namespace
