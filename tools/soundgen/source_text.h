// Reading the text sources: lines of words with '#' comments, "key=value"
// settings, and failures that name the file and line they come from.
#pragma once

#include "tools/soundgen/synth.h"

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace soundgen {

// A failure of the generator: one line of text for the user.
class SoundgenError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct SourceLine {
    std::string file;
    int number = 0;
    std::vector<std::string> words;
};

// The non-empty lines of a file, comments removed, split at blanks.
std::vector<SourceLine> readSourceLines(const std::string& path);

// Raises "file:line: message".
[[noreturn]] void failAt(const SourceLine& line, const std::string& message);

// Reads a number; the whole word must be one.
double parseNumber(const SourceLine& line, const std::string& word);
int parseInteger(const SourceLine& line, const std::string& word);

// The "key=value" words of a line from word `first` on. Every key must be
// read before finish(), so a misspelt key is an error, not a silent default.
class Settings {
public:
    Settings(const SourceLine& line, std::size_t first);
    bool has(const std::string& key) const { return values_.count(key) != 0; }
    std::string text(const std::string& key, const std::string& fallback);
    double number(const std::string& key, double fallback, double low, double high);
    // A pitch in Hz, or a note name.
    double pitchHz(const std::string& key, double fallback);
    // The sound of a tone: wave, duty, envelope, vibrato, glide, filters.
    Shape shape();
    void finish();
    const SourceLine& line() const { return line_; }

private:
    const SourceLine& line_;
    std::map<std::string, std::string> values_;
    std::map<std::string, bool> used_;
};

}  // namespace soundgen
