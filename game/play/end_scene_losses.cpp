// The results screen's short list of what cost the run its points, the costliest first.

#include "game/display/palette.h"
#include "game/play/end_scene.h"
#include "game/play/service_scene.h"
#include "game/service/endless_director.h"
#include "game/service/lost_points.h"

#include <cmath>

namespace {

constexpr float kLeft = 160.f;
constexpr float kGapAbove = 14.f;
constexpr float kFirstRow = 34.f;
constexpr float kRowStep = 24.f;
constexpr float kPointsX = 620.f;
constexpr unsigned kHeadingSize = 24;
constexpr unsigned kRowSize = 18;
constexpr int kShown = 3;
constexpr float kFoot = 1030.f;
const sf::Color kHeading = palette::kMist;
const sf::Color kRow = palette::kSilver;
const sf::Color kLoss = palette::kSalmon;
const sf::Color kNone = palette::kGrey;

}  // namespace

// Asks for every cause, then drops those whose points round to zero or less, so no row can read
// "-0": a loss of 0.4 is left out, one of 0.5 rounds to 1 and stays. The order given by `biggest`
// is kept and the list stops growing at three.
std::vector<LossCause> shown_losses(const LostPoints& lost) {
    std::vector<LossCause> out;
    for (LossCause cause : lost.biggest(kLossCauses)) {
        if (std::lround(lost.causes[static_cast<std::size_t>(cause)].points) <= 0) continue;
        if (static_cast<int>(out.size()) < kShown) out.push_back(cause);
    }
    return out;
}

float EndScene::add_loss_list(float top) {
    const float y = top + kGapAbove;
    add_text("What lost the points", kHeadingSize, kHeading, kLeft, y, true);
    const LostPoints& lost = result.lost_points;
    std::vector<LossCause> biggest = shown_losses(lost);
    // The costliest always shows; the others only when they fit above the panel's foot.
    while (biggest.size() > 1 &&
           y + kFirstRow + kRowStep * static_cast<float>(biggest.size()) > kFoot)
        biggest.pop_back();
    if (biggest.empty()) {
        add_text("nothing: every group paid, on time, with its drinks", kRowSize, kNone, kLeft,
                 y + kFirstRow, false);
        return y + kFirstRow + kRowStep;
    }
    for (std::size_t i = 0; i < biggest.size(); ++i) {
        const Loss& loss = lost.causes[static_cast<std::size_t>(biggest[i])];
        const float row = y + kFirstRow + kRowStep * static_cast<float>(i);
        add_text(std::to_string(i + 1) + ". " + loss_label(biggest[i]) + " x" +
                     std::to_string(loss.count),
                 kRowSize, kRow, kLeft, row, false);
        add_text("-" + std::to_string(std::lround(loss.points)), kRowSize, kLoss, kPointsX, row,
                 true);
    }
    return y + kFirstRow + kRowStep * static_cast<float>(biggest.size());
}

// Beside the losses, left of the high-score box, down to the panel's foot; too little room
// leaves the charts out.
void EndScene::add_run_charts(float top) {
    constexpr float kChartsLeft = 760.f;
    constexpr float kRight = 1270.f;
    constexpr float kBottom = 1030.f;
    // A plot with room for its title, its time labels and the legend, and a little curve.
    constexpr float kLeast = 150.f;
    const sf::FloatRect area(kChartsLeft, top + kGapAbove, kRight - kChartsLeft,
                             kBottom - top - kGapAbove);
    if (area.height < kLeast) return;
    ChartMarks marks;
    marks.rush_seconds = EndlessDirector::kRushSeconds;
    marks.win_score = result.win_score;
    marks.walkouts = result.walkout_times;
    marks.end_time = result.time;
    marks.end_score = static_cast<float>(result.points.score);
    marks.end_reputation = static_cast<float>(result.points.reputation);
    charts.build(result.history, marks, font, area);
}
