// The bytes of a 16-bit PCM WAV file, the format of the game's sound effects.
// Header only, so that soundgen and the tests' fixtures (which write small
// sounds on the spot) share it whether or not the tools are built.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wav_file {

inline void put16(std::string& out, std::uint32_t v)
{
    out.push_back(char(v & 0xFF));
    out.push_back(char((v >> 8) & 0xFF));
}

inline void put32(std::string& out, std::uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// A RIFF WAVE file of the samples, interleaved when there is more than one
// channel, at `rate` frames per second.
inline std::string pcm16(const std::vector<std::int16_t>& samples, int channels, int rate)
{
    const std::uint32_t frameBytes = 2u * std::uint32_t(channels);
    const std::uint32_t dataBytes = 2u * std::uint32_t(samples.size());
    std::string s = "RIFF";
    put32(s, 36 + dataBytes);
    s += "WAVEfmt ";
    put32(s, 16);  // size of the format block
    put16(s, 1);   // PCM
    put16(s, std::uint32_t(channels));
    put32(s, std::uint32_t(rate));
    put32(s, std::uint32_t(rate) * frameBytes);
    put16(s, frameBytes);
    put16(s, 16);  // bits per sample
    s += "data";
    put32(s, dataBytes);
    s.reserve(s.size() + dataBytes);
    for (const std::int16_t v : samples)
        put16(s, std::uint32_t(std::uint16_t(v)));
    return s;
}

}  // namespace wav_file
