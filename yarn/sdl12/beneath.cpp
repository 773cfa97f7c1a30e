// The few SDL2 and Xlib calls the desktop flavour needs, looked up by name in
// the libraries already loaded, declared here from the arguments they take.
#include "yarn/sdl12/beneath.h"

#include <cstdint>
#include <cstdlib>

#include <dlfcn.h>

namespace {

// A library of this process, or null when it is not loaded. Kept open: the
// functions found in it are called for the whole run.
void* loaded(const char* name)
{
    return dlopen(name, RTLD_NOW | RTLD_NOLOAD);
}

template <typename F>
F find(void* library, const char* name)
{
    return library ? reinterpret_cast<F>(dlsym(library, name)) : nullptr;
}

// Looked for again until found: SDL loads Xlib only when its X11 driver starts.
void* sdl2()
{
    static void* library = nullptr;
    if (!library)
        library = loaded("libSDL2-2.0.so.0");
    return library;
}

void* xlib()
{
    static void* library = nullptr;
    if (!library)
        library = loaded("libX11.so.6");
    return library;
}

// A connection of our own to the X display of DISPLAY, for questions about
// the server; closed again at the end of the scope.
class XConnection {
public:
    XConnection()
    {
        using Open = void* (*)(const char*);
        if (const auto open = find<Open>(xlib(), "XOpenDisplay"))
            display_ = open(nullptr);
    }
    ~XConnection()
    {
        using Close = int (*)(void*);
        if (const auto close = find<Close>(xlib(), "XCloseDisplay"); close && display_)
            close(display_);
    }
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;
    void* display() const { return display_; }

private:
    void* display_ = nullptr;
};

// The SDL2 window sdl12-compat shows the screen in.
void* shownWindow()
{
    using GetWindow = void* (*)();
    const auto window = find<GetWindow>(loaded("libSDL-1.2.so.0"), "SDL12COMPAT_GetWindow");
    return window ? window() : nullptr;
}

void (*lostHandler)() = nullptr;
using IoHandler = int (*)(void* display);

extern "C" int displayLost(void*)
{
    if (lostHandler)
        lostHandler();
    // Ends the process at once, as Xlib would: nothing is left to show on,
    // and shutting SDL down would only talk to the lost display again.
    std::_Exit(1);
}

}  // namespace

