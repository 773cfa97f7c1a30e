#include "yarn/vorbis_header.h"

#include "yarn/sound_limits.h"

#include <algorithm>
#include <array>
#include <cmath>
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

std::uint32_t pageChecksum(const std::vector<unsigned char>& page)
{
    return oggPageChecksum(page.data(), page.size());
}

enum class Page {
    Other,     // no page that begins a stream, or one the decoder skips
    Foreign,   // begins a stream of some other kind
    Vorbis,    // begins a Vorbis stream; header filled in
};

// One page whose checksum is right: its stream, its flags, its segments.
struct WholePage {
    std::uint32_t serial = 0;
    unsigned char flags = 0;
    std::vector<unsigned char> lacing;
    std::vector<unsigned char> body;
    std::uint64_t length = 0;  // header and body
};

// Reads the page at offset; false when there is none, or its checksum is wrong.
bool readWholePage(const ReadAt& read, std::uint64_t offset, WholePage& out)
{
    unsigned char fixed[kPageHeaderBytes];
    if (read(offset, fixed, sizeof fixed) != sizeof fixed || std::memcmp(fixed, kCapture, 4) != 0 || fixed[4] != 0)
        return false;
    const std::size_t segments = fixed[26];
    std::vector<unsigned char> page(kPageHeaderBytes + segments);
    if (read(offset, page.data(), page.size()) != page.size())
        return false;
    std::size_t body = 0;
    for (std::size_t i = 0; i < segments; ++i)
        body += page[kPageHeaderBytes + i];
    const std::size_t headerBytes = page.size();
    page.resize(headerBytes + body);
    if (read(offset + headerBytes, page.data() + headerBytes, body) != body ||
        pageChecksum(page) != le32(page.data() + 22))
        return false;
    out.serial = le32(page.data() + 14);
    out.flags = page[5];
    out.lacing.assign(page.begin() + kPageHeaderBytes, page.begin() + std::ptrdiff_t(headerBytes));
    out.body.assign(page.begin() + std::ptrdiff_t(headerBytes), page.end());
    out.length = page.size();
    return true;
}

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

// The first three packets of the stream that begins at offset: the
// identification, comment and setup headers. The stream's pages are found as
// the decoder finds them, by capture pattern, serial number and checksum;
// fewer packets come back when the stream or the search ends first.
constexpr int kHeaderPackets = 3;
constexpr std::uint64_t kLongestHeaderSearch = 1u << 20;

std::vector<std::vector<unsigned char>> headerPackets(const ReadAt& file, std::uint64_t start,
                                                      std::uint64_t fileLength)
{
    // The stretch searched, read once.
    std::vector<unsigned char> stretch(std::size_t(std::min(fileLength - start, kLongestHeaderSearch)));
    stretch.resize(file(start, stretch.data(), stretch.size()));
    const ReadAt read = readFromMemory(stretch.data(), stretch.size());
    std::vector<std::vector<unsigned char>> packets;
    WholePage first;
    if (!readWholePage(read, 0, first))
        return packets;
    std::vector<unsigned char> packet;
    std::uint64_t offset = 0;
    WholePage page = first;
    for (;;) {
        std::size_t at = 0;
        for (const unsigned char lacing : page.lacing) {
            packet.insert(packet.end(), page.body.begin() + std::ptrdiff_t(at),
                          page.body.begin() + std::ptrdiff_t(at + lacing));
            at += lacing;
            if (lacing < 255) {
                packets.push_back(std::move(packet));
                packet.clear();
                if (packets.size() == kHeaderPackets)
                    return packets;
            }
        }
        // The next page of the same stream.
        offset += page.length;
        bool found = false;
        for (; offset + kPageHeaderBytes <= stretch.size(); ++offset) {
            if (stretch[offset] == 'O' && std::memcmp(stretch.data() + offset, kCapture, sizeof kCapture) == 0 &&
                readWholePage(read, offset, page) && page.serial == first.serial) {
                found = true;
                break;
            }
        }
        if (!found)
            return packets;
    }
}

// Bits of a packet, least significant first, as Vorbis packs them.
class BitReader {
public:
    explicit BitReader(const std::vector<unsigned char>& bytes) : bytes_(bytes) {}
    // Reads up to 32 bits; ok() turns false past the end.
    std::uint32_t take(int bits)
    {
        std::uint32_t value = 0;
        for (int i = 0; i < bits; ++i) {
            const std::size_t byte = position_ >> 3;
            if (byte >= bytes_.size()) {
                ok_ = false;
                return 0;
            }
            value |= std::uint32_t((bytes_[byte] >> (position_ & 7)) & 1) << i;
            ++position_;
        }
        return value;
    }
    bool ok() const { return ok_; }

private:
    const std::vector<unsigned char>& bytes_;
    std::uint64_t position_ = 0;
    bool ok_ = true;
};

