// The body every process entry of the game shares (the desktop's main and the
// browser's): seeds the run's random generator, runs the entry's work and
// turns a failure that escapes it into its text on standard output and
// status 1, then flushes standard output.
#pragma once

#include <functional>

namespace flow {

// Returns the work's status, or 1 when a failure escaped it.
int runProcess(const std::function<int()>& work);

}  // namespace flow
