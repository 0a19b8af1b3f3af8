/*
 * Fills the caller's font from a path relative to the working directory, or throws naming that
 * path.
 */
#include "game/ui/screen_font.h"

#include <stdexcept>
#include <string>

namespace {

constexpr const char* kFontPath = "res/fonts/RobotoMono-Regular.ttf";

}  // namespace

void load_screen_font(sf::Font& font) {
    if (!font.loadFromFile(kFontPath))
        throw std::runtime_error(std::string("Missing font ") + kFontPath);
}
