/*
 * Decides whether two BMP frames show the same picture and describes the first place where they do
 * not. Each file passes through loadRgb, which brings it to one 32-bit layout, so files of
 * different colour depths compare by colour alone. The pixel helpers use the same loader, so a
 * test can read or alter a pixel in the terms the comparison uses.
 */
#include "tests/replay/image_compare.h"

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <memory>

namespace replay_test {

namespace {

// unique_ptr skips the deleter for null, so a failed load needs no special care.
struct FreeSurface {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, FreeSurface>;

// The file as a 32-bit 0x00RRGGBB surface; null when it cannot be read.
Surface loadRgb(const std::string& file)
{
    Surface loaded(SDL_LoadBMP(file.c_str()));
    if (!loaded)
        return nullptr;
    Surface rgb(SDL_CreateRGBSurface(SDL_SWSURFACE, loaded->w, loaded->h, 32, 0xFF0000, 0xFF00, 0xFF, 0));
    if (!rgb)
        return nullptr;
    // Alpha and colour key are switched off so the blit copies pixels as they are; otherwise some
    // could be blended with the new surface or skipped.
    SDL_SetAlpha(loaded.get(), 0, 255);
    SDL_SetColorKey(loaded.get(), 0, 0);
    SDL_BlitSurface(loaded.get(), nullptr, rgb.get(), nullptr);
    return rgb;
}

std::uint32_t& at(SDL_Surface* s, int x, int y)
{
    // The pitch counts bytes and may include padding, so a row is pitch / 4 pixels long, not w.
    // Nothing is range-checked here; callers do that.
    return static_cast<std::uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
}

std::string hex(std::uint32_t rgb)
{
    char text[8];
    std::snprintf(text, sizeof text, "%06X", unsigned(rgb & 0xFFFFFF));
    return text;
}

}  // namespace

ImageComparison compareFrames(const std::string& actualFile, const std::string& expectedFile,
                              const std::string& diffFile)
{
    ImageComparison result;
    Surface actual = loadRgb(actualFile);
    Surface expected = loadRgb(expectedFile);
    if (!actual || !expected) {
        // When neither file loads, the actual one is named.
        result.message = "cannot read " + (actual ? expectedFile : actualFile) + ": " + SDL_GetError();
        return result;
    }
    // Must come before the loop, which walks both surfaces by the expected size.
    if (actual->w != expected->w || actual->h != expected->h) {
        result.message = "size " + std::to_string(actual->w) + "x" + std::to_string(actual->h) + ", expected "
            + std::to_string(expected->w) + "x" + std::to_string(expected->h);
        return result;
    }
    Surface diff(SDL_CreateRGBSurface(SDL_SWSURFACE, expected->w, expected->h, 32, 0xFF0000, 0xFF00, 0xFF, 0));
    long differing = 0;
    int firstX = -1, firstY = -1;
    for (int y = 0; y < expected->h; ++y) {
        for (int x = 0; x < expected->w; ++x) {
            const std::uint32_t a = at(actual.get(), x, y) & 0xFFFFFF;
            const std::uint32_t e = at(expected.get(), x, y) & 0xFFFFFF;
            // The increment runs only for differing pixels, and its old value is 0 just once, so
            // the first in row order, top to bottom, is kept.
            if (a != e && differing++ == 0) {
                firstX = x;
                firstY = y;
            }
            // Dividing the channel sum by 6 halves the average, and 128 lifts it: black becomes
            // 128 and white 765 / 6 + 128 = 255. No grey can be taken for the red.
            if (diff) {
                // Differences in red over a faded copy of the expected frame.
                const std::uint32_t grey = (((e >> 16) & 0xFF) + ((e >> 8) & 0xFF) + (e & 0xFF)) / 6 + 128;
                at(diff.get(), x, y) = a != e ? 0xFF0000 : (grey << 16 | grey << 8 | grey);
            }
        }
    }
    if (differing == 0) {
        result.same = true;
        return result;
    }
    result.message = std::to_string(differing) + " pixels differ; the first is (" + std::to_string(firstX) + ", "
        + std::to_string(firstY) + "): " + hex(at(actual.get(), firstX, firstY)) + ", expected "
        + hex(at(expected.get(), firstX, firstY));
    // The image is only an aid: if it cannot be made or saved, the verdict stands and the message
    // leaves it out.
    if (!diffFile.empty() && diff && SDL_SaveBMP(diff.get(), diffFile.c_str()) == 0)
        result.message += "; differences in red in " + diffFile;
    return result;
}

long readPixel(const std::string& file, int x, int y)
{
    Surface image = loadRgb(file);
    // Colours run from 0 to 0xFFFFFF, so -1 cannot be mistaken for one.
    if (!image || x < 0 || y < 0 || x >= image->w || y >= image->h)
        return -1;
    return long(at(image.get(), x, y) & 0xFFFFFF);
}

std::string hexColour(unsigned rgb)
{
    return hex(rgb);
}

bool setPixel(const std::string& file, int x, int y, unsigned rgb)
{
    Surface image = loadRgb(file);
    if (!image || x < 0 || y < 0 || x >= image->w || y >= image->h)
        return false;
    // The change is made in the converted copy, which then replaces the whole file.
    at(image.get(), x, y) = rgb & 0xFFFFFF;
    return SDL_SaveBMP(image.get(), file.c_str()) == 0;
}

}  // namespace replay_test
