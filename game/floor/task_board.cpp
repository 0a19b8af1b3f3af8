#include "game/floor/task_board.h"

#include "game/floor/cmp_guest.h"
#include "game/floor/condition_tests.h"
#include "game/floor/floor.h"
#include "game/floor/restaurant.h"
#include "game/rules/conditions.h"
#include "game/rules/rules.h"

namespace {

// The walk-up steps (take the group's hand, pick up at the pass or the bar, drop the dishes) are
// short and the same for every kind of task.
constexpr float kShortStep = 0.3f;
// An ordinary group is asked how the food is only after it has had time to taste it.
constexpr float kCheckAfterFood = 10.f;

bool in_state(const GuestGroupComponent& group, GuestPhase phase) { return group.phase() == phase; }

bool can_check(const GuestGroupComponent& g) {
    if (g.checked_on) return false;
    const bool at_table = in_state(g, GuestPhase::Seated) || in_state(g, GuestPhase::Ordered) ||
                          in_state(g, GuestPhase::Eating) || in_state(g, GuestPhase::Bill);
    if (!at_table) return false;
    if (g.type == GuestType::Complainer) return true;
    return g.food_state == ItemState::Served && g.food_served_for >= kCheckAfterFood;
}

// An item on its way to the table stays valid for whoever carries it.
bool item_deliverable(ItemState state, const Task& task) {
    return state == ItemState::Ready || (state == ItemState::Carried && task.worker != nullptr);
}

bool group_task_valid(const Task& task, const GuestGroupComponent& g, const Restaurant& r) {
    if (!g.is_active()) return false;
    switch (task.type) {
        case TaskType::GREET:
            return in_state(g, GuestPhase::Door);
        case TaskType::SEAT:
            return in_state(g, GuestPhase::Greeted) &&
                   (task.chosen_table != nullptr || r.has_free_table_for(g.size));
        case TaskType::ORDER:
            return in_state(g, GuestPhase::Seated);
        case TaskType::CHECK:
            return can_check(g);
        case TaskType::BILL:
            return in_state(g, GuestPhase::Bill);
        case TaskType::DRINKS:
            return g.drink_state == ItemState::Ordered;
        case TaskType::SERVE_FOOD:
            return item_deliverable(g.food_state, task);
        case TaskType::SERVE_DRINKS:
            return item_deliverable(g.drink_state, task);
        case TaskType::RESET:
            break;
    }
    return false;
}

bool reset_valid(const Task& task) {
    if (task.type != TaskType::RESET || task.table == nullptr) return false;
    return task.table->dirty || (task.dishes_taken && task.worker != nullptr);
}

// Undoes what a worker had started on a task it no longer holds (released or its group left).
void undo_progress(Task& task) {
    GuestGroupComponent* g = task.group;
    if (task.type == TaskType::SEAT && task.chosen_table && g &&
        in_state(*g, GuestPhase::Greeted)) {
        task.chosen_table->reserved_for = nullptr;
        task.chosen_table = nullptr;
        g->escort = nullptr;
    }
    if (task.type == TaskType::SERVE_FOOD && g && g->food_state == ItemState::Carried)
        g->food_state = ItemState::Ready;
    if (task.type == TaskType::SERVE_DRINKS && g && g->drink_state == ItemState::Carried)
        g->drink_state = ItemState::Ready;
    task.worker = nullptr;
    task.leg = 0;
}

// The legs build their targets and actions from the task, read when they run, so a leg sees the
// task as it is then (the chosen table, the group's seat). They are kept with the task and run
// only by whoever holds it, so a plain pointer back to it stays valid.
Leg at_table(Task* task, TaskType type, std::function<void(Worker&)> done) {
    Leg leg;
    leg.kind = LegKind::AtTable;
    leg.seconds = action_info(type).seconds;
    leg.table_of = [task] { return task_table(*task); };
    leg.on_done = std::move(done);
    return leg;
}

Leg at_tile(sf::Vector2<int> tile, float seconds, std::function<void(Worker&)> done) {
    Leg leg;
    leg.kind = LegKind::AtTile;
    leg.seconds = seconds;
    leg.tile = tile;
    leg.on_done = std::move(done);
    return leg;
}

Leg at_group(float seconds, std::function<void(Worker&)> done) {
    Leg leg;
    leg.kind = LegKind::AtGroup;
    leg.seconds = seconds;
    leg.on_done = std::move(done);
    return leg;
}

// Runs an event of the task's group, if it still has one.
std::function<void(Worker&)> on_group(Task* task, void (GuestGroupComponent::*event)()) {
    return [task, event](Worker&) {
        if (GuestGroupComponent* g = task->group) (g->*event)();
    };
}

std::vector<Leg> seat_legs(Task* task) {
    Leg fetch = at_group(kShortStep, [task](Worker& w) {
        if (task->group) task->group->escort = w.body();
    });
    Leg lead;
    lead.kind = LegKind::AtTable;
    lead.seconds = action_info(TaskType::SEAT).seconds;
    lead.table_of = [task] { return task->chosen_table; };
    lead.on_done = [task](Worker&) {
        if (task->group && task->chosen_table) task->group->seat(*task->chosen_table);
    };
    return {fetch, lead};
}

std::vector<Leg> serve_food_legs(Task* task, const RestaurantPlan& plan) {
    Leg pick = at_tile(plan.pass_pickup, kShortStep, [task](Worker& w) {
        w.carry = Carry::Food;
        if (task->group) task->group->food_state = ItemState::Carried;
    });
    Leg serve = at_table(task, TaskType::SERVE_FOOD, [task](Worker& w) {
        w.carry = Carry::Nothing;
        if (task->group) task->group->serve_food();
    });
    return {pick, serve};
}

std::vector<Leg> serve_drinks_legs(Task* task, const RestaurantPlan& plan) {
    Leg pick = at_tile(plan.bar_pickup, kShortStep, [task](Worker& w) {
        w.carry = Carry::Drinks;
        if (task->group) task->group->drink_state = ItemState::Carried;
    });
    Leg serve = at_table(task, TaskType::SERVE_DRINKS, [task](Worker& w) {
        w.carry = Carry::Nothing;
        if (task->group) task->group->serve_drinks();
    });
    return {pick, serve};
}

std::vector<Leg> reset_legs(Task* task, Floor& floor) {
    Leg clear = at_table(task, TaskType::RESET, [task](Worker& w) {
        if (task->table) task->table->dirty = false;
        task->dishes_taken = true;
        w.carry = Carry::Dishes;
    });
    Leg drop = at_tile(floor.restaurant.plan.reset_drop, kShortStep, [&floor](Worker& w) {
        w.carry = Carry::Nothing;
        floor.events().record_reset_drop(w.role());
    });
    return {clear, drop};
}

std::vector<Leg> make_legs(Task* task, Floor& floor) {
    const TaskType type = task->type;
    switch (type) {
        case TaskType::GREET:
            return {
                at_group(action_info(type).seconds, on_group(task, &GuestGroupComponent::greet))};
        case TaskType::SEAT:
            return seat_legs(task);
        case TaskType::ORDER:
            return {at_table(task, type, on_group(task, &GuestGroupComponent::take_order))};
        case TaskType::CHECK:
            return {at_table(task, type, on_group(task, &GuestGroupComponent::check_back))};
        case TaskType::BILL:
            return {at_table(task, type, on_group(task, &GuestGroupComponent::pay_bill))};
        case TaskType::DRINKS:
            return {at_tile(floor.restaurant.plan.bar_work, action_info(type).seconds,
                            on_group(task, &GuestGroupComponent::drinks_made))};
        case TaskType::SERVE_FOOD:
            return serve_food_legs(task, floor.restaurant.plan);
        case TaskType::SERVE_DRINKS:
            return serve_drinks_legs(task, floor.restaurant.plan);
        case TaskType::RESET:
            return reset_legs(task, floor);
    }
    return {};
}

// The task is shared and never const where it lives; only the queries see it as such.
const std::vector<Leg>& steps_of(const Task& task, Floor& floor) {
    if (!task.steps_made) {
        task.steps = make_legs(const_cast<Task*>(&task), floor);
        task.steps_made = true;
    }
    return task.steps;
}

// Takes the tasks the test picks off the board, keeping the others in order.
template <typename Pred>
void take_off(std::vector<TaskPtr>& tasks, Pred leaves) {
    auto kept = tasks.begin();
    for (auto it = tasks.begin(); it != tasks.end(); ++it) {
        if (leaves(**it)) {
            (*it)->posted_on = nullptr;
        } else {
            if (kept != it) *kept = std::move(*it);
            ++kept;
        }
    }
    tasks.erase(kept, tasks.end());
}

}  // namespace

