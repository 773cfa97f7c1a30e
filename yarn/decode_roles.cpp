// What a decoding helper does with the bytes it is given: what the mixer
// does when it plays them, as far as the decoders go. A tune goes through the
// Vorbis file decoder with the mixer's own calls (open over the bytes, read
// 4096 bytes at a time, a new converter whenever a link changes the rate or
// channels, a rewind for the next loop); an effect through SDL's WAV loader
// and the conversion to the device's format. Nothing is played, nothing is
// written, no file is opened.
#include "yarn/sound_decode.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace yarn_detail {

namespace {

// The bytes, read as the mixer reads its stream.
struct Bytes {
    const unsigned char* data;
    std::size_t size;
    std::size_t at;
};

std::size_t readBytes(void* buffer, std::size_t size, std::size_t count, void* source)
{
    Bytes& bytes = *static_cast<Bytes*>(source);
    const std::size_t wanted = size * count;
    const std::size_t n = std::min(wanted, bytes.size - bytes.at);
    std::memcpy(buffer, bytes.data + bytes.at, n);
    bytes.at += n;
    return size ? n / size : 0;
}

int seekBytes(void* source, ogg_int64_t offset, int whence)
{
    Bytes& bytes = *static_cast<Bytes*>(source);
    const ogg_int64_t base = whence == SEEK_CUR ? ogg_int64_t(bytes.at) : whence == SEEK_END ? ogg_int64_t(bytes.size) : 0;
    if (base + offset < 0 || base + offset > ogg_int64_t(bytes.size))
        return -1;
    bytes.at = std::size_t(base + offset);
    return 0;
}

long tellBytes(void* source)
{
    return long(static_cast<Bytes*>(source)->at);
}

// A decoder that keeps failing without getting further would leave the
// music silent and the mixer spinning: that many failed reads in a row end
// the decode.
constexpr int kMostFailedReads = 64;

// Reads to the end (or kMostFailedReads failures in a row); converts every
// piece read, as the mixer's music player does.
bool readToTheEnd(OggVorbis_File& file, const MixerFormat& mixer, std::size_t& pcmBytes)
{
    char data[4096];
    int current = -1;
    SDL_AudioCVT cvt{};
    std::vector<Uint8> converted;
    for (int failed = 0; failed < kMostFailedReads;) {
        int section = 0;
        const long length = ov_read(&file, data, sizeof data, 0, 2, 1, &section);
        if (length == 0)
            return true;
        if (length < 0) {
            ++failed;
            continue;
        }
        failed = 0;
        if (section != current) {
            const vorbis_info* info = ov_info(&file, -1);
            if (!info)
                return false;
            SDL_BuildAudioCVT(&cvt, AUDIO_S16, Uint8(info->channels), int(info->rate), mixer.format,
                              Uint8(mixer.channels), mixer.rate);
            converted.assign(sizeof data * std::size_t(cvt.len_mult), 0);
            current = section;
        }
        std::memcpy(converted.data(), data, std::size_t(length));
        if (cvt.needed) {
            cvt.buf = converted.data();
            cvt.len = int(length);
            SDL_ConvertAudio(&cvt);
        }
        pcmBytes += std::size_t(length);
    }
    return false;
}

bool decodeTune(const unsigned char* data, std::size_t size, const MixerFormat& mixer, std::string& output)
{
    Bytes bytes{data, size, 0};
    const ov_callbacks callbacks{readBytes, seekBytes, nullptr, tellBytes};
    OggVorbis_File file;
    if (ov_open_callbacks(&bytes, &file, nullptr, 0, callbacks) < 0) {
        output = "not an Ogg Vorbis stream it can open";
        return false;
    }
    std::size_t pcmBytes = 0;
    bool whole = readToTheEnd(file, mixer, pcmBytes);
    // The loop starts again from the beginning.
    if (whole) {
        char data4k[4096];
        int section = 0;
        whole = ov_time_seek(&file, 0.0) == 0 && ov_read(&file, data4k, sizeof data4k, 0, 2, 1, &section) >= 0;
    }
    ov_clear(&file);
    output = whole ? "decoded " + std::to_string(pcmBytes) + " bytes of sound" : "it stops partway";
    return whole;
}

bool decodeEffect(const unsigned char* data, std::size_t size, const MixerFormat& mixer, std::string& output)
{
    SDL_RWops* in = SDL_RWFromConstMem(data, int(size));
    SDL_AudioSpec loaded{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    if (!in || !SDL_LoadWAV_RW(in, 1, &loaded, &samples, &length)) {
        output = SDL_GetError();
        return false;
    }
    // As the mixer converts an effect while it loads it.
    bool converted = true;
    if (loaded.format != mixer.format || loaded.channels != mixer.channels || loaded.freq != mixer.rate) {
        SDL_AudioCVT cvt{};
        converted = SDL_BuildAudioCVT(&cvt, loaded.format, loaded.channels, loaded.freq, mixer.format,
                                      Uint8(mixer.channels), mixer.rate) >= 0;
        const int sampleSize = ((loaded.format & 0xFF) / 8) * loaded.channels;
        cvt.len = int(length & ~Uint32(sampleSize > 0 ? sampleSize - 1 : 0));
        std::vector<Uint8> buffer(converted ? std::size_t(cvt.len) * std::size_t(cvt.len_mult) : 0);
        if (converted && !buffer.empty()) {
            std::memcpy(buffer.data(), samples, std::size_t(cvt.len));
            cvt.buf = buffer.data();
            converted = SDL_ConvertAudio(&cvt) >= 0;
        }
        length = converted ? Uint32(cvt.len_cvt) : 0;
    }
    SDL_FreeWAV(samples);
    output = converted ? "decoded " + std::to_string(length) + " bytes of sound" : SDL_GetError();
    return converted;
}

// The input's first line: rate, SDL sample format and channels.
bool readFormat(std::string_view input, MixerFormat& mixer, std::size_t& bodyStart)
{
    const std::size_t end = input.find('\n');
    if (end == std::string_view::npos)
        return false;
    const std::string line(input.substr(0, end));
    unsigned format = 0;
    if (std::sscanf(line.c_str(), "%d %u %d", &mixer.rate, &format, &mixer.channels) != 3)
        return false;
    mixer.format = std::uint16_t(format);
    bodyStart = end + 1;
    return mixer.rate > 0 && mixer.channels > 0;
}

}  // namespace

int decodeHere(std::string_view role, std::string_view input, std::string& output)
{
    MixerFormat mixer;
    std::size_t start = 0;
    if (!readFormat(input, mixer, start)) {
        output = "no mixer format in the input";
        return 2;
    }
    const auto* data = reinterpret_cast<const unsigned char*>(input.data()) + start;
    const std::size_t size = input.size() - start;
    if (role == kDecodeTuneRole)
        return decodeTune(data, size, mixer, output) ? 0 : kDecoderRefused;
    if (role == kDecodeEffectRole)
        return decodeEffect(data, size, mixer, output) ? 0 : kDecoderRefused;
    output = "no helper role " + std::string(role);
    return 2;
}

}  // namespace yarn_detail
