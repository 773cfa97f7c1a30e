// Prints the facts the web page shares with the game, as a script the page
// loads before its own: the picture's size, the game's keys (each with the
// browser's name for it) and the files the data archive must hold. The build
// runs it under node to write quorvix-build.js, so that these facts are
// written once, in the game's headers.
#include "dir_ovir/flow/game_config.h"
#include "dir_ovir/flow/resources.h"
#include "yarn/yarn_keys.h"

#include <cstdio>

int main()
{
    std::printf("// Made by the build from the game's headers (front/page_facts.cpp).\n");
    std::printf("self.quorvixBuild = {\n");
    std::printf("  width: %d,\n  height: %d,\n", kWindowWidth, kWindowHeight);
    std::printf("  keys: {\n");
#define YARN_KEY_FACT(name, code, browserName) \
    std::printf("    %s: { code: %d, browser: '%s' },\n", #name, code, browserName);
    YARN_KEY_TABLE(YARN_KEY_FACT)
#undef YARN_KEY_FACT
    std::printf("  },\n  files: [\n");
    for (const Resource& resource : kResources)
        std::printf("    '%s',\n", resource.file);
    std::printf("  ],\n};\n");
    return 0;
}
