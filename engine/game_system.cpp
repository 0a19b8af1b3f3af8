/*
 * Opens the game window and drives its frame loop until the window closes or a quit is asked for.
 * `start` stores the settings, creates the window and hands it to a FrameLoop, whose frames take
 * the time, read input, run due calls, update the scene and draw. Requests such as `change_scene`,
 * `set_display`, `request_screenshot` and `quit` only set file-level variables, and the loop acts
 * on them at fixed points of a frame. Scheduled shots, calls, keys and the quit are compared with
 * one run time, taken at the top of the frame.
 */
#include "engine/game_system.h"

#include "engine/ecm.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/platform.h"
#include "engine/renderer.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/Clock.hpp>
#include <SFML/System/Sleep.hpp>
#include <SFML/Window/Event.hpp>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <utility>
#include <vector>

std::shared_ptr<Scene> GameSystem::_active_scene;
sf::Vector2f GameSystem::_view_size;
bool GameSystem::_physics_enabled = false;
float GameSystem::_fps = 0.f;

namespace {

// Kept sorted by `at` in `s_sched_shots`, so looking at the front entry is enough to know whether
// a shot is due.
struct ScheduledShot {
    float at;
    std::string path;
};

// Frame-rate smoothing weights, both written out: 1 - 0.9f is not exactly 0.1f.
constexpr float kFpsKeep = 0.9f;
constexpr float kFpsSample = 0.1f;
constexpr unsigned kFrameLimitWithoutVsync = 120;
constexpr unsigned kBitsPerPixel = 32;
// A software renderer spends a core on full frames; a box that changes a few times a second
// looks the same at this pace, and a key still answers within a frame.
constexpr float kBackgroundFramePeriod = 1.f / 15.f;
constexpr const char* kModeLogNames[] = {"windowed", "borderless", "fullscreen"};
constexpr const char* kShotPrefix = "screenshot_";
constexpr const char* kShotExtension = ".png";
constexpr int kFirstShotCounter = 2;  // the plain name counts as the first

DisplaySettings s_display;
bool s_display_pending = false;
bool s_running = false;
bool s_quit = false;
bool s_background_work = false;
// Negative means that no quit is scheduled.
float s_sched_quit_at = -1.f;
std::vector<ScheduledShot> s_sched_shots;
// The one shot wanted from the next drawn frame; empty means none.
std::string s_shot_path;
std::vector<std::pair<float, std::function<void()>>> s_calls;
std::shared_ptr<Scene> s_next_scene;
// Zero means real time; the setter turns negative and NaN values into zero, so `> 0.f` is the test
// for a fixed step.
float s_fixed_step = 0.f;
float s_fast_forward_until = 0.f;
bool s_wall_paced = false;
// A double, because a fixed step is added to it every frame and a float would drift sooner in a
// long run.
double s_run_time = 0.0;

// Any value outside the known modes counts as windowed, so the name tables are never indexed out
// of range.
int mode_index(DisplaySettings::Mode mode) {
    return mode == DisplaySettings::Borderless || mode == DisplaySettings::Fullscreen
               ? static_cast<int>(mode)
               : 0;
}

// Drawing code always works in `view_size` units; the viewport alone scales them to the window. It
// has to run again after every creation or resize, since the bars depend on the window's shape.
void apply_letterbox(sf::RenderWindow& window, sf::Vector2f view_size) {
    const sf::Vector2u size = window.getSize();
    const Viewport vp =
        letterbox_viewport({static_cast<float>(size.x), static_cast<float>(size.y)}, view_size);
    sf::View view(sf::FloatRect(0.f, 0.f, view_size.x, view_size.y));
    view.setViewport(sf::FloatRect(vp.left, vp.top, vp.width, vp.height));
    window.setView(view);
}

// Picks the video mode and style for the stored settings, with the desktop mode as fall-back.
std::pair<sf::VideoMode, sf::Uint32> window_mode_for(const DisplaySettings& d) {
    const DisplaySettings applied = applied_display(d);
    const sf::VideoMode mode(applied.width, applied.height, kBitsPerPixel);
    switch (d.mode) {
        case DisplaySettings::Borderless:
            return {mode, sf::Style::None};
        case DisplaySettings::Fullscreen:
            // `applied_display` swaps in the desktop size silently, so the chosen size is tested
            // again here just to log the change.
            if (!sf::VideoMode(d.width, d.height, kBitsPerPixel).isValid())
                Log::warn("Display: " + std::to_string(d.width) + "x" + std::to_string(d.height) +
                          " is not a fullscreen mode on this monitor, using the desktop mode");
            return {mode, sf::Style::Fullscreen};
        default:
            return {mode, sf::Style::Titlebar | sf::Style::Resize | sf::Style::Close};
    }
}

// Also used to replace a running window: the same sf::RenderWindow object is created anew, so the
// reference FrameLoop holds stays valid.
void create_window(sf::RenderWindow& window, const std::string& title, sf::Vector2f view_size) {
    GameSystem::require_display();
    const auto [mode, style] = window_mode_for(s_display);
    window.create(mode, title, style);
    // The media library centres a new window's height with the screen's width, which pushes the
    // lower part of a windowed game off the screen; place it ourselves.
    if (s_display.mode == DisplaySettings::Borderless) window.setPosition({0, 0});
    if (s_display.mode == DisplaySettings::Windowed) {
        const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
        window.setPosition(
            centred_window_position({desktop.width, desktop.height}, window.getSize()));
    }
    // One pacing method at most: vsync alone, or the frame limit when vsync is off, or neither
    // with a fixed step. The step is read only here, so setting it later does not change the
    // pacing of a window already open.
    const bool paced_by_vsync = s_display.vsync && s_fixed_step <= 0.f;
    window.setVerticalSyncEnabled(paced_by_vsync);
    window.setFramerateLimit(paced_by_vsync || s_fixed_step > 0.f ? 0 : kFrameLimitWithoutVsync);
    // Input takes every KeyPressed as a fresh press that ends a held-over key, so repeats from a
    // key kept down across a scene change would act on the new scene.
    window.setKeyRepeatEnabled(false);
    apply_letterbox(window, view_size);
    const sf::Vector2u size = window.getSize();
    Log::info("Display: " + std::to_string(size.x) + "x" + std::to_string(size.y) + " " +
              kModeLogNames[mode_index(s_display.mode)] + ", vsync " +
              (s_display.vsync ? "on" : "off"));
}

// Copies what has been drawn but not yet shown, so it must run before `display()`. When the
// texture cannot be created, nothing is saved.
void save_screenshot(sf::RenderWindow& window, const std::string& path) {
    sf::Texture texture;
    const sf::Vector2u size = window.getSize();
    if (texture.create(size.x, size.y)) {
        texture.update(window);
        if (texture.copyToImage().saveToFile(path)) Log::info("Screenshot saved: " + path);
    }
}

// Every call whose time has come runs once; a call may schedule further calls while we walk.
void run_due_calls(float t) {
    std::size_t i = 0;
    while (i < s_calls.size()) {
        if (s_calls[i].first <= t) {
            // The function is moved out and its entry erased before it runs, because it may add to
            // `s_calls` and move the vector's storage. The index stays put, as the next entry has
            // slid into this place. An added call whose time has already come runs in this same
            // walk, so a call that re-adds itself needs a later time.
            auto fn = std::move(s_calls[i].second);
            s_calls.erase(s_calls.begin() + static_cast<std::ptrdiff_t>(i));
            if (fn) fn();
        } else {
            ++i;
        }
    }
}

// Hands over one shot per frame, and only when no other is waiting. Two shots both set for 2.0 are
// therefore taken on successive frames instead of one replacing the other.
void take_due_scheduled_shot(float t) {
    if (!s_sched_shots.empty() && s_sched_shots.front().at <= t && s_shot_path.empty()) {
        s_shot_path = std::move(s_sched_shots.front().path);
        s_sched_shots.erase(s_sched_shots.begin());
    }
}

}  // namespace

