// Fuzzes the way from a sound file to the mixer's decoders: any bytes as an
// effect or as music go through the game's own checks (wav_header.h, or
// vorbis_header.h and ogg_tail.h), and whatever they let through is loaded
// with Mix_LoadWAV_RW or Mix_LoadMUSType_RW as the game loads it and mixed for
// a few device buffers. Nothing the checks pass may make the mixer or its
// decoders read or write outside their memory (the sanitizers watch the
// copies SDL makes through the C library).
//
// The decoder skips an Ogg page whose checksum is wrong, so almost every
// change the fuzzer makes inside a page would only test that: every page of
// an Ogg input has its checksum made right before the checks see it. (So it
// found the codebook whose lengths make no whole prefix code, which the
// system's Vorbis library fails to make and then divides by zero with.)

// The audio device is this program's own: SDL_OpenAudio and its companions
// are defined here, so the mixer hands its mixing callback to us and every
// buffer is mixed at once, on this thread, instead of in real time.
#include "yarn/ogg_tail.h"
#include "yarn/vorbis_header.h"
#include "yarn/wav_header.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;          // the game's device: Yarn_init's Mix_OpenAudio
constexpr int kBufferFrames = 1024;
constexpr int kBuffersMixed = 6;

void (*mixCallback)(void*, Uint8*, int) = nullptr;
void* mixUserData = nullptr;
SDL_AudioSpec device;

// Walks the pages from the start, each found after the one before or, past
// bytes that are no page, at the next capture pattern; rewrites each page's
// checksum.
void fixChecksums(std::vector<std::uint8_t>& file)
{
    std::size_t at = 0;
    while (at + 27 <= file.size()) {
        if (std::memcmp(file.data() + at, "OggS", 4) != 0) {
            ++at;
            continue;
        }
        const std::size_t header = 27 + std::size_t(file[at + 26]);
        if (at + header > file.size())
            break;
        std::size_t body = 0;
        for (std::size_t i = 27; i < header; ++i)
            body += file[at + i];
        if (at + header + body > file.size()) {
            ++at;
            continue;
        }
        const std::uint32_t crc = yarn_detail::oggPageChecksum(file.data() + at, header + body);
        for (int i = 0; i < 4; ++i)
            file[at + 22 + std::size_t(i)] = std::uint8_t(crc >> (8 * i));
        at += header + body;
    }
}

void mixBuffers()
{
    std::vector<Uint8> buffer(std::size_t(device.size));
    for (int i = 0; i < kBuffersMixed; ++i) {
        std::memset(buffer.data(), 0, buffer.size());
        mixCallback(mixUserData, buffer.data(), int(buffer.size()));
    }
}

}  // namespace

extern "C" {

int SDL_OpenAudio(SDL_AudioSpec* desired, SDL_AudioSpec* obtained)
{
    device = *desired;
    device.silence = 0;
    device.size = Uint32(desired->samples) * desired->channels * 2;
    mixCallback = desired->callback;
    mixUserData = desired->userdata;
    if (obtained)
        *obtained = device;
    return 0;
}
void SDL_PauseAudio(int) {}
void SDL_LockAudio() {}
void SDL_UnlockAudio() {}
void SDL_CloseAudio() {}

}  // extern "C"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (Mix_OpenAudio(kRate, AUDIO_S16LSB, 2, kBufferFrames) != 0 || !mixCallback) {
        std::fprintf(stderr, "fuzz_sound_decode: the mixer did not open: %s\n", SDL_GetError());
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* input, std::size_t size)
{
    using namespace yarn_detail;
    std::vector<std::uint8_t> file(input, input + size);
    const bool music = size >= 4 && std::memcmp(input, "OggS", 4) == 0;
    if (music)
        fixChecksums(file);
    const std::uint8_t* bytes = file.data();
    const ReadAt read = readFromMemory(bytes, size);
    if (music) {
        if (!checkVorbisHeaders(read, size).empty() || !checkOggTail(read, size).empty())
            return 0;
        SDL_RWops* in = SDL_RWFromConstMem(bytes, int(size));
        Mix_Music* tune = Mix_LoadMUSType_RW(in, MUS_OGG, 1);
        if (!tune)
            return 0;
        if (Mix_PlayMusic(tune, 0) == 0)
            mixBuffers();
        Mix_HaltMusic();
        Mix_FreeMusic(tune);
        return 0;
    }
    if (!checkWavHeader(read, size).empty())
        return 0;
    Mix_Chunk* effect = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes, int(size)), 1);
    if (!effect)
        return 0;
    if (Mix_PlayChannel(-1, effect, 0) >= 0)
        mixBuffers();
    Mix_HaltChannel(-1);
    Mix_FreeChunk(effect);
    return 0;
}
