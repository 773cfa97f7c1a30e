// The few system calls of the shared files that differ between POSIX and
// Windows: a file created afresh, flushed to the disk and renamed over
// another, the environment and the terminal's hang-up. CMake builds
// yarn/posix/system_calls.cpp or yarn/windows/system_calls.cpp. Paths are
// UTF-8. Failures leave errno set, so callers name the reason as everywhere.
#pragma once

#include <string>

namespace yarn_detail {

// Removes the file at PATH when there is one; a link is removed, never its
// target. Called before a part file is made, and to drop a failed one.
void removeFile(const std::string& path);

// Creates a new file at PATH for writing, refusing any name that exists (a
// link is never followed). A file descriptor, or -1 with errno set.
int createNewFile(const std::string& path);

// Puts what was written to FD onto the disk; false with errno set.
bool flushToDisk(int fd);

// Renames FROM to TO in one step, replacing a TO that exists; false with
// errno set.
bool moveIntoPlace(const std::string& from, const std::string& to);

// Sets the environment variable NAME to VALUE unless it is set already.
// Called by Yarn_init before SDL starts.
void setEnvironmentDefault(const char* name, const char* value);

// Called by Yarn_init: from now on a closed terminal (POSIX's SIGHUP, when
// it has its default action) ends the run like the window's close button.
// Windows has no such signal: closing a console is its own event there.
void catchHangUp();
// Called by every frame wait: whether the terminal was closed.
bool hungUp();

}  // namespace yarn_detail
