// quorvix-replay as a user meets it: its input format, its refusals, its
// failures and what it writes.
#include "tests/replay/harness.h"
#include "tests/support/fixture.h"
#include "tools/replay/options.h"
#include "tools/replay/recording.h"
#include "tools/replay/replay.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

using namespace replay_test;
using testing_support::fileExists;
using testing_support::readFile;
using testing_support::ScratchDir;
using testing_support::writeFile;

namespace {

// The summary line; a sanitizer may add its own report after it.
std::string firstLine(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

std::string keysOf(const replay::RecordingParse& parsed)
{
    std::string out;
    for (const std::uint8_t keys : parsed.frames)
        out += replay::recordedKeysText(keys) + " ";
    return out;
}

TEST(RecordingText, ReadsFramesCommentsAndRepeats)
{
    const struct {
        const char* text;
        const char* frames;
    } cases[] = {
        {"", ""},
        {"z\n.\nR\n", "z . R "},
        {"Rz\nzR\nLRDsz\n", "zR zR zsLRD "},
        {"# a comment\n\n  z  \r\n\t.\t\n", "z . "},
        {"R*3\nz * 2 # jump twice\n", "R R R z z "},
        {"D", "D "},
        {".*2\r\n", ". . "},
        {"zz\n", "z "},
    };
    for (const auto& c : cases) {
        const replay::RecordingParse parsed = replay::parseRecording(c.text);
        EXPECT_TRUE(parsed.ok()) << c.text << ": " << parsed.error;
        EXPECT_EQ(keysOf(parsed), c.frames) << c.text;
    }
}

TEST(RecordingText, RefusesBadLinesNamingTheFirst)
{
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"z\nx\n", "line 2: unknown key 'x' (keys are z s L R D, or . for none)"},
        {"Z\n", "line 1: unknown key 'Z' (keys are z s L R D, or . for none)"},
        {"\n\nz.\n", "line 3: '.' stands alone for no key"},
        {"r\xff\n", "line 1: unknown key 'r' (keys are z s L R D, or . for none)"},
        {"R\xff\n", "line 1: unknown key byte 0xff (keys are z s L R D, or . for none)"},
        {"*3\n", "line 1: no keys before '*' (use . for none)"},
        {"R*\n", "line 1: '*' needs a frame count after it"},
        {"R*0\n", "line 1: frame count after '*' must be 1 or more"},
        {"R*2x\n", "line 1: bad frame count after '*': 'x'"},
        {"R*99999999999999999999\n", "line 1: frame count after '*' is too large"},
        {"R*9000000\nz*2000000\n", "line 2: the recording is longer than 10000000 frames"},
    };
    for (const auto& c : cases) {
        const replay::RecordingParse parsed = replay::parseRecording(c.text);
        EXPECT_EQ(parsed.error, c.error) << c.text;
        EXPECT_TRUE(parsed.frames.empty()) << c.text;
    }
}

TEST(ReplayTool, RefusesBadOptionsAndInputWithOneLineAndStatus2)
{
    ScratchDir dir;
    useFixtureResources();
    writeFile("bad.rec", "z\nq\n");
    writeFile("good.rec", "z\n.\n");
    // None of these may block or be read whole: a FIFO with no writer, an
    // endless device, a hole of 1 GB.
    ASSERT_EQ(mkfifo("fifo.rec", 0644), 0);
    ASSERT_EQ(symlink("/dev/zero", "zero.rec"), 0);
    writeFile("huge.rec", "");
    ASSERT_EQ(truncate("huge.rec", off_t(1) << 30), 0);
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--fast"}, "unknown option --fast"},
        {{"--input"}, "--input needs a value"},
        {{"--input", "bad.rec"}, "bad.rec: line 2: unknown key 'q'"},
        {{"--input", "missing.rec"}, "cannot read the input missing.rec: No such file or directory"},
        {{"--input", "fifo.rec"}, "cannot read the input fifo.rec: not a regular file"},
        {{"--input", "zero.rec"}, "cannot read the input zero.rec: not a regular file"},
        {{"--input", "huge.rec"}, "cannot read the input huge.rec: longer than 33554432 bytes"},
        {{"--map", "fifo.rec"}, "cannot read the map fifo.rec: not a regular file"},
        {{"--from", "ending"}, "--from takes title or play, not ending"},
        {{"--frames", "ten"}, "--frames is not a frame number: ten"},
        {{"--frames", "-1"}, "--frames is not a frame number: -1"},
        {{"--map", "nowhere.dat"}, "cannot read the map nowhere.dat: No such file or directory"},
        {{"--trace-file", ""}, "--trace-file needs a file name"},
        {{"--input", "good.rec", "--shot", "2:late.bmp"}, "--shot frame 2 is out of range: the run has 2 frames"},
        {{"--frames", "5", "--shot", "frame.bmp"}, "--shot takes K:FILE.bmp, not frame.bmp"},
        {{"--frames", "5", "--shot", "1:a.bmp", "--no-draw"}, "--shot needs the frames drawn"},
        // Holding a frame is for the page's paced session only.
        {{"--frames", "5", "--hold", "2"}, "unknown option --hold"},
    };
    for (const auto& c : cases) {
        const ToolRun run = runTool(c.args);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
        EXPECT_EQ(splitLines(run.errors).size(), 1u) << run.errors;
        EXPECT_EQ(run.trace, "");
    }
}

