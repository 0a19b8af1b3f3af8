// The results screen's rules fired: for each staff member, how often each of its rules chose a
// task, every rule named whole. What does not fit under the tables is listed on a page of its
// own, one button away.

#include "game/display/palette.h"
#include "game/display/screen_text.h"
#include "game/floor/cmp_staff.h"
#include "game/play/end_scene.h"

namespace {

constexpr float kLeft = 160.f;
// Left of the buttons and the high-score box; the page has the panel's whole width.
constexpr float kRight = 1270.f;
constexpr float kPageRight = 1760.f;
constexpr float kRulesX = 290.f;
constexpr float kRuleGap = 30.f;
constexpr float kFirstRow = 34.f;
constexpr float kRowStep = 24.f;
constexpr unsigned kHeadingSize = 24;
constexpr unsigned kRowSize = 18;
constexpr float kPageTop = 60.f;
constexpr float kPageHintY = 1000.f;
const sf::Color kHeading = palette::kMist;
const sf::Color kRule = palette::kMist;
const sf::Color kNone = palette::kGrey;
const sf::Color kPageColour = palette::kPanel;

}  // namespace

// A role's rules run on from its name, as many to a line as fit; a rule is never split, so each
// reads as the editor writes it.
std::vector<FiredLine> lay_out_fired(const std::vector<StaffFired>& fired, const sf::Font& font,
                                     float top, float right) {
    std::vector<FiredLine> out;
    float y = top;
    for (const StaffFired& f : fired) {
        out.push_back({role_name(f.role), kLeft, y, role_colour(f.role), true});
        if (f.counts.empty()) out.push_back({"no rule fired", kRulesX, y, kNone, false});
        float x = kRulesX;
        for (const auto& [label, count] : f.counts) {
            const std::string text = label + " x" + std::to_string(count);
            const float width = screen_text(font, text, kRowSize, kRule).getLocalBounds().width;
            if (x > kRulesX && x + width > right) {
                x = kRulesX;
                y += kRowStep;
            }
            out.push_back({text, x, y, kRule, false});
            x += width + kRuleGap;
        }
        y += kRowStep;
    }
    return out;
}

float EndScene::fired_height() const {
    const std::vector<FiredLine> lines = lay_out_fired(result.fired, font, 0.f, kRight);
    return kFirstRow + (lines.empty() ? 0.f : lines.back().y + kRowStep);
}

// Down to `bottom` at most: past it, the last line says how many rules the page lists besides.
float EndScene::add_fired_rows(float top, float bottom) {
    add_text("Rules fired", kHeadingSize, kHeading, kLeft, top, true);
    const std::vector<FiredLine> lines = lay_out_fired(result.fired, font, top + kFirstRow, kRight);
    const float last_row = bottom - 2.f * kRowStep;
    float y = top + kFirstRow;
    int left_out = 0;
    for (const FiredLine& line : lines) {
        const bool is_rule = !line.bold && line.text != "no rule fired";
        if (line.y > last_row) {
            left_out += is_rule ? 1 : 0;
            continue;
        }
        add_text(line.text, kRowSize, line.colour, line.x, line.y, line.bold);
        y = line.y + kRowStep;
    }
    if (left_out > 0) {
        add_text("and " + plural(left_out, "more rule") + " that fired: " + kAllFiredChoice +
                     " lists every one",
                 kRowSize, kNone, kRulesX, y, false);
        y += kRowStep;
    }
    return y;
}

void EndScene::build_fired_page() {
    // Over the report's panel, all of it.
    fired_page_back_.setSize(panel.getSize());
    fired_page_back_.setPosition(panel.getPosition());
    fired_page_back_.setFillColor(kPageColour);
    fired_page_.clear();
    const auto add = [this](const std::string& s, unsigned size, sf::Color colour, float x, float y,
                            bool bold) {
        fired_page_.push_back(screen_text(font, s, size, colour, bold));
        fired_page_.back().setPosition(x, y);
    };
    add("Rules fired: how often each rule chose a task", kHeadingSize, kHeading, kLeft, kPageTop,
        true);
    for (const FiredLine& line :
         lay_out_fired(result.fired, font, kPageTop + kFirstRow + kRowStep, kPageRight))
        add(line.text, kRowSize, line.colour, line.x, line.y, line.bold);
    add("Enter, Esc or a click: back to the results", kRowSize, kNone, kLeft, kPageHintY, false);
}
