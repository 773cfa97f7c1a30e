// artgen SOURCE_FOLDER RESOURCE_FOLDER
// Reads the text sources (palette, sprite grids, font, texts) and writes
// image/field.bmp, image/tuk.bmp, image/msg.bmp, font/CODE.bmp and yarn.bmp
// under RESOURCE_FOLDER. The same sources always give the same bytes.
#include "tools/artgen/bmp_writer.h"
#include "tools/artgen/sheets.h"

#include <filesystem>
#include <iostream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace artgen {

std::vector<std::string> Sources::text(const std::string& name) const
{
    return readLines(path("texts/" + name));
}

namespace {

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

    writeBmp(out + "/image/field.bmp", field);
    writeBmp(out + "/image/tuk.bmp", tuk);
    writeBmp(out + "/image/msg.bmp", msg);
    writeBmp(out + "/yarn.bmp", icon);
    // The font folder holds exactly the glyphs of the sources: old ones go.
    const fs::path fontFolder = fs::path(out) / "font";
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
