#include "game/floor/cmp_staff.h"

// Placeholder bodies; the staff brain is being written.

sf::Color role_colour(Role) { return sf::Color::White; }
void draw_carried(Carry, sf::Vector2f, sf::RectangleShape&, sf::CircleShape&, sf::CircleShape&) {}
StaffBrainComponent::StaffBrainComponent(Entity* p, ServiceScene& scene, Role role,
                                         const RuleSet& rules)
    : Component(p), scene(scene), role_(role), rules(rules) {}
void StaffBrainComponent::update(const float&) {}
void StaffBrainComponent::render() {}
void StaffBrainComponent::task_invalidated(Task&) {}
bool StaffBrainComponent::on_cooldown(const Task&) const { return false; }
bool StaffBrainComponent::select_task() { return false; }
void StaffBrainComponent::drop_task() {}
float StaffBrainComponent::work_time_for(const Leg&) const { return 0.f; }
void StaffBrainComponent::work_step(float) {}
void StaffBrainComponent::set_rules(const RuleSet& set) { rules = set; }
std::string StaffBrainComponent::debug_text() const { return ""; }
std::string StaffBrainComponent::status_line() const { return status; }
const std::string& StaffBrainComponent::state_name() const { return status; }
StaffBrainComponent* make_staff(Entity& entity, ServiceScene& scene, Role role,
                                const RuleSet& rules) {
    return entity.add_component<StaffBrainComponent>(scene, role, rules).get();
}
