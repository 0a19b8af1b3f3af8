/*
 * Plays the Manager by hand in a service without staff decisions and checks what is highlighted,
 * claimed, refused, carried, calmed and said. A test places groups and then the Manager, whose
 * move runs a physics step so that the sensors see the new place; each frame then reads the keys,
 * hands the commands to the service and updates the Manager's entity. Results are read both from
 * the Manager and from the tasks on the service's board. The rule book, input and audio are shared
 * by the whole process, so the fixture resets them around each test. Steering tests use a second
 * fixture with a real window.
 */
#include "game/service/cmp_manager.h"
#include "tests/support/key_events.h"
#include "tests/support/service_test_seam.h"

#include <gtest/gtest.h>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ai_cmps.h"
#include "engine/audio.h"
#include "engine/input.h"
#include "engine/level_system.h"
#include "engine/physics.h"
#include "engine/physics_cmp.h"
#include "engine/platform.h"
#include "engine/renderer.h"
#include "game/floor/cmp_guest.h"
#include "game/floor/restaurant.h"
#include "game/rules/rule_book.h"
#include "game/service/service.h"
#include "game/service/sounds.h"
#include "tests/support/todays_plan.h"

namespace {

// The Manager's commands of a frame whose keys the test pressed, as the scene reads them: held
// keys only with a window.
ManagerInput live_commands() {
    ManagerInput in;
    in.set(ManagerInput::kInteract, Input::was_pressed(Input::Interact));
    in.set(ManagerInput::kCalm, Input::was_pressed(Input::Calm));
    // Without a window the four directions stay false, so a headless test can't walk by keys; it
    // moves the Manager with stand_at() or a velocity and stops work through cancel_work().
    const bool window = Renderer::has_window();
    in.set(ManagerInput::kUp, window && Input::is_down(Input::Up));
    in.set(ManagerInput::kDown, window && Input::is_down(Input::Down));
    in.set(ManagerInput::kLeft, window && Input::is_down(Input::Left));
    in.set(ManagerInput::kRight, window && Input::is_down(Input::Right));
    return in;
}

// Hears the service's sounds, as the scene does, and nothing else.
struct SoundsOnly : ServiceEvents {
    void flash(sf::Vector2f, const std::string&, sf::Color, float, unsigned) override {}
    void sound(const char* id, bool varied) override {
        if (varied) {
            Sounds::play_varied(id);
        } else {
            Sounds::play(id);
        }
    }
    void stepped(float) override {}
    void ended() override {}
};

using K = sf::Keyboard;
using Cell = sf::Vector2<int>;

sf::Vector2f centre(Cell cell) { return LevelSystem::get_tile_centre(cell); }

// Another worker that holds tasks: only its role matters to the Manager.
struct OtherWorker : Worker {
    explicit OtherWorker(Role r = Role::Waiter) : r(r) {}
    Role role() const override { return r; }
    Entity* body() const override { return &entity; }
    // Nothing to clean up when a task is taken away: this worker keeps no record of what it holds.
    void task_invalidated(Task&) override {}

    Role r;
    // Mutable because body() is const yet hands out a pointer through which the entity can be
    // changed.
    mutable Entity entity;
};

// A headless service on the shipped map with only the Manager stepped: no staff decide and no
// director sends groups, so each test sets up exactly the floor it talks about.
class ManagerTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.05f;
    // The first queue spots, one row apart: a Manager beside the row reaches one or both.
    const Cell kSpotA{3, 5};
    // Cell (4, 6) lies midway between the spots and reaches both; (4, 5) reaches only A and (4, 8)
    // only B.
    const Cell kSpotB{3, 7};

    void SetUp() override {
        // The rule book is global, so the rules found here are put back in TearDown().
        saved_rules = RuleBook::current();
        RuleBook::current() = default_rule_sets();
        Input::reset_for_tests();
        Audio::shutdown();
        // These are the sounds that the tests ask played() about.
        for (const char* id : {"refused", "claim", "calm"})
            Audio::load(id, std::string("res/sounds/") + id + ".ogg");
        service = std::make_shared<Service>(ServiceConfig{}, &sounds);
        service->start();
        // Owned by the service, so the pointer is good only until TearDown() resets it.
        manager = ServiceTestSeam{*service}.manager();
    }

    void TearDown() override {
        // TearDown() also runs when ManagerKeysTest skips before the base SetUp(). There is no
        // service then, and saved_rules was never filled, so restoring it would wipe the rule
        // book.
        if (!service) return;
        // The service was given the address of sounds, a member declared after it and so destroyed
        // before it. Resetting the service here ends it while sounds still exists.
        service.reset();
        RuleBook::current() = saved_rules;
        Input::reset_for_tests();
        Audio::shutdown();
    }

