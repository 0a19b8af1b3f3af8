/*
 * Turns plain numbers, names and rule labels into the strings and colours that the service's
 * display shows. The functions keep no state between calls. Those that name keys ask Input for the
 * binding each time, so a remapped key appears as soon as its text is built again. Lengths are
 * counted in bytes, and where a string is cut a "~" stands for the lost end.
 */
#include "game/display/hud_text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "engine/input.h"
#include "game/common/fmt_time.h"
#include "game/common/utf8_text.h"
#include "game/common/win_targets.h"
#include "game/display/palette.h"
#include "game/service/endless_director.h"

namespace hud {

namespace {

constexpr int kPeakRush = 4;
constexpr float kWarmUpSeconds = EndlessDirector::kWarmUpSeconds;
constexpr std::size_t kDebugLineKeep = 73;
constexpr std::size_t kDebugLineLimit = 75;
constexpr std::size_t kCookingShown = 4;
constexpr int kReputationGood = 60;
constexpr int kReputationFair = 30;
// The room between the clock and the score at the score bar's type size.
constexpr std::size_t kRestaurantBytes = 26;

const sf::Color kScoreColour = palette::kGold;
const sf::Color kNegativeScoreColour = palette::kAlarm;
const sf::Color kReputationGoodColour = palette::kLeaf;
const sf::Color kReputationFairColour(255, 202, 40);
const sf::Color kReputationPoorColour = palette::kRed;

// The order matters twice: joined_trace() names each entry by its position here, and cut_longest()
// spares the last entry, so the Manager has to stay at the end.
constexpr Role kTraceRoles[] = {Role::Host, Role::Waiter, Role::Runner, Role::Bartender,
                                Role::Manager};

std::string key(Input::Action action) { return Input::key_name(Input::primary_key(action)); }

// "WASD" for letter keys, the keys' names apart otherwise; the arrows always move too.
std::string movement_keys() {
    // Up, Left, Down, Right is the order that makes the usual letters read "WASD".
    const Input::Action order[] = {Input::Up, Input::Left, Input::Down, Input::Right};
    const Input::Key arrows[] = {Input::Key::Up, Input::Key::Left, Input::Key::Down,
                                 Input::Key::Right};
    // Both flags must hold for all four directions. One key name longer than a character is enough
    // to put spaces between all of them, and one direction off its own arrow is enough to list the
    // keys.
    bool on_arrows = true;
    bool single = true;
    for (int i = 0; i < 4; ++i) {
        on_arrows = on_arrows && Input::primary_key(order[i]) == arrows[i];
        single = single && key(order[i]).size() == 1;
    }
    if (on_arrows) return "arrows";
    std::string keys;
    for (Input::Action action : order) {
        if (!single && !keys.empty()) keys += ' ';
        keys += key(action);
    }
    return keys + "/arrows";
}

}  // namespace

std::string clock_text(int rush, float rush_time, float played) {
    // From rush 4 on there is no next rush to count down to, so the first line stays the same
    // while the time played goes on.
    const std::string next = rush < kPeakRush
                                 ? "next in " + fmt_time(EndlessDirector::kRushSeconds - rush_time)
                                 : std::string("peak (steady)");
    return next + "\nplayed " + fmt_time(played);
}

std::string warm_up_text(float played) {
    // At exactly kWarmUpSeconds the text is already empty, so fmt_time() below is only given time
    // that is really left.
    if (played >= kWarmUpSeconds) return "";
    return "warm-up " + fmt_time(kWarmUpSeconds - played) + "\nthen a score below 0 loses";
}

std::string counters_text(int served, int walkouts, int waiting, int complaints) {
    // The fixed words take 42 characters and four 32-bit numbers at most 11 each, so the longest
    // text is 86 and the closing zero still fits.
    char text[96];
    std::snprintf(text, sizeof text, "served %d . walkouts %d\nwaiting %d . complaints %d", served,
                  walkouts, waiting, complaints);
    return text;
}

namespace {

// P2 is the worker's second rule, T16 the sixteenth task of the service: the player finds the
// rule in the editor and the task in the inspect panel by the same numbers.
constexpr const char* kTraceHead = "RULE TRACE (P rule, T task) >  ";
constexpr const char* kWideSeparator = "   .   ";
constexpr const char* kNarrowSeparator = " . ";
// A cut entry keeps at least this much of itself, the "~" included.
constexpr std::size_t kLeastEntry = 12;

std::string joined_trace(const std::vector<std::string>& entries, const char* separator) {
    std::string text = kTraceHead;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i > 0) text += separator;
        text += std::string(role_name(kTraceRoles[i])) + ": " + entries[i];
    }
    return text;
}

