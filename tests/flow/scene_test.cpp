// The scene machine driven frame by frame through the real scenes, on test
// resources and a small map, with the test's own input and clock.
#include "dir_ovir/flow/resources.h"
#include "dir_ovir/flow/game_config.h"
#include "dir_ovir/flow/scene.h"
#include "dir_ovir/player/player_data.h"
#include "dir_ovir/scenes/ending_main.h"
#include "dir_ovir/scenes/game_main.h"
#include "dir_ovir/scenes/opening_main.h"
#include "dir_ovir/scenes/title_main.h"
#include "tests/support/fixture.h"
#include "tests/yarn/checks.h"
#include "yarn/yarn.h"
#include "yarn/yarn_keys.h"
#include "yarn/yarn_seams.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>

using namespace testing_support;

namespace {

// Where the title's name (message sheet region at 0, 0) shows, and its colour
// there in the test sheet.
constexpr int kTitleX = 40, kTitleY = 40;
constexpr Rgb kTitleColour = 0x0000C0;

class Scenes : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeTestResources(crlf("UUUUUUUUUU\nU        U\nU  @     U\nUUUUUUUUUU"));
        startYarn();
        loadResources();
        Yarn_setInputSource(&input);
        Yarn_setClock(&clock);
    }
    void TearDown() override
    {
        Yarn_setClock(nullptr);
        Yarn_setInputSource(nullptr);
    }
    void frame()
    {
        stepScene();
        Yarn_flip();
        Yarn_wait(kFramePeriodMs);
    }
    // Frames until the current scene is of the kind asked for (at most 60).
    bool framesUntil(std::int32_t code)
    {
        for (int i = 0; i < 60 && sceneMachine().currentCode() != code; ++i)
            frame();
        return sceneMachine().currentCode() == code;
    }
    // Z held for one sampling, and the frame whose move sees it.
    void pressJump()
    {
        for (int i = 0; i < 10; ++i)
            frame();  // every scene ignores a press in its first few frames
        input.keys[YarnKeyZ] = true;
        frame();
        input.keys[YarnKeyZ] = false;
        frame();
    }
    bool pressJumpUntil(std::int32_t code)
    {
        pressJump();
        return framesUntil(code);
    }
    ScratchDir dir;
    checks::QuitMediaAtEnd quit;
    YarnManualInput input;
    YarnManualClock clock;
};

TEST_F(Scenes, FirstStepCreatesTheTitleThenDrawsAndMovesIt)
{
    EXPECT_EQ(sceneMachine().current(), nullptr);
    EXPECT_EQ(sceneMachine().playerData(), nullptr);
    Yarn_fillRect(0, 0, 0, 0, 0, 0, 0);
    stepScene();
    const auto* title = dynamic_cast<TitleMain*>(sceneMachine().current());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(sceneMachine().currentCode(), SceneTitle);
    EXPECT_EQ(title->clock, 1);  // moved once
    EXPECT_NE(sceneMachine().playerData(), nullptr);
    EXPECT_EQ(Yarn_readPixel(0, 0), checks::kWhite);  // drawn: the white fill
    EXPECT_EQ(Yarn_readPixel(kTitleX, kTitleY), kTitleColour);
}

TEST_F(Scenes, CodeSetInAFrameIsShownByTheOldSceneThenTheNewOne)
{
    frame();
    for (int i = 0; i < 10; ++i)
        frame();
    input.keys[YarnKeyZ] = true;
    frame();  // the press is sampled at the end of this frame
    input.keys[YarnKeyZ] = false;
    stepScene();  // frame n: the title asks for the opening in its move
    EXPECT_EQ(sceneMachine().currentCode(), SceneTitle);
    EXPECT_EQ(sceneMachine().current()->getNext(), SceneOpening);
    EXPECT_EQ(Yarn_readPixel(kTitleX, kTitleY), kTitleColour);
    Yarn_flip();
    Yarn_wait(kFramePeriodMs);
    stepScene();  // frame n + 1: the opening, its strip still below the window
    auto* opening = dynamic_cast<OpeningMain*>(sceneMachine().current());
    ASSERT_NE(opening, nullptr);
    EXPECT_EQ(opening->clock, 1);
    EXPECT_EQ(opening->getNext(), 0);
    EXPECT_EQ(Yarn_readPixel(kTitleX, kTitleY), checks::kWhite);
}

