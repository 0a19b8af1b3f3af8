/*
 * Runs the coach from the command line: searches for better rules, prints what was found and can
 * write the winning proposal to a file. run_coach_mode sets up the workers and hands them to
 * run_coach with the rules in force, then prints the training edits, the held-out result and the
 * shorter choices in that order. Progress goes to standard error and the findings to standard
 * output, so the findings can be redirected on their own. The report counts search steps while the
 * player reads merged edits, so printed edit counts go through edits_read.
 */
#include "game/coach_mode.h"
#include "game/common/text_format.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "engine/log.h"
#include "engine/platform.h"
#include "game/coach/coach_search.h"
#include "game/coach/shown_edits.h"
#include "game/coach/worker_evaluator.h"
#include "game/command_line.h"
#include "game/rules/rule_book.h"
#include "game/save/save_system.h"
#include "game/screens_common/play_settings.h"

namespace {

// The help text promises 1 on failure; 2 is kept for usage errors.
constexpr int kExitFailure = 1;

// With sign set, a gain of 3.2 reads "+3.2", so it cannot be taken for a plain score.
std::string fixed1(double v, bool sign = false) {
    char buf[64];
    std::snprintf(buf, sizeof buf, sign ? "%+.1f" : "%.1f", v);
    return buf;
}

// The steady clock keeps the figure right when the system time is changed during a long search.
double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void show_progress(const CoachProgress& p, double seconds) {
    // The carriage return rewrites the same terminal line, and the escape sequence at the end
    // erases what a longer previous text left behind. No newline is written here; run_coach_mode
    // adds it after the search.
    std::cerr << "\rCoach: " << p.candidates << " candidates, " << p.services << " of " << p.budget
              << " services, " << fixed1(seconds) << " s"
              << (p.best.empty() ? "" : ", best so far: " + p.best) << "\x1b[K" << std::flush;
}

std::string training_text(const PairedDifference& d) {
    return fixed1(d.mean_gain, true) + " points, wins " + std::to_string(d.wins_before) + " -> " +
           std::to_string(d.wins_after) + " of " + std::to_string(d.services);
}

// How many edits a player reads in the first `steps` of the search: a rule moved on is one move.
int edits_read(const CoachReport& r, int steps) {
    return static_cast<int>(shown_edits(r.before, r.steps, steps).size());
}

void print_steps(const CoachReport& r) {
    if (r.steps.empty()) {
        std::cout << "No edit beat the current rules beyond noise on the training seeds\n";
        return;
    }
    int n = 0;
    for (const ShownEdit& e : shown_edits(r.before, r.steps, static_cast<int>(r.steps.size()))) {
        std::string training;
        // A merged move has no training figure of its own, so the figures of the steps it stands
        // for are listed in order, joined by "; then ".
        for (int k = e.first_step; k < e.first_step + e.steps; ++k)
            training += (training.empty() ? "" : "; then ") +
                        training_text(r.steps[static_cast<std::size_t>(k)].training);
        std::cout << "Edit " << ++n << ": " << e.text << "  (training: " << training << ")\n"
                  << "  what it changed: " << e.evidence << "\n";
    }
}

void print_holdout(const CoachReport& r, const CoachSettings& s) {
    if (!r.checked) return;
    const PairedDifference& d = r.holdout;
    // The last seed is inclusive: 100 services from seed 5000 end at 5099.
    const std::uint32_t last = s.holdout_first_seed + static_cast<std::uint32_t>(d.services) - 1;
    std::cout << "Held-out seeds " << s.holdout_first_seed << " to " << last << ": wins "
              << d.wins_before << " -> " << d.wins_after << " of " << d.services << ", mean score "
              << fixed1(d.mean_before) << " -> " << fixed1(d.mean_after) << "\n";
    std::cout << "Paired difference: " << fixed1(d.mean_gain, true)
              << " points per service, 95% interval " << fixed1(d.low, true) << " to "
              << fixed1(d.high, true) << "\n";
}

// The choices with fewer edits, each checked against the rules before on the same seeds.
void print_fewer_edits(const CoachReport& r) {
    // Entry 0 is the proposal with the most edits, which print_holdout reports.
    for (std::size_t i = 1; i < r.proposals.size(); ++i) {
        const CoachProposal& p = r.proposals[i];
        const PairedDifference& d = p.holdout;
        std::cout << "With the first " << edits_text(edits_read(r, p.edits)) << " only: wins "
                  << d.wins_before << " -> " << d.wins_after << " of " << d.services
                  << ", mean score " << fixed1(d.mean_before) << " -> " << fixed1(d.mean_after)
                  << ", " << fixed1(d.mean_gain, true) << " (" << fixed1(d.low, true) << " to "
                  << fixed1(d.high, true) << ")" << (p.offered ? "" : ", not better") << "\n";
    }
}

// The proposal with the most edits that holds on the held-out seeds, or null.
const CoachProposal* best_offered(const CoachReport& r) {
    // Taking the first offered entry gives the most edits because the list runs from most to
    // fewest. The pointer leads into the report, which must outlive it.
    for (const CoachProposal& p : r.proposals)
        if (p.offered) return &p;
    return nullptr;
}

// Written whole or not at all: an existing file stays as it was when anything fails.
bool write_proposal(const std::filesystem::path& file, const RuleSets& rules) {
    return SaveSystem::write_atomic(file, SaveSystem::rules_to_text(rules));
}

}  // namespace

