#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "game/rules/actions.h"
#include "game/rules/rules.h"

class Floor;
class Worker;

// Why a staff member did what it did at its last selection: one line per rule of its list, kept
// as small codes and numbers so keeping it costs no allocation; the words are made only when
// someone reads them. The account is never consulted by the selection itself.

enum class RuleVerdict : std::uint8_t {
    NotAsked = 0,    // a rule above chose
    Chosen,          // `number` is the task's id
    ConditionFalse,  // `why` says which part failed
    ClaimedByOther,  // a task fits, `who` holds it
    Unreachable,     // a task fits, but no way leads there for now
    Disabled,        // switched off, or `why` is NotForRole
};

enum class FalseReason : std::uint8_t {
    None = 0,
    NoTask,       // nothing of the rule's kind on the board
    WaitShort,    // `number`: the longest wait so far
    NoTableFits,  // `number`: the group's size
    NotComplainer,
    PatienceHigh,  // `number`: the lowest patience
    TooFar,        // `number`: the nearest task, in tiles
    QueueShort,    // `number`: groups at the door
    GroupSmall,    // `number`: the largest group
    NotImpatient,
    NotEating,
    BacklogShort,  // `number`: drink orders waiting
    FewDirty,      // `number`: dirty tables
    TablesFit,
    NotIdle,
    NoRoute,
    NotForRole,
    UnknownCondition,
};

struct RuleLine {
    RuleVerdict verdict = RuleVerdict::NotAsked;
    FalseReason why = FalseReason::None;
    Role who = Role::Manager;
    float number = 0.f;
};

struct RuleAccount {
    float at = -1.f;  // service time of the selection; negative before the first
    int count = 0;    // lines in use
    int chosen = -1;
    std::array<RuleLine, kMaxRules> lines{};

    void begin(float time, int rules);
    // Null past the fixed size, so an over-long list simply goes unexplained past its sixth rule.
    RuleLine* line(int index);
    const RuleLine* line(int index) const;
};

// Fills `line` for a rule that offered no task: what stands between it and a task right now.
// Reads the board, the groups and the worker; changes nothing.
void explain_empty_rule(const Rule& rule, const Worker& worker, const Floor& floor, RuleLine& line);

// True for a condition that only waits for time to pass (a task waiting 10 s or more): it takes
// every task of its kind in the end.
bool condition_only_waits(const std::string& id);

// The line in the player's words, e.g. "no order waiting 10 s yet (longest 6 s)".
std::string rule_line_text(const RuleLine& line, const Rule& rule);