bool operator==(const DisplaySettings& a, const DisplaySettings& b) {
    return a.width == b.width && a.height == b.height && a.mode == b.mode && a.vsync == b.vsync;
}

const char* window_mode_name(DisplaySettings::Mode mode) {
    static constexpr const char* kNames[] = {"Windowed", "Borderless", "Fullscreen"};
    return kNames[mode_index(mode)];
}

DisplaySettings applied_display(const DisplaySettings& chosen) {
    DisplaySettings applied = chosen;
    const bool fullscreen = chosen.mode == DisplaySettings::Fullscreen;
    // Windowed and unknown modes keep the chosen size and return before the monitor is asked
    // anything.
    if (chosen.mode != DisplaySettings::Borderless && !fullscreen) return applied;
    if (fullscreen && sf::VideoMode(chosen.width, chosen.height, kBitsPerPixel).isValid())
        return applied;
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    applied.width = desktop.width;
    applied.height = desktop.height;
    return applied;
}

sf::Vector2i centred_window_position(sf::Vector2u desktop, sf::Vector2u window) {
    const auto centre = [](unsigned space, unsigned size) {
        // The sizes are unsigned, so the test must come before the subtraction, which would wrap
        // for a larger window. A 1600 wide window on a 1920 desktop gets (1920 - 1600) / 2 = 160.
        return size >= space ? 0 : static_cast<int>((space - size) / 2);
    };
    return {centre(desktop.x, window.x), centre(desktop.y, window.y)};
}

