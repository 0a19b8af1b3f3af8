/*
 * Runs a restaurant service as a scene, from building the floor to clearing it away. Each frame
 * update() finds out who owns it: a replay, an open panel, the guide, the pause menu or play
 * itself. A frame of live play passes from read_live_input() through the recorder and run_frame()
 * to step_simulation(), the one place here where the clock moves. The scene keeps plain pointers
 * to its manager and staff brains, so unload() must drop them along with the entities.
 */
#include "game/service/service_scene.h"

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
#include "game/floor/cmp_guest.h"
#include "game/floor/cmp_staff.h"
#include "game/rules/rule_book.h"
#include "game/service/cmp_manager.h"
#include "game/service/floor_decor.h"
#include "game/service/frozen_floor.h"
#include "game/service/inspect_panel.h"
#include "game/service/mulberry32.h"
#include "game/service/pause_menu.h"
#include "game/service/replay_recorder.h"
#include "game/service/service_display.h"
#include "game/service/sounds.h"
#include "game/ui/first_service_overlay.h"
#include "game/ui/options_panel.h"
#include "game/ui/rule_editor_panel.h"

// Static values outlast a scene and are shared by the next one; load() itself moves c_seed on.
int ServiceScene::win_score = 5000;
std::uint32_t ServiceScene::seed_offset = 0;
bool ServiceScene::start_debug = false;
std::uint32_t ServiceScene::c_seed = 0;
bool ServiceScene::record_replays = false;

namespace {

constexpr const char* kFontPath = "res/fonts/RobotoMono-Regular.ttf";
constexpr const char* kLevelPath = "res/levels/restaurant.txt";
constexpr float kTileSize = 60.f;
constexpr float kSeparationRadius = 42.f;
constexpr float kSeparationWeight = 0.6f;
const sf::Vector2f kBannerPosition(960.f, 150.f);
const sf::Color kBannerColour(255, 138, 128);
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

// The walls, the groups and the probe meet in the physics world; the separation values are
// shared by every path follower and a previous service may have left others.
void reset_movement() {
    // Flow fields and steering counters are kept outside the scene, so what an earlier service
    // left is cleared before this one starts.
    flow_field::clear();
    SteeringStats::reset();
    PathfindingComponent::tuning[PathfindingComponent::kSeparationRadius] = kSeparationRadius;
    PathfindingComponent::tuning[PathfindingComponent::kSeparationWeight] = kSeparationWeight;
}

// The picture lands in the game's folder, which the player may never have looked for.
std::string whole_path(const std::string& path) {
    std::error_code ec;
    // With an error code the call reports failure instead of throwing, and the path is then shown
    // as it was given.
    const std::filesystem::path whole = std::filesystem::absolute(path, ec);
    // flash() decodes its text as UTF-8, so the path is handed over in that encoding.
    return ec ? path : whole.u8string();
}

}  // namespace

void ServiceScene::load() {
    if (!font.loadFromFile(kFontPath))
        throw std::runtime_error(std::string("Missing font ") + kFontPath);
    set_tile_colours();
    LevelSystem::load_level(kLevelPath, kTileSize);
    restaurant.build();
    Physics::initialise(b2Vec2(0.f, 0.f));
    // The listener captures this scene by plain pointer, so it must not be called once the scene
    // is gone.
    Physics::set_step_listener([this] { sensors.on_step(); });
    reset_movement();
    build_static_colliders();
    if (drawing) decor_ = std::make_unique<FloorDecor>(font, restaurant);
    // Made before the guide, which is given the position of the manager's body.
    manager = make_manager(*make_entity(), *this).get();
    // The staff stagger their first decisions with the C library's generator: seeded here, a
    // recording can name the seed that reproduces them.
    const std::uint32_t used_c_seed = c_seed;
    // The seed is copied first because c_seed is overwritten two steps later, while
    // start_recording() still needs the value this service used.
    std::srand(used_c_seed);
    make_staff_members();
    // Drawn after the staff have taken their numbers, this becomes the next service's seed, so a
    // chain of services follows from the first seed.
    c_seed = static_cast<std::uint32_t>(std::rand());
    if (drawing) {
        display_ = std::make_unique<ServiceDisplay>(*this);
        pause_menu_ = std::make_unique<PauseMenu>(font);
        frozen_ = std::make_unique<FrozenFloor>();
        inspect_ = std::make_unique<InspectPanel>(font);
        if (FirstServiceOverlay::due())
            guide_ = std::make_unique<FirstServiceOverlay>(font, manager->body()->get_position());
    }
    paused = false;
    ended = false;
    last_rush = 0;
    time = 0.f;
    points = PointsTracker();
    alerts.clear();
    history = RunHistory();
    director = std::make_unique<EndlessDirector>(*this);
    start_recording(used_c_seed);
    flash(kBannerPosition, "Service starts. Reach " + std::to_string(win_score) + " points to win.",
          kBannerColour, kStartBannerSeconds, kStartBannerSize);
    if (!arrival_notice_.empty()) {
        flash(kNoticePosition, arrival_notice_, kBannerColour, kNoticeSeconds, kNoticeSize);
    }
}

