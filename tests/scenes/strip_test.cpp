// The opening's and the ending's strip: each scene starts the same looping
// music, rolls its strip while the music plays, three times faster with down
// held, and is done with it in a known frame. Then the opening asks for play
// and stops the music; the ending brings up its panel and fades the music out.
#include "dir_ovir/flow/scene.h"
#include "dir_ovir/scenes/ending_main.h"
#include "dir_ovir/scenes/opening_main.h"
#include "tests/player/bench.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace bench;

namespace {

struct StripScene {
    const char* name;
    std::function<std::unique_ptr<GameState>(PlayerData&)> make;
    // Whether the strip still rolls.
    std::function<bool(GameState&)> rolling;
    // What the scene does once the strip has passed.
    std::function<void(GameState&, MediaBench&)> afterStrip;
};

const StripScene kOpening = {
    "opening",
    [](PlayerData&) { return std::make_unique<OpeningMain>(); },
    [](GameState& scene) { return scene.getNext() == 0; },
    [](GameState& scene, MediaBench& b) {
        EXPECT_EQ(scene.getNext(), 2);
        EXPECT_FALSE(Yarn_bgmLoaded());
        EXPECT_EQ(b.count(YarnSoundCall::BgmStop), 1);
    },
};

const StripScene kEnding = {
    "ending",
    [](PlayerData& data) { return std::make_unique<EndingMain>(data); },
    [](GameState& scene) { return static_cast<EndingMain&>(scene).phase == 0; },
    [](GameState& scene, MediaBench& b) {
        EXPECT_EQ(static_cast<EndingMain&>(scene).clock, 0);
        ASSERT_EQ(b.sounds.size(), 2u);
        EXPECT_EQ(b.sounds[1].kind, YarnSoundCall::BgmStop);
        EXPECT_EQ(b.sounds[1].value, 5000);
        EXPECT_TRUE(Yarn_bgmFadingOut());
        EXPECT_EQ(scene.getNext(), 0);
    },
};

}  // namespace

TEST(StripScenes, RollUntilTheStripHasPassed)
{
    MediaBench b;
    PlayerData data;
    struct Case {
        const StripScene& scene;
        const char* name;
        int downFrames;  // down held in the first frames
        int lastFrame;   // the frame whose move ends the strip
    };
    const Case cases[] = {
        {kOpening, "no key", 0, 1971},             // 1971 / 3 = 657 is the first above 656
        {kOpening, "down held", 100000, 329},      // clock 6 per frame: 1974 after 329
        {kOpening, "down for 100 frames", 100, 1471},
        {kEnding, "no key", 0, 3987},
        {kEnding, "down held", 100000, 665},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene.name) + ", " + c.name);
        b.releaseAll();
        b.clearSounds();
        const std::unique_ptr<GameState> scene = c.scene.make(data);
        ASSERT_EQ(b.sounds.size(), 1u);
        EXPECT_EQ(b.sounds[0].kind, YarnSoundCall::BgmPlay);
        EXPECT_EQ(b.sounds[0].name, "resource/sound/tuk2.ogg");
        EXPECT_EQ(b.sounds[0].value, -1);
        int frame = 0;
        while (c.scene.rolling(*scene) && frame < 5000) {
            ASSERT_TRUE(Yarn_bgmPlaying()) << "frame " << frame;
            ++frame;
            b.input.keys[YarnKeyDown] = frame <= c.downFrames;
            Yarn_sampleInput();
            scene->move();
        }
        EXPECT_EQ(frame, c.lastFrame);
        c.scene.afterStrip(*scene, b);
    }
}
