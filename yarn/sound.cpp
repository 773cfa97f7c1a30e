// Sound effects in a keyed store, and the one music stream.
#include "yarn/internal.h"
#include "yarn/yarn.h"
#include "yarn/yarn_seams.h"

#include <SDL_mixer.h>

#include <map>
#include <string>

namespace {

std::map<std::string, Mix_Chunk*, std::less<>> soundStore;
Mix_Music* currentBgm = nullptr;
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
    // size and data length gets that far, through the descriptor checked.
    const yarn_detail::CheckedFile checked = yarn_detail::openSound(path);
    if (!checked.in)
        throw YarnFailure("Yarn_loadWAV: " + checked.failure + " (" + path + ")");
    Mix_Chunk* chunk = Mix_LoadWAV_RW(checked.in, 1);
    if (!chunk)
        throw YarnFailure(std::string("Yarn_loadWAV: ") + SDL_GetError() + " (" + path + ")");
    soundStore.emplace(std::string(key), chunk);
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
    // beyond the mixer's buffers would corrupt memory. The file checked is
    // the one decoded: the mixer reads it through the same descriptor, and
    // only as Ogg Vorbis, the one kind of music the game ships.
    const std::string path(file);
    const yarn_detail::CheckedFile checked = yarn_detail::openMusic(path);
    if (!checked.in)
        throw YarnFailure("Yarn_playBgm: " + checked.failure);
    currentBgm = Mix_LoadMUSType_RW(checked.in, MUS_OGG, 1);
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
