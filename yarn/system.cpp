// Start-up, shutdown, the log, the flip and the frame pacing with its hot keys.
#include "yarn/bmp_header.h"
#include "yarn/internal.h"
#include "yarn/library_chatter.h"
#include "yarn/platform.h"
#include "yarn/regular_file.h"
#include "yarn/sound_decode.h"
#include "yarn/system_calls.h"
#include "yarn/yarn.h"
#include "yarn/yarn_keys.h"
#include "yarn/yarn_seams.h"

#include <SDL_mixer.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace yarn_detail {
SDL_Surface* screen = nullptr;
int videoWidth = 0;
int videoHeight = 0;
PictureSize pictureLimit;
}  // namespace yarn_detail

using yarn_detail::screen;

namespace {

constexpr const char* kScreenshotFile = "screenshot.bmp";
// Waits longer than this are taken for a clock that went backwards.
constexpr std::uint32_t kLongestWaitMs = 9999;


bool initialised = false;
std::string logFile = kYarnLogFile;  // empty: no log file
bool audioOpen = false;
bool quitRequested = false;
std::uint32_t lastTick = 0;  // 0: no frame waited yet
// Headless runs start SDL on its dummy drivers, which show nothing and need
// no sound device; drivers the user named in the environment are kept.
void useDrivers(YarnDrivers drivers)
{
    if (drivers != YarnDrivers::Headless)
        return;
    yarn_detail::setEnvironmentDefault("SDL_VIDEODRIVER", "dummy");
    yarn_detail::setEnvironmentDefault("SDL_AUDIODRIVER", "dummy");
}

class SdlClock : public YarnClock {
public:
    std::uint32_t ticks() override { return SDL_GetTicks(); }
    void delay(std::uint32_t ms) override { SDL_Delay(ms); }
    void waitStep(std::uint32_t remainingMs) override { yarn_platform::waitStep(remainingMs); }
};
SdlClock sdlClock;
YarnClock* pacingClock = &sdlClock;

// The failure of a file operation: the file's name and the system's reason.
YarnFailure fileFailure(const char* file, int error)
{
    return YarnFailure(std::string(file) + ": " + std::strerror(error));
}

// The log is written only when it is a regular file: a FIFO in its place
// would block the game, and anything else is treated as a log that cannot
// be written.
YarnFailure logFailure(const yarn_detail::OpenedFile& log)
{
    return YarnFailure(logFile + ": " + log.failure);
}

void writeAll(std::FILE* out, const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), out);
}

// Whether the file holds a whole BMP of the screen's size.
bool wholeScreenPicture(const char* file)
{
    const yarn_detail::OpenedFile written = yarn_detail::openRegularForReading(file);
    if (written.fd < 0)
        return false;
    unsigned char header[yarn_detail::kBmpHeaderBytes];
    const std::size_t got = yarn_detail::readAt(written.fd, 0, header, sizeof header);
    close(written.fd);
    const yarn_detail::BmpHeader bmp = yarn_detail::readBmpHeader(header, got);
    const std::uint64_t needed = yarn_detail::bmpBytesNeeded(bmp);
    return bmp.width == screen->w && (bmp.height == screen->h || bmp.height == -screen->h) &&
           needed > 0 && needed <= written.size;
}

// Saves the screen as FILE.part beside the file and renames it into place only
// when the whole picture reached the disk, so a full disk never costs the
// player the earlier screenshot.
bool saveScreenSafely(const std::string& file)
{
    if (!screen)
        return false;
    const std::string part = file + ".part";
    yarn_detail::removeFile(part);  // a part left by a run that was killed mid-write
    const int fd = yarn_detail::createNewFile(part);
    if (fd < 0)
        return false;
    std::FILE* out = fdopen(fd, "wb");
    if (!out) {
        close(fd);
        yarn_detail::removeFile(part);
        return false;
    }
    SDL_RWops* stream = SDL_RWFromFP(out, SDL_FALSE);
    bool saved = stream && SDL_SaveBMP_RW(screen, stream, 1) == 0;
    saved = std::fflush(out) == 0 && yarn_detail::flushToDisk(fd) && saved;
    saved = std::fclose(out) == 0 && saved;
    saved = saved && wholeScreenPicture(part.c_str()) && yarn_detail::moveIntoPlace(part, file);
    if (!saved)
        yarn_detail::removeFile(part);
    return saved;
}

// F12: a failed screenshot is ignored; a saved one the browser hands over.
void saveScreenshot()
{
    if (saveScreenSafely(kScreenshotFile))
        yarn_platform::screenshotSaved(kScreenshotFile);
}

}  // namespace

void Yarn_setLogFile(std::string file)
{
    logFile = std::move(file);
}

void Yarn_setClock(YarnClock* replacement)
{
    pacingClock = replacement ? replacement : &sdlClock;
}

