// Frames of the game drawn with its own pictures and font, compared pixel for
// pixel with the images committed in tests/replay/golden/. The cases are
// listed in golden/frames.txt; scripts/regen-golden.sh rewrites the images
// on purpose after a change of the art or the map.
#include "tests/replay/harness.h"
#include "tests/replay/image_compare.h"
#include "tests/support/fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;
using namespace replay_test;
using testing_support::fileExists;
using testing_support::readFile;

namespace {

std::string goldenDir()
{
    return sourcePath("tests/replay/golden");
}

struct GoldenCase {
    std::string name;
    std::string frame;
    std::vector<std::string> args;
    bool shippedMap = false;
};

std::vector<GoldenCase> goldenCases()
{
    std::vector<GoldenCase> cases;
    for (const std::string& line : splitLines(readFile(goldenDir() + "/frames.txt"))) {
        std::istringstream in(line);
        GoldenCase c;
        if (!(in >> c.name >> c.frame) || c.name[0] == '#')
            continue;
        bool mapGiven = false, fromPlay = false;
        for (std::string word; in >> word;) {
            c.args.push_back(word);
            if (word == "--map" || word == "--input") {
                mapGiven = mapGiven || word == "--map";
                if (in >> word)
                    c.args.push_back(goldenDir() + "/" + word);
            } else if (word == "play" && c.args.size() > 1 && c.args[c.args.size() - 2] == "--from") {
                fromPlay = true;
            }
        }
        c.shippedMap = fromPlay && !mapGiven;
        cases.push_back(c);
    }
    return cases;
}

void PrintTo(const GoldenCase& c, std::ostream* out)
{
    *out << c.name << " frame " << c.frame;
}

void writeBmp24Sized(const std::string& file, int w, int h)
{
    testing_support::writeBmp24(file, w, h, [](int, int) -> testing_support::Rgb { return 0xFFFFFF; });
}

class Golden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(Golden, FrameMatchesTheCommittedImage)
{
    const GoldenCase& c = GetParam();
    const bool regenerate = std::getenv("QUORVIX_REGEN_GOLDEN") != nullptr;
    const std::string golden = goldenDir() + "/" + c.name + ".bmp";
    if (!shippedPicturesPresent())
        GTEST_SKIP() << "the game's pictures or font are not in resource/ yet";
    if (c.shippedMap && !shippedMapPresent())
        GTEST_SKIP() << "the game's map is not in resource/dat/ yet";
    if (!regenerate && !fileExists(golden))
        GTEST_SKIP() << golden << " is not there yet: scripts/regen-golden.sh makes it";

    testing_support::ScratchDir dir;
    useShippedResources();
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--shot", c.frame + ":frame.bmp"});
    const ToolRun run = runTool(args);
    ASSERT_EQ(run.status, 0) << run.errors;
    if (regenerate) {
        fs::copy_file("frame.bmp", golden, fs::copy_options::overwrite_existing);
        return;
    }
    const std::string diff = failurePath("golden-" + c.name + ".diff.bmp");
    const ImageComparison result = compareFrames("frame.bmp", golden, diff);
    if (!result.same) {
        const std::string actual = failurePath("golden-" + c.name + ".actual.bmp");
        fs::copy_file("frame.bmp", actual, fs::copy_options::overwrite_existing);
        ADD_FAILURE() << c.name << " (frame " << c.frame << "): " << result.message << "\n  the frame drawn is in "
                      << actual;
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, Golden, ::testing::ValuesIn(goldenCases()),
                         [](const ::testing::TestParamInfo<GoldenCase>& param) { return param.param.name; });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Golden);

// Copies a frame, changes one pixel of the copy by the lowest bit of blue and
// expects the comparison to fail on exactly that pixel.
void expectOneChangedPixelCaught(const std::string& frame)
{
    fs::copy_file(frame, "changed.bmp", fs::copy_options::overwrite_existing);
    ASSERT_TRUE(compareFrames(frame, "changed.bmp", "").same);
    const long drawn = readPixel(frame, 217, 93);
    ASSERT_GE(drawn, 0);
    const unsigned changed = unsigned(drawn) ^ 1u;
    ASSERT_TRUE(setPixel("changed.bmp", 217, 93, changed));
    const ImageComparison result = compareFrames(frame, "changed.bmp", "diff.bmp");
    EXPECT_FALSE(result.same);
    EXPECT_EQ(result.message.rfind("1 pixels differ; the first is (217, 93): " + hexColour(unsigned(drawn))
                                       + ", expected " + hexColour(changed), 0),
              0u)
        << result.message;
    EXPECT_EQ(readPixel("diff.bmp", 217, 93), 0xFF0000) << "the difference is marked in red";
}

// The comparison itself must catch the smallest change there is: on a
// committed golden frame when there is one, and on a frame of the test
// fixture in any case.
TEST(GoldenComparison, OneChangedPixelIsCaughtAndNamed)
{
    testing_support::ScratchDir dir;
    const std::string golden = goldenDir() + "/title.bmp";
    if (fileExists(golden))
        expectOneChangedPixelCaught(golden);

    useFixtureResources();
    const std::string map = sourcePath("tests/replay/cases/walk_item.map");
    const ToolRun run = runTool({"--from", "play", "--map", map, "--frames", "2", "--shot", "1:frame.bmp"});
    ASSERT_EQ(run.status, 0) << run.errors;
    expectOneChangedPixelCaught("frame.bmp");

    // A frame of another size, or none at all, is no match either.
    writeBmp24Sized("small.bmp", 319, 240);
    EXPECT_EQ(compareFrames("small.bmp", "frame.bmp", "").message, "size 319x240, expected 320x240");
    EXPECT_EQ(compareFrames("frame.bmp", "missing.bmp", "").message.rfind("cannot read missing.bmp", 0), 0u);
}

}  // namespace
