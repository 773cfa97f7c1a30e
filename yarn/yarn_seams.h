// Seams of the media layer for tests and developer tools. The shipped game
// uses none of them: it reads SDL alone, and its start-up (startGame) only
// names the log file here. Tests and the headless tools replace the input
// source and the clock, watch the sound calls and read back the window
// surface, all without an X server.
#pragma once

#include "yarn/yarn.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The window icon Yarn_init sets, and the folder of the font's glyphs
// (artgen writes both).
constexpr const char* kYarnIconFile = "resource/yarn.bmp";
constexpr const char* kYarnFontFolder = "resource/font";

// The log file Yarn_init empties and Yarn_log appends to, in the working
// folder: kYarnLogFile unless set. An empty name means no log file at all, so
// a developer tool run in a player's folder leaves the player's log alone;
// Yarn_log then writes to standard output only. The installed launcher reads
// the run's line from it (the build reads the name from here).
constexpr const char* kYarnLogFile = "run.log";
void Yarn_setLogFile(std::string file);

// Where the sampling step reads key, button and axis states from.
class YarnInputSource {
public:
    virtual ~YarnInputSource() = default;
    // Called at the start of every sampling, before any state is read.
    virtual void update() {}
    // Whether the key with this SDL 1.2 code (0..322) is down.
    virtual bool keyDown(int code) = 0;
    // All KEY_COUNT key states at once, for a source that holds them in a
    // table (read in place of keyDown for every code), or null.
    virtual const bool* keyTable() { return nullptr; }
    // Whether a joystick is attached, its button count, and its states.
    virtual bool hasJoystick() = 0;
    virtual int buttonCount() = 0;
    virtual bool buttonDown(int button) = 0;
    virtual std::int16_t axis(int axis) = 0;
    // The d-pad as YarnDpad bits; a source without one reads centred.
    virtual std::uint8_t dpad() { return 0; }
};

// Bits of a d-pad reading; the same values as SDL's hat bits.
enum YarnDpad : std::uint8_t { DpadUp = 1, DpadRight = 2, DpadDown = 4, DpadLeft = 8 };

// An input source whose states a test or tool sets by hand between frames.
class YarnManualInput : public YarnInputSource {
public:
    bool keys[KEY_COUNT] = {};
    bool joystick = false;
    std::vector<bool> buttons;
    std::int16_t axes[2] = {0, 0};
    std::uint8_t dpadBits = 0;

    bool keyDown(int code) override { return code >= 0 && code < KEY_COUNT && keys[code]; }
    const bool* keyTable() override { return keys; }
    bool hasJoystick() override { return joystick; }
    int buttonCount() override { return joystick ? static_cast<int>(buttons.size()) : 0; }
    bool buttonDown(int button) override
    {
        return button >= 0 && button < static_cast<int>(buttons.size()) && buttons[button];
    }
    std::int16_t axis(int a) override { return (a == 0 || a == 1) ? axes[a] : 0; }
    std::uint8_t dpad() override { return dpadBits; }
};

// Replaces the input source; nullptr goes back to SDL. The button tables are
// remade for the new source's button count, all released.
void Yarn_setInputSource(YarnInputSource* source);

// The sampling step of Yarn_wait alone: copies the key, button and stick
// states into their "before" tables and reads new ones from the input source.
// For tools that step the game without pacing or window events.
void Yarn_sampleInput();

// The clock the frame pacing reads and sleeps through.
class YarnClock {
public:
    virtual ~YarnClock() = default;
    virtual std::uint32_t ticks() = 0;
    virtual void delay(std::uint32_t ms) = 0;
    // One step of the frame wait, remainingMs (1..9999) before the frame's
    // end; the wait reads ticks() again after it. A 1 ms delay, unless the
    // clock can sleep closer to the end knowing it.
    virtual void waitStep(std::uint32_t remainingMs)
    {
        (void)remainingMs;
        delay(1);
    }
};

// A clock that only moves when it is told to: delay() advances it at once, so
// a paced loop runs as fast as the machine allows.
class YarnManualClock : public YarnClock {
public:
    std::uint32_t now = 1000;
    std::vector<std::uint32_t> delays;  // every delay asked for, in order
    bool recordDelays = false;
    std::uint32_t ticks() override { return now; }
    void delay(std::uint32_t ms) override
    {
        if (recordDelays)
            delays.push_back(ms);
        now += ms;
    }
};

// Replaces the pacing clock; nullptr goes back to SDL's ticks and delay.
void Yarn_setClock(YarnClock* clock);

// One sound call of the game, as the media layer received it.
struct YarnSoundCall {
    enum Kind { Wav, BgmPlay, BgmStop } kind;
    std::string name;  // effect key or music file; empty for a stop
    int value;         // loops for Wav and BgmPlay, fade-out ms for BgmStop
};
// Called for every Yarn_playWAV, Yarn_playBgm and Yarn_stopBgm, before it acts.
void Yarn_setSoundObserver(std::function<void(const YarnSoundCall&)> observer);

// Whether music is loaded (currentBgm) and whether SDL_mixer is playing it.
bool Yarn_bgmLoaded();
bool Yarn_bgmPlaying();
// Whether SDL_mixer is fading the music out right now.
bool Yarn_bgmFadingOut();

// The window surface, read back: pixel (x, y) as 0xRRGGBB, or -1 outside.
std::int64_t Yarn_readPixel(int x, int y);
// Saves the window surface as a BMP file; false when the save fails.
bool Yarn_saveScreen(const std::string& file);
// Window surface size in pixels.
int Yarn_screenWidth();
int Yarn_screenHeight();
// Whether the mouse cursor is shown.
bool Yarn_cursorShown();
// The button count read when the joystick was opened (0 without one).
int Yarn_buttonCount();
// Whether the stores hold a key (for asset checks).
bool Yarn_hasImage(std::string_view key);
bool Yarn_hasSound(std::string_view key);
// Number of glyphs in the font store and whether one is there for a code.
int Yarn_glyphCount();
bool Yarn_hasGlyph(int code);
// One copy or fill as the media layer handed it to SDL, after the cut to the
// picture: for benchmarks that replay a frame's blits straight to SDL.
struct YarnDrawCall {
    bool fill;
    void* picture;    // the stored picture (an SDL surface); null for a fill
    const char* key;  // its key in the picture store; "" for a fill
    int sx, sy, w, h;  // source rectangle (the fill's size for a fill)
    int x, y;          // window position
    std::uint32_t colour;  // the fill's mapped pixel value
};
// Appends every later Yarn_draw and Yarn_fillRect to calls; nullptr stops it.
void Yarn_setDrawRecorder(std::vector<YarnDrawCall>* calls);

// Size of a stored picture; false when the key is not stored.
bool Yarn_imageSize(std::string_view key, int& width, int& height);
