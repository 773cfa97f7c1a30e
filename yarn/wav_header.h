// A look at a WAV file's format and data before the mixer loads it. The mixer
// converts every effect to the device's rate and channels while loading, so a
// header that lies (a rate of 1 Hz) would make it take gigabytes for a small
// file, and a long data chunk at a low rate overflows its 32-bit size
// arithmetic and writes past its buffer. Plain bytes in, no SDL.
#pragma once

#include "yarn/byte_source.h"
#include "yarn/sound_limits.h"

#include <cstdint>
#include <string>

namespace yarn_detail {

// The longest effect: its data, and its length in time. An effect lasts a
// few hundred milliseconds; within these bounds the mixer's copy of it,
// converted to the device's format, and its conversion take at most about
// 20 MB on top of the game (measured: 8 MiB at 192 kHz, 10 s at 192 kHz mono).
constexpr std::uint32_t kLongestEffectBytes = 8u << 20;
constexpr std::uint32_t kLongestEffectSeconds = 10;
// The longest effect file, its data and whatever chunks come with it: the
// loader reads it whole.
constexpr std::uint64_t kLongestEffectFileBytes = 2 * std::uint64_t(kLongestEffectBytes);

// Empty when the sound may be loaded: a RIFF WAVE file with no format chunk
// the mixer could read (the mixer says so), or with a sane rate, channel count
// and sample size, followed by a data chunk (if any) that fits in the file and
// within kLongestEffectBytes and kLongestEffectSeconds. Otherwise the reason,
// for example "not a RIFF WAVE file" or "a rate of 1 Hz is outside 4000 to
// 192000 Hz"; also for a format or data chunk hidden behind dozens of others,
// which the mixer would hunt for through the whole file, and for a file
// longer than kLongestEffectFileBytes.
std::string checkWavHeader(const ReadAt& read, std::uint64_t fileLength);

}  // namespace yarn_detail