// The trace's float text, worked out without a long double parse, must be
// the text of the plain rule: the fewest digits from 6 up that strtof reads
// back as the same float.
TEST(ShortestFloat, IsTheFewestDigitsThatReadBackExactly)
{
    const auto plain = [](float value) {
        char text[32];
        for (int digits = 6; digits <= 9; ++digits) {
            std::snprintf(text, sizeof text, "%.*g", digits, double(value));
            if (std::strtof(text, nullptr) == value)
                break;
        }
        return std::string(text);
    };
    std::vector<float> values = {0.0f, -0.0f, 1.0f, -2.5f, 0.1f, 0.3f, 1200.0f, 16777216.0f,
                                 123456.789f, 1e-7f, 9.99999e-5f, 3.4028235e38f, 1.17549435e-38f,
                                 1e-45f, 1e22f, 1e23f, 2047.9999f, 97.29529f, 1.7881894f};
    for (const float v : std::vector<float>(values)) {
        values.push_back(std::nextafterf(v, INFINITY));
        values.push_back(std::nextafterf(v, -INFINITY));
    }
    std::mt19937 random(17);
    for (int i = 0; i < 50000; ++i) {
        // Any finite float, and many in the range of world coordinates.
        std::uint32_t bits = random();
        float v = 0;
        std::memcpy(&v, &bits, sizeof v);
        if (std::isfinite(v))
            values.push_back(v);
        values.push_back(float(random() % 4096000) / 1000.0f - 2048.0f);
    }
    for (const float v : values)
        ASSERT_EQ(replay::shortestFloat(v), plain(v)) << "bits of " << plain(v);
}