    // A group of two standing at `cell`, its GREET posted.
    GuestGroupComponent& add_group(Cell cell, float patience = 100.f) {
        ServiceTestSeam{*service}.spawn_group(next_id++, 2, GuestType::Normal, 1.f);
        // The group just spawned is the last in the list.
        GuestGroupComponent& g = *service->floor().groups.back().group;
        g.physics->teleport(centre(cell));
        g.patience = patience;
        return g;
    }

    // Puts the Manager there and lets the sensors see it, as one physics step would.
    void stand_at(sf::Vector2f position) {
        manager->physics->teleport(position);
        // Waits for the step counter to move instead of assuming that one update makes a step.
        // Without a finished step the sensors would still answer for the old position.
        const auto before = Physics::get_steps();
        while (Physics::get_steps() == before) Physics::update(Physics::kStepSeconds);
    }
    void stand_at(Cell cell) { stand_at(centre(cell)); }

    // One frame of the Manager's entity, with a key pressed in it if one is given.
    void frame(K::Key key = K::Unknown) {
        // The order matters: the key must be pressed in the new input frame before live_commands()
        // reads it, and the commands must be in the service before the Manager's update. The
        // service itself isn't advanced here.
        test_keys::begin_frame(key);
        ServiceTestSeam{*service}.input() = live_commands();
        manager->body()->update(kFrame);
    }

    void run(float seconds) {
        // Rounds up to whole frames, so at least the given time passes: 0.12 seconds takes three
        // frames of 0.05. Tests that wait for work to end often add one more frame as a margin.
        for (float t = 0.f; t < seconds; t += kFrame) frame();
    }

    // Gives the first match, or null when the board has no such task; tests also use the null to
    // show that a task is finished and gone.
    TaskPtr task_of(TaskType type, const GuestGroupComponent* group) const {
        for (const TaskPtr& t : service->floor().board.tasks)
            if (t->type == type && t->group == group) return t;
        return nullptr;
    }

    // Claims and finishes every leg where it stands, as a staff member arriving would.
    void work(const TaskPtr& task, Worker& worker) {
        // A failed ASSERT leaves only this helper, and the calling test carries on. These macros
        // need a function returning void, which is why the checks sit here and not in
        // seated_group().
        ASSERT_TRUE(task);
        ASSERT_TRUE(ServiceTestSeam{*service}.floor().board.claim(*task, worker));
        // Taken as a copy before the first action runs, since an action may change the task or
        // remove it from the board.
        const std::vector<Leg> legs = service->floor().board.legs(task);
        for (std::size_t i = 0; i < legs.size(); ++i) {
            task->leg = static_cast<int>(i);
            legs[i].on_done(worker);
            // A leg's action can take the task off the board by itself, and then there is nothing
            // left to complete.
            if (!service->floor().board.contains(*task)) return;
        }
        ServiceTestSeam{*service}.floor().board.complete(*task);
    }

    // Greeted and seated by another worker, at the table the board picks.
    GuestGroupComponent& seated_group(Cell cell) {
        GuestGroupComponent& g = add_group(cell);
        // Finishing the GREET is what posts the SEAT, so the second lookup finds its task only
        // after this call.
        work(task_of(TaskType::GREET, &g), other);
        work(task_of(TaskType::SEAT, &g), other);
        return g;
    }

    static bool played(const std::string& id) {
        for (std::size_t i = 0; i < Audio::kVoices; ++i)
            if (Audio::effect_voice(i).sound == id) return true;
        return false;
    }

    // Claims the group's SEAT by hand and finishes the fetch: the group now follows the Manager.
    Table& lead_by_hand(GuestGroupComponent& g) {
        // Greets the group directly, with no worker or work time, which leaves its SEAT ready to
        // claim.
        g.greet();
        // One cell to the right of the group, close enough to make its task the highlighted one.
        stand_at(LevelSystem::get_grid_position(g.position()) + Cell{1, 0});
        frame(K::E);
        run(1.f);
        // Follows both the task and its table without a check, so this helper fits only tests
        // where the claim succeeds: a table for two must be open and free.
        return *task_of(TaskType::SEAT, &g)->chosen_table;
    }

    RuleSets saved_rules;
    std::shared_ptr<Service> service;
    SoundsOnly sounds;
    ManagerControlComponent* manager = nullptr;
    OtherWorker other;
    int next_id = 1;
};

// --- highlight -------------------------------------------------------------------------------

struct HighlightCase {
    const char* name;
    Cell cell;
    float nudge_y;   // pixels from the cell's centre, toward B when positive
    bool b_claimed;  // another worker holds B's GREET
    int expected;    // 0 = A's GREET, 1 = B's, -1 = nothing
};

