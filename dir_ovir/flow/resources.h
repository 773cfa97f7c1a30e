#pragma once

#include <vector>

// Registers the game's three pictures and five sound effects under their keys.
// Called once by startGame after Yarn_init; the first failing load ends
// the run with that loader's message.
void loadResources();

// Every file the game opens by its name: the pictures and sounds of the
// table, both tunes and the map, in that order. The web page's build takes
// this list to check the data archive it unpacks.
std::vector<const char*> gameFiles();
