// A test bench for the game's own objects: the media layer started headless on
// the fixture's resources, input set by hand, every sound call recorded, and
// (for play) a real GameMain on a small map written by the test.
//
// One bench per test case: the media layer starts once per process.
#pragma once

#include "dir_ovir/flow/resources.h"
#include "dir_ovir/player/player.h"
#include "dir_ovir/player/player_data.h"
#include "dir_ovir/scenes/game_main.h"
#include "dir_ovir/world/field.h"
#include "tests/support/fixture.h"
#include "yarn/yarn.h"
#include "yarn/yarn_keys.h"
#include "yarn/yarn_seams.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bench {

constexpr std::int64_t kWhite = 0xFFFFFF;
constexpr std::int64_t kBlack = 0x000000;

// A map as rows of characters, edited by cell and written as CR LF lines.
class MapText {
public:
    // A box of w x h cells: solid 'U' border, open air inside.
    MapText(int w, int h)
    {
        for (int y = 0; y < h; ++y) {
            std::string row(std::size_t(w), ' ');
            if (y == 0 || y == h - 1)
                row.assign(std::size_t(w), 'U');
            row.front() = 'U';
            row.back() = 'U';
            rows_.push_back(row);
        }
    }
    explicit MapText(std::vector<std::string> rows) : rows_(std::move(rows)) {}

    char& at(int x, int y) { return rows_.at(std::size_t(y)).at(std::size_t(x)); }
    // Writes the characters of s from cell (x, y) rightwards.
    MapText& put(int x, int y, const std::string& s)
    {
        for (std::size_t i = 0; i < s.size(); ++i)
            at(x + int(i), y) = s[i];
        return *this;
    }
    std::string text() const
    {
        std::string lf;
        for (const std::string& row : rows_)
            lf += row + "\n";
        return testing_support::crlf(lf);
    }

private:
    std::vector<std::string> rows_;
};

// The media layer on the fixture's resources, with hand-set input and a log
// of the sound calls.
class MediaBench {
public:
    // beforeStart runs after the resources are written and before the media
    // layer starts (the font is loaded at start).
    explicit MediaBench(const std::string& mapText = "",
                        const std::function<void()>& beforeStart = {})
    {
        testing_support::writeTestResources(mapText);
        if (beforeStart)
            beforeStart();
        testing_support::startYarn();
        loadResources();
        Yarn_setInputSource(&input);
        Yarn_setSoundObserver([this](const YarnSoundCall& call) { sounds.push_back(call); });
    }
    virtual ~MediaBench()
    {
        Yarn_setSoundObserver(nullptr);
        Yarn_setInputSource(nullptr);
        Yarn_quit();
    }
    MediaBench(const MediaBench&) = delete;
    MediaBench& operator=(const MediaBench&) = delete;

    // All keys up, sampled twice: no key is down now or counts as pushed next.
    void releaseAll()
    {
        for (bool& key : input.keys)
            key = false;
        Yarn_sampleInput();
        Yarn_sampleInput();
    }
    // Sets the jump button so that the next sampling sees a new press, every
    // time it is called: z and space take turns.
    void pressJumpAnew()
    {
        const bool useZ = !input.keys[YarnKeyZ];
        input.keys[YarnKeyZ] = useZ;
        input.keys[YarnKeySpace] = !useZ;
    }
    void releaseJump()
    {
        input.keys[YarnKeyZ] = false;
        input.keys[YarnKeySpace] = false;
    }

    // The effect keys played since the last clearSounds, in order.
    std::vector<std::string> effects() const
    {
        std::vector<std::string> names;
        for (const YarnSoundCall& call : sounds) {
            if (call.kind == YarnSoundCall::Wav)
                names.push_back(call.name);
        }
        return names;
    }
    int count(YarnSoundCall::Kind kind) const
    {
        int n = 0;
        for (const YarnSoundCall& call : sounds)
            n += call.kind == kind ? 1 : 0;
        return n;
    }
    void clearSounds() { sounds.clear(); }

    static std::int64_t pixel(int x, int y) { return Yarn_readPixel(x, y); }

    YarnManualInput input;
    std::vector<YarnSoundCall> sounds;

private:
    testing_support::ScratchDir dir_;  // first built: everything is written into it
};

// A play scene on the map given, stepped one frame at a time.
class PlayBench : public MediaBench {
public:
    explicit PlayBench(const MapText& map) : MediaBench(map.text())
    {
        game = std::make_unique<GameMain>(data);
    }
    ~PlayBench() override { game.reset(); }

    Player& player() { return game->player; }
    Field& field() { return game->field; }

    // One frame of play with the keys as they are now: sampled, then moved.
    void step()
    {
        Yarn_sampleInput();
        game->move();
    }
    void steps(int n)
    {
        for (int i = 0; i < n; ++i)
            step();
    }
    // The scene's drawing: white, the map, the character and its display.
    void draw() { game->draw(); }

    // Puts the body at rest at (x, y) in the given state with full life and
    // no direction, keys released and nothing heard yet. The play time and
    // the record are left as they are.
    void place(float x, float y, PlayerState state = Playing)
    {
        Player& p = player();
        p.position = Vec2D(x, y);
        p.velocity = Vec2D(0.0f, 0.0f);
        p.state = state;
        p.stateTimer = 0;
        p.direction = 0;
        p.airJumps = 0;
        p.life = 1200;
        releaseAll();
        clearSounds();
    }
    void setTile(int x, int y, char c)
    {
        field().tiles[std::size_t(y * kFieldSize + x)] = tileCodeOf(static_cast<unsigned char>(c));
    }
    // The camera put on the body: the body is drawn at window (160, 120).
    void centreOnBody() { game->view.setPosition(player().position); }

    PlayerData data;
    std::unique_ptr<GameMain> game;
};

}  // namespace bench