// The page's session reads the tool's options plus --hold K.
TEST(ReplayOptions, HoldIsAFrameOfTheRunThatIsDrawn)
{
    const struct {
        std::vector<std::string> args;
        const char* error;  // "" when the options are accepted
    } cases[] = {
        {{"--frames", "5", "--hold", "4"}, ""},
        {{"--frames", "5", "--hold", "5"}, "--hold frame 5 is out of range: the run has 5 frames"},
        {{"--frames", "5", "--hold", "x"}, "--hold is not a frame number: x"},
        {{"--frames", "5", "--hold", "1", "--no-draw"}, "--hold needs the frames drawn: drop --no-draw"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> words = {"quorvix"};
        words.insert(words.end(), c.args.begin(), c.args.end());
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        try {
            const replay::ReplayOptions options = replay::parseArguments(int(argv.size()), argv.data(), true);
            EXPECT_STREQ(c.error, "");
            EXPECT_TRUE(options.holdGiven);
            EXPECT_EQ(options.hold, 4u);
        } catch (const replay::UsageError& error) {
            EXPECT_EQ(error.text, c.error);
        }
    }
}

TEST(ReplayTool, AFailingGameEndsWithItsOwnLineAndStatus1)
{
    ScratchDir dir;  // no resource/ at all
    ToolRun run = runTool({"--frames", "3"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors.rfind("quorvix-replay: Yarn_loadBMP: ", 0), 0u) << run.errors;
    EXPECT_EQ(splitLines(run.errors).size(), 1u) << run.errors;

    // A map that turns out unreadable only when the game loads it.
    useFixtureResources();
    testing_support::makeDirs("resource/dat/field.dat");
    run = runTool({"--from", "play", "--frames", "3"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors.rfind("quorvix-replay: resource/dat/field.dat: ", 0), 0u) << run.errors;
}

// A developer replaying in a player's folder must not lose the player's log:
// neither a run to its end nor a run the game fails touches run.log.
TEST(ReplayTool, LeavesThePlayersRunLogAlone)
{
    ScratchDir dir;
    useFixtureResources();
    const std::string log = "Yarn_loadBMP: left by the player\r\n\xff bytes";
    writeFile("run.log", log);
    ToolRun run = runTool({"--frames", "3"});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(readFile("run.log"), log);

    testing_support::makeDirs("resource/dat/field.dat");
    run = runTool({"--from", "play", "--frames", "3"});
    EXPECT_EQ(run.status, 1) << run.errors;
    EXPECT_EQ(readFile("run.log"), log);
}

TEST(ReplayTool, RunsPastTheInputWithNoKeysAndSumsUpOnStandardError)
{
    ScratchDir dir;
    useFixtureResources();
    writeFile("short.rec", "R\nz\n");
    const ToolRun run = runTool({"--input", "short.rec", "--frames", "5", "--trace"});
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<std::string> lines = splitLines(run.trace);
    ASSERT_EQ(lines.size(), 5u);
    const char* keys[] = {"\"R\"", "\"z\"", "\".\"", "\".\"", "\".\""};
    for (std::size_t f = 0; f < lines.size(); ++f) {
        EXPECT_EQ(traceField(lines[f], "f"), std::to_string(f));
        EXPECT_EQ(traceField(lines[f], "in"), keys[f]);
        EXPECT_EQ(traceField(lines[f], "scene"), "1");
    }
    EXPECT_EQ(traceField(lines[0], "events"), "[[\"bgm\",\"stop\",0]]") << "the title silences the music";
    EXPECT_EQ(firstLine(run.errors), "quorvix-replay: 5 frames, scene 1, items [] + 0 jump items (0 held), play 0 s, "
                                     "digest " + digestText(run.trace));

    // Without --trace nothing goes to standard output; the digest is the same.
    const ToolRun quiet = runTool({"--input", "short.rec", "--frames", "5"});
    EXPECT_EQ(quiet.trace, "");
    EXPECT_EQ(firstLine(quiet.errors), firstLine(run.errors));
}

// Every write is checked: the trace file and the shots go through FILE.part
// and replace FILE only when whole, a link in FILE's place is replaced, not
// written through, and a failed write ends the run with its line and status 1.
TEST(ReplayTool, WritesWholeFilesOrFailsWithTheirLineAndStatus1)
{
    ScratchDir dir;
    useFixtureResources();
    writeFile("short.rec", "R\nz\n");
    const std::vector<std::string> run5 = {"--input", "short.rec", "--frames", "5"};
    auto with = [&run5](std::vector<std::string> more) {
        more.insert(more.begin(), run5.begin(), run5.end());
        return more;
    };
    const ToolRun plain = runTool(with({"--trace"}));
    ASSERT_EQ(plain.status, 0) << plain.errors;

    // A trace file holds the same lines as standard output.
    ToolRun run = runTool(with({"--trace-file", "run.jsonl"}));
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(readFile("run.jsonl"), plain.trace);
    EXPECT_FALSE(fileExists("run.jsonl.part"));

    // Through a link: the link becomes the file, its target is left alone.
    writeFile("target.jsonl", "the link's target\n");
    ASSERT_EQ(symlink("target.jsonl", "linked.jsonl"), 0);
    writeFile("target.bmp", "the link's target\n");
    ASSERT_EQ(symlink("target.bmp", "linked.bmp"), 0);
    run = runTool(with({"--trace-file", "linked.jsonl", "--shot", "2:linked.bmp"}));
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(readFile("target.jsonl"), "the link's target\n");
    EXPECT_EQ(readFile("target.bmp"), "the link's target\n");
    struct stat info {};
    ASSERT_EQ(lstat("linked.jsonl", &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(readFile("linked.jsonl"), plain.trace);

    // A part that cannot be made (a folder of its name): the earlier file stays.
    testing_support::makeDirs("run.jsonl.part/x");
    run = runTool(with({"--trace-file", "run.jsonl"}));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "quorvix-replay: run.jsonl: File exists\n");
    EXPECT_EQ(readFile("run.jsonl"), plain.trace);
}

// The same into a disk that is full: the trace on standard output, the trace
// file and a shot.
TEST(ReplayTool, AFullDiskIsAFailureAndKeepsTheEarlierFiles)
{
    ScratchDir dir;
    useFixtureResources();
    testing_support::SmallDisk disk(dir.path() + "/disk", "600k");
    if (!disk.whyNot().empty())
        GTEST_SKIP() << disk.whyNot();
    writeFile("short.rec", "R\nz\n");
    writeFile("disk/run.jsonl", "the earlier trace\n");
    writeFile("disk/shot.bmp", "the earlier shot\n");
    disk.fill();
    // Standard output goes into the full disk through a link.
    ASSERT_EQ(symlink("disk/out.jsonl", "tool.out"), 0);
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--trace"}, "quorvix-replay: standard output: No space left on device\n"},
        {{"--trace-file", "disk/run.jsonl"}, "quorvix-replay: disk/run.jsonl: No space left on device\n"},
        {{"--shot", "2:disk/shot.bmp"}, "quorvix-replay: cannot save frame 2 as disk/shot.bmp\n"},
    };
    for (const auto& [options, line] : cases) {
        std::vector<std::string> args = {"--input", "short.rec", "--frames", "500"};
        args.insert(args.end(), options.begin(), options.end());
        const ToolRun run = runTool(args);
        EXPECT_EQ(run.status, 1) << line;
        EXPECT_EQ(run.errors, line);
    }
    EXPECT_EQ(readFile("disk/run.jsonl"), "the earlier trace\n");
    EXPECT_EQ(readFile("disk/shot.bmp"), "the earlier shot\n");
    EXPECT_FALSE(fileExists("disk/run.jsonl.part"));
    EXPECT_FALSE(fileExists("disk/shot.bmp.part"));
}

TEST(ReplayTool, DrawingDoesNotChangeTheRun)
{
    ScratchDir dir;
    useFixtureResources();
    const std::string recording = sourcePath("tests/replay/cases/full_run.rec");
    const std::string map = sourcePath("tests/replay/cases/full_run.map");
    const ToolRun drawn = runTool({"--input", recording, "--map", map});
    const ToolRun undrawn = runTool({"--input", recording, "--map", map, "--no-draw"});
    ASSERT_EQ(drawn.status, 0) << drawn.errors;
    EXPECT_NE(drawn.errors.find("scene 4, items [11,15,19]"), std::string::npos) << drawn.errors;
    EXPECT_EQ(firstLine(undrawn.errors), firstLine(drawn.errors));
}

TEST(ReplayTool, ShotsHoldTheFrameShownAfterTheirFrame)
{
    ScratchDir dir;
    useFixtureResources();
    writeFile("start.rec", ".*7\nz\n.\n");
    const ToolRun run = runTool({"--input", "start.rec", "--shot", "0:title.bmp", "--shot", "8:opening.bmp"});
    ASSERT_EQ(run.status, 0) << run.errors;
    auto pixel = [](const char* file, int x, int y) -> std::uint32_t {
        SDL_Surface* s = SDL_LoadBMP(file);
        if (!s)
            return 0xDEADBEEF;
        SDL_Surface* rgb = SDL_CreateRGBSurface(SDL_SWSURFACE, s->w, s->h, 32, 0xFF0000, 0xFF00, 0xFF, 0);
        SDL_BlitSurface(s, nullptr, rgb, nullptr);
        const std::uint32_t value = (s->w == 320 && s->h == 240)
            ? static_cast<const std::uint32_t*>(rgb->pixels)[y * rgb->pitch / 4 + x] & 0xFFFFFF
            : 0xBADBAD;
        SDL_FreeSurface(rgb);
        SDL_FreeSurface(s);
        return value;
    };
    // The fixture's title region is blue; the opening's first frame is white
    // where the title was.
    EXPECT_EQ(pixel("title.bmp", 40, 40), 0x0000C0u);
    EXPECT_EQ(pixel("opening.bmp", 40, 40), 0xFFFFFFu);
}

// The message a differing trace gets must lead to the frame and the field.
TEST(TraceComparison, NamesTheFirstDifferingFrameAndItsFields)
{
    const std::string expected = readFile(sourcePath("tests/replay/cases/walk_item.trace"));
    std::vector<std::string> lines = splitLines(expected);
    ASSERT_GT(lines.size(), 120u);
    EXPECT_EQ(firstTraceDifference(expected, expected), "");

    std::string changed;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string line = lines[i];
        if (i >= 100) {  // from frame 100 on the life reads one less
            const std::size_t at = line.find("\"life\":1200");
            line.replace(at, 11, "\"life\":1199");
        }
        changed += line + "\n";
    }
    const std::string message = firstTraceDifference(expected, changed);
    EXPECT_EQ(message.rfind("trace line 101 (frame 100) first differs in life\n  expected: {\"f\":100,", 0), 0u)
        << message;

    const std::string cut = expected.substr(0, expected.find("{\"f\":50,"));
    EXPECT_NE(firstTraceDifference(expected, cut).find("(frame 50) first differs\n  expected: {\"f\":50,"),
              std::string::npos);
    EXPECT_NE(firstTraceDifference(expected, cut).find("actual:   (the trace ends)"), std::string::npos);
}

}  // namespace
