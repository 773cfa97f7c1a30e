// run.log stays whole. A failure to write it leaves the text already there in
// place and reaches standard output with exit status 1; a failure at start-up,
// before the log is emptied, is appended after the last line of the previous
// run's log. A run.log that is no regular file is one that cannot be written,
// and every signal that asks the game to stop leaves the quit line.
#include "tests/support/fixture.h"
#include "tests/support/run_program.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using testing_support::ProgramResult;
using testing_support::ProgramRun;
using testing_support::readFile;

namespace {

constexpr const char* kPlayer = "65534";  // nobody: CI runs as root, who may write anything

// A folder with the test resources that any user may enter and read.
fs::path gameFolder(const testing_support::ScratchDir& scratch)
{
    const fs::path folder = fs::path(scratch.path()) / "game";
    fs::create_directories(folder);
    fs::current_path(folder);
    testing_support::writeTestResources(testing_support::crlf("UUU\n@"));
    fs::current_path(scratch.path());
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        fs::permissions(entry.path(), fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    for (const fs::path& up : {folder, fs::path(scratch.path())})
        fs::permissions(up, fs::perms::others_exec, fs::perm_options::add);
    return folder;
}

// The game as an ordinary player; as root, through setpriv, and from a copy
// next to the folder, since the build folder may be closed to other users.
std::vector<std::string> asPlayer(const testing_support::ScratchDir& scratch)
{
    if (geteuid() != 0)
        return {QUORVIX_GAME_BINARY};
    const fs::path copy = fs::path(scratch.path()) / "quorvix";
    fs::copy_file(QUORVIX_GAME_BINARY, copy, fs::copy_options::overwrite_existing);
    fs::permissions(copy, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                              | fs::perms::others_read | fs::perms::others_exec);
    return {"/usr/bin/setpriv", std::string("--reuid=") + kPlayer, std::string("--regid=") + kPlayer,
            "--clear-groups", copy.string()};
}

const char* const kLeftOver = "left by the previous run\n";
const char* const kQuit = "dYarn system quit.\n";

void writeLog(const fs::path& log, const std::string& text)
{
    std::ofstream(log, std::ios::binary) << text;
}

void makeReadOnly(const fs::path& log)
{
    fs::permissions(log, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

// One run of the game over a folder of test resources, and what it leaves.
struct LogRun {
    using Prepare = std::function<void(const fs::path& log)>;
    LogRun(const char* runName, Prepare prepareLog) : name(runName), prepare(std::move(prepareLog)) {}

    const char* name;
    Prepare prepare;               // the log before the run
    bool asPlayer = false;         // as an ordinary player, not as root
    const char* audio = "dummy";   // SDL's audio driver
    int stopSignal = 0;            // sent once the game has started; 0: none
    std::function<void(const fs::path& log)> onStarted;  // just before the stop
    bool hangUpIgnored = false;    // started as nohup starts it
    double secondsAfterStop = 0;   // how long it may run on after the stop (0: the usual limit)
    std::string ended;             // "exit 1", "timed out"
    std::optional<std::string> log;  // the log afterwards, where it is known
    std::optional<std::string> out;  // standard output, where it is known
    // Further checks of the log and the result.
    std::function<void(const fs::path& log, const ProgramResult& result)> check;
};

void PrintTo(const LogRun& run, std::ostream* out)
{
    *out << run.name;
}

// A start-up failure (no audio device) comes before the log is emptied: it is
// appended, as one whole line, after what the log held.
LogRun startUpFailure(const char* name, std::optional<std::string> before)
{
    LogRun run(name, [before](const fs::path& log) {
        if (before)
            writeLog(log, *before);
    });
    run.audio = "nonexistent";
    run.ended = "exit 0";
    run.check = [before = before.value_or("")](const fs::path& log, const ProgramResult& result) {
        const std::string text = readFile(log.string());
        ASSERT_GT(text.size(), before.size());
        EXPECT_EQ(text.substr(0, before.size()), before);
        const std::string line = text.substr(before.size());
        EXPECT_EQ(line.rfind("Yarn_init: ", 0), 0u) << line;
        EXPECT_EQ(line.find('\n'), line.size() - 1) << "not one whole line: " << line;
        EXPECT_EQ(result.out, line);
    };
    return run;
}

// A log that is no regular file (a FIFO would block the game at start-up for
// good) is one that cannot be written, and is left as it is.
LogRun noRegularFile(const char* name, LogRun::Prepare make)
{
    LogRun run(name, std::move(make));
    run.ended = "exit 1";
    run.out = "run.log: not a regular file\nrun.log: not a regular file";
    run.check = [](const fs::path& log, const ProgramResult&) {
        EXPECT_FALSE(fs::is_regular_file(log)) << "the log was replaced";
    };
    return run;
}

// SDL turns SIGINT and SIGTERM into the window's close; SIGHUP (the terminal
// that started the game was closed) is the same quit.
LogRun stoppedBy(const char* name, int signal)
{
    LogRun run(name, [](const fs::path& log) { writeLog(log, kLeftOver); });
    run.stopSignal = signal;
    run.ended = "exit 0";
    run.log = kQuit;
    run.out = kQuit;
    return run;
}

std::vector<LogRun> logRuns()
{
    std::vector<LogRun> runs;
    // A read-only log keeps its text. Emptying it fails; main writes that
    // line, then appending it fails too, and the process entry writes the
    // second failure as it stands.
    LogRun readOnly("ReadOnlyLogKeepsItsText", [](const fs::path& log) {
        writeLog(log, kQuit);
        makeReadOnly(log);
    });
    readOnly.asPlayer = true;
    readOnly.ended = "exit 1";
    readOnly.log = kQuit;
    readOnly.out = "run.log: Permission denied\nrun.log: Permission denied";
    runs.push_back(readOnly);
    // The player's own log, emptied at the start as usual, then made read-only.
    LogRun lateReadOnly("LogMadeReadOnlyDuringTheRunFailsAtTheQuit", [](const fs::path& log) {
        writeLog(log, kLeftOver);
        fs::permissions(log, fs::perms::all);
    });
    lateReadOnly.asPlayer = true;
    lateReadOnly.stopSignal = SIGTERM;
    lateReadOnly.onStarted = makeReadOnly;
    lateReadOnly.ended = "exit 1";
    lateReadOnly.log = "";
    lateReadOnly.out = "dYarn system quit.\nrun.log: Permission denied";
    runs.push_back(lateReadOnly);
    runs.push_back(noRegularFile("LogIsAFifo", [](const fs::path& log) { ASSERT_EQ(mkfifo(log.c_str(), 0644), 0); }));
    runs.push_back(noRegularFile("LogIsAFolder", [](const fs::path& log) { fs::create_directory(log); }));
    runs.push_back(noRegularFile("LogIsALinkToDevNull", [](const fs::path& log) { fs::create_symlink("/dev/null", log); }));
    runs.push_back(stoppedBy("StoppedBySigint", SIGINT));
    runs.push_back(stoppedBy("StoppedBySigterm", SIGTERM));
    runs.push_back(stoppedBy("StoppedBySighup", SIGHUP));
    // Started under nohup, the game outlives the terminal: SIGHUP stays
    // ignored. Counted from the SIGHUP, it must still be running 3 s later,
    // and is killed.
    LogRun nohup = stoppedBy("StartedWithHangUpIgnoredPlaysOn", SIGHUP);
    nohup.hangUpIgnored = true;
    nohup.secondsAfterStop = 3;
    nohup.ended = "timed out";
    nohup.log = "";
    nohup.out.reset();
    nohup.check = [](const fs::path&, const ProgramResult& result) {
        EXPECT_TRUE(result.stopSent) << "the game never finished starting";
    };
    runs.push_back(nohup);
    runs.push_back(startUpFailure("StartUpFailureWithNoEarlierLog", std::nullopt));
    runs.push_back(startUpFailure("StartUpFailureAfterAnEarlierLog",
                                  "dYarn system quit.\nYarn_loadBMP: Couldn't open resource/image/msg.bmp\n"));
    return runs;
}

class RunLog : public ::testing::TestWithParam<LogRun> {};

TEST_P(RunLog, StaysWhole)
{
    const LogRun& c = GetParam();
    if (c.asPlayer && geteuid() == 0 && !fs::exists("/usr/bin/setpriv"))
        GTEST_SKIP() << "running as root without setpriv: no way to be an ordinary player";
    testing_support::ScratchDir scratch;
    const fs::path folder = gameFolder(scratch);
    const fs::path log = folder / "run.log";
    c.prepare(log);
    if (::testing::Test::HasFatalFailure())
        return;

    ProgramRun run;
    run.argv = c.asPlayer ? asPlayer(scratch) : std::vector<std::string>{QUORVIX_GAME_BINARY};
    run.folder = folder.string();
    run.env = {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", c.audio}};
    run.stopOnceStarted = c.stopSignal != 0;
    if (c.stopSignal != 0)
        run.stopSignal = c.stopSignal;
    if (c.onStarted)
        run.onStarted = [&] { c.onStarted(log); };
    run.hangUpIgnored = c.hangUpIgnored;
    run.timeoutAfterStopSeconds = c.secondsAfterStop;
    const ProgramResult result = runProgram(run);

    ASSERT_FALSE(testing_support::hasSanitizerReport(result.err)) << result.err;
    EXPECT_EQ(result.howItEnded(), c.ended) << result.err;
    if (c.log) {
        EXPECT_EQ(readFile(log.string()), *c.log);
    }
    if (c.out) {
        EXPECT_EQ(result.out, *c.out);
    }
    if (c.check)
        c.check(log, result);
}

INSTANTIATE_TEST_SUITE_P(Runs, RunLog, ::testing::ValuesIn(logRuns()),
                         [](const ::testing::TestParamInfo<LogRun>& run) { return std::string(run.param.name); });

}  // namespace
