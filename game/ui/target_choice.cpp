/*
 * Builds a row of chips, one per win target, with a caption to its left, and turns input into a
 * choice among them. setup copies the scores and the choice in force but keeps pointers to the
 * font and the settings, so both must outlive the row, and it must run before anything that
 * rebuilds. Keys go through step and clicks through hit; both end in choose, which saves the
 * choice, puts it in force and rebuilds the row. render queues what the last build left in chips
 * and texts.
 */
#include "game/ui/target_choice.h"

#include <algorithm>
#include "engine/input.h"
#include "engine/renderer.h"
#include "game/display/palette.h"
#include "game/display/screen_text.h"
#include "game/save/options.h"
#include "game/save/save_system.h"
#include "game/screens_common/play_settings.h"
#include "game/service/sounds.h"
#include "game/ui/pointer.h"

namespace {

const sf::Color kChip = palette::kButton;
const sf::Color kChosen = palette::kGreen;
const sf::Color kFixedChip = palette::kSteel;
const sf::Color kName(255, 255, 255);
const sf::Color kPoints = palette::kSilver;
const sf::Color kWon = palette::kGold;
const sf::Color kCaption = palette::kGrey;
constexpr float kOutline = 2.f;
constexpr unsigned kNameSize = 20;
// 12 pixels in a 1280 x 720 window, the least any screen text takes.
constexpr unsigned kPointsSize = 18;
constexpr float kCaptionGap = 16.f;
constexpr const char* kMoveSound = "ui_move";

// The right and bottom edges are outside, so a point where two areas touch belongs to one of them.
bool contains(const sf::FloatRect& r, sf::Vector2f p) {
    return p.x >= r.left && p.x < r.left + r.width && p.y >= r.top && p.y < r.top + r.height;
}

sf::Text centred_text(const std::string& s, const sf::Font& font, unsigned size, sf::Color colour,
                      float cx, float y, bool bold) {
    sf::Text t = screen_text(font, s, size, colour, bold);
    centre_text_on(t, cx, y);
    return t;
}

}  // namespace

void TargetChoice::setup(const sf::Font& font, float centre_x, float top,
                         const std::array<bool, win_targets::kCount>& won, PlaySettings& play) {
    font_ = &font;
    play_ = &play;
    centre_x_ = centre_x;
    top_ = top;
    won_ = won;
    scores_ = play.targets();
    fixed = play.win_score_fixed;
    // A score that is none of the targets gives a negative index, and then no chip is lit.
    chosen = win_targets::index_of_score(play.win_score, scores_);
    build();
}

void TargetChoice::add_caption(const std::string& s, unsigned size, sf::Color colour, float right,
                               float y, bool bold) {
    sf::Text t = screen_text(*font_, s, size, colour, bold);
    right_align_on(t, right, y);
    texts.push_back(t);
}

// There is one gap fewer than chips: three chips of 230 would take 3 * 230 + 2 * 12 = 714.
float TargetChoice::row_width() const {
    const float n = static_cast<float>(win_targets::kCount);
    return n * chip_width + (n - 1.f) * kGap;
}

// Call it after setup, since the rebuild reads the font and the settings through their pointers.
void TargetChoice::align_right(float right) {
    centre_x_ = right - row_width() / 2.f;
    build();
}

