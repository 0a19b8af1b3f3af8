#pragma once

#include "game/screens_common/screens.h"

// Every screen of the game, as the screens open one another. Only this file knows them all;
// the entry point (and a test that follows a screen to the next) puts it in force.
Screens game_screens();
