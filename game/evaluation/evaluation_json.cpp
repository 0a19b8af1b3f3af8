// The evaluation's results as JSON, for scripts that compare rule sets.

#include <cstdio>
#include <string>

#include "game/evaluation/evaluation.h"
#include "game/save/json.h"

namespace {

// The value goes in verbatim, so callers pass finished JSON: text through json::quote, numbers as
// digits, and nested objects or arrays already in their brackets. A bare string passed here would
// break the document.
std::string field(const std::string& key, const std::string& value) {
    return json::quote(key) + ": " + value;
}

std::string outcome_json(const ServiceOutcome& o) {
    // `decided` is looked at first, so `won` counts just for a service that came to a decision; an
    // undecided one is not reported as lost.
    const char* result = !o.decided ? "undecided" : (o.won ? "won" : "lost");
    return "    {" + field("seed", std::to_string(o.seed)) + ", " +
           field("result", json::quote(result)) + ", " + field("reason", json::quote(o.reason)) +
           ", " + field("score", std::to_string(o.score)) + ", " +
           field("peak_score", std::to_string(o.peak_score)) + ", " +
           field("reputation", std::to_string(o.reputation)) + ", " +
           field("served", std::to_string(o.served)) + ", " +
           field("lost", std::to_string(o.lost)) + ", " + field("time", json::num(o.time)) + "}";
}

// A target above the win score played to is not told: null.
std::string target_wins_json(const EvaluationSummary& s) {
    std::string out;
    for (std::size_t i = 0; i < win_targets::kCount; ++i) {
        const int score = s.target_scores[i];
        // The comparison is strict. With a win score of 5000, a target of 5000 shows its count and
        // one of 6000 shows null, which keeps "not known" apart from a true 0.
        const std::string wins = score > s.win_score ? "null" : std::to_string(s.target_wins[i]);
        out += std::string(i ? ", " : "") + "{" +
               field("target", json::quote(win_targets::at(i).name)) + ", " +
               field("win_score", std::to_string(score)) + ", " + field("wins", wins) + "}";
    }
    return "[" + out + "]";
}

// Builds four fragments first and joins them at the end. `waits` and `fired` collect bare members
// and get braces there, while `alerts` and `lost` collect whole objects and get square brackets.
std::string summary_json(const EvaluationSummary& s) {
    std::string waits;
    for (int i = 0; i < kStageCount; ++i) {
        if (i) waits += ", ";
        // `mean_wait` is indexed by the stage's number, so the loop counter serves both as index
        // and, cast to Stage, as the source of the key.
        waits += field(stage_name(static_cast<Stage>(i)), json::num(s.mean_wait[i]));
    }
    std::string fired;
    for (Role role : staff_roles) {
        if (!fired.empty()) fired += ", ";
        const auto it = s.fired.find(role);
        // A role without an entry in the map is written as 0, so scripts find the same keys in
        // each summary. The lookup uses find because the summary is const and operator[] would
        // need to insert.
        fired += field(role_name(role), std::to_string(it == s.fired.end() ? 0 : it->second));
    }
    std::string alerts;
    for (TaskType action : all_actions()) {
        const int n = s.idle_alerts[static_cast<std::size_t>(action)];
        // Actions without alerts are left out, so a summary with none gives an empty array. The
        // separator below therefore tests the text so far and not the loop position.
        if (n == 0) continue;
        const ActionInfo& info = action_info(action);
        alerts += std::string(alerts.empty() ? "" : ", ") + "{" +
                  field("role", json::quote(role_name(info.role))) + ", " +
                  field("action", json::quote(info.label)) + ", " +
                  field("count", std::to_string(n)) + "}";
    }
    std::string lost;
    // The entries keep the order in which `biggest` returns the causes; nothing is sorted here.
    for (LossCause cause : s.lost_points.biggest(kLossCauses)) {
        const Loss& loss = s.lost_points.causes[static_cast<std::size_t>(cause)];
        lost += std::string(lost.empty() ? "" : ", ") + "{" +
                field("cause", json::quote(loss_label(cause))) + ", " +
                field("count", std::to_string(loss.count)) + ", " +
                field("points", json::num(loss.points)) + "}";
    }
    return "{" + field("services", std::to_string(s.services)) + ", " +
           field("wins", std::to_string(s.wins)) + ", " +
           field("target_wins", target_wins_json(s)) + ", " + field("mean", json::num(s.mean)) +
           ", " + field("median", json::num(s.median)) + ", " + field("p10", json::num(s.p10)) +
           ", " + field("p90", json::num(s.p90)) + ",\n    " +
           field("mean_wait", "{" + waits + "}") + ",\n    " +
           field("rules_fired", "{" + fired + "}") + ",\n    " +
           field("idle_alerts", "[" + alerts + "]") + ",\n    " +
           field("lost_points", "[" + lost + "]") + "}";
}

// The step as the run line prints it: nine significant digits read back as the very same float.
std::string run_json(const EvaluationSettings& s) {
    char step[32];
    // A step of 1/60 is written as 0.0166666675. The longest finite float in this format takes
    // about 15 characters, well within the buffer.
    std::snprintf(step, sizeof step, "%.9g", static_cast<double>(s.step));
    return "{" + field("first_seed", std::to_string(s.first_seed)) + ", " +
           field("services", std::to_string(s.services)) + ", " +
           field("win_score", std::to_string(s.win_score)) + ", " + field("step", step) + ", " +
           field("step_text", json::quote(s.step_text)) + "}";
}

}  // namespace

std::string evaluation_json(const std::vector<ServiceOutcome>& outcomes,
                            const EvaluationSummary& summary, const EvaluationSettings& settings) {
    std::string text = "{\n  \"restaurant\": " + json::quote(restaurant_id(settings)) +
                       ",\n  \"run\": " + run_json(settings) + ",\n  \"services\": [\n";
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        // JSON allows no comma after the last element, so the last outcome gets a bare line break.
        // With no outcomes the array is simply empty.
        text += outcome_json(outcomes[i]) + (i + 1 < outcomes.size() ? ",\n" : "\n");
    }
    text += "  ],\n  \"summary\": " + summary_json(summary) + "\n}\n";
    return text;
}
