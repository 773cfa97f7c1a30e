// Runs a real program (the game or a tool) in a working folder, with standard
// output and error captured, and waits for it with a time limit. The one way
// the tests start another program.
#pragma once

#include <csignal>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

struct ProgramRun {
    std::vector<std::string> argv;  // argv[0] is the path of the program
    std::string folder;             // working folder; empty: the caller's
    std::vector<std::pair<std::string, std::string>> env;  // set on top of ours
    double timeoutSeconds = 30;     // 0: no limit but the test's own
    // Where standard output goes when it should be a file of the caller's
    // working folder (links followed): kept, and read back into `out`.
    // Empty: a file of its own, removed once read.
    std::string outFile;
    // Above 0 with stopOnceStarted: once the game has started and been sent
    // its stop, it gets this long from then on (in place of what is left of
    // timeoutSeconds), so a slow start-up cannot use up the time under test.
    double timeoutAfterStopSeconds = 0;
    // Stop a game that started normally: once its run.log has been emptied
    // (the caller leaves text in it first), it is sent SIGTERM, which SDL turns
    // into the window's close request, so the game ends with its quit line.
    bool stopOnceStarted = false;
    // Called once the run.log was seen emptied, before the stop.
    std::function<void()> onStarted;
    // The signal that stops a started game.
    int stopSignal = SIGTERM;
    // Start the program with SIGHUP ignored, as nohup does.
    bool hangUpIgnored = false;
};

struct ProgramResult {
    int exitStatus = -1;  // -1 when it did not exit normally
    int signal = 0;       // the signal that ended it, 0 if none
    bool timedOut = false;
    bool stopSent = false;  // stopOnceStarted: the game started and was sent the stop
    double seconds = 0;         // from the start to the end of the program
    long peakKiB = 0;           // its peak resident memory (getrusage's ru_maxrss)
    std::string out;
    std::string err;
    // "exit 0", "signal 6", "timed out"
    std::string howItEnded() const;
};

ProgramResult runProgram(const ProgramRun& run);

// A program given by its path and arguments, in the caller's working folder,
// with no time limit but the test's own.
ProgramResult runProgram(const std::vector<std::string>& argv);
// A shell command line, run by /bin/sh in the caller's working folder.
ProgramResult runShell(const std::string& command);

// Whether a sanitizer wrote a report into this text.
bool hasSanitizerReport(const std::string& text);

}  // namespace testing_support