void TargetChoice::build() {
    chips.clear();
    texts.clear();
    const float left = centre_x_ - row_width() / 2.f;
    for (std::size_t i = 0; i < win_targets::kCount; ++i) {
        const WinTarget target = win_targets::at(i, scores_);
        const float x = left + static_cast<float>(i) * (chip_width + kGap);
        const bool lit = static_cast<int>(i) == chosen;
        sf::RectangleShape chip({chip_width, kChipHeight});
        chip.setPosition(x, top_);
        // Lit comes first, so a fixed score that is one of the targets still shows its chip as
        // chosen.
        chip.setFillColor(lit ? kChosen : (fixed ? kFixedChip : kChip));
        chip.setOutlineColor(won_[i] ? kWon : sf::Color::White);
        // A chip neither lit nor won gets a zero outline, which hides the white set above; a won
        // one keeps its gold whether lit or not.
        chip.setOutlineThickness(lit || won_[i] ? kOutline : 0.f);
        chips.push_back(chip);
        const float cx = x + chip_width / 2.f;
        texts.push_back(centred_text(target.name, *font_, kNameSize, kName, cx, top_ + 6.f, true));
        const std::string points = win_targets::points_text(target.score);
        texts.push_back(centred_text(won_[i] ? points + " . won" : points, *font_, kPointsSize,
                                     won_[i] ? kWon : kPoints, cx, top_ + 32.f, false));
    }
    // Beside the row, so it adds no height to the screens it sits on.
    const bool other = fixed && chosen < 0;
    // A fixed score that matches a target keeps the plain heading, because its chip is lit and
    // already shows the points.
    const std::string head = other ? "Win " + win_targets::points_text(play_->win_score) : "Target";
    add_caption(head, kNameSize, sf::Color::White, left - kCaptionGap, top_ + 6.f, true);
    add_caption(fixed ? "--win-score" : "Left / Right", kPointsSize, kCaption, left - kCaptionGap,
                top_ + 32.f, false);
}

// Takes the -1 that hit returns for a click beside the chips, so callers need no check of their
// own. A repeat of the present choice is refused too, which spares a save and a rebuild.
bool TargetChoice::choose(int index) {
    if (fixed || index < 0 || index >= static_cast<int>(win_targets::kCount) || index == chosen)
        return false;
    chosen = index;
    Options::current().target = index;
    SaveSystem::save_options(Options::current());
    play_->use_target(index);
    build();
    return true;
}

bool TargetChoice::step(int step) {
    const int last = static_cast<int>(win_targets::kCount) - 1;
    // With nothing chosen the step counts from the default target.
    const int from = chosen < 0 ? static_cast<int>(win_targets::kDefault) : chosen;
    // At the last chip a step of 1 gives the same index again, which choose turns down, so no
    // change is reported.
    const int to = std::max(0, std::min(last, from + step));
    return choose(to);
}

std::string TargetChoice::play_label(const std::string& verb) const {
    if (chosen < 0) return verb;
    return verb + ": " + win_targets::at(static_cast<std::size_t>(chosen), scores_).name;
}

std::array<bool, win_targets::kCount> TargetChoice::won_targets(const PlaySettings& play) {
    std::array<bool, win_targets::kCount> won{};
    const std::string here = play.restaurant_id();
    for (const SaveSystem::HighScore& h : SaveSystem::peek_high_scores()) {
        // Scores are matched by value, and another restaurant may use the same number, hence the
        // check of the restaurant below.
        const int index = win_targets::index_of_score(h.target, play.targets());
        if (h.won && index >= 0 && h.restaurant == here)
            won[static_cast<std::size_t>(index)] = true;
    }
    return won;
}

// The bounds include the outline, so a lit or won chip takes clicks up to 2 units outside its
// fill.
int TargetChoice::hit(sf::Vector2f p) const {
    for (std::size_t i = 0; i < chips.size(); ++i)
        if (contains(chips[i].getGlobalBounds(), p)) return static_cast<int>(i);
    return -1;
}

TargetChoice::Frame TargetChoice::read_frame() {
    Frame f;
    f.left = Input::was_pressed(Input::Left);
    f.right = Input::was_pressed(Input::Right);
    f.clicked = pointer_in_view() && Input::mouse_released(sf::Mouse::Left);
    // The pointer stays at its default without a click, so read it only when clicked is set.
    if (f.clicked) f.pointer = Input::mouse_position();
    return f;
}

bool TargetChoice::update() { return update(read_frame()); }

bool TargetChoice::update(const Frame& frame) {
    bool changed = false;
    // The call stands before the ||, so a change already made cannot skip it. With both keys down
    // at chip 1 the choice goes to 0 and back to 1, and the frame still counts as changed.
    if (frame.left) changed = step(-1) || changed;
    if (frame.right) changed = step(1) || changed;
    if (frame.clicked) changed = choose(hit(frame.pointer)) || changed;
    if (changed) Sounds::play(kMoveSound);
    return changed;
}

void TargetChoice::render() const {
    for (const sf::RectangleShape& chip : chips) Renderer::queue(&chip);
    for (const sf::Text& text : texts) Renderer::queue(&text);
}
