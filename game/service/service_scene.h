#pragma once

#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ecm.h"
#include "game/floor/restaurant.h"
#include "game/floor/task_board.h"
#include "game/floor/visit.h"
#include "game/service/endless_director.h"
#include "game/service/points.h"
#include "game/service/reach_sensors.h"
#include "game/ui/button_list.h"

namespace sf {
class RenderWindow;
}

class GuestGroupComponent;
class ManagerControlComponent;
class OptionsPanel;
class RuleEditorPanel;
class StaffBrainComponent;
struct Rule;

// One service: the restaurant, its staff, its guests, the points and the director, stepped once
// per frame in a fixed order. The simulation reads only the clock, the rules and its one random
// source, so the same seed and inputs replay a service, with or without a window.
class ServiceScene : public Scene {
public:
    static int win_score;
    static std::uint32_t seed_offset;
    static bool start_debug;

    static constexpr std::uint32_t kSeedBase = 4242u;

    struct GroupRef {
        std::shared_ptr<Entity> entity;
        GuestGroupComponent* group;
    };

    struct Flash {
        sf::Text text;
        float life;
        float total;
    };

    // A headless scene (`drawing` false) builds nothing that needs a display and draws nothing;
    // the simulation is the same.
    explicit ServiceScene(bool drawing = true);
    ~ServiceScene() override;

    void update(const float& dt) override;
    void render() override;
    void load() override;
    void unload() override;
    bool is_paused() const override { return paused; }
    void set_paused(bool p);

    // For the simulation.
    void spawn_group(int id, int size, GuestType type, float drain);
    void assign_spot(GuestGroupComponent* group);
    void release_spot(GuestGroupComponent* group);
    void on_group_left(GuestGroupComponent& group, const std::string& reason);
    float kitchen_delay();
    void record_reset_drop(Role role);
    void rule_fired(Worker& worker, int index, const Rule& rule, const Task& task);
    void apply_rules();
    // One draw of the random source, in [0, 1).
    float random();

    void flash(sf::Vector2f position, const std::string& text, sf::Color colour, float seconds,
               unsigned size);
    void update_hud();
    void update_pause();
    void build_pause_overlay();
    void open_rule_editor();
    void end_service();
    void build_static_colliders();
    void build_decor();
    void queue_world_overlays(sf::RenderWindow& window);

    bool is_drawing() const { return drawing; }
    bool has_ended() const { return ended; }

    TaskBoard board{*this};
    Restaurant restaurant;
    ReachSensors sensors;
    int static_boxes = 0;
    sf::Font font;
    std::uint32_t rng;
    float time = 0.f;
    bool debug = false;
    bool paused = false;
    std::vector<GroupRef> groups;
    std::vector<VisitRecord> visits;
    std::map<GuestGroupComponent*, sf::Vector2<int>> spots;
    std::vector<StaffBrainComponent*> staff;
    ManagerControlComponent* manager = nullptr;
    PointsTracker points;
    std::unique_ptr<EndlessDirector> director;
    bool ended = false;
    // A problem of the screen that started this service (a failed save), shown as it starts.
    std::string arrival_notice;
    std::string last_trace;
    std::map<Role, std::string> last_rule;
    std::map<Role, int> reset_drops;
    float thinking_total = 0.f;
    std::vector<Flash> flashes;
    // The pause menu over the dimmed floor.
    sf::RectangleShape pause_dim;
    sf::RectangleShape pause_panel;
    sf::Text pause_title;
    sf::Text pause_hint;
    ButtonList pause_menu;
    // Screens opened over the paused service; null while closed.
    std::unique_ptr<RuleEditorPanel> rule_editor;
    std::unique_ptr<OptionsPanel> options_panel;
    int last_rush = 0;

    // Floor decor.
    std::vector<sf::RectangleShape> zone_shapes;
    std::vector<sf::Text> zone_labels;
    std::vector<sf::Text> table_labels;
    std::vector<sf::RectangleShape> table_dirt;
    std::vector<sf::Text> dirty_labels;
    sf::VertexArray floor_batch;
    bool floor_opaque = true;

    // Heads-up display, top bar to bottom bar, then the debug panel and the kitchen and bar.
    sf::RectangleShape top_bar;
    sf::Text rush_text;
    sf::Text clock_text;
    sf::Text warm_up_text;
    sf::Text score_text;
    sf::Text target_text;
    sf::RectangleShape score_bar_back;
    sf::RectangleShape score_bar_fill;
    sf::Text reputation_label;
    sf::Text reputation_value;
    sf::RectangleShape reputation_bar_back;
    sf::RectangleShape reputation_bar_fill;
    sf::Text counters_text;
    sf::Text lock_text;
    sf::RectangleShape bottom_bar;
    sf::Text trace_text;
    sf::Text controls_text;
    sf::RectangleShape debug_panel;
    sf::Text debug_text;
    sf::Text cooking_text;
    sf::Text drink_orders_text;
    std::vector<sf::RectangleShape> drink_markers;
    // Two circles per plate: the plate, then the food on it.
    std::vector<sf::CircleShape> plate_markers;

private:
    void build_hud();
    void queue_hud();
    void queue_pass_and_bar();
    std::string debug_lines() const;
    void build_floor_batch();
    void step_simulation(float dt);
    bool update_panels();
    void open_options();
    void close_rule_editor();
    bool should_pause() const;
    void refresh_pause_hint();
    void queue_pause_layer();
    void age_flashes(float dt);
    void drop_departed_groups();
    void make_staff_members();
    void log_summary() const;
    void log_step4_summary() const;
    void log_departure(const GuestGroupComponent& group, const std::string& reason) const;

    bool drawing;
};