std::string free_screenshot_name(long long unix_time,
                                 const std::function<bool(const std::string&)>& taken) {
    const std::string stem = kShotPrefix + std::to_string(unix_time);
    std::string name = stem + kShotExtension;
    // There is no upper limit: `taken` must say no to some name for the loop to end.
    for (int n = kFirstShotCounter; taken(name); ++n) {
        name = stem + "_" + std::to_string(n) + kShotExtension;
    }
    return name;
}

Viewport letterbox_viewport(sf::Vector2f window, sf::Vector2f view) {
    const float r = window.x / window.y;
    const float v = view.x / view.y;
    Viewport vp{0.f, 0.f, 1.f, 1.f};
    // A window wider than the view gets side bars: 2000 x 900 for a 1600 x 900 view gives a width
    // of 0.8 and a left of 0.1. Otherwise the bars are above and below: 1600 x 1200 gives a height
    // of 0.75 and a top of 0.125.
    if (r > v) {
        vp.width = v / r;
        vp.left = (1.f - v / r) * 0.5f;
    } else {
        vp.height = r / v;
        vp.top = (1.f - r / v) * 0.5f;
    }
    return vp;
}

// Runs the frames of one `start`; a friend of GameSystem for its static members.
class FrameLoop {
public:
    FrameLoop(sf::RenderWindow& window, const std::string& title)
        : window_(window), title_(title) {}

    void run();

private:
    bool frame();
    void update(float dt);
    void rest_for_background_work();
    void keep_behind_the_wall_clock();
    float next_frame_time();

    sf::RenderWindow& window_;
    const std::string& title_;
    // Restarted at the top of each frame, so later in the frame it tells how long the frame has
    // taken.
    sf::Clock frame_clock_;
    // Wall time since `run` began; it is not restarted between frames.
    sf::Clock run_clock_;
};

// Advances `s_run_time` as well as returning the frame's length, so it must be called exactly once
// per frame.
float FrameLoop::next_frame_time() {
    if (s_fixed_step > 0.f) {
        // A script's times count frames, not the machine's pace: while the screen waits on
        // other processes its next key, shot or quit waits too, however long the work takes.
        if (!s_background_work) s_run_time += s_fixed_step;
        // The measured time is not used as the step here, but `rest_for_background_work` still
        // counts from this restart.
        frame_clock_.restart();
        return s_fixed_step;
    }
    // Read from the clock instead of summed from the steps, so clamping a long frame does not make
    // the run time fall behind.
    s_run_time = run_clock_.getElapsedTime().asSeconds();
    return frame_clock_.restart().asSeconds();
}

void FrameLoop::run() {
    frame_clock_.restart();
    run_clock_.restart();
    s_run_time = 0.0;
    while (window_.isOpen() && !s_quit) {
        if (!frame()) break;
    }
}

