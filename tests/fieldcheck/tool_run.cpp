/*
 * Runs command lines through the shell for the tests and plays recorded key presses back through
 * the real scene machine. Command output is kept as one string and split into lines on demand. A
 * recording becomes one byte of key bits per frame, and the replay feeds those bytes to the game
 * in order, then reads the player data and scene it ended in.
 */
#include "tests/fieldcheck/tool_run.h"

#include "dir_ovir/flow/scene.h"
#include "dir_ovir/player/player_data.h"
#include "dir_ovir/scenes/ending_main.h"
#include "dir_ovir/scenes/game_main.h"
#include "tests/support/run_program.h"
#include "tools/replay/recording.h"
#include "yarn/yarn_seams.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace fieldcheck_test {

// A final newline adds no empty last entry, so back() is the last line printed; empty output gives
// an empty vector.
std::vector<std::string> ToolRun::lines() const
{
    std::vector<std::string> out;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

bool ToolRun::hasLine(const std::string& line) const
{
    for (const std::string& l : lines())
        if (l == line)
            return true;
    return false;
}

ToolRun runCommand(const std::string& command)
{
    // Standard error into standard output, in the order they were written.
    const testing_support::ProgramResult result = testing_support::runShell(command + " 2>&1");
    ToolRun run;
    run.status = result.exitStatus;
    run.output = result.out;
    return run;
}

void expectEachFailsWithItsLine(const FailingRuns& runs)
{
    for (const auto& [arguments, message] : runs) {
        const ToolRun run = runFieldcheck(arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        const std::vector<std::string> lines = run.lines();
        // Comparing the whole vector makes an extra line fail as well as a wrong one.
        EXPECT_EQ(lines, std::vector<std::string>{message}) << arguments << "\n" << run.output;
    }
}

ToolRun runFieldcheck(const std::string& arguments)
{
    // The dummy drivers let SDL run without a display or sound device. The arguments reach the
    // shell unquoted, so callers quote paths themselves.
    return runCommand(std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") + FIELDCHECK_BINARY +
                      "' " + arguments);
}

std::vector<std::uint8_t> readRecording(const std::string& file)
{
    std::ifstream in(file);
    std::vector<std::uint8_t> frames;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // An idle frame needs a character such as '.', since an empty line adds no frame.
        if (line.empty() || line[0] == '#')
            continue;
        // Letters combine in any order: "zR" gives 1 | 8 = 9.
        std::uint8_t keys = 0;
        for (const char c : line) {
            switch (c) {
            case 'z': keys |= 1; break;
            case 's': keys |= 2; break;
            case 'L': keys |= 4; break;
            case 'R': keys |= 8; break;
            case 'D': keys |= 16; break;
            default: break;
            }
        }
        frames.push_back(keys);
    }
    return frames;
}

Replayed replayFromPlay(const std::vector<std::uint8_t>& frames)
{
    YarnManualInput input;
    Yarn_setInputSource(&input);
    Yarn_sampleInput();
    sceneMachine().start(ScenePlay);
    Replayed r;
    for (const std::uint8_t keys : frames) {
        // Every key is written each frame, so one missing from the byte is released.
        for (const replay::KeyCode& key : replay::kKeyCodes)
            input.keys[key.code] = (keys & key.bit) != 0;
        Yarn_sampleInput();
        stepScene();
    }
    const PlayerData& data = *sceneMachine().playerData();
    for (std::int32_t code = 0; code < 31; ++code)
        if (data.items[std::size_t(code)])
            r.itemsHeld.push_back(code);
    r.extraJumps = data.extraJumps;
    r.sceneCode = sceneMachine().currentCode();
    // The cast holds only in the ending scene; elsewhere the phase stays -1.
    if (r.sceneCode == SceneEnding)
        r.endingPhase = static_cast<EndingMain*>(sceneMachine().current())->phase;
    // The input source is a local, so it is detached before it goes out of scope.
    Yarn_setInputSource(nullptr);
    return r;
}

}  // namespace fieldcheck_test