Table* task_table(const Task& task) {
    if (task.table) return task.table;
    if (task.group && task.group->table) return task.group->table;
    return task.chosen_table;
}

std::string Task::where() const {
    if (type == TaskType::GREET || (type == TaskType::SEAT && leg == 0)) return "door";
    const Table* t = task_table(*this);
    return t ? "table " + std::to_string(t->number) : "door";
}

TaskPtr TaskBoard::post(TaskType type, GuestGroupComponent* group, Table* table) {
    auto task = std::make_shared<Task>();
    task->id = next_id++;
    task->type = type;
    task->group = group;
    task->table = table;
    task->posted_at = floor.time;
    task->posted_on = this;
    tasks.push_back(task);
    return task;
}

bool TaskBoard::is_valid(const Task& task) const {
    if (!contains(task)) return false;
    if (task.group) return group_task_valid(task, *task.group, floor.restaurant);
    return reset_valid(task);
}

std::vector<TaskPtr> TaskBoard::find_eligible(const Rule& rule, const Worker& worker) const {
    std::vector<TaskPtr> found;
    const Condition* condition = find_condition(rule.condition);
    if (!condition) return found;
    const FloorView view = floor.floor_view();
    for (const TaskPtr& task : tasks) {
        if (task->type != rule.action || task->worker || !is_valid(*task)) continue;
        if (worker.on_cooldown(*task)) continue;
        const ConditionContext context{task.get(), task->group, &view, &worker};
        if (condition_tests::holds(*condition, context, rule.value)) found.push_back(task);
    }
    return found;
}