// One frame; false when the loop must end before drawing.
bool FrameLoop::frame() {
    float dt = next_frame_time();
    const float t = static_cast<float>(s_run_time);
    take_due_scheduled_shot(t);
    // The frame still updates but ends before drawing, so a shot due on the same frame as the quit
    // is not saved; the quit has to be later.
    if (s_sched_quit_at >= 0.f && t >= s_sched_quit_at) s_quit = true;
    // Uses the real frame length, before the clamp below. At 60 fps, one frame of 0.1 s gives 60 *
    // 0.9 + 0.1 / 0.1 = 55. A zero length is skipped to avoid dividing by it.
    if (dt > 0.f) GameSystem::_fps = GameSystem::_fps * kFpsKeep + kFpsSample / dt;
    dt = std::min(dt, GameSystem::kMaxFrameTime);

    // The window is replaced between frames, before its events are polled, so nothing is drawing
    // to it or reading from it at that moment.
    if (s_display_pending) {
        s_display_pending = false;
        create_window(window_, title_, GameSystem::_view_size);
    }
    // Clears the last frame's presses, so it must come before the events and injected keys that
    // set new ones.
    Input::begin_frame();
    sf::Event event;
    while (window_.pollEvent(event)) {
        if (event.type == sf::Event::Closed) window_.close();
        if (event.type == sf::Event::Resized) apply_letterbox(window_, GameSystem::_view_size);
        Input::handle_event(event);
    }
    Input::update_devices(t);
    if (!window_.isOpen()) return false;
    // Runs before `update`, so a scene change asked for by a call happens in this same frame.
    run_due_calls(t);

    window_.clear(sf::Color::Black);
    update(dt);
    // Tested after the update, so a quit asked for by a scene or a scheduled call stops the loop
    // without another drawing.
    if (s_quit) return false;
    // Frames before the fast-forward's end play as they would in the window, unseen, bar those a
    // screenshot asks to see.
    if (s_run_time < s_fast_forward_until && s_shot_path.empty()) return true;

    if (auto scene = GameSystem::_active_scene) scene->render();
    Renderer::render();
    // Must stay between rendering and `display()`: once the buffers are swapped, the back buffer
    // need not hold this frame any more.
    if (!s_shot_path.empty()) {
        save_screenshot(window_, s_shot_path);
        s_shot_path.clear();
    }
    window_.display();
    rest_for_background_work();
    keep_behind_the_wall_clock();
    return true;
}

// A pointer driven from outside at wall time T then reaches the game before its run time T.
void FrameLoop::keep_behind_the_wall_clock() {
    // In real time the run time is the wall clock itself, so there is nothing to wait for. With a
    // fixed step, a run time of 2.0 reached after 1.5 s sleeps for 0.5 s.
    if (!s_wall_paced || s_fixed_step <= 0.f) return;
    const double ahead = s_run_time - run_clock_.getElapsedTime().asSeconds();
    if (ahead > 0.0) sf::sleep(sf::seconds(static_cast<float>(ahead)));
}

void FrameLoop::rest_for_background_work() {
    if (!s_background_work) return;
    const float spent = frame_clock_.getElapsedTime().asSeconds();
    // Sleeps for what is left of about 0.067 s: a frame that took 0.020 s rests for about 0.047 s.
    if (spent < kBackgroundFramePeriod) sf::sleep(sf::seconds(kBackgroundFramePeriod - spent));
}

void FrameLoop::update(float dt) {
    // The request is emptied before `load`, so a scene that asks for another one while loading
    // gets it on the next frame. The background flag is cleared before `load` too, which lets the
    // new scene set it there. Until `load` returns, `get_active_scene` still gives the old,
    // already unloaded scene.
    if (s_next_scene) {
        auto next = std::move(s_next_scene);
        s_next_scene.reset();
        if (GameSystem::_active_scene) GameSystem::_active_scene->unload();
        s_background_work = false;
        // A key that ended the last screen must not press anything on this one.
        Input::hold_over();
        next->load();
        GameSystem::_active_scene = std::move(next);
    }
    Renderer::update(dt);
    // Held for the whole update so a scene may replace itself from inside its own update.
    const auto scene = GameSystem::_active_scene;
    // A paused scene stops physics but still gets its own update below, which is where it can
    // notice being resumed. With no scene, physics runs on.
    if (GameSystem::_physics_enabled && Physics::is_initialised() &&
        (!scene || !scene->is_paused())) {
        Physics::update(dt);
    }
    if (scene) scene->update(dt);
}

void GameSystem::set_background_work(bool waiting) { s_background_work = waiting; }

// Blocks until the loop ends. The quit flag is cleared after the window is made, so a `quit`
// called before `start` has no effect.
void GameSystem::start(const DisplaySettings& settings, const std::string& title,
                       sf::Vector2f view_size, bool physics) {
    _view_size = view_size;
    _physics_enabled = physics;
    s_display = settings;
    s_display_pending = false;
    sf::RenderWindow window;
    create_window(window, title, view_size);
    Renderer::initialise(window);
    s_quit = false;
    s_running = true;
    // Cleans up on a normal end and when a scene throws. Being declared after `window`, it is
    // destroyed first, so the scene is unloaded and the renderer shut down while the window object
    // still exists.
    struct StopGuard {
        sf::RenderWindow& w;
        ~StopGuard() {
            if (w.isOpen()) w.close();
            s_running = false;
            GameSystem::clean();
        }
    } guard{window};
    FrameLoop(window, title).run();
}

