// The bitmap font: one picture per character, loaded from resource/font.
#include "yarn/font_names.h"
#include "yarn/internal.h"
#include "yarn/platform.h"
#include "yarn/yarn.h"
#include "yarn/yarn_seams.h"

#include <dirent.h>

#include <string>
#include <vector>

using yarn_detail::screen;

namespace {

constexpr int kSpaceAdvance = 9;
// Yarn_drawText draws bytes 0..127 only: no other code is ever loaded.
constexpr int kDrawableCodes = 128;

// The glyphs of the latest start-up, at hand without a look-up. Glyphs are
// never freed (SDL may have gone since); a new start-up, which only tests
// make, loads the folder afresh.
SDL_Surface* drawable[kDrawableCodes] = {};
int glyphCount = 0;

// Of several files for one code, the one named plainly ("48.bmp") wins, then
// the first name in byte order, whatever order the folder lists them in.
bool preferred(const std::string& name, const std::string& over, int code)
{
    const std::string plain = std::to_string(code) + ".bmp";
    if (over.empty() || name == plain)
        return true;
    return over != plain && name < over;
}

// The file to load for each drawable code, "" for none. The folder is read
// one entry at a time: thousands of other files cost a name each, no more.
std::vector<std::string> chooseGlyphFiles(const char* folder)
{
    std::vector<std::string> chosen(kDrawableCodes);
    DIR* dir = opendir(folder);
    if (!dir)
        return chosen;  // a missing or unreadable folder is an empty font
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (!yarn_detail::isGlyphFile(name))
            continue;
        const int code = yarn_detail::glyphCode(name);
        if (code >= 0 && code < kDrawableCodes && preferred(name, chosen[std::size_t(code)], code))
            chosen[std::size_t(code)] = name;
    }
    closedir(dir);
    return chosen;
}

}  // namespace

void loadFont()
{
    for (SDL_Surface*& glyph : drawable)
        glyph = nullptr;
    glyphCount = 0;
    const std::vector<std::string> chosen = chooseGlyphFiles(kYarnFontFolder);
    for (int code = 0; code < kDrawableCodes; ++code) {
        const std::string& name = chosen[std::size_t(code)];
        if (name.empty())
            continue;
        const std::string path = std::string(kYarnFontFolder) + "/" + name;
        const yarn_detail::CheckedFile checked = yarn_detail::openPicture(
            path, yarn_detail::largestGlyph(yarn_detail::videoWidth, yarn_detail::videoHeight));
        if (!checked.in)
            throw YarnFailure("loadFont: " + checked.failure);
        SDL_Surface* glyph = SDL_LoadBMP_RW(checked.in, 1);
        if (!glyph)
            throw YarnFailure("loadFont: " + path + ": " + SDL_GetError());
        yarn_platform::setColourKey(glyph, SDL_MapRGB(glyph->format, 0, 255, 0));
        drawable[code] = glyph;
        ++glyphCount;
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
    return glyphCount;
}

bool Yarn_hasGlyph(int code)
{
    return code >= 0 && code < kDrawableCodes && drawable[code] != nullptr;
}
