// Test fixtures: a scratch working folder, small resource files written by the
// test itself, and the media layer started headless (SDL's dummy drivers).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

// Makes a fresh folder, changes into it, and removes it again at the end.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::string previous_;
};

using Rgb = std::uint32_t;  // 0xRRGGBB
using PixelFn = std::function<Rgb(int x, int y)>;

// A 24-bit BMP of w x h pixels, pixel (x, y) = colour(x, y).
void writeBmp24(const std::string& path, int w, int h, const PixelFn& colour);
// An 8-bit palette BMP: palette[i] for each index, index(x, y) per pixel.
void writeBmp8(const std::string& path, int w, int h, const Rgb* palette, int paletteSize,
               const std::function<int(int x, int y)>& index);
// A short 16-bit mono PCM WAV (a quiet square wave).
void writeWav(const std::string& path, int milliseconds);
// A short mono OGG Vorbis stream (a quiet square wave), for music.
void writeOgg(const std::string& path, int milliseconds);
// An OGG Vorbis stream of the given samples, channels interleaved.
void writeOgg(const std::string& path, int channels, int rate, const std::vector<float>& interleaved);
// A small tmpfs mounted on a new folder (mounting needs root): for writes
// into a full disk. Unmounted again at the end.
class SmallDisk {
public:
    SmallDisk(const std::string& folder, const char* size);  // size as tmpfs takes it: "600k"
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    // Empty when mounted, else why not (not root, no tmpfs here).
    const std::string& whyNot() const { return whyNot_; }
    // Fills the disk with a file of zeros until no byte more fits.
    void fill() const;

private:
    std::string folder_;
    std::string whyNot_;
};

// Writes bytes to a file, making its folders.
void writeFile(const std::string& path, const std::string& bytes);
// The whole file as bytes; empty when it cannot be read.
std::string readFile(const std::string& path);
// Whether a regular file is there (a link followed).
bool fileExists(const std::string& path);
void makeDirs(const std::string& path);

// Colours of the fixture sheets (top-left pixel of each is kKey).
constexpr Rgb kKey = 0xFF00FF;
// Colour of tile code k, animation frame f in the fixture tile sheet.
Rgb tileColour(int code, int frame);

// Writes resource/ under the working folder: the three sheets (plain colour
// regions, see fixture.cpp), the five effects, both music files, a small font
// of digits and '/', and the map given (CR LF lines) or none when empty.
void writeTestResources(const std::string& map = "");

// Starts the media layer as the game does (startGame) on SDL's dummy video
// and audio drivers (unless the caller set drivers), without the resources.
void startYarn();

// A map text of CR LF lines from rows given with '\n' between them.
std::string crlf(const std::string& rowsWithLf);

}  // namespace testing_support
