// A second process of this same program, started to do one risky job away
// from the game: decoding a sound in full before the game plays it. If the
// decoder crashes, runs out of memory or loops for ever, only the helper
// dies, and the game ends with one line naming the file.
//
// The helper is the running program started again (its own executable file,
// not a path from PATH or the command line) with the environment variable
// kHelperRoleVariable naming its role; no command line is read. Every program
// that links the media layer serves that role before main runs, so the game,
// the replay tool and the test programs all can be helpers.
//
// The calls here that start, limit and collect a process differ between
// POSIX and Windows: CMake builds yarn/posix/helper_process.cpp or
// yarn/windows/helper_process.cpp. What a role does is shared.
// The browser build has no processes: there the decode runs in the page, and
// a fault in it is a trap that ends the run with a line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace yarn_detail {

// The environment variable that marks a helper and names its role.
constexpr const char* kHelperRoleVariable = "QUORVIX_HELPER_ROLE";

struct HelperLimits {
    std::uint64_t memoryBytes = 256ull << 20;  // address space (POSIX) or committed memory (Windows)
    std::uint32_t milliseconds = 5000;         // wall-clock time, from start to exit
    std::size_t outputBytes = 4096;            // standard output kept; the rest is dropped
};

struct HelperRun {
    // True when the helper exited by itself with status 0 within the limits.
    bool succeeded = false;
    // Its standard output, cut at limits.outputBytes.
    std::string output;
    // Empty when succeeded; else one line without the file's name: "exited
    // with status 3", "killed by signal 11", "ran past 5000 ms", "could not
    // be started: REASON".
    std::string failure;
};

// Called by the game's side: starts the helper with this role, writes input
// to its standard input and closes it, and waits for it within the limits (a
// helper past them is killed). Never throws. The helper can write no file:
// it gets no writable descriptor but its standard output, which is a pipe.
HelperRun runHelper(std::string_view role, std::string_view input, const HelperLimits& limits);

// Called by the helper's side, before main: the role this process was started
// for, or empty for an ordinary start. When not empty, the platform has
// already put the process under the limits that apply from the inside (POSIX:
// address space, CPU time, no new files) and set standard input and output to
// binary mode (Windows).
std::string helperRole();

}  // namespace yarn_detail
