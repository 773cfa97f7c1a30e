/*
 * Turns a text source into numbered lists of words, and those words into checked values. Settings
 * stores the key=value words of one such line; its getters look them up, convert them and record
 * each key asked for. finish() compares the stored keys with the recorded ones, so it must come
 * after the last getter. Bad input ends in a SoundgenError.
 */
#include "tools/soundgen/source_text.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace soundgen {

namespace {

std::string shortNumber(double value)
{
    // %g drops trailing zeros, so a limit reads 0.05 where std::to_string would give 0.050000.
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

std::vector<SourceLine> readSourceLines(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw SoundgenError(path + ": cannot be read");
    std::vector<SourceLine> lines;
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        // A comment starts with a '#' at the start of a word; inside a word
        // it is a sharp (g#4).
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(text[i - 1])))) {
                text.erase(i);
                break;
            }
        }
        std::istringstream words(text);
        SourceLine line{path, number, {}};
        std::string word;
        while (words >> word)
            line.words.push_back(word);
        // Blank and comment-only lines are counted but not returned, so numbers match the file and
        // words[0] exists in every result.
        if (!line.words.empty())
            lines.push_back(line);
    }
    return lines;
}

void failAt(const SourceLine& line, const std::string& message)
{
    throw SoundgenError(line.file + ":" + std::to_string(line.number) + ": " + message);
}

double parseNumber(const SourceLine& line, const std::string& word)
{
    char* end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    // strtod stops at the first character it can't use, so 12x leaves end on the x. An empty word
    // leaves end on the terminator and needs its own test.
    if (word.empty() || *end != '\0')
        failAt(line, "not a number: " + word);
    return value;
}

int parseInteger(const SourceLine& line, const std::string& word)
{
    char* end = nullptr;
    const long value = std::strtol(word.c_str(), &end, 10);
    // The range is tested on the long, before the cast to int. A number too big for a long comes
    // back from strtol as its limit and fails here too.
    if (word.empty() || *end != '\0' || value < -1000000 || value > 1000000)
        failAt(line, "not a whole number: " + word);
    return int(value);
}

// Keeps a reference to the line, not a copy, so the line must outlive this object.
Settings::Settings(const SourceLine& line, std::size_t first) : line_(line)
{
    for (std::size_t i = first; i < line.words.size(); ++i) {
        const std::string& word = line.words[i];
        const std::size_t eq = word.find('=');
        // The first = splits the word: =5 and vol= are refused, while a=b=c gives key a the value
        // b=c.
        if (eq == std::string::npos || eq == 0 || eq + 1 == word.size())
            failAt(line, "expected key=value, found " + word);
        const std::string key = word.substr(0, eq);
        if (values_.count(key))
            failAt(line, "key given twice: " + key);
        values_[key] = word.substr(eq + 1);
    }
}

std::string Settings::text(const std::string& key, const std::string& fallback)
{
    used_[key] = true;
    const auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

double Settings::number(const std::string& key, double fallback, double low, double high)
{
    used_[key] = true;
    const auto it = values_.find(key);
    if (it == values_.end())
        return fallback;
    const double value = parseNumber(line_, it->second);
    if (value < low || value > high)
        failAt(line_, key + " must be from " + shortNumber(low) + " to " + shortNumber(high) +
                          ", not " + it->second);
    return value;
}

double Settings::pitchHz(const std::string& key, double fallback)
{
    used_[key] = true;
    const auto it = values_.find(key);
    if (it == values_.end())
        return fallback;
    int midi = 0;
    // Note names are tried first: a4 gives MIDI 69 and so 440 Hz, while the word 440 has no
    // leading letter and is read as a number.
    if (parseNoteName(it->second, midi))
        return noteHz(midi);
    const double hz = parseNumber(line_, it->second);
    if (hz < 10.0 || hz > kRate / 2.0)
        failAt(line_, key + " must be a note name or 10 to 11025 Hz, not " + it->second);
    return hz;
}

// Fallbacks come from the fresh Shape, so its initial values are the defaults. Every key is read
// whatever the wave, so finish() accepts duty on a noise tone.
Shape Settings::shape()
{
    Shape s;
    const std::string wave = text("wave", "square");
    if (!parseWave(wave, s.wave))
        failAt(line_, "unknown wave: " + wave);
    s.duty = number("duty", s.duty, 0.05, 0.95);
    s.attack = number("attack", s.attack, 0.0, 5.0);
    s.decay = number("decay", s.decay, 0.0, 10.0);
    s.sustain = number("sustain", s.sustain, 0.0, 1.0);
    s.release = number("release", s.release, 0.0, 5.0);
    s.volume = number("vol", s.volume, 0.0, 4.0);
    s.vibratoRate = number("vibrate", s.vibratoRate, 0.0, 60.0);
    s.vibratoDepth = number("vibdepth", s.vibratoDepth, 0.0, 2.0);
    s.vibratoDelay = number("vibdelay", s.vibratoDelay, 0.0, 5.0);
    s.glide = number("glide", s.glide, -48.0, 48.0);
    s.glideTime = number("glidetime", s.glideTime, 0.0, 5.0);
    s.lowpass = number("lowpass", s.lowpass, 0.0, kRate / 2.0);
    s.highpass = number("highpass", s.highpass, 0.0, kRate / 2.0);
    s.noiseRate = number("noiserate", s.noiseRate, 0.0, double(kRate));
    return s;
}

void Settings::finish()
{
    // The map is sorted, so of several unknown keys the alphabetically first is reported.
    for (const auto& entry : values_) {
        if (!used_.count(entry.first))
            failAt(line_, "unknown key: " + entry.first);
    }
}

}  // namespace soundgen
