// Items, hits, healing and the ends of a game.
#include "tests/player/bench.h"

#include <gtest/gtest.h>

using namespace bench;

namespace {

// A room of 60 x 40 cells with open air inside; the body is put into cell
// (20, 20) and the tests lay out the cells around it.
MapText room()
{
    MapText map(60, 40);
    map.put(2, 38, "@");
    return map;
}

void clearAround(PlayBench& b)
{
    // Wipes the 7 x 7 block round cell (20, 20), so that no spike or item left from one case
    // reaches the next. Cells outside 17 to 23 keep what a test put there.
    for (int y = 17; y <= 23; ++y)
        for (int x = 17; x <= 23; ++x)
            b.setTile(x, y, ' ');
}

std::vector<std::string> callNames(const std::vector<YarnSoundCall>& calls)
{
    // One string per call, in call order, so a test can compare a whole frame's sound at once. A
    // music start carries its name and value, as in "play resource/sound/tuk1.ogg -1"; a stop
    // carries just its value.
    std::vector<std::string> names;
    for (const YarnSoundCall& c : calls) {
        if (c.kind == YarnSoundCall::Wav)
            names.push_back(c.name);
        else if (c.kind == YarnSoundCall::BgmPlay)
            names.push_back("play " + c.name + " " + std::to_string(c.value));
        else
            names.push_back("stop " + std::to_string(c.value));
    }
    return names;
}

}  // namespace

TEST(PlayerItems, TheFirstCellInTheOrderDecides)
{
    PlayBench b(room());
    Player& p = b.player();
    constexpr int kNone = -100, kHit = -200;
    struct Placed {
        int dx, dy;
        char c;
    };
    struct Case {
        const char* name;
        std::vector<Placed> cells;
        int itemsHeld;
        int outcome;  // the item code taken, kHit or kNone
    };
    // The cases fix the order of the search: the body's own cell, then the one below, then the one
    // to the right. An aligned body at (320, 320) also reaches column 21 and row 21, but not
    // column 19. With 17 items held the hidden one can be taken; with none it is passed over and
    // the spike below hits.
    const Case cases[] = {
        {"item below before spike to the right", {{0, 1, 'b'}, {1, 0, '*'}}, 0, 12},
        {"spike below before item to the right", {{0, 1, '*'}, {1, 0, 'b'}}, 0, kHit},
        {"locked hidden item does not shield a spike", {{0, 0, 'z'}, {0, 1, '*'}}, 0, kHit},
        {"unlocked hidden item comes first", {{0, 0, 'z'}, {0, 1, '*'}}, 17, 29},
        {"item just right of an aligned body", {{1, 0, 'c'}}, 0, 13},
        {"item just left of it", {{-1, 0, 'c'}}, 0, kNone},
        {"standing on a spike", {{0, 1, '*'}}, 0, kHit},
        {"spike diagonally below right", {{1, 1, '*'}}, 0, kHit},
        {"spike beside the feet on the left", {{-1, 1, '*'}, {0, 1, 'U'}}, 0, kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearAround(b);
        for (const Placed& cell : c.cells)
            b.setTile(20 + cell.dx, 20 + cell.dy, cell.c);
        b.place(320, 320);
        // place leaves the record alone, so it is emptied here. extraJumps then stands for the
        // number of items held, since jump items count towards the total.
        b.data.reset();
        b.data.extraJumps = c.itemsHeld;
        b.step();
        if (c.outcome == kHit) {
            EXPECT_EQ(p.state, Damaged);
            // A hit takes 400 and the healing step of the same frame gives 1 back: 1200 - 400 + 1
            // = 801.
            EXPECT_EQ(p.life, 801);
        } else if (c.outcome == kNone) {
            EXPECT_EQ(p.state, Playing);
            EXPECT_EQ(p.life, 1200);
        } else {
            EXPECT_EQ(p.state, ItemGet);
            EXPECT_EQ(p.lastItem, c.outcome);
            EXPECT_EQ(p.life, 1200);
            // The item is gone from the map; everything else is as it was.
            for (const Placed& cell : c.cells) {
                const std::int32_t code = tileCodeOf(static_cast<unsigned char>(cell.c));
                EXPECT_EQ(b.field().getTile(20 + cell.dx, 20 + cell.dy),
                          code == c.outcome ? Empty : code);
            }
        }
    }
}

TEST(PlayerItems, TakingAnItemRecordsItStopsTheMusicAndPlaysItsJingle)
{
    PlayBench b(room());
    Player& p = b.player();
    struct Case {
        char c;
        const char* jingle;
        int itemCount;  // after, with the record emptied before
    };
    const Case cases[] = {
        {'a', "itemget", 1}, {'e', "itemget", 1},  {'i', "itemget", 1},
        {'b', "itemget2", 1}, {'r', "itemget2", 1}, {'P', "itemget2", 1},
        {'z', "itemget2", 18},  // taken with 17 held
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("item '") + c.c + "'");
        const std::int32_t code = tileCodeOf(static_cast<unsigned char>(c.c));
        clearAround(b);
        b.setTile(21, 20, c.c);
        b.place(320, 320);
        b.data.reset();
        // Seventeen extra jumps count as 17 items and unlock the hidden one, which then makes the
        // count 18.
        if (code == HiddenItem)
            b.data.extraJumps = 17;
        const int jumpsBefore = b.data.extraJumps;
        // Music is started by hand so that taking the item has something to stop. Clearing the log
        // afterwards leaves just the calls of the step: the stop first, then the jingle.
        Yarn_playBgm("resource/sound/tuk1.ogg", -1, 0);
        b.clearSounds();
        b.step();
        EXPECT_EQ(callNames(b.sounds), (std::vector<std::string>{"stop 0", c.jingle}));
        EXPECT_FALSE(Yarn_bgmLoaded());
        EXPECT_EQ(b.field().getTile(21, 20), Empty);
        EXPECT_EQ(p.state, ItemGet);
        EXPECT_EQ(p.lastItem, code);
        EXPECT_EQ(p.stateTimer, 0);
        EXPECT_EQ(b.data.itemCount(), c.itemCount);
        // A jump item raises extraJumps and sets no flag; the others set their flag and leave
        // extraJumps alone. itemCount takes in both.
        if (code == JumpItem) {
            EXPECT_EQ(b.data.extraJumps, jumpsBefore + 1);
            for (const bool held : b.data.items)
                EXPECT_FALSE(held);
        } else {
            EXPECT_TRUE(b.data.items[std::size_t(code)]);
            EXPECT_EQ(b.data.extraJumps, jumpsBefore);
        }
    }
    // A second cell of the same letter changes nothing in the record.
    b.data.reset();
    for (int take = 0; take < 2; ++take) {
        clearAround(b);
        b.setTile(21, 20, 'b');
        // place also puts the state back to Playing. Left in ItemGet by the first take, the body
        // would be held by the message and never reach the second cell.
        b.place(320, 320);
        b.step();
    }
    EXPECT_EQ(b.data.itemCount(), 1);
}

