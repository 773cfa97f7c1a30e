/*
 * Builds Ogg Vorbis byte strings in memory, mostly by encoding a short real stream and changing
 * its headers. Some builders patch page bytes in place; others take the header packets out with
 * packetsOf, rebuild one, and let withPackets lay them into new pages between the original first
 * page and audio. A page's checksum covers all its bytes, so fixChecksum has to come after the
 * last change to that page. Only startPages writes its identification header by hand.
 */
#include "tests/support/hostile_ogg.h"

#include "tools/soundgen/ogg_file.h"

#include <ogg/ogg.h>

#include <cstring>
#include <stdexcept>

namespace hostile_ogg {

namespace {

// Overwrites bytes that must already be there, lowest byte first: 22050 (0x5622) in four bytes
// becomes 22 56 00 00.
void putLe(std::string& bytes, std::size_t at, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[at + std::size_t(i)] = char(value >> (8 * i));
}

// An Ogg page is a 27-byte header, whose last byte counts the segments, then one length byte for
// each segment, then the body. One segment of 30 bytes gives 27 + 1 + 30 = 58. An offset with no
// whole header behind it makes at() throw.
std::size_t pageLength(const std::string& bytes, std::size_t offset)
{
    const std::size_t segments = static_cast<unsigned char>(bytes.at(offset + 26));
    std::size_t length = 27 + segments;
    for (std::size_t i = 0; i < segments; ++i)
        length += static_cast<unsigned char>(bytes[offset + 27 + i]);
    return length;
}

// The stream's first `count` packets, joined across its pages as laid by
// the encoder.
std::vector<std::string> packetsOf(const std::string& stream, std::size_t count)
{
    std::vector<std::string> packets;
    // Lives outside the page loop, so a packet begun on one page is finished with segments of the
    // next.
    std::string open;
    for (std::size_t at = 0; at < stream.size() && packets.size() < count; at += pageLength(stream, at)) {
        std::size_t body = at + 27 + static_cast<unsigned char>(stream[at + 26]);
        for (std::size_t i = 0; i < static_cast<unsigned char>(stream[at + 26]); ++i) {
            const std::size_t lacing = static_cast<unsigned char>(stream[at + 27 + i]);
            open += stream.substr(body, lacing);
            body += lacing;
            // A segment of 255 bytes means the packet goes on; a shorter one ends it. A 300-byte
            // packet has the lengths 255 and 45, and one of exactly 255 bytes has 255 and 0.
            if (lacing < 255 && packets.size() < count) {
                packets.push_back(open);
                open.clear();
            }
        }
    }
    return packets;
}

// Bits, least significant first, as Vorbis packs them.
class BitReader {
public:
    explicit BitReader(const std::string& bytes) : bytes_(bytes) {}
    // The upper part of position_ picks the byte and its low three bits the bit within it. bits
    // may be at most 32, the width of the result; reading past the end throws from at().
    std::uint32_t take(int bits)
    {
        std::uint32_t value = 0;
        for (int i = 0; i < bits; ++i, ++position_)
            value |= std::uint32_t((static_cast<unsigned char>(bytes_.at(position_ >> 3)) >> (position_ & 7)) & 1) << i;
        return value;
    }
    std::size_t position() const { return position_; }

private:
    // A reference, not a copy: the string must outlive the reader.
    const std::string& bytes_;
    std::size_t position_ = 0;
};

// The counterpart of BitReader, with the same bit order. A zero byte is added whenever the last
// one is full, so unused bits at the end stay zero.
class BitWriter {
public:
    void put(std::uint32_t value, int bits)
    {
        for (int i = 0; i < bits; ++i, ++count_) {
            if (count_ % 8 == 0)
                bytes_.push_back('\0');
            bytes_.back() = char(static_cast<unsigned char>(bytes_.back()) | ((value >> i) & 1) << (count_ % 8));
        }
    }
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
    std::size_t count_ = 0;
};

// The position of the highest set bit, counted from 1: 0 gives 0, 8 gives 4, and 1 << 20 gives 21.
int bitsFor(std::uint32_t value)
{
    int bits = 0;
    for (; value; value >>= 1)
        ++bits;
    return bits;
}

// Skips one codebook as the decoder reads it (the encoder's books only: no
// lookup of type 1 over more values than a small loop takes).
void skipCodebook(BitReader& bits)
{
    bits.take(24);
    const std::uint32_t dim = bits.take(16);
    const std::uint32_t entries = bits.take(24);
    // Unordered books store a five-bit length for each entry; in a sparse book a presence bit
    // comes first, and an absent entry has no length.
    if (bits.take(1) == 0) {
        const bool sparse = bits.take(1) != 0;
        for (std::uint32_t e = 0; e < entries; ++e)
            if (!sparse || bits.take(1))
                bits.take(5);
    } else {
        // Ordered books store a first length, then how many entries have each successive length.
        // The width of a count shrinks with the entries left: with 8 entries the first takes 4
        // bits, and after a run of 3 the next takes 3 bits for the remaining 5.
        bits.take(5);
        for (std::uint32_t e = 0; e < entries;)
            e += bits.take(bitsFor(entries - e));
    }
    const std::uint32_t lookup = bits.take(4);
    if (lookup == 1 || lookup == 2) {
        bits.take(32);
        bits.take(32);
        const int valueBits = int(bits.take(4)) + 1;
        bits.take(1);
        std::uint32_t values = entries * dim;
        // Type 1 stores the largest number of values whose dim-th power does not exceed entries:
        // for 81 entries of 2 dimensions the loop stops at 9, as 10 * 10 is over 81. Type 2 stores
        // entries * dim values.
        if (lookup == 1) {
            values = 1;
            while (true) {
                std::uint64_t power = 1;
                for (std::uint32_t i = 0; i < dim; ++i)
                    power *= values + 1;
                if (power > entries)
                    break;
                ++values;
            }
        }
        for (std::uint32_t v = 0; v < values; ++v)
            bits.take(valueBits);
    }
}

// Replaces the comment and setup packets. The new pages take the serial number from bytes 14 to 17
// of the first page, so they belong to the same stream, and start at sequence 1, behind the first
// page's 0.
std::string withPackets(const std::string& original, const std::vector<std::string>& headers)
{
    const Pages pages = split(original);
    std::uint32_t serial = 0;
    for (int i = 3; i >= 0; --i)
        serial = serial << 8 | static_cast<unsigned char>(original[14 + std::size_t(i)]);
    return pages.first + pagesOf(headers, serial, 1, false) + pages.audio;
}

}  // namespace

std::string stream(int channels, std::uint32_t serial, int milliseconds)
{
    // The division comes before the factor channels, so the samples make whole frames: 50 ms is
    // 1102 frames, or 2204 samples in stereo.
    std::vector<float> samples(std::size_t(22050 * milliseconds / 1000 * channels));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = (i / 40) % 2 ? 0.2f : -0.2f;
    const std::string bytes = ogg_file::vorbis(samples, channels, 22050, 0.1f, int(serial), "");
    if (bytes.empty())
        throw std::runtime_error("the Vorbis encoder refused the test stream");
    return bytes;
}

Pages split(const std::string& stream)
{
    Pages pages;
    std::size_t at = pageLength(stream, 0);
    pages.first = stream.substr(0, at);
    // The identification packet fills the first page alone, so one packet is already counted. Each
    // length below 255 ends another, and the third is the setup header. The cut falls on a page
    // boundary because Vorbis audio begins on a fresh page.
    int packets = 1;
    while (packets < 3 && at < stream.size()) {
        const std::size_t length = pageLength(stream, at);
        for (std::size_t i = 0; i < static_cast<unsigned char>(stream[at + 26]); ++i)
            packets += static_cast<unsigned char>(stream[at + 27 + i]) < 255;
        pages.headers += stream.substr(at, length);
        at += length;
    }
    pages.audio = stream.substr(at);
    return pages;
}

std::string pagesOf(const std::vector<std::string>& packets, std::uint32_t serial, std::uint32_t firstSequence,
                    bool beginsStream)
{
    ogg_stream_state out;
    ogg_stream_init(&out, int(serial));
    out.pageno = long(firstSequence);
    std::string bytes;
    for (std::size_t i = 0; i < packets.size(); ++i) {
        ogg_packet packet{};
        // libogg takes a non-const pointer but only copies the packet's bytes into its own buffer.
        packet.packet = reinterpret_cast<unsigned char*>(const_cast<char*>(packets[i].data()));
        packet.bytes = long(packets[i].size());
        packet.b_o_s = beginsStream && i == 0;
        packet.packetno = ogg_int64_t(i);
        ogg_stream_packetin(&out, &packet);
        ogg_page page;
        // Flushing after each packet makes the next one start on a new page; a long packet comes
        // out as several pages.
        while (ogg_stream_flush(&out, &page)) {
            const std::size_t at = bytes.size();
            bytes.append(reinterpret_cast<const char*>(page.header), std::size_t(page.header_len));
            bytes.append(reinterpret_cast<const char*>(page.body), std::size_t(page.body_len));
            // The page reader marks a stream's first page as its beginning
            // whatever it holds: pages that go on a stream are not.
            if (!beginsStream) {
                bytes[at + 5] = char(bytes[at + 5] & ~0x02);
                fixChecksum(bytes, at);
            }
        }
    }
    ogg_stream_clear(&out);
    return bytes;
}

// The Ogg checksum starts at 0 and runs from the high bit down, with its own field counted as
// zero, hence the clearing first. The page's length comes from its segment table, so that table
// must be final before the call.
void fixChecksum(std::string& bytes, std::size_t offset)
{
    putLe(bytes, offset + 22, 0, 4);
    std::uint32_t crc = 0;
    const std::size_t length = pageLength(bytes, offset);
    for (std::size_t i = 0; i < length; ++i) {
        crc ^= std::uint32_t(static_cast<unsigned char>(bytes[offset + i])) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    putLe(bytes, offset + 22, crc, 4);
}

std::string continuedFlag()
{
    std::string bytes = stream(1, 1);
    // The first codeword length of the first codebook made 32 bits (or 1).
    const std::size_t book = bytes.find("BCV", bytes.find("\x05vorbis"));
    // Past the three sync bytes, two of dimensions and three of entry count. In the byte there,
    // bits 0 and 1 are the ordered and sparse flags, and bits 2 to 6 are taken as the length.
    const std::size_t lengths = book + 3 + 2 + 3;
    unsigned char bits = static_cast<unsigned char>(bytes[lengths]);
    const int length = (bits >> 2) & 31;
    // The field holds the length less one, so 31 stands for 32 bits. Where it is 31 already, 0 is
    // written, so that the length changes either way.
    bits = static_cast<unsigned char>((bits & ~(31 << 2)) | ((length == 31 ? 0 : 31) << 2));
    bytes[lengths] = char(bits);
    // A 27-byte packet in front of the second page's segments, on a page
    // marked as continuing a packet.
    const std::size_t second = pageLength(bytes, 0);
    const std::size_t segments = static_cast<unsigned char>(bytes[second + 26]);
    // The body goes in before its length byte: the other way round, the body's offset would have
    // moved by one. The 27 is 7 bytes of packet type and name plus 20 zeros.
    bytes.insert(second + 27 + segments, std::string("\x03vorbis") + std::string(20, '\0'));
    bytes.insert(second + 27, 1, char(27));
    bytes[second + 26] = char(segments + 1);
    bytes[second + 5] = char(bytes[second + 5] | 0x01);
    fixChecksum(bytes, second);
    return bytes;
}

std::string farSetupHeader()
{
    const std::string original = stream(1, 1);
    const std::vector<std::string> headers = packetsOf(original, 3);
    // Seven bytes of type and name, an empty vendor string's length at 7, and the number of
    // comments at 11. The one comment's length then goes at 15, and the last byte added is the
    // framing bit.
    std::string comment = std::string("\x03vorbis") + std::string(4, '\0') + std::string(4, '\0');
    const std::string field = "A=" + std::string((11u << 20) / 10, 'x');
    putLe(comment, 11, 1, 4);
    comment += std::string(4, '\0');
    putLe(comment, 15, std::uint32_t(field.size()), 4);
    comment += field + "\x01";
    return withPackets(original, {comment, headers[2]});
}

std::string hugeCodebooks(std::uint32_t entries, int books)
{
    const std::string original = stream(1, 1);
    const std::vector<std::string> headers = packetsOf(original, 3);
    const std::string setup = headers[2].substr(7);
    BitReader in(setup);
    const std::uint32_t count = in.take(8) + 1;
    const std::size_t booksStart = in.position();
    for (std::uint32_t b = 0; b < count; ++b)
        skipCodebook(in);
    const std::size_t booksEnd = in.position();
    BitWriter out;
    // The count is stored less one in 8 bits, so old and added books together may be at most 256.
    out.put(count + std::uint32_t(books) - 1, 8);
    BitReader copy(setup);
    copy.take(int(booksStart));
    // Codebooks need not end on a byte boundary, so they are copied bit by bit.
    for (std::size_t i = booksStart; i < booksEnd; ++i)
        out.put(copy.take(1), 1);
    // Each added book: one dimension, every entry of the same length
    // (log2 of entries), so the lengths make a whole prefix code.
    const int length = bitsFor(entries) - 1;
    for (int b = 0; b < books; ++b) {
        out.put(0x564342, 24);
        out.put(1, 16);
        out.put(entries, 24);
        out.put(1, 1);  // ordered
        out.put(std::uint32_t(length - 1), 5);
        // One run that covers every entry, in the width a reader expects while all of them are
        // left.
        out.put(entries, bitsFor(entries));
        out.put(0, 4);  // no lookup
    }
    // The rest of the setup header follows at its new bit offset, otherwise unchanged.
    for (std::size_t i = booksEnd; i < setup.size() * 8; ++i)
        out.put(copy.take(1), 1);
    return withPackets(original, {headers[1], "\x05vorbis" + out.bytes()});
}

std::string startPages(std::size_t bytes)
{
    std::string identification = std::string("\x01vorbis") + std::string(23, '\0');
    identification[11] = 1;                  // one channel
    putLe(identification, 12, 22050, 4);     // Hz
    // Each half of the byte is a power of two: 8 in the low half gives 256, 11 in the high half
    // 2048.
    identification[28] = char(0xB8);         // blocks of 256 and 2048 samples
    identification[29] = 1;                  // framing
    const std::string first = pagesOf({identification}, 1, 0, true);
    std::string file;
    file.reserve(bytes);
    // Only whole pages are added, so the file may end up to 57 bytes short of the limit: 3712
    // bytes hold exactly 64 pages, and fewer than 58 hold none.
    for (std::uint32_t serial = 1; file.size() + first.size() <= bytes; ++serial) {
        const std::size_t at = file.size();
        file += first;
        putLe(file, at + 14, serial, 4);
        fixChecksum(file, at);
    }
    return file;
}

std::string chain(std::size_t bytes)
{
    const std::string link = stream(1, 1, 20);
    std::string file;
    file.reserve(bytes);
    for (std::uint32_t serial = 1; file.size() + link.size() <= bytes; ++serial) {
        std::string copy = link;
        // All pages of one copy get the same serial number, which keeps them one link; the next
        // copy gets the next number.
        for (std::size_t at = 0; at < copy.size(); at += pageLength(copy, at)) {
            putLe(copy, at + 14, serial, 4);
            fixChecksum(copy, at);
        }
        file += copy;
    }
    return file;
}

std::string disagreeingSecondLink()
{
    std::string second = stream(2, 2);
    // The channel count is byte 11 of the identification packet. That packet is on the first page,
    // so only the checksum at offset 0 needs renewing.
    second[second.find("\x01vorbis") + 11] = 1;
    fixChecksum(second, 0);
    return stream(1, 1) + second;
}

}  // namespace hostile_ogg
