// How glyph file names in resource/font map to character codes.
#pragma once

#include <string_view>

namespace yarn_detail {

// Whether the name's extension (the part after its last dot) is exactly "bmp".
bool isGlyphFile(std::string_view name);

// The decimal number at the start of the name: optional leading blanks and a
// sign, then digits up to the first other character; 0 when there are none.
// Values beyond 32 bits saturate.
int glyphCode(std::string_view name);

}  // namespace yarn_detail
