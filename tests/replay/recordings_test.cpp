// Every recording under tests/replay/cases played through quorvix-replay:
// its final state must be the one the recording expects, and its trace the
// committed one, line for line.
//
// A recording's header says how it runs and what it must end in:
//   #run --from play --map walk.map     options of the tool (paths from cases/)
//   #resources shipped                  the repository's own resources
//                                       (default: the test fixture's)
//   #expect scene=2 life=1200           fields of the last trace line
//   #expect@120 state=2                 fields of the line of frame 120
// NAME.trace next to NAME.rec is the expected trace;
// scripts/regen-golden.sh --traces writes it anew.
#include "tests/replay/harness.h"
#include "tests/support/fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace replay_test;
using testing_support::fileExists;
using testing_support::readFile;

namespace {

std::string casesDir()
{
    return sourcePath("tests/replay/cases");
}

// The recordings found in cases/ when the build was configured.
std::vector<std::string> caseNames()
{
    std::istringstream in(QUORVIX_REPLAY_CASES);
    std::vector<std::string> names;
    for (std::string name; in >> name;)
        names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string word; in >> word;)
        out.push_back(word);
    return out;
}

struct Expectation {
    long frame;  // -1: the last line
    std::string key;
    std::string value;
};

struct CaseHeader {
    std::vector<std::string> args;
    bool shipped = false;
    std::vector<Expectation> expectations;
};

CaseHeader readHeader(const std::string& recording)
{
    CaseHeader header;
    for (const std::string& line : splitLines(readFile(recording))) {
        std::vector<std::string> w = words(line);
        if (w.empty())
            continue;
        if (w[0] == "#run") {
            for (std::size_t i = 1; i < w.size(); ++i) {
                header.args.push_back(w[i]);
                if ((w[i] == "--map" || w[i] == "--input") && i + 1 < w.size())
                    header.args.push_back(casesDir() + "/" + w[++i]);
            }
        } else if (w[0] == "#resources") {
            header.shipped = w.size() > 1 && w[1] == "shipped";
        } else if (w[0].rfind("#expect", 0) == 0) {
            const long frame = w[0].size() > 8 && w[0][7] == '@' ? std::atol(w[0].c_str() + 8) : -1;
            for (std::size_t i = 1; i < w.size(); ++i) {
                const std::size_t eq = w[i].find('=');
                if (eq != std::string::npos)
                    header.expectations.push_back({frame, w[i].substr(0, eq), w[i].substr(eq + 1)});
            }
        }
    }
    return header;
}

class Recording : public ::testing::TestWithParam<std::string> {};

TEST_P(Recording, EndsAsExpectedWithTheCommittedTrace)
{
    const std::string name = GetParam();
    const std::string recording = casesDir() + "/" + name + ".rec";
    const CaseHeader header = readHeader(recording);
    const bool usesShippedMap =
        std::find(header.args.begin(), header.args.end(), "--map") == header.args.end() && header.shipped;
    if (header.shipped && (!shippedPicturesPresent() || (usesShippedMap && !shippedMapPresent())))
        GTEST_SKIP() << "the repository's resources are not all there yet";

    testing_support::ScratchDir dir;
    if (header.shipped)
        useShippedResources();
    else
        useFixtureResources();
    std::vector<std::string> args = header.args;
    args.insert(args.end(), {"--input", recording, "--trace"});
    const ToolRun run = runTool(args);
    ASSERT_EQ(run.status, 0) << run.errors;

    const std::vector<std::string> lines = splitLines(run.trace);
    ASSERT_FALSE(lines.empty()) << "no trace";
    for (const Expectation& e : header.expectations) {
        const std::size_t index = e.frame < 0 ? lines.size() - 1 : std::size_t(e.frame);
        ASSERT_LT(index, lines.size()) << "the run has no frame " << e.frame;
        EXPECT_EQ(traceField(lines[index], e.key).value_or("(none)"), e.value)
            << e.key << " at frame " << index << ": " << lines[index];
    }
    EXPECT_EQ(reportedDigest(run.errors), digestText(run.trace)) << "the summary's digest is not that of the trace";

    const std::string expectedFile = casesDir() + "/" + name + ".trace";
    if (std::getenv("QUORVIX_REGEN_TRACES")) {
        std::ofstream(expectedFile, std::ios::binary) << run.trace;
        return;
    }
    ASSERT_TRUE(fileExists(expectedFile)) << expectedFile << " is missing: scripts/regen-golden.sh --traces writes it";
    const std::string expected = readFile(expectedFile);
    if (digestText(expected) != reportedDigest(run.errors)) {
        std::ofstream(failurePath(name + ".trace"), std::ios::binary) << run.trace;
        ADD_FAILURE() << name << ": digest " << reportedDigest(run.errors) << ", expected " << digestText(expected)
                      << "; " << firstTraceDifference(expected, run.trace) << "\n  the whole trace is in "
                      << failurePath(name + ".trace");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Recording, ::testing::ValuesIn(caseNames()),
                         [](const ::testing::TestParamInfo<std::string>& param) { return param.param; });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Recording);

}  // namespace
