#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/System/Vector2.hpp>
#include <SFML/Window/Keyboard.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ecm.h"
#include "game/display/inspect_panel.h"
#include "game/play/pause_menu.h"
#include "game/replay/replay_player.h"
#include "game/screens_common/screens.h"
#include "game/service/manager_input.h"
#include "game/service/service.h"
#include "game/service/service_config.h"
#include "game/service/service_events.h"

namespace sf {
class Drawable;
class RenderWindow;
}  // namespace sf

struct RunResult;
class FirstServiceOverlay;
class FloorDecor;
class FrozenFloor;
class OptionsPanel;
class ReplayBanner;
class ServiceRecorder;
class RuleEditorPanel;
class ServiceDisplay;

// A service in the window: reads the player's keys into commands, records them, steps the
// service, and draws it. The pause menu, the panels, the display and the recorder live here,
// beside the simulation; the service itself never sees any of them.
class ServiceScene : public Scene, private ServiceEvents, private ReplayShow {
public:
    // A service from the table's play settings and the rules in force when the scene loads;
    // the table opens the screens that follow it.
    explicit ServiceScene(Screens screens);
    // Plays `player`'s recording instead of the player's keys.
    ServiceScene(Screens screens, std::unique_ptr<ReplayPlayer> player);
    ~ServiceScene() override;

    void update(const float& dt) override;
    void render() override;
    void load() override;
    void unload() override;
    // The service steps its own physics world, with the frames it is given.
    bool is_paused() const override { return true; }
    void set_paused(bool p);
    bool is_paused_by_player() const { return paused_; }

    Service& service() { return *service_; }
    const Service& service() const { return *service_; }
    ReplayPlayer* replay() const { return replay_.get(); }
    const ServiceRecorder* recorder() const { return recorder_.get(); }
    // One running frame with `input`: the live game and a watched replay both come here.
    void run_frame(float dt, const ManagerInput& input);

    // The pause's own keys in one frame and its menu's buttons; `update_pause` reads them from
    // Input, tests build them.
    struct PauseFrame {
        bool pause = false;
        bool back = false;
        bool edit_rules = false;
        PauseMenu::Frame menu;
    };

    // The keys of one frame of a watched recording; `update_watching` reads them from Input,
    // tests build them. `key`: the key pressed this frame, if any (Space holds, 1-4 set speeds).
    struct WatchFrame {
        bool leave = false;
        bool confirm = false;
        sf::Keyboard::Key key = sf::Keyboard::Unknown;
    };

    void update_watching(const WatchFrame& frame);
    static WatchFrame read_watch_frame();

    // The paused service and the screens opened over it.
    void update_pause();
    void update_pause(const PauseFrame& frame);
    static PauseFrame read_pause_frame();
    // The Inspect key and the pointer, as the inspect panel follows them.
    static InspectPanel::Frame read_inspect_frame();
    void open_rule_editor();
    void open_options();
    // The editor and the options over the paused service, closed with nothing applied.
    void close_screens();
    // While paused, draw the frozen floor as one copied picture (the default) or layer by layer
    // as when running; both give the same pixels.
    void keep_frozen_floor(bool on) { keep_frozen_floor_ = on; }
    // Memory the kept picture of the paused floor takes, in bytes.
    std::size_t frozen_floor_bytes() const;
    // Where leaving a watched recording goes: the screen it was started from (the high-score
    // screen when none is given).
    void set_leave_to(std::function<std::shared_ptr<Scene>()> leave_to);
    // The recording's file name, which names its row in the high-score table.
    void set_watched_file(const std::string& name) { watched_file_ = name; }
    // A problem of the screen that started this service (a failed save), shown as it starts.
    void set_arrival_notice(const std::string& text) { arrival_notice_ = text; }

    const ServiceDisplay* display() const { return display_.get(); }
    const PauseMenu* pause_menu() const { return pause_menu_.get(); }
    const InspectPanel* inspect_panel() const { return inspect_.get(); }
    const RuleEditorPanel* rule_editor() const { return rule_editor_.get(); }
    RuleEditorPanel* rule_editor() { return rule_editor_.get(); }
    const OptionsPanel* options_panel() const { return options_panel_.get(); }
    OptionsPanel* options_panel() { return options_panel_.get(); }
    const sf::Font& font() const { return font_; }
    bool debug() const { return debug_; }
    void set_debug(bool on);
    // Refreshes the display from the state of the service.
    void update_hud();

    // This frame's commands from the keys and the gamepad, as a live running frame takes them.
    ManagerInput read_live_input() const;

private:
    // The service's events, shown.
    void flash(sf::Vector2f position, const std::string& text, sf::Color colour, float seconds,
               unsigned size) override;
    void sound(const char* id, bool varied) override;
    void stepped(float dt) override;
    void ended() override;
    // What a watched recording shows of its player's doings.
    void rules_changed() override;
    void recorded_event(const std::string& kind) override;

    void build_views();
    void start_recording();
    // Writes the recording once; the name of the file, or empty with the problem noted.
    std::string finish_recording();
    void update_watching();
    void leave_watching();
    std::shared_ptr<Scene> scene_to_leave_to() const;
    // A recording of a service its player left: the results as the service stood then.
    void show_unfinished_results();
    void show_results(RunResult result);
    void queue_replay_banner();
    bool update_panels();
    void draw_floor_and_display(sf::RenderWindow& window, bool dimmed);
    void close_rule_editor();
    bool should_pause() const;
    void queue_pause_layer();
    std::vector<const sf::Drawable*> still_pause_layers() const;
    void queue_changing_pause_layer();

    Screens screens_;
    ServiceConfig config_;
    std::unique_ptr<Service> service_;
    sf::Font font_;
    bool debug_ = false;
    bool paused_ = false;
    bool keep_frozen_floor_ = true;
    std::string arrival_notice_;
    // Screens opened over the paused service; null while closed.
    std::unique_ptr<RuleEditorPanel> rule_editor_;
    std::unique_ptr<OptionsPanel> options_panel_;
    std::unique_ptr<FloorDecor> decor_;
    std::unique_ptr<ServiceDisplay> display_;
    std::unique_ptr<PauseMenu> pause_menu_;
    std::unique_ptr<ServiceRecorder> recorder_;
    std::unique_ptr<ReplayPlayer> replay_;
    std::unique_ptr<ReplayBanner> replay_banner_;
    std::string recording_problem_;
    std::function<std::shared_ptr<Scene>()> leave_to_;
    std::string watched_file_;
    std::unique_ptr<FrozenFloor> frozen_;
    std::unique_ptr<InspectPanel> inspect_;
    std::unique_ptr<FirstServiceOverlay> guide_;
};
