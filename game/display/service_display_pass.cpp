// The kitchen pass and the bar: what is cooking, what waits to be made, what waits to be carried.

#include <vector>

#include "engine/renderer.h"
#include "game/display/hud_text.h"
#include "game/display/service_display.h"
#include "game/floor/cmp_guest.h"
#include "game/service/service.h"

namespace {

// Ready drinks stand in a row on the bar counter, starting two tiles left of the pick-up spot
// and one tile up; ready plates on the pass, one tile left of its pick-up spot and one down.
const sf::Vector2i kDrinkRowTile(-2, -1);
const sf::Vector2f kDrinkRowInset(5.f, 27.f);
const sf::Vector2i kPlateRowTile(-1, 1);
const sf::Vector2f kPlateRowInset(0.f, 18.f);
// The count of drinks to make sits on the counter just under the row, the kitchen's times on the
// pass just under the plates.
const sf::Vector2f kDrinkOrdersInset(-1.f, 13.f);
const sf::Vector2f kCookingInset(4.f, 16.f);
constexpr float kDrinkMarkerStep = 22.f;
const sf::Vector2f kDrinkMarkerSize(10.f, 14.f);
constexpr float kPlateMarkerStep = 24.f;
constexpr float kPlateRadius = 9.f;
constexpr float kFoodRadius = 5.f;

}  // namespace

void ServiceDisplay::queue_pass_and_bar() {
    int drinks_ready = 0;
    int drink_orders = 0;
    int plates_ready = 0;
    std::vector<float> cooking;
    for (const Service::GroupRef& ref : service_.floor().groups) {
        const GuestGroupComponent& g = *ref.group;
        if (!g.is_active()) continue;
        drinks_ready += g.drink_state == ItemState::Ready ? 1 : 0;
        drink_orders += g.drink_state == ItemState::Ordered ? 1 : 0;
        plates_ready += g.food_state == ItemState::Ready ? 1 : 0;
        if (g.food_state == ItemState::Ordered) cooking.push_back(g.kitchen_left);
    }
    const RestaurantPlan& plan = service_.floor().restaurant.plan;
    const float tile = RestaurantPlan::kTilePixels;
    const sf::Vector2f drinks_at =
        sf::Vector2f(plan.bar_pickup + kDrinkRowTile) * tile + kDrinkRowInset;
    const sf::Vector2f plates_at =
        sf::Vector2f(plan.pass_pickup + kPlateRowTile) * tile + kPlateRowInset;
    if (!cooking.empty()) {
        cooking_text_.setPosition(plates_at + kCookingInset);
        cooking_text_.setString(hud::cooking_text(cooking));
        Renderer::queue(&cooking_text_);
        // The floor's labels make way for the counters' own words.
        labels_.block(cooking_text_.getGlobalBounds());
    }
    if (drink_orders > 0) {
        drink_orders_text_.setPosition(drinks_at + kDrinkOrdersInset);
        drink_orders_text_.setString(hud::drink_orders_text(drink_orders));
        Renderer::queue(&drink_orders_text_);
        labels_.block(drink_orders_text_.getGlobalBounds());
    }
    drink_markers_.resize(static_cast<std::size_t>(drinks_ready));
    for (std::size_t n = 0; n < drink_markers_.size(); ++n) {
        sf::RectangleShape& m = drink_markers_[n];
        m.setSize(kDrinkMarkerSize);
        m.setPosition(drinks_at.x + kDrinkMarkerStep * static_cast<float>(n), drinks_at.y);
        m.setFillColor(sf::Color(77, 208, 225));
        m.setOutlineColor(sf::Color(0, 77, 64));
        m.setOutlineThickness(1.f);
        Renderer::queue(&m);
    }
    plate_markers_.resize(2 * static_cast<std::size_t>(plates_ready));
    for (std::size_t i = 0; i < plate_markers_.size(); ++i) {
        const bool food = i % 2 == 1;
        const float radius = food ? kFoodRadius : kPlateRadius;
        sf::CircleShape& c = plate_markers_[i];
        c.setRadius(radius);
        c.setOrigin(radius, radius);
        c.setPosition(plates_at.x + kPlateMarkerStep * static_cast<float>(i / 2), plates_at.y);
        c.setFillColor(food ? sf::Color(255, 112, 67) : sf::Color::White);
        Renderer::queue(&c);
    }
}