void GameSystem::start(unsigned width, unsigned height, const std::string& title,
                       sf::Vector2f view_size, bool physics, bool vsync) {
    start(DisplaySettings{width, height, DisplaySettings::Windowed, vsync}, title, view_size,
          physics);
}

void GameSystem::require_display() {
    // Without an X display the media library aborts the process; say why instead.
    if (!platform::display_available()) {
        throw std::runtime_error(
            "No display found to open the game window on.\n\nStart the game from a desktop "
            "session, or under xvfb-run for automated runs.");
    }
}

// Takes effect at once and neither unloads the old scene nor loads the new one, unlike
// `change_scene`.
void GameSystem::set_active_scene(const std::shared_ptr<Scene>& scene) { _active_scene = scene; }

// The last request before the switch wins, and a null scene withdraws a pending one.
void GameSystem::change_scene(const std::shared_ptr<Scene>& scene) { s_next_scene = scene; }

std::shared_ptr<Scene> GameSystem::next_scene() { return s_next_scene; }

std::shared_ptr<Scene> GameSystem::get_active_scene() { return _active_scene; }

// Reloads the same object on the spot, without the input hold-over and the background flag reset
// of a scene change.
void GameSystem::reset() {
    if (!_active_scene) return;
    _active_scene->unload();
    _active_scene->load();
}

// The pending scene is dropped without `unload`, since it was never loaded. The active one is
// cleared after unloading, so a second call does not unload it again.
void GameSystem::clean() {
    s_next_scene.reset();
    if (_active_scene) {
        _active_scene->unload();
        _active_scene.reset();
    }
    Renderer::shutdown();
}

void GameSystem::quit() { s_quit = true; }

// `get_display` reports the new settings at once, while a running window follows at the start of
// the next frame. Before `start` they are only stored, and `start` replaces them with its own.
void GameSystem::set_display(const DisplaySettings& settings) {
    s_display = settings;
    if (s_running) s_display_pending = true;
}

const DisplaySettings& GameSystem::get_display() { return s_display; }

sf::Vector2f GameSystem::get_view_size() { return _view_size; }

float GameSystem::get_fps() { return _fps; }

bool GameSystem::is_running() { return s_running; }

void GameSystem::request_screenshot(const std::string& path) { s_shot_path = path; }

std::string GameSystem::take_screenshot() {
    const auto taken = [](const std::string& name) {
        // With an error code, a failed lookup counts as a free name instead of throwing.
        std::error_code ec;
        return name == s_shot_path || std::filesystem::exists(name, ec);
    };
    std::string name = free_screenshot_name(static_cast<long long>(std::time(nullptr)), taken);
    request_screenshot(name);
    return name;
}

void GameSystem::add_scheduled_screenshot(float at, const std::string& path) {
    // A time that is not a number never comes; kept, it would unsettle the sort and could sit at
    // the front of the list and hold up every shot behind it.
    if (std::isnan(at)) return;
    s_sched_shots.push_back({at, path});
    // Stable, so shots with equal times are taken in the order they were added.
    std::stable_sort(s_sched_shots.begin(), s_sched_shots.end(),
                     [](const ScheduledShot& a, const ScheduledShot& b) { return a.at < b.at; });
}

// A negative `shot_at` adds no shot. `quit_at` is stored either way, so a negative one cancels a
// quit scheduled earlier.
void GameSystem::schedule(float shot_at, const std::string& path, float quit_at) {
    if (shot_at >= 0.f) add_scheduled_screenshot(shot_at, path);
    s_sched_quit_at = quit_at;
}

bool GameSystem::quit_scheduled() { return s_sched_quit_at >= 0.f; }

// Kept unsorted, as `run_due_calls` looks at every entry; calls due on the same frame run in the
// order they were added, whatever their times.
void GameSystem::schedule_call(float at, std::function<void()> fn) {
    s_calls.emplace_back(at, std::move(fn));
}

void GameSystem::set_wall_paced(bool paced) { s_wall_paced = paced; }

void GameSystem::set_fast_forward(float until) { s_fast_forward_until = until > 0.f ? until : 0.f; }

void GameSystem::set_fixed_step(float dt) { s_fixed_step = dt > 0.f ? dt : 0.f; }

float GameSystem::fixed_step() { return s_fixed_step; }

// The time taken at the top of the current frame, so it does not move while a scene updates.
float GameSystem::run_time() { return static_cast<float>(s_run_time); }
