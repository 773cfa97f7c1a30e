// The replay tool's command line, shared by the native tool, its node build
// and the page's test hook.
#include "tools/replay/options.h"

#include "tools/replay/recording.h"

#include "yarn/file_io.h"
#include "yarn/regular_file.h"

#include <unistd.h>

namespace replay {

namespace {

// A recording is read as the game reads its map: a regular file only, never
// blocking on a FIFO, and no further than the longest recording.
std::string readRecordingFile(const std::string& path)
{
    // Any refusal arrives as text in file.failure, so the bytes count only once that text is found
    // empty.
    yarn_detail::WholeFile file = yarn_detail::readWholeFile(path, kLongestRecordingBytes);
    if (!file.failure.empty())
        throw UsageError{"cannot read the input " + path + ": " + file.failure};
    // The move is needed because a member of a local is copied on return, here up to the whole
    // recording.
    return std::move(file.bytes);
}

// The game reads the map itself, with its own bound; here it only has to be
// a regular file that opens.
void checkMapFile(const std::string& path)
{
    // The open is only a probe: the path stays in the options, and the descriptor is closed at
    // once so that it doesn't leak.
    const yarn_detail::OpenedFile file = yarn_detail::openRegularForReading(path);
    if (file.fd < 0)
        throw UsageError{"cannot read the map " + path + (path.empty() ? "" : ": " + file.failure)};
    close(file.fd);
}

// Takes digits only, so a sign or a blank is refused, while leading zeros pass. kMaxRecordedFrames
// itself is allowed. Testing the limit after each digit also keeps the product from overflowing,
// since value is at most 10,000,000 before a step and 100,000,009 after it.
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

// Works in two passes: the loop stores each option, then the checks that need several options run,
// so their order on the command line doesn't matter. A repeated option replaces its earlier value,
// except --shot, which adds one. Only the last --input is read, but each --map is probed as it
// comes.
ReplayOptions parseArguments(int argc, char** argv, bool allowHold)
{
    ReplayOptions options;
    bool framesGiven = false;
    std::string inputFile;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // Moves the loop's own index on, so the value isn't then read as an option. Whatever
        // follows is taken as it stands: "--input --trace" names a file "--trace".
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
            checkMapFile(options.mapFile);
        } else if (option == "--frames") {
            options.frames = parseFrameNumber(value(), "--frames");
            framesGiven = true;
        } else if (option == "--trace") {
            options.trace = stdout;
        } else if (option == "--trace-file") {
            options.traceFile = value();
            if (options.traceFile.empty())
                throw UsageError{"--trace-file needs a file name"};
        } else if (option == "--shot") {
            const std::string shot = value();
            // The first colon splits, so a file name may hold more: "12:a:b.bmp" is frame 12 into
            // "a:b.bmp". With nothing before the colon, parseFrameNumber refuses the empty number.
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
        RecordingParse parsed = parseRecording(readRecordingFile(inputFile));
        if (!parsed.ok())
            throw UsageError{inputFile + ": " + parsed.error};
        options.input = std::move(parsed.frames);
    }
    // The flag tells "--frames 0" from no --frames. A run longer than its input goes on with no
    // keys held.
    if (!framesGiven)
        options.frames = options.input.size();
    // Frames count from 0, so a run of 100 ends with frame 99. A shot at 100 would otherwise match
    // no frame in leaveFrame and be dropped silently.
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
    // Without drawing, playFrame never flips, so there would be no picture of the frame to save.
    if (!options.shots.empty() && !options.draw)
        throw UsageError{"--shot needs the frames drawn: drop --no-draw"};
    return options;
}

}  // namespace replay