TEST_F(ManagerTest, HighlightsTheNearestTaskInReachAndFreeTasksBeforeClaimedOnes) {
    // From the centre of (4, 6) both groups are equally far away, so the nudge of 10 pixels
    // decides which is nearer. With B claimed, the same nudge toward B must still pick A: being
    // free counts before being near.
    const HighlightCase cases[] = {
        {"only A is next to the Manager", {4, 5}, 0.f, false, 0},
        {"only B is next to the Manager", {4, 8}, 0.f, false, 1},
        {"both in reach, A nearer", {4, 6}, -10.f, false, 0},
        {"both in reach, B nearer", {4, 6}, 10.f, false, 1},
        {"B nearer but claimed by another", {4, 6}, 10.f, true, 0},
        {"a claimed task alone is still shown", {4, 8}, 0.f, true, 1},
        {"nothing in reach", {10, 10}, 0.f, false, -1},
    };
    GuestGroupComponent& a = add_group(kSpotA);
    GuestGroupComponent& b = add_group(kSpotB);
    const TaskPtr greets[] = {task_of(TaskType::GREET, &a), task_of(TaskType::GREET, &b)};
    for (const HighlightCase& c : cases) {
        // Writes the holder straight into the task without a claim on the board, so that the next
        // case can undo it with a null.
        greets[1]->worker = c.b_claimed ? &other : nullptr;
        stand_at(centre(c.cell) + sf::Vector2f(0.f, c.nudge_y));
        // The highlight is chosen during the Manager's update, so moving alone wouldn't change it.
        frame();
        const auto& h = manager->highlight;
        if (c.expected < 0) {
            EXPECT_FALSE(h.task) << c.name;
            continue;
        }
        EXPECT_EQ(h.task, greets[c.expected]) << c.name;
        EXPECT_FALSE(h.own) << c.name;
        EXPECT_TRUE(h.has_tile) << c.name;
    }
}

TEST_F(ManagerTest, PressingEWithNothingInReachOrTheClaimedTaskOutOfReachSaysWhy) {
    stand_at(Cell{10, 10});
    frame(K::E);
    EXPECT_EQ(manager->message, "Nothing to do here");
    // Having nothing to do is only a message; the sound is kept for a task or calm that is turned
    // down.
    EXPECT_FALSE(played("refused"));

    GuestGroupComponent& g = add_group(kSpotA);
    lead_by_hand(g);
    // Away from both the group and its table, with the lead still in hand: E must neither start
    // work nor look for another task.
    stand_at(Cell{10, 10});
    frame(K::E);
    EXPECT_EQ(manager->message, "Take them to the right place first");
    EXPECT_FALSE(manager->working);
}

// --- claiming and refusals ---------------------------------------------------------------------

TEST_F(ManagerTest, ATaskAnotherWorkerHoldsIsRefusedNamingItsRole) {
    // The last role has no name of its own, so the message must fall back to a question mark.
    const std::pair<Role, const char*> cases[] = {
        {Role::Host, "Host"},           {Role::Waiter, "Waiter"},   {Role::Runner, "Runner"},
        {Role::Bartender, "Bartender"}, {Role::Manager, "Manager"}, {static_cast<Role>(9), "?"},
    };
    GuestGroupComponent& g = add_group(kSpotA);
    const TaskPtr greet = task_of(TaskType::GREET, &g);
    stand_at(Cell{4, 5});
    for (const auto& [role, name] : cases) {
        // Empties the voices and loads the sound again, so that a refusal heard in an earlier case
        // can't pass for this one.
        Audio::shutdown();
        Audio::load("refused", "res/sounds/refused.ogg");
        OtherWorker holder(role);
        greet->worker = &holder;
        frame(K::E);
        EXPECT_EQ(manager->message, std::string("Refused: claimed by ") + name);
        EXPECT_TRUE(played("refused")) << name;
        EXPECT_EQ(greet->worker, &holder) << name;
        EXPECT_FALSE(manager->task) << name;
        EXPECT_FALSE(manager->working) << name;
        // The holder lives only for this pass of the loop, so the task must let go of it before it
        // is destroyed.
        greet->worker = nullptr;
    }
}

// The claim can still fail after the highlight was chosen (another worker was quicker, the last
// table went): the board has the last word.
struct StaleCase {
    const char* name;
    TaskType type;
    const char* message;
};

