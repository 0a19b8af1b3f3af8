/*
 * Composes named rule presets from blocks of rows in one table. A request starts with the role's
 * house defaults, which the name then keeps, replaces or extends. Rows are picked by block and
 * role, and their order in the table becomes the order of the rules. Validation is left to the
 * caller.
 */
#include "game/rules/test_rule_sets.h"

namespace {

using T = TaskType;

// A preset is built from blocks of rows; kKeepDefault keeps the condition's own default value.
constexpr float kKeepDefault = -1.f;

// A block is not always a preset of its own: "+helpers" is added by both "helpers" and "defhelp",
// and the "long" rows only extend the defaults.
struct PresetRow {
    const char* block;
    Role role;
    const char* condition;
    TaskType action;
    float value;
};

// The "long" rows bring each role to exactly kMaxRules on top of its defaults: Host 2 + 4, Waiter
// 3 + 3, Runner 3 + 3, Bartender 1 + 5. One more row for a role, here or in the house defaults,
// would make that set fail validation.
constexpr PresetRow kPresetRows[] = {
    {"good", Role::Host, "seat_fit", T::SEAT, kKeepDefault},
    {"good", Role::Host, "door_wait", T::GREET, kKeepDefault},
    {"good", Role::Host, "table_needed", T::RESET, kKeepDefault},
    {"good", Role::Waiter, "complainer", T::CHECK, kKeepDefault},
    {"good", Role::Waiter, "finished", T::BILL, kKeepDefault},
    {"good", Role::Waiter, "no_order", T::ORDER, kKeepDefault},
    {"good", Role::Waiter, "food_checked", T::CHECK, 5},
    {"good", Role::Runner, "eating_no_drinks", T::SERVE_DRINKS, kKeepDefault},
    {"good", Role::Runner, "dish_at_pass", T::SERVE_FOOD, kKeepDefault},
    {"good", Role::Runner, "drinks_at_bar", T::SERVE_DRINKS, kKeepDefault},
    {"good", Role::Runner, "dirty", T::RESET, kKeepDefault},
    {"good", Role::Bartender, "drink_order", T::DRINKS, kKeepDefault},
    {"good", Role::Bartender, "drinks_at_bar", T::SERVE_DRINKS, 3},

    {"bad", Role::Host, "any_task", T::RESET, kKeepDefault},
    {"bad", Role::Host, "door_wait", T::GREET, 20},
    {"bad", Role::Host, "seat_fit", T::SEAT, kKeepDefault},
    {"bad", Role::Waiter, "food_checked", T::CHECK, 0},
    {"bad", Role::Waiter, "no_order", T::ORDER, 20},
    {"bad", Role::Waiter, "finished", T::BILL, kKeepDefault},
    {"bad", Role::Runner, "dirty", T::RESET, kKeepDefault},
    {"bad", Role::Runner, "drinks_at_bar", T::SERVE_DRINKS, 15},
    {"bad", Role::Runner, "dish_at_pass", T::SERVE_FOOD, 15},
    {"bad", Role::Bartender, "drink_order", T::DRINKS, kKeepDefault},

    {"long", Role::Host, "any_task", T::ORDER, kKeepDefault},
    {"long", Role::Host, "any_task", T::BILL, kKeepDefault},
    {"long", Role::Host, "any_task", T::RESET, kKeepDefault},
    {"long", Role::Host, "any_task", T::SERVE_FOOD, kKeepDefault},
    {"long", Role::Waiter, "any_task", T::RESET, kKeepDefault},
    {"long", Role::Waiter, "any_task", T::SERVE_DRINKS, kKeepDefault},
    {"long", Role::Waiter, "any_task", T::GREET, kKeepDefault},
    {"long", Role::Runner, "any_task", T::ORDER, kKeepDefault},
    {"long", Role::Runner, "any_task", T::BILL, kKeepDefault},
    {"long", Role::Runner, "any_task", T::CHECK, kKeepDefault},
    {"long", Role::Bartender, "any_task", T::SERVE_DRINKS, kKeepDefault},
    {"long", Role::Bartender, "any_task", T::RESET, kKeepDefault},
    {"long", Role::Bartender, "any_task", T::BILL, kKeepDefault},
    {"long", Role::Bartender, "any_task", T::ORDER, kKeepDefault},
    {"long", Role::Bartender, "any_task", T::GREET, kKeepDefault},

    {"+helpers", Role::Host, "host_idle", T::RESET, kKeepDefault},
    {"+helpers", Role::Waiter, "waiter_idle", T::SERVE_FOOD, kKeepDefault},
    {"+helpers", Role::Runner, "runner_idle", T::BILL, kKeepDefault},
    {"+helpers", Role::Bartender, "bartender_idle", T::SERVE_DRINKS, kKeepDefault},
};

// Preset values are taken as written, without clamping: presets also exercise odd values.
void append_block(const std::string& block, Role role, RuleSet& out) {
    for (const PresetRow& row : kPresetRows) {
        if (block != row.block || row.role != role) continue;
        Rule rule = Rule::make(row.condition, row.action, true);
        // Zero is a real value, so the "bad" Waiter's food_checked gets 0, while kKeepDefault is
        // negative and leaves the value set by Rule::make.
        if (row.value >= 0.f) rule.value = row.value;
        out.rules.push_back(rule);
    }
}

}  // namespace

// Keep this list in step with the branches of test_rule_set. A name found only here would give the
// defaults without a warning; one found only there would load but be reported as unknown.
const std::vector<std::string>& test_rule_set_names() {
    static const std::vector<std::string> kNames = {"default", "good",    "bad",
                                                    "helpers", "defhelp", "long"};
    return kNames;
}

bool test_rule_set(const std::string& name, Role role, RuleSet& out) {
    // Filling the defaults first also sets the role, and gives an unknown name a usable result.
    out = RuleSet::defaults(role);
    if (name == "default") return true;
    if (name == "defhelp") {
        append_block("+helpers", role, out);
    } else if (name == "helpers") {
        // Only the rules are cleared; the role stays, and validate needs it.
        out.rules.clear();
        append_block("good", role, out);
        append_block("+helpers", role, out);
    } else if (name == "good" || name == "bad") {
        out.rules.clear();
        append_block(name, role, out);
    } else if (name == "long") {
        // No clearing here: the block goes after the defaults, so those keep their higher places
        // in the list.
        append_block("long", role, out);
    } else {
        return false;
    }
    return true;
}
