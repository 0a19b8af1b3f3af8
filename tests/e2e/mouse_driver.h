#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Pointer input for an end-to-end run. The game only sees the mouse through the X server, so a
// helper thread beside the running game moves and clicks the real pointer with xdotool.

struct MouseAction {
    // `Outside` clicks the desktop beside the game's window (its X and Y are not used).
    enum Kind { Move, Click, RightClick, WheelUp, WheelDown, Outside };
    double at = 0.0;  // seconds after the game was started
    float x = 0.f;    // position in the game's 1920 x 1080 view
    float y = 0.f;
    Kind kind = Move;
};

// Reads "T X Y [click|right|wheelup|wheeldown|move|outside]"; throws on anything else.
MouseAction parse_mouse_action(const std::string& text);

// Window pixel for a view position, with the letterbox bars the game puts around its view when
// the window's shape differs from the view's.
struct WindowPixel {
    int x = 0;
    int y = 0;
};
WindowPixel view_to_window(float view_x, float view_y, int window_w, int window_h);

// Plays the actions against the game's window on `display` (an X server where it is the only
// window) from construction, taken as the game's start, until they are done or `stop` is called;
// stops and waits for its thread when destroyed. It gives up quietly once the game has gone,
// leaving its reasons in `notes`.
class MouseDriver {
public:
    MouseDriver(std::string display, std::vector<MouseAction> actions);
    ~MouseDriver();
    MouseDriver(const MouseDriver&) = delete;
    MouseDriver& operator=(const MouseDriver&) = delete;

    void stop();
    std::vector<std::string> notes();  // what it did and what went wrong, after stop

private:
    void run();
    bool wait_until(double seconds_after_start);
    std::string find_window();
    void perform(const std::string& window, const MouseAction& a);
    void note(const std::string& text);

    std::string display_;
    std::vector<MouseAction> actions_;
    std::chrono::steady_clock::time_point start_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::vector<std::string> notes_;
    std::thread thread_;
};
