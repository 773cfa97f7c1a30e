// Writing rendered sound to the two file kinds the game reads, and the
// levels printed for every file written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

// Peak and RMS level of samples in dBFS (full scale is 1.0).
struct Levels {
    double peakDb;
    double rmsDb;
};
Levels measureLevels(const std::vector<float>& samples);

// Multiplies every sample so the peak lands on peakDb.
void normalise(std::vector<float>& samples, double peakDb);

// A 16-bit PCM WAV file at the device rate, one channel.
void writeWav(const std::string& path, const std::vector<float>& mono);

// An OGG Vorbis file of two interleaved channels at the device rate. The
// stream serial number is fixed by the caller: with it, the same samples give
// the same bytes.
void writeOgg(const std::string& path, const std::vector<float>& stereo, double quality,
              std::uint32_t serial, const std::string& title);

}  // namespace soundgen
