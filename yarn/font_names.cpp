/*
 * Tests a file name's extension and parses its leading number by hand, so that any name, however
 * odd, gives a result and no error.
 */
#include "yarn/font_names.h"

#include <cstdint>
#include <limits>

namespace yarn_detail {

bool isGlyphFile(std::string_view name)
{
    const auto dot = name.rfind('.');
    return dot != std::string_view::npos && name.substr(dot + 1) == "bmp";
}

int glyphCode(std::string_view name)
{
    std::size_t i = 0;
    while (i < name.size() && (name[i] == ' ' || name[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < name.size() && (name[i] == '+' || name[i] == '-')) {
        negative = name[i] == '-';
        ++i;
    }
    std::int64_t value = 0;
    // One more than the largest int, because "-2147483648" must still fit once negated.
    constexpr std::int64_t limit = std::int64_t(std::numeric_limits<int>::max()) + 1;
    for (; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) {
        value = value * 10 + (name[i] - '0');
        // Clamped after every digit, so the next multiplication stays within 64 bits however long
        // the number.
        if (value > limit)
            value = limit;
    }
    if (negative)
        return static_cast<int>(-value);
    // Without a minus the limit itself does not fit an int: "2147483648" gives 2147483647.
    return static_cast<int>(value >= limit ? limit - 1 : value);
}

}  // namespace yarn_detail
