// What a sound file may say about itself before the mixer gets it: the ranges
// both the effects' WAV check and the music's Vorbis check hold a header to,
// with the wording of their refusals. Plain C++, no SDL.
#pragma once

#include <cstdint>
#include <string>

namespace yarn_detail {

// Sane ranges of a sound's rate and channels. Beyond 8 channels the mixer's
// music decoder writes past its buffer; at a rate of 4,194,304 Hz and up its
// size arithmetic overflows.
constexpr std::uint32_t kLowestSampleRate = 4000;
constexpr std::uint32_t kHighestSampleRate = 192000;
constexpr std::uint32_t kMostChannels = 8;  // 7.1 surround

// Empty when rate and channels are in range, otherwise the reason, for
// example "a rate of 1 Hz is outside 4000 to 192000 Hz".
inline std::string checkRateAndChannels(std::uint32_t rate, std::uint32_t channels)
{
    if (rate < kLowestSampleRate || rate > kHighestSampleRate)
        return "a rate of " + std::to_string(rate) + " Hz is outside " + std::to_string(kLowestSampleRate) +
               " to " + std::to_string(kHighestSampleRate) + " Hz";
    if (channels < 1 || channels > kMostChannels)
        return std::to_string(channels) + " channels is outside 1 to " + std::to_string(kMostChannels);
    return "";
}

}  // namespace yarn_detail
