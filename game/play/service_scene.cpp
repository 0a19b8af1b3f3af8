/*
 * Builds a service with everything that shows it, gives each frame to one owner and takes it all
 * apart again. load() starts the service first and then the views, which read the running floor.
 * update() asks in a fixed order who has the frame: a watched replay, an open panel, the
 * first-service guide, the pause menu, and last the live keys. Live input is recorded and then
 * goes through run_frame(), which steps the service and afterwards opens whatever the input asked
 * for. The service answers through the event methods, such as stepped() and sound(). unload() must
 * finish the log and the recording while the service still exists.
 */
#include "game/play/service_scene.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "engine/ai_cmps.h"
#include "engine/flow_field.h"
#include "engine/game_system.h"
#include "engine/input.h"
#include "engine/level_system.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "game/common/win_targets.h"
#include "game/display/floor_decor.h"
#include "game/display/frozen_floor.h"
#include "game/display/inspect_panel.h"
#include "game/display/palette.h"
#include "game/display/played_restaurant.h"
#include "game/display/service_display.h"
#include "game/floor/cmp_guest.h"
#include "game/floor/cmp_staff.h"
#include "game/play/pause_menu.h"
#include "game/replay/replay_recorder.h"
#include "game/rules/rule_book.h"
#include "game/screens_common/play_settings.h"
#include "game/service/cmp_manager.h"
#include "game/service/mulberry32.h"
#include "game/service/sounds.h"
#include "game/ui/first_service_overlay.h"
#include "game/ui/options_panel.h"
#include "game/ui/pointer.h"
#include "game/ui/rule_editor_panel.h"
#include "game/ui/screen_font.h"

namespace {

const sf::Vector2f kBannerPosition(960.f, 150.f);
const sf::Color kBannerColour = palette::kSalmon;
constexpr float kStartBannerSeconds = 4.f;
constexpr unsigned kStartBannerSize = 28;
const sf::Vector2f kNoticePosition(960.f, 200.f);
constexpr float kNoticeSeconds = 5.f;
constexpr unsigned kNoticeSize = 22;
const sf::Color kShotColour = sf::Color::White;
constexpr float kShotSeconds = 1.2f;
constexpr unsigned kShotSize = 22;

void set_tile_colours() {
    LevelSystem::set_color(LevelSystem::Wall, sf::Color(38, 32, 28));
    LevelSystem::set_color(LevelSystem::Door, sf::Color(214, 178, 94));
    LevelSystem::set_color(LevelSystem::Pass, sf::Color(170, 120, 60));
    LevelSystem::set_color(LevelSystem::Bar, sf::Color(30, 60, 72));
    LevelSystem::set_color(LevelSystem::Station, sf::Color(205, 205, 205));
    LevelSystem::set_color(LevelSystem::Reset, sf::Color(70, 130, 170));
    LevelSystem::set_color(LevelSystem::TableCell, sf::Color(150, 100, 58));
}

// The call that opens the service names the room, as the player may have come from another.
std::string start_flash_text(const std::string& restaurant, const std::string& reach) {
    // A room without a name leaves out the "at" part, so the line does not read "Service starts at
    // .".
    if (restaurant.empty()) return "Service starts. " + reach;
    return "Service starts at " + restaurant + ". " + reach;
}

// The picture lands in the game's folder, which the player may never have looked for.
std::string whole_path(const std::string& path) {
    // With an error code given, a path that cannot be resolved does not throw; the player is then
    // shown the path as it came.
    std::error_code ec;
    const std::filesystem::path whole = std::filesystem::absolute(path, ec);
    return ec ? path : whole.u8string();
}

}  // namespace

// A watched recording starts from its own values; a played service from the settings, and hands
// the C library's seed on to the next one.
void ServiceScene::load() {
    load_screen_font(font_);
    set_tile_colours();
    config_ = replay_ ? replay_->config() : screens_.play->next_config();
    // ServiceEvents is a private base, so the cast has to be made here, inside the class;
    // make_unique could not convert a plain `this` by itself.
    service_ = std::make_unique<Service>(config_, static_cast<ServiceEvents*>(this));
    // The font and the debug flag are in place before the service starts. The look's labels come
    // later, in build_views(), once there is a display to supply them.
    service_->set_look(FloorLook{&font_, debug_});
    service_->start();
    if (!replay_) screens_.play->c_seed = service_->next_c_seed();
    // Has to come after start() and before the flashes below: the views read the floor, the
    // manager and the staff, and flash() does nothing without a display.
    build_views();
    paused_ = false;
    start_recording();
    const std::string reach = win_targets::reach_text(config_.win_score, played_targets(config_));
    Log::info("Service starts. " + reach);
    flash(kBannerPosition, start_flash_text(played_name(config_), reach), kBannerColour,
          kStartBannerSeconds, kStartBannerSize);
    // Shown 50 units below the start line and one second longer, so that both can be read
    // together.
    if (!arrival_notice_.empty()) {
        flash(kNoticePosition, arrival_notice_, kBannerColour, kNoticeSeconds, kNoticeSize);
    }
}

