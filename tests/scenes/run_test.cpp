// Whole runs through the scene machine, frame by frame as the main loop
// steps them: draw and move, flip, then the paced wait that samples the keys.
#include "dir_ovir/flow/game_config.h"
#include "dir_ovir/flow/scene.h"
#include "dir_ovir/scenes/ending_main.h"
#include "tests/player/bench.h"
#include "tests/scenes/panel_font.h"

#include <gtest/gtest.h>

using namespace bench;

namespace {

class MainLoop {
public:
    explicit MainLoop(MediaBench& b) : b_(b) { Yarn_setClock(&clock_); }
    ~MainLoop() { Yarn_setClock(nullptr); }

    // One frame of the main loop. A key set before it is sampled by its wait
    // and seen by the next frame's move.
    void frame()
    {
        stepScene();
        Yarn_flip();
        Yarn_wait(kFramePeriodMs);
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            frame();
    }
    // The jump button down for one sampling and up again for the next.
    void press()
    {
        b_.input.keys[YarnKeyZ] = true;
        frame();
        b_.input.keys[YarnKeyZ] = false;
        frame();
    }
    GameMain* play() { return dynamic_cast<GameMain*>(sceneMachine().current()); }
    EndingMain* ending() { return dynamic_cast<EndingMain*>(sceneMachine().current()); }

    // From the title, which must be current, to a fresh play scene.
    void titleToPlay()
    {
        ASSERT_EQ(sceneMachine().currentCode(), SceneTitle);
        frames(6);
        press();
        frame();
        ASSERT_EQ(sceneMachine().currentCode(), SceneOpening);
        frames(6);
        press();
        frame();
        ASSERT_EQ(sceneMachine().currentCode(), ScenePlay);
    }

    // Plays with right held, closing every item message as soon as it can
    // be closed, until the scene changes or the character is dead. Returns
    // the items taken in order.
    std::vector<int> walkRight(int maxFrames)
    {
        std::vector<int> taken;
        b_.input.keys[YarnKeyRight] = true;
        for (int i = 0; i < maxFrames && sceneMachine().currentCode() == ScenePlay; ++i) {
            Player& p = play()->player;
            if (p.state == Dead)
                break;
            if (p.state == ItemGet && p.stateTimer == 0)
                taken.push_back(p.lastItem);
            if (p.state == ItemGet && p.stateTimer >= 9)
                b_.pressJumpAnew();
            else
                b_.releaseJump();
            lastFrameCount = p.frameCount;
            frame();
        }
        b_.input.keys[YarnKeyRight] = false;
        b_.releaseJump();
        return taken;
    }

    int lastFrameCount = 0;

private:
    MediaBench& b_;
    YarnManualClock clock_;
};

}  // namespace

TEST(WholeRun, TitleOpeningPlayEndingAndBackToTheTitle)
{
    // The three key items and two others on the way to the right.
    MediaBench b(MapText(20, 5).put(2, 3, "@ a b e P i").text(), panel_font::writeDigits);
    MainLoop run(b);
    run.frame();
    run.titleToPlay();
    EXPECT_TRUE(Yarn_bgmPlaying());
    run.frames(600);  // twelve seconds of standing still, less the ready pause

    const std::vector<int> taken = run.walkRight(3000);
    EXPECT_EQ(taken, (std::vector<int>{11, 12, 15, 10, 19}));
    ASSERT_EQ(sceneMachine().currentCode(), SceneEnding);
    PlayerData* data = sceneMachine().playerData();
    EXPECT_EQ(data->itemCount(), 5);
    EXPECT_EQ(data->playSeconds, run.lastFrameCount / 50);
    EXPECT_GE(data->playSeconds, 11);
    EXPECT_TRUE(Yarn_bgmPlaying());

    run.frames(6);
    run.press();
    ASSERT_EQ(run.ending()->phase, 1);
    EXPECT_TRUE(Yarn_bgmFadingOut());
    run.frames(6);
    stepScene();  // drawn, not yet flipped
    EXPECT_EQ(panel_font::readLine(135, 107), "5 / 20");
    EXPECT_EQ(panel_font::readLine(153, 146), std::to_string(run.lastFrameCount / 50));
    Yarn_flip();
    Yarn_wait(kFramePeriodMs);

    run.press();
    run.frame();
    EXPECT_EQ(sceneMachine().currentCode(), SceneTitle);
    EXPECT_FALSE(Yarn_bgmLoaded());
    EXPECT_EQ(sceneMachine().playerData(), data);  // the record outlives the scenes
}

TEST(WholeRun, ALostGameGoesBackToTheTitleAndTheNextStartsAfresh)
{
    // An item beside the start, then spikes up to the wall.
    MediaBench b(MapText(std::vector<std::string>{
                     "UUUUUUUUUU",
                     "U        U",
                     "U @b     U",
                     "UUU******U",
                     "UUUUUUUUUU",
                 }).text());
    MainLoop run(b);
    run.frame();
    run.titleToPlay();
    PlayerData* data = sceneMachine().playerData();
    EXPECT_EQ(&run.play()->playerData, data);

    const std::vector<int> taken = run.walkRight(1000);
    EXPECT_EQ(taken, std::vector<int>{12});
    EXPECT_EQ(data->itemCount(), 1);
    ASSERT_EQ(run.play()->player.state, Dead);
    EXPECT_EQ(run.play()->field.getTile(3, 2), Empty);
    EXPECT_GT(data->playSeconds, 1);
    run.frame();
    EXPECT_FALSE(Yarn_bgmLoaded());

    run.press();
    run.frame();
    ASSERT_EQ(sceneMachine().currentCode(), SceneTitle);
    run.titleToPlay();
    GameMain* again = run.play();
    EXPECT_EQ(&again->playerData, data);
    EXPECT_EQ(sceneMachine().playerData(), data);
    EXPECT_EQ(again->field.getTile(3, 2), 12);  // back on the map
    EXPECT_EQ(again->field.getTile(2, 2), Empty);  // the start cell emptied again
    EXPECT_EQ(data->itemCount(), 0);
    EXPECT_EQ(data->playSeconds, 0);
    EXPECT_EQ(data->extraJumps, 0);
    EXPECT_EQ(again->player.life, 1200);
    EXPECT_EQ(again->player.state, Ready);
    EXPECT_TRUE(Yarn_bgmPlaying());
}
