// Sound effects in a keyed store, and the one music stream.
#include "yarn/internal.h"
#include "yarn/yarn.h"
#include "yarn/yarn_seams.h"

#include <SDL_mixer.h>

#ifndef __EMSCRIPTEN__
#include <future>
#endif
#include <map>
#include <memory>
#include <string>

namespace {

std::map<std::string, Mix_Chunk*, std::less<>> soundStore;
Mix_Music* currentBgm = nullptr;
// Each tune's bytes, read, checked and decoded away the first time it is
// played, and played from here every time: a tune is opened once per run.
std::map<std::string, std::shared_ptr<const std::string>, std::less<>> tunes;

#ifndef __EMSCRIPTEN__
// Sound files being read, checked and decoded away on worker threads since
// Yarn_prepareWAV or Yarn_prepareBgm, by kind and path. The workers touch
// nothing of SDL's or the game's; only this thread takes their verdicts.
struct Prepared {
    yarn_detail::MixerFormat mixer;  // what the helper converted to
    std::shared_future<yarn_detail::SoundFile> verdict;
};
std::map<std::string, Prepared, std::less<>> prepared;

std::string preparedKey(yarn_detail::SoundKind kind, const std::string& path)
{
    return (kind == yarn_detail::SoundKind::Music ? "m:" : "e:") + path;
}

void prepare(yarn_detail::SoundKind kind, const std::string& path)
{
    const std::string key = preparedKey(kind, path);
    if (prepared.count(key))
        return;
    // Before the audio device is open, the format it is asked for.
    const yarn_detail::MixerFormat mixer = yarn_detail::mixerFormat();
    prepared.emplace(key, Prepared{mixer, std::async(std::launch::async, [path, kind, mixer] {
                                          return yarn_detail::readSoundFile(path, kind, mixer);
                                      }).share()});
}

// The prepared verdict, when there is one for this format. A file that
// could not be opened when it was prepared is no verdict: it may have come
// since.
bool takePrepared(yarn_detail::SoundKind kind, const std::string& path, const yarn_detail::MixerFormat& mixer,
                  yarn_detail::SoundFile& file)
{
    const auto found = prepared.find(preparedKey(kind, path));
    if (found == prepared.end())
        return false;
    file = found->second.verdict.get();
    const yarn_detail::MixerFormat was = found->second.mixer;
    prepared.erase(found);
    return !file.couldNotOpen && was.rate == mixer.rate && was.format == mixer.format &&
           was.channels == mixer.channels;
}

void dropPrepared()
{
    prepared.clear();  // waits for the workers still decoding
}
#else
// No threads in the page: a file is read and checked when first needed.
void prepare(yarn_detail::SoundKind, const std::string&) {}
bool takePrepared(yarn_detail::SoundKind, const std::string&, const yarn_detail::MixerFormat&, yarn_detail::SoundFile&)
{
    return false;
}
void dropPrepared() {}
#endif

// The verdict on a sound file: the prepared one, or one made now.
yarn_detail::SoundFile takeVerdict(yarn_detail::SoundKind kind, const std::string& path)
{
    const yarn_detail::MixerFormat mixer = yarn_detail::mixerFormat();
    yarn_detail::SoundFile file;
    if (takePrepared(kind, path, mixer, file))
        return file;
    return yarn_detail::readSoundFile(path, kind, mixer);
}

std::function<void(const YarnSoundCall&)> observer;

void report(YarnSoundCall::Kind kind, std::string_view name, int value)
{
    if (observer)
        observer(YarnSoundCall{kind, std::string(name), value});
}

void releaseBgm()
{
    Mix_HaltMusic();
    Mix_FreeMusic(currentBgm);
    currentBgm = nullptr;
}

}  // namespace

namespace yarn_detail {

void releaseSounds()
{
    if (currentBgm) {
        Mix_FreeMusic(currentBgm);
        currentBgm = nullptr;
    }
    for (auto& entry : soundStore)
        Mix_FreeChunk(entry.second);
    soundStore.clear();
    tunes.clear();
}

void forgetPreparedSounds()
{
    dropPrepared();
}

}  // namespace yarn_detail

