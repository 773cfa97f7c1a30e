// A test with the media layer started headless and a hand-set input source in
// place of SDL's key table: the input tests and the game-button tests share it.
#pragma once

#include "tests/support/fixture.h"
#include "tests/yarn/checks.h"
#include "yarn/yarn.h"
#include "yarn/yarn_seams.h"

#include <gtest/gtest.h>

#include <initializer_list>

class ManualInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing_support::startYarn();
        Yarn_setInputSource(&input);
    }
    void TearDown() override { Yarn_setInputSource(nullptr); }
    // A joystick with four buttons, all up, stick centred.
    void attachJoystick()
    {
        input.joystick = true;
        input.buttons.assign(4, false);
        Yarn_setInputSource(&input);
    }
    // One sampling with exactly these keys down.
    void sampleKeys(std::initializer_list<int> down)
    {
        for (bool& key : input.keys)
            key = false;
        for (const int code : down)
            input.keys[code] = true;
        Yarn_sampleInput();
    }
    testing_support::ScratchDir dir;
    checks::QuitMediaAtEnd quit;
    YarnManualInput input;
};
