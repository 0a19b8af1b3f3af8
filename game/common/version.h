#pragma once

// The game's version, as --version and the recordings name it. The build sets it from the
// project's version so the package, the recordings and the game cannot disagree.
#ifndef TAVOLUNE_VERSION
#error "TAVOLUNE_VERSION comes from the build (project(VERSION) in CMakeLists.txt)"
#endif
constexpr const char* kGameVersion = TAVOLUNE_VERSION;
