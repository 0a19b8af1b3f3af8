/*
 * Works out why a rule offered a worker no task, and puts the stored result into words.
 * explain_empty_rule() looks up how the rule's condition can fail, surveys the board's tasks of
 * the rule's action in one pass, and keeps a verdict, a reason and one number in a RuleLine.
 * rule_line_text() builds the sentence later from that line and the rule. The line stores neither
 * the action nor the threshold, so the text is right only when it is given the same rule the line
 * was filled for.
 */
#include "game/floor/rule_account.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <unordered_map>

#include "game/floor/cmp_guest.h"
#include "game/floor/condition_tests.h"
#include "game/floor/floor.h"
#include "game/floor/task_board.h"
#include "game/floor/worker.h"
#include "game/rules/conditions.h"

namespace {

// How the failing tasks of one rule are summed up in one number.
enum class Gather : std::uint8_t { None, Max, Min, Floor };

// The reason a condition reports when it fails, paired with the way its number is gathered. Both
// follow from the condition's id alone, so they can be looked up before any task is examined.
struct FalseKind {
    FalseReason why;
    Gather gather;
};

// Which part of a condition a failing task fell short on.
FalseKind false_kind(const std::string& id) {
    struct Entry {
        const char* id;
        FalseKind kind;
    };
    static constexpr Entry kKinds[] = {
        {"door_wait", {FalseReason::WaitShort, Gather::Max}},
        {"no_order", {FalseReason::WaitShort, Gather::Max}},
        {"drinks_at_bar", {FalseReason::WaitShort, Gather::Max}},
        {"dish_at_pass", {FalseReason::WaitShort, Gather::Max}},
        {"food_checked", {FalseReason::WaitShort, Gather::Max}},
        {"task_waiting", {FalseReason::WaitShort, Gather::Max}},
        {"seat_fit", {FalseReason::NoTableFits, Gather::Max}},
        {"complainer", {FalseReason::NotComplainer, Gather::None}},
        {"low_patience", {FalseReason::PatienceHigh, Gather::Min}},
        {"near_me", {FalseReason::TooFar, Gather::Min}},
        {"door_queue", {FalseReason::QueueShort, Gather::Floor}},
        {"big_group", {FalseReason::GroupSmall, Gather::Max}},
        {"impatient", {FalseReason::NotImpatient, Gather::None}},
        {"eating_no_drinks", {FalseReason::NotEating, Gather::None}},
        {"drinks_backlog", {FalseReason::BacklogShort, Gather::Floor}},
        {"tables_dirty", {FalseReason::FewDirty, Gather::Floor}},
        {"table_needed", {FalseReason::TablesFit, Gather::None}},
        {"host_idle", {FalseReason::NotIdle, Gather::None}},
        {"waiter_idle", {FalseReason::NotIdle, Gather::None}},
        {"runner_idle", {FalseReason::NotIdle, Gather::None}},
        {"bartender_idle", {FalseReason::NotIdle, Gather::None}},
    };
    // Asked for every rule that finds nothing, every time a worker decides: indexed once.
    static const std::unordered_map<std::string, FalseKind> kById = [] {
        std::unordered_map<std::string, FalseKind> by_id;
        for (const Entry& e : kKinds) by_id.emplace(e.id, e.kind);
        return by_id;
    }();
    const auto it = kById.find(id);
    // An id without an entry still gets an answer: UnknownCondition, which reads as the plain
    // "condition false".
    return it == kById.end() ? FalseKind{FalseReason::UnknownCondition, Gather::None} : it->second;
}

// The figure the failing task adds to its rule's summary.
float task_figure(const std::string& id, const Task& task, const Worker& worker,
                  const Floor& floor) {
    const GuestGroupComponent* g = task.group;
    // These waits come from the group's time in its state, not from the age of the task.
    if (id == "door_wait" || id == "no_order") return g ? g->state_time() : 0.f;
    if (id == "food_checked") return g ? g->food_served_for : 0.f;
    // The group's size serves both ids; gathered with Max, it becomes the largest group that
    // failed.
    if (id == "seat_fit" || id == "big_group") return g ? static_cast<float>(g->size) : 0.f;
    if (id == "low_patience") return g ? g->patience : 0.f;
    if (id == "near_me") {
        sf::Vector2<int> target;
        // The distance is measured to where the task's first leg starts, so a dish to serve counts
        // from the pass and not from its table.
        if (!floor.board.first_leg_tile(task, target)) return 0.f;
        const sf::Vector2<int> here = worker.tile();
        // The larger of the two axis distances, in tiles: a target 3 across and 2 down is 3 away.
        // Walls and detours do not count.
        return static_cast<float>(
            std::max(std::abs(target.x - here.x), std::abs(target.y - here.y)));
    }
    // Every other id gets the time since the task was posted. For kinds gathered with None or
    // Floor this figure never reaches the player: their texts show no number or take it from
    // floor_figure().
    return floor.time - task.posted_at;
}

// Counts over the whole floor, not over the rule's tasks, so groups and tables without a task of
// that kind are included. Only the three reasons that the table pairs with Gather::Floor have a
// count; others give 0.
float floor_figure(FalseReason why, const Floor& floor) {
    int n = 0;
    switch (why) {
        case FalseReason::QueueShort:
            for (const GroupRef& ref : floor.groups)
                n += ref.group->is_active() && condition_tests::waiting_unseated(*ref.group);
            break;
        case FalseReason::BacklogShort:
            for (const GroupRef& ref : floor.groups)
                n += ref.group->is_active() && ref.group->drink_state == ItemState::Ordered;
            break;
        case FalseReason::FewDirty:
            for (const Table& t : floor.restaurant.tables) n += t.dirty;
            break;
        default:
            break;
    }
    return static_cast<float>(n);
}

// A greeted group waits for a table that fits: its SEAT task is off the board's list until one
// frees, which the player reads as "no table fits", not as "nobody to seat".
bool waits_for_table(const Task& task, const Floor& floor) {
    const GuestGroupComponent* g = task.group;
    // A chosen table means someone has already claimed the task and holds a reservation, so the
    // group is not stuck even if no other table fits it.
    return task.type == TaskType::SEAT && g && g->is_active() && !task.chosen_table &&
           g->phase() == GuestPhase::Greeted && !floor.restaurant.has_free_table_for(g->size);
}

// What the board holds for one rule, gathered in one pass.
struct Survey {
    // Set when a fitting task is held by another worker; `who` is then the role of the first such
    // holder in board order.
    bool claimed = false;
    Role who = Role::Manager;
    // A fitting task that nobody holds, but that this worker has on cooldown.
    bool cooling = false;
    // Until this is set, `figure` is only a default and not a measurement.
    bool failed = false;
    float figure = 0.f;
    // The largest greeted group left without a table that fits; 0 when there is none.
    int no_table_size = 0;
};

void note_failure(Survey& s, Gather gather, float figure) {
    // The first failure sets the figure outright. Patience 40 and then 25 gives 40, then 25 under
    // Min, whereas starting from the default 0 would leave it at 0. With None or Floor the first
    // figure simply stays.
    if (!s.failed) {
        s.figure = figure;
    } else if (gather == Gather::Max) {
        s.figure = std::max(s.figure, figure);
    } else if (gather == Gather::Min) {
        s.figure = std::min(s.figure, figure);
    }
    s.failed = true;
}

Survey survey(const Rule& rule, const Condition& condition, FalseKind kind, const Worker& worker,
              const Floor& floor) {
    Survey s;
    const FloorView view = floor.floor_view();
    for (const TaskPtr& t : floor.board.tasks) {
        if (t->type != rule.action) continue;
        // This has to come before is_valid(), which rejects a SEAT task when no table fits: the
        // group would be dropped and the line could say that nobody is waiting to be seated.
        if (waits_for_table(*t, floor)) {
            s.no_table_size = std::max(s.no_table_size, t->group->size);
            continue;
        }
        // Tasks that no longer apply are left out, so they neither count as failures nor shift the
        // figure.
        if (!floor.board.is_valid(*t)) continue;
        const ConditionContext context{t.get(), t->group, &view, &worker};
        const bool fits = condition_tests::holds(condition, context, rule.value);
        if (!fits) {
            note_failure(s, kind.gather, task_figure(condition.id, *t, worker, floor));
        } else if (t->worker && t->worker != &worker && !s.claimed) {
            // A task this worker holds itself never lands here, so "has it" always speaks of
            // someone else. Later holders do not replace the first.
            s.claimed = true;
            s.who = t->worker->role();
        } else if (!t->worker && worker.on_cooldown(*t)) {
            s.cooling = true;
        }
    }
    return s;
}

// Rounds down, so a wait of 9.9 s against a rule of 10 s reads as 9 and not as the 10 it has yet
// to reach.
std::string whole(float v) { return std::to_string(static_cast<long>(std::floor(v))); }

std::string plural_of(float n, const char* one, const char* many) {
    // The word is chosen from the same rounded value that is printed, so 1 gives "1 group" and 0
    // gives "0 groups".
    return whole(n) + " " + (static_cast<long>(std::floor(n)) == 1 ? one : many);
}

// Each text says what its condition tests: the same words as the condition, of the tasks the rule
// pairs with. `longest` is the wait so far of the one nearest to passing.
std::string wait_text(const Rule& rule, float longest) {
    const std::string& id = rule.condition;
    const std::string seconds = num(rule.value) + " s";
    // The general wording, kept for task_waiting; the other WaitShort ids each replace it below.
    std::string text = std::string("no ") + action_info(rule.action).label + " waiting " + seconds;
    if (id == "door_wait") text = "no ungreeted group at the door " + seconds;
    if (id == "no_order") text = "no seated table without an order for " + seconds;
    if (id == "drinks_at_bar") text = "no drinks waiting at the bar " + seconds;
    if (id == "dish_at_pass") text = "no dish waiting at the pass " + seconds;
    if (id == "food_checked") text = "no table served " + seconds + " ago and not checked";
    // With "dish_at_pass", a value of 10 and a longest wait of 6.4, the whole reads "no dish
    // waiting at the pass 10 s yet (longest 6 s)".
    return text + " yet (longest " + whole(longest) + " s)";
}

// Nothing of the rule's kind on the board: what the board would need to hold.
const char* no_task_text(TaskType type) {
    switch (type) {
        case TaskType::GREET:
            return "no ungreeted group at the door";
        case TaskType::SEAT:
            return "no greeted group waiting to be seated";
        case TaskType::ORDER:
            return "no seated table waiting to order";
        case TaskType::CHECK:
            return "no table due a check-back";
        case TaskType::BILL:
            return "no table waiting for its bill";
        case TaskType::DRINKS:
            return "no drink order to make";
        case TaskType::SERVE_FOOD:
            return "no dish waiting at the pass";
        case TaskType::SERVE_DRINKS:
            return "no drinks waiting at the bar";
        case TaskType::RESET:
            return "no dirty table to reset";
    }
    // Only a value outside the cases above gets here. It must still be a real string, since
    // false_text() builds a std::string from the result and a null pointer would be undefined
    // behaviour.
    return "nothing to do";
}

// " waiting for Greet": the groups the rule looks at are those of its own kind of task.
std::string waiting_for(const Rule& rule) {
    return std::string(" waiting for ") + action_info(rule.action).label;
}

std::string false_text(const RuleLine& line, const Rule& rule) {
    // What this number means depends on `why`: seconds, a group size, patience, tiles or a count.
    // Cases that do not mention it leave it unused.
    const float n = line.number;
    const std::string label = action_info(rule.action).label;
    switch (line.why) {
        case FalseReason::NoTask:
            return no_task_text(rule.action);
        case FalseReason::WaitShort:
            return wait_text(rule, n);
        case FalseReason::NoTableFits:
            // The size comes either from a greeted group with no table or from the largest group
            // that failed seat_fit; both mean the same to the reader.
            return "no free table fits a group of " + whole(n);
        case FalseReason::NotComplainer:
            return "no Complainer" + waiting_for(rule);
        case FalseReason::PatienceHigh:
            return "no group" + waiting_for(rule) + " below " + num(rule.value) +
                   " patience (lowest " + whole(n) + ")";
        case FalseReason::TooFar:
            return "no " + label + " within " + num(rule.value) + " tiles of me (nearest " +
                   whole(n) + ")";
        case FalseReason::QueueShort:
            // The number is the present count and the rule's value the threshold, as in "1 group
            // waiting at the door, needs 3".
            return plural_of(n, "group", "groups") + " waiting at the door, needs " +
                   num(rule.value);
        case FalseReason::GroupSmall:
            return "no group of " + num(rule.value) + " or more" + waiting_for(rule) +
                   " (largest " + whole(n) + ")";
        case FalseReason::NotImpatient:
            return "no Impatient solo" + waiting_for(rule);
        case FalseReason::NotEating:
            return "no group eating while its drinks wait";
        case FalseReason::BacklogShort:
            return plural_of(n, "drink order", "drink orders") + " waiting, needs " +
                   num(rule.value);
        case FalseReason::FewDirty:
            return plural_of(n, "table", "tables") + " dirty, needs " + num(rule.value);
        case FalseReason::TablesFit:
            return "every group at the door has a free table that fits";
        case FalseReason::NotIdle:
            return "not idle: another rule of mine has a task";
        case FalseReason::NoRoute:
            return "the task was taken before I could claim it";
        // Disabled lines reach this case too: rule_line_text() passes them on when their reason is
        // NotForRole.
        case FalseReason::NotForRole:
            return "only the Bartender may do it";
        case FalseReason::UnknownCondition:
        case FalseReason::None:
            break;
    }
    return "condition false";
}

}  // namespace

