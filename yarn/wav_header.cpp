#include "yarn/wav_header.h"

#include <cstring>

namespace yarn_detail {

namespace {

constexpr std::size_t kRiffHeaderBytes = 12;  // "RIFF", length, "WAVE"
constexpr std::size_t kChunkHeaderBytes = 8;  // four-letter id, length
constexpr std::size_t kFormatBytes = 16;      // the fields every format chunk has
constexpr std::size_t kExtensibleBytes = 40;  // and those of the extensible format
constexpr std::size_t kSubFormatAt = 24;      // where its sub-format's tag is
// Chunks looked at up to the data chunk; real files have two to four.
constexpr int kMostChunks = 64;

std::uint32_t le16(const unsigned char* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8;
}

std::uint32_t le32(const unsigned char* p)
{
    return le16(p) | le16(p + 2) << 16;
}

constexpr std::uint32_t kExtensible = 0xFFFE;  // its sub-format's tag follows the basic fields

// The formats the loader decodes into samples the mixer takes: 8- and 16-bit
// PCM, 8-bit A-law and mu-law, and 4-bit MS and IMA ADPCM. It refuses 24- and
// 32-bit PCM and float (the samples it would make have no format of the
// mixer's), so they are refused here with the others.
struct Decodable {
    std::uint32_t tag, bits;
    bool plain;  // samples stored whole, one frame after another
};
constexpr Decodable kDecodable[] = {
    {0x0001, 8, true}, {0x0001, 16, true}, {0x0006, 8, true}, {0x0007, 8, true}, {0x0002, 4, false}, {0x0011, 4, false},
};

struct Format {
    std::uint32_t tag, channels, rate, blockAlign, bits;
};

const Decodable* decodable(const Format& format)
{
    for (const Decodable& known : kDecodable) {
        if (known.tag == format.tag && known.bits == format.bits)
            return &known;
    }
    return nullptr;
}

std::string checkFormat(const Format& format)
{
    const std::string range = checkRateAndChannels(format.rate, format.channels);
    if (!range.empty())
        return range;
    const Decodable* known = decodable(format);
    if (!known)
        return std::to_string(format.bits) + "-bit samples of format " + std::to_string(format.tag) +
               " are none the loader decodes (8- or 16-bit PCM, 8-bit A-law or mu-law, 4-bit ADPCM)";
    // The decoder counts frames in blocks; a block smaller than a frame of
    // every channel leaves a cut frame at the end, which the mixer copies
    // past its buffer.
    const std::uint32_t frameBytes = format.channels * ((format.bits + 7) / 8);
    if (known->plain && format.blockAlign != frameBytes)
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

std::string checkChunks(const ReadAt& read, std::uint64_t fileLength)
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
            unsigned char subFormat[2];
            if (format.tag == kExtensible) {
                format.tag = length >= kExtensibleBytes &&
                                     read(offset + kChunkHeaderBytes + kSubFormatAt, subFormat, 2) == 2
                                 ? le16(subFormat)
                                 : kExtensible;
            }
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

}  // namespace

std::string checkWavHeader(const ReadAt& read, std::uint64_t fileLength)
{
    const std::string refusal = checkChunks(read, fileLength);
    if (refusal.empty() && fileLength > kLongestEffectFileBytes)
        return "an effect file of " + std::to_string(fileLength) + " bytes is longer than " +
               std::to_string(kLongestEffectFileBytes);
    return refusal;
}

}  // namespace yarn_detail