TEST_F(ManagerTest, AClaimTheBoardTurnsDownIsRefusedWithTheReason) {
    const StaleCase cases[] = {
        {"the last table went", TaskType::SEAT, "No free table that fits"},
        {"the group was greeted meanwhile", TaskType::GREET, "Cannot take that task"},
    };
    for (const StaleCase& c : cases) {
        GuestGroupComponent& g = add_group(kSpotA);
        // Greeting the group first makes SEAT, not GREET, the task on offer.
        if (c.type == TaskType::SEAT) g.greet();
        stand_at(Cell{4, 5});
        frame();
        // The highlight must be right before the floor changes under it, or the case would test a
        // missing highlight instead of a failed claim.
        ASSERT_EQ(manager->highlight.task, task_of(c.type, &g)) << c.name;
        if (c.type == TaskType::SEAT) {
            for (Table& t : ServiceTestSeam{*service}.floor().restaurant.tables) t.open = false;
        } else {
            g.greet();
        }
        // Called directly, with the highlight of the last frame still standing. Going through
        // frame() could choose it again and hide the stale claim.
        manager->interact();
        EXPECT_EQ(manager->message, c.message) << c.name;
        EXPECT_TRUE(played("refused")) << c.name;
        EXPECT_FALSE(manager->task) << c.name;
        EXPECT_FALSE(manager->working) << c.name;
        // Puts the floor back for the next case: the tables reopen, and the group leaves so that
        // the next one stands at the spot alone.
        for (Table& t : ServiceTestSeam{*service}.floor().restaurant.tables) t.open = true;
        g.leave(VisitResult::WalkedOut, "gone before the next case");
    }
}

TEST_F(ManagerTest, AGreetByHandIsTracedWorkedForItsTimeAndCounted) {
    GuestGroupComponent& g = add_group(kSpotA);
    stand_at(Cell{4, 5});
    frame(K::E);
    ASSERT_TRUE(manager->task);
    EXPECT_EQ(manager->task->worker, manager);
    EXPECT_TRUE(manager->working);
    EXPECT_FLOAT_EQ(manager->work_duration, action_info(TaskType::GREET).seconds);
    EXPECT_TRUE(played("claim"));
    // A result of 0 from rfind() with position 0 means that the text starts with these words;
    // whatever follows them in the trace is left open.
    EXPECT_EQ(service->last_rule().at(Role::Manager).rfind("by hand: Greet", 0), 0u);

    // While working, E and Q do nothing and nothing is highlighted.
    frame(K::Q);
    frame(K::E);
    EXPECT_FALSE(manager->highlight.task);
    EXPECT_FALSE(g.calming);
    EXPECT_EQ(manager->label_lines(), std::vector<std::string>{"Greet..."});

    // Longer than a greeting takes, so the work ends by itself within these frames.
    run(2.f);
    EXPECT_EQ(g.state(), guest_state::kGreeted);
    EXPECT_FALSE(manager->working);
    EXPECT_FALSE(manager->task);
    EXPECT_EQ(manager->tasks_done, 1);
    EXPECT_FALSE(task_of(TaskType::GREET, &g));
}

// --- legs ------------------------------------------------------------------------------------

struct NextLegCase {
    const char* name;
    std::function<TaskPtr()> post;  // posts the task and stands the Manager by it
    // Worked out from the task when it is checked, because the table's number isn't known while
    // the list of cases is being written.
    std::function<std::string(const Task&)> message;
    Carry carry;
};

TEST_F(ManagerTest, AfterAFirstLegTheManagerIsToldWhereToGoNext) {
    const NextLegCase cases[] = {
        {"seating leads the group to its table",
         [this] {
             GuestGroupComponent& g = add_group(kSpotA);
             g.greet();
             stand_at(Cell{4, 5});
             return task_of(TaskType::SEAT, &g);
         },
         [](const Task& task) {
             return "Lead them to table " + std::to_string(task.chosen_table->number) +
                    " and press E";
         },
         Carry::Nothing},
        {"food goes from the pass to the table",
         [this] {
             GuestGroupComponent& g = seated_group(kSpotA);
             // Set by hand in place of a cooked order, so that the pass has food for this group.
             g.food_state = ItemState::Ready;
             stand_at(todays_plan().pass_pickup);
             return ServiceTestSeam{*service}.floor().board.post(TaskType::SERVE_FOOD, &g, nullptr);
         },
         [](const Task& task) { return "Now take it to the " + task.where() + " and press E"; },
         Carry::Food},
        {"dishes go from the table to the reset station",
         [this] {
             Table& table = ServiceTestSeam{*service}.floor().restaurant.tables.back();
             table.dirty = true;
             stand_at(table.spot);
             return ServiceTestSeam{*service}.floor().board.post(TaskType::RESET, nullptr, &table);
         },
         [](const Task&) { return std::string("Now take it to the reset station and press E"); },
         Carry::Dishes},
    };
    for (const NextLegCase& c : cases) {
        // Each case makes its group or dirty table only when its turn comes, so later cases don't
        // add tasks to earlier ones.
        const TaskPtr task = c.post();
        frame(K::E);
        ASSERT_EQ(manager->task, task) << c.name;
        // Runs just past the first leg. The task then stays claimed with leg 1 ahead, and it isn't
        // counted as done until its last leg ends.
        run(manager->work_duration + kFrame);
        EXPECT_EQ(manager->task, task) << c.name;
        EXPECT_EQ(task->leg, 1) << c.name;
        EXPECT_FALSE(manager->working) << c.name;
        EXPECT_EQ(manager->message, c.message(*task)) << c.name;
        EXPECT_EQ(manager->carry, c.carry) << c.name;
        EXPECT_EQ(manager->tasks_done, 0) << c.name;
        // Release frees the task on the board, and task_invalidated() then clears the Manager's
        // own side. Both are needed so that the next case starts with empty hands.
        ServiceTestSeam{*service}.floor().board.release(*task);
        manager->task_invalidated(*task);
    }
}