bool condition_only_waits(const std::string& id) {
    // Shares the table behind the explanations, so a condition entered there as WaitShort also
    // counts as a waiting one here. Changing an entry's reason changes both, and an unknown id
    // gives false.
    return false_kind(id).why == FalseReason::WaitShort;
}

void RuleAccount::begin(float time, int rules) {
    at = time;
    // Capped at the size of `lines`, which is what lets line() check an index against `count`
    // alone.
    count = std::min(rules, kMaxRules);
    chosen = -1;
    // Wipes the previous selection. Every line starts as NotAsked, so rules the selection never
    // gets to already read "a rule above chose".
    lines.fill(RuleLine{});
}

RuleLine* RuleAccount::line(int index) {
    // Checked against the lines in use, not the array's size: with a list of 3 rules, index 3
    // gives null although the array may have room for it.
    return index >= 0 && index < count ? &lines[static_cast<std::size_t>(index)] : nullptr;
}

const RuleLine* RuleAccount::line(int index) const {
    return index >= 0 && index < count ? &lines[static_cast<std::size_t>(index)] : nullptr;
}

// Claimed beats cooling beats a failed condition: the nearer the rule came to a task, the more
// the player learns from hearing about it.
void explain_empty_rule(const Rule& rule, const Worker& worker, const Floor& floor,
                        RuleLine& line) {
    // Starts from a blank line, so no role, reason or number from an earlier explanation can
    // survive in a branch that does not set it.
    line = RuleLine{};
    line.verdict = RuleVerdict::ConditionFalse;
    const Condition* condition = find_condition(rule.condition);
    if (!condition) {
        // Without a condition there is nothing to test the tasks against, so the board is not
        // surveyed.
        line.why = FalseReason::UnknownCondition;
        return;
    }
    const FalseKind kind = false_kind(condition->id);
    // For example, "dish_at_pass" with a value of 10 and two unheld dishes posted 4 s and 6 s ago,
    // both failing: the figure goes to 4, then 6, and the line ends as ConditionFalse, WaitShort,
    // 6.
    const Survey s = survey(rule, *condition, kind, worker, floor);
    if (s.claimed) {
        line.verdict = RuleVerdict::ClaimedByOther;
        line.who = s.who;
    } else if (s.cooling) {
        line.verdict = RuleVerdict::Unreachable;
    } else if (s.no_table_size > 0) {
        // The verdict stays ConditionFalse. This ranks above an ordinary failure, so when one
        // group lacks a table and another fails the condition, the player hears about the table.
        line.why = FalseReason::NoTableFits;
        line.number = static_cast<float>(s.no_table_size);
    } else if (s.failed) {
        line.why = kind.why;
        // Floor reasons drop the surveyed figure and count now; the survey only had to show that
        // some task failed.
        line.number = kind.gather == Gather::Floor ? floor_figure(kind.why, floor) : s.figure;
    } else {
        line.why = FalseReason::NoTask;
    }
}

std::string rule_line_text(const RuleLine& line, const Rule& rule) {
    switch (line.verdict) {
        case RuleVerdict::NotAsked:
            return "not asked: a rule above chose";
        case RuleVerdict::Chosen:
            // The task's id travels in the float field, which holds whole numbers exactly up to
            // 16777216; whole() prints it without decimals.
            return "chose T" + whole(line.number);
        case RuleVerdict::ConditionFalse:
            return false_text(line, rule);
        case RuleVerdict::ClaimedByOther:
            return std::string("fits, but the ") + role_name(line.who) + " has it";
        case RuleVerdict::Unreachable:
            return "fits, but unreachable (cooling down)";
        case RuleVerdict::Disabled:
            // Two cases share this verdict, and only NotForRole has a reason to tell; any other
            // reason reads as a rule switched off.
            return line.why == FalseReason::NotForRole ? false_text(line, rule) : "rule disabled";
    }
    return "";
}