// The SEAT table is picked at the claim, not when the task is posted, so the group gets the
// best table free at the moment someone comes for it.
bool TaskBoard::claim(Task& task, Worker& worker) {
    if (task.worker || !is_valid(task)) return false;
    if (task.type == TaskType::SEAT) {
        Table* table = floor.restaurant.find_free_table_for(task.group->size);
        if (!table) return false;
        table->reserved_for = task.group;
        task.chosen_table = table;
    }
    task.worker = &worker;
    return true;
}

void TaskBoard::release(Task& task) {
    undo_progress(task);
    // Taken dishes mean the table is already clean: there is nothing left to reopen.
    if (task.type == TaskType::RESET && task.dishes_taken) complete(task);
}

void TaskBoard::complete(Task& task) {
    task.worker = nullptr;
    take_off(tasks, [&task](const Task& t) { return &t == &task; });
}

void TaskBoard::prune() {
    take_off(tasks, [](const Task& t) {
        return t.type == TaskType::RESET && !t.worker && !(t.table && t.table->dirty);
    });
}

void TaskBoard::clear() {
    for (const TaskPtr& task : tasks) task->posted_on = nullptr;
    tasks.clear();
}

// The worker hears first, while the task still names it, so it can drop whatever it carries;
// the undo then runs on a task nobody holds.
void TaskBoard::cancel_tasks_for(GuestGroupComponent& group) {
    std::vector<TaskPtr> own;
    for (const TaskPtr& task : tasks)
        if (task->group == &group) own.push_back(task);
    for (const TaskPtr& task : own) {
        if (task->worker) task->worker->task_invalidated(*task);
        release(*task);
    }
    take_off(tasks, [&group](const Task& t) { return t.group == &group; });
}

const std::vector<Leg>& TaskBoard::legs(const TaskPtr& task) const {
    static const std::vector<Leg> kNone;
    return task ? steps_of(*task, floor) : kNone;
}

bool TaskBoard::leg_tile(const Task& task, const Leg& leg, sf::Vector2<int>& out) const {
    switch (leg.kind) {
        case LegKind::AtGroup:
            if (!task.group) return false;
            out = task.group->tile();
            return true;
        case LegKind::AtTable: {
            const Table* table = leg.table_of ? leg.table_of() : nullptr;
            if (!table) return false;
            out = table->spot;
            return true;
        }
        case LegKind::AtTile:
            out = leg.tile;
            return true;
    }
    return false;
}

bool TaskBoard::first_leg_tile(const Task& task, sf::Vector2<int>& out) const {
    if (!contains(task)) return false;
    const std::vector<Leg>& steps = steps_of(task, floor);
    if (steps.empty()) return false;
    return leg_tile(task, steps.front(), out);
}

bool TaskBoard::contains(const Task& task) const { return task.posted_on == this; }

TaskPtr TaskBoard::find(const Task& task) const {
    for (const TaskPtr& t : tasks)
        if (t.get() == &task) return t;
    return nullptr;
}

int digest_id(const GuestGroupComponent* group) { return group ? group->id : -1; }

int digest_id(const Table* table) { return table ? table->number : -1; }

void digest_task(StateDigest& d, const Task& task) {
    d.i32(task.id);
    d.kind(task.type);
    d.i32(digest_id(task.group));
    d.i32(digest_id(task.table));
    d.f32(task.posted_at);
    d.i32(task.worker ? static_cast<int>(task.worker->role()) : -1);
    d.i32(task.leg);
    d.i32(digest_id(task.chosen_table));
    d.flag(task.dishes_taken);
    d.flag(task.posted_on != nullptr);
}

void digest_legs(StateDigest& d, const std::vector<Leg>& legs) {
    d.count(legs.size());
    for (const Leg& leg : legs) {
        d.kind(leg.kind);
        d.f32(leg.seconds);
        d.tile(leg.tile);
    }
}

void TaskBoard::digest(StateDigest& d) const {
    d.i32(next_id);
    d.count(tasks.size());
    for (const TaskPtr& task : tasks) digest_task(d, *task);
}
