#include "yarn/vorbis_header.h"

#include "yarn/sound_limits.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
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
// A Vorbis stream's identification, comment and setup headers, which must all
// end within this many bytes of its start: the decoder reads on until it has
// them, and a header never checked could be any.
constexpr std::size_t kHeaderPackets = 3;
constexpr std::uint64_t kLongestHeaderSearch = 1u << 20;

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

// Bits of a packet, least significant first, as Vorbis packs them.
class BitReader {
public:
    BitReader(const unsigned char* bytes, std::size_t size) : bytes_(bytes), size_(size) {}
    // Reads up to 32 bits; ok() turns false past the end.
    std::uint32_t take(int bits)
    {
        if (bits == 0)
            return 0;
        if (position_ + std::uint64_t(bits) > std::uint64_t(size_) * 8) {
            ok_ = false;
            position_ = std::uint64_t(size_) * 8;
            return 0;
        }
        const std::size_t first = std::size_t(position_ >> 3);
        const int shift = int(position_ & 7);
        std::uint64_t value = 0;
        for (int i = 0; i * 8 < bits + shift; ++i)
            value |= std::uint64_t(bytes_[first + std::size_t(i)]) << (8 * i);
        position_ += std::uint64_t(bits);
        return std::uint32_t((value >> shift) & ((std::uint64_t(1) << bits) - 1));
    }
    bool ok() const { return ok_; }

private:
    const unsigned char* bytes_;
    std::size_t size_;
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

// The decoder keeps 8 bytes an entry of a codebook on its stack while it
// builds the book, and per used entry about 26 bytes of tables plus 4 bytes
// a dimension (and 8 bytes a value of a lookup). The encoder's largest books
// have 6561 entries of 8 dimensions, and a whole setup's tables take about
// 0.5 MB; far larger books only cost memory and start-up time (221 books of
// 2^19 entries take a gigabyte and 11 s).
constexpr std::uint32_t kMostCodebookEntries = 1u << 14;
constexpr std::uint64_t kTableBytesPerEntry = 26;
constexpr std::uint64_t kMostCodebookTableBytes = 32u << 20;

// Empty when every codebook of the setup header has codeword lengths that
// make a whole prefix code (or a single codeword), as the decoder demands
// before it decodes a packet; otherwise the reason. The system's decoder
// takes a failed codebook for a made one when it tries again, and divides
// by zero. What cannot be read is the decoder's to refuse.
std::string checkCodebooks(const std::vector<unsigned char>& setup)
{
    if (setup.size() < 7 || std::memcmp(setup.data(), "\x05vorbis", 7) != 0)
        return "";
    BitReader bits(setup.data() + 7, setup.size() - 7);
    const std::uint32_t books = bits.take(8) + 1;
    std::uint64_t tables = 0;
    for (std::uint32_t book = 0; book < books && bits.ok(); ++book) {
        if (bits.take(24) != 0x564342)
            return "";
        const std::uint32_t dim = bits.take(16);
        const std::uint32_t entries = bits.take(24);
        if (bits.ok() && entries > kMostCodebookEntries)
            return "codebook " + std::to_string(book) + " has " + std::to_string(entries) + " entries, more than " +
                   std::to_string(kMostCodebookEntries);
        tables += std::uint64_t(entries) * (kTableBytesPerEntry + 4 * std::uint64_t(dim));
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
            tables += 8 * values;
            for (std::uint64_t v = 0; v < values && bits.ok(); ++v)
                bits.take(valueBits);
        } else if (lookup != 0) {
            return "";
        }
        if (!bits.ok())
            return "";
        if (used > 1 && sum != (std::uint64_t(1) << 32))
            return "codebook " + std::to_string(book) + " has codeword lengths that make no whole prefix code";
        if (tables > kMostCodebookTableBytes)
            return "codebooks 0 to " + std::to_string(book) + " need more than " +
                   std::to_string(kMostCodebookTableBytes) + " bytes of decoder tables";
    }
    return "";
}

// One page whose checksum is right: its stream, its flags, its segments.
// The bytes are kept in one buffer used again for every page: the walk makes
// no allocation a page.
struct Page {
    std::uint32_t serial = 0;
    std::uint32_t sequence = 0;
    unsigned char flags = 0;
    std::size_t segments = 0;
    std::vector<unsigned char> bytes;  // header and body
    std::uint64_t length = 0;
    unsigned char lacing(std::size_t segment) const { return bytes[kPageHeaderBytes + segment]; }
    const unsigned char* body() const { return bytes.data() + kPageHeaderBytes + segments; }
    std::size_t bodyBytes() const { return std::size_t(length) - kPageHeaderBytes - segments; }
};

constexpr unsigned char kContinued = 0x01;

