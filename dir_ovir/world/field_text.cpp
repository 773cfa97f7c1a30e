#include "dir_ovir/world/field_text.h"

namespace {

std::string lineFailure(std::size_t line, const std::string& what)
{
    return "line " + std::to_string(line) + ": " + what;
}

const std::string kTooManyRows = "more than " + std::to_string(kFieldSize) + " rows";
const std::string kTooManyTiles = "more than " + std::to_string(kFieldSize) + " tiles";

// Stores the tiles of one line that fall inside the grid; returns why the
// game refuses the line, or "".
std::string storeLine(std::string_view text, const FieldLine& line, std::size_t row, FieldGrid& tiles)
{
    const std::size_t tileCount = line.tileCount();
    if (tileCount == 0)
        return "";
    if (row >= std::size_t(kFieldSize))
        return kTooManyRows;
    for (std::size_t column = 0; column < tileCount && column < std::size_t(kFieldSize); ++column)
        tiles[row * kFieldSize + column] = tileCodeOf(static_cast<unsigned char>(text[line.start + column]));
    return tileCount > std::size_t(kFieldSize) ? kTooManyTiles : "";
}

}  // namespace

FieldLine fieldLineAt(std::string_view text, std::size_t start)
{
    FieldLine line;
    line.start = start;
    const std::size_t end = text.find('\n', start);
    line.endsWithLineFeed = end != std::string_view::npos;
    line.length = (line.endsWithLineFeed ? end : text.size()) - start;
    return line;
}

bool startsWithByteOrderMark(std::string_view text)
{
    return text.substr(0, 3) == "\xEF\xBB\xBF";
}

FieldReading readFieldText(std::string_view text, bool moreFollows)
{
    FieldReading reading;
    if (startsWithByteOrderMark(text)) {
        reading.failure = lineFailure(1, "starts with a UTF-8 byte-order mark; save the map without it");
        return reading;
    }
    std::size_t row = 0;
    for (std::size_t start = 0; start < text.size(); ++row) {
        const FieldLine line = fieldLineAt(text, start);
        const std::string failure = storeLine(text, line, row, reading.tiles);
        if (reading.failure.empty() && !failure.empty())
            reading.failure = lineFailure(row + 1, failure);
        start = line.next();
    }
    // Every line read fits, yet there is more: 128 rows of at most 128 tiles
    // and a CR LF would have ended by now, so the rest can only be more rows.
    if (reading.failure.empty() && moreFollows)
        reading.failure = lineFailure(std::size_t(kFieldSize) + 1, kTooManyRows);
    return reading;
}
