// quorvix-replay: plays a recording through the game headless.
//
//   quorvix-replay [--input FILE] [--from title|play] [--map FILE]
//                  [--frames N] [--trace] [--shot K:FILE.bmp]... [--no-draw]
//
// Run it from the folder that holds resource/. Exit status 0 after the run,
// 2 for bad options or input, 1 when the game itself fails.
#include "tools/replay/recording.h"
#include "tools/replay/replay.h"
#include "yarn/yarn.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage =
    "usage: quorvix-replay [--input FILE] [--from title|play] [--map FILE] [--frames N]\n"
    "                      [--trace] [--shot K:FILE.bmp]... [--no-draw]\n"
    "Plays recorded input through the game headless, from the folder holding resource/.\n"
    "  --input FILE   keys held per frame, one line each: z s L R D, . for none, R*40 for 40 frames\n"
    "  --from WHERE   title (the default) or play (a new game straight away)\n"
    "  --map FILE     the map every game loads, in place of resource/dat/field.dat\n"
    "  --frames N     frames to run (default: the length of the input)\n"
    "  --trace        one JSON line per frame on standard output\n"
    "  --shot K:FILE  save the frame shown after frame K as a BMP file (repeatable)\n"
    "  --no-draw      step the game without drawing\n";

struct UsageError {
    std::string text;
};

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
        if (value > replay::kMaxRecordedFrames)
            throw UsageError{std::string(what) + " is out of range: " + text};
    }
    return value;
}

replay::ReplayOptions parseArguments(int argc, char** argv)
{
    replay::ReplayOptions options;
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
        } else {
            throw UsageError{"unknown option " + option};
        }
    }
    if (!inputFile.empty()) {
        std::string text;
        if (!readFile(inputFile, text))
            throw UsageError{"cannot read the input " + inputFile};
        replay::RecordingParse parsed = replay::parseRecording(text);
        if (!parsed.ok())
            throw UsageError{inputFile + ": " + parsed.error};
        options.input = std::move(parsed.frames);
    }
    if (!framesGiven)
        options.frames = options.input.size();
    for (const replay::Shot& shot : options.shots) {
        if (shot.frame >= options.frames)
            throw UsageError{"--shot frame " + std::to_string(shot.frame) + " is out of range: the run has "
                             + std::to_string(options.frames) + " frames"};
    }
    if (!options.shots.empty() && !options.draw)
        throw UsageError{"--shot needs the frames drawn: drop --no-draw"};
    return options;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    replay::ReplayOptions options;
    try {
        options = parseArguments(argc, argv);
    } catch (const UsageError& error) {
        std::fprintf(stderr, "quorvix-replay: %s (see --help)\n", error.text.c_str());
        return 2;
    }
    try {
        const replay::ReplaySummary summary = replay::runReplay(options);
        std::fflush(stdout);
        std::fprintf(stderr, "quorvix-replay: %s\n", replay::summaryLine(summary).c_str());
        return 0;
    } catch (const std::exception& failure) {
        std::fflush(stdout);
        std::fprintf(stderr, "quorvix-replay: %s\n", failure.what());
        return 1;
    }
}
