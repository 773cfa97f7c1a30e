#include "yarn/wav_header.h"

#include <cstring>

namespace yarn_detail {

namespace {

constexpr std::size_t kRiffHeaderBytes = 12;  // "RIFF", length, "WAVE"
constexpr std::size_t kChunkHeaderBytes = 8;  // four-letter id, length
constexpr std::size_t kFormatBytes = 16;      // the fields every format chunk has
// Chunks looked at up to the data chunk; real files have two to four.
constexpr int kMostChunks = 64;
constexpr std::uint32_t kSampleSizes[] = {4, 8, 16, 24, 32};  // ADPCM, PCM, float

std::uint32_t le16(const unsigned char* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8;
}

std::uint32_t le32(const unsigned char* p)
{
    return le16(p) | le16(p + 2) << 16;
}

// Format tags whose samples are stored whole, one after another: PCM, float,
// A-law, mu-law and the extensible format (whose sub-format is one of them).
constexpr std::uint32_t kPlainSampleFormats[] = {0x0001, 0x0003, 0x0006, 0x0007, 0xFFFE};

struct Format {
    std::uint32_t tag, channels, rate, blockAlign, bits;
};

bool storesPlainSamples(const Format& format)
{
    for (const std::uint32_t tag : kPlainSampleFormats) {
        if (format.tag == tag)
            return true;
    }
    return false;
}

std::string checkFormat(const Format& format)
{
    const std::string range = checkRateAndChannels(format.rate, format.channels);
    if (!range.empty())
        return range;
    bool knownSize = false;
    for (const std::uint32_t size : kSampleSizes)
        knownSize = knownSize || format.bits == size;
    if (!knownSize)
        return std::to_string(format.bits) + " bits per sample is none of 4, 8, 16, 24 or 32";
    // The decoder counts frames in blocks; a block smaller than a frame of
    // every channel leaves a cut frame at the end, which the mixer copies
    // past its buffer.
    const std::uint32_t frameBytes = format.channels * ((format.bits + 7) / 8);
    if (storesPlainSamples(format) && format.blockAlign != frameBytes)
        return "a block of " + std::to_string(format.blockAlign) + " bytes is not one frame of " +
               std::to_string(format.channels) + " channels at " + std::to_string(format.bits) + " bits (" +
               std::to_string(frameBytes) + " bytes)";
    return "";
}

std::string checkData(const Format& format, std::uint64_t length, std::uint64_t room)
{
    if (length > room)
        return "a data chunk of " + std::to_string(length) + " bytes does not fit in the " + std::to_string(room) +
               " bytes after its header";
    if (length > kLongestEffectBytes)
        return "a data chunk of " + std::to_string(length) + " bytes is longer than " +
               std::to_string(kLongestEffectBytes);
    const std::uint64_t bitsPerSecond = std::uint64_t(format.rate) * format.channels * format.bits;
    if (length * 8 > bitsPerSecond * kLongestEffectSeconds)
        return "a data chunk of " + std::to_string(length) + " bytes lasts longer than " +
               std::to_string(kLongestEffectSeconds) + " s";
    return "";
}

}  // namespace

std::string checkWavHeader(const ReadAt& read, std::uint64_t fileLength)
{
    unsigned char riff[kRiffHeaderBytes];
    if (read(0, riff, sizeof riff) != sizeof riff || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        return "not a RIFF WAVE file";
    bool formatSeen = false;
    Format format{};
    std::uint64_t offset = kRiffHeaderBytes;
    for (int chunk = 0; chunk < kMostChunks && offset < fileLength; ++chunk) {
        unsigned char header[kChunkHeaderBytes];
        if (read(offset, header, sizeof header) != sizeof header)
            return "";
        const std::uint32_t length = le32(header + 4);
        if (!formatSeen && std::memcmp(header, "fmt ", 4) == 0) {
            unsigned char bytes[kFormatBytes];
            if (length < kFormatBytes || read(offset + kChunkHeaderBytes, bytes, sizeof bytes) != sizeof bytes)
                return "";
            format = {le16(bytes), le16(bytes + 2), le32(bytes + 4), le16(bytes + 12), le16(bytes + 14)};
            const std::string refusal = checkFormat(format);
            if (!refusal.empty())
                return refusal;
            formatSeen = true;
        } else if (std::memcmp(header, "data", 4) == 0) {
            if (!formatSeen)
                return "a data chunk before the format chunk";
            const std::uint64_t start = offset + kChunkHeaderBytes;
            return checkData(format, length, fileLength > start ? fileLength - start : 0);
        }
        // Chunks are padded to an even length.
        offset += kChunkHeaderBytes + length + (length & 1);
        if (chunk + 1 == kMostChunks)
            return std::string("no ") + (formatSeen ? "data" : "format") + " chunk among the first " +
                   std::to_string(kMostChunks) + " chunks";
    }
    return "";
}

}  // namespace yarn_detail
