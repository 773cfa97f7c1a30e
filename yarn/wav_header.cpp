#include "yarn/wav_header.h"

#include <cstring>

namespace yarn_detail {

namespace {

constexpr std::size_t kRiffHeaderBytes = 12;  // "RIFF", length, "WAVE"
constexpr std::size_t kChunkHeaderBytes = 8;  // four-letter id, length
constexpr std::size_t kFormatBytes = 16;      // the fields every format chunk has
// Chunks looked at before the format chunk; real files have one or two.
constexpr int kMostChunksBeforeFormat = 64;
constexpr std::uint32_t kSampleSizes[] = {4, 8, 16, 24, 32};  // ADPCM, PCM, float

std::uint32_t le16(const unsigned char* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8;
}

std::uint32_t le32(const unsigned char* p)
{
    return le16(p) | le16(p + 2) << 16;
}

std::string checkFormat(const unsigned char* format)
{
    const std::uint32_t channels = le16(format + 2);
    const std::uint32_t rate = le32(format + 4);
    const std::uint32_t bits = le16(format + 14);
    if (rate < kLowestSampleRate || rate > kHighestSampleRate)
        return "a rate of " + std::to_string(rate) + " Hz is outside " +
               std::to_string(kLowestSampleRate) + " to " + std::to_string(kHighestSampleRate) + " Hz";
    if (channels < 1 || channels > kMostChannels)
        return std::to_string(channels) + " channels is outside 1 to " + std::to_string(kMostChannels);
    for (const std::uint32_t size : kSampleSizes) {
        if (bits == size)
            return "";
    }
    return std::to_string(bits) + " bits per sample is none of 4, 8, 16, 24 or 32";
}

}  // namespace

std::string checkWavHeader(const ReadAt& read, std::uint64_t fileLength)
{
    unsigned char riff[kRiffHeaderBytes];
    if (read(0, riff, sizeof riff) != sizeof riff || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        return "";
    std::uint64_t offset = kRiffHeaderBytes;
    for (int chunk = 0; chunk < kMostChunksBeforeFormat && offset < fileLength; ++chunk) {
        unsigned char header[kChunkHeaderBytes];
        if (read(offset, header, sizeof header) != sizeof header)
            return "";
        const std::uint32_t length = le32(header + 4);
        if (std::memcmp(header, "fmt ", 4) == 0) {
            unsigned char format[kFormatBytes];
            if (length < kFormatBytes || read(offset + kChunkHeaderBytes, format, sizeof format) != sizeof format)
                return "";
            return checkFormat(format);
        }
        // Chunks are padded to an even length.
        offset += kChunkHeaderBytes + length + (length & 1);
        if (chunk + 1 == kMostChunksBeforeFormat)
            return "no format chunk among the first " + std::to_string(kMostChunksBeforeFormat) + " chunks";
    }
    return "";
}

}  // namespace yarn_detail
