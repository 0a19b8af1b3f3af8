/*
 * Drives a state machine component through adding, replacing, removing and changing states, and
 * checks the order of the calls it makes on them. Test states append each enter, run and exit to
 * one shared trace, so a test can compare a whole sequence at once. Hooks let a state call back
 * into the machine from inside its own execute or exit, where lifetime and re-entrancy matter. A
 * destruction counter shows when the machine lets go of a state. States are added by name before a
 * change to that name, since an unknown name throws.
 */
#include "engine/ai_cmps.h"
#include "engine/ecm.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Writes every call into a shared trace; optional hooks run inside execute and inside exit.
class TraceState : public State {
public:
    // Neither pointer is owned. The counter is written by the destructor, so it must outlive the
    // state; the trace must outlive the last call on it.
    TraceState(std::vector<std::string>* trace, std::string name, int* destroyed = nullptr)
        : trace_(trace), name_(std::move(name)), destroyed_(destroyed) {}
    ~TraceState() override {
        if (destroyed_) ++*destroyed_;
    }
    void enter(Entity*) override { trace_->push_back("enter " + name_); }
    void exit(Entity*) override {
        trace_->push_back("exit " + name_);
        // The hook runs after the trace entry, so whatever a nested change causes would show up
        // behind this exit.
        if (exit_hook) exit_hook();
    }
    void execute(Entity*, const float&) override {
        trace_->push_back("run " + name_);
        if (hook) hook();
    }
    std::function<void()> hook;
    std::function<void()> exit_hook;

private:
    std::vector<std::string>* trace_;
    std::string name_;
    int* destroyed_;
};

// The entity is declared before the machine because members are initialised in declaration order
// and the machine is created from it.
class StateMachineTest : public ::testing::Test {
protected:
    StateMachineTest() : sm(entity.add_component<StateMachineComponent>()) {}

    // The returned pointer is a second owner beside the machine. A test that watches for
    // destruction has to reset it first, or the state stays alive.
    std::shared_ptr<TraceState> add(const std::string& name, int* destroyed = nullptr) {
        auto s = std::make_shared<TraceState>(&trace, name, destroyed);
        sm->add_state(name, s);
        return s;
    }

    Entity entity;
    std::shared_ptr<StateMachineComponent> sm;
    std::vector<std::string> trace;
};

TEST_F(StateMachineTest, WithoutAStateUpdateOnlyCountsTime) {
    add("door");
    sm->update(0.25f);
    sm->update(0.5f);
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(sm->current_name(), "");
    EXPECT_FLOAT_EQ(sm->state_time(), 0.75f);
}

TEST_F(StateMachineTest, ChangeExitsEntersAndRestartsTheClock) {
    add("idle");
    add("walking");
    sm->change_state("idle");
    sm->update(0.5f);
    sm->change_state("walking");
    EXPECT_EQ(sm->state_time(), 0.f);
    sm->update(0.1f);
    sm->update(0.2f);
    EXPECT_FLOAT_EQ(sm->state_time(), 0.1f + 0.2f);
    sm->change_state("walking");  // re-entering the current state is a full change
    EXPECT_EQ(sm->state_time(), 0.f);
    const std::vector<std::string> expected{"enter idle",    "run idle",     "exit idle",
                                            "enter walking", "run walking",  "run walking",
                                            "exit walking",  "enter walking"};
    EXPECT_EQ(trace, expected);
    EXPECT_EQ(sm->current_name(), "walking");
}

// Lookup is case-sensitive: "Idle" fails although "idle" is registered. The clock must still read
// 0.4 after each throw, so the name is checked before anything is exited or reset.
TEST_F(StateMachineTest, UnknownOrRemovedNameThrowsAndChangesNothing) {
    add("idle");
    add("bill");
    sm->change_state("idle");
    sm->update(0.4f);
    sm->remove_state("bill");
    for (const std::string name : {"bill", "Idle", "never"}) {
        SCOPED_TRACE(name);
        try {
            sm->change_state(name);
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "No such state: " + name);
        }
        EXPECT_EQ(sm->current_name(), "idle");
        EXPECT_FLOAT_EQ(sm->state_time(), 0.4f);
    }
    EXPECT_EQ(trace.back(), "run idle");  // nothing exited
    EXPECT_EQ(sm->get_state("bill"), nullptr);
}

