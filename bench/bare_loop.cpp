// The floor the game is measured against: a bare SDL 1.2 program that opens
// the same window and, every frame, issues exactly the fills and colour-keyed
// blits of a play frame (read from a list the frame probe writes), flips, and
// paces itself as the game does (1 ms sleeps up to 20 ms after the end of the
// previous wait). No stores, no game logic.
//   quorvix-bare-loop LIST FRAMES     (run where resource/ is; Escape quits)
//
// Built a second time as quorvix-bare-loop-mixer, linked with SDL_mixer: it
// also starts what the game cannot do without, SDL's audio and joystick
// subsystems and the audio device opened as the game opens it, and plays the
// music file given (the play scene's tune), so that the share of the mixer's
// libraries, the audio device and the music can be told apart from the game's.
//   quorvix-bare-loop-mixer LIST FRAMES [MUSIC]
#include "dir_ovir/flow/game_config.h"

#include <SDL.h>
#if BARE_LOOP_MIXER
#include <SDL_mixer.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Call {
    bool fill;
    SDL_Surface* sheet;
    SDL_Rect source, target;
    Uint32 colour;
};

SDL_Surface* loadSheet(const std::string& key)
{
    const std::string file = "resource/image/" + key + ".bmp";
    SDL_Surface* sheet = SDL_LoadBMP(file.c_str());
    if (!sheet) {
        std::fprintf(stderr, "%s\n", SDL_GetError());
        std::exit(1);
    }
    SDL_LockSurface(sheet);
    const Uint8* p = static_cast<const Uint8*>(sheet->pixels);
    Uint32 topLeft = 0;
    for (int i = 0; i < sheet->format->BytesPerPixel; ++i)
        topLeft |= Uint32(p[i]) << (8 * i);
    SDL_UnlockSurface(sheet);
    Uint8 r, g, b;
    SDL_GetRGB(topLeft, sheet->format, &r, &g, &b);
    SDL_SetColorKey(sheet, SDL_SRCCOLORKEY | SDL_RLEACCEL, SDL_MapRGB(sheet->format, r, g, b));
    return sheet;
}

std::vector<Call> readList(const char* file)
{
    std::FILE* in = std::fopen(file, "r");
    if (!in) {
        std::perror(file);
        std::exit(1);
    }
    SDL_Surface* sheets[3] = {loadSheet("tuk"), loadSheet("field"), loadSheet("msg")};
    const char* keys[3] = {"tuk", "field", "msg"};
    std::vector<Call> calls;
    char kind[16], key[16];
    while (std::fscanf(in, "%15s", kind) == 1) {
        Call call = {};
        int sx, sy, w, h, x, y;
        unsigned colour;
        if (std::strcmp(kind, "fill") == 0 &&
            std::fscanf(in, "%d %d %d %d %u", &x, &y, &w, &h, &colour) == 5) {
            call.fill = true;
            call.target = {Sint16(x), Sint16(y), Uint16(w), Uint16(h)};
            call.colour = colour;
        } else if (std::strcmp(kind, "blit") == 0 &&
                   std::fscanf(in, "%15s %d %d %d %d %d %d", key, &sx, &sy, &w, &h, &x, &y) == 7) {
            for (int i = 0; i < 3; ++i)
                if (std::strcmp(key, keys[i]) == 0)
                    call.sheet = sheets[i];
            call.source = {Sint16(sx), Sint16(sy), Uint16(w), Uint16(h)};
            call.target = {Sint16(x), Sint16(y), 0, 0};
        } else {
            std::fprintf(stderr, "%s: not a list of fills and blits\n", file);
            std::exit(1);
        }
        calls.push_back(call);
    }
    std::fclose(in);
    return calls;
}

}  // namespace

int main(int argc, char** argv)
{
#if BARE_LOOP_MIXER
    if (argc != 3 && argc != 4) {
        std::fputs("usage: quorvix-bare-loop-mixer LIST FRAMES [MUSIC]\n", stderr);
        return 2;
    }
    const Uint32 subsystems = SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_JOYSTICK;
#else
    if (argc != 3) {
        std::fputs("usage: quorvix-bare-loop LIST FRAMES\n", stderr);
        return 2;
    }
    const Uint32 subsystems = SDL_INIT_VIDEO;
#endif
    const int frames = std::atoi(argv[2]);
    if (SDL_Init(subsystems) < 0)
        return 1;
    SDL_Surface* screen = SDL_SetVideoMode(kWindowWidth, kWindowHeight, 0, SDL_DOUBLEBUF);
    if (!screen)
        return 1;
    SDL_WM_SetCaption("Quorvix bare loop", nullptr);
#if BARE_LOOP_MIXER
    if (Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 1024) < 0) {
        std::fprintf(stderr, "%s\n", SDL_GetError());
        return 1;
    }
    Mix_Music* music = argc == 4 ? Mix_LoadMUS(argv[3]) : nullptr;
    if (music)
        Mix_PlayMusic(music, -1);
    else if (argc == 4)
        std::fprintf(stderr, "%s\n", SDL_GetError());
#endif
    std::vector<Call> calls = readList(argv[1]);

    Uint32 last = SDL_GetTicks();
    bool quit = false;
    for (int frame = 0; frame < frames && !quit; ++frame) {
        for (Call& call : calls) {
            if (call.fill) {
                SDL_Rect area = call.target;
                SDL_FillRect(screen, &area, call.colour);
            } else {
                SDL_Rect source = call.source, target = call.target;
                SDL_BlitSurface(call.sheet, &source, screen, &target);
            }
        }
        SDL_Flip(screen);

        for (;;) {
            const Uint32 now = SDL_GetTicks();
            const Uint32 remaining = last + kFramePeriodMs - now;
            if (remaining >= 1 && remaining <= 9999) {
                SDL_Delay(1);
                continue;
            }
            last = now;
            break;
        }
        SDL_Event event;
        while (SDL_PollEvent(&event))
            quit = quit || event.type == SDL_QUIT;
        quit = quit || SDL_GetKeyState(nullptr)[SDLK_ESCAPE];
    }
#if BARE_LOOP_MIXER
    Mix_HaltMusic();
    if (music)
        Mix_FreeMusic(music);
    Mix_CloseAudio();
#endif
    SDL_Quit();
    return 0;
}
