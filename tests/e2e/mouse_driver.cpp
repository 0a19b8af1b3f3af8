/*
 * Plays a timed list of pointer actions on a window by running the xdotool program as a child
 * process for each step. The constructor sorts the actions and starts a thread on run(), which
 * polls for the window by its title, sleeps until each action is due and passes it to perform().
 * That asks for the window's present size, turns the view position into a pixel and runs one chain
 * of xdotool commands. The owner and the thread share stopping_ and notes_, both under mutex_;
 * stop() sets the flag, cuts a sleep short through wake_ and joins, after which the notes are
 * complete.
 */
#include "tests/e2e/mouse_driver.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace {

constexpr float kViewWidth = 1920.f;
constexpr float kViewHeight = 1080.f;
// xdotool reads this as a regular expression; the anchors keep out windows whose title merely
// contains the word.
constexpr const char* kWindowTitle = "^Tavolune$";
constexpr auto kWindowPoll = std::chrono::milliseconds(100);

const std::map<std::string, MouseAction::Kind>& action_names() {
    static const std::map<std::string, MouseAction::Kind> names = {
        {"move", MouseAction::Move},           {"click", MouseAction::Click},
        {"right", MouseAction::RightClick},    {"wheelup", MouseAction::WheelUp},
        {"wheeldown", MouseAction::WheelDown}, {"outside", MouseAction::Outside}};
    return names;
}

// The X button numbers behind each action; the wheel is buttons 4 (up) and 5 (down).
const char* button_of(MouseAction::Kind kind) {
    switch (kind) {
        case MouseAction::Click:
            return "1";
        case MouseAction::RightClick:
            return "3";
        case MouseAction::WheelUp:
            return "4";
        case MouseAction::WheelDown:
            return "5";
        default:
            // A move needs no button, and outside_args() brings its own click, so window_args()
            // leaves the click out on null.
            return nullptr;
    }
}

// The environment with DISPLAY pointing at `display`.
std::vector<std::string> environment_for(const std::string& display) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        // An inherited DISPLAY is dropped, not just followed by ours: with two entries a lookup
        // may well stop at the first.
        if (std::string(*e).rfind("DISPLAY=", 0) != 0) env.push_back(*e);
    }
    env.push_back("DISPLAY=" + display);
    return env;
}

// Builds the null-ended array that exec expects. The pointers lead into `words`, which must
// outlive the result and stay unchanged.
std::vector<char*> pointers(std::vector<std::string>& words) {
    std::vector<char*> p;
    for (auto& w : words) p.push_back(w.data());
    p.push_back(nullptr);
    return p;
}

