// The pictures the game loads, each built from the sources.
#pragma once

#include "dir_ovir/flow/sheet_layout.h"
#include "tools/artgen/art_source.h"
#include "tools/artgen/font.h"
#include "tools/artgen/picture.h"

#include <string>

namespace artgen {

struct Sources {
    std::string folder;  // assets/art
    Palette palette;
    SpriteLibrary sprites;
    Font font;

    std::string path(const std::string& name) const { return folder + "/" + name; }
    // A text of texts/NAME, lines without line ends.
    std::vector<std::string> text(const std::string& name) const;
};

// resource/image/field.bmp: one 16-px column per tile code, four frame rows.
Picture buildFieldSheet(const Sources& src);
// resource/image/tuk.bmp: walking and dead frames, hearts, item markers.
Picture buildTukSheet(const Sources& src);
// resource/image/msg.bmp: title, banners, story strips, result panel, messages.
Picture buildMsgSheet(const Sources& src);
// resource/yarn.bmp: the 32 x 32 window icon.
Picture buildIcon(const Sources& src);

}  // namespace artgen
