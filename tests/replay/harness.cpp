/*
 * Runs the replay tool as a child process and turns its output into strings that tests can
 * compare, and fills the working folder with the resources it plays from. A test first calls one
 * of the two use...Resources functions, then runTool, then reads the captured trace with
 * splitLines and traceField, or its digest with digestText and reportedDigest. Copies and the
 * tool's output land under the working folder, so a test enters its scratch folder before any of
 * this.
 */
#include "tests/replay/harness.h"

#include "dir_ovir/flow/resources.h"
#include "tests/support/fixture.h"
#include "tests/support/run_program.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;
using testing_support::fileExists;

namespace replay_test {

namespace {

// The game's files of these kinds (dir_ovir/flow/resources.h), from the game's folder.
std::vector<const char*> listedFiles(std::initializer_list<ResourceKind> kinds)
{
    std::vector<const char*> files;
    for (const Resource& r : kResources) {
        if (std::find(kinds.begin(), kinds.end(), r.kind) != kinds.end())
            files.push_back(r.file);
    }
    return files;
}

// The fields of a trace line, in the order the tool writes them.
const char* const kTraceKeys[] = {"scene", "next", "in", "clock", "shake", "phase", "x", "y", "vx", "vy",
                                  "state", "life", "airJumps", "dir", "frameCount", "stateTimer", "lastItem",
                                  "cam", "items", "extraJumps", "playSeconds", "events"};

std::string shipped(const std::string& relative)
{
    return sourcePath("resource/" + relative);
}

// The error code turns a missing font folder into an empty walk, so the answer is false instead of
// an exception.
bool shippedFontPresent()
{
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(shipped("font"), error)) {
        if (entry.path().extension() == ".bmp")
            return true;
    }
    return false;
}

// Copies a file or a whole folder. Parent folders are made first because fs::copy does not make
// them, and a missing source throws.
void copyOver(const std::string& from, const std::string& to)
{
    fs::create_directories(fs::path(to).parent_path());
    fs::copy(from, to, fs::copy_options::overwrite_existing | fs::copy_options::recursive);
}

}  // namespace

ToolRun runTool(const std::vector<std::string>& args)
{
    testing_support::ProgramRun program;
    program.argv = {QUORVIX_REPLAY_TOOL};
    program.argv.insert(program.argv.end(), args.begin(), args.end());
    program.timeoutSeconds = 0;
    // Through a file of the working folder, which a test may link elsewhere.
    program.outFile = "tool.out";
    const testing_support::ProgramResult result = testing_support::runProgram(program);
    ToolRun run;
    run.status = result.exitStatus;
    run.trace = result.out;
    run.errors = result.err;
    return run;
}

// A final newline adds no empty line, so traces that differ only there split alike.
std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::optional<std::string> traceField(const std::string& line, const std::string& key)
{
    // The opening quote is part of the tag, so a search for x does not stop inside "vx".
    const std::string tag = "\"" + key + "\":";
    const std::size_t at = line.find(tag);
    if (at == std::string::npos)
        return std::nullopt;
    const std::size_t start = at + tag.size();
    std::size_t end = start;
    // An array holds commas of its own, so its end is found by bracket depth: [[11,2],3] closes
    // when the count is back at 0, and the step after the loop takes in that last bracket. Other
    // values end before the next comma or brace.
    if (end < line.size() && line[end] == '[') {
        int depth = 0;
        for (; end < line.size(); ++end) {
            depth += line[end] == '[' ? 1 : line[end] == ']' ? -1 : 0;
            if (depth == 0)
                break;
        }
        ++end;
    } else {
        end = line.find_first_of(",}", start);
    }
    return line.substr(start, end - start);
}

std::string digestText(const std::string& text)
{
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    // Read as unsigned char, so bytes from 0x80 up are not sign-extended into the high bits of the
    // hash.
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001b3ULL;
    }
    // Sixteen hex digits and the terminator; zero padding keeps the length fixed, which
    // reportedDigest relies on when it cuts 16 characters.
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(hash));
    return out;
}

std::string reportedDigest(const std::string& errors)
{
    // Takes the last match and skips the 7 characters of "digest ". A run that failed without a
    // summary gives an empty string, which equals no digestText.
    const std::size_t at = errors.rfind("digest ");
    return at == std::string::npos ? "" : errors.substr(at + 7, 16);
}

std::string firstTraceDifference(const std::string& expected, const std::string& actual)
{
    const std::vector<std::string> want = splitLines(expected);
    const std::vector<std::string> got = splitLines(actual);
    // Goes on to the end of the longer trace, so one that stops early differs at its first absent
    // line, where its pointer is null.
    for (std::size_t i = 0; i < want.size() || i < got.size(); ++i) {
        const std::string* w = i < want.size() ? &want[i] : nullptr;
        const std::string* g = i < got.size() ? &got[i] : nullptr;
        if (w && g && *w == *g)
            continue;
        std::string frame = std::to_string(i);
        if (w)
            frame = traceField(*w, "f").value_or(frame);
        std::string where = "trace line " + std::to_string(i + 1) + " (frame " + frame + ") first differs";
        if (w && g) {
            std::string fields;
            for (const char* key : kTraceKeys) {
                // Two absent fields compare equal, and a field present on one side only counts as
                // different.
                if (traceField(*w, key) != traceField(*g, key))
                    fields += std::string(fields.empty() ? "" : ", ") + key;
            }
            if (!fields.empty())
                where += " in " + fields;
        }
        return where + "\n  expected: " + (w ? *w : "(the trace ends)")
            + "\n  actual:   " + (g ? *g : "(the trace ends)");
    }
    return "";
}

void useFixtureResources()
{
    testing_support::writeTestResources();
}

bool shippedPicturesPresent()
{
    for (const char* picture : listedFiles({ResourceKind::Picture})) {
        if (!fileExists(sourcePath(picture)))
            return false;
    }
    return shippedFontPresent();
}

bool shippedMapPresent()
{
    return fileExists(sourcePath(kMapFile));
}

void useShippedResources()
{
    // The fixture goes in first so that whatever is not replaced below still has a file. Pictures
    // and font are copied unchecked, so callers ask shippedPicturesPresent beforehand.
    testing_support::writeTestResources();
    for (const char* picture : listedFiles({ResourceKind::Picture}))
        copyOver(sourcePath(picture), picture);
    // A recursive copy merges folders; without the removal, fixture font files of other names
    // would stay among the shipped ones.
    fs::remove_all("resource/font");
    copyOver(shipped("font"), "resource/font");
    if (fileExists(shipped("yarn.bmp")))
        copyOver(shipped("yarn.bmp"), "resource/yarn.bmp");
    if (shippedMapPresent())
        copyOver(sourcePath(kMapFile), kMapFile);
    // Sounds are replaced all together or not at all: with a single one absent the fixture's whole
    // set stays, so a run does not mix the two.
    const std::vector<const char*> sounds = listedFiles({ResourceKind::Effect, ResourceKind::Music});
    bool allSounds = true;
    for (const char* sound : sounds)
        allSounds = allSounds && fileExists(sourcePath(sound));
    if (allSounds) {
        for (const char* sound : sounds)
            copyOver(sourcePath(sound), sound);
    }
}

std::string sourcePath(const std::string& relative)
{
    return std::string(QUORVIX_SOURCE_DIR) + "/" + relative;
}

std::string failurePath(const std::string& name)
{
    // The folder is made on each call, so the caller can write to the returned path at once.
    const std::string dir = std::string(QUORVIX_BINARY_DIR) + "/replay-failures";
    fs::create_directories(dir);
    return dir + "/" + name;
}

}  // namespace replay_test
