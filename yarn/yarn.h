// Yarn: the media layer. Free functions over SDL and its mixer (SDL 1.2 on the
// desktop, SDL2 in the browser build) that own the window, the frame rhythm,
// input state, the keyed stores of pictures, sounds and font glyphs, the music
// stream and the log. The game includes this header and nothing of SDL.
//
// Every failure is raised as a YarnFailure whose what() is one line of text;
// nothing in the layer catches its own failures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

// The program's one failure object: an exception carrying one line of text.
class YarnFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// ---- Life cycle, log and frame rhythm ------------------------------------

// Which video and audio drivers SDL starts with.
enum class YarnDrivers {
    Platform,  // the platform's own: the desktop's window and sound device, the page's canvas
    Headless,  // SDL's dummy drivers, unless the environment names drivers: no window, no device
};

struct YarnPictureSize {
    int width = 0;
    int height = 0;
};

// What the game tells the media layer at start-up.
struct YarnStart {
    std::string_view caption;
    int width = 0;  // the window surface, in pixels
    int height = 0;
    bool fullScreen = false;
    YarnDrivers drivers = YarnDrivers::Platform;
    // The largest picture the game ships. Yarn_loadBMP refuses a picture
    // wider or taller than twice that, so a redrawn one has room to grow
    // while a header claiming a huge picture never reaches the decoder.
    YarnPictureSize largestPicture;
};

// Called once by the game's main routine. Starts SDL (video, audio, joystick;
// pads through SDL's controller mappings) on the drivers asked for, refuses a
// display no one can see, opens the window at the desktop's whole-number
// scale with its caption and icon, makes the scratch surface used by the
// full-screen switch, opens the audio device, empties the log file ("run.log"
// unless a tool set another or none, yarn_seams.h), opens joystick 0 and
// loads the bitmap font. A second call does nothing.
void Yarn_init(const YarnStart& start);

// Called once by the main routine when the run ends, whatever happened: closes
// the joystick, halts and frees sound and music, closes audio, quits SDL.
// Safe after a start-up that stopped early. Pictures and glyphs are kept.
void Yarn_quit();

// Called by the main routine with the failure that ended the run: writes its
// text and a line feed to standard output, then appends the same line to
// the log file. A failure to append is raised as a file failure.
void Yarn_log(const std::exception& failure);

// Called every frame after the scene step: shows the frame just drawn.
void Yarn_flip();

// The text of the failure that ends a run the player quit. The installed
// launcher tells a quit from a failure by it (the build reads it from here).
constexpr const char* kYarnQuitText = "dYarn system quit.";

// Called every frame after the flip. Sleeps in 1 ms steps until periodMs have
// passed since the end of the previous wait (a late frame is not made up),
// samples keys and joystick, drains window events and acts on the hot keys
// F5, F9, F10, F12. Raises kYarnQuitText when the window was closed or Escape
// is held.
void Yarn_wait(std::uint32_t periodMs);

// F9: switches between window and full screen, keeping the picture.
void Yarn_toggleFullScreen();
// F10: hides the mouse cursor when shown, shows it when hidden.
void Yarn_toggleCursor();

// ---- Input state, sampled once per frame by Yarn_wait ----------------------

// Number of SDL 1.2 key codes; a key code indexes the key tables.
constexpr int KEY_COUNT = 323;
// A stick direction counts as held only beyond this value (strictly).
constexpr int AXIS_THRESHOLD = 26214;

// Key down at the latest sampling; false for a code outside 0..322.
bool Yarn_keyDown(int code);
// Key down at the latest sampling and up at the one before.
bool Yarn_keyPushed(int code);
// Joystick button down; false with no joystick or a number out of range.
bool Yarn_joyButtonDown(int button);
bool Yarn_joyButtonPushed(int button);
// The directions of the stick or the d-pad, which steers as the stick does.
enum YarnStickDirection : int { YarnStickUp = 0, YarnStickDown = 1, YarnStickRight = 2, YarnStickLeft = 3 };
// A YarnStickDirection held; false for any other value.
bool Yarn_joyDirDown(int direction);
bool Yarn_joyDirPushed(int direction);

// ---- Pictures and drawing onto the window ---------------------------------

// Loads a BMP under a key. red -1 keys out the colour of the top-left pixel,
// red >= 0 keys out (red, green, blue), red below -1 sets no colour key.
// Raises "Yarn_loadBMP: Has exist key: KEY" for a key already stored.
void Yarn_loadBMP(std::string_view key, std::string_view file, int red, int green, int blue);

// Copies the rectangle (sx, sy, sw, sh) of a stored picture to window (x, y);
// sw or sh 0 means the whole picture size. Parts of the source outside the
// picture are cut off and the rest lands where it would have landed uncut.
// Raises "Yarn_draw: Has exist key: KEY" for a key not stored.
void Yarn_draw(std::string_view key, int x, int y, int sx, int sy, int sw, int sh);

// Fills a window rectangle; w and h both 0 mean the window size.
void Yarn_fillRect(int x, int y, int w, int h, int red, int green, int blue);

// ---- Sound effects and music ---------------------------------------------

// Called by the resource table at start for every effect (before Yarn_init,
// prepareEffects) and tune (after the effects are loaded): starts reading,
// checking and decoding the file in full (in a helper process) in the
// background, so that the files are decoded side by side and while SDL
// starts. The later
// Yarn_loadWAV or Yarn_playBgm of the file takes that verdict, and raises
// its failure then; without a prepare they do the same work themselves.
void Yarn_prepareWAV(std::string_view file);
void Yarn_prepareBgm(std::string_view file);
// Loads a WAV effect under a key (a separate store from the pictures).
void Yarn_loadWAV(std::string_view key, std::string_view file);
// Plays an effect on the first free channel; no free channel is no error.
void Yarn_playWAV(std::string_view key, int loops);
// Replaces the one music stream by the file and starts it (-1 loops for ever).
void Yarn_playBgm(std::string_view file, int loops, int fadeInMs);
// Fades the music out over fadeOutMs, or halts and releases it for 0 or less.
void Yarn_stopBgm(int fadeOutMs);

// ---- Text files -------------------------------------------------------------

// What Yarn_readTextFile read: at most the bytes asked for, and whether the
// file goes on beyond them.
struct YarnTextFile {
    std::string bytes;
    bool tooLong = false;
};

// Called by the map loader. Reads a regular file as it is, but never more
// than largest bytes of it: a huge file, or a link to an endless device, costs
// no more than that. Needs no Yarn_init. Raises "FILE: reason" for a file
// that cannot be opened or read, or is no regular file (a FIFO, a device, a
// folder).
YarnTextFile Yarn_readTextFile(std::string_view file, std::size_t largest);

// ---- Bitmap font -----------------------------------------------------------

// Called by Yarn_init: loads the "*.bmp" files in resource/font as the glyphs
// of the character codes their names start with, codes 0..127 only (the ones
// Yarn_drawText draws), one file per code: "48.bmp" before any other name for
// 48, else the first name in byte order. A missing folder is no error.
void loadFont();
// Draws bytes 0..127 of text from pen (x, y) with the given opacity; a space
// advances 9 pixels, a glyph its own width, anything else nothing.
void Yarn_drawText(std::string_view text, int x, int y, int alpha);
