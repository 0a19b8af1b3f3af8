#pragma once

#include <cstdint>

// Draw calls the graphics library has been asked for since the process started. The counter
// sits between the media library and OpenGL, so it sees every batch that reaches the driver.
std::uint64_t draw_calls();
