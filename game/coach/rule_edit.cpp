/*
 * Applies single edits to rule sets, puts them into words, and compares rule sets. An edit is
 * tried on a copy of one role's list and kept only if the result validates, so a refused edit
 * leaves the caller's rules as they were. The descriptions read the rules as they stood before the
 * edit, because its index refers to that list. Text keys stand in for equality, both for whole
 * rule sets and for single rules.
 */
#include "game/coach/rule_edit.h"

#include "game/rules/conditions.h"

#include <algorithm>
#include <utility>

namespace {

using Kind = RuleEdit::Kind;

RuleSet& set_of(RuleSets& sets, Role role) {
    return sets[static_cast<std::size_t>(staff_role_index(role))];
}

bool in_list(const RuleSet& set, int index) {
    return index >= 0 && index < static_cast<int>(set.rules.size());
}

// Changes `set` in place; false when the edit has nothing to act on or changes nothing.
bool change(RuleSet& set, const RuleEdit& e) {
    auto& rules = set.rules;
    const int size = static_cast<int>(rules.size());
    switch (e.kind) {
        case Kind::Add:
            // An insertion index may equal the size, which appends; the other kinds need an
            // existing rule.
            if (size >= kMaxRules || e.index < 0 || e.index > size) return false;
            rules.insert(rules.begin() + e.index, e.rule);
            return true;
        case Kind::Remove:
            if (!in_list(set, e.index)) return false;
            rules.erase(rules.begin() + e.index);
            return true;
        case Kind::MoveUp:
            if (!in_list(set, e.index) || e.index == 0) return false;
            std::swap(rules[e.index], rules[e.index - 1]);
            return true;
        case Kind::MoveDown:
            if (!in_list(set, e.index) || e.index + 1 >= size) return false;
            std::swap(rules[e.index], rules[e.index + 1]);
            return true;
        case Kind::Step: {
            if (!in_list(set, e.index)) return false;
            Rule& r = rules[e.index];
            const Condition* c = find_condition(r.condition);
            if (!c || !c->has_value) return false;
            const float v = clamp_value(*c, r.value + e.step);
            // At the end of the range the clamp undoes the step: with a maximum of 10, stepping 10
            // up by 1 gives 10 again, and the edit is refused as no change.
            if (v == r.value) return false;
            r.value = v;
            return true;
        }
        case Kind::Toggle:
            if (!in_list(set, e.index)) return false;
            rules[e.index].enabled = !rules[e.index].enabled;
            return true;
    }
    return false;
}

std::string quoted_rule(const Rule& r) {
    return "'" + r.shown_condition() + "' -> " + action_info(r.action).label;
}

std::string place(int index) { return "rule " + std::to_string(index + 1); }

}  // namespace

bool apply_edit(RuleSets& sets, const RuleEdit& edit) {
    // Must come before set_of, where a negative index cast to an unsigned type would reach far
    // outside the array.
    if (staff_role_index(edit.role) < 0) return false;
    RuleSet changed = set_of(sets, edit.role);
    if (!change(changed, edit) || !changed.validate()) return false;
    set_of(sets, edit.role) = std::move(changed);
    return true;
}

std::string describe_edit(const RuleSets& before, const RuleEdit& e) {
    const std::string who = std::string(role_name(e.role)) + ": ";
    const RuleSet& set = before[static_cast<std::size_t>(staff_role_index(e.role))];
    // Handled before the range check, since an added rule may be placed one past the last and its
    // text comes from the edit, not from the list.
    if (e.kind == Kind::Add) return who + "add " + quoted_rule(e.rule) + ", as " + place(e.index);
    if (!in_list(set, e.index)) return who + "no " + place(e.index);
    const Rule& r = set.rules[static_cast<std::size_t>(e.index)];
    switch (e.kind) {
        case Kind::Remove:
            return who + "remove " + quoted_rule(r) + ", " + place(e.index);
        case Kind::MoveUp:
            return describe_move(before, e.role, e.index, e.index - 1);
        case Kind::MoveDown:
            return describe_move(before, e.role, e.index, e.index + 1);
        case Kind::Step: {
            Rule after = r;
            // Clamped just as change() does it, so the text shows the value the rule would really
            // get.
            if (const Condition* c = find_condition(r.condition))
                after.value = clamp_value(*c, r.value + e.step);
            return who + "change " + quoted_rule(r) + " to '" + after.shown_condition() + "', " +
                   place(e.index);
        }
        case Kind::Toggle:
            return who + (r.enabled ? "switch off " : "switch on ") + quoted_rule(r) + ", " +
                   place(e.index);
        case Kind::Add:
            break;
    }
    return who;
}

// Takes list positions from 0 and prints them from 1: moving position 2 to 0 reads "up, to rule
// 1". Only `from` is checked against the list.
std::string describe_move(const RuleSets& before, Role role, int from, int to) {
    const std::string who = std::string(role_name(role)) + ": ";
    const RuleSet& set = before[static_cast<std::size_t>(staff_role_index(role))];
    if (!in_list(set, from)) return who + "no " + place(from);
    return who + "move " + quoted_rule(set.rules[static_cast<std::size_t>(from)]) +
           (to < from ? " up, to " : " down, to ") + place(to);
}

// Rule order and the enabled state are part of the key, so swapping two different rules or
// switching one off yields a new key. generate_edits relies on this to drop edits that lead to the
// same rule sets.
std::string rule_sets_key(const RuleSets& sets) {
    std::string key;
    for (const RuleSet& set : sets) {
        key += role_name(set.role);
        for (const Rule& r : set.rules) {
            key += '|' + r.condition + ':' + action_info(r.action).id + ':' + num(r.value) +
                   (r.enabled ? "" : ":off");
        }
        key += ';';
    }
    return key;
}

namespace {

std::string rule_key(const Rule& r) {
    return r.condition + "|" + std::to_string(r.value) + "|" + action_info(r.action).id + "|" +
           (r.enabled ? "on" : "off");
}

}  // namespace

// Marks the rules in `after` that are new, altered or out of their old relative order. Each is
// paired by key with the first unused rule in `before`, so duplicates match one to one; those left
// unpaired keep their initial true.
std::vector<bool> rules_changed(const RuleSet& before, const RuleSet& after) {
    std::vector<bool> changed(after.rules.size(), true);
    std::vector<bool> used(before.rules.size(), false);
    std::vector<std::size_t> kept_at;  // places in `after` of the rules found in `before`
    std::vector<std::size_t> came_from;
    for (std::size_t i = 0; i < after.rules.size(); ++i) {
        const std::string key = rule_key(after.rules[i]);
        for (std::size_t j = 0; j < before.rules.size(); ++j) {
            if (used[j] || rule_key(before.rules[j]) != key) continue;
            used[j] = true;
            kept_at.push_back(i);
            came_from.push_back(j);
            break;
        }
    }
    std::vector<std::size_t> in_order = came_from;
    std::sort(in_order.begin(), in_order.end());
    // Compares the old positions with the same positions sorted, so pure shifts from an insertion
    // or removal don't count. From A B C to X A B C, the positions 0 1 2 are already sorted and
    // only X is marked. From A B C to A C B they are 0 2 1 against 0 1 2, marking C and B. Moving
    // A to the end gives 1 2 0, which marks all three.
    for (std::size_t k = 0; k < kept_at.size(); ++k)
        changed[kept_at[k]] = came_from[k] != in_order[k];
    return changed;
}