TEST_F(Scenes, CodesOutsideOneToFourKeepTheScene)
{
    frame();
    for (const std::int32_t code : {0, 5, -1, INT_MAX, INT_MIN}) {
        GameState* before = sceneMachine().current();
        const std::int32_t clockBefore = dynamic_cast<TitleMain*>(before)->clock;
        before->setNext(code);
        frame();
        EXPECT_EQ(sceneMachine().current(), before) << code;
        EXPECT_EQ(dynamic_cast<TitleMain*>(before)->clock, clockBefore + 1) << code;
        EXPECT_EQ(sceneMachine().currentCode(), SceneTitle) << code;
    }
}

TEST_F(Scenes, EachCodeMakesAFreshSceneOfItsKind)
{
    frame();
    PlayerData* record = sceneMachine().playerData();
    // From the title to each kind, the title itself included: a new object
    // that has moved once.
    sceneMachine().current()->setNext(SceneTitle);
    frame();
    ASSERT_NE(dynamic_cast<TitleMain*>(sceneMachine().current()), nullptr);
    EXPECT_EQ(dynamic_cast<TitleMain*>(sceneMachine().current())->clock, 1);

    sceneMachine().current()->setNext(SceneOpening);
    frame();
    ASSERT_NE(dynamic_cast<OpeningMain*>(sceneMachine().current()), nullptr);
    EXPECT_EQ(sceneMachine().currentCode(), SceneOpening);

    sceneMachine().current()->setNext(ScenePlay);
    frame();
    const auto* play = dynamic_cast<GameMain*>(sceneMachine().current());
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(&play->playerData, record);
    EXPECT_EQ(sceneMachine().currentCode(), ScenePlay);

    sceneMachine().current()->setNext(SceneEnding);
    frame();
    const auto* ending = dynamic_cast<EndingMain*>(sceneMachine().current());
    ASSERT_NE(ending, nullptr);
    EXPECT_EQ(&ending->playerData, record);
    EXPECT_EQ(sceneMachine().currentCode(), SceneEnding);
    EXPECT_EQ(sceneMachine().playerData(), record);
}

TEST_F(Scenes, OnlyTheLastCodeBeforeAStepCounts)
{
    frame();
    sceneMachine().current()->setNext(SceneOpening);
    sceneMachine().current()->setNext(ScenePlay);
    frame();
    EXPECT_NE(dynamic_cast<GameMain*>(sceneMachine().current()), nullptr);

    GameState* play = sceneMachine().current();
    play->setNext(SceneTitle);
    play->setNext(0);
    frame();
    EXPECT_EQ(sceneMachine().current(), play);
}

TEST_F(Scenes, EveryPlayGetsTheRunsOnePlayerData)
{
    frame();
    PlayerData* record = sceneMachine().playerData();
    ASSERT_TRUE(pressJumpUntil(SceneOpening));
    ASSERT_TRUE(pressJumpUntil(ScenePlay));
    EXPECT_EQ(&dynamic_cast<GameMain*>(sceneMachine().current())->playerData, record);

    // The player asks for the ending when the game is won.
    sceneMachine().current()->setNext(SceneEnding);
    ASSERT_TRUE(framesUntil(SceneEnding));
    EXPECT_EQ(&dynamic_cast<EndingMain*>(sceneMachine().current())->playerData, record);
    pressJump();  // the strip is skipped to the result panel
    ASSERT_EQ(dynamic_cast<EndingMain*>(sceneMachine().current())->phase, 1);
    ASSERT_TRUE(pressJumpUntil(SceneTitle));
    ASSERT_TRUE(pressJumpUntil(SceneOpening));
    ASSERT_TRUE(pressJumpUntil(ScenePlay));
    EXPECT_EQ(&dynamic_cast<GameMain*>(sceneMachine().current())->playerData, record);
    EXPECT_EQ(sceneMachine().playerData(), record);
}

TEST_F(Scenes, FailureInANewSceneLeavesThroughTheStep)
{
    frame();
    std::remove("resource/dat/field.dat");
    sceneMachine().current()->setNext(ScenePlay);
    const std::string text = checks::failureText(stepScene);
    EXPECT_NE(text.find("resource/dat/field.dat"), std::string::npos) << text;
}

}  // namespace
