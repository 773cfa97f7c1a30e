// Starting, limiting and collecting a helper on POSIX: the program's own
// executable (/proc/self/exe) spawned with the role in its environment, its
// standard input and output on pipes and nothing else open, its limits set
// from the inside before main (address space, CPU time, no new descriptors,
// no file data written), and a wall-clock kill from the outside.
#include "yarn/helper_process.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

extern char** environ;

namespace yarn_detail {

namespace {

// The helper's limits travel in its environment: "MEMORY_BYTES CPU_SECONDS".
constexpr const char* kLimitsVariable = "QUORVIX_HELPER_LIMITS";
constexpr const char* kSelf = "/proc/self/exe";

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

std::uint64_t nowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::uint64_t(now.tv_sec) * 1000 + std::uint64_t(now.tv_nsec) / 1000000;
}

bool startsWith(const char* entry, const char* name)
{
    const std::size_t length = std::strlen(name);
    return std::strncmp(entry, name, length) == 0 && entry[length] == '=';
}

// The environment the program started with, read before main while it has
// one thread. Helpers are started from worker threads while the main thread
// may change the environment (SDL's variables: setenv frees what it
// replaces), so they get this copy; the changes are SDL's, which no helper
// reads.
const std::vector<std::string> startEnvironment = [] {
    std::vector<std::string> entries;
    for (char** entry = environ; entry && *entry; ++entry)
        entries.emplace_back(*entry);
    return entries;
}();

// The game's environment with the role and limits in place of any given.
// AddressSanitizer reserves terabytes of address space, so under it the
// memory limit is its allocator's instead of the system's.
std::vector<std::string> helperEnvironment(std::string_view role, const HelperLimits& limits)
{
    std::vector<std::string> entries;
    std::string asan = "ASAN_OPTIONS=";
    for (const std::string& entry : startEnvironment) {
        if (startsWith(entry.c_str(), kHelperRoleVariable) || startsWith(entry.c_str(), kLimitsVariable))
            continue;
        if (startsWith(entry.c_str(), "ASAN_OPTIONS"))
            asan = entry + ":";
        else
            entries.push_back(entry);
    }
    entries.push_back(std::string(kHelperRoleVariable) + "=" + std::string(role));
    const std::uint64_t cpuSeconds = (limits.milliseconds + 999) / 1000;
    entries.push_back(std::string(kLimitsVariable) + "=" + std::to_string(limits.memoryBytes) + " " +
                      std::to_string(cpuSeconds));
    if (kAddressSanitizer)
        // Its report goes nowhere (standard error is closed to it): no
        // time spent making one readable, nor looking for leaks at the end.
        entries.push_back(asan + "allocator_may_return_null=1:symbolize=0:detect_leaks=0:malloc_limit_mb=" +
                          std::to_string(limits.memoryBytes >> 20));
    return entries;
}

struct Pipes {
    int in[2] = {-1, -1};   // the helper's standard input: [0] its end, [1] ours
    int out[2] = {-1, -1};  // its standard output: [0] ours, [1] its end
    void close()
    {
        for (int* end : {&in[0], &in[1], &out[0], &out[1]})
            if (*end >= 0) {
                ::close(*end);
                *end = -1;
            }
    }
};

std::string reason(const char* what, int error)
{
    return std::string("could not be started: ") + what + ": " + std::strerror(error);
}

// Spawns the helper; -1 and the reason on failure. Its standard error is
// /dev/null opened for reading, so it has no descriptor to write but its
// standard output.
pid_t spawnHelper(Pipes& pipes, const std::vector<std::string>& environment, std::string& failure)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipes.in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, pipes.out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    std::vector<char*> envp;
    for (const std::string& entry : environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(kSelf), nullptr};
    pid_t pid = -1;
    const int error = posix_spawn(&pid, kSelf, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        failure = reason("spawn", error);
        return -1;
    }
    return pid;
}

// Writes what the pipe takes of the rest of the input; closes the helper's
// input once it is all written, or once the helper has closed its end.
void feed(Pipes& pipes, std::string_view input, short events, std::size_t& written)
{
    if (events & POLLOUT) {
        const ssize_t put = write(pipes.in[1], input.data() + written, input.size() - written);
        if (put > 0)
            written += std::size_t(put);
        if ((put > 0 && written < input.size()) || (put < 0 && (errno == EINTR || errno == EAGAIN)))
            return;
    }
    ::close(pipes.in[1]);
    pipes.in[1] = -1;
}

