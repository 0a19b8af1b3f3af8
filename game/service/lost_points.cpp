/*
 * Prices what a service's visits failed to earn and words the result for display. lost_points
 * sorts each finished visit into causes through book and book_late, filling one count and one sum
 * per cause. Totals from several services can be merged with add, and the text functions then show
 * the few largest causes. The LossCause value is the index throughout, so the causes, the labels
 * and the late stages depend on its order.
 */
#include "game/service/lost_points.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/service/points.h"
#include "game/service/scoring.h"

namespace {

// The same figures the points tracker books; a test holds the two together.
constexpr double kDoorWalkout = 45.0;
constexpr double kTableWalkout = 85.0;
constexpr double kComplaint = 110.0;
constexpr double kNoDrinks = 30.0;
constexpr double kPointsPerGuest = 20.0;
constexpr double kPointsPerGroup = 50.0;
constexpr double kSpeedShare = 0.3;
constexpr int kShown = 3;

void book(LostPoints& lost, LossCause cause, double points) {
    Loss& loss = lost.causes[static_cast<std::size_t>(cause)];
    loss.count += 1;
    loss.points += points;
}

// A served group earns its speed share in full only when every stage met its target; each late
// stage costs its part of that share.
void book_late(LostPoints& lost, const VisitRecord& v) {
    // Only stages with a recorded time share the bonus, and a visit with none leaves early, which
    // also avoids dividing by zero.
    int timed = 0;
    for (const auto& t : v.stage_times) timed += t.has_value();
    if (timed == 0) return;
    // A group of 4 has (20 * 4 + 50) * 0.3 = 39 points at stake; with three timed stages each is
    // worth 13.
    const double share = (kPointsPerGuest * v.size + kPointsPerGroup) * kSpeedShare / timed;
    for (int s = 0; s < kStageCount; ++s) {
        const auto& seconds = v.stage_times[static_cast<std::size_t>(s)];
        if (!seconds) continue;
        const float target = stage_target(static_cast<Stage>(s));
        // Full credit up to the target, falling evenly to none at twice the target. At one and a
        // half times the target it is 0.5, so the 13-point stage above loses 6.5.
        const double on_time =
            std::clamp((2.0 * target - static_cast<double>(*seconds)) / target, 0.0, 1.0);
        if (on_time >= 1.0) continue;
        // Stage s maps to the cause s places after LateGreet, so the late causes must stay
        // consecutive and in Stage order.
        book(lost, static_cast<LossCause>(static_cast<int>(LossCause::LateGreet) + s),
             share * (1.0 - on_time));
    }
}

}  // namespace

void LostPoints::add(const LostPoints& other) {
    for (std::size_t i = 0; i < causes.size(); ++i) {
        causes[i].count += other.causes[i].count;
        causes[i].points += other.causes[i].points;
    }
}

double LostPoints::total() const {
    double sum = 0.0;
    for (const Loss& loss : causes) sum += loss.points;
    return sum;
}

// Causes that cost nothing are left out, so fewer than n may come back. The stable sort keeps
// equal losses in enum order, which makes the text repeatable.
std::vector<LossCause> LostPoints::biggest(int n) const {
    std::vector<LossCause> out;
    for (int i = 0; i < kLossCauses; ++i)
        if (causes[static_cast<std::size_t>(i)].points > 0.0)
            out.push_back(static_cast<LossCause>(i));
    std::stable_sort(out.begin(), out.end(), [this](LossCause a, LossCause b) {
        return causes[static_cast<std::size_t>(a)].points >
               causes[static_cast<std::size_t>(b)].points;
    });
    if (static_cast<int>(out.size()) > n) out.resize(static_cast<std::size_t>(n));
    return out;
}

LostPoints lost_points(const std::vector<VisitRecord>& visits) {
    LostPoints lost;
    for (const VisitRecord& v : visits) {
        // One walkout books one cause, and a complaint takes precedence: a seated group that
        // complained costs 110, not 110 plus 85. Table 0 means the group never got a table. Visits
        // with any other result than these two add nothing.
        if (v.result == VisitResult::WalkedOut) {
            if (v.complained)
                book(lost, LossCause::Complaints, kComplaint);
            else if (v.table != 0)
                book(lost, LossCause::TableWalkouts, kTableWalkout);
            else
                book(lost, LossCause::DoorWalkouts, kDoorWalkout);
        } else if (v.result == VisitResult::Paid) {
            // Missing drinks and late stages are separate losses, so one paid visit can book both.
            if (!v.drinks_delivered) book(lost, LossCause::NoDrinks, kNoDrinks);
            book_late(lost, v);
        }
    }
    return lost;
}

const char* loss_label(LossCause cause) {
    // Entries follow LossCause order. A new cause needs its label here too: the array is sized by
    // kLossCauses, so a forgotten one would be a null pointer that loss_text turns into a string.
    static constexpr const char* kLabels[kLossCauses] = {"Walkouts at the door",
                                                         "Walkouts at a table",
                                                         "Complaints",
                                                         "Drinks never delivered",
                                                         "Late greeting",
                                                         "Late seating",
                                                         "Late order",
                                                         "Late drinks",
                                                         "Late food",
                                                         "Late bill"};
    const int i = static_cast<int>(cause);
    return i >= 0 && i < kLossCauses ? kLabels[i] : "";
}

// Three door walkouts read "Walkouts at the door 3 (-135)".
std::string loss_text(const LostPoints& lost, LossCause cause) {
    const Loss& loss = lost.causes[static_cast<std::size_t>(cause)];
    return std::string(loss_label(cause)) + " " + std::to_string(loss.count) + " (-" +
           std::to_string(std::lround(loss.points)) + ")";
}

std::string biggest_losses_text(const LostPoints& lost) {
    std::string text;
    for (LossCause cause : lost.biggest(kShown))
        text += (text.empty() ? "" : ", ") + loss_text(lost, cause);
    return text.empty() ? "none" : text;
}

std::string biggest_losses_per_service_text(const LostPoints& lost, int services) {
    // Guards the divisions below. Ranking by the totals is enough, since dividing them all by the
    // same number keeps their order.
    if (services <= 0) return "none";
    std::string text;
    for (LossCause cause : lost.biggest(kShown)) {
        const Loss& loss = lost.causes[static_cast<std::size_t>(cause)];
        char figures[48];
        // Three door walkouts over 2 services give " 1.5 (-68)", as 67.5 rounds away from zero.
        std::snprintf(figures, sizeof figures, " %.1f (-%ld)", double(loss.count) / services,
                      std::lround(loss.points / services));
        text += (text.empty() ? "" : ", ") + std::string(loss_label(cause)) + figures;
    }
    return text.empty() ? "none" : text;
}
