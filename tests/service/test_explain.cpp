#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/log.h"
#include "engine/physics.h"
#include "game/floor/cmp_staff.h"
#include "game/rules/rule_book.h"
#include "game/service/idle_alerts.h"
#include "game/service/lost_points.h"
#include "game/service/points.h"
#include "game/service/service.h"

namespace {

namespace fs = std::filesystem;

constexpr float kStep = 1.f / 60.f;

// What a headless service left behind for these tests.
struct Played {
    std::string ending;
    std::vector<std::string> group_lines;
    std::array<int, 9> alerts{};
    std::optional<float> first_alert;
    std::optional<float> expected_first_alert;
    LostPoints lost;
    std::array<std::int32_t, PointsTracker::kSourceCount> by_source{};
    std::vector<VisitRecord> visits;
    std::array<float, 9> uncovered_seconds{};
    // The frames with an alert under way, in seconds.
    float alert_seconds = 0.f;
    float played = 0.f;
    bool alerted_task_unmarked = false;
    bool marked_while_runner_busy = false;
};

std::vector<std::string> group_lines(const fs::path& log) {
    std::vector<std::string> out;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
        const auto at = line.find("[group]");
        if (at != std::string::npos) out.push_back(line.substr(at));
    }
    return out;
}

// When the first alert should come: the first moment a Runner task has waited its ten seconds
// while the Runner has stood idle for five, as this loop sees it from outside.
void watch_runner(const Service& service, float& runner_idle_since, Played& p) {
    const StaffBrainComponent* runner = nullptr;
    for (const StaffBrainComponent* b : service.staff())
        if (b->role() == Role::Runner) runner = b;
    if (runner->task)
        runner_idle_since = -1.f;
    else if (runner_idle_since < 0.f)
        runner_idle_since = service.floor().time;
    if (p.expected_first_alert || runner_idle_since < 0.f) return;
    for (const TaskPtr& t : service.floor().board.tasks) {
        if (t->type != TaskType::RESET || t->worker) continue;
        if (service.floor().time - t->posted_at >= IdleAlerts::kTaskWait &&
            service.floor().time - runner_idle_since >= IdleAlerts::kWorkerIdle)
            p.expected_first_alert = service.floor().time;
    }
}

// Every task of an alert is marked on the floor, and a task may be marked before (or without)
// its worker standing idle.
void watch_marks(const Service& service, Played& p) {
    if (!service.alerts().active().empty()) p.alert_seconds += kStep;
    p.played = service.floor().time;
    bool runner_busy = false;
    for (const StaffBrainComponent* b : service.staff())
        runner_busy = runner_busy || (b->role() == Role::Runner && b->task);
    for (const TaskPtr& t : service.floor().board.tasks) {
        const bool marked = waits_uncovered(*t, service);
        if (service.alerts().marks(*t) && !marked) p.alerted_task_unmarked = true;
        if (marked && runner_busy) p.marked_while_runner_busy = true;
    }
}

Played play(std::uint32_t seed, bool keep_accounts, float seconds) {
    const fs::path log =
        fs::temp_directory_path() / ("tavolune_explain_" + std::to_string(::getpid()) + ".log");
    Log::init(log);
    auto service = std::make_shared<Service>(
        headless_config(seed, ServiceConfig::kDefaultWinScore, RuleBook::current(), kStep));
    service->start();
    service->keep_accounts(keep_accounts);
    Played p;
    float runner_idle_since = -1.f;
    while (!service->has_ended() && service->floor().time < seconds) {
        service->advance(kStep, ManagerInput{});
        watch_runner(*service, runner_idle_since, p);
        if (!p.first_alert && !service->alerts().active().empty())
            p.first_alert = service->floor().time;
        watch_marks(*service, p);
    }
    p.ending = std::to_string(service->points().score) + " " +
               std::to_string(service->points().reputation) + " " +
               std::to_string(service->floor().time);
    p.alerts = service->alerts().counts();
    p.uncovered_seconds = service->alerts().uncovered_seconds();
    p.lost = lost_points(service->visits());
    p.by_source = service->points().by_source;
    p.visits = service->visits();
    service->log_summary();
    service.reset();
    Log::shutdown();
    p.group_lines = group_lines(log);
    fs::remove(log);
    return p;
}

Rule any(TaskType action) { return Rule::make("any_task", action, true); }

// Every action has an "any task" rule in its own role's list, so no task can go uncovered.
RuleSets covering_every_action() {
    RuleSets sets = default_rule_sets();
    for (RuleSet& set : sets) set.rules.clear();
    sets[0].rules = {any(TaskType::GREET), any(TaskType::SEAT)};
    sets[1].rules = {any(TaskType::ORDER), any(TaskType::BILL), any(TaskType::CHECK)};
    sets[2].rules = {any(TaskType::SERVE_FOOD), any(TaskType::SERVE_DRINKS), any(TaskType::RESET)};
    sets[3].rules = {any(TaskType::DRINKS)};
    return sets;
}

class ExplainTest : public ::testing::Test {
protected:
    void SetUp() override { saved = RuleBook::current(); }
    void TearDown() override { RuleBook::current() = saved; }
    RuleSets saved;
};

TEST_F(ExplainTest, KeepingTheAccountsNeverChangesADecision) {
    RuleBook::current() = default_rule_sets();
    const Played kept = play(7, true, 600.f);
    const Played not_kept = play(7, false, 600.f);
    ASSERT_FALSE(kept.group_lines.empty());
    EXPECT_EQ(kept.ending, not_kept.ending);
    EXPECT_EQ(kept.group_lines, not_kept.group_lines);
}