// A rule set that the editor let through but that no longer validates must not stall a role
// for the whole service; the house defaults keep it working.
void ServiceScene::make_staff_members() {
    for (Role role : staff_roles) {
        // A copy, so falling back to the defaults leaves the rule book as it was. The index is
        // used unchecked: staff_roles may hold only roles that have a place in the book.
        RuleSet set = RuleBook::current()[staff_role_index(role)];
        if (!set.validate()) {
            Log::warn(std::string("Invalid ") + role_name(role) +
                      " rules at service start, using the defaults");
            set = RuleSet::defaults(role);
        }
        staff.push_back(make_staff(*make_entity(), *this, role, set));
    }
}

// The debug and screenshot keys are read before the early returns, so they also work during a
// replay or a pause. The order of the returns sets who goes first: an open panel, for example, is
// served before the pause menu beneath it.
void ServiceScene::update(const float& dt) {
    if (!options_panel && Input::was_pressed(Input::Debug)) debug = !debug;
    // While the options capture a key, every key is the one being bound.
    const bool capturing = options_panel && options_panel->is_capturing();
    if (!capturing && Input::was_pressed(Input::Screenshot)) {
        const std::string shot = GameSystem::take_screenshot();
        // Flashes age only in step_simulation(), so one made during a pause would hang there until
        // play went on.
        if (!paused)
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
        // The frame that closes the guide still returns below, so play starts with the next one.
        if (guide_->update()) guide_.reset();
        update_hud();
        return;
    }
    if (inspect_) inspect_->update(*this);
    if (paused) {
        update_pause();
        if (debug) update_hud();
        return;
    }
    read_live_input();
    // Recorded before run_frame(), so that frames which only pause or open the editor, and return
    // without a step, are kept too.
    if (recorder_ && !ended) recorder_->frame(dt, input);
    run_frame(dt);
}

// A replay shows the recorded pauses and editor visits without stopping for them.
void ServiceScene::run_frame(float dt) {
    // A live frame with this input takes no simulation step, so the replay must skip the step as
    // well or it would run ahead of the recording. Pause wins if both inputs are set.
    if (input.has(ManagerInput::kPause)) {
        if (!replay_) set_paused(true);
        return;
    }
    if (input.has(ManagerInput::kEditRules)) {
        if (!replay_) open_rule_editor();
        return;
    }
    if (ended) return;
    step_simulation(dt);
    if (recorder_) recorder_->after_step(*this);
}

// The running frame: clock and arrivals, every entity, then the bookkeeping that depends on
// what the entities did.
void ServiceScene::step_simulation(float dt) {
    // The clock moves first, so the director, the entities and the history sample all work with
    // the same new time.
    time += dt;
    director->update(dt);
    // Compared with the last value seen, so the sound plays once per change and not on every frame
    // of a rush.
    if (director->rush != last_rush) {
        last_rush = director->rush;
        Sounds::play("rush");
    }
    Scene::update(dt);
    board.prune();
    drop_departed_groups();
    alerts.update(*this);
    history.sample(time, points.score, points.reputation);
    if (display_) display_->age_flashes(dt);
    update_hud();
    // Comes last so that the result includes the points of this step. end_service() sets ended,
    // which keeps run_frame() from stepping again.
    if (director->finished) end_service();
}

void ServiceScene::drop_departed_groups() {
    groups.erase(std::remove_if(groups.begin(), groups.end(),
                                [](const GroupRef& ref) { return ref.entity->is_for_deletion(); }),
                 groups.end());
}

// Draws from the scene's own rng, apart from the C generator that load() seeds. An extra call
// shifts the values of all later draws.
float ServiceScene::random() { return mulberry32_next(rng); }

float ServiceScene::kitchen_delay() {
    constexpr float kBase = 10.f;
    constexpr float kSpread = 6.f;
    // A draw of 0.5 gives 10 + 6 * 0.5 = 13 seconds.
    return kBase + kSpread * random();
}

void ServiceScene::record_reset_drop(Role role) {
    // The first drop creates the role's entry at zero, so a role without drops gets no line in the
    // summary.
    reset_drops[role] += 1;
    Sounds::play_varied("dishes");
}

void ServiceScene::apply_rules() {
    for (StaffBrainComponent* brain : staff) {
        const RuleSet& set = RuleBook::current()[staff_role_index(brain->role())];
        brain->set_rules(set);
        // The decision time follows from the rules that are switched on, not from the length of
        // the list.
        const int on = set.enabled_count();
        Log::info(std::string("  ") + role_name(brain->role()) + ": " +
                  std::to_string(set.rules.size()) + " rules, " + std::to_string(on) +
                  " on, decide " + fmt_decision(decision_time(on)));
    }
}

void ServiceScene::unload() {
    // The summary and the recording are finished first, while the counters and lists they draw on
    // are still filled.
    log_summary();
    finish_recording();
    rule_editor.reset();
    options_panel.reset();
    groups.clear();
    visits.clear();
    spots.clear();
    // The brains and the manager belong to entities that Scene::unload() lets go, so the plain
    // pointers to them are dropped before it.
    staff.clear();
    manager = nullptr;
    director.reset();
    board.clear();
    last_rule.clear();
    reset_drops.clear();
    thinking_total_ = 0.f;
    frozen_.reset();
    pause_menu_.reset();
    inspect_.reset();
    guide_.reset();
    display_.reset();
    decor_.reset();
    Scene::unload();
    // The physics world goes after the entities, since their bodies live in it.
    Physics::shutdown();
    sensors.clear();
}
