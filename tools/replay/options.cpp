// The replay tool's command line, shared by the native tool, its node build
// and the page's test hook.
#include "tools/replay/options.h"

#include "tools/replay/recording.h"

#include <fstream>
#include <sstream>

namespace replay {

namespace {

bool readFile(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    text = bytes.str();
    return !in.bad();
}

std::size_t parseFrameNumber(const std::string& text, const char* what)
{
    std::size_t value = 0;
    if (text.empty())
        throw UsageError{std::string(what) + " is empty"};
    for (const char c : text) {
        if (c < '0' || c > '9')
            throw UsageError{std::string(what) + " is not a frame number: " + text};
        value = value * 10 + std::size_t(c - '0');
        if (value > kMaxRecordedFrames)
            throw UsageError{std::string(what) + " is out of range: " + text};
    }
    return value;
}

}  // namespace

ReplayOptions parseArguments(int argc, char** argv, bool allowHold)
{
    ReplayOptions options;
    bool framesGiven = false;
    std::string inputFile;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                throw UsageError{option + " needs a value"};
            return argv[++i];
        };
        if (option == "--input") {
            inputFile = value();
        } else if (option == "--from") {
            const std::string where = value();
            if (where != "title" && where != "play")
                throw UsageError{"--from takes title or play, not " + where};
            options.fromPlay = where == "play";
        } else if (option == "--map") {
            options.mapFile = value();
            std::string ignored;
            if (options.mapFile.empty() || !readFile(options.mapFile, ignored))
                throw UsageError{"cannot read the map " + options.mapFile};
        } else if (option == "--frames") {
            options.frames = parseFrameNumber(value(), "--frames");
            framesGiven = true;
        } else if (option == "--trace") {
            options.trace = stdout;
        } else if (option == "--shot") {
            const std::string shot = value();
            const std::size_t colon = shot.find(':');
            if (colon == std::string::npos || colon + 1 == shot.size())
                throw UsageError{"--shot takes K:FILE.bmp, not " + shot};
            options.shots.push_back({parseFrameNumber(shot.substr(0, colon), "--shot frame"), shot.substr(colon + 1)});
        } else if (option == "--no-draw") {
            options.draw = false;
        } else if (option == "--hold" && allowHold) {
            options.hold = parseFrameNumber(value(), "--hold");
            options.holdGiven = true;
        } else {
            throw UsageError{"unknown option " + option};
        }
    }
    if (!inputFile.empty()) {
        std::string text;
        if (!readFile(inputFile, text))
            throw UsageError{"cannot read the input " + inputFile};
        RecordingParse parsed = parseRecording(text);
        if (!parsed.ok())
            throw UsageError{inputFile + ": " + parsed.error};
        options.input = std::move(parsed.frames);
    }
    if (!framesGiven)
        options.frames = options.input.size();
    for (const Shot& shot : options.shots) {
        if (shot.frame >= options.frames)
            throw UsageError{"--shot frame " + std::to_string(shot.frame) + " is out of range: the run has "
                             + std::to_string(options.frames) + " frames"};
    }
    if (options.holdGiven && options.hold >= options.frames)
        throw UsageError{"--hold frame " + std::to_string(options.hold) + " is out of range: the run has "
                         + std::to_string(options.frames) + " frames"};
    if (options.holdGiven && !options.draw)
        throw UsageError{"--hold needs the frames drawn: drop --no-draw"};
    if (!options.shots.empty() && !options.draw)
        throw UsageError{"--shot needs the frames drawn: drop --no-draw"};
    return options;
}

}  // namespace replay