TEST(PlayerItems, TheMessageHoldsPlayUntilANewPressAfterTenFrames)
{
    PlayBench b(room());
    Player& p = b.player();
    clearAround(b);
    b.setTile(21, 20, 'c');
    b.place(320, 320);  // in mid-air, moving
    p.velocity = Vec2D(1.0f, -2.0f);
    p.direction = 1;
    b.step();
    ASSERT_EQ(p.state, ItemGet);
    // Kept from after the frame of the take, which may itself move the body: the pause has to hold
    // these values, not the ones set above.
    const Vec2D position = p.position, velocity = p.velocity;
    const Vec2D camera = b.game->view.position;
    const int frameCount = p.frameCount;
    b.clearSounds();

    for (int frame = 1; frame <= 10; ++frame) {
        b.pressJumpAnew();  // pressed anew every frame: ignored while it slides in
        b.step();
        ASSERT_EQ(p.state, ItemGet) << "frame " << frame;
        EXPECT_EQ(p.stateTimer, frame);
    }
    b.step();  // the key from frame 10 still held: not a new press
    EXPECT_EQ(p.state, ItemGet);
    EXPECT_EQ(p.position.x, position.x);
    EXPECT_EQ(p.position.y, position.y);
    EXPECT_EQ(p.velocity.x, velocity.x);
    EXPECT_EQ(p.velocity.y, velocity.y);
    EXPECT_EQ(b.game->view.position.x, camera.x);
    EXPECT_EQ(p.frameCount, frameCount);
    EXPECT_TRUE(b.sounds.empty());

    b.pressJumpAnew();
    b.step();
    EXPECT_EQ(p.state, Playing);
    EXPECT_EQ(callNames(b.sounds), std::vector<std::string>{"play resource/sound/tuk1.ogg -1"});
    EXPECT_TRUE(Yarn_bgmPlaying());
    EXPECT_EQ(p.position.y, position.y);  // the closing frame does not move the body
    EXPECT_EQ(b.game->getNext(), 0);

    b.clearSounds();
    b.step();  // the closing key is still held: no jump, the hanging body moves on
    EXPECT_TRUE(b.effects().empty());
    // The speed from before the pause is taken up again, with one frame of gravity, 0.2, added to
    // it.
    EXPECT_FLOAT_EQ(p.velocity.y, velocity.y + 0.2f);
}

