// run.log stays whole. A failure to write it leaves the text already there in
// place and reaches standard output with exit status 1; a failure at start-up,
// before the log is emptied, is appended after the last line of the previous
// run's log. A run.log that is no regular file is one that cannot be written,
// and every signal that asks the game to stop leaves the quit line.
#include "tests/reliability/run_program.h"
#include "tests/support/fixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using reliability::ProgramResult;
using reliability::ProgramRun;
using reliability::readBytes;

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

TEST(RunLog, ReadOnlyLogKeepsItsTextAndTheFailureReachesStandardOutput)
{
    if (geteuid() == 0 && !fs::exists("/usr/bin/setpriv"))
        GTEST_SKIP() << "running as root without setpriv: no way to be an ordinary player";
    testing_support::ScratchDir scratch;
    const fs::path folder = gameFolder(scratch);
    const std::string earlier = "dYarn system quit.\n";
    std::ofstream(folder / "run.log") << earlier;
    fs::permissions(folder / "run.log", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    ProgramRun run;
    run.argv = asPlayer(scratch);
    run.folder = folder.string();
    run.env = {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}};
    const ProgramResult result = runProgram(run);

    ASSERT_FALSE(reliability::hasSanitizerReport(result.err)) << result.err;
    EXPECT_EQ(result.exitStatus, 1) << result.howItEnded() << "\n" << result.err;
    EXPECT_EQ(readBytes((folder / "run.log").string()), earlier);
    // Emptying the log fails; main writes that line, then appending it fails
    // too, and the process entry writes the second failure as it stands.
    EXPECT_EQ(result.out, "run.log: Permission denied\nrun.log: Permission denied");
}

TEST(RunLog, LogMadeReadOnlyDuringTheRunFailsAtTheQuit)
{
    if (geteuid() == 0 && !fs::exists("/usr/bin/setpriv"))
        GTEST_SKIP() << "running as root without setpriv: no way to be an ordinary player";
    testing_support::ScratchDir scratch;
    const fs::path folder = gameFolder(scratch);
    // The player's own log, emptied at the start as usual.
    std::ofstream(folder / "run.log") << "left by the previous run\n";
    fs::permissions(folder / "run.log", fs::perms::all);

    ProgramRun run;
    run.argv = asPlayer(scratch);
    run.folder = folder.string();
    run.env = {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}};
    run.stopOnceStarted = true;
    run.onStarted = [&] {
        fs::permissions(folder / "run.log", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    };
    const ProgramResult result = runProgram(run);

    ASSERT_FALSE(reliability::hasSanitizerReport(result.err)) << result.err;
    EXPECT_EQ(result.exitStatus, 1) << result.howItEnded() << "\n" << result.err;
    EXPECT_EQ(readBytes((folder / "run.log").string()), "");
    EXPECT_EQ(result.out, "dYarn system quit.\nrun.log: Permission denied");
}

// A FIFO would block the game at start-up for good; it and everything else
// that is no regular file are treated as a log that cannot be written.
TEST(RunLog, LogThatIsNoRegularFileIsOneThatCannotBeWritten)
{
    enum class Kind { Fifo, Folder, LinkToDevNull };
    for (const Kind kind : {Kind::Fifo, Kind::Folder, Kind::LinkToDevNull}) {
        SCOPED_TRACE(int(kind));
        testing_support::ScratchDir scratch;
        const fs::path folder = gameFolder(scratch);
        const fs::path log = folder / "run.log";
        if (kind == Kind::Fifo)
            ASSERT_EQ(mkfifo(log.c_str(), 0644), 0);
        else if (kind == Kind::Folder)
            fs::create_directory(log);
        else
            fs::create_symlink("/dev/null", log);

        ProgramRun run;
        run.argv = {QUORVIX_GAME_BINARY};
        run.folder = folder.string();
        run.env = {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}};
        run.timeoutSeconds = 20;
        const ProgramResult result = runProgram(run);

        ASSERT_FALSE(reliability::hasSanitizerReport(result.err)) << result.err;
        ASSERT_FALSE(result.timedOut) << "the game hung on its log";
        EXPECT_EQ(result.exitStatus, 1) << result.howItEnded() << "\n" << result.err;
        EXPECT_EQ(result.out, "run.log: not a regular file\nrun.log: not a regular file");
        EXPECT_FALSE(fs::is_regular_file(log)) << "the log was replaced";
    }
}

