// The replay session the browser page starts with test arguments from its
// address: the replay tool's options plus --hold K, paced at the game's frame
// rate and drawn to the canvas, so frame K on the page is the frame
// quorvix-replay --shot K saves.
#pragma once

#include <cstddef>
#include <functional>

namespace replay {

// Called by the browser entry in place of the game routine. It ends as a run
// of the game does: the failure that ends it (the page's quit included) is
// logged and the status is 0; a bad option prints one line, status 2.
// onHold hears the held frame's number (--hold K).
int playOnPage(int argc, char** argv, std::function<void(std::size_t)> onHold);

}  // namespace replay