void Yarn_init(const YarnStart& start)
{
    if (initialised)
        return;
    const int width = start.width;
    const int height = start.height;
    yarn_detail::catchHangUp();
    useDrivers(start.drivers);
    yarn_detail::videoWidth = width;
    yarn_detail::videoHeight = height;
    yarn_detail::pictureLimit = yarn_detail::largestPicture(start.largestPicture);

    yarn_platform::keepPixelsSharp();
    yarn_platform::preferGameControllers();

    if (yarn_detail::withoutLibraryChatter(
            [] { return SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_JOYSTICK); }) < 0)
        throw YarnFailure("Yarn_init: Couldn't initialize SDL: " + yarn_platform::whyNoStart());
    yarn_platform::refuseInvisibleDisplay();
    yarn_platform::reportLostDisplay();
    yarn_platform::preferSoftwareRendererWithoutGpu();
    yarn_platform::scaleWindowToDesktop(width, height);

    screen = yarn_platform::openWindow(start.caption, width, height, start.fullScreen);

    // A missing, unreadable or refused icon leaves the platform's default icon.
    const yarn_detail::CheckedFile iconFile = yarn_detail::openPicture(kYarnIconFile, yarn_detail::kLargestIcon);
    if (SDL_Surface* icon = iconFile.in ? SDL_LoadBMP_RW(iconFile.in, 1) : nullptr) {
        yarn_platform::setIcon(icon);
        SDL_FreeSurface(icon);
    }

    yarn_platform::keepPictureThroughModeChanges(screen);

    if (yarn_detail::withoutLibraryChatter([] { return Mix_OpenAudio(yarn_detail::kRequestedMixer.rate, yarn_detail::kRequestedMixer.format,
                                                          yarn_detail::kRequestedMixer.channels, 1024); }) < 0)
        throw YarnFailure(std::string("Yarn_init: ") + SDL_GetError());
    audioOpen = true;

    if (!logFile.empty()) {
        const yarn_detail::OpenedFile log =
            yarn_detail::openRegularForWriting(logFile, yarn_detail::WriteMode::Truncate);
        if (log.fd < 0)
            throw logFailure(log);
        close(log.fd);
    }

    yarn_platform::keepUnknownPads();
    yarn_detail::openJoystick();
    loadFont();
    initialised = true;
}

void Yarn_quit()
{
    yarn_detail::closeJoystick();
    if (audioOpen) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        yarn_detail::releaseSounds();
        Mix_CloseAudio();
        audioOpen = false;
    }
    yarn_detail::forgetPreparedSounds();
    SDL_Quit();
}

void Yarn_log(const std::exception& failure)
{
    const std::string line = std::string(failure.what()) + "\n";
    writeAll(stdout, line);
    std::fflush(stdout);

    if (logFile.empty())
        return;
    const yarn_detail::OpenedFile log =
        yarn_detail::openRegularForWriting(logFile, yarn_detail::WriteMode::Append);
    if (log.fd < 0)
        throw logFailure(log);
    const bool written = yarn_detail::writeAll(log.fd, line.data(), line.size());
    const int error = errno;
    if (close(log.fd) != 0 || !written)
        throw fileFailure(logFile.c_str(), written ? errno : error);
}

void Yarn_flip()
{
    yarn_platform::flip(screen);
}

void Yarn_wait(std::uint32_t periodMs)
{
    if (lastTick == 0)
        lastTick = pacingClock->ticks();
    for (;;) {
        const std::uint32_t now = pacingClock->ticks();
        // Unsigned on purpose: a late frame wraps to a huge number.
        const std::uint32_t remaining = lastTick + periodMs - now;
        if (remaining >= 1 && remaining <= kLongestWaitMs) {
            pacingClock->waitStep(remaining);
            continue;
        }
        lastTick = now;
        break;
    }

    yarn_detail::sampleInput();

    // Keys are read from SDL's key state, which this draining updates for the
    // next frame's sampling; the presses among the events are latched for it
    // too, so that a press already released by then still counts.
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT)
            quitRequested = true;
        yarn_detail::noteInputEvent(event);
        yarn_platform::windowEvent(event);
    }
    yarn_detail::watchPads();
    yarn_platform::settleWindow();
    if (yarn_detail::hungUp())
        quitRequested = true;

    if (Yarn_keyPushed(YarnKeyF5))
        yarn_platform::minimise();
    if (Yarn_keyPushed(YarnKeyF9))
        Yarn_toggleFullScreen();
    if (Yarn_keyPushed(YarnKeyF10))
        Yarn_toggleCursor();
    if (Yarn_keyPushed(YarnKeyF12))
        saveScreenshot();
    if (Yarn_keyDown(YarnKeyEscape))
        quitRequested = true;

    if (quitRequested)
        throw YarnFailure(kYarnQuitText);
}

void yarn_detail::requestQuit()
{
    quitRequested = true;
}

void Yarn_toggleFullScreen()
{
    screen = yarn_platform::toggleFullScreen(screen);
}

void Yarn_toggleCursor()
{
    if (SDL_ShowCursor(SDL_QUERY) == 1)
        SDL_ShowCursor(SDL_DISABLE);
    else
        SDL_ShowCursor(SDL_ENABLE);
}

std::int64_t Yarn_readPixel(int x, int y)
{
    if (!screen || x < 0 || y < 0 || x >= screen->w || y >= screen->h)
        return -1;
    SDL_LockSurface(screen);
    const int bpp = screen->format->BytesPerPixel;
    const Uint8* p = static_cast<const Uint8*>(screen->pixels) + y * screen->pitch + x * bpp;
    Uint32 value = 0;
    switch (bpp) {
    case 1: value = *p; break;
    case 2: value = *reinterpret_cast<const Uint16*>(p); break;
    case 3: value = p[0] | (p[1] << 8) | (p[2] << 16); break;
    default: value = *reinterpret_cast<const Uint32*>(p); break;
    }
    SDL_UnlockSurface(screen);
    Uint8 r, g, b;
    SDL_GetRGB(value, screen->format, &r, &g, &b);
    return (std::int64_t(r) << 16) | (g << 8) | b;
}

bool Yarn_saveScreen(const std::string& file)
{
    return saveScreenSafely(file);
}

int Yarn_screenWidth()
{
    return screen ? screen->w : 0;
}

int Yarn_screenHeight()
{
    return screen ? screen->h : 0;
}

bool Yarn_cursorShown()
{
    return SDL_ShowCursor(SDL_QUERY) == 1;
}
