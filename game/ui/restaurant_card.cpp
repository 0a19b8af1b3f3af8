/*
 * Words the note of a locked card from the previous restaurant's name and the first win target.
 */
#include "game/ui/restaurant_card.h"

std::string opened_by_text(const std::string& previous_name) {
    return "Win " + previous_name + " at " + win_targets::at(0).name;
}
