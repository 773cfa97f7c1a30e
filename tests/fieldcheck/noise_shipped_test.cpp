// The shipped route, as a person would play it: every leg of the committed
// docs/route.txt tried 400 times with each of its jump and direction presses
// moved by up to three frames either way. The route must still win on the
// map, every leg land at least nine times in ten, and a whole run expect at
// most one miss. The run prints the legs that miss at all, with their rooms.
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

TEST(ShippedRoute, EveryLegLandsNineTimesInTenWithThePressesOff)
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
    // The legs that miss at all, for the log; those under 90 % for the failure.
    std::string under;
    for (const std::string& line : run.lines()) {
        const std::size_t rate = line.rfind(" land (");
        if (line.rfind("leg ", 0) != 0 || rate == std::string::npos || line.find("(100 %)") != std::string::npos)
            continue;
        std::printf("%s\n", line.c_str());
        if (std::stoi(line.substr(rate + 7)) < 90)
            under += line + "\n";
    }
    std::printf("%s\n", run.lines().back().c_str());
    // A route made for another map replays short and would be measured short.
    bool whole = false;
    for (const std::string& line : run.lines())
        whole = whole || line.rfind("the route takes 20 items, the ending from frame ", 0) == 0;
    EXPECT_TRUE(whole) << "docs/route.txt does not win on this map: make it again (fieldcheck route)\n" << run.output;
    EXPECT_EQ(run.status, 0) << under << run.lines().back();
}

}  // namespace
