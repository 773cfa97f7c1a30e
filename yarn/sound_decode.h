// Every tune and effect is decoded in full once, in a helper process (see
// helper_process.h), from the very bytes the game will then play from memory:
// a decoder that crashes, runs out of memory or never ends on a file the
// header checks let through ends only the helper, and the game ends with one
// line naming the file.
#pragma once

#include "yarn/helper_process.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace yarn_detail {

// The helper's roles: a tune decoded as the music player decodes it, an
// effect as the effect loader does.
constexpr const char* kDecodeTuneRole = "decode-tune";
constexpr const char* kDecodeEffectRole = "decode-effect";

// What the mixer plays: the audio device's rate, sample format and channels.
struct MixerFormat {
    int rate = 0;
    std::uint16_t format = 0;
    int channels = 0;
};
// What Yarn_init asks of the audio device: 22050 Hz, signed 16-bit little
// endian (AUDIO_S16LSB), stereo.
constexpr MixerFormat kRequestedMixer{22050, 0x8010, 2};

// Called by the sound loaders (checked_open.cpp) before a file's bytes go to
// the mixer: empty when the helper decoded them all, else one line without
// the file's name ("the decoder was killed by signal 11").
std::string decodeAway(std::string_view role, const MixerFormat& mixer, std::string_view bytes,
                       const HelperLimits& limits = HelperLimits{});

// The helper's exit status for a file its decoder refused; its line is the
// reason. Any other failure is the process's own.
constexpr int kDecoderRefused = 3;

// The helper's side, served before main when the process was started as a
// helper (sound_decode.cpp): input is the mixer format line and the bytes.
// Returns the exit status (0 decoded, 3 refused by the decoder, 2 no such
// role) and puts one line in output.
int decodeHere(std::string_view role, std::string_view input, std::string& output);

}  // namespace yarn_detail
