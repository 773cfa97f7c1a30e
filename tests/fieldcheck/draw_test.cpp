// fieldcheck draw: the whole world in the game's own tile pictures, with a
// route's path and pick-ups over it, written as a PNG.
#include "tests/fieldcheck/tool_run.h"
#include "tests/support/fixture.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <vector>

using namespace testing_support;
using namespace fieldcheck_test;

namespace {

// Runs the fieldcheck tool on a tiny room and compares single pixels of the PNG it writes with the
// expected tile and route colours. readPng() decodes the file into a Picture, whose at() gives a
// pixel as one 0xRRGGBB number. Each test first makes a scratch directory and the test resources,
// since the tool and the tests name their files by relative paths. The later tests look at
// failures instead: the exit status, the message, and what is left on disk.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    // Rows are packed with three bytes a pixel: in a picture 2048 wide, (5, 5) starts at byte (5 *
    // 2048 + 5) * 3 = 30735. There is no bounds check, so the tests assert the size before they
    // read pixels.
    Rgb at(int x, int y) const
    {
        const std::size_t i = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3;
        return Rgb(rgb[i]) << 16 | Rgb(rgb[i + 1]) << 8 | rgb[i + 2];
    }
};

// A file that cannot be read or decoded comes back as 0 x 0, so the caller's size assertion fails
// instead of this helper.
Picture readPng(const std::string& file)
{
    Picture p;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str()))
        return p;
    // Set between the two libpng calls: it asks for 8-bit RGB whatever the file stores, and
    // PNG_IMAGE_SIZE below depends on it.
    image.format = PNG_FORMAT_RGB;
    p.width = int(image.width);
    p.height = int(image.height);
    p.rgb.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, which is the layout at() computes with.
    if (!png_image_finish_read(&image, nullptr, p.rgb.data(), 0, nullptr))
        p.width = p.height = 0;
    return p;
}

// 10 x 5 cells of 16 pixels. Column 4 holds the spike, item a and the ice in rows 2, 3 and 4, and
// the start is at (1, 3).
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
    // The picture covers the full grid of 128 cells, 128 * 16 = 2048 pixels, however small the
    // room is.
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
    // 160 x 96 pixels: the room's ten columns and five rows, and one row below it.
    for (int y = 0; y < 6 * 16; ++y)
        for (int x = 0; x < 10 * 16; ++x) {
            red += p.at(x, y) == 0xE01010u;
            blue += p.at(x, y) == 0x1040FFu;
        }
    // Low bounds rather than exact counts, so the test does not depend on the precise shape of the
    // route.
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
    ASSERT_EQ(mkfifo("fifo.txt", 0644), 0);
    writeFile("huge.txt", "");
    // Extends the empty file to 1 GiB without writing data, far over the limit of 33554432 bytes.
    ASSERT_EQ(truncate("huge.txt", off_t(1) << 30), 0);
    const FailingRuns runs = {
        {"draw", "fieldcheck draw: --out PNG is needed"},
        {"draw --out m.png --route bad.txt", "bad.txt:3: unknown key 'Q' (keys are z s L R D, or . for none)"},
        {"draw --out m.png --route none.txt", "none.txt: No such file or directory"},
        {"draw --out m.png --route fifo.txt", "fifo.txt: not a regular file"},
        {"draw --out m.png --route huge.txt", "huge.txt: longer than 33554432 bytes"},
        {"draw --out m.png --scale 3", "fieldcheck: --scale is 1, 2 or 4"},
    };
    expectEachFailsWithItsLine(runs);
}

// --out of route and draw: written through FILE.part and renamed into place
// when whole. A link in FILE's place is replaced, not written through; a
// failed write is one line and status 1, and the earlier file stays.
TEST(FieldcheckOut, WritesWholeFilesReplacesLinksAndKeepsTheEarlierOnFailure)
{
    ScratchDir dir;
    writeTestResources(crlf(kRoom));
    for (const char* command : {"route --out ", "draw --out "}) {
        SCOPED_TRACE(command);
        const std::string file = std::string(command).find("route") == 0 ? "out.txt" : "out.png";
        // Written anew for each command, so the check below shows whether this run wrote through
        // the link.
        writeFile("target", "the link's target");
        std::remove(file.c_str());
        ASSERT_EQ(symlink("target", file.c_str()), 0);
        auto run = runFieldcheck(command + file);
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(readFile("target"), "the link's target");
        const std::string written = readFile(file);
        EXPECT_FALSE(written.empty());
        EXPECT_FALSE(fileExists(file + ".part"));

        // A directory with something in it cannot be cleared away by a plain unlink or rmdir, so
        // the name stays taken.
        makeDirs(file + ".part/x");  // the part cannot be made
        run = runFieldcheck(command + file);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.lines().back(), file + ": File exists") << run.output;
        EXPECT_EQ(readFile(file), written);
        std::filesystem::remove_all(file + ".part");

        run = runFieldcheck(std::string(command) + "/nonexistent/" + file);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.lines().back(), "/nonexistent/" + file + ": No such file or directory") << run.output;
    }

    SmallDisk disk(dir.path() + "/disk", "64k");
    // Skipping here loses only the full-disk part; the checks above have already run.
    if (!disk.whyNot().empty())
        GTEST_SKIP() << "the full disk: " << disk.whyNot();
    // These must be in place before fill() takes the remaining space.
    writeFile("disk/out.txt", "the earlier route");
    writeFile("disk/out.png", "the earlier picture");
    disk.fill();
    for (const char* file : {"disk/out.txt", "disk/out.png"}) {
        const std::string command = std::string(file).find(".txt") != std::string::npos ? "route --out " : "draw --out ";
        const auto run = runFieldcheck(command + file);
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_EQ(run.lines().back(), std::string(file) + ": No space left on device") << run.output;
        EXPECT_FALSE(fileExists(std::string(file) + ".part"));
    }
    EXPECT_EQ(readFile("disk/out.txt"), "the earlier route");
    EXPECT_EQ(readFile("disk/out.png"), "the earlier picture");
}

}  // namespace
