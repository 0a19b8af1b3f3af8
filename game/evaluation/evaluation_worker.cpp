#include "game/evaluation/evaluation_worker.h"

#include <cstring>
#include <istream>
#include <ostream>
#include <string>

#include "engine/log.h"
#include "engine/platform_process.h"
#include "game/evaluation/evaluation_protocol.h"
#include "game/evaluation/headless_service.h"
#include "game/restaurants/restaurant_def.h"

namespace {

// Returned for an unreadable job line and for an unreadable seed line alike.
constexpr int kBadJob = 3;

// The parent's restaurant, loaded again from its folder; "" or why it cannot be played. The
// digest is what the parent loaded: a file edited since then would play another restaurant.
std::string find_restaurant(EvaluationJob& job) {
    const RestaurantRef& ref = job.named_restaurant;
    if (ref.id.empty()) return "";
    RestaurantLoad load = load_restaurant(ref.folder, ref.id, ref.players_own);
    if (!load.def) return "restaurant '" + ref.id + "' cannot be loaded: " + load.message;
    if (load.def->digest() != ref.digest)
        return "restaurant '" + ref.id + "' has changed since the run started";
    job.restaurant = std::move(load.def);
    return "";
}

}  // namespace

bool is_evaluation_worker(int argc, char** argv) {
    return argc > 1 && std::strcmp(argv[1], kEvaluationWorkerSwitch) == 0;
}

int run_evaluation_worker(std::istream& in, std::ostream& out) {
    namespace protocol = evaluation_protocol;
    // Standard output is the channel to the parent: no line of the game's own may land there.
    Log::set_console_info(false);
    EvaluationJob job;
    bool complete = false;
    std::string line;
    while (!complete && std::getline(in, line)) {
        if (!protocol::read_job_line(line, job, complete)) {
            Log::error("Evaluation worker: cannot read '" + line + "'");
            return kBadJob;
        }
    }
    // Said to the parent alone, which reports it once for all its workers.
    if (const std::string why = find_restaurant(job); !why.empty()) {
        out << protocol::refusal_text(why) << std::flush;
        return kBadJob;
    }
    if (job.background) platform::lower_priority();
    while (std::getline(in, line) && line != protocol::kEndLine) {
        int index = 0;
        if (!protocol::read_seed_line(line, index)) {
            Log::error("Evaluation worker: cannot read '" + line + "'");
            return kBadJob;
        }
        const std::uint32_t seed = job.first_seed + static_cast<std::uint32_t>(index);
        if (static_cast<long long>(seed) == job.abort_at_seed) platform::kill_self();
        if (static_cast<long long>(seed) == job.stop_at_seed) platform::stop_self();
        out << protocol::outcome_text(
                   index, play_headless_service(seed, job.step, job.max_time, job.win_score,
                                                job.rules, job.restaurant))
            << std::flush;
    }
    return 0;
}
