// The browser's side of yarn/sdl2/host.h: the page's canvas, its life cycle,
// the Fullscreen API, downloads and a frame wait that yields to the page.
#include "yarn/internal.h"
#include "yarn/sdl2/host.h"

#include <emscripten.h>

// Tells the page about each frame shown, so that it can count and time them.
EM_JS(void, yarn_frame_shown, (int frame), {
    if (Module['onQuorvixFrame'])
        Module['onQuorvixFrame'](frame);
});

// The Fullscreen API on the page's choice of element (the canvas unless it
// names another). A key press counts as the user's gesture
// for a few seconds, so the request made in the next frame wait is allowed.
EM_JS(void, yarn_toggle_fullscreen, (), {
    if (typeof document === 'undefined')
        return;
    if (document.fullscreenElement) {
        document.exitFullscreen().catch(function() {});
        return;
    }
    var target = Module['fullscreenElement'] || Module['canvas'];
    if (target && target.requestFullscreen)
        target.requestFullscreen().catch(function() {});
});

// Hands a file of the module's file system to the player as a download.
EM_JS(void, yarn_download, (const char* file), {
    if (typeof document === 'undefined')
        return;
    var name = UTF8ToString(file);
    var url = URL.createObjectURL(new Blob([FS.readFile(name)], {type: 'image/bmp'}));
    var link = document.createElement('a');
    link.href = url;
    link.download = name;
    link.style.display = 'none';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(url); }, 10000);
});

// The page's life cycle: while the page is hidden (another tab, a minimised
// window, a locked phone), frozen by the browser or held by the page (its
// player is away: web/page.js calls yarnLife.hold), the frame wait does not
// end and the sound device is suspended, so the game and its music stop at
// the same frame. Shown again, the sound goes on and the wait ends at once;
// the pacing never makes up a late frame, so play goes on from the frame it
// stopped at, with no burst of frames.
EM_JS(void, yarn_follow_page_life, (), {
    if (typeof document === 'undefined' || Module['yarnLife'])
        return;
    var life = {frozen: false, held: false, waiting: null, suspendedSound: null};
    Module['yarnLife'] = life;
    life.paused = function() { return document.hidden || life.frozen || life.held; };
    life.hold = function(on) { life.held = !!on; update(); };
    function update() {
        var sdl = Module['SDL2'];
        var context = sdl && sdl.audioContext;
        if (life.paused()) {
            if (context && context.state === 'running' && !life.suspendedSound) {
                life.suspendedSound = context;
                context.suspend();
            }
            return;
        }
        if (life.suspendedSound) {
            // A run may end (and SDL close the context) before it resumes.
            life.suspendedSound.resume().catch(function() {});
            life.suspendedSound = null;
        }
        var waiting = life.waiting;
        life.waiting = null;
        if (waiting)
            waiting();
    }
    document.addEventListener('visibilitychange', update);
    document.addEventListener('freeze', function() { life.frozen = true; update(); });
    document.addEventListener('resume', function() { life.frozen = false; update(); });
});

// One step of the frame wait, resumed through ASYNCIFY. A browser's timers
// are coarse for this: one started from inside another timer's callback
// (where the frame loop always runs) is held to 4 ms or more, and even an
// unheld 1 ms timer often wakes a millisecond late, so 1 ms steps would end
// many frames a tick late. Far from the frame's end the step sleeps on one
// timer until 2 ms before it, started from a message task so that it is not
// held; in the last 2 ms it only yields to the page (a message task, a few
// microseconds), so the wait ends in the very millisecond the frame ends.
// While the page is paused the step waits for it to be shown again. The run's
// end (exit) unwinds through the resumed step as an ExitStatus: that is how
// the runtime stops, not an error of the page.
EM_JS(void, yarn_wait_step, (int remainingMs), {
    Asyncify.handleSleep(function(wakeUp) {
        function resume() {
            try {
                wakeUp();
            } catch (error) {
                if (!(error instanceof ExitStatus))
                    throw error;
            }
        }
        var life = Module['yarnLife'];
        function wake() {
            if (life && life.paused())
                life.waiting = resume;
            else
                resume();
        }
        if (typeof MessageChannel === 'undefined') {
            setTimeout(wake, 1);
            return;
        }
        if (!Module['yarnWaitChannel'])
            Module['yarnWaitChannel'] = new MessageChannel();
        var channel = Module['yarnWaitChannel'];
        channel.port1.onmessage = remainingMs > 2
            ? function() { setTimeout(wake, remainingMs - 2); }
            : wake;
        channel.port2.postMessage(0);
    });
});

// The page's quit button: the next frame wait ends the run with
// "dYarn system quit.", as closing the desktop window does.
extern "C" EMSCRIPTEN_KEEPALIVE void quorvix_request_quit()
{
    yarn_detail::requestQuit();
}

namespace yarn_host {

void beforeWindow()
{
    // SDL would sleep through ASYNCIFY after every flip to let the browser
    // show the frame; the frame wait already gives the browser its turn, and
    // a second unwinding of the stack each frame costs time for nothing.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
}

// The page scales the canvas itself.
int windowScale()
{
    return 1;
}

void windowOpened(SDL_Window*)
{
    yarn_follow_page_life();
}

void frameShown(int frame)
{
    yarn_frame_shown(frame);
}

void toggleFullScreen(SDL_Window*)
{
    yarn_toggle_fullscreen();
}

void screenshotSaved(const char* file)
{
    yarn_download(file);
}

void waitStep(std::uint32_t remainingMs)
{
    yarn_wait_step(int(remainingMs));
}

}  // namespace yarn_host