void Yarn_setSoundObserver(std::function<void(const YarnSoundCall&)> replacement)
{
    observer = std::move(replacement);
}

void Yarn_loadWAV(std::string_view key, std::string_view file)
{
    if (soundStore.find(key) != soundStore.end())
        throw YarnFailure("Yarn_loadWAV: Has exist key: " + std::string(key));
    const std::string path(file);
    // The mixer converts an effect to the device's format while it loads it:
    // only a regular RIFF WAVE file with a sane rate, channel count, sample
    // size and data length that a helper decoded in full gets that far, as
    // the very bytes checked.
    const yarn_detail::SoundFile checked = takeVerdict(yarn_detail::SoundKind::Effect, path);
    if (!checked.bytes)
        throw YarnFailure("Yarn_loadWAV: " + checked.failure + " (" + path + ")");
    Mix_Chunk* chunk =
        Mix_LoadWAV_RW(SDL_RWFromConstMem(checked.bytes->data(), int(checked.bytes->size())), 1);
    if (!chunk)
        throw YarnFailure(std::string("Yarn_loadWAV: ") + SDL_GetError() + " (" + path + ")");
    soundStore.emplace(std::string(key), chunk);
}

void Yarn_prepareWAV(std::string_view file)
{
    prepare(yarn_detail::SoundKind::Effect, std::string(file));
}

void Yarn_prepareBgm(std::string_view file)
{
    if (!tunes.count(file))
        prepare(yarn_detail::SoundKind::Music, std::string(file));
}

void Yarn_playWAV(std::string_view key, int loops)
{
    report(YarnSoundCall::Wav, key, loops);
    const auto found = soundStore.find(key);
    if (found == soundStore.end())
        throw YarnFailure("Yarn_playWAV: Has exist key: " + std::string(key));
    // With every channel busy the effect is simply not heard.
    Mix_PlayChannelTimed(-1, found->second, loops, -1);
}

void Yarn_playBgm(std::string_view file, int loops, int fadeInMs)
{
    report(YarnSoundCall::BgmPlay, file, loops);
    if (currentBgm)
        releaseBgm();
    // A FIFO or a device in the music's place would stall the game, and so
    // would the decoder's search for the last page of a padded file; a header
    // beyond the mixer's buffers would corrupt memory, and a decoder fault
    // would end the game without a line. The bytes checked and decoded away
    // are the ones played, and only as Ogg Vorbis, the one kind of music the
    // game ships.
    const std::string path(file);
    auto known = tunes.find(path);
    if (known == tunes.end()) {
        const yarn_detail::SoundFile checked = takeVerdict(yarn_detail::SoundKind::Music, path);
        if (!checked.bytes)
            throw YarnFailure("Yarn_playBgm: " + checked.failure);
        known = tunes.emplace(path, checked.bytes).first;
    }
    const std::string& bytes = *known->second;
    currentBgm = Mix_LoadMUSType_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), MUS_OGG, 1);
    if (!currentBgm)
        throw YarnFailure("Yarn_playBgm: " + path + ": " + SDL_GetError());
    const int started = fadeInMs <= 0 ? Mix_PlayMusic(currentBgm, loops)
                                      : Mix_FadeInMusic(currentBgm, loops, fadeInMs);
    if (started != 0)
        throw YarnFailure("Yarn_playBgm: " + path + ": " + SDL_GetError());
}

void Yarn_stopBgm(int fadeOutMs)
{
    report(YarnSoundCall::BgmStop, "", fadeOutMs);
    if (!currentBgm)
        return;
    if (fadeOutMs > 0)
        Mix_FadeOutMusic(fadeOutMs);  // stays loaded until replaced or stopped with 0
    else
        releaseBgm();
}

bool Yarn_bgmLoaded()
{
    return currentBgm != nullptr;
}

bool Yarn_bgmPlaying()
{
    return Mix_PlayingMusic() != 0;
}

bool Yarn_bgmFadingOut()
{
    return Mix_FadingMusic() == MIX_FADING_OUT;
}

bool Yarn_hasSound(std::string_view key)
{
    return soundStore.find(key) != soundStore.end();
}
