// The media layer's files handed to SDL only after the checks of
// regular_file.h, bmp_header.h, wav_header.h, vorbis_header.h and ogg_tail.h:
// a picture through the descriptor that was checked, a sound as the bytes
// that were checked and then decoded in full by a helper (sound_decode.h).
// A file swapped in after the checks is never the one decoded.
#include "yarn/bmp_header.h"
#include "yarn/internal.h"
#include "yarn/ogg_tail.h"
#include "yarn/regular_file.h"
#include "yarn/sound_decode.h"
#include "yarn/vorbis_header.h"
#include "yarn/wav_header.h"

#include <SDL_mixer.h>

#include <cstdio>
#include <unistd.h>

namespace yarn_detail {

namespace {

// SDL's own words for a file it cannot open, kept for the files we open.
std::string couldNotOpen(const std::string& path)
{
    return "Couldn't open " + path;
}

SDL_RWops* handOver(OpenedFile& file, CheckedFile& result)
{
    std::FILE* stream = fdopen(file.fd, "rb");
    if (!stream) {
        close(file.fd);
        result.failure = couldNotOpen(result.path);
        return nullptr;
    }
    SDL_RWops* in = SDL_RWFromFP(stream, SDL_TRUE);  // SDL closes the stream with the RWops
    if (!in) {
        std::fclose(stream);
        result.failure = couldNotOpen(result.path);
    }
    return in;
}

}  // namespace

CheckedFile openPicture(const std::string& path, PictureSize largest)
{
    CheckedFile result;
    result.path = path;
    OpenedFile file = openRegularForReading(path);
    if (file.fd < 0) {
        result.failure = file.error != 0 ? couldNotOpen(path) : path + ": " + file.failure;
        return result;
    }
    unsigned char header[kBmpHeaderBytes];
    const std::size_t got = readAt(file.fd, 0, header, sizeof header);
    const std::string refusal = checkBmpHeader(header, got, file.size, largest);
    if (!refusal.empty()) {
        close(file.fd);
        result.failure = path + ": " + refusal;
        return result;
    }
    result.in = handOver(file, result);
    return result;
}

namespace {

ReadAt readFrom(int fd)
{
    return [fd](std::uint64_t offset, unsigned char* buffer, std::size_t size) { return readAt(fd, offset, buffer, size); };
}

std::string checkMusic(const ReadAt& read, std::uint64_t length)
{
    // The headers first: they refuse what is no Ogg stream, or too long to
    // look through, before the tail is read.
    std::string refusal = checkVorbisHeaders(read, length);
    return refusal.empty() ? checkOggTail(read, length) : refusal;
}

// The refusal of a file's bytes, or empty. A file longer than the kind's
// longest is checked through its descriptor (the checks refuse it on its
// length) and never read whole.
std::string readChecked(const OpenedFile& file, SoundKind kind, const MixerFormat& mixer, std::string& bytes)
{
    const bool music = kind == SoundKind::Music;
    const auto check = music ? checkMusic : checkWavHeader;
    if (file.size > (music ? kLongestMusicBytes : kLongestEffectFileBytes)) {
        const std::string refusal = check(readFrom(file.fd), file.size);
        return refusal.empty() ? "a file of " + std::to_string(file.size) + " bytes is too long" : refusal;
    }
    bytes.resize(std::size_t(file.size));
    bytes.resize(readAt(file.fd, 0, bytes.data(), bytes.size()));
    const std::string refusal =
        check(readFromMemory(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()), bytes.size());
    if (!refusal.empty())
        return refusal;
    return decodeAway(music ? kDecodeTuneRole : kDecodeEffectRole, mixer, bytes);
}

}  // namespace

MixerFormat mixerFormat()
{
    MixerFormat mixer = kRequestedMixer;
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &channels))
        mixer = {rate, format, channels};
    return mixer;
}

SoundFile readSoundFile(const std::string& path, SoundKind kind, const MixerFormat& mixer)
{
    SoundFile result;
    OpenedFile file = openRegularForReading(path);
    if (file.fd < 0) {
        result.couldNotOpen = file.error != 0;
        result.failure = result.couldNotOpen ? couldNotOpen(path) : file.failure;
    } else {
        try {
            auto bytes = std::make_shared<std::string>();
            result.failure = readChecked(file, kind, mixer, *bytes);
            if (result.failure.empty())
                result.bytes = std::move(bytes);
        } catch (const std::bad_alloc&) {
            result.failure = "no memory to read it";
        }
        close(file.fd);
    }
    if (kind == SoundKind::Music && !result.failure.empty() && !result.couldNotOpen)
        result.failure = path + ": " + result.failure;
    return result;
}

}  // namespace yarn_detail
