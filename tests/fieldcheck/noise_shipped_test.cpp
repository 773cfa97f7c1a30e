// The shipped route, as a person would play it: every leg of the committed
// docs/route.txt tried 400 times with each of its jump and direction presses
// moved by up to three frames either way. The route must still win on the
// map. The level aims at every leg landing nine times in ten and a whole run
// expecting at most one miss (fieldcheck noise fails below that); the level
// as shipped is not there yet (its notes have the figures), so this test
// holds it to what it reaches now: no leg under 70 %, at most 2.5 misses a
// run. Raise the bounds as legs are widened. The run prints the legs that
// miss at all, with their rooms, and those under the aim.
//
// All legs fit easily (about 80,000 tries, some seconds on two workers), so
// the time goes into tries: with 400 a leg that truly lands 95 % of the time
// all but never reads under 90 %, where with 40 it would one time in fourteen.
#include "tests/fieldcheck/tool_run.h"
#include "tests/support/fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

using namespace testing_support;
using namespace fieldcheck_test;
namespace fs = std::filesystem;

namespace {

constexpr int kAimPercent = 90;     // what fieldcheck noise asks of each leg
constexpr int kFloorPercent = 70;   // what the shipped level must keep
constexpr double kMostMisses = 2.5; // expected misses of a whole run, at most

TEST(ShippedRoute, NoLegLandsLessOftenThanTheShippedLevelDoesWithThePressesOff)
{
    const std::string source = QUORVIX_SOURCE_DIR;
    const std::string route = source + "/docs/route.txt";
    if (!fs::exists(source + "/resource/dat/field.dat") || !fs::exists(route))
        GTEST_SKIP() << "no shipped map or route yet";
    ScratchDir dir;
    fs::create_directory_symlink(source + "/resource", "resource");
    fs::create_directories("assets");
    fs::create_directory_symlink(source + "/assets/level", "assets/level");  // the room names
    const auto run = runFieldcheck("noise --route '" + route + "' --shift 3 --tries 400 --seed 1 --workers 2");
    ASSERT_FALSE(run.lines().empty()) << run.output;
    // The legs that miss at all, for the log; those under the aim and the floor.
    std::string underAim, underFloor;
    for (const std::string& line : run.lines()) {
        const std::size_t rate = line.rfind(" land (");
        if (line.rfind("leg ", 0) != 0 || rate == std::string::npos || line.find("(100 %)") != std::string::npos)
            continue;
        std::printf("%s\n", line.c_str());
        const int percent = std::stoi(line.substr(rate + 7));
        if (percent < kAimPercent)
            underAim += line + "\n";
        if (percent < kFloorPercent)
            underFloor += line + "\n";
    }
    const std::string summary = run.lines().back();
    std::printf("%s\nunder %d %%:\n%s", summary.c_str(), kAimPercent, underAim.c_str());
    // A route made for another map replays short and would be measured short.
    bool whole = false;
    for (const std::string& line : run.lines())
        whole = whole || line.rfind("the route takes 20 items, the ending from frame ", 0) == 0;
    EXPECT_TRUE(whole) << "docs/route.txt does not win on this map: make it again (fieldcheck route)\n" << run.output;
    // Status 1 is the tool's verdict on the aim; anything else is a failure to run.
    ASSERT_TRUE(run.status == 0 || run.status == 1) << run.output;
    EXPECT_EQ(underFloor, "") << "legs under " << kFloorPercent << " %";
    const std::size_t misses = summary.find("expected misses ");
    ASSERT_NE(misses, std::string::npos) << summary;
    EXPECT_LE(std::stod(summary.substr(misses + 16)), kMostMisses) << summary;
}

}  // namespace