int run_coach_mode(const CommandLine& cl) {
    const CoachSettings settings = PlaySettings::current().coach_settings(CoachSettings{});
    const int jobs = cl.jobs > 0 ? cl.jobs : static_cast<int>(std::thread::hardware_concurrency());
    // hardware_concurrency may return 0 when the count is unknown, and play starts trials only
    // while fewer than jobs_ workers are busy, so it needs at least one.
    WorkerEvaluator evaluator(platform::executable_path(), std::max(jobs, 1));
    evaluator.abort_at_seed = cl.test_worker_abort;
    evaluator.restaurant = settings.restaurant;
    // Without --fixed-step the evaluator keeps its own step of 1/60 s.
    if (cl.fixed_step > 0.f) evaluator.step = cl.fixed_step;
    const auto start = std::chrono::steady_clock::now();
    Log::info("Coach: " + std::to_string(settings.budget) + " services at win score " +
              std::to_string(settings.win_score) + " on " + counted(jobs, "process", "processes"));
    const CoachReport report =
        run_coach(RuleBook::current(), settings, evaluator,
                  [&](const CoachProgress& p) { show_progress(p, seconds_since(start)); });
    // Ends the progress line, so the notes below start on a line of their own.
    std::cerr << '\n';
    for (const std::string& note : report.notes) Log::warn("Coach: " + note);
    if (!report.problem.empty()) {
        Log::error("Coach: the search stopped, nothing proposed: " + report.problem);
        return kExitFailure;
    }
    print_steps(report);
    print_holdout(report, settings);
    print_fewer_edits(report);
    const CoachProposal* chosen = best_offered(report);
    if (report.checked && !chosen)
        std::cout << "Proposal: not better on the held-out seeds, nothing proposed\n";
    std::cout << "Candidates tried " << report.candidates << ", services played " << report.services
              << " + " << report.holdout_played << " held-out, " << fixed1(seconds_since(start))
              << " s\n";
    // Finding nothing better is a valid result, not a failure: the exit code is 0 and a
    // --coach-out file is left untouched.
    if (!chosen) return EXIT_SUCCESS;
    const int all_steps = static_cast<int>(report.steps.size());
    // The test compares search steps, the text shows merged edits. If the steps are an add, two
    // moves up of one rule and a removal, a choice of 3 steps out of 4 reads "the first 2 of 3
    // edits".
    const std::string which = chosen->edits == all_steps
                                  ? "Proposal: better on the held-out seeds"
                                  : "Proposal: the first " +
                                        std::to_string(edits_read(report, chosen->edits)) + " of " +
                                        std::to_string(edits_read(report, all_steps)) +
                                        " edits, better on the held-out seeds";
    if (cl.coach_out.empty()) {
        std::cout << which << " (--coach-out FILE keeps it)\n";
        return EXIT_SUCCESS;
    }
    // A failed write fails the run even though the search succeeded, so a script does not go on
    // without its file.
    if (!write_proposal(cl.coach_out, chosen->rules)) {
        Log::error("Coach: could not write the proposal to " + cl.coach_out.u8string());
        return kExitFailure;
    }
    std::cout << which << ", written to " << cl.coach_out.u8string() << "\n";
    return EXIT_SUCCESS;
}