namespace yarn_beneath {

int padCount()
{
    using Count = int (*)();
    static Count count = nullptr;
    if (!count)
        count = find<Count>(sdl2(), "SDL_NumJoysticks");
    return count ? count() : -1;
}

void scaleByWholeNumbers()
{
    using GetRenderer = void* (*)(void* window);
    using SetIntegerScale = int (*)(void* renderer, int enable);
    const auto renderer = find<GetRenderer>(sdl2(), "SDL_GetRenderer");
    const auto integer = find<SetIntegerScale>(sdl2(), "SDL_RenderSetIntegerScale");
    void* shown = shownWindow();
    if (!renderer || !integer || !shown)
        return;
    if (void* drawing = renderer(shown))
        integer(drawing, 1);
}

bool windowPlace(WindowPlace& place)
{
    using GetPosition = void (*)(void*, int*, int*);
    using GetBorders = int (*)(void*, int*, int*, int*, int*);
    const auto position = find<GetPosition>(sdl2(), "SDL_GetWindowPosition");
    const auto borders = find<GetBorders>(sdl2(), "SDL_GetWindowBordersSize");
    void* window = shownWindow();
    if (!position || !borders || !window)
        return false;
    position(window, &place.x, &place.y);
    place.left = place.top = 0;
    borders(window, &place.top, &place.left, nullptr, nullptr);
    return true;
}

void placeWindow(int x, int y)
{
    using SetPosition = void (*)(void*, int, int);
    const auto position = find<SetPosition>(sdl2(), "SDL_SetWindowPosition");
    if (void* window = shownWindow(); position && window)
        position(window, x, y);
}

std::string openGlRenderer()
{
    using CreateWindow = void* (*)(const char*, int, int, int, int, std::uint32_t);
    using DestroyWindow = void (*)(void*);
    using CreateContext = void* (*)(void*);
    using DeleteContext = void (*)(void*);
    using GetProcAddress = void* (*)(const char*);
    using GetString = const unsigned char* (*)(unsigned);
    const auto createWindow = find<CreateWindow>(sdl2(), "SDL_CreateWindow");
    const auto destroyWindow = find<DestroyWindow>(sdl2(), "SDL_DestroyWindow");
    const auto createContext = find<CreateContext>(sdl2(), "SDL_GL_CreateContext");
    const auto deleteContext = find<DeleteContext>(sdl2(), "SDL_GL_DeleteContext");
    const auto procAddress = find<GetProcAddress>(sdl2(), "SDL_GL_GetProcAddress");
    if (!createWindow || !destroyWindow || !createContext || !deleteContext || !procAddress)
        return "";
    constexpr std::uint32_t kOpenGlHidden = 0x2 | 0x8;  // SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN
    constexpr unsigned kGlRenderer = 0x1F01;            // GL_RENDERER
    std::string name;
    if (void* probe = createWindow("", 0, 0, 1, 1, kOpenGlHidden)) {
        if (void* context = createContext(probe)) {
            const auto getString = reinterpret_cast<GetString>(procAddress("glGetString"));
            if (const unsigned char* text = getString ? getString(kGlRenderer) : nullptr)
                name = reinterpret_cast<const char*>(text);
            deleteContext(context);
        }
        destroyWindow(probe);
    }
    return name;
}

std::vector<std::string> renderDriverNames()
{
    // SDL2's SDL_RendererInfo, of which only the name is read.
    struct RendererInfo {
        const char* name;
        std::uint32_t flags;
        std::uint32_t formatCount;
        std::uint32_t formats[16];
        int widest, tallest;
    };
    using Count = int (*)();
    using Info = int (*)(int, RendererInfo*);
    const auto count = find<Count>(sdl2(), "SDL_GetNumRenderDrivers");
    const auto info = find<Info>(sdl2(), "SDL_GetRenderDriverInfo");
    std::vector<std::string> names;
    for (int i = 0; count && info && i < count(); ++i) {
        RendererInfo driver{};
        if (info(i, &driver) == 0 && driver.name)
            names.emplace_back(driver.name);
    }
    return names;
}

bool windowManagerRuns()
{
    using Root = unsigned long (*)(void*);
    using Intern = unsigned long (*)(void*, const char*, int);
    using GetProperty = int (*)(void*, unsigned long, unsigned long, long, long, int,
                                unsigned long, unsigned long*, int*, unsigned long*,
                                unsigned long*, unsigned char**);
    using Free = int (*)(void*);
    const auto root = find<Root>(xlib(), "XDefaultRootWindow");
    const auto intern = find<Intern>(xlib(), "XInternAtom");
    const auto property = find<GetProperty>(xlib(), "XGetWindowProperty");
    const auto release = find<Free>(xlib(), "XFree");
    const XConnection x;
    if (!root || !intern || !property || !release || !x.display())
        return true;
    // A window manager names itself on the root window.
    constexpr unsigned long kWindowType = 33;  // XA_WINDOW
    const unsigned long check = intern(x.display(), "_NET_SUPPORTING_WM_CHECK", 1);
    unsigned long type = 0, items = 0, after = 0;
    int format = 0;
    unsigned char* data = nullptr;
    const bool named = check != 0 &&
                       property(x.display(), root(x.display()), check, 0, 1, 0, kWindowType, &type,
                                &format, &items, &after, &data) == 0 &&
                       items > 0;
    if (data)
        release(data);
    return named;
}

bool directRendering()
{
    using QueryExtension = int (*)(void*, const char*, int*, int*, int*);
    const auto query = find<QueryExtension>(xlib(), "XQueryExtension");
    const XConnection x;
    if (!query || !x.display())
        return true;
    for (const char* extension : {"DRI3", "DRI2", "NV-GLX"}) {
        int opcode = 0, event = 0, error = 0;
        if (query(x.display(), extension, &opcode, &event, &error))
            return true;
    }
    return false;
}

void onDisplayLost(void (*handler)())
{
    using SetIoHandler = IoHandler (*)(IoHandler);
    const auto set = find<SetIoHandler>(xlib(), "XSetIOErrorHandler");
    if (!set)
        return;
    lostHandler = handler;
    set(displayLost);
}

}  // namespace yarn_beneath
