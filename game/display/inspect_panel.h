#pragma once

#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/System/Vector2.hpp>

#include "game/display/screen_parts.h"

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
    // What the panel needs of one frame's input; the scene reads it, tests build it.
    struct Frame {
        bool inspect = false;  // the Inspect key: the next worker, then none
        // Only a pointer over a real window's view can point at a worker.
        bool pointer_in_view = false;
        sf::Vector2f pointer;
    };

    explicit InspectPanel(const sf::Font& font);

    // Follows the Inspect key and the pointer; running or paused.
    void update(const Service& service, const Frame& frame);
    // Builds the shapes from the service as it stands and queues them.
    void queue(const Service& service);

    // The worker the panel is about, or null.
    const StaffBrainComponent* target(const Service& service) const;
    // Which of the staff that is, -1 for none: what a kept picture of the panel was made of.
    int target_index(const Service& service) const;
    // What the panel queued last, for a test to measure.
    const ScreenParts& parts() const { return parts_; }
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
    // The panel's back, its marks and its texts, made afresh each time it is queued.
    ScreenParts parts_;
    std::vector<sf::CircleShape> rings_;
};
