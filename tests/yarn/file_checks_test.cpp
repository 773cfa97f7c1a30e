// The checks made before SDL sees a file: what kind of file it is, and what
// the headers of pictures, effects and music claim.
#include "tests/support/fixture.h"
#include "tests/support/hostile_ogg.h"
#include "yarn/bmp_header.h"
#include "yarn/ogg_tail.h"
#include "yarn/regular_file.h"
#include "yarn/vorbis_header.h"
#include "yarn/wav_header.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace yarn_detail;

namespace {

void putLe(std::string& bytes, std::size_t at, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[at + i] = char(value >> (8 * i));
}

// A BMP header with a 40-byte picture header (or the 12-byte core header).
std::string bmpHeader(std::int32_t width, std::int32_t height, int bits, std::uint32_t compression = 0,
                      bool core = false)
{
    std::string bytes(core ? 26 : 54, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    putLe(bytes, 10, std::uint32_t(bytes.size()), 4);  // pixels right after the headers
    if (core) {
        putLe(bytes, 14, 12, 4);
        putLe(bytes, 18, std::uint32_t(width), 2);
        putLe(bytes, 20, std::uint32_t(height), 2);
        putLe(bytes, 24, std::uint32_t(bits), 2);
    } else {
        putLe(bytes, 14, 40, 4);
        putLe(bytes, 18, std::uint32_t(width), 4);
        putLe(bytes, 22, std::uint32_t(height), 4);
        putLe(bytes, 28, std::uint32_t(bits), 2);
        putLe(bytes, 30, compression, 4);
    }
    return bytes;
}

// The game's limit: twice its largest sheet, 512 x 1920, each way.
constexpr PictureSize kPictureLimit{1024, 3840};

std::string bmpCheck(const std::string& header, std::uint64_t fileLength)
{
    return checkBmpHeader(reinterpret_cast<const unsigned char*>(header.data()), header.size(), fileLength,
                          kPictureLimit);
}

TEST(BmpHeader, RefusesSizesNoPictureHasAndPixelsTheFileCannotHold)
{
    struct Case {
        const char* name;
        std::string header;
        std::uint64_t fileLength;
        std::string refusal;
    };
    const std::uint64_t sheet = 54 + 96 * 32 * 4;  // 96 x 32 at 32 bits
    const Case cases[] = {
        {"a whole sheet", bmpHeader(96, 32, 32), sheet, ""},
        {"stored top down", bmpHeader(96, -32, 32), sheet, ""},
        {"padded after its pixels", bmpHeader(96, 32, 32), std::uint64_t(1) << 30, ""},
        {"the largest size", bmpHeader(1024, 3840, 8), 54 + 1024 * 3840, ""},
        {"one column wider", bmpHeader(1025, 1, 8), 1 << 20, "1025 x 1 is larger than 1024 x 3840"},
        {"one row taller", bmpHeader(1, 3841, 8), 1 << 20, "1 x 3841 is larger than 1024 x 3840"},
        {"65535 x 65535", bmpHeader(65535, 65535, 32), 54, "65535 x 65535 is larger than 1024 x 3840"},
        {"top down by 2^31 - 1", bmpHeader(1, -2147483647, 32), 54, "1 x -2147483647 is larger than 1024 x 3840"},
        {"the lowest height", bmpHeader(1, INT32_MIN, 32), 54, "1 x -2147483648 is larger than 1024 x 3840"},
        {"core header", bmpHeader(2000, 10, 24, 0, true), 1 << 20, "2000 x 10 is larger than 1024 x 3840"},
        {"cut in half", bmpHeader(96, 32, 32), sheet / 2, "96 x 32 at 32 bits needs 12342 bytes, the file has 6171"},
        {"rows padded to 4 bytes", bmpHeader(3, 2, 24), 54 + 2 * 12 - 1, "3 x 2 at 24 bits needs 78 bytes, the file has 77"},
        // Run-length pixels can be any length; the decoder checks them.
        {"compressed", bmpHeader(96, 32, 8, 1), 60, ""},
        // What this check cannot read is the decoder's to refuse.
        {"no BMP", "GIF89a" + std::string(40, '\0'), 1 << 20, ""},
        {"a few bytes", "BM", 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bmpCheck(c.header, c.fileLength), c.refusal);
    }
}

// RIFF WAVE bytes: an optional chunk first, then the format chunk and a data
// chunk that says dataLength bytes (of which the bytes hold none).
std::string wav(std::uint32_t rate, int channels, int bits, const std::string& before = "",
                std::uint32_t dataLength = 0, int blockAlign = -1)
{
    std::string format(24, '\0');
    std::memcpy(&format[0], "fmt ", 4);
    putLe(format, 4, 16, 4);
    putLe(format, 8, 1, 2);  // PCM
    putLe(format, 10, std::uint32_t(channels), 2);
    putLe(format, 12, rate, 4);
    putLe(format, 20, std::uint32_t(blockAlign >= 0 ? blockAlign : channels * ((bits + 7) / 8)), 2);
    putLe(format, 22, std::uint32_t(bits), 2);
    std::string bytes = "RIFF----WAVE" + before + format + "data" + std::string(4, '\0');
    putLe(bytes, 4, std::uint32_t(bytes.size() - 8), 4);
    putLe(bytes, bytes.size() - 4, dataLength, 4);
    return bytes;
}

std::string chunk(const char* id, const std::string& body)
{
    std::string bytes = std::string(id, 4) + "----" + body + (body.size() % 2 ? std::string(1, '\0') : "");
    putLe(bytes, 4, std::uint32_t(body.size()), 4);
    return bytes;
}

const std::string kNotDecodedList = " are none the loader decodes (8- or 16-bit PCM, 8-bit A-law or mu-law, 4-bit ADPCM)";
const std::string kNotDecoded = "-bit samples of format 1" + kNotDecodedList;

// The WAV with another format tag.
std::string withTag(std::string bytes, std::uint32_t tag)
{
    putLe(bytes, 20, tag, 2);
    return bytes;
}

// A WAV in the extensible format, whose sub-format is tag.
std::string extensible(std::uint32_t tag, int bits)
{
    std::string format = wav(22050, 1, bits).substr(12, 24);
    putLe(format, 4, 40, 4);
    putLe(format, 8, 0xFFFE, 2);
    std::string extension(24, '\0');
    putLe(extension, 0, 22, 2);
    putLe(extension, 2, std::uint32_t(bits), 2);
    putLe(extension, 8, tag, 2);
    std::string bytes = "RIFF----WAVE" + format + extension + "data" + std::string(4, '\0');
    putLe(bytes, 4, std::uint32_t(bytes.size() - 8), 4);
    return bytes;
}

ReadAt fromMemory(const std::string& bytes)
{
    return readFromMemory(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

TEST(WavHeader, RefusesRatesChannelsAndSampleSizesOutsideSaneRanges)
{
    std::string manyChunks;
    for (int i = 0; i < 64; ++i)
        manyChunks += chunk("junk", "");
    const std::pair<std::string, std::string> cases[] = {
        {wav(22050, 1, 16), ""},
        {wav(4000, 8, 8), ""},
        {wav(192000, 2, 16), ""},
        {wav(1, 1, 16), "a rate of 1 Hz is outside 4000 to 192000 Hz"},
        {wav(3999, 1, 16), "a rate of 3999 Hz is outside 4000 to 192000 Hz"},
        {wav(192001, 1, 16), "a rate of 192001 Hz is outside 4000 to 192000 Hz"},
        {wav(22050, 0, 16), "0 channels is outside 1 to 8"},
        {wav(22050, 9, 16), "9 channels is outside 1 to 8"},
        // Only what the loader decodes into samples the mixer takes.
        {wav(22050, 1, 12), "12" + kNotDecoded},
        {wav(22050, 1, 24), "24" + kNotDecoded},
        {wav(22050, 1, 32), "32" + kNotDecoded},
        {withTag(wav(22050, 1, 32), 3), "32-bit samples of format 3" + kNotDecodedList},
        {withTag(wav(22050, 1, 8), 6), ""},
        {withTag(wav(22050, 1, 8), 7), ""},
        {extensible(1, 16), ""},
        {extensible(3, 32), "32-bit samples of format 3" + kNotDecodedList},
        // A block smaller than a frame leaves the mixer a cut frame to copy.
        {wav(8000, 8, 8, "", 0, 1), "a block of 1 bytes is not one frame of 8 channels at 8 bits (8 bytes)"},
        {wav(8000, 2, 16, "", 0, 3), "a block of 3 bytes is not one frame of 2 channels at 16 bits (4 bytes)"},
        // Found behind another chunk of odd length, as the mixer finds it.
        {wav(1, 1, 16, chunk("LIST", "abc")), "a rate of 1 Hz is outside 4000 to 192000 Hz"},
        {wav(22050, 1, 16, manyChunks), "no format chunk among the first 64 chunks"},
        // Effects are WAV files only: the mixer's other loaders go unchecked.
        {"FORM----AIFF", "not a RIFF WAVE file"},
        {"RIFF----AVI LIST", "not a RIFF WAVE file"},
        {"", "not a RIFF WAVE file"},
        // No format to read is the mixer's to refuse; data before it is not.
        {"RIFF----WAVEjunk----", ""},
        {"RIFF----WAVEdata----", "a data chunk before the format chunk"},
    };
    for (const auto& [bytes, refusal] : cases) {
        SCOPED_TRACE(refusal);
        EXPECT_EQ(checkWavHeader(fromMemory(bytes), bytes.size()), refusal);
    }
}

// The data chunk, checked against the file's length (which may be a hole the
// bytes do not hold) and against the longest effect.
TEST(WavHeader, RefusesDataChunksBeyondTheFileOrTheLongestEffect)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::uint64_t fileLength;  // 0: the bytes' own
        std::string refusal;
    };
    const std::uint64_t head = wav(8000, 1, 8).size();
    std::string manyChunks;
    for (int i = 0; i < 64; ++i)
        manyChunks += chunk("junk", "");
    std::string dataFirst = "RIFF----WAVE" + chunk("data", "") + wav(8000, 1, 8).substr(12);
    putLe(dataFirst, 16, 1u << 30, 4);
    const Case cases[] = {
        {"a second at 8 kHz", wav(8000, 1, 8, "", 8000), head + 8000, ""},
        {"the longest effect", wav(192000, 8, 16, "", 8u << 20), head + (8u << 20), ""},
        {"one byte short", wav(8000, 1, 8, "", 8000), head + 7999,
         "a data chunk of 8000 bytes does not fit in the 7999 bytes after its header"},
        {"96 MB at 8 kHz", wav(8000, 1, 8, "", 96u << 20), head + (96u << 20),
         "a data chunk of 100663296 bytes is longer than 8388608"},
        {"2 GB at 44.1 kHz", wav(44100, 2, 16, "", 2147483000u), head + 2147483000u,
         "a data chunk of 2147483000 bytes is longer than 8388608"},
        // The file is read whole: whatever comes after the data counts.
        {"padded past the longest effect file", wav(8000, 1, 8, "", 8000), 16777217,
         "an effect file of 16777217 bytes is longer than 16777216"},
        {"10 s at 4 kHz", wav(4000, 1, 8, "", 40000), head + 40000, ""},
        {"11 s at 4 kHz", wav(4000, 1, 8, "", 44000), head + 44000, "a data chunk of 44000 bytes lasts longer than 10 s"},
        {"a data chunk before the format", dataFirst, 0, "a data chunk before the format chunk"},
        {"data behind dozens of chunks", wav(8000, 1, 8).substr(0, 36) + manyChunks, 0,
         "no data chunk among the first 64 chunks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(checkWavHeader(fromMemory(c.bytes), c.fileLength ? c.fileLength : c.bytes.size()), c.refusal);
    }
}

TEST(OggTail, RefusesAStreamWithoutAPageNearItsEnd)
{
    const std::string page = "OggS" + std::string(100, 'x');
    const std::string refusal = "no Ogg page in its last 65307 bytes";
    const std::pair<std::string, std::string> cases[] = {
        {page + page, ""},
        {page + std::string(65307 - page.size(), '\0'), ""},  // the page starts just in reach
        {page + std::string(65307 - page.size() + 1, '\0'), refusal},
        {page + std::string(1 << 20, '\0'), refusal},
        {"RIFF" + std::string(1 << 20, '\0'), ""},  // no Ogg stream
        {"", ""},
    };
    for (const auto& [bytes, want] : cases) {
        SCOPED_TRACE(bytes.size());
        EXPECT_EQ(checkOggTail(fromMemory(bytes), bytes.size()), want);
    }
}

// The checksum of an Ogg page, as the decoder computes it.
std::uint32_t oggChecksum(const std::string& page)
{
    return oggPageChecksum(reinterpret_cast<const unsigned char*>(page.data()), page.size());
}

// A real Vorbis stream made by the encoder: 50 ms of a tone.
std::string vorbisStream(int channels, std::uint32_t serialBase = 0)
{
    testing_support::ScratchDir dir;
    std::vector<float> samples(std::size_t(22050 / 20 * channels));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = (i / 40) % 2 ? 0.2f : -0.2f;
    testing_support::writeOgg("x.ogg", channels, 22050, samples);
    std::string bytes = testing_support::readFile("x.ogg");
    // Another serial number, so that chained streams are told apart, with
    // every page's checksum made right again.
    for (std::size_t at = bytes.find("OggS"); at != std::string::npos; at = bytes.find("OggS", at + 4)) {
        putLe(bytes, at + 14, 1 + serialBase, 4);
        hostile_ogg::fixChecksum(bytes, at);
    }
    return bytes;
}

// The stream with one byte of its identification header changed and the
// first page's checksum made right again (or not).
std::string withIdByte(std::string bytes, std::size_t field, unsigned char value, bool fixChecksum = true)
{
    bytes[bytes.find("\x01vorbis") + field] = char(value);
    const std::size_t length = 27 + static_cast<unsigned char>(bytes[26]) + static_cast<unsigned char>(bytes[27]);
    if (fixChecksum)
        putLe(bytes, 22, oggChecksum(bytes.substr(0, length)), 4);
    return bytes;
}

std::string withRate(std::string bytes, std::uint32_t rate)
{
    for (int i = 0; i < 4; ++i)
        bytes = withIdByte(bytes, 12 + std::size_t(i), static_cast<unsigned char>(rate >> (8 * i)));
    return bytes;
}

// The stream with the first codeword length of its first codebook made 32
// bits (or 1 bit, if it was 32), and that page's checksum made right: the
// lengths no longer make a whole prefix code.
std::string withBrokenCodebook(std::string bytes)
{
    const std::size_t book = bytes.find("BCV", bytes.find("\x05vorbis"));
    const std::size_t lengths = book + 3 + 2 + 3;  // sync, dimensions, entries
    unsigned char bits = static_cast<unsigned char>(bytes[lengths]);
    EXPECT_EQ(bits & 3, 0) << "the first codebook is not stored plainly";
    const int length = (bits >> 2) & 31;
    bits = static_cast<unsigned char>((bits & ~(31 << 2)) | ((length == 31 ? 0 : 31) << 2));
    bytes[lengths] = char(bits);
    const std::size_t page = bytes.rfind("OggS", lengths);
    std::size_t pageLength = 27 + static_cast<unsigned char>(bytes[page + 26]);
    for (std::size_t i = 0; i < static_cast<unsigned char>(bytes[page + 26]); ++i)
        pageLength += static_cast<unsigned char>(bytes[page + 27 + i]);
    putLe(bytes, page + 22, oggChecksum(bytes.substr(page, pageLength)), 4);
    return bytes;
}

// Bits packed least significant first, as Vorbis packs them.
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
    int count_ = 0;
};

// One Ogg page of stream 1 holding whole packets, its checksum right.
std::string oggPage(const std::vector<std::string>& packets, unsigned char flags, std::uint32_t sequence)
{
    std::string lacing, body;
    for (const std::string& packet : packets) {
        std::size_t left = packet.size();
        for (; left >= 255; left -= 255)
            lacing.push_back('\xFF');
        lacing.push_back(char(left));
        body += packet;
    }
    std::string page = "OggS" + std::string(22, '\0') + std::string(1, char(lacing.size())) + lacing + body;
    page[5] = char(flags);
    putLe(page, 14, 1, 4);
    putLe(page, 18, sequence, 4);
    putLe(page, 22, oggChecksum(page), 4);
    return page;
}

// A stream whose setup header holds one codebook of these codeword lengths
// (0 for an unused entry, then sparse) and, with dimensions, a lookup of
// type 1 with no values.
std::string streamWithCodebook(const std::vector<int>& lengths, int dimensions = 1, int lookup = 0)
{
    const std::string first = withIdByte(vorbisStream(1), 11, 1);
    const std::size_t firstPage = first.find("OggS", 4);
    bool sparse = false;
    for (const int length : lengths)
        sparse = sparse || length == 0;
    BitWriter bits;
    bits.put(0, 8);  // one codebook
    bits.put(0x564342, 24);
    bits.put(std::uint32_t(dimensions), 16);
    bits.put(std::uint32_t(lengths.size()), 24);
    bits.put(0, 1);  // not ordered
    bits.put(sparse, 1);
    for (const int length : lengths) {
        if (sparse)
            bits.put(length > 0, 1);
        if (length > 0)
            bits.put(std::uint32_t(length - 1), 5);
    }
    bits.put(std::uint32_t(lookup), 4);
    if (lookup == 1) {
        bits.put(0, 32);
        bits.put(0, 32);
        bits.put(7, 4);  // 8 bits a value
        bits.put(0, 1);
    }
    bits.put(0, 32);  // what follows the codebooks, for the decoder to refuse
    const std::string comment = std::string("\x03vorbis") + std::string(8, '\0') + "\x01";
    return first.substr(0, firstPage) + oggPage({comment, "\x05vorbis" + bits.bytes()}, 0, 1);
}

// A codebook's codeword lengths must make a whole prefix code, or hold a
// single codeword: the system's decoder fails to make any other codebook,
// and on its next try uses it all the same and divides by zero.
TEST(VorbisHeader, RefusesCodebooksWhoseLengthsMakeNoWholePrefixCode)
{
    const std::string refusal = "at byte 0: codebook 0 has codeword lengths that make no whole prefix code";
    const struct {
        const char* name;
        std::vector<int> lengths;
        int dimensions, lookup;
        std::string refusal;
    } cases[] = {
        {"a whole code", {2, 2, 2, 2}, 1, 0, ""},
        {"a whole code with unused entries", {1, 0, 2, 0, 2}, 1, 0, ""},
        {"one codeword", {0, 3, 0}, 1, 0, ""},
        {"too many codewords", {1, 2, 2, 2}, 1, 0, refusal},
        {"too few codewords", {2, 2, 2}, 1, 0, refusal},
        {"32-bit codewords short of whole", {1, 2, 3, 32}, 1, 0, refusal},
        // A lookup over no dimensions holds no values.
        {"no dimensions", {1, 1}, 0, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = streamWithCodebook(c.lengths, c.dimensions, c.lookup);
        EXPECT_EQ(checkVorbisHeaders(fromMemory(bytes), bytes.size()), c.refusal);
    }
}

TEST(VorbisHeader, RefusesEveryStreamStartTheDecoderWouldOverrunOrDivideByZero)
{
    // Every stream start has its checksum made right; but that first
    // checksum is fixed over the pages' new serial numbers too.
    const std::string mono = withIdByte(vorbisStream(1), 11, 1);
    const std::string stereo = withIdByte(vorbisStream(2, 7), 11, 2);
    const std::string nine = withIdByte(vorbisStream(9, 9), 11, 9);
    struct Case {
        const char* name;
        std::string bytes;
        std::uint64_t fileLength;  // 0: the bytes' own
        std::string refusal;
    };
    const Case cases[] = {
        {"mono", mono, 0, ""},
        {"eight channels", withIdByte(stereo, 11, 8), 0, ""},
        {"nine channels, encoded", nine, 0, "at byte 0: 9 channels is outside 1 to 8"},
        {"no channels", withIdByte(mono, 11, 0), 0, "at byte 0: 0 channels is outside 1 to 8"},
        {"192 kHz", withRate(mono, 192000), 0, ""},
        {"2^22 Hz", withRate(mono, 1u << 22), 0, "at byte 0: a rate of 4194304 Hz is outside 4000 to 192000 Hz"},
        {"2^31 - 1 Hz", withRate(mono, 0x7FFFFFFF), 0, "at byte 0: a rate of 2147483647 Hz is outside 4000 to 192000 Hz"},
        {"1 Hz", withRate(mono, 1), 0, "at byte 0: a rate of 1 Hz is outside 4000 to 192000 Hz"},
        {"short block of 32", withIdByte(mono, 28, 0xB5), 0,
         "at byte 0: block sizes of 32 and 2048 samples are not two of 64 to 8192, the first no larger"},
        {"long block of 16384", withIdByte(mono, 28, 0xE8), 0,
         "at byte 0: block sizes of 256 and 16384 samples are not two of 64 to 8192, the first no larger"},
        {"short longer than long", withIdByte(mono, 28, 0x8B), 0,
         "at byte 0: block sizes of 2048 and 256 samples are not two of 64 to 8192, the first no larger"},
        {"no framing bit", withIdByte(mono, 29, 0), 0, "at byte 0: the identification header has no framing bit"},
        {"version 1", withIdByte(mono, 7, 1), 0, "at byte 0: Vorbis version 1 is not 0"},
        // A codebook the decoder fails to make, and then uses all the same.
        {"a broken codebook", withBrokenCodebook(mono), 0,
         "at byte 0: codebook 0 has codeword lengths that make no whole prefix code"},
        {"a broken codebook in a chained stream", mono + withBrokenCodebook(stereo), 0,
         "at byte " + std::to_string(mono.size()) + ": codebook 0 has codeword lengths that make no whole prefix code"},
        // A chained file starts a second stream with a header of its own.
        {"chained to a stereo stream", mono + stereo, 0, ""},
        {"chained to nine channels", mono + nine, 0, "at byte " + std::to_string(mono.size()) + ": 9 channels is outside 1 to 8"},
        // A page whose checksum is wrong is skipped by the decoder, so a first
        // page with a wrong one begins no stream.
        {"a wrong checksum", withIdByte(mono, 11, 9, false), 0, "its first page does not begin a Vorbis stream"},
        {"garbage, then a bad stream", mono + "OggS" + std::string(30, 'x') + nine, 0,
         "at byte " + std::to_string(mono.size() + 34) + ": 9 channels is outside 1 to 8"},
        {"no Ogg stream", "RIFF" + std::string(100, '\0'), 0, "not an Ogg stream"},
        {"empty", "", 0, "not an Ogg stream"},
        {"too long to look through", mono, (32u << 20) + 1, "a music file of 33554433 bytes is longer than 33554432"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(checkVorbisHeaders(fromMemory(c.bytes), c.fileLength ? c.fileLength : c.bytes.size()), c.refusal);
    }
}

TEST(RegularFile, OnlyRegularFilesAndLinksToThemOpen)
{
    testing_support::ScratchDir dir;
    testing_support::writeFile("plain", "abc");
    fs::create_symlink("plain", "link");
    ASSERT_EQ(mkfifo("fifo", 0644), 0);
    fs::create_directory("folder");
    fs::create_symlink("/dev/zero", "zero");

    for (const char* name : {"plain", "link"}) {
        OpenedFile file = openRegularForReading(name);
        ASSERT_GE(file.fd, 0) << name << ": " << file.failure;
        EXPECT_EQ(file.size, 3u);
        char bytes[3];
        EXPECT_EQ(readAt(file.fd, 0, bytes, 3), 3u);
        close(file.fd);
    }
    // None of these may block, a FIFO without a writer or reader included.
    for (const char* name : {"fifo", "folder", "zero"}) {
        SCOPED_TRACE(name);
        for (const OpenedFile& file : {openRegularForReading(name), openRegularForWriting(name, WriteMode::Append),
                                       openRegularForWriting(name, WriteMode::Truncate)}) {
            EXPECT_EQ(file.fd, -1);
            EXPECT_EQ(file.failure, kNotRegularFile);
        }
    }
    const OpenedFile missing = openRegularForReading("none");
    EXPECT_EQ(missing.fd, -1);
    EXPECT_EQ(missing.error, ENOENT);

    OpenedFile created = openRegularForWriting("new", WriteMode::Truncate);
    ASSERT_GE(created.fd, 0) << created.failure;
    EXPECT_TRUE(writeAll(created.fd, "xy", 2));
    close(created.fd);
    OpenedFile appended = openRegularForWriting("new", WriteMode::Append);
    ASSERT_GE(appended.fd, 0) << appended.failure;
    EXPECT_TRUE(writeAll(appended.fd, "z", 1));
    close(appended.fd);
    EXPECT_EQ(fs::file_size("new"), 3u);
}

// Files made by hand to make the check and the decoder see different
// headers, or to make the look through them slow: each is refused, and in
// time linear in its length.
TEST(VorbisHeader, RefusesWhatTheDecoderWouldReadOtherwiseOrBuildTooLarge)
{
    const std::string tooFar = "at byte 0: its three header packets are not within its first 1048576 bytes";
    const std::string chained = hostile_ogg::stream(1, 1) + hostile_ogg::stream(2, 2);
    struct Case {
        const char* name;
        std::string bytes;
        std::string refusal;  // found in the refusal
    };
    const Case cases[] = {
        // The page reader drops a continued packet when none is open: the
        // broken setup header behind it is the one it reads.
        {"a continued-packet flag", hostile_ogg::continuedFlag(),
         "at byte 0: codebook 0 has codeword lengths that make no whole prefix code"},
        {"a setup header more than 1 MiB in", hostile_ogg::farSetupHeader(), tooFar},
        {"an ordered codebook of 2^20 entries", hostile_ogg::hugeCodebooks(1u << 20, 1),
         " has 1048576 entries, more than 16384"},
        {"200 codebooks of 2^14 entries", hostile_ogg::hugeCodebooks(1u << 14, 200),
         " need more than 33554432 bytes of decoder tables"},
        {"codebooks of 2^14 entries", hostile_ogg::hugeCodebooks(1u << 14, 4), ""},
        {"32 MiB of stream starts", hostile_ogg::startPages(32u << 20), tooFar},
        {"a stream start and nothing more", hostile_ogg::startPages(58),
         "at byte 0: its three header packets are not all in the file"},
        {"a chain of two links", chained, ""},
        {"32 MiB of short links", hostile_ogg::chain(32u << 20), ""},
        // A link whose setup is for other channels than its identification
        // header says passes here: the decoder refuses it, in the helper.
        {"a second link that disagrees with itself", hostile_ogg::disagreeingSecondLink(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string refusal = checkVorbisHeaders(fromMemory(c.bytes), c.bytes.size());
        if (c.refusal.empty())
            EXPECT_EQ(refusal, "");
        else
            EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
    }
}

// A file to be written is never a link: neither a symbolic link nor a file
// with a second name is opened, so the file behind either keeps its bytes.
TEST(RegularFile, FilesToWriteThatAreLinksAreRefusedAndTheirTargetsKept)
{
    testing_support::ScratchDir dir;
    testing_support::writeFile("target", "precious");
    fs::create_symlink("target", "symbolic");
    fs::create_hard_link("target", "hard");
    fs::create_symlink("missing", "dangling");
    for (const char* name : {"symbolic", "hard", "dangling"}) {
        for (const WriteMode mode : {WriteMode::Truncate, WriteMode::Append}) {
            SCOPED_TRACE(std::string(name) + (mode == WriteMode::Truncate ? " emptied" : " appended to"));
            const OpenedFile file = openRegularForWriting(name, mode);
            EXPECT_EQ(file.fd, -1);
            EXPECT_EQ(file.failure, kLinkedFile);
        }
    }
    EXPECT_EQ(testing_support::readFile("target"), "precious");
    EXPECT_FALSE(fs::exists("missing")) << "a dangling link's target was made";
}

}  // namespace
