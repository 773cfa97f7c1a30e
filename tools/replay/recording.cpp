/*
 * Turns recording text into one byte of key bits per frame, and such a byte back into text. The
 * parser cuts off one line at a time, strips its comment and blanks, splits it at the star and
 * appends the keys as often as the count says. The helpers return an error text, empty on success,
 * to which the parser adds the line number. Reading and writing both walk kKeyCodes, so their
 * letters agree.
 */
#include "tools/replay/recording.h"

namespace replay {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view trim(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string describe(char c)
{
    // A plain char may be signed, and a negative one would index outside digits below.
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte >= 0x21 && byte < 0x7F)
        return std::string("'") + c + "'";
    static const char digits[] = "0123456789abcdef";
    return std::string("byte 0x") + digits[byte >> 4] + digits[byte & 15];
}

// Reads the keys of one frame line into keys; an error text when refused.
std::string parseKeys(std::string_view text, std::uint8_t& keys)
{
    keys = 0;
    if (text == ".")
        return {};
    // Bits are merged, so order and repeats don't matter: "zR" and "RzR" both give 1 + 8 = 9. A
    // blank between letters is refused as byte 0x20.
    for (const char c : text) {
        bool known = false;
        for (const KeyCode& key : kKeyCodes) {
            if (c == key.letter) {
                keys |= key.bit;
                known = true;
            }
        }
        if (!known)
            return c == '.' ? std::string("'.' stands alone for no key")
                            : "unknown key " + describe(c) + " (keys are z s L R D, or . for none)";
    }
    return {};
}

// Reads the N of a "*N" suffix; an error text when it is not 1 or more.
std::string parseCount(std::string_view text, std::size_t& count)
{
    count = 0;
    if (text.empty())
        return "'*' needs a frame count after it";
    for (const char c : text) {
        if (c < '0' || c > '9')
            return "bad frame count after '*': " + describe(c);
        count = count * 10 + std::size_t(c - '0');
        if (count > kMaxRecordedFrames)
            return "frame count after '*' is too large";
    }
    if (count == 0)
        return "frame count after '*' must be 1 or more";
    return {};
}

}  // namespace

RecordingParse parseRecording(std::string_view text)
{
    RecordingParse result;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a line feed takes all that is left, which ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);

        const std::size_t hash = line.find('#');
        if (hash != std::string_view::npos)
            line = line.substr(0, hash);
        line = trim(line);
        if (line.empty())
            continue;

        std::size_t count = 1;
        std::string error;
        // The first star splits, so "R*4*2" hands "4*2" to parseCount, which refuses the second
        // star.
        const std::size_t star = line.find('*');
        if (star != std::string_view::npos) {
            error = parseCount(trim(line.substr(star + 1)), count);
            line = trim(line.substr(0, star));
        }
        std::uint8_t keys = 0;
        if (error.empty())
            error = line.empty() ? std::string("no keys before '*' (use . for none)") : parseKeys(line, keys);
        // Tested before the insert, so a refused count allocates nothing. The subtraction can't
        // wrap, as frames never outgrows the limit: with 9,999,990 held, "R*10" fits and "R*11"
        // doesn't.
        if (error.empty() && count > kMaxRecordedFrames - result.frames.size())
            error = "the recording is longer than " + std::to_string(kMaxRecordedFrames) + " frames";
        if (!error.empty()) {
            result.frames.clear();
            result.error = "line " + std::to_string(lineNumber) + ": " + error;
            return result;
        }
        result.frames.insert(result.frames.end(), count, keys);
    }
    return result;
}

// Letters come out in table order, so a line "Rz" is written back as "zR".
std::string recordedKeysText(std::uint8_t keys)
{
    std::string text;
    for (const KeyCode& key : kKeyCodes) {
        if (keys & key.bit)
            text.push_back(key.letter);
    }
    return text.empty() ? "." : text;
}

}  // namespace replay
