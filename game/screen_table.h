#pragma once

#include "game/screens_common/screens.h"

// Every screen of the game, as the screens open one another, each made with a table like this
// one over the same `play`. Only this file knows them all; the entry point (and a test that
// follows a screen to the next) makes the first screen with it.
Screens game_screens(PlaySettings& play);
