// The bitmap font: one picture per character, loaded from resource/font.
#include "yarn/font_names.h"
#include "yarn/internal.h"
#include "yarn/platform.h"
#include "yarn/yarn.h"
#include "yarn/yarn_seams.h"

#include <dirent.h>

#include <map>
#include <string>
#include <vector>

using yarn_detail::screen;

namespace {

constexpr const char* kFontFolder = "resource/font";
constexpr int kSpaceAdvance = 9;

// Glyphs are never freed. Only codes 0..127 are ever drawn; the table keeps
// them at hand without a map look-up per character.
std::map<int, SDL_Surface*> fontStore;
SDL_Surface* drawable[128] = {};

std::vector<std::string> listFolder(const char* folder)
{
    std::vector<std::string> names;
    DIR* dir = opendir(folder);
    if (!dir)
        return names;  // a missing or unreadable folder is an empty font
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(dir);
    return names;
}

}  // namespace

void loadFont()
{
    for (const std::string& name : listFolder(kFontFolder)) {
        if (!yarn_detail::isGlyphFile(name))
            continue;
        const std::string path = std::string(kFontFolder) + "/" + name;
        const yarn_detail::CheckedFile checked = yarn_detail::openPicture(
            path, yarn_detail::largestGlyph(yarn_detail::videoWidth, yarn_detail::videoHeight));
        if (!checked.in)
            throw YarnFailure("loadFont: " + checked.failure);
        SDL_Surface* glyph = SDL_LoadBMP_RW(checked.in, 1);
        if (!glyph)
            throw YarnFailure(std::string("loadFont: ") + SDL_GetError());
        yarn_platform::setColourKey(glyph, SDL_MapRGB(glyph->format, 0, 255, 0));
        const int code = yarn_detail::glyphCode(name);
        fontStore[code] = glyph;  // a later file with the same number wins
        if (code >= 0 && code < 128)
            drawable[code] = glyph;
    }
}

void Yarn_drawText(std::string_view text, int x, int y, int alpha)
{
    int pen = x;
    for (const char byte : text) {
        const unsigned char ch = static_cast<unsigned char>(byte);
        if (ch > 127)
            continue;
        if (ch == ' ') {
            pen += kSpaceAdvance;
            continue;
        }
        SDL_Surface* glyph = drawable[ch];
        if (!glyph)
            continue;
        yarn_platform::setSurfaceAlpha(glyph, Uint8(alpha));
        SDL_Rect target = {Sint16(pen), Sint16(y), 0, 0};
        SDL_BlitSurface(glyph, nullptr, screen, &target);
        pen += glyph->w;
    }
}

int Yarn_glyphCount()
{
    return static_cast<int>(fontStore.size());
}

bool Yarn_hasGlyph(int code)
{
    return fontStore.count(code) != 0;
}