// What reading pages costs is bounded by the file's length: every page read
// whole is checksummed, and a file full of capture patterns whose checksums
// are wrong would otherwise be read again and again.
constexpr std::uint64_t kChecksumWorkPerByte = 4;
constexpr std::uint64_t kLeastChecksumWork = 1u << 20;

// Reads the page at offset; false when there is none, or its checksum is
// wrong. Adds the bytes checksummed to work.
bool readPage(const ReadAt& read, std::uint64_t offset, Page& out, std::uint64_t& work)
{
    std::vector<unsigned char>& page = out.bytes;
    page.resize(kPageHeaderBytes);
    if (read(offset, page.data(), kPageHeaderBytes) != kPageHeaderBytes ||
        std::memcmp(page.data(), kCapture, 4) != 0 || page[4] != 0)
        return false;
    const std::size_t segments = page[26];
    page.resize(kPageHeaderBytes + segments);
    if (read(offset + kPageHeaderBytes, page.data() + kPageHeaderBytes, segments) != segments)
        return false;
    std::size_t body = 0;
    for (std::size_t i = 0; i < segments; ++i)
        body += page[kPageHeaderBytes + i];
    const std::size_t headerBytes = page.size();
    page.resize(headerBytes + body);
    if (read(offset + headerBytes, page.data() + headerBytes, body) != body)
        return false;
    work += page.size();
    if (pageChecksum(page) != le32(page.data() + 22))
        return false;
    out.serial = le32(page.data() + 14);
    out.sequence = le32(page.data() + 18);
    out.flags = page[5];
    out.segments = segments;
    out.length = page.size();
    return true;
}

// Finds capture patterns a window at a time.
class Scanner {
public:
    Scanner(const ReadAt& read, std::uint64_t length) : read_(read), length_(length) {}
    // The first capture pattern at or after offset, or length when none.
    std::uint64_t next(std::uint64_t offset)
    {
        for (; offset + sizeof kCapture <= length_; ++offset) {
            if (offset < base_ || offset + sizeof kCapture > base_ + window_.size()) {
                base_ = offset;
                window_.resize(kSearchWindow + sizeof kCapture - 1);
                window_.resize(read_(base_, window_.data(), window_.size()));
                if (window_.size() < sizeof kCapture)
                    return length_;
            }
            const unsigned char* at = window_.data() + (offset - base_);
            if (*at == 'O' && std::memcmp(at, kCapture, sizeof kCapture) == 0)
                return offset;
        }
        return length_;
    }

private:
    const ReadAt& read_;
    std::uint64_t length_;
    std::uint64_t base_ = 0;
    std::vector<unsigned char> window_;
};

// A Vorbis stream whose three header packets are being gathered, as the
// decoder's page reader joins them: a page out of sequence drops the packet
// it was in, and a page marked as continuing a packet, when none is open,
// has that packet's rest dropped.
struct Stream {
    std::uint64_t start = 0;  // its first page
    std::uint32_t nextSequence = 0;
    std::vector<unsigned char> open;  // the packet not yet ended
    bool packetOpen = false;
    std::vector<std::vector<unsigned char>> packets;
};

// Adds a page's packets to the stream; false when a page is missing.
bool pageIn(Stream& stream, const Page& page, bool first)
{
    if (!first && page.sequence != stream.nextSequence)
        return false;
    stream.nextSequence = page.sequence + 1;
    std::size_t segment = 0, at = 0;
    if ((page.flags & kContinued) && !stream.packetOpen) {
        for (; segment < page.segments; ++segment) {
            at += page.lacing(segment);
            if (page.lacing(segment) < 255) {
                ++segment;
                break;
            }
        }
    }
    stream.open.reserve(stream.open.size() + page.bodyBytes());
    for (; segment < page.segments && stream.packets.size() < kHeaderPackets; ++segment) {
        const unsigned char lacing = page.lacing(segment);
        stream.open.insert(stream.open.end(), page.body() + at, page.body() + at + lacing);
        at += lacing;
        stream.packetOpen = lacing == 255;
        if (lacing < 255) {
            stream.packets.push_back(std::move(stream.open));
            stream.open.clear();
        }
    }
    return true;
}

std::string at(std::uint64_t offset, const std::string& reason)
{
    return "at byte " + std::to_string(offset) + ": " + reason;
}

// A page that begins a stream: a new Vorbis stream to follow (vorbis set),
// a stream of another kind (ignored, as the decoder ignores it), or a
// refusal of its identification header.
// The Vorbis streams whose headers are being gathered, by serial number,
// and by their start (the first to run out of room is the earliest).
struct Streams {
    std::map<std::uint32_t, Stream> bySerial;
    std::map<std::uint64_t, std::uint32_t> byStart;
    void erase(std::uint32_t serial)
    {
        const auto found = bySerial.find(serial);
        if (found == bySerial.end())
            return;
        byStart.erase(found->second.start);
        bySerial.erase(found);
    }
};