TEST_F(ExplainTest, ARunnerWithoutAResetRuleIsCaughtIdleBesideADirtyTable) {
    RuleSets sets = covering_every_action();
    sets[2].rules.pop_back();  // the Runner's Reset table
    RuleBook::current() = sets;
    const Played p = play(3, true, 300.f);
    ASSERT_TRUE(p.expected_first_alert);
    ASSERT_TRUE(p.first_alert);
    EXPECT_NEAR(*p.first_alert, *p.expected_first_alert, kStep * 1.5f);
    for (TaskType action : all_actions()) {
        const int n = p.alerts[static_cast<std::size_t>(action)];
        const float seconds = p.uncovered_seconds[static_cast<std::size_t>(action)];
        if (action == TaskType::RESET) {
            EXPECT_GT(n, 0);
            // A situation counts from the moment its worker had idled five seconds beside it, so
            // the total holds every frame one was under way and more; two at once count once.
            EXPECT_GE(seconds + kStep, p.alert_seconds);
            EXPECT_GE(seconds, IdleAlerts::kWorkerIdle);
            EXPECT_LE(seconds, p.played);
        } else {
            EXPECT_EQ(n, 0) << action_info(action).label;
            EXPECT_EQ(seconds, 0.f) << action_info(action).label;
        }
    }
    EXPECT_FALSE(p.alerted_task_unmarked);
    EXPECT_TRUE(p.marked_while_runner_busy) << "a dirty table is marked while the Runner carries";
}

TEST_F(ExplainTest, RulesCoveringEveryActionRaiseNoAlert) {
    RuleBook::current() = covering_every_action();
    const Played p = play(3, true, 300.f);
    EXPECT_FALSE(p.first_alert);
    EXPECT_EQ(p.alerts, (std::array<int, 9>{}));
    EXPECT_FALSE(p.marked_while_runner_busy);
}

// The causes add up to what the score really lost: every penalty booked, plus every point a
// served group missed through a late stage.
TEST_F(ExplainTest, TheLossesAddUpToThePointsLost) {
    RuleBook::current() = default_rule_sets();
    const Played p = play(11, true, 420.f);
    const LostPoints& lost = p.lost;
    auto points = [&lost](LossCause c) { return lost.causes[static_cast<std::size_t>(c)].points; };
    const double penalties = points(LossCause::DoorWalkouts) + points(LossCause::TableWalkouts) +
                             points(LossCause::Complaints) + points(LossCause::NoDrinks);
    const double booked =
        -(p.by_source[PointsTracker::Walkout] + p.by_source[PointsTracker::Complaint] +
          p.by_source[PointsTracker::NoDrinks]);
    EXPECT_DOUBLE_EQ(penalties, booked);
    // The most a served group could earn, at full speed, against what it earned.
    double missed = 0.0;
    int paid = 0;
    for (const VisitRecord& v : p.visits) {
        if (v.result != VisitResult::Paid) continue;
        ++paid;
        missed += (20.0 * v.size + 50.0) * (0.7 + 0.3 * v.patience / 100.0);
    }
    missed -= p.by_source[PointsTracker::GroupServed];
    ASSERT_GT(paid, 0);
    double late = 0.0;
    for (int c = static_cast<int>(LossCause::LateGreet); c < kLossCauses; ++c)
        late += points(static_cast<LossCause>(c));
    EXPECT_NEAR(late, missed, 0.5 * paid);
    EXPECT_NEAR(lost.total(), penalties + late, 1e-6);
    double shown = 0.0;
    for (LossCause c : lost.biggest(kLossCauses)) shown += points(c);
    EXPECT_NEAR(shown, lost.total(), 1e-6);
}

// The place is named as the floor numbers it, never by the task's id.
TEST(IdleAlertText, SaysWhoWaitsForWhatAndWhere) {
    EXPECT_EQ(IdleAlerts::sentence(Role::Waiter, TaskType::ORDER, 12.7f, "table 3"),
              "Waiter idle while Take order waits 12 s at table 3: no rule covers it");
    EXPECT_EQ(IdleAlerts::panel_sentence(Role::Runner, TaskType::RESET, 17.9f, "table 7"),
              "Idle: Reset table at table 7 has waited 17 s and no rule of yours lets a Runner "
              "take it");
    EXPECT_EQ(IdleAlerts::trace_entry(TaskType::GREET, "door"),
              "idle: no rule takes Greet at door");
}

TEST(LostPointsList, RanksTheThreeCostliestAndSaysNoneWhenNothingWasLost) {
    LostPoints lost;
    EXPECT_EQ(biggest_losses_text(lost), "none");
    lost.causes[static_cast<std::size_t>(LossCause::Complaints)] = {1, 110.0};
    lost.causes[static_cast<std::size_t>(LossCause::DoorWalkouts)] = {4, 180.0};
    lost.causes[static_cast<std::size_t>(LossCause::LateFood)] = {9, 40.4};
    lost.causes[static_cast<std::size_t>(LossCause::LateBill)] = {2, 3.0};
    EXPECT_EQ(biggest_losses_text(lost),
              "Walkouts at the door 4 (-180), Complaints 1 (-110), Late food 9 (-40)");
}

}  // namespace
