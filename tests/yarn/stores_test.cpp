// The keyed stores of pictures and sound effects: duplicate and missing keys,
// exact key comparison, and the texts of files that cannot be loaded.
#include "tests/support/fixture.h"
#include "tests/yarn/checks.h"
#include "yarn/yarn.h"
#include "yarn/yarn_seams.h"

#include <gtest/gtest.h>

using namespace testing_support;
using checks::failureText;

namespace {

// Gives each test a started Yarn, a red and a blue picture and one effect file, with nothing
// stored under a key yet. The pictures differ in colour so that a drawn pixel tells which file a
// key holds.
class Stores : public ::testing::Test {
protected:
    void SetUp() override
    {
        startYarn();
        writeBmp24("red.bmp", 4, 4, [](int, int) -> Rgb { return 0xC00000; });
        writeBmp24("blue.bmp", 4, 4, [](int, int) -> Rgb { return 0x0000C0; });
        writeWav("a.wav", 40);
    }

    // The colour that drawing the picture at (0, 0) puts at (1, 1).
    static std::int64_t drawn(const char* key)
    {
        // White goes everywhere first, so a draw that puts nothing there reads 0xFFFFFF and
        // matches neither picture.
        Yarn_fillRect(0, 0, 0, 0, 255, 255, 255);
        Yarn_draw(key, 0, 0, 0, 0, 0, 0);
        return Yarn_readPixel(1, 1);
    }
    // Members are destroyed in reverse order, so quit goes while dir still exists; keep them in
    // this order.
    ScratchDir dir;
    checks::QuitMediaAtEnd quit;
};

TEST_F(Stores, SecondPictureUnderAKeyIsRefusedAndFirstStays)
{
    Yarn_loadBMP("k", "red.bmp", -2, 0, 0);
    EXPECT_EQ(failureText([] { Yarn_loadBMP("k", "blue.bmp", -2, 0, 0); }),
              "Yarn_loadBMP: Has exist key: k");
    // The key is checked before the file: a missing file under it says so too.
    EXPECT_EQ(failureText([] { Yarn_loadBMP("k", "none.bmp", -2, 0, 0); }),
              "Yarn_loadBMP: Has exist key: k");
    // 0xC00000 is red.bmp; had a refused load replaced the entry, this would read 0x0000C0.
    EXPECT_EQ(drawn("k"), 0xC00000);
}

TEST_F(Stores, PictureKeysAreCaseSensitive)
{
    Yarn_loadBMP("msg", "red.bmp", -2, 0, 0);
    // An unknown key gets the same wording as a duplicate one; the function name in front tells
    // the two apart.
    EXPECT_EQ(failureText([] { Yarn_draw("Msg", 0, 0, 0, 0, 0, 0); }),
              "Yarn_draw: Has exist key: Msg");
    EXPECT_EQ(failureText([] { Yarn_draw("msg ", 0, 0, 0, 0, 0, 0); }),
              "Yarn_draw: Has exist key: msg ");
    // This load would raise if keys were folded to one case, since msg is already taken.
    Yarn_loadBMP("MSG", "blue.bmp", -2, 0, 0);
    EXPECT_EQ(drawn("msg"), 0xC00000);
    EXPECT_EQ(drawn("MSG"), 0x0000C0);
}

TEST_F(Stores, MissingPictureFileRaisesSdlReasonAndStoresNothing)
{
    EXPECT_EQ(failureText([] { Yarn_loadBMP("k", "resource/image/none.bmp", -1, 0, 0); }),
              "Yarn_loadBMP: Couldn't open resource/image/none.bmp");
    EXPECT_FALSE(Yarn_hasImage("k"));
    // The key is still free.
    Yarn_loadBMP("k", "blue.bmp", -2, 0, 0);
    EXPECT_EQ(drawn("k"), 0x0000C0);
}

TEST_F(Stores, UndecodablePictureRaisesTheLoadersText)
{
    writeFile("junk.bmp", "this is no picture");
    const std::string text = failureText([] { Yarn_loadBMP("k", "junk.bmp", -1, 0, 0); });
    // With position 0, rfind can match only at the very start, so this is a starts-with test. The
    // next check asks for some reason after the prefix without fixing its wording.
    EXPECT_EQ(text.rfind("Yarn_loadBMP: ", 0), 0u) << text;
    EXPECT_GT(text.size(), std::string("Yarn_loadBMP: ").size()) << text;
    EXPECT_FALSE(Yarn_hasImage("k"));
}

TEST_F(Stores, SecondEffectUnderAKeyIsRefusedAndFirstStays)
{
    Yarn_loadWAV("jump", "a.wav");
    EXPECT_EQ(failureText([] { Yarn_loadWAV("jump", "a.wav"); }),
              "Yarn_loadWAV: Has exist key: jump");
    EXPECT_EQ(failureText([] { Yarn_loadWAV("jump", "none.wav"); }),
              "Yarn_loadWAV: Has exist key: jump");
    // failureText gives "(nothing raised)" for a call that completes, so the first effect is still
    // found after both refusals.
    EXPECT_EQ(failureText([] { Yarn_playWAV("jump", 0); }), "(nothing raised)");
}

TEST_F(Stores, PlayingAnUnknownEffectRaisesItsKey)
{
    Yarn_loadWAV("jump", "a.wav");
    EXPECT_EQ(failureText([] { Yarn_playWAV("Jump", 0); }), "Yarn_playWAV: Has exist key: Jump");
    EXPECT_EQ(failureText([] { Yarn_playWAV("", 0); }), "Yarn_playWAV: Has exist key: ");
}

TEST_F(Stores, SoundKeyMayEqualPictureKey)
{
    Yarn_loadBMP("msg", "red.bmp", -2, 0, 0);
    Yarn_loadWAV("msg", "a.wav");
    EXPECT_EQ(drawn("msg"), 0xC00000);
    EXPECT_EQ(failureText([] { Yarn_playWAV("msg", 0); }), "(nothing raised)");
    // And the other way round: a picture key is no effect.
    Yarn_loadBMP("only", "red.bmp", -2, 0, 0);
    EXPECT_EQ(failureText([] { Yarn_playWAV("only", 0); }), "Yarn_playWAV: Has exist key: only");
}

TEST_F(Stores, MissingEffectFileRaisesSdlReasonAndPath)
{
    // Unlike the picture loader's text, this one adds the path in brackets after SDL's reason, so
    // it appears twice.
    EXPECT_EQ(failureText([] { Yarn_loadWAV("k", "resource/sound/none.wav"); }),
              "Yarn_loadWAV: Couldn't open resource/sound/none.wav (resource/sound/none.wav)");
    EXPECT_FALSE(Yarn_hasSound("k"));
}

TEST_F(Stores, EffectsBeyondTheFreeChannelsAreDroppedSilently)
{
    Yarn_loadWAV("jump", "a.wav");
    for (int i = 0; i < 40; ++i)
        Yarn_playWAV("jump", 0);
    Yarn_playWAV("jump", -1);
    // SUCCEED checks nothing: the test passes when none of the 41 plays raises, because an
    // escaping exception fails a gtest test.
    SUCCEED();
}

}  // namespace
