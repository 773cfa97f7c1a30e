#include "tools/fieldcheck/map_text.h"

#include "dir_ovir/world/field.h"

#include "yarn/file_io.h"

namespace fieldcheck {

std::string readWholeFile(const std::string& file, std::size_t limit)
{
    yarn_detail::WholeFile read = yarn_detail::readWholeFile(file, limit);
    if (!read.failure.empty())
        throw BadInput(file + ": " + read.failure);
    return std::move(read.bytes);
}

MapText readMapText(const std::string& file)
{
    MapText text;
    text.file = file;
    const std::string bytes = readWholeFile(file, kLongestMapBytes);
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0)
        throw BadInput(file + ": not a map file (it starts with a UTF-8 byte-order mark; save it without)");
    text.bytes.assign(bytes.begin(), bytes.end());

    std::size_t start = 0;
    while (start < text.bytes.size()) {
        MapLine line;
        line.start = start;
        std::size_t end = start;
        while (end < text.bytes.size() && text.bytes[end] != '\n') {
            if (text.bytes[end] == 0)
                throw BadInput(file + ": not a map file (binary data)");
            ++end;
        }
        line.length = end - start;
        line.endsWithLineFeed = end < text.bytes.size();
        if (line.length > kLongestMapLine)
            throw BadInput(file + ": not a map file (line " + std::to_string(text.lines.size() + 1) +
                           " is " + std::to_string(line.length) + " bytes long)");
        text.lines.push_back(line);
        if (text.lines.size() > kMostMapLines)
            throw BadInput(file + ": not a map file (more than " + std::to_string(kMostMapLines) +
                           " lines)");
        start = end + 1;
    }
    return text;
}

Grid gridOf(const MapText& text)
{
    Grid grid{};
    for (std::size_t row = 0; row < text.lines.size() && row < std::size_t(kGridSize); ++row) {
        const MapLine& line = text.lines[row];
        if (line.length < 2)
            continue;
        const std::size_t tiles = line.length - 1;
        for (std::size_t column = 0; column < tiles && column < std::size_t(kGridSize); ++column)
            grid[row * kGridSize + column] = tileCodeOf(text.at(line, column));
    }
    return grid;
}

bool codeIsItem(std::int32_t code)
{
    return tileKind(code).item;
}

bool codeIsSolid(std::int32_t code)
{
    return tileKind(code).solid;
}

char characterOf(std::int32_t code)
{
    return tileLetter(code);
}

}  // namespace fieldcheck
