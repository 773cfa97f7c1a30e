#include "dir_ovir/flow/game_routine.h"

#include "dir_ovir/flow/game_config.h"
#include "dir_ovir/flow/scene.h"
#include "dir_ovir/flow/start.h"
#include "yarn/yarn.h"

namespace {

// Shuts the media layer down whenever control leaves the routine.
struct MediaGuard {
    MediaGuard() = default;
    MediaGuard(const MediaGuard&) = delete;
    MediaGuard& operator=(const MediaGuard&) = delete;
    ~MediaGuard() { Yarn_quit(); }
};

}  // namespace

namespace flow {

int main(const std::vector<std::string>&)
{
    MediaGuard guard;
    try {
        startGame(kGameStart);
        // There is no way out of the loop but a failure; the user's quit is
        // one ("dYarn system quit.").
        for (;;) {
            stepScene();
            Yarn_flip();
            Yarn_wait(kFramePeriodMs);
        }
    } catch (const std::exception& failure) {
        Yarn_log(failure);
    }
    return 0;
}

}  // namespace flow
