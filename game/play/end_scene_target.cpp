// The results screen's targets: which one was played, what the run would have won, and the
// choice "Play again" plays to.

#include "game/common/fmt_time.h"
#include "game/common/win_targets.h"
#include "game/display/palette.h"
#include "game/play/end_scene.h"

namespace {

const sf::Color kNote = palette::kCream;
constexpr float kRowRight = 1780.f;
constexpr float kRowTop = 44.f;
constexpr float kNoteY = 112.f;
constexpr unsigned kNoteSize = 18;
constexpr float kChipWidth = 150.f;
// The button's own size for its usual label; the longer offer of the next target takes two
// lines, a little smaller, to fit the button's face.
constexpr unsigned kPlaySize = 26;
constexpr unsigned kOfferSize = 20;

}  // namespace

std::string target_note(const RunResult& result) {
    const win_targets::Scores& scores = result.restaurant.targets;
    const int played = win_targets::index_of_score(result.win_score, scores);
    if (result.won) {
        if (played < 0) return "";
        const std::size_t next = static_cast<std::size_t>(played) + 1;
        if (next >= win_targets::kCount)
            return std::string("Won ") + win_targets::at(next - 1).name + ", the hardest target.";
        return std::string("Won ") + win_targets::at(next - 1).name +
               ". Next: " + win_targets::at(next).name + ", " +
               win_targets::points_text(scores[next]) + " points.";
    }
    for (std::size_t i = win_targets::kCount; i-- > 0;) {
        const WinTarget target = win_targets::at(i, scores);
        if (target.score >= result.win_score || result.reached_at[i] < 0.f) continue;
        return std::string("This run would have won ") + target.name + " at " +
               fmt_time(result.reached_at[i]) + ".";
    }
    return "";
}

void EndScene::add_target_row() {
    const int played = win_targets::index_of_score(result.win_score, result.restaurant.targets);
    targets.chip_width = kChipWidth;
    targets.setup(font, 0.f, kRowTop, TargetChoice::won_targets(*screens_.play), *screens_.play);
    // After a win the next target is offered; a recording watched again changes nothing.
    if (result.won && !result.watched && played >= 0 && targets.chosen == played) targets.step(1);
    targets.align_right(kRowRight);
    relabel_play_again();
    const std::string note = target_note(result);
    if (note.empty()) return;
    sf::Text t(note, font, kNoteSize);
    const sf::FloatRect b = t.getLocalBounds();
    add_text(note, kNoteSize, kNote, kRowRight - b.width - b.left, kNoteY, false);
}

std::string next_target_offer(const RunResult& result, int chosen) {
    const int played = win_targets::index_of_score(result.win_score);
    if (!result.won || result.watched || played < 0 || chosen != played + 1) return "";
    const WinTarget& next = win_targets::at(static_cast<std::size_t>(chosen));
    return std::string("Play at ") + next.name + " (" + win_targets::points_text(next.score) +
           " points)";
}

namespace {

// "Play at Standard" over " (3,250 points)": in a font of one width for every letter, the spaces
// in front centre the shorter line under the longer.
std::string on_two_lines(const std::string& offer) {
    const std::size_t cut = offer.find(" (");
    if (cut == std::string::npos) return offer;
    const std::string first = offer.substr(0, cut), second = offer.substr(cut + 1);
    const std::size_t pad = first.size() > second.size() ? (first.size() - second.size()) / 2 : 0;
    return first + "\n" + std::string(pad, ' ') + second;
}

}  // namespace

// After a win the first button offers the next harder target, as long as it is the one chosen.
void EndScene::relabel_play_again() {
    sf::Text& label = buttons.buttons[0].label;
    const std::string offer = next_target_offer(result, targets.chosen);
    label.setCharacterSize(offer.empty() ? kPlaySize : kOfferSize);
    label.setString(offer.empty() ? targets.play_label("Play again") : on_two_lines(offer));
    const sf::FloatRect b = label.getLocalBounds();
    const sf::FloatRect face = buttons.buttons[0].shape.getGlobalBounds();
    label.setPosition(face.left + (face.width - b.width) / 2.f - b.left,
                      face.top + (face.height - b.height) / 2.f - b.top);
}