// Also completes the service's look: the display is made from the service, and its labels are then
// handed back to the service. From here on the service holds an address inside display_, which
// unload() clears before the display goes.
void ServiceScene::build_views() {
    decor_ = std::make_unique<FloorDecor>(font_, service_->floor().restaurant);
    display_ = std::make_unique<ServiceDisplay>(*service_, font_);
    // The look is copied, changed and set again, so the font and the debug flag given in load()
    // are kept.
    FloorLook look = service_->floor().look;
    look.labels = &display_->labels();
    service_->set_look(look);
    pause_menu_ = std::make_unique<PauseMenu>(font_);
    frozen_ = std::make_unique<FrozenFloor>();
    inspect_ = std::make_unique<InspectPanel>(font_);
    // A watched recording has no guide, even when the play settings would still call for one.
    if (!replay_ && FirstServiceOverlay::due(*screens_.play)) {
        guide_ = std::make_unique<FirstServiceOverlay>(
            font_, LevelSystem::get_tile_centre(service_->floor().restaurant.plan.door),
            service_->manager()->body()->get_position());
        std::vector<std::pair<Role, sf::Vector2f>> staff;
        for (const StaffBrainComponent* brain : service_->staff())
            staff.emplace_back(brain->role(), brain->body()->get_position());
        guide_->name_staff(staff);
    }
}

// The order of the branches decides who gets the keys; each one that takes the frame returns, so a
// key that closes a panel does not also steer the service in that frame.
void ServiceScene::update(const float& dt) {
    if (!options_panel_ && Input::was_pressed(Input::Debug)) set_debug(!debug_);
    // While the options capture a key, every key is the one being bound.
    const bool capturing = options_panel_ && options_panel_->is_capturing();
    if (!capturing && Input::was_pressed(Input::Screenshot)) {
        const std::string shot = GameSystem::take_screenshot();
        // Over the paused service or its guide the flash would stand still on the picture.
        if (!paused_ && !guide_)
            flash(kBannerPosition, "Screenshot saved: " + whole_path(shot), kShotColour,
                  kShotSeconds, kShotSize);
    }
    if (replay_) {
        update_watching();
        return;
    }
    if (update_panels()) return;
    // The first service waits, frozen, while its guide is read.
    if (guide_) {
        // The frame that closes the guide still returns below, so the service takes its first step
        // on the next one.
        if (guide_->update()) guide_.reset();
        update_hud();
        return;
    }
    // Stands before the pause test so that the panel follows its key on a paused floor too;
    // render() then notices the new target and draws the kept picture again.
    if (inspect_) inspect_->update(*service_, read_inspect_frame());
    if (paused_) {
        update_pause();
        // The display is otherwise refreshed by stepped(), which does not come while the service
        // is paused, and the debug figures go on changing.
        if (debug_) update_hud();
        return;
    }
    const ManagerInput input = read_live_input();
    // Recorded before the step, with the same dt and input the service is about to get. Frames
    // after the end are left out.
    if (recorder_ && !service_->has_ended()) recorder_->frame(dt, input);
    run_frame(dt, input);
}

InspectPanel::Frame ServiceScene::read_inspect_frame() {
    InspectPanel::Frame f;
    f.inspect = Input::was_pressed(Input::Inspect);
    f.pointer_in_view = pointer_in_view();
    // The position is read only for a pointer inside the view; otherwise the frame keeps its
    // default and pointer_in_view tells the panel so.
    if (f.pointer_in_view) f.pointer = Input::mouse_position();
    return f;
}

// A replay shows the recorded pauses and editor visits without stopping for them.
void ServiceScene::run_frame(float dt, const ManagerInput& input) {
    const bool moved = service_->advance(dt, input);
    if (input.has(ManagerInput::kPause)) {
        if (!replay_) set_paused(true);
        return;
    }
    if (input.has(ManagerInput::kEditRules)) {
        if (!replay_) open_rule_editor();
        return;
    }
    if (moved && recorder_) recorder_->after_step(*service_);
}

void ServiceScene::set_debug(bool on) {
    debug_ = on;
    // Before load() there is no service to tell; the flag is kept and load() puts it into the
    // look.
    if (!service_) return;
    // Only the overlay changes: the display's label slots stay where they are.
    FloorLook look = service_->floor().look;
    look.debug = on;
    service_->set_look(look);
}

// Flashes age by the service's own steps and not by the frame clock, which is why they stand still
// during a pause.
void ServiceScene::stepped(float dt) {
    if (display_) display_->age_flashes(dt);
    update_hud();
}

void ServiceScene::sound(const char* id, bool varied) {
    if (varied) {
        Sounds::play_varied(id);
    } else {
        Sounds::play(id);
    }
}

// Tears down against the order of building. The summary and the recording come first, as both read
// the service. The display and the decor go before the service they were made from, and the base
// class comes last. recorder_ itself stays, finished, until the next start_recording() or the end
// of the scene.
void ServiceScene::unload() {
    if (service_) service_->log_summary();
    finish_recording();
    rule_editor_.reset();
    options_panel_.reset();
    frozen_.reset();
    pause_menu_.reset();
    inspect_.reset();
    guide_.reset();
    // The floor's labels are placed by the display; the service must not keep its address.
    if (service_) {
        FloorLook look = service_->floor().look;
        look.labels = nullptr;
        service_->set_look(look);
    }
    display_.reset();
    decor_.reset();
    service_.reset();
    Scene::unload();
}