// Shortens the longest staff entry by one character at a time (the Manager's is last and kept).
void cut_longest(std::vector<std::string>& entries, std::size_t excess) {
    // Lengths are settled first and the strings cut once at the end, so an entry gets a single "~"
    // however many characters it gives up.
    std::vector<std::size_t> keep(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) keep[i] = entries[i].size();
    for (; excess > 0; --excess) {
        std::size_t longest = 0;
        // The bound leaves out the last entry, and a tie goes to the earlier one. With staff
        // entries of 20 and 15 and an excess of 6, the first drops to 15, then gives the sixth
        // character too: 14 and 15.
        for (std::size_t i = 1; i + 1 < entries.size(); ++i)
            if (keep[i] > keep[longest]) longest = i;
        // Once the longest staff entry is down to kLeastEntry none can give more, so the loop ends
        // whatever excess is left.
        if (keep[longest] <= kLeastEntry) break;
        keep[longest] -= 1;
    }
    // The "~" counts as part of the kept length, hence the one less. A shortened entry keeps 12 or
    // more, so the subtraction cannot wrap below zero.
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (keep[i] < entries[i].size()) entries[i] = entries[i].substr(0, keep[i] - 1) + "~";
}

}  // namespace

std::string trace_text(const std::map<Role, std::string>& last_rule, std::size_t limit) {
    std::vector<std::string> entries;
    // A role that has fired no rule still gets an entry, "-", which keeps the positions in step
    // with kTraceRoles.
    for (Role role : kTraceRoles) {
        const auto found = last_rule.find(role);
        entries.push_back(found != last_rule.end() ? found->second : std::string("-"));
    }
    const std::string wide = joined_trace(entries, kWideSeparator);
    // A limit of 0 means no limit. Otherwise the narrow separators are tried next: they are 4
    // characters shorter in each of the four gaps, which saves 16 before any entry has to be cut.
    if (limit == 0 || wide.size() <= limit) return wide;
    const std::string narrow = joined_trace(entries, kNarrowSeparator);
    if (narrow.size() <= limit) return narrow;
    cut_longest(entries, narrow.size() - limit);
    return joined_trace(entries, kNarrowSeparator);
}

sf::Color score_colour(int score) { return score < 0 ? kNegativeScoreColour : kScoreColour; }

std::string target_text(int win_score) {
    return target_text(win_score, win_targets::house_scores());
}

std::string restaurant_text(const std::string& name) {
    if (name.size() <= kRestaurantBytes) return name;
    // The cut is asked for 25 of the 26 bytes, which leaves the last one for the "~".
    return utf8::cut(name, kRestaurantBytes - 1) + "~";
}

std::string target_text(int win_score, const win_targets::Scores& targets) {
    const std::string score = "/ " + win_targets::points_text(win_score) + " POINTS TO WIN";
    const int index = win_targets::index_of_score(win_score, targets);
    if (index < 0) return score;
    std::string name;
    // The cast to unsigned char is needed because toupper() is undefined for negative values,
    // which a plain char can hold for bytes outside ASCII.
    for (const char* c = win_targets::at(static_cast<std::size_t>(index)).name; *c; ++c)
        name += static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    return score + " (" + name + ")";
}

float score_fraction(int score, int win_score) {
    // Without a positive winning score there is nothing to divide by, so the share is all or
    // nothing: full for a score above 0, empty otherwise.
    if (win_score <= 0) return score > 0 ? 1.f : 0.f;
    // A score of 1625 towards 3250 gives 0.5; a negative score stays at 0 and one past the target
    // at 1.
    return std::clamp(static_cast<float>(score) / static_cast<float>(win_score), 0.f, 1.f);
}

sf::Color reputation_colour(int reputation) {
    // Both limits belong to the lower band: 60 is still fair and 30 is already poor.
    if (reputation > kReputationGood) return kReputationGoodColour;
    if (reputation > kReputationFair) return kReputationFairColour;
    return kReputationPoorColour;
}

