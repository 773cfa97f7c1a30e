// The picture store and the two drawing operations onto the window surface.
#include "yarn/internal.h"
#include "yarn/platform.h"
#include "yarn/yarn.h"
#include "yarn/yarn_seams.h"

#include <map>
#include <vector>
#include <string>

using yarn_detail::screen;

namespace {

// Pictures are only ever added and never freed: they live until exit.
using ImageStore = std::map<std::string, SDL_Surface*, std::less<>>;
ImageStore imageStore;
std::vector<YarnDrawCall>* recorder = nullptr;

// The entry the latest draw found. Callers draw runs of one key (the map's
// tiles, the player's parts), so most look-ups end at this one comparison of
// the key's bytes; entries are never removed, so it never goes stale.
ImageStore::const_iterator lastDrawn = imageStore.end();

ImageStore::const_iterator findForDraw(std::string_view key)
{
    if (lastDrawn != imageStore.end() && std::string_view(lastDrawn->first) == key)
        return lastDrawn;
    const auto found = imageStore.find(key);
    if (found != imageStore.end())
        lastDrawn = found;
    return found;
}

Uint32 topLeftPixel(SDL_Surface* picture)
{
    SDL_LockSurface(picture);
    const Uint8* p = static_cast<const Uint8*>(picture->pixels);
    Uint32 value = 0;
    switch (picture->format->BytesPerPixel) {
    case 1: value = p[0]; break;
    case 2: value = *reinterpret_cast<const Uint16*>(p); break;
    case 3: value = p[0] | (p[1] << 8) | (p[2] << 16); break;
    default: value = *reinterpret_cast<const Uint32*>(p); break;
    }
    SDL_UnlockSurface(picture);
    return value;
}

}  // namespace

void Yarn_loadBMP(std::string_view key, std::string_view file, int red, int green, int blue)
{
    if (imageStore.find(key) != imageStore.end())
        throw YarnFailure("Yarn_loadBMP: Has exist key: " + std::string(key));

    // Only a regular file whose header gives a size that a picture of this
    // game can have reaches SDL's decoder, which would otherwise take as much
    // memory as the header claims before it finds the file too short.
    const yarn_detail::CheckedFile checked =
        yarn_detail::openPicture(std::string(file), yarn_detail::pictureLimit);
    if (!checked.in)
        throw YarnFailure("Yarn_loadBMP: " + checked.failure);
    SDL_Surface* picture = SDL_LoadBMP_RW(checked.in, 1);
    if (!picture)
        throw YarnFailure("Yarn_loadBMP: " + checked.path + ": " + SDL_GetError());

    if (red == -1) {
        Uint8 r, g, b;
        SDL_GetRGB(topLeftPixel(picture), picture->format, &r, &g, &b);
        yarn_platform::setColourKey(picture, SDL_MapRGB(picture->format, r, g, b));
    } else if (red >= 0) {
        yarn_platform::setColourKey(
            picture, SDL_MapRGB(picture->format, Uint8(red), Uint8(green), Uint8(blue)));
    }
    imageStore.emplace(std::string(key), picture);
}

void Yarn_draw(std::string_view key, int x, int y, int sx, int sy, int sw, int sh)
{
    const auto found = findForDraw(key);
    if (found == imageStore.end())
        throw YarnFailure("Yarn_draw: Has exist key: " + std::string(key));
    SDL_Surface* picture = found->second;

    const bool whole = sw == 0 || sh == 0;
    int left = sx, top = sy;
    int right = sx + (whole ? picture->w : sw);
    int bottom = sy + (whole ? picture->h : sh);

    // Cut the source to the picture; what remains lands where it would have
    // landed uncut.
    if (left < 0) {
        x -= left;
        left = 0;
    }
    if (top < 0) {
        y -= top;
        top = 0;
    }
    if (right > picture->w)
        right = picture->w;
    if (bottom > picture->h)
        bottom = picture->h;
    if (right <= left || bottom <= top)
        return;

    SDL_Rect source = {Sint16(left), Sint16(top), Uint16(right - left), Uint16(bottom - top)};
    SDL_Rect target = {Sint16(x), Sint16(y), 0, 0};
    if (recorder)
        recorder->push_back({false, picture, found->first.c_str(), source.x, source.y, source.w,
                             source.h, target.x, target.y, 0});
    SDL_BlitSurface(picture, &source, screen, &target);  // a failed copy is ignored
}

void Yarn_fillRect(int x, int y, int w, int h, int red, int green, int blue)
{
    if (w == 0 && h == 0) {
        w = yarn_detail::videoWidth;
        h = yarn_detail::videoHeight;
    }
    SDL_Rect area = {Sint16(x), Sint16(y), Uint16(w), Uint16(h)};
    const Uint32 colour = SDL_MapRGB(screen->format, Uint8(red), Uint8(green), Uint8(blue));
    if (recorder)
        recorder->push_back({true, nullptr, "", 0, 0, area.w, area.h, area.x, area.y, colour});
    SDL_FillRect(screen, &area, colour);
}

void Yarn_setDrawRecorder(std::vector<YarnDrawCall>* calls)
{
    recorder = calls;
}

bool Yarn_hasImage(std::string_view key)
{
    return imageStore.find(key) != imageStore.end();
}

bool Yarn_imageSize(std::string_view key, int& width, int& height)
{
    const auto found = imageStore.find(key);
    if (found == imageStore.end())
        return false;
    width = found->second->w;
    height = found->second->h;
    return true;
}
