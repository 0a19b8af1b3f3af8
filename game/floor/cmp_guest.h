#pragma once

#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/System/Vector2.hpp>

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ai_cmps.h"
#include "engine/ecm.h"
#include "engine/state_digest.h"
#include "game/floor/visit.h"
#include "game/rules/actions.h"

class AgentTagComponent;
class PhysicsComponent;
class Floor;
struct Table;

// State names of a guest group's machine.
namespace guest_state {
constexpr const char* kDoor = "door";
constexpr const char* kGreeted = "greeted";
constexpr const char* kSeated = "seated";
constexpr const char* kOrdered = "ordered";
constexpr const char* kEating = "eating";
constexpr const char* kBill = "bill";
constexpr const char* kLeft = "left";
constexpr const char* kWalkout = "walkout";
}  // namespace guest_state

// The state of a guest group's machine as a value: Other for a name outside the list above,
// None without a state.
enum class GuestPhase : std::uint8_t {
    None,
    Door,
    Greeted,
    Seated,
    Ordered,
    Eating,
    Bill,
    Left,
    Walkout,
    Other
};

// Drain multiplier, label and member colour of each kind of guest.
float guest_drain_multiplier(GuestType type);
// Empty for a Normal group.
const char* guest_type_label(GuestType type);
sf::Color guest_type_colour(GuestType type);

// One party of guests on the floor, from the door to paying or walking out. Its members move and
// are drawn together around the entity's position.
class GuestGroupComponent : public Component {
public:
    static constexpr float kStartPatience = 100.f;
    static constexpr float kDrainPerSecond = 0.6f;
    static constexpr float kEatingSeconds = 30.f;
    static constexpr float kCheckBackPatience = 20.f;
    static constexpr float kFadeSeconds = 1.f;

    GuestGroupComponent(Entity* p, Floor& floor, int id, int size, GuestType type,
                        float base_drain);

    void update(const float& dt) override;
    void render() override;

    // Events of the visit, called by task legs and the kitchen.
    void greet();
    void seat(Table& table);
    void take_order();
    void drinks_made();
    void serve_drinks();
    void serve_food();
    void check_back();
    void pay_bill();
    void leave(VisitResult result, const std::string& reason);
    void finish_calm(float amount);

    // The shared per-frame step of every state but the two gone ones.
    void step(float dt);
    // Stops the body once the group sits down or leaves.
    void on_seated();
    // Counts the fade down after leaving; the entity goes when it ends.
    void fade_step(float dt);

    bool is_active() const;
    bool is_waiting() const;
    bool drains() const;
    float seconds_left() const;
    // Where workers walk to for this group: its table's spot, its queue spot, or where it stands.
    sf::Vector2<int> tile() const;
    const std::string& state() const;
    // The same as state(), cheap to ask every frame: the name is read again only after a change.
    GuestPhase phase() const {
        if (machine && machine == phase_machine_ && machine->change_count() == phase_changes_)
            return phase_;
        return read_phase();
    }
    float state_time() const;
    Entity* entity() const { return parent; }
    sf::Vector2f position() const;

    void set_spot(sf::Vector2<int> tile);
    void clear_spot();
    // The visit so far: stage, patience, items, timers, the spot and the members' trail. What
    // only the drawing keeps (its shapes) stays out.
    void digest(StateDigest& d) const;

    // Movement and display.
    std::optional<sf::Vector2f> follow_target();
    std::vector<sf::Vector2f> member_positions() const;
    std::string need_label() const;

    Floor& floor;
    StateMachineComponent* machine = nullptr;
    PhysicsComponent* physics = nullptr;
    AgentTagComponent* agent = nullptr;
    std::deque<sf::Vector2f> trail;
    float follow_distance = 0.f;
    int id;
    int size;
    GuestType type;
    float base_drain;
    float drain;
    float patience = kStartPatience;
    ItemState drink_state = ItemState::None;
    ItemState food_state = ItemState::None;
    float food_served_for = 0.f;
    float kitchen_left = 0.f;
    float arrived_at = 0.f;
    StageTimes stage_start{};
    StageTimes stage_wait{};
    VisitRecord record;
    bool checked_on = false;
    float fade = 1.f;
    bool calming = false;
    bool calmed = false;
    VisitResult result = VisitResult::Pending;
    std::string last_state;
    Table* table = nullptr;
    sf::Vector2<int> spot{0, 0};
    bool has_spot = false;
    Entity* escort = nullptr;

private:
    void start_stage(Stage s);
    void end_stage(Stage s);
    void post(TaskType type);
    void fill_record(const std::string& reason);
    void vacate_tables();
    void finish_eating();
    void move(float dt);
    void steer();
    const std::vector<sf::Vector2f>& neighbour_positions() const;
    GuestPhase read_phase() const;
    void setup_drawing();
    void draw_members();
    void draw_bars(sf::Vector2f anchor);
    void draw_labels(sf::Vector2f anchor, bool seated);

    Entity* trail_owner = nullptr;
    // What phase() last read, and from which machine after how many changes.
    mutable GuestPhase phase_ = GuestPhase::None;
    mutable const StateMachineComponent* phase_machine_ = nullptr;
    mutable std::uint64_t phase_changes_ = 0;
    // Refilled by neighbour_positions() each frame; kept to spare an allocation per frame.
    mutable std::vector<sf::Vector2f> neighbours_;
    std::vector<sf::CircleShape> members;
    sf::RectangleShape bar_back;
    sf::RectangleShape bar_fill;
    sf::RectangleShape complainer_frame;
    sf::CircleShape badge;
    sf::Text badge_mark;
    sf::Text countdown;
    sf::Text label;
    sf::RectangleShape label_back;
    sf::Text type_label;
};

// Turns an empty entity into a guest group at the door and posts its GREET.
GuestGroupComponent* make_guest_group(Entity& entity, Floor& floor, int id, int size,
                                      GuestType type, float base_drain);
