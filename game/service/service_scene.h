#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Font.hpp>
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
#include "game/service/idle_alerts.h"
#include "game/service/manager_input.h"
#include "game/service/points.h"
#include "game/service/reach_sensors.h"
#include "game/service/run_charts.h"

namespace sf {
class Drawable;
class RenderWindow;
}  // namespace sf

class FirstServiceOverlay;
class FloorDecor;
class FrozenFloor;
class InspectPanel;
class GuestGroupComponent;
class ManagerControlComponent;
class OptionsPanel;
class PauseMenu;
class ReplayBanner;
class ReplayPlayer;
class ServiceRecorder;
class RuleEditorPanel;
class ServiceDisplay;
class StaffBrainComponent;
struct Rule;

// One service: the restaurant, its staff, its guests, the points and the director, stepped once
// per frame in a fixed order. The simulation reads only the clock, the rules and its one random
// source, so the same seed and inputs replay a service, with or without a window.
//
// The scene conducts: it holds the simulation's state and the order of the frame's steps. What is
// drawn lives in modules that only read it (the floor decor, the display, the pause menu and the
// paused floor's picture); a headless scene makes none of them.
class ServiceScene : public Scene {
public:
    static int win_score;
    static std::uint32_t seed_offset;
    static bool start_debug;
    // The C library's seed the next service starts from (the staff stagger their first
    // decisions with it); each service draws the next one from it.
    static std::uint32_t c_seed;
    // Services played in the window are recorded to the save folder.
    static bool record_replays;

    static constexpr std::uint32_t kSeedBase = 4242u;

    struct GroupRef {
        std::shared_ptr<Entity> entity;
        GuestGroupComponent* group;
    };

    // A headless scene (`drawing` false) builds nothing that needs a display and draws nothing;
    // the simulation is the same.
    explicit ServiceScene(bool drawing = true);
    ~ServiceScene() override;

    void update(const float& dt) override;
    void render() override;
    void load() override;
    void unload() override;
    // A replayed service steps its physics itself, with the recorded frame times.
    bool is_paused() const override { return paused || replay_ != nullptr; }
    void set_paused(bool p);

    // For the simulation.
    void spawn_group(int id, int size, GuestType type, float drain);
    void assign_spot(GuestGroupComponent* group);
    void release_spot(GuestGroupComponent* group);
    void on_group_left(GuestGroupComponent& group, const std::string& reason);
    float kitchen_delay();
    void record_reset_drop(Role role);
    void rule_fired(Worker& worker, int index, const Rule& rule, const Task& task);
    void add_thinking_time(float seconds) { thinking_total_ += seconds; }
    void apply_rules();
    // One draw of the random source, in [0, 1).
    float random();

    // A text over the floor that rises and fades; nothing in a headless service, where nobody
    // reads it, so it never touches the simulation.
    void flash(sf::Vector2f position, const std::string& text, sf::Color colour, float seconds,
               unsigned size);
    // Refreshes the display from the state of the service (nothing when headless).
    void update_hud();
    void end_service();
    void build_static_colliders();
    // One running frame with this frame's `input`: the live game and a replay both come here.
    void run_frame(float dt);
    // Plays `player`'s recording instead of the player's keys; before `load`.
    void play_replay(std::unique_ptr<ReplayPlayer> player);
    ReplayPlayer* replay() const { return replay_.get(); }
    const ServiceRecorder* recorder() const { return recorder_.get(); }
    // What a replay shows of the recorded player's doings.
    void rules_changed_by_replay();
    void show_replay_event(const std::string& kind);

    // The paused service and the screens opened over it.
    void update_pause();
    void open_rule_editor();
    void open_options();
    // While paused, draw the frozen floor as one copied picture (the default) or layer by layer
    // as when running; both give the same pixels.
    void keep_frozen_floor(bool on) { keep_frozen_floor_ = on; }
    // Memory the kept picture of the paused floor takes, in bytes.
    std::size_t frozen_floor_bytes() const;
    // A problem of the screen that started this service (a failed save), shown as it starts.
    void set_arrival_notice(const std::string& text) { arrival_notice_ = text; }

    bool is_drawing() const { return drawing; }
    bool has_ended() const { return ended; }
    float thinking_total() const { return thinking_total_; }
    // What draws the service; null in a headless one.
    const ServiceDisplay* display() const { return display_.get(); }
    const PauseMenu* pause_menu() const { return pause_menu_.get(); }
    const InspectPanel* inspect_panel() const { return inspect_.get(); }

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
    IdleAlerts alerts;
    RunHistory history;
    std::unique_ptr<EndlessDirector> director;
    bool ended = false;
    std::string last_trace;
    std::map<Role, std::string> last_rule;
    std::map<Role, int> reset_drops;
    // Screens opened over the paused service; null while closed.
    std::unique_ptr<RuleEditorPanel> rule_editor;
    std::unique_ptr<OptionsPanel> options_panel;
    int last_rush = 0;
    // The player's input of the running frame, live or recorded.
    ManagerInput input;

    // This frame's input from the keys and the gamepad, as a live running frame takes it.
    void read_live_input();

private:
    void start_recording(std::uint32_t used_c_seed);
    // Writes the recording once; the name of the file, or empty with the problem noted.
    std::string finish_recording();
    void update_watching();
    void queue_replay_banner();
    void step_simulation(float dt);
    bool update_panels();
    void draw_floor_and_display(sf::RenderWindow& window, bool dimmed);
    void close_rule_editor();
    bool should_pause() const;
    void queue_pause_layer();
    std::vector<const sf::Drawable*> still_pause_layers() const;
    void queue_changing_pause_layer();
    void drop_departed_groups();
    void make_staff_members();
    void log_summary() const;
    void log_step4_summary() const;
    void log_departure(const GuestGroupComponent& group, const std::string& reason) const;

    bool drawing;
    bool keep_frozen_floor_ = true;
    std::string arrival_notice_;
    float thinking_total_ = 0.f;
    std::unique_ptr<FloorDecor> decor_;
    std::unique_ptr<ServiceDisplay> display_;
    std::unique_ptr<PauseMenu> pause_menu_;
    std::unique_ptr<ServiceRecorder> recorder_;
    std::unique_ptr<ReplayPlayer> replay_;
    std::unique_ptr<ReplayBanner> replay_banner_;
    std::string recording_problem_;
    std::unique_ptr<FrozenFloor> frozen_;
    std::unique_ptr<InspectPanel> inspect_;
    std::unique_ptr<FirstServiceOverlay> guide_;
};