// SDL turns SIGINT and SIGTERM into the window's close; SIGHUP (the terminal
// that started the game was closed) is the same quit.
TEST(RunLog, StopSignalsEndTheRunWithTheQuitLine)
{
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        testing_support::ScratchDir scratch;
        const fs::path folder = gameFolder(scratch);
        std::ofstream(folder / "run.log") << "left by the previous run\n";

        ProgramRun run;
        run.argv = {QUORVIX_GAME_BINARY};
        run.folder = folder.string();
        run.env = {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}};
        run.stopOnceStarted = true;
        run.stopSignal = signal;
        const ProgramResult result = runProgram(run);

        ASSERT_FALSE(reliability::hasSanitizerReport(result.err)) << result.err;
        EXPECT_EQ(result.exitStatus, 0) << result.howItEnded() << "\n" << result.err;
        EXPECT_EQ(readBytes((folder / "run.log").string()), "dYarn system quit.\n");
        EXPECT_EQ(result.out, "dYarn system quit.\n");
    }
}

// Started under nohup, the game outlives the terminal: SIGHUP stays ignored.
TEST(RunLog, GameStartedWithHangUpIgnoredPlaysOnAfterIt)
{
    testing_support::ScratchDir scratch;
    const fs::path folder = gameFolder(scratch);
    std::ofstream(folder / "run.log") << "left by the previous run\n";

    ProgramRun run;
    run.argv = {QUORVIX_GAME_BINARY};
    run.folder = folder.string();
    run.env = {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}};
    run.stopOnceStarted = true;
    run.stopSignal = SIGHUP;
    run.hangUpIgnored = true;
    // Counted from the SIGHUP: it must still be running 3 s later, and is killed.
    run.timeoutAfterStopSeconds = 3;
    const ProgramResult result = runProgram(run);

    ASSERT_FALSE(reliability::hasSanitizerReport(result.err)) << result.err;
    EXPECT_TRUE(result.stopSent) << "the game never finished starting: " << result.howItEnded();
    EXPECT_TRUE(result.timedOut) << "the game stopped on SIGHUP: " << result.howItEnded();
    EXPECT_EQ(readBytes((folder / "run.log").string()), "");
}

// No audio device: start-up fails before the log is emptied.
TEST(RunLog, StartUpFailureIsAppendedAfterThePreviousRunsLastLine)
{
    struct Case {
        const char* name;
        bool present;
        std::string before;
    };
    const Case cases[] = {
        {"no earlier log", false, ""},
        {"an earlier log", true, "dYarn system quit.\nYarn_loadBMP: Couldn't open resource/image/msg.bmp\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::ScratchDir scratch;
        const fs::path folder = gameFolder(scratch);
        if (c.present)
            std::ofstream(folder / "run.log", std::ios::binary) << c.before;

        ProgramRun run;
        run.argv = {QUORVIX_GAME_BINARY};
        run.folder = folder.string();
        run.env = {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "nonexistent"}};
        const ProgramResult result = runProgram(run);

        ASSERT_FALSE(reliability::hasSanitizerReport(result.err)) << result.err;
        EXPECT_EQ(result.exitStatus, 0) << result.howItEnded() << "\n" << result.err;
        const std::string log = readBytes((folder / "run.log").string());
        ASSERT_GT(log.size(), c.before.size());
        EXPECT_EQ(log.substr(0, c.before.size()), c.before);
        const std::string line = log.substr(c.before.size());
        EXPECT_EQ(line.rfind("Yarn_init: ", 0), 0u) << line;
        EXPECT_EQ(line.find('\n'), line.size() - 1) << "not one whole line: " << line;
        EXPECT_EQ(result.out, line);
    }
}

}  // namespace
