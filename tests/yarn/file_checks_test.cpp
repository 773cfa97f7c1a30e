// The checks made before SDL sees a file: what kind of file it is, and what
// the headers of pictures, effects and music claim.
#include "tests/support/fixture.h"
#include "yarn/bmp_header.h"
#include "yarn/ogg_tail.h"
#include "yarn/regular_file.h"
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

// RIFF WAVE bytes: an optional chunk first, then the format chunk and data.
std::string wav(std::uint32_t rate, int channels, int bits, const std::string& before = "")
{
    std::string format(24, '\0');
    std::memcpy(&format[0], "fmt ", 4);
    putLe(format, 4, 16, 4);
    putLe(format, 8, 1, 2);  // PCM
    putLe(format, 10, std::uint32_t(channels), 2);
    putLe(format, 12, rate, 4);
    putLe(format, 22, std::uint32_t(bits), 2);
    std::string bytes = "RIFF----WAVE" + before + format + "data" + std::string(4, '\0');
    putLe(bytes, 4, std::uint32_t(bytes.size() - 8), 4);
    return bytes;
}

std::string chunk(const char* id, const std::string& body)
{
    std::string bytes = std::string(id, 4) + "----" + body + (body.size() % 2 ? std::string(1, '\0') : "");
    putLe(bytes, 4, std::uint32_t(body.size()), 4);
    return bytes;
}

ReadAt fromMemory(const std::string& bytes)
{
    return [&bytes](std::uint64_t offset, unsigned char* buffer, std::size_t size) -> std::size_t {
        if (offset >= bytes.size())
            return 0;
        const std::size_t n = std::min<std::uint64_t>(size, bytes.size() - offset);
        std::memcpy(buffer, bytes.data() + offset, n);
        return n;
    };
}

TEST(WavHeader, RefusesRatesChannelsAndSampleSizesOutsideSaneRanges)
{
    std::string manyChunks;
    for (int i = 0; i < 64; ++i)
        manyChunks += chunk("junk", "");
    const std::pair<std::string, std::string> cases[] = {
        {wav(22050, 1, 16), ""},
        {wav(4000, 8, 8), ""},
        {wav(192000, 2, 32), ""},
        {wav(1, 1, 16), "a rate of 1 Hz is outside 4000 to 192000 Hz"},
        {wav(3999, 1, 16), "a rate of 3999 Hz is outside 4000 to 192000 Hz"},
        {wav(192001, 1, 16), "a rate of 192001 Hz is outside 4000 to 192000 Hz"},
        {wav(22050, 0, 16), "0 channels is outside 1 to 8"},
        {wav(22050, 9, 16), "9 channels is outside 1 to 8"},
        {wav(22050, 1, 12), "12 bits per sample is none of 4, 8, 16, 24 or 32"},
        // Found behind another chunk of odd length, as the mixer finds it.
        {wav(1, 1, 16, chunk("LIST", "abc")), "a rate of 1 Hz is outside 4000 to 192000 Hz"},
        {wav(22050, 1, 16, manyChunks), "no format chunk among the first 64 chunks"},
        // What is no RIFF WAVE, or has no format to read, is the mixer's to refuse.
        {"FORM----AIFF", ""},
        {"RIFF----AVI LIST", ""},
        {"RIFF----WAVEdata----", ""},
    };
    for (const auto& [bytes, refusal] : cases) {
        SCOPED_TRACE(refusal);
        EXPECT_EQ(checkWavHeader(fromMemory(bytes), bytes.size()), refusal);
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

}  // namespace