// Runs xdotool on `display` with `args`, its output and errors gathered in `out`; returns its
// exit code, or -1 when it could not be started. Each child is waited for, so none is left behind.
int xdotool(const std::string& display, std::vector<std::string> args, std::string& out) {
    out.clear();
    args.insert(args.begin(), "xdotool");
    // Everything that allocates comes before the fork: this runs on the driver's thread, and a
    // child forked while another thread holds the heap's lock could hang on its first allocation.
    std::vector<std::string> env = environment_for(display);
    const std::vector<char*> argv = pointers(args);
    const std::vector<char*> envp = pointers(env);
    int pipe_fds[2];
    if (pipe2(pipe_fds, O_CLOEXEC) != 0) return -1;
    const pid_t pid = fork();
    if (pid < 0) {
        close(pipe_fds[0]);
        close(pipe_fds[1]);
        return -1;
    }
    if (pid == 0) {
        const int nul = open("/dev/null", O_RDONLY);
        // The copies made by dup2 do not carry O_CLOEXEC, so 0, 1 and 2 stay open in xdotool while
        // the pipe's own descriptors close at the exec.
        dup2(nul, 0);
        dup2(pipe_fds[1], 1);
        dup2(pipe_fds[1], 2);
        execvpe(argv[0], argv.data(), envp.data());
        // Reached when the exec failed. _exit skips the exit handlers and stream buffers copied
        // from the test process.
        _exit(127);
    }
    // The read below sees the end of the output once no write end is open, so ours has to go first
    // or the loop would wait for ever. Reading comes before waitpid because a child facing a full
    // pipe could not exit.
    close(pipe_fds[1]);
    char buffer[512];
    for (ssize_t n; (n = read(pipe_fds[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0) out.append(buffer, static_cast<std::size_t>(n));
        if (n < 0 && errno != EINTR) break;
    }
    close(pipe_fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// "WIDTH=1600" style lines of `getwindowgeometry --shell`.
bool window_size(const std::string& display, const std::string& window, int& w, int& h) {
    std::string out;
    if (xdotool(display, {"getwindowgeometry", "--shell", window}, out) != 0) return false;
    w = h = 0;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("WIDTH=", 0) == 0) w = std::atoi(line.c_str() + 6);
        if (line.rfind("HEIGHT=", 0) == 0) h = std::atoi(line.c_str() + 7);
    }
    // A line that is missing leaves its zero and counts as failure, which keeps a zero scale out
    // of view_to_window().
    return w > 0 && h > 0;
}

// With no window manager nobody hands the keyboard focus over on a click; a desktop's manager
// would, so a click on the game's window focuses it first.
std::vector<std::string> window_args(const std::string& window, const MouseAction& a,
                                     WindowPixel p) {
    // xdotool carries out one command line from left to right, so the window is raised and focused
    // before the pointer arrives and clicks. A click at pixel (50,370) becomes "windowraise W
    // windowfocus W mousemove --window W 50 370 click 1".
    std::vector<std::string> args = {"windowraise", window};
    const char* button = button_of(a.kind);
    const bool click = a.kind == MouseAction::Click || a.kind == MouseAction::RightClick;
    if (click) args.insert(args.end(), {"windowfocus", window});
    args.insert(args.end(),
                {"mousemove", "--window", window, std::to_string(p.x), std::to_string(p.y)});
    if (button != nullptr) args.insert(args.end(), {"click", button});
    return args;
}

// A click on the bare desktop in the screen's corner, which the centred window never covers;
// the focus goes to the root window (found as the one window at depth 0), as a manager would
// move it.
std::vector<std::string> outside_args() {
    // The search leaves what it finds on xdotool's window stack, where the closing windowfocus,
    // given no window, takes its target.
    return {"mousemove", "0", "0", "click", "1", "search", "--maxdepth", "0", "", "windowfocus"};
}

std::string first_line(const std::string& s) { return s.substr(0, s.find('\n')); }

std::string seconds_text(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "t=%.2f", s);
    return text;
}

}  // namespace

MouseAction parse_mouse_action(const std::string& text) {
    std::istringstream in(text);
    MouseAction a;
    // Stays as it is when the text ends after Y, so "2 100 200" is a plain move at 2 seconds.
    std::string kind = "move";
    if (!(in >> a.at >> a.x >> a.y)) throw std::runtime_error("mouse needs T X Y: " + text);
    in >> kind;
    const auto found = action_names().find(kind);
    if (found == action_names().end()) throw std::runtime_error("unknown mouse action: " + text);
    a.kind = found->second;
    return a;
}

// The smaller ratio fits the whole view into the window, and the space left over is split into two
// equal bars. In a 960 x 1080 window the scale is min(0.5, 1) = 0.5, bar_x is 0 and bar_y is (1080
// - 540) / 2 = 270, so view (100,200) lands on pixel (50,370).
WindowPixel view_to_window(float view_x, float view_y, int window_w, int window_h) {
    const float w = static_cast<float>(window_w), h = static_cast<float>(window_h);
    const float scale = std::min(w / kViewWidth, h / kViewHeight);
    const float bar_x = (w - kViewWidth * scale) / 2.f;
    const float bar_y = (h - kViewHeight * scale) / 2.f;
    return {static_cast<int>(std::floor(bar_x + view_x * scale)),
            static_cast<int>(std::floor(bar_y + view_y * scale))};
}

