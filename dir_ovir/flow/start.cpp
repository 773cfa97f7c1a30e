/*
 * Merges the caller's options with the fixed configuration into one media layer start, with
 * resource work before and after it.
 */
#include "dir_ovir/flow/start.h"

#include "dir_ovir/flow/game_config.h"
#include "dir_ovir/flow/resources.h"
#include "dir_ovir/flow/sheet_layout.h"
#include "yarn/yarn.h"
#include "yarn/yarn_seams.h"

void startGame(const StartOptions& options)
{
    // Set first, so a failure in a later step finds the log choice already made.
    Yarn_setLogFile(options.runLog == RunLog::Kept ? kYarnLogFile : "");
    YarnStart start;
    start.caption = kCaption;
    start.width = kWindowWidth;
    start.height = kWindowHeight;
    start.fullScreen = kFullScreenAtStart;
    start.drivers = options.drivers;
    start.largestPicture = kLargestPicture;
    if (options.resources == Resources::Loaded)
        prepareEffects();
    Yarn_init(start);
    // Not reached when Yarn_init raises a failure.
    if (options.resources == Resources::Loaded)
        loadResources();
}