// The trace says "run idle" twice and never "run idle v2": the machine holds the running state
// apart from its table of names, so editing the table leaves it running.
TEST_F(StateMachineTest, ReplacedOrRemovedCurrentStateRunsUntilTheNextChange) {
    add("idle");
    sm->change_state("idle");
    auto newer = std::make_shared<TraceState>(&trace, "idle v2");
    sm->add_state("idle", newer);
    EXPECT_EQ(sm->get_state("idle"), newer);
    sm->update(0.1f);
    sm->remove_state("idle");
    sm->update(0.1f);
    EXPECT_EQ(trace, (std::vector<std::string>{"enter idle", "run idle", "run idle"}));
    EXPECT_THROW(sm->change_state("idle"), std::runtime_error);
}

TEST_F(StateMachineTest, StateThatRemovesItselfSurvivesItsOwnExecute) {
    int destroyed = 0;
    auto door = add("door", &destroyed);
    add("queue");
    sm->change_state("door");
    // Starts at -1 so that a hook that never ran fails the check for 0 as well.
    int destroyed_during_execute = -1;
    // Removing drops the table's reference and changing drops the current one. Without a further
    // reference held during update, the state and this very lambda would be destroyed while
    // running.
    door->hook = [&] {
        sm->remove_state("door");
        sm->change_state("queue");
        destroyed_during_execute = destroyed;
    };
    std::weak_ptr<TraceState> watch = door;
    door.reset();
    sm->update(0.1f);
    EXPECT_EQ(destroyed_during_execute, 0);
    EXPECT_EQ(destroyed, 1);  // released once execute returned
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(sm->current_name(), "queue");
    // The 0.1 s of this update is not carried over to the new state's clock.
    EXPECT_EQ(sm->state_time(), 0.f);
}

// Replacing a state under the same name while it runs must keep the running one alive as well.
TEST_F(StateMachineTest, StateThatReplacesItselfSurvivesItsOwnExecute) {
    int destroyed = 0;
    auto door = add("door", &destroyed);
    add("queue");
    sm->change_state("door");
    int destroyed_during_execute = -1;
    door->hook = [&] {
        // The key stays "door"; "door v2" is only the label in the trace, which tells the
        // replacement from the first state.
        sm->add_state("door", std::make_shared<TraceState>(&trace, "door v2"));
        sm->change_state("queue");
        destroyed_during_execute = destroyed;
    };
    std::weak_ptr<TraceState> watch = door;
    door.reset();
    sm->update(0.1f);
    EXPECT_EQ(destroyed_during_execute, 0);
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(watch.expired());
    sm->change_state("door");
    EXPECT_EQ(trace.back(), "enter door v2");
}

// A state whose exit asks for another change: the change already under way must finish as asked,
// with one exit and one enter, whatever the exit asks for.
TEST_F(StateMachineTest, ChangeAskedForWhileExitingIsRefused) {
    struct Case {
        const char* asked;
        const char* target;
    };
    const Case cases[] = {
        {"queue", "seated"},   // a third state
        {"door", "seated"},    // the state being left
        {"seated", "seated"},  // the state being entered
        {"door", "door"},      // re-entering the current state
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.asked) + " asked on the way to " + c.target);
        // Each round registers fresh states over the previous ones, while the machine is still in
        // the last round's "queue".
        auto door = add("door");
        add("queue");
        add("seated");
        sm->change_state("door");
        // Drops the entries made while getting into "door", leaving just the change under test.
        trace.clear();
        // Without a guard each exit would ask again; the cap keeps a failing run finite.
        int asks = 0;
        door->exit_hook = [&] {
            if (++asks < 20) sm->change_state(c.asked);
        };
        sm->change_state(c.target);
        EXPECT_EQ(asks, 1);
        EXPECT_EQ(trace, (std::vector<std::string>{"exit door", std::string("enter ") + c.target}));
        EXPECT_EQ(sm->current_name(), c.target);
        EXPECT_EQ(sm->state_time(), 0.f);
        // In the last case the machine is in "door" again, so the next change exits it once more;
        // that exit must not ask for anything.
        door->exit_hook = nullptr;
        // The machine still changes normally once the exit is over.
        sm->change_state("queue");
        EXPECT_EQ(sm->current_name(), "queue");
    }
}

}  // namespace
