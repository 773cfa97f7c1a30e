// Every file the game reads, damaged in turn: missing, empty, cut to half its
// length, or the same length of random bytes. The game must end with its
// loader's one line in run.log and on standard output and exit status 0, or
// start and play on as if nothing were wrong; never crash, hang or trip a
// sanitizer. Files read at start-up are tried on the real game binary;
// the music and the map, read only once a scene starts them, through the
// replay tool, which presses z on the title and in the opening.
#include "tests/reliability/run_program.h"
#include "tests/support/fixture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <tuple>

namespace fs = std::filesystem;
using reliability::ProgramResult;
using reliability::ProgramRun;
using reliability::readBytes;

namespace {

enum class Damage { Missing, Empty, Half, Random };
enum class Outcome {
    Fails,   // ends with the loader's failure
    Runs,    // starts and plays on
    Either,  // one of the two, depending on what the loader makes of the bytes
};

struct AssetFile {
    const char* path;     // under the working folder
    const char* failure;  // how the loader's failure starts
    bool laterScene;      // read when a scene starts it, not at start-up
    Outcome missing, empty;  // damaged halves and random bytes may go either way
};

const AssetFile kFiles[] = {
    {"resource/image/tuk.bmp", "Yarn_loadBMP: ", false, Outcome::Fails, Outcome::Fails},
    {"resource/image/field.bmp", "Yarn_loadBMP: ", false, Outcome::Fails, Outcome::Fails},
    {"resource/image/msg.bmp", "Yarn_loadBMP: ", false, Outcome::Fails, Outcome::Fails},
    {"resource/sound/heal.wav", "Yarn_loadWAV: ", false, Outcome::Fails, Outcome::Fails},
    {"resource/sound/itemget.wav", "Yarn_loadWAV: ", false, Outcome::Fails, Outcome::Fails},
    {"resource/sound/itemget2.wav", "Yarn_loadWAV: ", false, Outcome::Fails, Outcome::Fails},
    {"resource/sound/damage.wav", "Yarn_loadWAV: ", false, Outcome::Fails, Outcome::Fails},
    {"resource/sound/jump.wav", "Yarn_loadWAV: ", false, Outcome::Fails, Outcome::Fails},
    // A glyph that is not there is simply a character the font lacks.
    {"resource/font/48.bmp", "loadFont: ", false, Outcome::Runs, Outcome::Fails},
    // The window icon is optional: whatever is wrong with it, the game starts.
    {"resource/yarn.bmp", "", false, Outcome::Runs, Outcome::Runs},
    {"resource/sound/tuk2.ogg", "Yarn_playBgm: ", true, Outcome::Fails, Outcome::Fails},
    {"resource/sound/tuk1.ogg", "Yarn_playBgm: ", true, Outcome::Fails, Outcome::Fails},
    // An empty map is an empty world, no error.
    {"resource/dat/field.dat", "resource/dat/field.dat: ", true, Outcome::Fails, Outcome::Runs},
};

const char* damageName(Damage d);

// Names the damage in gtest's messages.
void PrintTo(Damage d, std::ostream* out)
{
    *out << damageName(d);
}

const char* damageName(Damage d)
{
    switch (d) {
    case Damage::Missing: return "Missing";
    case Damage::Empty: return "Empty";
    case Damage::Half: return "Half";
    case Damage::Random: return "Random";
    }
    return "?";
}

Outcome expected(const AssetFile& file, Damage damage)
{
    if (std::string(file.failure).empty())
        return Outcome::Runs;
    switch (damage) {
    case Damage::Missing: return file.missing;
    case Damage::Empty: return file.empty;
    default: return Outcome::Either;
    }
}

// The shipped resource/ as links, so a case can replace one file of it.
void linkShippedResources(const fs::path& shipped, const fs::path& target)
{
    fs::create_directories(target);
    for (const auto& entry : fs::recursive_directory_iterator(shipped)) {
        const fs::path to = target / fs::relative(entry.path(), shipped);
        if (entry.is_directory())
            fs::create_directories(to);
        else
            fs::create_symlink(fs::absolute(entry.path()), to);
    }
}

void damageFile(const fs::path& file, Damage damage, const std::string& original)
{
    fs::remove(file);
    if (damage == Damage::Missing)
        return;
    std::string bytes;
    if (damage == Damage::Half) {
        bytes = original.substr(0, original.size() / 2);
    } else if (damage == Damage::Random) {
        std::mt19937 random(20071);  // the same bytes on every run
        bytes.resize(original.size());
        for (char& c : bytes)
            c = char(random() & 0xFF);
    }
    std::ofstream(file, std::ios::binary) << bytes;
}

// A recording that starts a game: z on the title, z in the opening, then
// plenty of frames of play.
constexpr const char* kIntoPlay = ".*10\nz\n.*10\nz\n.*200\n";

class DamagedAsset : public testing::TestWithParam<std::tuple<int, Damage>> {};

TEST_P(DamagedAsset, EndsWithItsLoadersLineOrPlaysOn)
{
    const AssetFile& file = kFiles[std::get<0>(GetParam())];
    const Damage damage = std::get<1>(GetParam());
    const fs::path shipped = fs::path(QUORVIX_SOURCE_DIR) / "resource";
    const fs::path original = fs::path(QUORVIX_SOURCE_DIR) / file.path;
    if (!fs::is_regular_file(original))
        GTEST_SKIP() << original.string() << " is not shipped yet";
#ifndef QUORVIX_REPLAY_TOOL
    if (file.laterScene)
        GTEST_SKIP() << "needs quorvix-replay, which this build leaves out";
#endif

    testing_support::ScratchDir scratch;
    const fs::path folder = fs::path(scratch.path()) / "game";
    fs::create_directories(folder);
    linkShippedResources(shipped, folder / "resource");
    damageFile(folder / file.path, damage, readBytes(original.string()));
    std::ofstream(folder / "run.log") << "left by the previous run\n";

    ProgramRun run;
    run.folder = folder.string();
    run.env = {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}};
    if (file.laterScene) {
        std::ofstream(folder / "into_play.rec") << kIntoPlay;
#ifdef QUORVIX_REPLAY_TOOL
        run.argv = {QUORVIX_REPLAY_TOOL, "--input", "into_play.rec"};
#endif
    } else {
        run.argv = {QUORVIX_GAME_BINARY};
        run.stopOnceStarted = true;
    }
    const ProgramResult result = runProgram(run);
    const std::string what = std::string(file.path) + " " + damageName(damage) + ": ";

