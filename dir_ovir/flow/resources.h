#pragma once

// Registers the game's three pictures and five sound effects under their keys.
// Called once by startGame after Yarn_init; the first failing load ends
// the run with that loader's message.
void loadResources();