std::string cut_debug_line(const std::string& line) {
    // A line of 74 bytes passes whole, while one of 75 becomes 73 and the "~". Either way the
    // result is never longer than 74.
    if (line.size() < kDebugLineLimit) return line;
    return line.substr(0, kDebugLineKeep) + "~";
}

std::string join_debug_lines(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += '\n';
        text += cut_debug_line(lines[i]);
    }
    return text;
}

std::vector<std::string> staff_debug_lines(const std::string& debug_text, int enabled_rules,
                                           float decision_seconds) {
    // The brain indents its second line by three spaces; the budget takes their place.
    constexpr std::size_t kIndent = 3;
    const std::size_t newline = debug_text.find('\n');
    // Text of a single line comes back as it is, without the budget.
    if (newline == std::string::npos) return {debug_text};
    char budget[48];
    std::snprintf(budget, sizeof budget, "   [%dr +%.2fs] ", enabled_rules, decision_seconds);
    // The minimum keeps substr() from throwing when the text ends inside the indent; the rest is
    // then empty. The three characters are skipped unread, so the second line has to begin with
    // that indent.
    const std::size_t rest = std::min(debug_text.size(), newline + 1 + kIndent);
    return {debug_text.substr(0, newline), budget + debug_text.substr(rest)};
}

std::string cooking_text(std::vector<float> kitchen_left) {
    // The list was passed by value, so sorting it leaves the caller's order alone.
    std::sort(kitchen_left.begin(), kitchen_left.end());
    std::string text = "cooking:";
    for (std::size_t i = 0; i < kitchen_left.size() && i < kCookingShown; ++i) {
        const float left = kitchen_left[i];
        // Part of a second counts as a whole one, and an overdue dish shows 0. Times of 12.4, 3,
        // -1, 7.1, 20 and 9 give "cooking: 0s 3s 8s 9s +2".
        const int seconds = left > 0.f ? static_cast<int>(std::ceil(left)) : 0;
        text += " " + std::to_string(seconds) + "s";
    }
    if (kitchen_left.size() > kCookingShown)
        text += " +" + std::to_string(kitchen_left.size() - kCookingShown);
    return text;
}

std::string drink_orders_text(int orders) {
    return std::to_string(orders) + (orders == 1 ? " drink order" : " drink orders");
}

std::string controls_text() {
    return movement_keys() + " move  .  " + key(Input::Interact) +
           " interact (claim a task in reach)  .  " + key(Input::Calm) + " calm  .  " +
           key(Input::EditRules) + " edit rules  .  " + key(Input::Pause) + " pause  .  " +
           key(Input::Inspect) + " inspect  .  " + key(Input::Debug) + " debug  .  " +
           key(Input::Screenshot) + " screenshot";
}

std::string replay_label_text(int speed, bool held) {
    // The speed is left out while the replay is held.
    return held ? std::string("REPLAY PAUSED") : "REPLAY " + std::to_string(speed) + "x";
}

// Space and the number keys steer a replay whatever the bindings; leaving and the panels follow
// the keys bound now.
std::string replay_controls_text(bool held) {
    return std::string("Space ") + (held ? "resume" : "pause") + "  .  1-4 speed 1x 2x 4x 8x  .  " +
           key(Input::Inspect) + " or the mouse: inspect a worker  .  " + key(Input::Pause) +
           " leave the replay  .  " + key(Input::Screenshot) + " screenshot";
}

std::string replay_banner_text(int speed, bool held) {
    return held ? std::string("Watching a recorded service: paused  .  Space: resume")
                : "Watching a recorded service at " + std::to_string(speed) + "x  .  Space: pause";
}

std::string pause_hint_text() {
    return key(Input::Pause) + ": resume  .  " + key(Input::EditRules) + ": edit rules";
}

std::string pause_evidence(float time, int score, int served, int walkouts, int reputation) {
    char buffer[200];
    // The string from fmt_time() is a temporary that lives until this call ends, which is long
    // enough for its c_str(). A sentence too long for the buffer would lose its end, not run past
    // it.
    std::snprintf(buffer, sizeof buffer,
                  "Service paused at %s: score %d, %d served, %d walkout%s, reputation %d. "
                  "Changes apply when you resume.",
                  fmt_time(time).c_str(), score, served, walkouts, walkouts == 1 ? "" : "s",
                  reputation);
    return buffer;
}

}  // namespace hud
