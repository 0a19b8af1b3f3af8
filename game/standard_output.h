#pragma once

#include <string>

// Standard output carries the scripted modes' results: output that was lost must not pass for
// success.

// False when the process was started with its standard output closed. The descriptor is then
// taken by an empty sink, so no file the game opens later lands in its place and receives what
// was meant for standard output.
bool standard_output_open();

// Flushes standard output; "" when everything written so far has gone out, else what went wrong
// ("cannot write to standard output (No space left on device)", without the reason when an
// earlier write failed).
std::string standard_output_problem();
