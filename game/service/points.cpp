// The points of a service, booked as each group leaves: a served group's total with its tip and
// check-back, or what a walkout or a complaint costs, each shown as floating texts over the group.

#include "game/service/points.h"

#include <SFML/Graphics/Color.hpp>

#include <algorithm>
#include <cmath>
#include <string>

#include "game/service/scoring.h"
#include "game/service/service.h"

namespace {

// Reputation starts at this ceiling, so gains only win back what was lost earlier.
constexpr std::int32_t kMaxReputation = 100;

constexpr float kPointsPerGuest = 20.f;
constexpr float kPointsPerGroup = 50.f;
// The three shares add up to 1: a served group keeps 40% of its full points however slow the
// service was, and speed and patience earn up to 30% each.
constexpr float kBaseShare = 0.4f;
constexpr float kSpeedShare = 0.3f;
constexpr float kPatienceShare = 0.3f;
constexpr float kTipPointsPerMoney = 3.5f;
constexpr int kCheckedOnPoints = 10;
constexpr int kNoDrinksPoints = -30;
// Compared with the average speed factor, not with seconds: a visit whose timed stages each took
// 1.2 times their target sits right at this limit.
constexpr float kFastVisit = 0.8f;
constexpr int kFastRep = 5;
constexpr int kServedRep = 3;

// The walkout cases, worst first.
struct WalkoutCase {
    // Both figures are negative and go unchanged into `add` and `rep`.
    PointsTracker::Source source;
    int points;
    int reputation;
    const char* label;
};
constexpr WalkoutCase kComplaint{PointsTracker::Complaint, -110, -20, "Complaint"};
constexpr WalkoutCase kTableWalkout{PointsTracker::Walkout, -85, -15, "Walkout"};
constexpr WalkoutCase kDoorWalkout{PointsTracker::Walkout, -45, -10, "Walkout"};

const sf::Color kGainColour(105, 240, 174);
const sf::Color kLossColour(255, 82, 82);
const sf::Color kDetailColour(224, 242, 241);
const sf::Color kWalkoutDetailColour(255, 205, 210);
constexpr float kServedSeconds = 2.2f;
constexpr float kWalkoutSeconds = 2.4f;
constexpr unsigned kLargeSize = 34;
constexpr unsigned kSmallSize = 16;
// The y axis points down in SFML, so the larger offset puts the total above the detail line.
const sf::Vector2f kLargeOffset(0.f, -40.f);
const sf::Vector2f kSmallOffset(0.f, -14.f);

// Halves go up, towards positive infinity: 2.5 gives 3 and -2.5 gives -2.
int round_points(double points) { return static_cast<int>(std::floor(points + 0.5)); }

std::string signed_total(int total) {
    return total >= 0 ? "+" + std::to_string(total) : "-" + std::to_string(-total);
}

}  // namespace

const char* PointsTracker::source_label(Source source) {
    switch (source) {
        case GroupServed:
            return "Groups served (speed and patience)";
        case Tip:
            return "Tips";
        case CheckedOn:
            return "Checked-on bonus";
        case Walkout:
            return "Walkouts";
        case Complaint:
            return "Complaints (Complainer timer ran out)";
        case NoDrinks:
            return "Drinks never delivered";
    }
    return "";
}

// Changes the score and its source's part together; writing to either field directly would break
// their equality. The source is used as an index, so a new one also needs a larger kSourceCount.
void PointsTracker::add(Source source, int points) {
    score += points;
    by_source[static_cast<std::size_t>(source)] += points;
}

// What goes past a bound is lost, not stored: 98 plus 5 gives 100, and a door walkout then leaves
// 90.
void PointsTracker::rep(int delta) {
    reputation = std::clamp(reputation + delta, 0, kMaxReputation);
}

// Full credit up to a stage's target, none from twice the target on.
float PointsTracker::speed_factor(const StageTimes& stage_times) {
    float sum = 0.f;
    int count = 0;
    for (int s = 0; s < kStageCount; ++s) {
        // A stage without a time counts neither for nor against the group; with no stage timed at
        // all the factor is 0.
        if (!stage_times[s]) continue;
        const float target = stage_target(static_cast<Stage>(s));
        // With a target of 10 s, a stage that took 15 s gives (20 - 15) / 10 = 0.5.
        sum += std::clamp((2.f * target - *stage_times[s]) / target, 0.f, 1.f);
        ++count;
    }
    return count == 0 ? 0.f : sum / static_cast<float>(count);
}