TEST(PlayerItems, ClosingTheThirdKeyItemsMessageAsksForTheEnding)
{
    PlayBench b(room());
    Player& p = b.player();
    // The record is not emptied between the rounds: 'e' brings the second key item and 'i' the
    // third, while 'b' and 'P' do not count towards the ending.
    b.data.reset();
    b.data.items[KeyItemA] = true;
    for (const char c : {'b', 'e', 'P', 'i'}) {
        SCOPED_TRACE(std::string("item '") + c + "'");
        clearAround(b);
        b.setTile(21, 20, c);
        b.place(320, 320);
        b.step();
        ASSERT_EQ(p.state, ItemGet);
        // Ten frames bring stateTimer to 10, after which a new press closes the message. Holding
        // the third key item is not enough: the ending is asked for in the closing frame.
        for (int frame = 0; frame < 10; ++frame) {
            b.step();
            EXPECT_EQ(b.game->getNext(), 0);
        }
        b.input.keys[YarnKeyZ] = true;
        b.step();
        EXPECT_EQ(p.state, Playing);
        EXPECT_EQ(b.game->getNext(), c == 'i' ? 4 : 0);
    }
}

TEST(PlayerItems, HitsComeAtMostOnceEveryFiftyTwoFramesAndTheThirdKills)
{
    PlayBench b(room());
    Player& p = b.player();
    for (int x = 1; x < 59; ++x)
        b.setTile(x, 21, '*');
    b.setTile(20, 18, 'b');  // passed through while hurt: not taken
    b.place(320, 320);
    std::vector<int> hitFrames;
    std::vector<int> lifeAfterHit;
    for (int frame = 1; frame <= 200 && p.state != Dead; ++frame) {
        const std::int32_t before = p.life;
        b.step();
        if (p.life < before) {
            hitFrames.push_back(frame);
            lifeAfterHit.push_back(p.life);
        } else if (p.state == Damaged) {
            ASSERT_EQ(p.life, before) << "healed while hurt, frame " << frame;
        }
    }
    // The hurt state keeps off hits, healing and items, and when it ends the body on the spikes is
    // hit again at once: 1 + 52 = 53, 53 + 52 = 105. The life left shows that nothing healed in
    // between: 801 - 400 + 1 = 402.
    EXPECT_EQ(hitFrames, (std::vector<int>{1, 53, 105}));
    EXPECT_EQ(lifeAfterHit, (std::vector<int>{801, 402, 3}));
    EXPECT_EQ(p.state, Dead);
    EXPECT_EQ(b.field().getTile(20, 18), 12);
    EXPECT_EQ(b.effects(), (std::vector<std::string>{"damage", "damage", "damage"}));
}

TEST(PlayerItems, AHurtBodyStillWalksAndHasOneJumpInTheAir)
{
    PlayBench b(room());
    Player& p = b.player();
    clearAround(b);
    b.setTile(20, 21, '*');
    b.place(320, 320);
    b.step();
    ASSERT_EQ(p.state, Damaged);
    b.input.keys[YarnKeyLeft] = true;
    b.steps(5);
    EXPECT_EQ(p.direction, -1);
    EXPECT_LT(p.velocity.x, 0.0f);
    b.clearSounds();
    // The hit leaves airJumps at -1. The first press brings it to 0 and sounds; the second finds
    // no jump left. The key is let go between them so that the second is a new press too.
    for (int press = 0; press < 2; ++press) {
        b.input.keys[YarnKeyZ] = true;
        b.step();
        b.input.keys[YarnKeyZ] = false;
        b.steps(2);
    }
    EXPECT_EQ(b.effects(), std::vector<std::string>{"jump"});
    EXPECT_EQ(p.airJumps, 0);
    EXPECT_EQ(p.state, Damaged);
}