TEST_F(ManagerTest, ALeadIsFinishedAtTheTableWithTheDeliverLabel) {
    GuestGroupComponent& g = add_group(kSpotA);
    Table& table = lead_by_hand(g);
    EXPECT_EQ(g.escort, manager->body());
    stand_at(table.spot);
    // Refreshes the highlight at the table, where the carried task becomes the Manager's own
    // highlight and its label changes to the deliver form.
    frame();
    EXPECT_TRUE(manager->highlight.own);
    EXPECT_EQ(manager->label_lines().front(),
              "E: Seat group (deliver) - table " + std::to_string(table.number));
    frame(K::E);
    run(action_info(TaskType::SEAT).seconds + kFrame);
    EXPECT_EQ(g.table, &table);
    EXPECT_EQ(manager->tasks_done, 1);
    EXPECT_FALSE(manager->task);
}

TEST_F(ManagerTest, MovingOnAFirstLegGivesTheTaskBackButOnALaterLegKeepsIt) {
    GuestGroupComponent& a = add_group(kSpotA);
    stand_at(Cell{4, 5});
    frame(K::E);
    const TaskPtr greet = task_of(TaskType::GREET, &a);
    ASSERT_TRUE(manager->working);
    // Stands in for walking away, since held keys aren't read without a window. On the first leg
    // nothing is in hand yet, so the task goes back to the board for anyone to claim.
    manager->cancel_work();
    EXPECT_EQ(manager->message, "Cancelled (you moved)");
    EXPECT_FALSE(manager->task);
    EXPECT_EQ(greet->worker, nullptr);
    EXPECT_TRUE(service->floor().board.contains(*greet));

    GuestGroupComponent& b = add_group(kSpotB);
    Table& table = lead_by_hand(b);
    const TaskPtr seat = task_of(TaskType::SEAT, &b);
    stand_at(table.spot);
    frame(K::E);
    ASSERT_TRUE(manager->working);
    // Now the group is already following, so only the work stops. The Manager keeps the claim, the
    // group keeps its escort and the table stays reserved, and E at the table can start the leg
    // again.
    manager->cancel_work();
    EXPECT_EQ(manager->message, "Cancelled (you moved)");
    EXPECT_EQ(manager->task, seat);
    EXPECT_EQ(seat->worker, manager);
    EXPECT_EQ(seat->leg, 1);
    EXPECT_EQ(b.escort, manager->body());
    EXPECT_EQ(table.reserved_for, &b);
}

TEST_F(ManagerTest, AGroupLeavingWhileTheManagerCarriesForItDropsTheTaskAndTheItem) {
    GuestGroupComponent& g = seated_group(kSpotA);
    g.food_state = ItemState::Ready;
    ServiceTestSeam{*service}.floor().board.post(TaskType::SERVE_FOOD, &g, nullptr);
    stand_at(todays_plan().pass_pickup);
    frame(K::E);
    run(1.f);
    ASSERT_EQ(manager->carry, Carry::Food);
    // No frame runs after this, so the Manager must have heard of the loss and emptied its hands
    // by the time leave() returns.
    g.leave(VisitResult::WalkedOut, "ran out of patience");
    EXPECT_EQ(manager->message, "Task cancelled: the group has gone");
    EXPECT_EQ(manager->carry, Carry::Nothing);
    EXPECT_FALSE(manager->task);
}

// Paying makes the group leave inside the leg's own action; that is the task done, not lost.
TEST_F(ManagerTest, ABillTakenByHandCountsAndIsNotReportedAsAGroupGone) {
    GuestGroupComponent& g = seated_group(kSpotA);
    // Jumps straight to the bill, skipping the order and the meal.
    g.machine->change_state(guest_state::kBill);
    ServiceTestSeam{*service}.floor().board.post(TaskType::BILL, &g, nullptr);
    stand_at(g.table->spot);
    frame(K::E);
    run(action_info(TaskType::BILL).seconds + kFrame);
    EXPECT_EQ(g.result, VisitResult::Paid);
    EXPECT_EQ(manager->tasks_done, 1);
    EXPECT_FALSE(manager->task);
    EXPECT_NE(manager->message, "Task cancelled: the group has gone");
}