std::string beginStream(const Page& page, std::uint64_t offset, Streams& streams, bool& vorbis)
{
    Stream stream;
    stream.start = offset;
    pageIn(stream, page, true);
    VorbisIdentification header;
    vorbis = !stream.packets.empty() &&
             readVorbisIdentification(stream.packets[0].data(), stream.packets[0].size(), header);
    streams.erase(page.serial);
    if (!vorbis)
        return "";
    const std::string refusal = checkVorbisIdentification(header);
    if (!refusal.empty())
        return at(offset, refusal);
    streams.byStart[offset] = page.serial;
    streams.bySerial[page.serial] = std::move(stream);
    return "";
}

// The refusal of a stream once its three packets are in: its codebooks.
std::string endHeaders(const Stream& stream)
{
    const std::string refusal = checkCodebooks(stream.packets[2]);
    return refusal.empty() ? "" : at(stream.start, refusal);
}

std::string headersNotWithin(const Stream& stream)
{
    return at(stream.start, "its three header packets are not within its first " +
                                std::to_string(kLongestHeaderSearch) + " bytes");
}

// Looks through the pages inside a page for one that begins a Vorbis
// stream: the decoder finds pages by their capture pattern when it seeks, so
// it could start a stream there that the walk never follows. No real file
// has one; a refusal, with no checksum read.
std::string streamStartInside(const Page& page, std::uint64_t offset)
{
    const unsigned char* body = page.body();
    const std::size_t size = page.bodyBytes();
    for (std::size_t i = 0; i + kPageHeaderBytes + 1 + 7 <= size; ++i) {
        const unsigned char* p = body + i;
        if (p[0] != 'O' || std::memcmp(p, kCapture, 4) != 0 || p[4] != 0 || (p[5] & kBeginsStream) == 0)
            continue;
        const std::size_t packet = kPageHeaderBytes + p[26];
        if (i + packet + 7 <= size && std::memcmp(p + packet, "\x01vorbis", 7) == 0)
            return at(offset + (page.length - size) + i, "a Vorbis stream begins inside another page");
    }
    return "";
}

// Every page, in order, as the decoder's page reader finds them: a capture
// pattern whose page has a wrong checksum is skipped a byte at a time, a
// right one as a whole. Each stream start is checked, and each Vorbis
// stream's header packets gathered; the walk is linear in the file's length.
std::string walkPages(const ReadAt& read, std::uint64_t fileLength)
{
    Scanner scanner(read, fileLength);
    Streams streams;
    const std::uint64_t mostWork = kLeastChecksumWork + kChecksumWorkPerByte * fileLength;
    std::uint64_t work = 0;
    Page page;
    for (std::uint64_t offset = 0;;) {
        const std::uint64_t found = scanner.next(offset);
        if (!streams.byStart.empty() && found > streams.byStart.begin()->first + kLongestHeaderSearch)
            return headersNotWithin(streams.bySerial[streams.byStart.begin()->second]);
        if (found >= fileLength)
            break;
        const bool whole = readPage(read, found, page, work);
        if (work > mostWork)
            return at(found, "its pages take more than " + std::to_string(kChecksumWorkPerByte) +
                                 " reads of the file to look through");
        if (!whole) {
            if (found == 0)
                return "its first page does not begin a Vorbis stream";
            offset = found + 1;
            continue;
        }
        std::string refusal = streamStartInside(page, found);
        if (refusal.empty() && (page.flags & kBeginsStream)) {
            bool vorbis = false;
            refusal = beginStream(page, found, streams, vorbis);
            if (found == 0 && !vorbis)
                return "its first page does not begin a Vorbis stream";
        } else if (refusal.empty()) {
            const auto stream = streams.bySerial.find(page.serial);
            if (stream != streams.bySerial.end() && !pageIn(stream->second, page, false))
                refusal = at(stream->second.start, "a page of its headers is missing");
        }
        if (!refusal.empty())
            return refusal;
        const auto stream = streams.bySerial.find(page.serial);
        if (stream != streams.bySerial.end() && stream->second.packets.size() == kHeaderPackets) {
            refusal = endHeaders(stream->second);
            if (!refusal.empty())
                return refusal;
            streams.erase(page.serial);
        }
        offset = found + page.length;
    }
    if (!streams.byStart.empty())
        return at(streams.byStart.begin()->first, "its three header packets are not all in the file");
    return "";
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
    return walkPages(read, fileLength);
}

}  // namespace yarn_detail
