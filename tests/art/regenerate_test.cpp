// The generator turns the sources under assets/art into exactly the committed
// files, and a broken source stops it with one line and no files written.
#include "tests/art/shipped_art.h"
#include "tests/support/fixture.h"
#include "tests/support/run_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>


namespace fs = std::filesystem;
using testing_support::readFile;

namespace {

// Runs artgen; returns its exit status and leaves its error text in `err`.
int runArtgen(const std::string& sources, const std::string& out, std::string& err)
{
    const testing_support::ProgramResult run = testing_support::runProgram({ARTGEN_PATH, sources, out});
    err = run.err;
    return run.exitStatus;
}

// The set sorts the names, since a directory listing comes in no fixed order, so two folders can
// be compared whole. A folder that does not exist throws, and gtest reports that as a failure.
std::set<std::string> fontNames(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.insert(e.path().filename().string());
    return names;
}

// Each path holds under both the output folder and the shipped one. Glyphs are not named here
// because the test finds them by listing the font folder.
const char* const kPictures[] = {"image/field.bmp", "image/tuk.bmp", "image/msg.bmp", "yarn.bmp"};

TEST(Artgen, RemakesTheCommittedFilesByteForByte)
{
    testing_support::ScratchDir dir;
    std::string err;
    ASSERT_EQ(runArtgen(std::string(QUORVIX_SOURCE_DIR) + "/assets/art", "out", err), 0) << err;
    const fs::path shipped = art_test::shippedResources();
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing whole binary files, as EXPECT_EQ
    // would.
    for (const char* file : kPictures)
        EXPECT_TRUE(readFile(fs::path("out") / file) == readFile(shipped / file))
            << file << " differs from the generator's; run the regenerate-art target";
    // Equal name sets come first: the loop below walks only the shipped names, so a glyph that the
    // generator alone writes would go unnoticed there.
    ASSERT_EQ(fontNames("out/font"), fontNames(shipped / "font"));
    for (const std::string& name : fontNames(shipped / "font"))
        EXPECT_TRUE(readFile(fs::path("out/font") / name) == readFile(shipped / "font" / name))
            << "font/" << name << " differs from the generator's";
}

TEST(Artgen, ShippedPicturesAreUncompressedBmpsOfOnePixelFormat)
{
    struct Expect {
        const char* file;
        int w, h;
    };
    // Compression starts at -1 because 0 is a valid value, BI_RGB; -1 means no picture has been
    // read yet.
    int bitsOfAll = 0, compressionOfAll = -1;
    for (const Expect& e : {Expect{"image/field.bmp", 496, 64}, Expect{"image/tuk.bmp", 96, 32},
                            Expect{"image/msg.bmp", 512, 1920}, Expect{"yarn.bmp", 32, 32},
                            Expect{"font/48.bmp", -1, -1}}) {
        int w = 0, h = 0, bits = 0, compression = -1;
        ASSERT_TRUE(art_test::bmpHeaderSize(art_test::shippedResources() + "/" + e.file, w, h, bits,
                                            compression))
            << e.file << " has no BITMAPINFOHEADER";
        // The glyph is listed with -1 for its size, so only its pixel format is checked.
        if (e.w > 0) {
            EXPECT_EQ(w, e.w) << e.file;
            EXPECT_EQ(h, e.h) << e.file;
        }
        // BI_RGB or BI_BITFIELDS: plain pixels, never run-length coded.
        EXPECT_TRUE(compression == 0 || compression == 3) << e.file;
        EXPECT_TRUE(bits == 24 || bits == 32) << e.file;
        // The first picture sets the format that the later ones must match.
        if (compressionOfAll < 0)
            bitsOfAll = bits, compressionOfAll = compression;
        EXPECT_EQ(bits, bitsOfAll) << e.file << ": every picture comes from the one writer";
        EXPECT_EQ(compression, compressionOfAll) << e.file;
    }
}

TEST(Artgen, ABrokenSourceStopsWithOneLineAndWritesNothing)
{
    testing_support::ScratchDir dir;
    // The sources are copied so that the broken sprite goes into the scratch folder and not into
    // the source tree.
    fs::copy(std::string(QUORVIX_SOURCE_DIR) + "/assets/art", "art", fs::copy_options::recursive);
    // A sprite whose second grid row is one pixel short.
    std::ofstream("art/tiles.txt", std::ios::binary | std::ios::app) << "\nsprite broken\nKK\nK\n";

    // The temporary stream above closes at the end of its statement, so the broken sprite is on
    // disk before the generator starts.
    std::string err;
    EXPECT_EQ(runArtgen("art", "out", err), 1);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("tiles.txt:"), std::string::npos) << err;
    // Not even the output folder may appear, though the rest of the sources are the committed
    // ones.
    EXPECT_FALSE(fs::exists("out"));
}

}  // namespace
