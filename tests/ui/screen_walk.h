#pragma once

#include "tests/ui/frame_check.h"

#include <SFML/Graphics/RenderWindow.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A problem the check has seen and tolerates for now, with the reason. `screen` matches a
// screen name's start, `text` any part of either text involved ("" for any).
struct KnownProblem {
    const char* screen;
    std::string kind;
    const char* text;
    const char* reason;
};

// The window sizes every screen is looked at in, the view letterboxed into each as in the game.
struct WalkSize {
    unsigned width, height;
};
inline constexpr WalkSize kWalkSizes[] = {{1920, 1080}, {1600, 900}, {1280, 720}};

// Draws screens into one window of each size, with the draw queue noting what they draw, and
// sorts what the check finds into the tolerated and the new. One per process: the windows are
// made once.
class ScreenWalk {
public:
    static ScreenWalk& instance();

    // Draws one frame of a screen in every window: `draw` renders the scene (its queue is
    // flushed and judged after). Returns the new problems, one line each.
    std::vector<std::string> look(const std::string& screen, const std::function<void()>& draw);
    // Every screen and size looked at so far, with the count of new and tolerated problems.
    std::string table() const;
    // Known problems no frame showed: fixed, and due to leave the list.
    std::vector<std::string> unused_known() const;

private:
    ScreenWalk();
    std::vector<std::unique_ptr<sf::RenderWindow>> windows_;
    struct Looked {
        std::string name;  // "screen WxH"
        int fresh = 0, tolerated = 0;
    };
    std::vector<Looked> looked_;
    std::map<const KnownProblem*, int> used_;
};

// The problems tolerated, each with its reason (known_layout_problems.cpp).
const std::vector<KnownProblem>& known_layout_problems();