MouseDriver::MouseDriver(std::string display, std::vector<MouseAction> actions)
    : display_(std::move(display)),
      actions_(std::move(actions)),
      start_(std::chrono::steady_clock::now()) {
    // run() takes the actions one after another, so they have to be in order of time; the stable
    // sort keeps those of the same time in the order given.
    std::stable_sort(actions_.begin(), actions_.end(),
                     [](const MouseAction& a, const MouseAction& b) { return a.at < b.at; });
    // Started last, once all that run() reads has been set.
    thread_ = std::thread([this] { run(); });
}

MouseDriver::~MouseDriver() { stop(); }

// Can be called again, as the destructor does after an explicit stop: the second call finds
// nothing to join. An xdotool call already under way is finished first. The flag changes under the
// mutex so that a thread about to sleep cannot miss the wake-up.
void MouseDriver::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

std::vector<std::string> MouseDriver::notes() {
    std::lock_guard<std::mutex> lock(mutex_);
    return notes_;
}

// Takes the mutex itself, so a caller must not hold it.
void MouseDriver::note(const std::string& text) {
    const double now =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    std::lock_guard<std::mutex> lock(mutex_);
    notes_.push_back(seconds_text(now) + " " + text);
}

// Sleeps until the given time after the start; false when told to stop first.
bool MouseDriver::wait_until(double seconds_after_start) {
    const auto when = start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                   std::chrono::duration<double>(seconds_after_start));
    std::unique_lock<std::mutex> lock(mutex_);
    // The wait returns the predicate's last value, hence the negation. A time already past gives
    // true at once, so late actions follow each other without a pause, unless a stop was asked
    // for.
    return !wake_.wait_until(lock, when, [this] { return stopping_; });
}

std::string MouseDriver::find_window() {
    const std::vector<std::string> args = {"search", "--name", kWindowTitle};
    // The tries are set on a grid counted from the start, not spaced by a pause after each one, so
    // slow searches eat into the wait. There is no limit of its own: without a window the loop
    // lasts until stop(), and then returns an empty string.
    for (double t = 0.0;; t += std::chrono::duration<double>(kWindowPoll).count()) {
        std::string out;
        if (xdotool(display_, args, out) == 0 && !out.empty()) return first_line(out);
        if (!wait_until(t)) return "";
    }
}

void MouseDriver::run() {
    const std::string window = find_window();
    if (window.empty()) {
        note("the game's window never appeared");
        return;
    }
    note("window " + window);
    for (const MouseAction& a : actions_) {
        if (!wait_until(a.at)) {
            note("stopped before the action at " + seconds_text(a.at));
            return;
        }
        // A failed action leaves a note and the loop goes on, so later actions are still tried at
        // their own times.
        perform(window, a);
    }
}

// Raised first, in case anything ever shares the server: the pointer's events go to whichever
// window is uppermost under it.
void MouseDriver::perform(const std::string& window, const MouseAction& a) {
    // Asked anew for each action, so a window that changed its size in between is still hit at the
    // right place.
    int w = 0, h = 0;
    if (!window_size(display_, window, w, h)) {
        note("no window size (the game has probably closed)");
        return;
    }
    const WindowPixel p = view_to_window(a.x, a.y, w, h);
    const std::vector<std::string> args =
        a.kind == MouseAction::Outside ? outside_args() : window_args(window, a, p);
    std::string out;
    const int code = xdotool(display_, args, out);
    std::ostringstream text;
    text << "action for " << seconds_text(a.at) << " at view (" << a.x << "," << a.y
         << ") -> pixel (" << p.x << "," << p.y << ") of " << w << "x" << h;
    if (code != 0) text << " failed (" << code << "): " << first_line(out);
    note(text.str());
}
