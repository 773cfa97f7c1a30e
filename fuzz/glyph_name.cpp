// Fuzzes how a file name in resource/font becomes a glyph: any bytes as the
// name. The parse must never read outside the name or overflow, and must
// agree with the plain reading of the rule on every name.
#include "yarn/font_names.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void fail(const char* why, std::string_view name)
{
    std::fprintf(stderr, "fuzz_glyph_name: %s (name of %zu bytes)\n", why, name.size());
    std::abort();
}

// Blanks, a sign, digits; clamped to 32 bits.
long long plainCode(std::string_view name)
{
    std::size_t i = 0;
    while (i < name.size() && (name[i] == ' ' || name[i] == '\t'))
        ++i;
    const bool negative = i < name.size() && name[i] == '-';
    if (i < name.size() && (name[i] == '-' || name[i] == '+'))
        ++i;
    long long value = 0;
    for (; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i)
        value = value > 10'000'000'000LL ? value : value * 10 + (name[i] - '0');
    value = negative ? -value : value;
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    // A copy of exactly the input's length, so that reading past the end of
    // the name is caught by the address checks.
    const std::string owned(reinterpret_cast<const char*>(bytes), size);
    const std::string_view name(owned);

    const bool glyph = yarn_detail::isGlyphFile(name);
    const std::size_t dot = name.rfind('.');
    if (glyph != (dot != std::string_view::npos && name.substr(dot + 1) == "bmp"))
        fail("isGlyphFile disagrees with the extension rule", name);

    if (yarn_detail::glyphCode(name) != plainCode(name))
        fail("glyphCode disagrees with the number at the start of the name", name);
    return 0;
}
