/*
 * Reads a map file under a size limit and splits it into line spans, raising BadInput for input
 * that cannot be a map. The stored bytes go to the game's own field reader to become a grid, and
 * the tests on single codes go to the game's tile functions too.
 */
#include "tools/fieldcheck/map_text.h"

#include "dir_ovir/world/field.h"

#include "yarn/file_io.h"

namespace fieldcheck {

std::string readWholeFile(const std::string& file, std::size_t limit)
{
    yarn_detail::WholeFile read = yarn_detail::readWholeFile(file, limit);
    if (!read.failure.empty())
        throw BadInput(file + ": " + read.failure);
    // A plain return would copy a member of a local, so std::move spares a copy of the whole file.
    return std::move(read.bytes);
}

MapText readMapText(const std::string& file)
{
    MapText text;
    text.file = file;
    const std::string bytes = readWholeFile(file, kLongestMapBytes);
    if (startsWithByteOrderMark(bytes))
        throw BadInput(file + ": not a map file (it starts with a UTF-8 byte-order mark; save it without)");
    text.bytes.assign(bytes.begin(), bytes.end());

    for (std::size_t start = 0; start < bytes.size();) {
        const MapLine line = fieldLineAt(bytes, start);
        // With no zero byte ahead, find gives npos, the largest size_t, and the test is false.
        if (bytes.find('\0', line.start) < line.start + line.length)
            throw BadInput(file + ": not a map file (binary data)");
        if (line.length > kLongestMapLine)
            throw BadInput(file + ": not a map file (line " + std::to_string(text.lines.size() + 1) +
                           " is " + std::to_string(line.length) + " bytes long)");
        text.lines.push_back(line);
        // Tested after the push: 4096 lines pass and the 4097th raises.
        if (text.lines.size() > kMostMapLines)
            throw BadInput(file + ": not a map file (more than " + std::to_string(kMostMapLines) +
                           " lines)");
        start = line.next();
    }
    return text;
}

Grid gridOf(const MapText& text)
{
    const std::string_view bytes(reinterpret_cast<const char*>(text.bytes.data()), text.bytes.size());
    return readFieldText(bytes).tiles;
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
