// The game's key codes are SDL 1.2 key codes; SDL2 keeps its key state by
// scancode. This is the one table between the two.
#include "yarn/sdl2/keys.h"

#include "yarn/yarn.h"

#include <array>

namespace {

// Translates between the game's key numbers and SDL2 scancodes in both directions. The pair list
// and the run of letters fill one array indexed by code, and a second array indexed by scancode is
// derived from it, so a key is added in one place. Both arrays are built at compile time and never
// change; the two lookup functions check the range and then read one element.
struct KeyPair {
    int code;  // SDL 1.2 key code
    SDL_Scancode scancode;
};

// The letters are absent here because makeTable fills them in. Each code and each scancode should
// appear once: a repeated code keeps its last scancode, and a repeated scancode maps back to its
// highest code.
constexpr KeyPair kPairs[] = {
    {8, SDL_SCANCODE_BACKSPACE}, {9, SDL_SCANCODE_TAB}, {13, SDL_SCANCODE_RETURN},
    {19, SDL_SCANCODE_PAUSE}, {27, SDL_SCANCODE_ESCAPE}, {32, SDL_SCANCODE_SPACE},
    {39, SDL_SCANCODE_APOSTROPHE}, {44, SDL_SCANCODE_COMMA}, {45, SDL_SCANCODE_MINUS},
    {46, SDL_SCANCODE_PERIOD}, {47, SDL_SCANCODE_SLASH}, {48, SDL_SCANCODE_0},
    {49, SDL_SCANCODE_1}, {50, SDL_SCANCODE_2}, {51, SDL_SCANCODE_3}, {52, SDL_SCANCODE_4},
    {53, SDL_SCANCODE_5}, {54, SDL_SCANCODE_6}, {55, SDL_SCANCODE_7}, {56, SDL_SCANCODE_8},
    {57, SDL_SCANCODE_9}, {59, SDL_SCANCODE_SEMICOLON}, {61, SDL_SCANCODE_EQUALS},
    {91, SDL_SCANCODE_LEFTBRACKET}, {92, SDL_SCANCODE_BACKSLASH},
    {93, SDL_SCANCODE_RIGHTBRACKET}, {96, SDL_SCANCODE_GRAVE}, {127, SDL_SCANCODE_DELETE},
    {256, SDL_SCANCODE_KP_0}, {257, SDL_SCANCODE_KP_1}, {258, SDL_SCANCODE_KP_2},
    {259, SDL_SCANCODE_KP_3}, {260, SDL_SCANCODE_KP_4}, {261, SDL_SCANCODE_KP_5},
    {262, SDL_SCANCODE_KP_6}, {263, SDL_SCANCODE_KP_7}, {264, SDL_SCANCODE_KP_8},
    {265, SDL_SCANCODE_KP_9}, {266, SDL_SCANCODE_KP_PERIOD}, {267, SDL_SCANCODE_KP_DIVIDE},
    {268, SDL_SCANCODE_KP_MULTIPLY}, {269, SDL_SCANCODE_KP_MINUS},
    {270, SDL_SCANCODE_KP_PLUS}, {271, SDL_SCANCODE_KP_ENTER}, {272, SDL_SCANCODE_KP_EQUALS},
    {273, SDL_SCANCODE_UP}, {274, SDL_SCANCODE_DOWN}, {275, SDL_SCANCODE_RIGHT},
    {276, SDL_SCANCODE_LEFT}, {277, SDL_SCANCODE_INSERT}, {278, SDL_SCANCODE_HOME},
    {279, SDL_SCANCODE_END}, {280, SDL_SCANCODE_PAGEUP}, {281, SDL_SCANCODE_PAGEDOWN},
    {282, SDL_SCANCODE_F1}, {283, SDL_SCANCODE_F2}, {284, SDL_SCANCODE_F3},
    {285, SDL_SCANCODE_F4}, {286, SDL_SCANCODE_F5}, {287, SDL_SCANCODE_F6},
    {288, SDL_SCANCODE_F7}, {289, SDL_SCANCODE_F8}, {290, SDL_SCANCODE_F9},
    {291, SDL_SCANCODE_F10}, {292, SDL_SCANCODE_F11}, {293, SDL_SCANCODE_F12},
    {294, SDL_SCANCODE_F13}, {295, SDL_SCANCODE_F14}, {296, SDL_SCANCODE_F15},
    {300, SDL_SCANCODE_NUMLOCKCLEAR}, {301, SDL_SCANCODE_CAPSLOCK},
    {302, SDL_SCANCODE_SCROLLLOCK}, {303, SDL_SCANCODE_RSHIFT}, {304, SDL_SCANCODE_LSHIFT},
    {305, SDL_SCANCODE_RCTRL}, {306, SDL_SCANCODE_LCTRL}, {307, SDL_SCANCODE_RALT},
    {308, SDL_SCANCODE_LALT}, {311, SDL_SCANCODE_LGUI}, {312, SDL_SCANCODE_RGUI},
};

constexpr int kCodeCount = KEY_COUNT;  // SDL 1.2 key codes 0..322

constexpr std::array<SDL_Scancode, kCodeCount> makeTable()
{
    // Value-initialised to zero, which is SDL_SCANCODE_UNKNOWN, so codes without a key need no
    // entry.
    std::array<SDL_Scancode, kCodeCount> table{};
    // A code outside the array would stop the compile, since this runs in a constant expression.
    for (const KeyPair& pair : kPairs)
        table[std::size_t(pair.code)] = pair.scancode;
    // The letters: SDL 1.2 codes 'a'..'z'.
    for (int letter = 0; letter < 26; ++letter)
        table[std::size_t('a' + letter)] = SDL_Scancode(SDL_SCANCODE_A + letter);
    return table;
}

constexpr std::array<SDL_Scancode, kCodeCount> kTable = makeTable();

// The same table the other way round, for the key events.
constexpr std::array<short, SDL_NUM_SCANCODES> makeReverse()
{
    std::array<short, SDL_NUM_SCANCODES> codes{};
    // Zero would read as key code 0, so scancodes without a code are marked -1 first.
    for (short& code : codes)
        code = -1;
    // Code 99 ('c') holds SDL_SCANCODE_C, so codes[SDL_SCANCODE_C] becomes 99. Unknown entries are
    // skipped, which leaves slot 0 at -1.
    for (int code = 0; code < kCodeCount; ++code)
        if (kTable[std::size_t(code)] != SDL_SCANCODE_UNKNOWN)
            codes[std::size_t(kTable[std::size_t(code)])] = short(code);
    return codes;
}

constexpr std::array<short, SDL_NUM_SCANCODES> kCodes = makeReverse();

}  // namespace

namespace yarn_sdl2 {

SDL_Scancode scancodeFor(int code)
{
    // Checked before the cast to size_t, which would turn a negative code into a huge index.
    if (code < 0 || code >= kCodeCount)
        return SDL_SCANCODE_UNKNOWN;
    return kTable[std::size_t(code)];
}

int codeFor(SDL_Scancode scancode)
{
    // Scancodes arrive here straight from key events, so both ends are checked before indexing.
    if (scancode <= SDL_SCANCODE_UNKNOWN || scancode >= SDL_NUM_SCANCODES)
        return -1;
    return kCodes[std::size_t(scancode)];
}

}  // namespace yarn_sdl2
