#pragma once

#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/System/Vector2.hpp>

#include <string>
#include <vector>

#include "game/floor/label_slots.h"

class Service;

// What the player reads during a drawn service: the top and bottom bars, the floating texts, the
// debug panel, and the markers at the kitchen pass and the bar. It reads the service and never
// changes it, so a headless service, which has none, plays exactly the same.
class ServiceDisplay {
public:
    struct Flash {
        sf::Text text;
        float life;
        float total;
        bool note = false;  // given by note(): the next note takes its place
    };

    // Lays out every text and bar in `font`, which must outlive the display.
    ServiceDisplay(const Service& service, const sf::Font& font);

    // A text over the floor that rises and fades.
    void flash(sf::Vector2f position, const std::string& text, sf::Color colour, float seconds,
               unsigned size);
    // A flash that takes the place of the note still shown, if any: a burst of notes (a watched
    // recording's pause, editor and rule change at one frame) reads as one line, not a pile of
    // texts drawn over each other, and costs one text however long the burst is.
    void note(sf::Vector2f position, const std::string& text, sf::Color colour, float seconds,
              unsigned size);
    // Flashes age with the service clock, so they stand still while it is paused.
    void age_flashes(float dt);
    // Every text and bar from the service as it stands now.
    void refresh();
    // A watched recording: its speed where "RULES LOCKED" stands and its own keys on the
    // control line, from now on.
    void show_replay(int speed, bool held);
    // The kitchen pass and the bar belong to the floor: queued under the table labels.
    void queue_pass_and_bar();
    // The bars, the flashes and the debug panel, over the entities.
    void queue();
    // The flashes alone once more, over a veil laid on the floor (the first service's guide).
    void queue_flashes() const;

    // The floor's labels ask here while the entities draw; queue() places them.
    LabelSlots& labels() { return labels_; }
    const LabelSlots& labels() const { return labels_; }
    // The bar's count of drink orders, as last queued (for tests).
    const sf::Text& drink_orders_text() const { return drink_orders_text_; }

    const std::vector<Flash>& flashes() const { return flashes_; }
    const sf::Text& rush_text() const { return rush_text_; }
    const sf::Text& score_text() const { return score_text_; }
    const sf::RectangleShape& score_bar_fill() const { return score_bar_fill_; }
    const sf::Text& reputation_value() const { return reputation_value_; }
    const sf::RectangleShape& reputation_bar_fill() const { return reputation_bar_fill_; }
    const sf::Text& lock_text() const { return lock_text_; }
    const sf::Text& controls_text() const { return controls_text_; }
    const sf::Text& trace_text() const { return trace_text_; }
    const sf::Text& debug_text() const { return debug_text_; }
    // Every text of the top and bottom bars, left to right.
    std::vector<const sf::Text*> bar_texts() const;
    const sf::RectangleShape& debug_panel() const { return debug_panel_; }

private:
    void build_bars();
    void refresh_top_bar();
    std::string debug_lines() const;
    std::size_t trace_limit() const;

    const Service& service_;
    const sf::Font& font_;
    LabelSlots labels_;
    std::vector<Flash> flashes_;
    bool replay_ = false;
    bool replay_held_ = false;

    // Top bar to bottom bar, in drawing order.
    sf::RectangleShape top_bar_;
    sf::Text rush_text_;
    sf::Text clock_text_;
    sf::Text warm_up_text_;
    sf::RectangleShape score_bar_back_;
    sf::RectangleShape score_bar_fill_;
    sf::Text score_text_;
    sf::Text target_text_;
    sf::Text restaurant_text_;
    void place_restaurant_name();
    sf::Text reputation_label_;
    sf::RectangleShape reputation_bar_back_;
    sf::RectangleShape reputation_bar_fill_;
    sf::Text reputation_value_;
    sf::Text counters_text_;
    sf::Text lock_text_;
    sf::RectangleShape bottom_bar_;
    sf::Text trace_text_;
    sf::Text controls_text_;

    sf::RectangleShape debug_panel_;
    sf::Text debug_text_;

    // The kitchen pass and the bar.
    sf::Text cooking_text_;
    sf::Text drink_orders_text_;
    std::vector<sf::RectangleShape> drink_markers_;
    // Two circles per plate: the plate, then the food on it.
    std::vector<sf::CircleShape> plate_markers_;
};
