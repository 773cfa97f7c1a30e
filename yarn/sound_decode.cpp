// The game's side of the separate decode (decodeAway) and the helper's entry:
// a process started with a helper role serves it here, before main, and
// ends without running anything of the game's. Portable C++ over
// helper_process.h; the decoding itself is in decode_roles.cpp.
#include "yarn/sound_decode.h"

#include <cstdio>
#include <cstdlib>

namespace yarn_detail {

namespace {

std::string formatLine(const MixerFormat& mixer)
{
    return std::to_string(mixer.rate) + " " + std::to_string(mixer.format) + " " + std::to_string(mixer.channels) +
           "\n";
}

std::string firstLine(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

std::string readStandardInput()
{
    std::string input;
    char buffer[1 << 16];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0;)
        input.append(buffer, got);
    return input;
}

// Runs before main in every program that links the sound loaders. Nothing
// of the game's static state is touched: the role needs none.
const bool servedAsHelper = [] {
    const std::string role = helperRole();
    if (role.empty())
        return false;
    const std::string input = readStandardInput();
    std::string output;
    const int status = decodeHere(role, input, output);
    output += "\n";
    std::fwrite(output.data(), 1, output.size(), stdout);
    std::fflush(stdout);
    // No exit handlers, no leak report: the helper's whole answer is its
    // line and status.
    std::_Exit(status);
}();

}  // namespace

std::string decodeAway(std::string_view role, const MixerFormat& mixer, std::string_view bytes,
                       const HelperLimits& limits)
{
    (void)servedAsHelper;
    std::string input = formatLine(mixer);
    input.append(bytes.data(), bytes.size());
    const HelperRun run = runHelper(role, input, limits);
    if (run.succeeded)
        return "";
    const std::string said = firstLine(run.output);
    if (run.failure == "exited with status " + std::to_string(kDecoderRefused) && !said.empty())
        return "the decoder refused it: " + said;
    const bool signalled = run.failure.rfind("killed", 0) == 0;
    return std::string("the decoder ") + (signalled ? "was " : "") + run.failure;
}

}  // namespace yarn_detail