// A record still pending books nothing. Call this once per group, since a repeated record would be
// booked again.
void PointsTracker::on_group_left(const VisitRecord& record, Service& service,
                                  sf::Vector2<float> position) {
    if (record.result == VisitResult::Paid)
        book_served(record, service, position);
    else if (record.result == VisitResult::WalkedOut)
        book_walkout(record, service, position);
}

void PointsTracker::book_served(const VisitRecord& record, Service& service,
                                sf::Vector2<float> position) {
    const float speed = speed_factor(record.stage_times);
    // Patience is read on a scale of 0 to 100. Speed 0.5 and patience 60 give 0.4 + 0.15 + 0.18 =
    // 0.73, so a group of four earns 130 * 0.73 = 94.9, rounded to 95.
    const double share = kBaseShare + kSpeedShare * static_cast<double>(speed) +
                         kPatienceShare * static_cast<double>(record.patience) / 100.0;
    const int group_points =
        round_points((kPointsPerGuest * record.size + kPointsPerGroup) * share);
    add(GroupServed, group_points);
    const int tip_points = round_points(kTipPointsPerMoney * static_cast<double>(record.tip));
    add(Tip, tip_points);
    // Repeats for the floating text what the `add` calls book, so each further bonus or penalty
    // must go into both.
    int total = group_points + tip_points;
    std::string detail = "tip +" + std::to_string(tip_points);
    if (record.checked_on) {
        add(CheckedOn, kCheckedOnPoints);
        detail += " . checked +" + std::to_string(kCheckedOnPoints);
        total += kCheckedOnPoints;
    }
    if (!record.drinks_delivered) {
        add(NoDrinks, kNoDrinksPoints);
        no_drinks += 1;
        detail += " . no drinks " + std::to_string(kNoDrinksPoints);
        total += kNoDrinksPoints;
    }
    served += 1;
    walkout_streak = 0;
    rep(speed >= kFastVisit ? kFastRep : kServedRep);
    // A served group can still end below zero: one guest at the lowest share earns 28, and with no
    // tip and no drinks the total is -2.
    const sf::Color colour = total >= 0 ? kGainColour : kLossColour;
    service.flash(position + kLargeOffset, signed_total(total), colour, kServedSeconds, kLargeSize);
    service.flash(position + kSmallOffset, detail, kDetailColour, kServedSeconds, kSmallSize);
}

void PointsTracker::book_walkout(const VisitRecord& record, Service& service,
                                 sf::Vector2<float> position) {
    const bool at_table = record.table != 0;
    // A complaint takes precedence over the place, so its points go to the Complaint source even
    // when the group had a table.
    const WalkoutCase& c =
        record.complained ? kComplaint : (at_table ? kTableWalkout : kDoorWalkout);
    add(c.source, c.points);
    rep(c.reputation);
    if (record.complained) complaints += 1;
    // A complaint counts here and under its place as well, which keeps walkouts equal to door plus
    // table walkouts.
    walkouts += 1;
    if (at_table)
        table_walkouts += 1;
    else
        door_walkouts += 1;
    walkout_streak += 1;
    const std::string where =
        at_table ? " at table " + std::to_string(record.table) : std::string(" at the door");
    service.flash(position + kLargeOffset, signed_total(c.points), kLossColour, kWalkoutSeconds,
                  kLargeSize);
    service.flash(position + kSmallOffset, c.label + where, kWalkoutDetailColour, kWalkoutSeconds,
                  kSmallSize);
}

// The values go in by position, without names, so reordering them or the sources changes the
// sequence fed for the same state.
void PointsTracker::digest(StateDigest& d) const {
    for (std::int32_t v : {score, reputation, served, walkouts, door_walkouts, table_walkouts,
                           complaints, no_drinks, walkout_streak})
        d.i32(v);
    for (std::int32_t part : by_source) d.i32(part);
}
