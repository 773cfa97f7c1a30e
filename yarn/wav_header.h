// A look at a WAV file's format before the mixer loads it. The mixer converts
// every effect to the device's rate and channels while loading, so a header
// that lies (a rate of 1 Hz) would make it take gigabytes for a small file.
// Plain bytes in, no SDL.
#pragma once

#include "yarn/byte_source.h"

#include <cstdint>
#include <string>

namespace yarn_detail {

// Sane ranges of what a sound effect's header may say.
constexpr std::uint32_t kLowestSampleRate = 4000;
constexpr std::uint32_t kHighestSampleRate = 192000;
constexpr std::uint32_t kMostChannels = 8;  // 7.1 surround

// Empty when the sound may be loaded: it is no RIFF WAVE file at all (the
// mixer then tells what it is), it has no format chunk the mixer could read
// (the mixer says so), or its rate, channels and sample size are sane.
// Otherwise the reason, for example "a rate of 1 Hz is outside 4000 to 192000
// Hz"; also for a format chunk hidden behind dozens of others, which the mixer
// would hunt for through the whole file.
std::string checkWavHeader(const ReadAt& read, std::uint64_t fileLength);

}  // namespace yarn_detail