TEST(PlayerItems, TheHealingStepRunsInTheFrameOfAHit)
{
    PlayBench b(room());
    Player& p = b.player();
    struct Case {
        char under;
        int lifeBefore, lifeAfter;
        PlayerState state;
        std::vector<std::string> effects;
    };
    // After the hit's 400 is taken the healing step adds 1, and "heal" sounds when that fills a
    // heart: 1199 goes to 799, then 800 with the sound. Death goes by the life before healing: 799
    // falls to 399 and is fatal though it ends at 400, while 800 falls to 400 and is not.
    const Case cases[] = {
        {'*', 1200, 801, Damaged, {"damage"}},
        {'*', 1199, 800, Damaged, {"damage", "heal"}},
        {'*', 800, 401, Damaged, {"damage"}},
        {'*', 799, 400, Dead, {"damage", "heal"}},
        {'*', 401, 2, Dead, {"damage"}},
        {'U', 799, 800, Playing, {"heal"}},
        {'U', 1199, 1200, Playing, {"heal"}},
        {'U', 1200, 1200, Playing, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("on '") + c.under + "' with life " +
                     std::to_string(c.lifeBefore));
        clearAround(b);
        b.setTile(20, 21, c.under);
        b.place(320, 320);
        // Direction and life are set after place, which resets both. The direction gives a fatal
        // hit something to clear.
        p.direction = 1;
        p.life = c.lifeBefore;
        b.step();
        EXPECT_EQ(p.life, c.lifeAfter);
        EXPECT_EQ(p.state, c.state);
        EXPECT_EQ(b.effects(), c.effects);
        if (c.under == '*') {
            EXPECT_EQ(p.velocity.y, -4.0f);  // the hop
            EXPECT_EQ(p.airJumps, -1);
            EXPECT_EQ(p.direction, c.state == Dead ? 0 : 1);
        }
    }
}

TEST(PlayerItems, DeadTheBodyFallsInSilenceAndJumpAsksForTheTitle)
{
    PlayBench b(room());
    Player& p = b.player();
    // Spikes run along the whole row because the body drifts sideways during its hop and must come
    // down on them again.
    for (int x = 1; x < 59; ++x)
        b.setTile(x, 21, '*');
    b.place(320, 320);
    p.life = 401;
    p.velocity.x = 1.5f;
    p.direction = 1;
    b.step();
    ASSERT_EQ(p.state, Dead);
    const float yAtDeath = p.position.y;
    b.input.keys[YarnKeyRight] = true;  // no input counts any more
    float highest = yAtDeath;
    for (int frame = 1; frame <= 120; ++frame) {
        // Started anew in every round, to show that a dead body stops the music in each frame and
        // not just in the frame of the death.
        Yarn_playBgm("resource/sound/tuk1.ogg", -1, 0);
        b.clearSounds();
        const int before = p.frameCount;
        b.step();
        ASSERT_EQ(callNames(b.sounds), std::vector<std::string>{"stop 0"}) << "frame " << frame;
        ASSERT_FALSE(Yarn_bgmLoaded());
        EXPECT_EQ(p.frameCount, before + 1);
        highest = std::min(highest, p.position.y);
    }
    // The hop starts at -4 and gravity takes 0.2 a frame, so the body rises 3.8 + 3.6 + ... + 0.2
    // = 38 px in 19 frames and is down again long before frame 120.
    EXPECT_LT(highest, yAtDeath - 30.0f);  // the hop, then the fall
    EXPECT_EQ(p.position.y, 320.0f);       // back on the spikes, no further hit
    EXPECT_EQ(p.life, 2);
    EXPECT_EQ(p.direction, 0);
    EXPECT_NEAR(p.velocity.x, 0.0f, 0.05f);
    EXPECT_EQ(b.game->getNext(), 0);

    b.input.keys[YarnKeyZ] = true;
    b.step();
    EXPECT_EQ(b.game->getNext(), 1);
    EXPECT_EQ(p.state, Dead);
}
