// A whole run, title to play, through the real scene machine on test files.
#include "dir_ovir/flow/resources.h"
#include "dir_ovir/flow/scene.h"
#include "tests/support/fixture.h"
#include "yarn/yarn.h"
#include "yarn/yarn_keys.h"
#include "yarn/yarn_seams.h"

#include <gtest/gtest.h>

using namespace testing_support;

TEST(Smoke, TitleOpeningPlay)
{
    ScratchDir dir;
    writeTestResources(crlf("UUUUUUUUUU\nU        U\nU  @     U\nUUUUUUUUUU"));
    startYarn();
    loadResources();
    YarnManualInput input;
    Yarn_setInputSource(&input);
    YarnManualClock clock;
    Yarn_setClock(&clock);
    auto frame = [&] {
        stepScene();
        Yarn_flip();
        Yarn_wait(20);
    };
    frame();
    EXPECT_EQ(sceneMachine().currentCode(), SceneTitle);
    for (int i = 0; i < 6; ++i)
        frame();
    // A key set now is sampled by this frame's wait, seen by the next move,
    // and the scene changes in the frame after that.
    input.keys[YarnKeyZ] = true;
    frame();
    frame();
    frame();
    EXPECT_EQ(sceneMachine().currentCode(), SceneOpening);
    input.keys[YarnKeyZ] = false;
    for (int i = 0; i < 8; ++i)
        frame();
    input.keys[YarnKeyZ] = true;
    frame();
    frame();
    frame();
    EXPECT_EQ(sceneMachine().currentCode(), ScenePlay);
    Yarn_quit();
}
