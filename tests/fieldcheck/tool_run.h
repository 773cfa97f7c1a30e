// Running fieldcheck as a level designer would, and replaying what it writes
// through the real scene machine.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace fieldcheck_test {

struct ToolRun {
    int status = -1;
    std::string output;  // standard output and standard error together
    std::vector<std::string> lines() const;
    bool hasLine(const std::string& line) const;
};

// Runs the fieldcheck binary with these arguments in the working folder.
ToolRun runFieldcheck(const std::string& arguments);
// Any command line, in the working folder.
ToolRun runCommand(const std::string& command);

// fieldcheck's arguments, and the one line it must fail with (status 2).
using FailingRuns = std::vector<std::pair<std::string, std::string>>;
// Runs each; a failure of the test names the arguments of each run that
// does not end so.
void expectEachFailsWithItsLine(const FailingRuns& runs);

// A recording read the plain way: one line per frame of z s L R D or '.'.
std::vector<std::uint8_t> readRecording(const std::string& file);

struct Replayed {
    std::vector<std::int32_t> itemsHeld;  // codes held when the play scene ended or the input did
    int extraJumps = 0;
    std::int32_t sceneCode = 0;  // at the end
    int endingPhase = -1;        // 0 strip, 1 result panel; -1 when not in the ending
};

// Starts a new play scene of resource/dat/field.dat through the scene machine
// and, for each frame, sets its keys, samples and runs the scene step.
// The media layer must be started and the resources loaded.
Replayed replayFromPlay(const std::vector<std::uint8_t>& frames);

}  // namespace fieldcheck_test