// Feeds the input and gathers the output until the helper closes its
// output or the deadline passes; false at the deadline.
bool exchange(Pipes& pipes, std::string_view input, const HelperLimits& limits, std::uint64_t deadline,
              std::string& output)
{
    std::size_t written = 0;
    if (input.empty()) {
        ::close(pipes.in[1]);
        pipes.in[1] = -1;
    }
    char buffer[4096];
    while (pipes.out[0] >= 0) {
        const std::uint64_t now = nowMs();
        if (now >= deadline)
            return false;
        pollfd watched[2] = {{pipes.out[0], POLLIN, 0}, {pipes.in[1], POLLOUT, 0}};
        const int count = poll(watched, pipes.in[1] >= 0 ? 2 : 1, int(deadline - now));
        if (count < 0 && errno != EINTR)
            return false;
        if (count <= 0)
            continue;
        if (watched[0].revents) {
            const ssize_t got = read(pipes.out[0], buffer, sizeof buffer);
            const std::size_t room = limits.outputBytes - std::min(limits.outputBytes, output.size());
            if (got > 0) {
                output.append(buffer, std::min(std::size_t(got), room));
            } else if (got == 0 || errno != EINTR) {
                ::close(pipes.out[0]);
                pipes.out[0] = -1;
            }
        }
        if (pipes.in[1] >= 0 && watched[1].revents)
            feed(pipes, input, watched[1].revents, written);
    }
    return true;
}

// Waits for the helper to end by the deadline, else kills it; the status.
int collect(pid_t pid, std::uint64_t deadline, bool& late)
{
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid || (done < 0 && errno != EINTR))
            return status;
        if (nowMs() >= deadline) {
            late = true;
            kill(pid, SIGKILL);
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            return status;
        }
        const timespec step{0, 1000000};
        nanosleep(&step, nullptr);
    }
}

}  // namespace

HelperRun runHelper(std::string_view role, std::string_view input, const HelperLimits& limits)
{
    HelperRun run;
    Pipes pipes;
    // A helper that dies before it has read everything must not end the
    // game with SIGPIPE: our end of its input is written with the signal
    // ignored in this thread.
    if (pipe2(pipes.in, O_CLOEXEC) != 0 || pipe2(pipes.out, O_CLOEXEC) != 0) {
        run.failure = reason("pipe", errno);
        pipes.close();
        return run;
    }
    fcntl(pipes.in[1], F_SETFL, O_NONBLOCK);
    const std::uint64_t deadline = nowMs() + limits.milliseconds;
    const pid_t pid = spawnHelper(pipes, helperEnvironment(role, limits), run.failure);
    ::close(pipes.in[0]);
    ::close(pipes.out[1]);
    pipes.in[0] = pipes.out[1] = -1;
    if (pid < 0) {
        pipes.close();
        return run;
    }
    sigset_t pipeSignal, previous;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    bool late = !exchange(pipes, input, limits, deadline, run.output);
    pipes.close();
    const int status = collect(pid, late ? 0 : deadline, late);
    // A SIGPIPE raised by our writes is taken before the mask goes back.
    const timespec none{0, 0};
    while (sigtimedwait(&pipeSignal, nullptr, &none) == SIGPIPE) {
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (late)
        run.failure = "ran past " + std::to_string(limits.milliseconds) + " ms";
    else if (WIFSIGNALED(status))
        run.failure = "killed by signal " + std::to_string(WTERMSIG(status));
    else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        run.failure = "exited with status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    run.succeeded = run.failure.empty();
    return run;
}

std::string helperRole()
{
    const char* role = std::getenv(kHelperRoleVariable);
    if (!role || !*role)
        return "";
    unsigned long long memory = 0, cpuSeconds = 0;
    if (const char* limits = std::getenv(kLimitsVariable)) {
        char* end = nullptr;
        memory = std::strtoull(limits, &end, 10);
        cpuSeconds = std::strtoull(end, nullptr, 10);
    }
    auto limit = [](int resource, rlim_t value) {
        const rlimit both{value, value};
        setrlimit(resource, &both);
    };
    if (memory && !kAddressSanitizer)
        limit(RLIMIT_AS, rlim_t(memory));
    if (cpuSeconds)
        limit(RLIMIT_CPU, rlim_t(cpuSeconds));
    // Standard input, output and error are all it may hold, and no byte of
    // any file may be written (a write past 0 bytes fails; SIGXFSZ ends it).
    limit(RLIMIT_NOFILE, 3);
    limit(RLIMIT_FSIZE, 0);
    return role;
}

}  // namespace yarn_detail