// --- calming ---------------------------------------------------------------------------------

struct CalmCase {
    const char* name;
    float patience_a, patience_b;
    bool calmed_a, calmed_b;
    float nudge_y;  // toward B when positive, from between the two
    int expected;   // 0 = A, 1 = B
};

TEST_F(ManagerTest, CalmGoesToTheUncalmedThenTheMostUrgentThenTheNearerGroup) {
    // Where patience is meant to decide, the Manager stands 2 pixels nearer the other group, so
    // distance alone would give the wrong answer. Patience of 50 against 48.5 counts as level and
    // goes to the nearer group, tried from both sides; 50 against 45 does not.
    const CalmCase cases[] = {
        {"lower patience wins", 80.f, 40.f, false, false, -2.f, 1},
        {"an uncalmed group beats a calmed one", 10.f, 90.f, true, false, -2.f, 1},
        {"a calmed group when it is the only kind", 10.f, 90.f, true, true, -2.f, 0},
        {"urgencies within 0.01: the nearer", 50.f, 48.5f, false, false, -2.f, 0},
        {"urgencies within 0.01: the nearer, other side", 48.5f, 50.f, false, false, 2.f, 1},
        {"urgencies apart: the more urgent though farther", 50.f, 45.f, false, false, -2.f, 1},
    };
    GuestGroupComponent& a = add_group(kSpotA);
    GuestGroupComponent& b = add_group(kSpotB);
    GuestGroupComponent* groups[] = {&a, &b};
    for (const CalmCase& c : cases) {
        a.patience = c.patience_a;
        b.patience = c.patience_b;
        // Both flags are written in every case, so no case inherits a calm from the one before.
        a.calmed = c.calmed_a;
        b.calmed = c.calmed_b;
        stand_at(centre(Cell{4, 6}) + sf::Vector2f(0.f, c.nudge_y));
        EXPECT_EQ(manager->find_calm_target(), groups[c.expected]) << c.name;
    }
}

TEST_F(ManagerTest, ASeatedGroupIsCalmedFromBesideItsTable) {
    GuestGroupComponent& g = seated_group(kSpotA);
    stand_at(Cell{10, 15});
    EXPECT_EQ(manager->find_calm_target(), nullptr);
    // Once seated, the group is reached through its table, from the spot where that table is
    // served.
    stand_at(g.table->spot);
    EXPECT_EQ(manager->find_calm_target(), &g);
}

TEST_F(ManagerTest, CalmingTakesThreeSecondsAndTopsPatienceUpToAHundredOnce) {
    // Starting at 95, the calm's 20 points would make 115, so the result also shows the limit of
    // 100.
    GuestGroupComponent& g = add_group(kSpotA, 95.f);
    stand_at(Cell{4, 5});
    frame();
    EXPECT_EQ(manager->label_lines().back(), "Q: Calm group (+20)");
    frame(K::Q);
    EXPECT_TRUE(manager->working);
    EXPECT_TRUE(g.calming);
    EXPECT_EQ(manager->label_lines().back(), "Calming...");
    // Stops two frames short of the three seconds, when the calm must not count yet. The three
    // frames after that carry it past the end.
    run(ManagerControlComponent::kCalmSeconds - 2.f * kFrame);
    EXPECT_EQ(manager->calms, 0);
    run(3.f * kFrame);
    EXPECT_FLOAT_EQ(g.patience, 100.f);
    EXPECT_TRUE(g.calmed);
    EXPECT_FALSE(g.calming);
    EXPECT_EQ(manager->calms, 1);
    EXPECT_TRUE(played("calm"));
    frame();
    // A group can be calmed only once, so the offer must vanish although the Manager still stands
    // beside it.
    for (const std::string& line : manager->label_lines()) EXPECT_NE(line, "Q: Calm group (+20)");
}

TEST_F(ManagerTest, CalmIsRefusedWithNobodyNearAfterACalmAndWithHandsFull) {
    stand_at(Cell{10, 10});
    frame(K::Q);
    EXPECT_EQ(manager->message, "No waiting group within reach");

    GuestGroupComponent& a = add_group(kSpotA);
    // Marked by hand. This also leaves B as the only uncalmed group later on, so B is the target
    // found there.
    a.calmed = true;
    stand_at(Cell{4, 5});
    frame(K::Q);
    EXPECT_EQ(manager->message, "Already calmed this group once");
    EXPECT_FALSE(manager->working);

    GuestGroupComponent& b = add_group(kSpotB);
    lead_by_hand(b);  // the Manager stays beside the group it leads
    frame(K::Q);
    // A target is found, which shows that the refusal comes from the full hands and not from
    // having nobody near.
    EXPECT_EQ(manager->find_calm_target(), &b);
    EXPECT_EQ(manager->message, "Hands full: deliver first");
    EXPECT_FALSE(b.calming);
}

