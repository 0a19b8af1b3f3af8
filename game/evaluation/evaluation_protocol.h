#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/evaluation/headless_service.h"
#include "game/rules/rules.h"

struct RestaurantDef;

// A restaurant as a worker finds it again: where it lies, and the digest it had in the parent,
// so a worker never plays a restaurant changed on disk since the run began.
struct RestaurantRef {
    std::string id;  // empty: none named, the home restaurant as the service loads it by itself
    std::string folder;
    bool players_own = false;
    std::uint64_t digest = 0;
};

// What an evaluation hands its worker processes and what they send back, as lines of text.
// Numbers that are not whole travel in hexadecimal float notation, so a worker's results are the
// very bits the parent would have computed itself.
struct EvaluationJob {
    RuleSets rules = default_rule_sets();
    std::uint32_t first_seed = 0;
    int services = 0;
    float step = 1.f / 60.f;
    int win_score = 5000;
    float max_time = 3600.f;
    long long abort_at_seed = -1;  // test hook: the worker handed this seed kills itself
    long long stop_at_seed = -1;   // test hook: the worker handed this seed stops (SIGSTOP)
    // Seconds a worker may send nothing before it is ended; 0: worked out from the job. Kept
    // by the parent, never sent.
    double silence_limit = 0.0;
    // Played behind a window: the workers yield the processor to it, so the screen stays smooth.
    bool background = false;
    // The restaurant played; null: the home restaurant as the service loads it by itself. It
    // travels as a RestaurantRef, which a worker reads into `named_restaurant` and loads again.
    std::shared_ptr<const RestaurantDef> restaurant;
    RestaurantRef named_restaurant;
};

namespace evaluation_protocol {

// Everything a worker needs before its first seed, ending with the line "go".
std::string job_text(const EvaluationJob& job);
// Reads one line of the job; false when it is not one. `complete` turns true on "go".
bool read_job_line(const std::string& line, EvaluationJob& job, bool& complete);

// Asks a worker to play service `index` (seed first_seed + index).
std::string seed_text(int index);
bool read_seed_line(const std::string& line, int& index);
constexpr const char* kEndLine = "end";

// A worker that cannot play the job (its restaurant changed or is gone) says why before it ends.
std::string refusal_text(const std::string& why);
bool read_refusal_line(const std::string& line, std::string& why);

std::string outcome_text(int index, const ServiceOutcome& o);
bool read_outcome_line(const std::string& line, int& index, ServiceOutcome& o);

}  // namespace evaluation_protocol
