/*
 * Turns sound files into 16-bit samples split by channel, so that checks of rate, length and level
 * need not care which format they came from. Both readers fill a Pcm and report a bad file through
 * its error text instead of throwing, so a caller looks at error before it uses samples. WAV
 * chunks are walked by hand over the whole file in memory, while music goes through libvorbisfile.
 * The peak reading then takes one channel of either result.
 */
#include "tests/sound/sound_reading.h"

#include "tests/support/fixture.h"

#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdlib>

namespace sound_reading {

namespace {

// Little-endian, so it starts from the highest byte: 22 56 in hex gives 0x5622, which is 22050.
// The caller must already know that the bytes lie within s.
std::uint32_t le(const std::string& s, std::size_t at, int bytes)
{
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | std::uint8_t(s[at + std::size_t(i)]);
    return v;
}

}  // namespace

std::string committedFile(const std::string& file)
{
    return std::string(QUORVIX_SOURCE_DIR) + "/" + file;
}

Pcm readWav(const std::string& path)
{
    Pcm pcm;
    const std::string s = testing_support::readFile(path);
    if (s.size() < 12 || s.compare(0, 4, "RIFF") != 0 || s.compare(8, 4, "WAVE") != 0) {
        pcm.error = path + ": not a RIFF WAVE file";
        return pcm;
    }
    std::size_t at = 12;
    bool haveFormat = false;
    while (at + 8 <= s.size()) {
        const std::string id = s.substr(at, 4);
        const std::size_t size = le(s, at + 4, 4);
        const std::size_t body = at + 8;
        // Every read of this chunk's body below relies on this check.
        if (body + size > s.size()) {
            pcm.error = path + ": chunk " + id + " runs past the end";
            return pcm;
        }
        if (id == "fmt " && size >= 16) {
            pcm.format = int(le(s, body, 2));
            pcm.channels = int(le(s, body + 2, 2));
            pcm.rate = int(le(s, body + 4, 4));
            pcm.bitsPerSample = int(le(s, body + 14, 2));
            haveFormat = true;
        } else if (id == "data" && haveFormat && pcm.bitsPerSample == 16 && pcm.channels > 0) {
            // A data chunk met before the format is stepped over, since its channel count is not
            // known yet.
            pcm.samples.assign(std::size_t(pcm.channels), {});
            const std::size_t frames = size / (2 * std::size_t(pcm.channels));
            for (std::size_t f = 0; f < frames; ++f) {
                for (int c = 0; c < pcm.channels; ++c) {
                    const std::size_t p = body + 2 * (f * std::size_t(pcm.channels) + std::size_t(c));
                    pcm.samples[std::size_t(c)].push_back(std::int16_t(le(s, p, 2)));
                }
            }
            return pcm;
        }
        // RIFF pads a chunk of odd size with one byte that the size leaves out: 5 bytes of body
        // move on by 6.
        at = body + size + (size & 1);
    }
    pcm.error = path + ": no 16-bit PCM data after a format chunk";
    return pcm;
}

Pcm decodeOgg(const std::string& path)
{
    Pcm pcm;
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) {
        pcm.error = path + ": not an OGG Vorbis file";
        return pcm;
    }
    const vorbis_info* info = ov_info(&file, -1);
    pcm.channels = info->channels;
    pcm.rate = int(info->rate);
    pcm.bitsPerSample = 16;
    pcm.format = 1;
    pcm.samples.assign(std::size_t(pcm.channels), {});
    char buffer[8192];
    int section = 0;
    for (;;) {
        // Asks for little-endian, 2-byte, signed samples. The result counts bytes, so a full
        // buffer would be 2048 stereo frames.
        const long got = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section);
        if (got == 0)
            break;
        // Breaks rather than returns, so that ov_clear still runs; the samples decoded so far stay
        // beside the error.
        if (got < 0) {
            pcm.error = path + ": damaged stream";
            break;
        }
        const long frames = got / (2 * pcm.channels);
        for (long f = 0; f < frames; ++f) {
            for (int c = 0; c < pcm.channels; ++c) {
                const long p = 2 * (f * pcm.channels + c);
                const std::uint16_t lo = std::uint8_t(buffer[p]);
                const std::uint16_t hi = std::uint8_t(buffer[p + 1]);
                pcm.samples[std::size_t(c)].push_back(std::int16_t(lo | (hi << 8)));
            }
        }
    }
    ov_clear(&file);
    return pcm;
}

double peakDb(const std::vector<std::int16_t>& samples)
{
    int peak = 0;
    for (const std::int16_t v : samples)
        peak = std::max(peak, std::abs(int(v)));
    // A peak of 16384 reads about -6 dBFS. Silence or no samples gives -200, as zero has no
    // logarithm.
    return peak > 0 ? 20.0 * std::log10(peak / 32768.0) : -200.0;
}

}  // namespace sound_reading
