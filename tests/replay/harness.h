// Running quorvix-replay from tests: the tool in a scratch folder, its trace
// read back, and the resources it plays with.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace replay_test {

struct ToolRun {
    int status = -1;     // exit status of the tool
    std::string trace;   // standard output
    std::string errors;  // standard error (the summary line, or the failure)
};

// Runs the tool in the working folder with the given arguments; its standard
// output goes through the file tool.out there.
ToolRun runTool(const std::vector<std::string>& args);

std::vector<std::string> splitLines(const std::string& text);

// The raw JSON text of a field of a trace line ("2", "[11,15]", "32.5"), or
// nothing when the line has no such field. The trace is flat, so a search is
// enough.
std::optional<std::string> traceField(const std::string& line, const std::string& key);

// FNV-1a 64 of a text, written as the summary line writes it.
std::string digestText(const std::string& text);
// The digest the summary line of a run reports.
std::string reportedDigest(const std::string& errors);

// The first line where two traces part, described for a failure message;
// empty when they are the same.
std::string firstTraceDifference(const std::string& expected, const std::string& actual);

// Writes the fixture resources into the working folder.
void useFixtureResources();
// Whether the repository's own pictures and font are there to be copied.
bool shippedPicturesPresent();
bool shippedMapPresent();
// The fixture resources with the repository's pictures, font and map (where
// present) and its sounds and music when all of them are there.
void useShippedResources();

// Where the test's own files live in the source tree, and where failed
// comparisons are left for a look (under the build folder).
std::string sourcePath(const std::string& relative);
std::string failurePath(const std::string& name);

}  // namespace replay_test
