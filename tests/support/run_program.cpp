/*
 * Starts a child by fork and exec with its output going to files, then polls until it ends, runs
 * out of time or is due its stop signal. Files rather than pipes mean that a child with much to
 * say never blocks on a reader. Both runProgram overloads and runShell end up in runOnce, which
 * opens the captures, calls start and reads the captures back after the child has been reaped.
 */
#include "tests/support/run_program.h"

#include "tests/support/fixture.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace testing_support {

namespace {

using Clock = std::chrono::steady_clock;

// A file that takes one stream of the program: a temporary one, removed once
// read, or a named one, kept.
class Capture {
public:
    explicit Capture(const std::string& named = "")
    {
        // A failed open throws nothing: fd_ is negative, and start makes the child exit with 127.
        // Opening happens in the parent, so a relative name is found from the caller's folder, not
        // from run.folder.
        if (!named.empty()) {
            fd_ = open(named.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            path_ = named;
            return;
        }
        const char* tmp = std::getenv("TMPDIR");
        std::string name = std::string(tmp && *tmp ? tmp : "/tmp") + "/quorvix-run-XXXXXX";
        // mkstemp writes the real name into the buffer, so path_ is set only afterwards.
        fd_ = mkstemp(name.data());
        path_ = name;
        temporary_ = true;
    }
    ~Capture()
    {
        if (fd_ < 0)
            return;
        close(fd_);
        if (temporary_)
            unlink(path_.c_str());
    }
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    int fd() const { return fd_; }
    std::string text() const { return fd_ < 0 ? std::string() : readFile(path_); }

private:
    int fd_ = -1;
    std::string path_;
    bool temporary_ = false;
};

// Returns in the parent only, with the child's pid or -1 if fork failed. The child either becomes
// the program or exits with 127.
pid_t start(const ProgramRun& run, const Capture& out, const Capture& err)
{
    std::vector<char*> argv;
    for (const std::string& word : run.argv)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    // The child: only async-signal-safe calls from here, then exec.
    if (out.fd() < 0 || err.fd() < 0 || (!run.folder.empty() && chdir(run.folder.c_str()) != 0))
        _exit(127);
    dup2(out.fd(), 1);
    dup2(err.fd(), 2);
    close(out.fd());
    close(err.fd());
    for (const auto& [name, value] : run.env)
        setenv(name.c_str(), value.c_str(), 1);
    if (run.hangUpIgnored)
        signal(SIGHUP, SIG_IGN);  // kept across exec
    execv(argv[0], argv.data());
    _exit(127);
}

// A file in the program's working folder.
std::string inFolder(const ProgramRun& run, const std::string& name)
{
    return run.folder.empty() ? name : run.folder + "/" + name;
}

// When a run that began now must end: never, with no time limit.
Clock::time_point deadlineIn(double seconds)
{
    if (seconds <= 0)
        return Clock::time_point::max();
    return Clock::now() + std::chrono::milliseconds(long(seconds * 1000));
}

// A missing log counts as not emptied, so a run that never creates one is never sent its stop.
bool logEmptied(const ProgramRun& run)
{
    struct stat info;
    return stat(inFolder(run, "run.log").c_str(), &info) == 0 && info.st_size == 0;
}

ProgramResult runOnce(const ProgramRun& run, std::chrono::milliseconds stopDelay)
{
    const Capture out(run.outFile), err;
    ProgramResult result;
    const auto started = Clock::now();
    const pid_t pid = start(run, out, err);
    if (pid < 0) {
        result.err = "fork failed";
        return result;
    }

    auto deadline = deadlineIn(run.timeoutSeconds);
    bool stopSent = false;
    int status = 0;
    struct rusage usage {};
    for (;;) {
        // WNOHANG gives 0 while the child still runs. wait4 also fills usage for this child alone,
        // where getrusage would mix in others already waited for.
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid)
            break;
        if (Clock::now() > deadline) {
            // SIGKILL cannot be caught or ignored, so the blocking wait that follows ends and
            // leaves no zombie.
            kill(pid, SIGKILL);
            wait4(pid, &status, 0, &usage);
            result.timedOut = true;
            break;
        }
        if (run.stopOnceStarted && !stopSent && logEmptied(run)) {
            if (run.onStarted)
                run.onStarted();
            std::this_thread::sleep_for(stopDelay);
            // The child may have ended during the sleep, but its pid cannot have been reused, as
            // it has not been waited for yet.
            kill(pid, run.stopSignal);
            stopSent = true;
            // Counted from after the signal, so onStarted and stopDelay use up none of it. With 5
            // seconds here, a game stopped at second 28 of 30 has until second 33.
            if (run.timeoutAfterStopSeconds > 0)
                deadline = deadlineIn(run.timeoutAfterStopSeconds);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    result.seconds = std::chrono::duration<double>(Clock::now() - started).count();
    result.stopSent = stopSent;
    result.peakKiB = usage.ru_maxrss;
    // After a timeout exitStatus stays -1 and signal 0, so our own SIGKILL is not reported as the
    // program's end.
    if (!result.timedOut) {
        if (WIFEXITED(status))
            result.exitStatus = WEXITSTATUS(status);
        else if (WIFSIGNALED(status))
            result.signal = WTERMSIG(status);
    }
    result.out = out.text();
    result.err = err.text();
    return result;
}

}  // namespace

std::string ProgramResult::howItEnded() const
{
    // Has to come first: a timed-out run would otherwise read as "exit -1".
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
        std::remove(inFolder(run, "run.log").c_str());
        // The first run emptied the log. Without new text in it, logEmptied would be true at once
        // and the stop would go out before the game had started.
        std::ofstream(inFolder(run, "run.log")) << "left by the previous run\n";
        // Tried again only once, with the stop a second after the start is seen; onStarted is
        // called again too.
        result = runOnce(run, std::chrono::milliseconds(1000));
    }
    return result;
}

ProgramResult runProgram(const std::vector<std::string>& argv)
{
    ProgramRun run;
    run.argv = argv;
    // Zero makes deadlineIn return the largest time point, which the clock never passes.
    run.timeoutSeconds = 0;
    return runProgram(run);
}

ProgramResult runShell(const std::string& command)
{
    return runProgram({"/bin/sh", "-c", command});
}

bool hasSanitizerReport(const std::string& text)
{
    // The first word is part of names such as AddressSanitizer; the second phrase is how UBSan's
    // messages begin, which need not name the tool.
    return text.find("Sanitizer") != std::string::npos || text.find("runtime error:") != std::string::npos;
}

}  // namespace testing_support