// The message that says where to go fades; a line under the square keeps saying it for as long
// as the hands are full, and gives way to the deliver label once the place is in reach.
TEST_F(ManagerTest, FullHandsKeepSayingWhereTheyGo) {
    GuestGroupComponent& g = add_group(kSpotA);
    Table& table = lead_by_hand(g);
    const std::string line = "Leading a group: to table " + std::to_string(table.number);
    EXPECT_NE(manager->message, "");
    // While the message still tells the player where to go, the line stays away so that the same
    // thing isn't said twice.
    for (const std::string& l : manager->label_lines()) EXPECT_NE(l, line) << "said twice";
    // Ends the message at once instead of running frames until it fades.
    manager->message_time = 0.f;
    frame();
    EXPECT_EQ(manager->label_lines().back(), line);
    stand_at(table.spot);
    frame();
    for (const std::string& l : manager->label_lines()) EXPECT_NE(l, line);
}

TEST_F(ManagerTest, CalmIsNotOfferedWhileTheHandsAreFull) {
    GuestGroupComponent& g = add_group(kSpotA, 60.f);
    lead_by_hand(g);
    frame();
    // Makes sure there is a group to calm; without it the missing label would prove nothing about
    // full hands.
    ASSERT_EQ(manager->find_calm_target(), &g);
    for (const std::string& line : manager->label_lines())
        EXPECT_EQ(line.find("Calm group"), std::string::npos) << line;
}

// A player who moved Interact and Calm to other keys is told to press those.
TEST_F(ManagerTest, LabelsAndMessagesNameTheKeysBound) {
    Input::set_primary_key(Input::Interact, K::F);
    Input::set_primary_key(Input::Calm, K::C);
    GuestGroupComponent& g = add_group(kSpotA, 90.f);
    stand_at(Cell{4, 5});
    frame();
    // Compares the whole list, so the order counts too: the task's line comes first and the calm's
    // second.
    EXPECT_EQ(manager->label_lines(),
              (std::vector<std::string>{"F: Greet - door", "C: Calm group (+20)"}));
    g.greet();
    frame(K::F);
    run(1.f);
    const TaskPtr seat = task_of(TaskType::SEAT, &g);
    ASSERT_TRUE(seat && seat->chosen_table);
    EXPECT_EQ(manager->message,
              "Lead them to table " + std::to_string(seat->chosen_table->number) + " and press F");
}

TEST_F(ManagerTest, MovingDuringACalmStopsItAndTheGroupDrainsAgain) {
    GuestGroupComponent& g = add_group(kSpotA, 60.f);
    stand_at(Cell{4, 5});
    frame(K::Q);
    ASSERT_TRUE(g.calming);
    manager->cancel_work();
    EXPECT_FALSE(g.calming);
    // A calm broken off doesn't use up the group's one chance, so it can be tried again.
    EXPECT_FALSE(g.calmed);
    EXPECT_EQ(manager->calm_target, nullptr);
    EXPECT_EQ(manager->message, "Cancelled (you moved)");
}

// --- sensors against the grid ------------------------------------------------------------------

struct WalkCase {
    const char* name;
    Cell start;
    sf::Vector2f velocity;
    float seconds;
    float dt;
    // A negative number turns the walk round: -4 starts within reach of table 4 and must end
    // outside it.
    int table;  // the table whose reach the walk enters; 0 for the work tile below
    Cell tile;
};

// The game loop's order: a physics step, then the service. The Manager's velocity is set before
// each step as its own update would with a key held.
TEST_F(ManagerTest, WalkingIntoAndOutOfReachNeverPutsTheSensorsAtOddsWithTheGrid) {
    const float s = ManagerControlComponent::kSpeed;
    // The share of the speed on each axis for a diagonal walk, so that the Manager covers as much
    // ground per second as on a straight one.
    const float d = s / std::sqrt(2.f);
    const WalkCase cases[] = {
        {"east into table 4's ring", {5, 8}, {s, 0.f}, 0.6f, 1.f / 60.f, 4, {}},
        {"north into table 4's ring", {8, 11}, {0.f, -s}, 0.5f, 1.f / 60.f, 4, {}},
        {"diagonal onto table 7's corner", {5, 10}, {d, d}, 0.9f, 1.f / 60.f, 7, {}},
        {"east with long frames", {5, 8}, {s, 0.f}, 0.6f, 0.05f, 4, {}},
        {"south to the reset drop",
         {28, 12},
         {0.f, s},
         0.6f,
         1.f / 60.f,
         0,
         todays_plan().reset_drop},
        {"west out of table 4's ring", {7, 9}, {-s, 0.f}, 0.6f, 1.f / 60.f, -4, {}},
    };
    for (const WalkCase& c : cases) {
        stand_at(c.start);
        // Having no mismatches means something only if comparisons were made, so the count must
        // have grown by the end of the walk.
        const std::uint32_t checks = service->sensors().checks;
        // Tells whether the walk has done what its case wants, so every case starts at false and
        // ends at true, whether it enters or leaves. The known flag is only there because
        // tile_in_reach() asks for it.
        const auto reach = [&] {
            bool known = false;
            if (c.table > 0) return service->sensors().table_in_reach(c.table);
            if (c.table < 0) return !service->sensors().table_in_reach(-c.table);
            return service->sensors().tile_in_reach(c.tile, known);
        };
        EXPECT_FALSE(reach()) << c.name;
        for (float t = 0.f; t < c.seconds; t += c.dt) {
            manager->physics->set_velocity(c.velocity);
            service->advance(c.dt, ManagerInput{});
        }
        EXPECT_TRUE(reach()) << c.name;
        EXPECT_GT(service->sensors().checks, checks) << c.name;
        EXPECT_EQ(service->sensors().mismatches, 0u) << c.name;
    }
}

