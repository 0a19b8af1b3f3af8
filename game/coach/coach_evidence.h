#pragma once

#include <string>
#include <vector>

#include "game/service/service_outcome.h"

// What an edit changed on the services it was judged on, as a player reads it: the stage wait
// that moved most and the loss whose points moved most, such as "Seat wait -12 s, walkouts at the
// door -4.0 per service".
std::string evidence_sentence(const std::vector<ServiceOutcome>& before,
                              const std::vector<ServiceOutcome>& after, int win_score);
