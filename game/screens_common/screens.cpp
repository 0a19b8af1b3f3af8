/*
 * Holds one process-wide table, built empty on the first call.
 */
#include "game/screens_common/screens.h"

Screens& Screens::current() {
    static Screens screens;
    return screens;
}
