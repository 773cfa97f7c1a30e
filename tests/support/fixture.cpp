/*
 * Builds the files that tests run on and starts the media layer without a screen or speakers.
 * Pictures and sounds are put together in memory, the pictures byte by byte and the sounds through
 * soundgen's own encoders, and then go to disk through one writer that also makes the folders. The
 * resource paths are relative, so a test enters its scratch folder before it writes them, or they
 * land in whatever folder is current. Starting the media layer loads none of them; a test that
 * needs them loads them afterwards.
 */
#include "tests/support/fixture.h"

#include "dir_ovir/flow/resources.h"
#include "dir_ovir/flow/sheet_layout.h"
#include "dir_ovir/flow/start.h"
#include "tools/soundgen/ogg_file.h"
#include "tools/soundgen/wav_file.h"
#include "yarn/yarn.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace testing_support {

// Goes back to the old folder first, because Windows will not remove a folder that is a process's
// current one. The error codes are dropped since a destructor that throws would end the test
// program.
ScratchDir::~ScratchDir()
{
    std::error_code ignored;
    fs::current_path(previous_, ignored);
    fs::remove_all(path_, ignored);
}

void makeDirs(const std::string& path)
{
    fs::create_directories(path);
}

void writeFile(const std::string& path, const std::string& bytes)
{
    const fs::path p(path);
    // A bare name such as x.wav has no parent, so there is no folder to make.
    if (p.has_parent_path())
        fs::create_directories(p.parent_path());
    // Binary mode keeps Windows from writing LF as CR LF, which would spoil pictures, sounds and
    // maps that already have CR LF.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The error code overload makes a path that cannot be looked up count as absent instead of
// throwing.
bool fileExists(const std::string& path)
{
    std::error_code error;
    return fs::is_regular_file(path, error);
}

namespace {

void put16(std::string& s, unsigned v)
{
    s.push_back(char(v & 0xFF));
    s.push_back(char((v >> 8) & 0xFF));
}

void put32(std::string& s, std::uint32_t v)
{
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}

// File header of 14 bytes, info header of 40, then 4 bytes for each palette entry: pixels start at
// 54 without a palette and at 1078 with 256 entries. The caller appends the palette and then
// exactly imageSize bytes of rows.
std::string bmpHeader(int w, int h, int bits, int paletteSize, std::uint32_t imageSize)
{
    const std::uint32_t offset = 14 + 40 + 4 * paletteSize;
    std::string s = "BM";
    put32(s, offset + imageSize);
    put32(s, 0);
    put32(s, offset);
    put32(s, 40);
    put32(s, std::uint32_t(w));
    // A positive height means that rows are stored bottom first, which is why both writers count y
    // down.
    put32(s, std::uint32_t(h));
    put16(s, 1);
    put16(s, unsigned(bits));
    put32(s, 0);  // BI_RGB
    put32(s, imageSize);
    put32(s, 2835);
    put32(s, 2835);
    put32(s, std::uint32_t(paletteSize));
    put32(s, 0);
    return s;
}

}  // namespace

void writeBmp24(const std::string& path, int w, int h, const PixelFn& colour)
{
    // BMP rows are padded to a multiple of 4 bytes: 3 pixels take 9 bytes, so the stride is 12 and
    // 3 zeros follow.
    const int stride = (w * 3 + 3) & ~3;
    std::string s = bmpHeader(w, h, 24, 0, std::uint32_t(stride * h));
    for (int y = h - 1; y >= 0; --y) {
        int written = 0;
        for (int x = 0; x < w; ++x) {
            const Rgb c = colour(x, y);
            // Blue is the low byte of an Rgb and comes first in the file, so the colour goes out
            // from its low end.
            s.push_back(char(c & 0xFF));
            s.push_back(char((c >> 8) & 0xFF));
            s.push_back(char((c >> 16) & 0xFF));
            written += 3;
        }
        for (; written < stride; ++written)
            s.push_back('\0');
    }
    writeFile(path, s);
}

// The result of index is stored as one byte and not checked, so it has to stay below paletteSize.
void writeBmp8(const std::string& path, int w, int h, const Rgb* palette, int paletteSize,
               const std::function<int(int x, int y)>& index)
{
    const int stride = (w + 3) & ~3;
    std::string s = bmpHeader(w, h, 8, paletteSize, std::uint32_t(stride * h));
    // Palette entries are blue, green, red and a reserved zero.
    for (int i = 0; i < paletteSize; ++i) {
        s.push_back(char(palette[i] & 0xFF));
        s.push_back(char((palette[i] >> 8) & 0xFF));
        s.push_back(char((palette[i] >> 16) & 0xFF));
        s.push_back('\0');
    }
    for (int y = h - 1; y >= 0; --y) {
        int written = 0;
        for (int x = 0; x < w; ++x, ++written)
            s.push_back(char(index(x, y)));
        for (; written < stride; ++written)
            s.push_back('\0');
    }
    writeFile(path, s);
}

void writeWav(const std::string& path, int milliseconds)
{
    const int rate = 22050;
    const int samples = rate * milliseconds / 1000;
    std::vector<std::int16_t> data;
    // The level flips every 25 samples, a period of 50, which is 441 Hz at this rate. 60 ms makes
    // 1323 samples.
    for (int i = 0; i < samples; ++i)
        data.push_back(std::int16_t((i / 25) % 2 ? 2000 : -2000));
    writeFile(path, wav_file::pcm16(data, 1, rate));
}

void writeOgg(const std::string& path, int milliseconds)
{
    const int rate = 22050;
    std::vector<float> samples(std::size_t(rate * milliseconds / 1000));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = (i / 25) % 2 ? 0.1f : -0.1f;
    writeOgg(path, 1, rate, samples);
}

void writeOgg(const std::string& path, int channels, int rate, const std::vector<float>& interleaved)
{
    // Empty bytes mean that the encoder failed. Throwing stops the test here, before an empty file
    // could pass for music.
    const std::string bytes = ogg_file::vorbis(interleaved, channels, rate, 0.1f, 1, "");
    if (bytes.empty())
        throw std::runtime_error("the Vorbis encoder refused the test music");
    writeFile(path, bytes);
}

// Code in red, frame in green: code 1 in frame 2 is 0x088280. A test can read both back from a
// pixel, and the fixed blue keeps every tile apart from kKey.
Rgb tileColour(int code, int frame)
{
    return (Rgb(code * 8) << 16) | (Rgb(frame * 60 + 10) << 8) | 0x80;
}

void writeTestResources(const std::string& map)
{
    // Tile sheet: 31 columns x 4 frames of plain colours; column 0 (Empty)
    // is the key colour, so air shows the background.
    writeBmp24(resourceFile("field"), field_sheet::kWidth, field_sheet::kHeight, [](int x, int y) -> Rgb {
        const int code = x / 16;
        return code == 0 ? kKey : tileColour(code, y / 16);
    });
    // Character sheet: each 16 x 16 picture its own colour, markers too.
    writeBmp24(resourceFile("tuk"), tuk_sheet::kWidth, tuk_sheet::kHeight, [](int x, int y) -> Rgb {
        if (x == 0 && y == 0)
            return kKey;
        // Has to come before the general rule, which would give this area the colour of an
        // ordinary picture.
        if (y >= 16 && x >= 80)
            return x < 84 ? 0x101010 : 0x202020;  // markers (not taken, taken)
        // Column in red, row in green: column 2 of row 1 is 0x508001.
        return (Rgb(0x30 + 0x10 * (x / 16)) << 16) | (Rgb(0x40 + 0x40 * (y / 16)) << 8) | 0x01;
    });
    // Message sheet: 512 x 1920; each region a colour of its own.
    writeBmp24(resourceFile("msg"), msg_sheet::kWidth, msg_sheet::kHeight, [](int x, int y) -> Rgb {
        if (x == 0 && y == 0)
            return kKey;
        // The right half is cut into panels 96 pixels high: y = 200 is in panel 2, which is item
        // 12, coloured 0x00A002.
        if (x >= 256)
            return 0x00A000 | Rgb(y / 96);  // item panel k-10 has blue = k-10
        // The left half has strips 32 pixels high with the strip's number in red: y = 70 gives
        // 0x0200C0.
        return 0x0000C0 | (Rgb(y / 32 & 0xFF) << 16);
    });
    // Every effect and music file of the game's list; the map when given.
    for (const Resource& r : kResources) {
        if (r.kind == ResourceKind::Effect)
            writeWav(r.file, 60);
        else if (r.kind == ResourceKind::Music)
            writeOgg(r.file, 2000);
        else if (r.kind == ResourceKind::Map && !map.empty())
            writeFile(r.file, map);
    }
    // Font: digits 5 px wide, '/' 3 px wide, all 8 px high, solid black on the
    // green key colour but for a one-pixel green border on the right.
    for (int code = '/'; code <= '9'; ++code) {
        // '/' comes just before '0' in ASCII, so one loop covers all eleven characters and writes
        // 47.bmp to 57.bmp.
        const int w = code == '/' ? 3 : 5;
        writeBmp24("resource/font/" + std::to_string(code) + ".bmp", w, 8,
                   [w](int x, int) -> Rgb { return x == w - 1 ? 0x00FF00 : 0x000000; });
    }
}

void startYarn()
{
    // The game's own log: the tests of run.log start this way too.
    startGame({YarnDrivers::Headless, RunLog::Kept, Resources::None});
}

// Rows "a\nb" become "a\r\nb\r\n", and a last line that is already ended gets no second ending.
// Empty stays empty, which writeTestResources takes as no map. The rows must not hold CR already,
// or it would be doubled.
std::string crlf(const std::string& rowsWithLf)
{
    std::string out;
    for (const char c : rowsWithLf) {
        if (c == '\n')
            out += "\r\n";
        else
            out.push_back(c);
    }
    if (!out.empty() && out.back() != '\n')
        out += "\r\n";
    return out;
}

}  // namespace testing_support
