/*
 * Runs a program as a child process and reports how it ended, what it printed, how long it took
 * and its peak memory. The child's output goes to two files beside its working folder while the
 * parent polls for its end, kills it at a deadline and, if asked, sends a stop signal once run.log
 * has been emptied. A run that dies of that stop signal is repeated once with a later stop.
 */
#include "tests/reliability/run_program.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace reliability {

namespace {

using Clock = std::chrono::steady_clock;

pid_t start(const ProgramRun& run, const std::string& outFile, const std::string& errFile)
{
    // Built before the fork, since allocating in the child could deadlock if another thread held
    // the heap lock. The pointers borrow the strings in run.argv.
    std::vector<char*> argv;
    for (const std::string& word : run.argv)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    // The child: only async-signal-safe calls from here, then exec.
    const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0 || chdir(run.folder.c_str()) != 0)
        _exit(127);
    dup2(out, 1);
    dup2(err, 2);
    for (const auto& [name, value] : run.env)
        setenv(name.c_str(), value.c_str(), 1);
    if (run.hangUpIgnored)
        signal(SIGHUP, SIG_IGN);  // kept across exec
    // No PATH search: argv[0] must be a path, and a relative one is resolved from run.folder after
    // the chdir.
    execv(argv[0], argv.data());
    _exit(127);
}

// An empty run.log counts as the sign of a started game, so the log must hold text or be absent
// before the run; one already empty would trigger the stop at once.
bool logEmptied(const std::string& folder)
{
    struct stat info;
    return stat((folder + "/run.log").c_str(), &info) == 0 && info.st_size == 0;
}

ProgramResult runOnce(const ProgramRun& run, std::chrono::milliseconds stopDelay)
{
    const std::string outFile = run.folder + ".stdout.txt";
    const std::string errFile = run.folder + ".stderr.txt";
    ProgramResult result;
    const auto started = Clock::now();
    const pid_t pid = start(run, outFile, errFile);
    if (pid < 0) {
        result.err = "fork failed";
        return result;
    }

    auto deadline = Clock::now() + std::chrono::milliseconds(long(run.timeoutSeconds * 1000));
    bool stopSent = false;
    int status = 0;
    struct rusage usage {};
    for (;;) {
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid)
            break;
        if (Clock::now() > deadline) {
            kill(pid, SIGKILL);
            // The blocking wait reaps the killed child and fills in usage; its status is not
            // reported, as timedOut takes precedence.
            wait4(pid, &status, 0, &usage);
            result.timedOut = true;
            break;
        }
        if (run.stopOnceStarted && !stopSent && logEmptied(run.folder)) {
            if (run.onStarted)
                run.onStarted();
            std::this_thread::sleep_for(stopDelay);
            kill(pid, run.stopSignal);
            stopSent = true;
            // The limit now counts from the signal: 3 gives 3000 ms from here, whatever was left
            // of the first deadline. With 0 the first deadline stands.
            if (run.timeoutAfterStopSeconds > 0)
                deadline = Clock::now() + std::chrono::milliseconds(long(run.timeoutAfterStopSeconds * 1000));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    result.seconds = std::chrono::duration<double>(Clock::now() - started).count();
    result.stopSent = stopSent;
    result.peakKiB = usage.ru_maxrss;
    if (!result.timedOut) {
        if (WIFEXITED(status))
            result.exitStatus = WEXITSTATUS(status);
        else if (WIFSIGNALED(status))
            result.signal = WTERMSIG(status);
    }
    result.out = readBytes(outFile);
    result.err = readBytes(errFile);
    return result;
}

}  // namespace

std::string ProgramResult::howItEnded() const
{
    if (timedOut)
        return "timed out";
    if (signal != 0)
        return "signal " + std::to_string(signal);
    return "exit " + std::to_string(exitStatus);
}

ProgramResult runProgram(const ProgramRun& run)
{
    ProgramResult result = runOnce(run, std::chrono::milliseconds(0));
    // The stop can only land badly in the moment after the game shut SDL down
    // on a failure of its own, when SIGTERM is no longer SDL's. The failure is
    // logged by then; run it again and stop it later.
    if (run.stopOnceStarted && result.signal == run.stopSignal) {
        std::remove((run.folder + "/run.log").c_str());
        // The text must not be empty, or logEmptied would report a start before the game had
        // emptied the log.
        std::ofstream(run.folder + "/run.log") << "left by the previous run\n";
        result = runOnce(run, std::chrono::milliseconds(1000));
    }
    return result;
}

std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool hasSanitizerReport(const std::string& text)
{
    // AddressSanitizer and LeakSanitizer name themselves in their reports;
    // UndefinedBehaviorSanitizer's lines say "runtime error:" instead.
    return text.find("Sanitizer") != std::string::npos || text.find("runtime error:") != std::string::npos;
}

}  // namespace reliability
