#include "yarn/vorbis_header.h"

#include "yarn/sound_limits.h"

#include <array>
#include <cstring>
#include <vector>

namespace yarn_detail {

namespace {

constexpr unsigned char kCapture[] = {'O', 'g', 'g', 'S'};
constexpr std::size_t kPageHeaderBytes = 27;  // up to and with the segment count
constexpr unsigned char kBeginsStream = 0x02;
constexpr std::size_t kIdentificationBytes = 30;
constexpr int kShortestBlockBits = 6;  // 64 samples
constexpr int kLongestBlockBits = 13;  // 8192 samples
// The file is searched for pages this many bytes at a time.
constexpr std::size_t kSearchWindow = 1 << 16;

std::uint32_t le32(const unsigned char* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

// The Ogg page checksum: polynomial 0x04C11DB7, no reflection, initial 0.
std::array<std::uint32_t, 256> checksumTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t crc = i << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
        table[i] = crc;
    }
    return table;
}

// Over the whole page, its own checksum field (bytes 22 to 25) read as zeros.
std::uint32_t pageChecksum(const std::vector<unsigned char>& page)
{
    static const std::array<std::uint32_t, 256> table = checksumTable();
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < page.size(); ++i) {
        const unsigned char byte = i >= 22 && i < 26 ? 0 : page[i];
        crc = crc << 8 ^ table[(crc >> 24 ^ byte) & 0xFF];
    }
    return crc;
}

enum class Page {
    Other,     // no page that begins a stream, or one the decoder skips
    Foreign,   // begins a stream of some other kind
    Vorbis,    // begins a Vorbis stream; header filled in
};

// Reads the page starting at offset, if it is one that begins a stream.
Page readStreamStart(const ReadAt& read, std::uint64_t offset, VorbisIdentification& header)
{
    unsigned char fixed[kPageHeaderBytes];
    if (read(offset, fixed, sizeof fixed) != sizeof fixed || std::memcmp(fixed, kCapture, 4) != 0 ||
        fixed[4] != 0 || (fixed[5] & kBeginsStream) == 0)
        return Page::Other;
    const std::size_t segments = fixed[26];
    std::vector<unsigned char> page(kPageHeaderBytes + segments);
    if (read(offset, page.data(), page.size()) != page.size())
        return Page::Other;
    std::size_t body = 0;
    std::size_t firstPacket = 0;
    bool packetEnded = false;
    for (std::size_t i = 0; i < segments; ++i) {
        const unsigned char lacing = page[kPageHeaderBytes + i];
        body += lacing;
        if (!packetEnded)
            firstPacket += lacing;
        packetEnded = packetEnded || lacing < 255;
    }
    const std::size_t headerBytes = page.size();
    page.resize(headerBytes + body);
    if (read(offset + headerBytes, page.data() + headerBytes, body) != body ||
        pageChecksum(page) != le32(page.data() + 22))
        return Page::Other;
    if (!readVorbisIdentification(page.data() + headerBytes, firstPacket, header))
        return Page::Foreign;
    return Page::Vorbis;
}

std::string at(std::uint64_t offset, const std::string& reason)
{
    return "at byte " + std::to_string(offset) + ": " + reason;
}

}  // namespace

bool readVorbisIdentification(const unsigned char* packet, std::size_t size, VorbisIdentification& header)
{
    if (size < kIdentificationBytes || std::memcmp(packet, "\x01vorbis", 7) != 0)
        return false;
    header.version = le32(packet + 7);
    header.channels = packet[11];
    header.rate = le32(packet + 12);
    header.shortBlockBits = packet[28] & 0x0F;
    header.longBlockBits = packet[28] >> 4;
    header.framing = (packet[29] & 1) != 0;
    return true;
}

std::string checkVorbisIdentification(const VorbisIdentification& header)
{
    if (header.version != 0)
        return "Vorbis version " + std::to_string(header.version) + " is not 0";
    const std::string range = checkRateAndChannels(header.rate, header.channels);
    if (!range.empty())
        return range;
    if (header.shortBlockBits < kShortestBlockBits || header.longBlockBits > kLongestBlockBits ||
        header.shortBlockBits > header.longBlockBits)
        return "block sizes of " + std::to_string(1u << header.shortBlockBits) + " and " +
               std::to_string(1u << header.longBlockBits) + " samples are not two of 64 to 8192, the first no larger";
    if (!header.framing)
        return "the identification header has no framing bit";
    return "";
}

std::string checkVorbisHeaders(const ReadAt& read, std::uint64_t fileLength)
{
    unsigned char start[sizeof kCapture];
    if (read(0, start, sizeof start) != sizeof start || std::memcmp(start, kCapture, sizeof kCapture) != 0)
        return "not an Ogg stream";
    if (fileLength > kLongestMusicBytes)
        return "a music file of " + std::to_string(fileLength) + " bytes is longer than " +
               std::to_string(kLongestMusicBytes);
    VorbisIdentification header;
    if (readStreamStart(read, 0, header) != Page::Vorbis)
        return "its first page does not begin a Vorbis stream";

    // Every capture pattern in the file is a candidate page: the decoder
    // finds pages the same way after anything it cannot read.
    std::vector<unsigned char> window(kSearchWindow + sizeof kCapture - 1);
    for (std::uint64_t base = 0; base < fileLength; base += kSearchWindow) {
        const std::size_t got = read(base, window.data(), window.size());
        for (std::size_t i = 0; i + sizeof kCapture <= got && i < kSearchWindow; ++i) {
            if (window[i] != 'O' || std::memcmp(window.data() + i, kCapture, sizeof kCapture) != 0)
                continue;
            if (readStreamStart(read, base + i, header) != Page::Vorbis)
                continue;
            const std::string refusal = checkVorbisIdentification(header);
            if (!refusal.empty())
                return at(base + i, refusal);
        }
        if (got < window.size())
            break;
    }
    return "";
}

}  // namespace yarn_detail
