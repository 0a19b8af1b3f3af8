#include "game/coach/edit_generator.h"

#include "game/rules/conditions.h"

#include <algorithm>
#include <set>
#include <string>

namespace {

using Kind = RuleEdit::Kind;
using T = TaskType;

// An idle alert means a task waited with no rule to take it: the plainest thing to fix, so it
// outweighs any lost points.
constexpr double kIdleAlertWeight = 1000.0;
// A lowered threshold acts sooner, like a rule moved up, but less surely.
constexpr double kStepDownShare = 0.5;
constexpr int kHintedCauses = 3;
// Sensible numbers for an added rule: the condition's own default and two steps either side.
constexpr float kAddSteps = 2.f;

// The tasks whose lateness or neglect shows up as each cause of lost points.
std::vector<TaskType> actions_behind(LossCause cause) {
    switch (cause) {
        case LossCause::DoorWalkouts:
            return {T::GREET, T::SEAT};
        case LossCause::TableWalkouts:
            return {T::ORDER, T::SERVE_FOOD, T::SERVE_DRINKS, T::BILL};
        case LossCause::Complaints:
            return {T::CHECK};
        case LossCause::NoDrinks:
        case LossCause::LateDrinks:
            return {T::DRINKS, T::SERVE_DRINKS};
        case LossCause::LateGreet:
            return {T::GREET};
        case LossCause::LateSeat:
            return {T::SEAT, T::RESET};
        case LossCause::LateOrder:
            return {T::ORDER};
        case LossCause::LateFood:
            return {T::SERVE_FOOD};
        case LossCause::LateBill:
            return {T::BILL};
    }
    return {};
}

double edit_priority(const RuleSets& sets, const RuleEdit& e, const std::array<double, 9>& w) {
    if (e.kind == Kind::Add) return w[static_cast<std::size_t>(e.rule.action)];
    const RuleSet& set = sets[static_cast<std::size_t>(staff_role_index(e.role))];
    const double weight = w[static_cast<std::size_t>(set.rules[e.index].action)];
    const bool switches_on = e.kind == Kind::Toggle && !set.rules[e.index].enabled;
    if (e.kind == Kind::MoveUp || switches_on) return weight;
    if (e.kind == Kind::Step && e.step < 0) return weight * kStepDownShare;
    return 0.0;
}

std::vector<float> add_values(const Condition& c) {
    if (!c.has_value) return {0.f};
    const ValueRange r = value_range(c);
    std::vector<float> out = {clamp_value(c, c.default_value)};
    for (float d : {-kAddSteps * r.step, kAddSteps * r.step}) {
        const float v = clamp_value(c, c.default_value + d);
        if (std::find(out.begin(), out.end(), v) == out.end()) out.push_back(v);
    }
    return out;
}

bool has_rule(const RuleSet& set, const Rule& r) {
    return std::any_of(set.rules.begin(), set.rules.end(), [&](const Rule& x) {
        return x.condition == r.condition && x.action == r.action && x.value == r.value;
    });
}

// New rules go to the top, where they take precedence, or to the bottom, where they only fill
// the gaps the others leave.
void add_additions(const RuleSet& set, std::vector<RuleEdit>& out) {
    const int size = static_cast<int>(set.rules.size());
    for (const Condition* c : allowed_conditions(set.role)) {
        for (TaskType a : allowed_actions(*c, set.role)) {
            for (float v : add_values(*c)) {
                const Rule rule{c->id, a, v, true};
                if (has_rule(set, rule)) continue;
                out.push_back({Kind::Add, set.role, 0, rule, 0.f});
                if (size > 0) out.push_back({Kind::Add, set.role, size, rule, 0.f});
            }
        }
    }
}

// Moving a rule up and the one above it down are the same swap; it is told as the move of the
// rule whose task the hints care more about (up), or less about (down), so a hinted rule is the
// one the player reads about.
RuleEdit swap_edit(const RuleSet& set, int i, const std::array<double, 9>& w) {
    const double upper = w[static_cast<std::size_t>(set.rules[i - 1].action)];
    const double lower = w[static_cast<std::size_t>(set.rules[i].action)];
    if (upper > lower) return {Kind::MoveDown, set.role, i - 1, {}, 0.f};
    return {Kind::MoveUp, set.role, i, {}, 0.f};
}

void add_changes(const RuleSet& set, const std::array<double, 9>& w, std::vector<RuleEdit>& out) {
    for (int i = 0; i < static_cast<int>(set.rules.size()); ++i) {
        out.push_back({Kind::Remove, set.role, i, {}, 0.f});
        out.push_back({Kind::Toggle, set.role, i, {}, 0.f});
        if (i > 0) out.push_back(swap_edit(set, i, w));
        const Condition* c = find_condition(set.rules[i].condition);
        if (!c || !c->has_value) continue;
        const float step = value_range(*c).step;
        for (float s : {-step, step}) out.push_back({Kind::Step, set.role, i, {}, s});
    }
}

}  // namespace

std::array<double, 9> action_weights(const CoachHints& hints) {
    std::array<double, 9> w{};
    for (std::size_t a = 0; a < w.size(); ++a) w[a] += kIdleAlertWeight * hints.idle_alerts[a];
    for (LossCause cause : hints.lost.biggest(kHintedCauses)) {
        const double points = hints.lost.causes[static_cast<std::size_t>(cause)].points;
        for (TaskType t : actions_behind(cause)) w[static_cast<std::size_t>(t)] += points;
    }
    return w;
}

std::vector<RankedEdit> generate_edits(const RuleSets& sets, const CoachHints& hints) {
    const std::array<double, 9> weights = action_weights(hints);
    std::vector<RuleEdit> all;
    for (const RuleSet& set : sets) {
        add_changes(set, weights, all);
        add_additions(set, all);
    }
    std::vector<RankedEdit> out;
    std::set<std::string> seen = {rule_sets_key(sets)};
    for (const RuleEdit& e : all) {
        RuleSets after = sets;
        if (!apply_edit(after, e) || !seen.insert(rule_sets_key(after)).second) continue;
        out.push_back({e, edit_priority(sets, e, weights)});
    }
    std::stable_sort(out.begin(), out.end(), [](const RankedEdit& a, const RankedEdit& b) {
        return a.priority > b.priority;
    });
    return out;
}
