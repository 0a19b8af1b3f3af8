#pragma once

// The game's version, as --version and the recordings name it.
constexpr const char* kGameVersion = "1.0";