    ASSERT_FALSE(reliability::hasSanitizerReport(result.err)) << what << result.err;
    ASSERT_FALSE(result.timedOut) << what << "still running after " << run.timeoutSeconds << " s";
    ASSERT_EQ(result.signal, 0) << what << "ended by signal " << result.signal << "\n" << result.err;

    // What the run ended with: the failure's line, or the sign of a normal run.
    std::string line;
    bool failed = false;
    if (file.laterScene) {
        // The replay tool ends on a game failure with its line and status 1;
        // after a whole run it sums it up and exits with 0.
        std::string last = result.err;
        while (!last.empty() && last.back() == '\n')
            last.pop_back();
        last = last.substr(last.rfind('\n') == std::string::npos ? 0 : last.rfind('\n') + 1);
        EXPECT_EQ(readBytes((folder / "run.log").string()), "left by the previous run\n")
            << what << "the replay tool touched run.log";
        const std::string prefix = "quorvix-replay: ";
        ASSERT_EQ(last.rfind(prefix, 0), 0u) << what << result.err;
        line = last.substr(prefix.size());
        failed = result.exitStatus == 1;
        if (!failed) {
            ASSERT_EQ(result.exitStatus, 0) << what << result.err;
            EXPECT_NE(line.find(", scene 2,"), std::string::npos) << what << "the game did not get into play: " << line;
        }
    } else {
        EXPECT_EQ(result.exitStatus, 0) << what << result.howItEnded() << "\n" << result.err;
        const std::string log = readBytes((folder / "run.log").string());
        ASSERT_FALSE(log.empty()) << what << "run.log is empty";
        ASSERT_EQ(log.find('\n'), log.size() - 1) << what << "run.log is not one line: " << log;
        line = log.substr(0, log.size() - 1);
        EXPECT_EQ(result.out, log) << what << "standard output differs from run.log";
        failed = line != "dYarn system quit.";
    }

    const Outcome want = expected(file, damage);
    if (failed) {
        EXPECT_NE(want, Outcome::Runs) << what << "the game should have started, but ended with: " << line;
        EXPECT_EQ(line.rfind(file.failure, 0), 0u) << what << "not the loader's line: " << line;
        if (std::string(file.failure) == "Yarn_loadWAV: ") {
            const std::string tail = std::string(" (") + file.path + ")";
            EXPECT_TRUE(line.size() > tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0)
                << what << "the line does not end with the file: " << line;
        }
    } else {
        EXPECT_NE(want, Outcome::Fails) << what << "the game went on instead of failing";
    }
    std::cout << what << (failed ? "ended with \"" + line + "\"" : std::string("played on")) << "\n";
}

std::string caseName(const testing::TestParamInfo<DamagedAsset::ParamType>& info)
{
    std::string name = kFiles[std::get<0>(info.param)].path + std::string("_") + damageName(std::get<1>(info.param));
    name = name.substr(std::string("resource/").size());
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(EveryFile, DamagedAsset,
                         testing::Combine(testing::Range(0, int(std::size(kFiles))),
                                          testing::Values(Damage::Missing, Damage::Empty, Damage::Half,
                                                          Damage::Random)),
                         caseName);

}  // namespace
