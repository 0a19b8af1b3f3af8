/*
 * Condenses a service into one ServiceOutcome without changing the service. outcome_of copies the
 * points, the clock and the director's verdict, derives the score summary and the lost points from
 * the visits, and has count_rules add up what the staff's rules chose. It works at any moment,
 * even without a director.
 */
#include "game/service/service_outcome.h"

#include "game/floor/cmp_staff.h"
#include "game/service/service.h"

namespace {

void count_rules(const Service& service, ServiceOutcome& o) {
    for (const StaffBrainComponent* brain : service.staff()) {
        for (const auto& entry : brain->fired_counts) o.fired[brain->role()] += entry.second;
        const int role = staff_role_index(brain->role());
        // A role without an index still counts in `fired` above, but has no list in `fired_rules`.
        if (role < 0) continue;
        std::vector<int>& counts = o.fired_rules[static_cast<std::size_t>(role)];
        for (const auto& [index, count] : brain->fired_by_rule) {
            if (index < 0) continue;
            // The list grows on demand: a first count for index 4 makes five entries, the four
            // before it zero. It may therefore end before the role's last rule.
            if (counts.size() <= static_cast<std::size_t>(index)) counts.resize(index + 1, 0);
            counts[static_cast<std::size_t>(index)] += count;
        }
    }
}

}  // namespace

ServiceOutcome outcome_of(const Service& service) {
    ServiceOutcome o;
    o.seed = service.config().seed_offset;
    o.decided = service.director() && service.director()->finished;
    o.won = o.decided && service.director()->won;
    o.reason = service.director() ? service.director()->reason : std::string();
    o.score = service.points().score;
    o.peak_score = service.director() ? service.director()->peak_score : 0;
    o.reputation = service.points().reputation;
    o.served = service.points().served;
    o.lost = service.points().walkouts;
    o.time = service.floor().time;
    o.summary = Scoring::compute(service.visits());
    count_rules(service, o);
    o.idle_alerts = service.alerts().counts();
    o.lost_points = lost_points(service.visits());
    return o;
}
