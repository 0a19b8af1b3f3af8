#pragma once

struct CommandLine;

// --coach: searches for better rules than those in force, prints the edits it found and how the
// result fares on seeds the search never saw, and writes the proposal to --coach-out when it is
// better there. Returns the process's exit code.
int run_coach_mode(const CommandLine& cl);
