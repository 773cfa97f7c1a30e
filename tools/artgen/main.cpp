// artgen SOURCE_FOLDER RESOURCE_FOLDER
// Reads the text sources (palette, sprite grids, font, texts) and writes
// image/field.bmp, image/tuk.bmp, image/msg.bmp, font/CODE.bmp and yarn.bmp
// under RESOURCE_FOLDER. The same sources always give the same bytes.
#include "dir_ovir/flow/resource_keys.h"
#include "dir_ovir/flow/resources.h"
#include "tools/artgen/bmp_writer.h"
#include "tools/artgen/sheets.h"
#include "yarn/yarn_seams.h"

#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace fs = std::filesystem;

namespace artgen {

std::vector<std::string> Sources::text(const std::string& name) const
{
    return readLines(path("texts/" + name));
}

namespace {

// Where the game reads a file of resource/, under the folder written.
std::string underResources(const std::string& out, std::string_view gameFile)
{
    constexpr std::string_view kFolder = "resource/";
    if (gameFile.substr(0, kFolder.size()) != kFolder)
        throw std::runtime_error("the game reads " + std::string(gameFile) + " from outside resource/");
    return out + "/" + std::string(gameFile.substr(kFolder.size()));
}

const char* const kSpriteFiles[] = {"tiles.txt", "items.txt", "tuk.txt", "icon.txt"};

void run(const std::string& sourceFolder, const std::string& out)
{
    Sources src;
    src.folder = sourceFolder;
    src.palette = readPalette(src.path("palette.txt"));
    for (const char* file : kSpriteFiles)
        src.sprites.read(src.path(file), src.palette);
    src.font.read(src.path("font.txt"), src.palette);

    // Build everything first, so a mistake in a source writes nothing.
    const Picture field = buildFieldSheet(src);
    const Picture tuk = buildTukSheet(src);
    const Picture msg = buildMsgSheet(src);
    const Picture icon = buildIcon(src);

    writeBmp(underResources(out, resourceFile(kFieldPicture)), field);
    writeBmp(underResources(out, resourceFile(kTukPicture)), tuk);
    writeBmp(underResources(out, resourceFile(kMsgPicture)), msg);
    writeBmp(underResources(out, kYarnIconFile), icon);
    // The font folder holds exactly the glyphs of the sources: old ones go.
    const fs::path fontFolder = underResources(out, kYarnFontFolder);
    std::error_code ec;
    if (fs::is_directory(fontFolder, ec))
        for (const auto& entry : fs::directory_iterator(fontFolder))
            if (entry.path().extension() == ".bmp")
                fs::remove(entry.path(), ec);
    for (const auto& [c, glyph] : src.font.glyphs())
        writeBmp((fontFolder / (std::to_string(static_cast<int>(c)) + ".bmp")).string(),
                 src.font.glyphPicture(c));
}

}  // namespace
}  // namespace artgen

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: artgen SOURCE_FOLDER RESOURCE_FOLDER\n";
        return 2;
    }
    try {
        artgen::run(argv[1], argv[2]);
    } catch (const std::exception& e) {
        std::cerr << "artgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
