// soundgen, run as the build runs it: the committed sound files are exactly
// what the committed sources make, and a mistake in a source stops it with
// one line that names the file and line.
#include "dir_ovir/flow/resources.h"
#include "tests/support/fixture.h"
#include "tests/support/run_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>

using testing_support::readFile;
using testing_support::ScratchDir;
using testing_support::writeFile;

namespace {

const std::string kSources = std::string(QUORVIX_SOURCE_DIR) + "/assets/sound";
// The mistake test copies all of these and edits one, so the mistake is the only difference from
// the committed sources.
const char* const kSourceFiles[] = {"effects.txt", "tuk1.txt", "tuk2.txt"};

// Runs soundgen; its exit status, with what it wrote to standard error.
int runSoundgen(const std::string& sources, const std::string& output, std::string& errors)
{
    const testing_support::ProgramResult run = testing_support::runProgram({SOUNDGEN_PATH, sources, output});
    errors = run.err;
    return run.exitStatus;
}

}  // namespace

TEST(Soundgen, RemakesTheCommittedFilesByteForByte)
{
    ScratchDir dir;
    testing_support::makeDirs("out");
    std::string errors;
    // Stops here on failure, or each file below would add a complaint of its own and bury the
    // message from soundgen.
    ASSERT_EQ(runSoundgen(kSources, dir.path() + "/out", errors), 0) << errors;
    // Every effect and music file of the game's list.
    for (const Resource& r : kResources) {
        if (r.kind != ResourceKind::Effect && r.kind != ResourceKind::Music)
            continue;
        // The output folder is flat, so only the last part of the path counts:
        // resource/sound/jump.wav is compared with out/jump.wav.
        const std::string name = std::filesystem::path(r.file).filename().string();
        const std::string made = readFile(dir.path() + "/out/" + name);
        const std::string committed = readFile(std::string(QUORVIX_SOURCE_DIR) + "/" + r.file);
        // readFile gives an empty string for a file it cannot read, so two unreadable files would
        // pass as equal without this. The comparison below is a plain == so that a difference does
        // not print whole binary files.
        EXPECT_FALSE(made.empty()) << name;
        // On a difference: `ninja regenerate-sound` rewrites resource/sound.
        EXPECT_TRUE(made == committed) << name << " differs from what assets/sound makes";
    }
}

// One edit to one committed source. The name becomes part of the test's name, where GoogleTest
// takes only letters, digits and underscores.
struct BrokenSource {
    const char* name;
    const char* file;
    const char* find;      // first occurrence is replaced...
    const char* replace;   // ...by this
    const char* message;   // expected in the one line of failure
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BrokenSource. With it a failure shows the edit instead of raw bytes.
void PrintTo(const BrokenSource& broken, std::ostream* out)
{
    *out << broken.file << ": " << broken.find << " -> " << broken.replace;
}

class SoundgenSourceMistake : public ::testing::TestWithParam<BrokenSource> {};

TEST_P(SoundgenSourceMistake, StopsWithOneLineNamingFileAndLine)
{
    const BrokenSource& broken = GetParam();
    ScratchDir dir;
    testing_support::makeDirs("src");
    testing_support::makeDirs("out");
    int line = 0;
    for (const char* name : kSourceFiles) {
        std::string text = readFile(kSources + "/" + name);
        if (std::string(name) == broken.file) {
            const std::size_t at = text.find(broken.find);
            // If the source is edited so that the text is gone, the test fails here instead of
            // running soundgen on a source with no mistake.
            ASSERT_NE(at, std::string::npos) << broken.find;
            line = 1 + int(std::count(text.begin(), text.begin() + std::ptrdiff_t(at), '\n'));
            text.replace(at, std::string(broken.find).size(), broken.replace);
        }
        writeFile("src/" + std::string(name), text);
    }
    std::string errors;
    EXPECT_EQ(runSoundgen(dir.path() + "/src", dir.path() + "/out", errors), 1);
    const std::string where = dir.path() + "/src/" + broken.file + ":" + std::to_string(line) + ": ";
    // rfind from position 0 can match only at the start, so this is a test of the prefix.
    EXPECT_EQ(errors.rfind("soundgen: " + where, 0), 0u) << errors;
    EXPECT_NE(errors.find(broken.message), std::string::npos) << errors;
    // One newline in all means one line of failure, with no follow-up errors after the first.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
}

// The ticks after the colons explain the bar messages. The edited bar in tuk1 adds up to 14
// instead of 12, so its bar line falls at tick 2 of the next bar; f2:11 stops one short, at tick
// 11. The search takes the first match in a file, so an earlier line with the same text would move
// the mistake there.
INSTANTIATE_TEST_SUITE_P(
    Sources, SoundgenSourceMistake,
    ::testing::Values(
        BrokenSource{"BarTooLong", "tuk1.txt", "e5:4 a5:2 b5:2 c6:4", "e5:4 a5:2 b5:2 c6:6", "bar line at tick 2"},
        BrokenSource{"UnknownNote", "tuk2.txt", "c5:4 f5:4 g5:4", "c5:4 h5:4 g5:4", "not a note name: h5"},
        BrokenSource{"TickOffTheSampleGrid", "tuk1.txt", "tempo 126", "tempo 127", "not a whole number of samples"},
        BrokenSource{"BarTooShort", "tuk2.txt", "bass   | f2:12 |", "bass   | f2:11 |", "bar line at tick 11"},
        BrokenSource{"MisspeltKey", "effects.txt", "duty=0.25", "dutty=0.25", "unknown key: dutty"},
        BrokenSource{"NotAPitch", "effects.txt", "from=d4", "from=d4x", "not a number: d4x"}),
    [](const ::testing::TestParamInfo<BrokenSource>& param) {
        return std::string(param.param.name);
    });
