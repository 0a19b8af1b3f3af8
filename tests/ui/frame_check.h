#pragma once

#include "engine/frame_capture.h"

#include <string>
#include <vector>

// What a player would trip over on one captured frame: texts over texts, texts out of the panel
// they start in or out of the view, texts shortened, texts too small to read. Everything is in
// window pixels, so the same screen is judged as it shows in each window size.
struct LayoutProblem {
    std::string kind;  // one of the kinds below
    std::string text;
    std::string other;   // the second text of an overlap, else empty
    float pixels = 0.f;  // the text's character size on the window
};

namespace layout_kind {
inline const std::string kOverlap = "overlaps";
inline const std::string kPanel = "leaves its panel";
inline const std::string kView = "leaves the view";
inline const std::string kShortened = "shortened";
inline const std::string kSmall = "too small";
}  // namespace layout_kind

// The smallest character size a player reads at arm's length, in window pixels.
constexpr float kLeastReadablePixels = 12.f;

std::vector<LayoutProblem> frame_problems(const FrameCapture& frame);

// "results/loss 1280x720: overlaps: 'a' with 'b'", a text's lines joined by " / ".
std::string problem_line(const std::string& screen, const LayoutProblem& p);
