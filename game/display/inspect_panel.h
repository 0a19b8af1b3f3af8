#pragma once

#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>

#include <string>
#include <vector>

class Service;
class StaffBrainComponent;

// The panel beside one staff member that says why it does what it does: its role, its task and
// state, and the account of its last selection rule by rule. The mouse over a worker shows it;
// the Inspect key cycles through the staff and then off. Only reads the service. The same module
// rings each idle worker of an idle alert and each task that waits with no rule to take it.
class InspectPanel {
public:
    explicit InspectPanel(const sf::Font& font);

    // Reads the mouse and the Inspect key; running or paused.
    void update(const Service& service);
    // Builds the shapes from the service as it stands and queues them.
    void queue(const Service& service);

    // The worker the panel is about, or null.
    const StaffBrainComponent* target(const Service& service) const;
    // The panel's lines, for tests and the panel itself: the idle alert the worker stands in
    // first, when there is one.
    static std::vector<std::string> lines(const StaffBrainComponent& brain, const Service& service);

private:
    void queue_alert_rings(const Service& service);
    void queue_panel(const StaffBrainComponent& brain, const Service& service);
    sf::CircleShape& next_ring(std::size_t& used, float radius, sf::Color colour);

    const sf::Font& font_;
    int cycled_ = -1;   // index into the staff, -1 for none
    int hovered_ = -1;  // the worker under the mouse, -1 for none
    sf::RectangleShape back_;
    sf::Text text_;
    sf::Text alert_text_;
    sf::RectangleShape chosen_mark_;
    sf::RectangleShape alert_mark_;
    std::vector<sf::CircleShape> rings_;
};
