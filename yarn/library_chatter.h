// The libraries under SDL write their own diagnostics to standard error while
// SDL starts: ALSA's "ALSA lib ..." lines when no sound card answers, and
// libwayland's "error: XDG_RUNTIME_DIR is invalid ..." when SDL looks for a
// Wayland display in a session without a runtime folder. They say nothing
// the failure's one line does not, and come before it, so the calls that
// start those libraries run with standard error pointed at /dev/null.
#pragma once

namespace yarn_detail {

// While one lives, file descriptor 2 is /dev/null; the destructor puts the
// old one back. When 2 is closed or /dev/null cannot be opened, nothing
// changes. Libraries that write later, from their own threads, still speak.
class LibraryChatterMuted {
public:
    LibraryChatterMuted();
    ~LibraryChatterMuted();
    LibraryChatterMuted(const LibraryChatterMuted&) = delete;
    LibraryChatterMuted& operator=(const LibraryChatterMuted&) = delete;

private:
    int savedError = -1;
};

// Runs CALL with the libraries' chatter muted and gives its result. Called
// by Yarn_init around SDL_Init and Mix_OpenAudio.
template <typename Call>
auto withoutLibraryChatter(Call call)
{
    const LibraryChatterMuted muted;
    return call();
}

}  // namespace yarn_detail
