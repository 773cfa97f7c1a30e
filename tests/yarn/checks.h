// Small helpers shared by the media-layer and game-flow tests: the text of a
// raised failure, and the window surface compared with what it should show.
#pragma once

#include "tests/support/fixture.h"
#include "yarn/yarn_seams.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

namespace checks {

// The text of the failure the call raises; "(nothing raised)" when it returns.
inline std::string failureText(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::exception& failure) {
        return failure.what();
    }
    return "(nothing raised)";
}

// Every window pixel against expected(x, y); names the first few that differ.
inline ::testing::AssertionResult screenIs(const std::function<testing_support::Rgb(int, int)>& expected)
{
    std::ostringstream out;
    int wrong = 0;
    for (int y = 0; y < Yarn_screenHeight(); ++y) {
        for (int x = 0; x < Yarn_screenWidth(); ++x) {
            const auto shown = Yarn_readPixel(x, y);
            const auto want = expected(x, y);
            if (shown != std::int64_t(want) && ++wrong <= 5)
                out << " (" << x << "," << y << ") is 0x" << std::hex << shown << " not 0x"
                    << want << std::dec;
        }
    }
    if (wrong == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong << " pixels differ:" << out.str();
}

// Shuts the media layer down when a test ends, however it ends. A process
// that exits with the audio device still open can crash in SDL's audio
// thread while the libraries unload, so every test that starts it quits it.
struct QuitMediaAtEnd {
    QuitMediaAtEnd() = default;
    QuitMediaAtEnd(const QuitMediaAtEnd&) = delete;
    QuitMediaAtEnd& operator=(const QuitMediaAtEnd&) = delete;
    ~QuitMediaAtEnd() { Yarn_quit(); }
};

// Names parameterised cases after their own name field.
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& param)
{
    return param.param.name;
}

constexpr testing_support::Rgb kWhite = 0xFFFFFF;

}  // namespace checks
