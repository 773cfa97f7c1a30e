#include "dir_ovir/flow/start.h"

#include "dir_ovir/flow/game_config.h"
#include "dir_ovir/flow/resources.h"
#include "yarn/yarn.h"
#include "yarn/yarn_seams.h"

#include <cstdlib>

void startGame(const StartOptions& options)
{
    if (options.headless) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    Yarn_setLogFile(options.runLog ? kYarnLogFile : "");
    Yarn_init(kCaption, kWindowWidth, kWindowHeight, kFullScreenAtStart);
    if (options.resources)
        loadResources();
}
