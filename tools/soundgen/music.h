// Renders a score to a stereo loop: interleaved left and right samples, a
// whole number of bars long, normalised to the score's peak.
#pragma once

#include "tools/soundgen/score.h"

#include <vector>

namespace soundgen {

// Notes that ring past the end of the piece, and the echo, wrap round onto
// its start, so the last sample leads straight into the first when the music
// loops: no gap, no click, no jump in level.
std::vector<float> renderMusic(const Score& score);

// Length of the loop in frames: the piece's whole bars, and one frame more
// when they come to an even count. SDL_mixer 1.2 loops a music stream without
// a break only when the stream runs out part way through one of its audio
// buffers; a stream that ends exactly on a buffer's end is followed by a
// whole buffer of silence (46 ms at the game's 1024 frames). Bars of
// sixteenth notes always come to an even count, which meets a buffer's end
// every few loops; an odd length meets it first after 1024 loops, many hours
// away. One frame (45 microseconds) off the bar grid per loop is not heard.
std::size_t loopFrames(const Score& score);

}  // namespace soundgen
