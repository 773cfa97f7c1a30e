// Reading the committed sound files back for checks: WAV effects parsed by
// hand, music decoded whole with libvorbisfile.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sound_reading {

// The committed file at this path from the top of the source tree (a file
// of the game's list: "resource/sound/jump.wav").
std::string committedFile(const std::string& file);

struct Pcm {
    int channels = 0;
    int rate = 0;
    int bitsPerSample = 0;
    int format = 0;  // 1 is integer PCM
    std::vector<std::vector<std::int16_t>> samples;  // one vector per channel
    std::string error;  // empty when the file was read
};

// A RIFF WAV file of 16-bit PCM.
Pcm readWav(const std::string& path);
// An OGG Vorbis file, every sample of it.
Pcm decodeOgg(const std::string& path);

// Largest magnitude, in dBFS.
double peakDb(const std::vector<std::int16_t>& samples);

}  // namespace sound_reading