int bitsFor(std::uint32_t value)
{
    int bits = 0;
    for (; value; value >>= 1)
        ++bits;
    return bits;
}

// The number of values a lookup of type 1 holds: the largest whole number
// whose dim-th power is no more than the entries (none for no dimensions, as
// the decoder counts them).
std::uint64_t lookupValues(std::uint32_t entries, std::uint32_t dim)
{
    if (dim == 0 || entries == 0)
        return 0;
    // Whether root^dim <= entries, without overflow.
    auto fits = [entries, dim](std::uint64_t root) {
        std::uint64_t power = 1;
        for (std::uint32_t i = 0; i < dim; ++i) {
            power *= root;
            if (power > entries)
                return false;
        }
        return true;
    };
    std::uint64_t root = std::uint64_t(std::floor(std::pow(double(entries), 1.0 / dim)));
    if (root < 1)
        root = 1;
    while (root > 1 && !fits(root))
        --root;
    while (fits(root + 1))
        ++root;
    return root;
}

// Empty when every codebook of the setup header has codeword lengths that
// make a whole prefix code (or a single codeword), as the decoder demands
// before it decodes a packet; otherwise the reason. The system's decoder
// takes a failed codebook for a made one when it tries again, and divides
// by zero. What cannot be read is the decoder's to refuse.
std::string checkCodebooks(const std::vector<unsigned char>& setup)
{
    if (setup.size() < 7 || std::memcmp(setup.data(), "\x05vorbis", 7) != 0)
        return "";
    const std::vector<unsigned char> body(setup.begin() + 7, setup.end());
    BitReader bits(body);
    const std::uint32_t books = bits.take(8) + 1;
    for (std::uint32_t book = 0; book < books && bits.ok(); ++book) {
        if (bits.take(24) != 0x564342)
            return "";
        const std::uint32_t dim = bits.take(16);
        const std::uint32_t entries = bits.take(24);
        // Kraft's sum of the used codewords, in units of 2^-32.
        std::uint64_t sum = 0;
        std::uint32_t used = 0;
        auto codeword = [&](std::uint32_t length) {
            sum += std::uint64_t(1) << (32 - length);
            ++used;
        };
        if (bits.take(1) == 0) {
            const bool sparse = bits.take(1) != 0;
            for (std::uint32_t e = 0; e < entries && bits.ok(); ++e) {
                if (!sparse || bits.take(1))
                    codeword(bits.take(5) + 1);
            }
        } else {
            std::uint32_t length = bits.take(5) + 1;
            for (std::uint32_t e = 0; e < entries && bits.ok(); ++length) {
                const std::uint32_t count = bits.take(bitsFor(entries - e));
                if (length > 32 || count > entries - e)
                    return "";
                for (std::uint32_t i = 0; i < count; ++i)
                    codeword(length);
                e += count;
            }
        }
        const std::uint32_t lookup = bits.take(4);
        if (lookup == 1 || lookup == 2) {
            bits.take(32);
            bits.take(32);
            const int valueBits = int(bits.take(4)) + 1;
            bits.take(1);
            const std::uint64_t values = lookup == 1 ? lookupValues(entries, dim) : std::uint64_t(entries) * dim;
            for (std::uint64_t v = 0; v < values && bits.ok(); ++v)
                bits.take(valueBits);
        } else if (lookup != 0) {
            return "";
        }
        if (!bits.ok())
            return "";
        if (used > 1 && sum != (std::uint64_t(1) << 32))
            return "codebook " + std::to_string(book) + " has codeword lengths that make no whole prefix code";
    }
    return "";
}

std::string at(std::uint64_t offset, const std::string& reason)
{
    return "at byte " + std::to_string(offset) + ": " + reason;
}

}  // namespace

std::uint32_t oggPageChecksum(const unsigned char* page, std::size_t size)
{
    static const std::array<std::uint32_t, 256> table = checksumTable();
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned char byte = i >= 22 && i < 26 ? 0 : page[i];
        crc = crc << 8 ^ table[(crc >> 24 ^ byte) & 0xFF];
    }
    return crc;
}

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
            std::string refusal = checkVorbisIdentification(header);
            if (refusal.empty()) {
                const auto packets = headerPackets(read, base + i, fileLength);
                if (packets.size() == kHeaderPackets)
                    refusal = checkCodebooks(packets[2]);
            }
            if (!refusal.empty())
                return at(base + i, refusal);
        }
        if (got < window.size())
            break;
    }
    return "";
}

}  // namespace yarn_detail