// --- keys (need a window: without one the Manager reads no keyboard) -------------------------

class ManagerKeysTest : public ManagerTest {
protected:
    void SetUp() override {
        // Comes before the base SetUp(), so a skipped test builds neither a service nor a window.
        if (!platform::display_available()) GTEST_SKIP() << "no display: run under xvfb-run";
        ManagerTest::SetUp();
        window = std::make_unique<sf::RenderWindow>(sf::VideoMode(64, 64), "keys");
        Renderer::initialise(*window);
    }
    void TearDown() override {
        // The renderer was given a reference to the window, so it shuts down before the window is
        // destroyed.
        Renderer::shutdown();
        window.reset();
        ManagerTest::TearDown();
    }

    // Holds the keys for this frame and the next ones, then runs one frame.
    void hold(const std::vector<K::Key>& keys) {
        run_time += kFrame;
        // Scheduled for the same moment that update_devices() is given below, so the keys are
        // already down in this frame and stay down into later ones.
        for (K::Key key : keys) Input::schedule_key(run_time, key, false, 1.f);
        Input::begin_frame();
        Input::update_devices(run_time);
        ServiceTestSeam{*service}.input() = live_commands();
        manager->body()->update(kFrame);
    }

    // Made only when a display answers: even an unopened window needs one.
    std::unique_ptr<sf::RenderWindow> window;
    float run_time = 0.f;
};

struct SteerCase {
    std::vector<K::Key> keys;
    sf::Vector2f direction;
};

TEST_F(ManagerKeysTest, HeldKeysWalkAt270UnitsASecondAndOppositeKeysCancelOut) {
    const float r = 1.f / std::sqrt(2.f);
    // Letters and arrows are mixed on purpose: S with Right must steer like S with D. Each part of
    // a diagonal is about 0.707 of the speed, and W with S cancels out and leaves D alone.
    const SteerCase cases[] = {
        {{K::D}, {1.f, 0.f}},           {{K::Up}, {0.f, -1.f}},
        {{K::A, K::W}, {-r, -r}},       {{K::S, K::Right}, {r, r}},
        {{K::A, K::D}, {0.f, 0.f}},     {{K::W, K::S, K::D}, {1.f, 0.f}},
        {{K::W, K::S, K::A, K::D}, {}},
    };
    for (const SteerCase& c : cases) {
        // Keys from the last case would still be held, since one frame is far shorter than the
        // time they were scheduled for.
        Input::reset_for_tests();
        hold(c.keys);
        const sf::Vector2f v = manager->physics->get_velocity();
        EXPECT_NEAR(v.x, c.direction.x * ManagerControlComponent::kSpeed, 1e-3f) << c.keys[0];
        EXPECT_NEAR(v.y, c.direction.y * ManagerControlComponent::kSpeed, 1e-3f) << c.keys[0];
    }
}

TEST_F(ManagerKeysTest, OppositeKeysKeepTheWorkGoingAndAStepCancelsIt) {
    GuestGroupComponent& g = add_group(kSpotA);
    stand_at(Cell{4, 5});
    frame(K::E);
    ASSERT_TRUE(manager->working);
    // Keys are down but the steering adds up to nothing, and it is movement that cancels work, not
    // a key press.
    hold({K::A, K::D});
    EXPECT_TRUE(manager->working);
    // Lets go of A as well; if it were still held, D would be cancelled out and the Manager
    // wouldn't move.
    Input::reset_for_tests();
    hold({K::D});
    EXPECT_FALSE(manager->working);
    EXPECT_EQ(manager->message, "Cancelled (you moved)");
    EXPECT_EQ(task_of(TaskType::GREET, &g)->worker, nullptr);
}

}  // namespace
