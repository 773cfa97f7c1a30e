#include "tools/fieldcheck/route_file.h"

#include "tools/fieldcheck/map_text.h"

#include <cstdio>

namespace fieldcheck {

namespace {

// No route of a game is this long (55 hours); a stray "*N" is caught here.
constexpr std::size_t kMostFrames = 10'000'000;

struct Letter {
    char letter;
    Keys bit;
};
constexpr Letter kLetters[] = {
    {'z', KeyJump}, {'s', KeySpace}, {'L', KeyLeft}, {'R', KeyRight}, {'D', KeyDown},
};

std::string trim(const std::string& s)
{
    std::size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r'))
        ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r'))
        --b;
    return s.substr(a, b - a);
}

std::string describe(char c)
{
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte > 0x20 && byte < 0x7F)
        return std::string("'") + c + "'";
    char hex[16];
    std::snprintf(hex, sizeof hex, "byte 0x%02X", unsigned(byte));
    return hex;
}

}  // namespace

std::vector<Keys> parseRoute(const std::string& text, const std::string& file)
{
    std::vector<Keys> frames;
    std::size_t start = 0;
    int lineNumber = 0;
    while (start < text.size()) {
        ++lineNumber;
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.resize(hash);
        line = trim(line);
        if (line.empty())
            continue;
        auto refuse = [&](const std::string& why) {
            return BadInput(file + ":" + std::to_string(lineNumber) + ": " + why);
        };

        std::size_t count = 1;
        const std::size_t star = line.find('*');
        if (star != std::string::npos) {
            const std::string number = trim(line.substr(star + 1));
            line = trim(line.substr(0, star));
            if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
                throw refuse("bad frame count after '*'");
            count = 0;
            for (const char c : number) {
                count = count * 10 + std::size_t(c - '0');
                if (count > kMostFrames)
                    throw refuse("frame count after '*' is too large");
            }
            if (count == 0)
                throw refuse("frame count after '*' must be 1 or more");
        }
        Keys keys = 0;
        if (line != ".") {
            if (line.empty())
                throw refuse("no keys (use . for none)");
            for (const char c : line) {
                bool known = false;
                for (const Letter& l : kLetters)
                    if (c == l.letter) {
                        keys |= l.bit;
                        known = true;
                    }
                if (!known)
                    throw refuse("unknown key " + describe(c) + " (keys are z s L R D, or . for none)");
            }
        }
        if (count > kMostFrames - frames.size())
            throw refuse("the recording is too long");
        frames.insert(frames.end(), count, keys);
    }
    return frames;
}

std::vector<Keys> readRoute(const std::string& file)
{
    return parseRoute(readWholeFile(file), file);
}

std::string keysText(Keys keys)
{
    std::string text;
    for (const Letter& l : kLetters)
        if (keys & l.bit)
            text.push_back(l.letter);
    return text.empty() ? "." : text;
}

}  // namespace fieldcheck
