/*
 * Puts a coach run's counts and seed ranges into one line of text, adding the holdout part only
 * when the report says it was checked.
 */
#include "game/ui/coach_search_line.h"

#include <cstdint>

namespace {

// Both ends are included, so `count` must be at least 1: first 100 and count 5 give "100 to 104".
std::string seeds_text(std::uint32_t first, int count) {
    return std::to_string(first) + " to " +
           std::to_string(first + static_cast<std::uint32_t>(count) - 1);
}

}  // namespace

std::string coach_search_line(const CoachReport& r, const CoachSettings& s, bool offered) {
    std::string how = "Tried " + std::to_string(r.candidates) + " candidate edits on " +
                      std::to_string(r.services) + " services (seeds " +
                      seeds_text(s.train_first_seed, s.confirm_seeds) + ")";
    if (r.checked) {
        how += ", then checked every proposal on " + std::to_string(s.holdout_services) +
               " services it never saw (seeds " +
               seeds_text(s.holdout_first_seed, s.holdout_services) + ")";
    }
    return how + (offered ? ". Nothing changes until you press Apply."
                          : ". There is nothing to apply: your rules stay as they are.");
}
