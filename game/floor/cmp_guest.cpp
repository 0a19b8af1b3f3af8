// A guest group's visit: its kinds, its states, its patience and the tasks it posts. Moving and
// drawing the group live in cmp_guest_view.cpp.

#include "game/floor/cmp_guest.h"

#include <algorithm>

#include "engine/ai_cmps.h"
#include "engine/level_system.h"
#include "engine/physics_cmp.h"
#include "game/floor/floor.h"
#include "game/floor/guest_states.h"
#include "game/floor/restaurant.h"
#include "game/floor/task_board.h"

namespace {

constexpr float kBodyRadius = 14.f;
constexpr float kBodyDensity = 1.f;
constexpr std::uint64_t kCategoryCharacters = 4;
constexpr std::uint64_t kCollidesWithWalls = 1;
// Keeps seconds_left() from dividing by zero when a group hardly drains or does not drain at all.
constexpr float kMinDrainRate = 0.001f;

const sf::Color kCheckedColour(155, 231, 255);
constexpr float kCheckedSeconds = 1.6f;
constexpr unsigned kCheckedSize = 20;
const sf::Vector2f kOverGroup(0.f, -40.f);

// state() returns a reference, so the empty name needs an object that outlives the call.
const std::string kNoState;

bool starts_with(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Compares text name by name, which is why read_phase() keeps the answer until the machine
// changes. A new state must be entered in this table, or it reads as Other.
GuestPhase phase_named(const std::string& name) {
    struct Entry {
        const char* name;
        GuestPhase phase;
    };
    static constexpr Entry kPhases[] = {
        {guest_state::kDoor, GuestPhase::Door},     {guest_state::kGreeted, GuestPhase::Greeted},
        {guest_state::kSeated, GuestPhase::Seated}, {guest_state::kOrdered, GuestPhase::Ordered},
        {guest_state::kEating, GuestPhase::Eating}, {guest_state::kBill, GuestPhase::Bill},
        {guest_state::kLeft, GuestPhase::Left},     {guest_state::kWalkout, GuestPhase::Walkout},
    };
    if (name.empty()) return GuestPhase::None;
    for (const Entry& e : kPhases)
        if (name == e.name) return e.phase;
    return GuestPhase::Other;
}

}  // namespace

// Scales the group's base drain. At a base of 1 an Impatient group loses 0.6 * 2 = 1.2 patience a
// second, so a full 100 lasts about 83 seconds of waiting, against about 167 for a Normal one.
float guest_drain_multiplier(GuestType type) {
    switch (type) {
        case GuestType::Normal:
            return 1.0f;
        case GuestType::Impatient:
            return 2.0f;
        case GuestType::Complainer:
            return 1.4f;
    }
    return 1.0f;
}

const char* guest_type_label(GuestType type) {
    switch (type) {
        case GuestType::Impatient:
            return "IMPATIENT";
        case GuestType::Complainer:
            return "COMPLAINER";
        case GuestType::Normal:
            break;
    }
    return "";
}

sf::Color guest_type_colour(GuestType type) {
    switch (type) {
        case GuestType::Impatient:
            return {255, 138, 101};
        case GuestType::Complainer:
            return {206, 147, 216};
        case GuestType::Normal:
            break;
    }
    return {242, 230, 208};
}

GuestGroupComponent::GuestGroupComponent(Entity* p, Floor& floor, int id, int size, GuestType type,
                                         float base_drain)
    : Component(p),
      floor(floor),
      id(id),
      size(size),
      type(type),
      base_drain(base_drain),
      drain(base_drain * guest_drain_multiplier(type)),
      arrived_at(floor.time) {
    // The wait for a greeting counts from creation. The machine is still null here, so phase()
    // reads None until make_guest_group() attaches it.
    start_stage(Stage::Greet);
    setup_drawing();
}

// ---------------------------------------------------------------------------------------------
// Events of the visit. Each one ignores a call that does not fit the group's progress, so a
// late or doubled call (two workers finishing on one frame) cannot post a task twice.
// ---------------------------------------------------------------------------------------------

void GuestGroupComponent::greet() {
    if (phase() != GuestPhase::Door) return;
    end_stage(Stage::Greet);
    machine->change_state(guest_state::kGreeted);
    start_stage(Stage::Seat);
    post(TaskType::SEAT);
    floor.events().play_sound("greet");
}

void GuestGroupComponent::seat(Table& t) {
    if (phase() != GuestPhase::Greeted) return;
    end_stage(Stage::Seat);
    table = &t;
    escort = nullptr;
    // The table passes from reserved to occupied in one go. vacate_tables() later relies on
    // `occupant` to know that this group used the table.
    t.occupant = this;
    t.reserved_for = nullptr;
    floor.events().release_spot(this);
    machine->change_state(guest_state::kSeated);
    start_stage(Stage::Order);
    post(TaskType::ORDER);
    // A Complainer wants to be asked from the moment it sits.
    if (type == GuestType::Complainer) post(TaskType::CHECK);
    floor.events().play_sound_varied("seat");
}

void GuestGroupComponent::take_order() {
    if (phase() != GuestPhase::Seated) return;
    end_stage(Stage::Order);
    machine->change_state(guest_state::kOrdered);
    // Drinks and food wait side by side from here. Drinks need a worker: DRINKS, then
    // drinks_made() posts SERVE_DRINKS. Food needs only time: step() counts kitchen_left down and
    // posts SERVE_FOOD.
    start_stage(Stage::Drinks);
    start_stage(Stage::Food);
    floor.events().play_sound_varied("order");
    drink_state = ItemState::Ordered;
    post(TaskType::DRINKS);
    food_state = ItemState::Ordered;
    kitchen_left = floor.events().kitchen_delay();
}

void GuestGroupComponent::drinks_made() {
    // Only Ordered moves on to Ready, so a second call cannot post another SERVE_DRINKS.
    if (!is_active() || drink_state != ItemState::Ordered) return;
    drink_state = ItemState::Ready;
    floor.events().play_sound_varied("drinks");
    post(TaskType::SERVE_DRINKS);
}

void GuestGroupComponent::serve_drinks() {
    // Tests the item and not the phase, because the food may come first and the group may already
    // be eating when its drinks arrive.
    if (!is_active() || drink_state == ItemState::Served) return;
    drink_state = ItemState::Served;
    end_stage(Stage::Drinks);
    floor.events().play_sound_varied("drinks");
}

void GuestGroupComponent::serve_food() {
    if (!is_active() || food_state == ItemState::Served) return;
    food_state = ItemState::Served;
    floor.events().play_sound_varied("food");
    end_stage(Stage::Food);
    // Food alone moves the visit on to eating; drinks still missing keep their own stage running.
    machine->change_state(guest_state::kEating);
    food_served_for = 0.f;
    // A Complainer has had its check-back task since it sat down.
    if (!checked_on && type != GuestType::Complainer) post(TaskType::CHECK);
}

void GuestGroupComponent::check_back() {
    if (!is_active() || checked_on) return;
    checked_on = true;
    floor.events().play_sound("check");
    floor.events().flash(position() + kOverGroup, "Checked on", kCheckedColour, kCheckedSeconds,
                         kCheckedSize);
    // Only a Complainer gains from the visit: 90 patience becomes 100, not 110, and its drain
    // falls from 1.4 times the base to the base itself. For other guests the check is just
    // recorded.
    if (type == GuestType::Complainer) {
        patience = std::min(patience + kCheckBackPatience, kStartPatience);
        drain = base_drain;
    }
}

void GuestGroupComponent::pay_bill() {
    if (!is_active()) return;
    end_stage(Stage::Bill);
    leave(VisitResult::Paid, "paid");
}

void GuestGroupComponent::finish_calm(float amount) {
    patience = std::min(patience + amount, kStartPatience);
    // drains() holds patience still while `calming` is set, so clearing it lets the drain resume.
    calming = false;
    calmed = true;
}

// ---------------------------------------------------------------------------------------------
// The per-frame step and leaving
// ---------------------------------------------------------------------------------------------

void GuestGroupComponent::step(float dt) {
    if (drains()) patience -= kDrainPerSecond * drain * dt;
    // Leaving Ordered stops the countdown, so SERVE_FOOD is posted once.
    if (food_state == ItemState::Ordered) {
        kitchen_left -= dt;
        if (kitchen_left <= 0.f) {
            food_state = ItemState::Ready;
            post(TaskType::SERVE_FOOD);
        }
    }
    if (phase() == GuestPhase::Eating) {
        food_served_for += dt;
        if (food_served_for >= kEatingSeconds) finish_eating();
    }
    // Checked after the kitchen and the meal, so a task posted earlier in this same step is still
    // there for leave() to cancel.
    if (patience <= 0.f) {
        patience = 0.f;
        // fill_record() recognises a complaint by the reason starting with "complained", so
        // rewording this text would change the record.
        leave(VisitResult::WalkedOut, type == GuestType::Complainer
                                          ? "complained: their patience ran out"
                                          : "ran out of patience");
    }
}

void GuestGroupComponent::finish_eating() {
    machine->change_state(guest_state::kBill);
    start_stage(Stage::Bill);
    post(TaskType::BILL);
}

// Only an active group leaves, so a bill paid on the frame its patience ran out counts once.
void GuestGroupComponent::leave(VisitResult how, const std::string& reason) {
    if (!is_active()) return;
    // The last state must be read before the machine changes, and both it and the result must be
    // set before fill_record() copies them.
    last_state = state();
    result = how;
    fill_record(reason);
    if (how == VisitResult::Paid) {
        // The bill goes in before judge_visit() receives the record: a group of 4 owes four times
        // kMealPrice. A walkout keeps the bill untouched and is not judged here.
        record.bill = static_cast<float>(size) * kMealPrice;
        floor.events().judge_visit(record);
    }
    vacate_tables();
    floor.events().release_spot(this);
    escort = nullptr;
    machine->change_state(how == VisitResult::Paid ? guest_state::kLeft : guest_state::kWalkout);
    // The RESET that vacate_tables() posts names the table and no group, so it is not one of this
    // group's own tasks.
    floor.board.cancel_tasks_for(*this);
    floor.events().on_group_left(*this, reason);
}

void GuestGroupComponent::fill_record(const std::string& reason) {
    const float now = floor.time;
    for (int s = 0; s < kStageCount; ++s) {
        // A stage that began but never ended is closed at the moment of leaving: ordered at 130
        // and gone at 190 without drinks gives a drinks wait of 60. Stages that never began stay
        // empty.
        if (stage_start[s] && !stage_wait[s]) stage_wait[s] = now - *stage_start[s];
    }
    record.group_id = id;
    record.size = size;
    record.type = type;
    record.result = result;
    record.complained = starts_with(reason, "complained");
    // 0 stands for a group that never sat down. `table` itself is not cleared on leaving.
    record.table = table ? table->number : 0;
    record.last_state = last_state;
    record.arrived_at = arrived_at;
    record.left_at = now;
    record.stage_times = stage_wait;
    record.drinks_delivered = drink_state == ItemState::Served;
    record.patience = patience;
    record.checked_on = checked_on;
}

// The table it sat at needs clearing; a table held for it while it was being led there is free
// again.
void GuestGroupComponent::vacate_tables() {
    // `table` is set only by seat(), so a group that leaves while being led to its table dirties
    // nothing.
    if (table && table->occupant == this) {
        table->dirty = true;
        table->occupant = nullptr;
        floor.board.post(TaskType::RESET, nullptr, table);
    }
    // The group keeps no pointer to a table reserved for it, so the tables are searched for its
    // mark.
    for (Table& t : floor.restaurant.tables) {
        if (t.reserved_for == this) t.reserved_for = nullptr;
    }
}

void GuestGroupComponent::on_seated() {
    if (physics) {
        physics->set_velocity({0.f, 0.f});
        physics->set_enabled(false);
    }
    if (agent) agent->active = false;
    trail.clear();
}

void GuestGroupComponent::fade_step(float dt) {
    fade -= dt;
    if (fade <= 0.f) parent->set_for_delete();
}

// ---------------------------------------------------------------------------------------------
// Queries
// ---------------------------------------------------------------------------------------------

bool GuestGroupComponent::is_active() const {
    const GuestPhase p = phase();
    // Other counts as active, so a state missing from the phase table does not make a group look
    // gone.
    return p != GuestPhase::None && p != GuestPhase::Left && p != GuestPhase::Walkout;
}

bool GuestGroupComponent::is_waiting() const {
    switch (phase()) {
        case GuestPhase::Door:
        case GuestPhase::Greeted:
        case GuestPhase::Seated:
        case GuestPhase::Ordered:
        case GuestPhase::Bill:
            return true;
        default:
            return false;
    }
}

// Eating groups are content, except a Complainer nobody has asked yet.
bool GuestGroupComponent::drains() const {
    // Calming comes first and stops the drain in whatever phase the group is.
    if (calming) return false;
    if (is_waiting()) return true;
    return phase() == GuestPhase::Eating && type == GuestType::Complainer && !checked_on;
}

float GuestGroupComponent::seconds_left() const {
    // Assumes the drain runs without pause, even if drains() is false just now. With 60 patience
    // and a drain of 2 that is 60 / 1.2 = 50 seconds.
    return patience / std::max(kDrainPerSecond * drain, kMinDrainRate);
}

sf::Vector2<int> GuestGroupComponent::tile() const {
    // The table wins over the queue spot, so a spot flag still set after seating does no harm.
    if (table) return table->spot;
    if (has_spot) return spot;
    return LevelSystem::get_grid_position(position());
}

const std::string& GuestGroupComponent::state() const {
    return machine ? machine->current_name() : kNoState;
}

GuestPhase GuestGroupComponent::read_phase() const {
    if (!machine) return GuestPhase::None;
    // Stores the phase with the machine and its change count; phase() reuses it while both still
    // match. The members are mutable because asking for the phase is a const call.
    phase_ = phase_named(machine->current_name());
    phase_machine_ = machine;
    phase_changes_ = machine->change_count();
    return phase_;
}

float GuestGroupComponent::state_time() const { return machine ? machine->state_time() : 0.f; }

sf::Vector2f GuestGroupComponent::position() const { return parent->get_position(); }

void GuestGroupComponent::set_spot(sf::Vector2<int> t) {
    spot = t;
    has_spot = true;
}

void GuestGroupComponent::clear_spot() { has_spot = false; }

void GuestGroupComponent::start_stage(Stage s) { stage_start[static_cast<int>(s)] = floor.time; }

// Only the first end counts, and only for a stage that began.
void GuestGroupComponent::end_stage(Stage s) {
    const int i = static_cast<int>(s);
    // Without a recorded start there is nothing to measure, and a wait already stored is kept, so
    // a repeated call cannot lengthen it.
    if (stage_start[i] && !stage_wait[i]) stage_wait[i] = floor.time - *stage_start[i];
}

void GuestGroupComponent::post(TaskType task_type) { floor.board.post(task_type, this, nullptr); }

// ---------------------------------------------------------------------------------------------
// Creation
// ---------------------------------------------------------------------------------------------

GuestGroupComponent* make_guest_group(Entity& entity, Floor& floor, int id, int size,
                                      GuestType type, float base_drain) {
    auto physics = entity.add_component<PhysicsComponent>(true);
    physics->create_circle_shape(kBodyRadius, kBodyDensity, 0.f, 0.f);
    // The mask of 1 does not include the characters' own bit 4, so the bodies of two groups pass
    // through each other.
    physics->set_filter(Physics::make_filter(kCategoryCharacters, kCollidesWithWalls));
    physics->set_fixed_rotation(true);
    auto agent = entity.add_component<AgentTagComponent>();
    auto group = entity.add_component<GuestGroupComponent>(floor, id, size, type, base_drain);
    auto machine = entity.add_component<StateMachineComponent>();
    group->physics = physics.get();
    group->agent = agent.get();
    // Plain pointers, not owners: they are good only while the entity keeps these components. They
    // are set before the first change_state(), so the group can already read its phase by then.
    group->machine = machine.get();

    GuestGroupComponent& g = *group;
    // The states are built with a reference to the group, so the group must exist first and must
    // not be used by them after it is gone.
    machine->add_state(guest_state::kDoor, std::make_shared<guest_state::AtDoor>(g));
    machine->add_state(guest_state::kGreeted, std::make_shared<guest_state::Greeted>(g));
    machine->add_state(guest_state::kSeated, std::make_shared<guest_state::Seated>(g));
    machine->add_state(guest_state::kOrdered, std::make_shared<guest_state::Ordered>(g));
    machine->add_state(guest_state::kEating, std::make_shared<guest_state::Eating>(g));
    machine->add_state(guest_state::kBill, std::make_shared<guest_state::Bill>(g));
    machine->add_state(guest_state::kLeft, std::make_shared<guest_state::Gone>(g));
    machine->add_state(guest_state::kWalkout, std::make_shared<guest_state::Gone>(g));
    machine->change_state(guest_state::kDoor);
    // Posted once the group is in its door state, because greet() ignores a group in any other
    // phase.
    floor.board.post(TaskType::GREET, group.get(), nullptr);
    return group.get();
}

// The order of the fields is part of the result, so two digests compare only if both were fed the
// same way. A new member that affects the visit belongs in here too.
void GuestGroupComponent::digest(StateDigest& d) const {
    d.i32(id);
    d.i32(size);
    d.kind(type);
    if (machine) machine->digest(d);
    d.flag(agent && agent->active);
    // The length goes in before the points, which separates the trail from the values that follow
    // it.
    d.count(trail.size());
    for (const sf::Vector2f& p : trail) d.vec(p);
    d.f32(follow_distance);
    d.f32(base_drain);
    d.f32(drain);
    d.f32(patience);
    d.kind(drink_state);
    d.kind(food_state);
    d.f32(food_served_for);
    d.f32(kitchen_left);
    d.f32(arrived_at);
    digest_stage_times(d, stage_start);
    digest_stage_times(d, stage_wait);
    digest_visit(d, record);
    d.flag(checked_on);
    d.f32(fade);
    d.flag(calming);
    d.flag(calmed);
    d.kind(result);
    d.text(last_state);
    // Pointers differ from run to run, so the table enters by its id and the escort only as
    // present or not.
    d.i32(digest_id(table));
    d.tile(spot);
    d.flag(has_spot);
    d.flag(escort != nullptr);
}
