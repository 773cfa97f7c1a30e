// The browser's process entry. With no arguments it is the game, exactly as
// the desktop entry runs it. With arguments (the page passes test arguments
// from its address) it plays a recording instead (tools/replay/page_replay.h)
// and tells the page when the held frame is shown.
#include "dir_ovir/flow/game_routine.h"
#include "dir_ovir/flow/process.h"
#include "tools/replay/page_replay.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

EM_JS(void, quorvix_held, (int frame), {
    if (Module['onQuorvixHold'])
        Module['onQuorvixHold'](frame);
});

}  // namespace

int main(int argc, char** argv)
{
    const int status = flow::runProcess([&] {
        if (argc > 1)
            return replay::playOnPage(argc, argv, [](std::size_t frame) { quorvix_held(int(frame)); });
        return flow::main(std::vector<std::string>(argv, argv + argc));
    });
    // Ends the runtime even while the frame loop's sleeps are unwound, so the
    // page's onExit always hears the status.
    std::exit(status);
}
