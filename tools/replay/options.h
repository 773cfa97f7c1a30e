// The replay tool's options, read from its command line.
#pragma once

#include "tools/replay/replay.h"

#include <string>

namespace replay {

// A bad option or recording: one line naming it.
struct UsageError {
    std::string text;
};

// Reads the options of quorvix-replay (see main.cpp's usage text) and the
// recording named by --input. allowHold also takes "--hold K", which only the
// page's paced replay knows. Raises UsageError.
ReplayOptions parseArguments(int argc, char** argv, bool allowHold = false);

}  // namespace replay
