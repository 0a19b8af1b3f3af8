#include "game/floor/cmp_guest.h"

// Placeholder bodies; the guest group is being written.

float guest_drain_multiplier(GuestType) { return 1.f; }
GuestGroupComponent::GuestGroupComponent(Entity* p, ServiceScene& scene, int id, int size,
                                         GuestType type, float base_drain)
    : Component(p),
      scene(scene),
      id(id),
      size(size),
      type(type),
      base_drain(base_drain),
      drain(base_drain) {}
void GuestGroupComponent::update(const float&) {}
void GuestGroupComponent::render() {}
void GuestGroupComponent::greet() {}
void GuestGroupComponent::seat(Table&) {}
void GuestGroupComponent::take_order() {}
void GuestGroupComponent::drinks_made() {}
void GuestGroupComponent::serve_drinks() {}
void GuestGroupComponent::serve_food() {}
void GuestGroupComponent::check_back() {}
void GuestGroupComponent::pay_bill() {}
void GuestGroupComponent::leave(VisitResult, const std::string&) {}
void GuestGroupComponent::finish_calm(float) {}
void GuestGroupComponent::step(float) {}
void GuestGroupComponent::on_seated() {}
void GuestGroupComponent::fade_step(float) {}
bool GuestGroupComponent::is_active() const { return false; }
bool GuestGroupComponent::is_waiting() const { return false; }
bool GuestGroupComponent::drains() const { return false; }
float GuestGroupComponent::seconds_left() const { return 0.f; }
sf::Vector2<int> GuestGroupComponent::tile() const { return {0, 0}; }
const std::string& GuestGroupComponent::state() const { return last_state; }
float GuestGroupComponent::state_time() const { return 0.f; }
sf::Vector2f GuestGroupComponent::position() const { return parent->get_position(); }
void GuestGroupComponent::set_spot(sf::Vector2<int> t) {
    spot = t;
    has_spot = true;
}
void GuestGroupComponent::clear_spot() { has_spot = false; }
std::optional<sf::Vector2f> GuestGroupComponent::follow_target() { return std::nullopt; }
std::vector<sf::Vector2f> GuestGroupComponent::member_positions() const { return {}; }
std::string GuestGroupComponent::need_label() const { return ""; }
void GuestGroupComponent::start_stage(Stage) {}
void GuestGroupComponent::end_stage(Stage) {}
void GuestGroupComponent::move(float) {}
void GuestGroupComponent::draw_bars(sf::Vector2f) {}
void GuestGroupComponent::draw_labels(sf::Vector2f) {}
GuestGroupComponent* make_guest_group(Entity& entity, ServiceScene& scene, int id, int size,
                                      GuestType type, float base_drain) {
    return entity.add_component<GuestGroupComponent>(scene, id, size, type, base_drain).get();
}
