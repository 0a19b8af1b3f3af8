#pragma once

#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class Scene;

struct DisplaySettings {
    enum Mode : std::int32_t { Windowed = 0, Borderless = 1, Fullscreen = 2 };

    std::uint32_t width = 1600;
    std::uint32_t height = 900;
    Mode mode = Windowed;
    bool vsync = true;
};

bool operator==(const DisplaySettings& a, const DisplaySettings& b);
inline bool operator!=(const DisplaySettings& a, const DisplaySettings& b) { return !(a == b); }

const char* window_mode_name(DisplaySettings::Mode mode);
// What a window made for `chosen` really gets: a borderless window, and a fullscreen size the
// monitor does not offer, take the desktop's size. Needs a display.
DisplaySettings applied_display(const DisplaySettings& chosen);

// Viewport (fractions of the window) that shows a view of `view` size undistorted in a window of
// `window` size, with bars on the long sides.
struct Viewport {
    float left, top, width, height;
};
Viewport letterbox_viewport(sf::Vector2f window, sf::Vector2f view);

// Top-left corner that centres a window of `window` size on a desktop of `desktop` size; a window
// larger than the desktop keeps its title bar on screen at the top left.
sf::Vector2i centred_window_position(sf::Vector2u desktop, sf::Vector2u window);

// "screenshot_" + `unix_time` + ".png"; while `taken` says that name is in use, the same with
// "_2", "_3", ... before the extension, so shots within one second never replace each other.
std::string free_screenshot_name(long long unix_time,
                                 const std::function<bool(const std::string&)>& taken);

// Owns the window and the one frame loop of the process.
class GameSystem {
public:
    // No frame hands the scene more time than this, so a stall never becomes one huge step.
    static constexpr float kMaxFrameTime = 0.05f;

    static void start(const DisplaySettings& settings, const std::string& title,
                      sf::Vector2f view_size, bool physics);
    static void start(unsigned width, unsigned height, const std::string& title,
                      sf::Vector2f view_size, bool physics, bool vsync);

    // Throws when no window can be opened; text and windows need a display even before `start`.
    static void require_display();

    static void set_active_scene(const std::shared_ptr<Scene>& scene);
    static void change_scene(const std::shared_ptr<Scene>& scene);
    static std::shared_ptr<Scene> get_active_scene();
    // The scene `change_scene` asked for, until the loop switches to it (null when none).
    static std::shared_ptr<Scene> next_scene();
    static void reset();
    static void clean();
    static void quit();

    static void set_display(const DisplaySettings& settings);
    static const DisplaySettings& get_display();
    static sf::Vector2f get_view_size();
    static float get_fps();
    static bool is_running();

    static void request_screenshot(const std::string& path);
    // The Screenshot key of every scene: a free "screenshot_<time>.png" in the working folder
    // (not the name of an existing file nor of a shot already asked for this frame), requested
    // for this frame. Returns the name.
    static std::string take_screenshot();
    static void add_scheduled_screenshot(float at, const std::string& path);
    static void schedule(float shot_at, const std::string& path, float quit_at);
    static void schedule_call(float at, std::function<void()> fn);
    // The end was scheduled from the command line: the run follows a script.
    static bool quit_scheduled();

    // Replays: every frame advances by exactly `dt` seconds (still clamped) and frame pacing is
    // off, so a scripted run repeats exactly and faster than real time. 0 restores real time.
    // While a screen waits on work in other processes (it redraws only as that work reports),
    // the loop draws a few frames a second and leaves the cores to the work; with a fixed step,
    // `run_time` stands still meanwhile, so a script's times fall after the work whatever the
    // machine's speed. Ends with the scene.
    static void set_background_work(bool waiting);

    static void set_fixed_step(float dt);
    // With a fixed step, the frames before run time `until` update as usual but draw nothing
    // (except a frame that takes a screenshot), so a script reaches a late moment at the pace of
    // the simulation alone. 0 draws every frame.
    static void set_fast_forward(float until);
    // With a fixed step, the run time never gets ahead of the wall clock: a test that drives the
    // pointer by the wall clock knows its actions come before the run times it names.
    static void set_wall_paced(bool paced);
    static float fixed_step();

    // Seconds since the loop started (scheduled shots, quit time, calls and injected keys).
    static float run_time();

private:
    friend class FrameLoop;

    static std::shared_ptr<Scene> _active_scene;
    static sf::Vector2f _view_size;
    static bool _physics_enabled;
    static float _fps;
};
