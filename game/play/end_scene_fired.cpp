// The results screen's rules fired: for each staff member, how often each of its rules chose a
// task, every rule named whole.

#include "game/display/palette.h"
#include "game/floor/cmp_staff.h"
#include "game/play/end_scene.h"

namespace {

constexpr float kLeft = 160.f;
// Left of the buttons and the high-score box.
constexpr float kRight = 1270.f;
constexpr float kRulesX = 290.f;
constexpr float kRuleGap = 30.f;
constexpr float kFirstRow = 34.f;
constexpr float kRowStep = 24.f;
constexpr unsigned kHeadingSize = 24;
constexpr unsigned kRowSize = 18;
const sf::Color kHeading = palette::kMist;
const sf::Color kRule = palette::kMist;
const sf::Color kNone = palette::kGrey;

}  // namespace

// A role's rules run on from its name, as many to a line as fit; a rule is never split, so each
// reads as the editor writes it.
float EndScene::add_fired_rows(float top) {
    add_text("Rules fired", kHeadingSize, kHeading, kLeft, top, true);
    float y = top + kFirstRow;
    for (const StaffFired& f : result.fired) {
        add_text(role_name(f.role), kRowSize, role_colour(f.role), kLeft, y, true);
        if (f.counts.empty()) add_text("no rule fired", kRowSize, kNone, kRulesX, y, false);
        float x = kRulesX;
        for (const auto& [label, count] : f.counts) {
            add_text(label + " x" + std::to_string(count), kRowSize, kRule, x, y, false);
            sf::Text& t = texts.back();
            const float width = t.getLocalBounds().width;
            if (x > kRulesX && x + width > kRight) {
                x = kRulesX;
                y += kRowStep;
                t.setPosition(x, y);
            }
            x += width + kRuleGap;
        }
        y += kRowStep;
    }
    return y;
}
