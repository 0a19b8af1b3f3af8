// How a visit is judged (stage targets, mood, tip) and the end-of-service summary with its stars.
// The points themselves are booked in points.cpp.

#include "game/service/scoring.h"

#include <algorithm>
#include <cmath>

namespace {

struct StageInfo {
    const char* name;
    float target;
};

constexpr std::array<StageInfo, kStageCount> kStages = {{
    {"Greet", 10.f},
    {"Seat", 20.f},
    {"Order", 15.f},
    {"Drinks", 20.f},
    {"Food", 30.f},
    {"Bill", 15.f},
}};

constexpr float kMaxMood = 100.f;
constexpr float kCheckedOnMood = 10.f;
constexpr float kNoDrinksMood = -15.f;

// Tip rates are summed in double so that a bill whose tip ends on a half cent rounds up as a
// person would work it out, not down through a float rate a hair under its decimal value.
constexpr double kBaseTipRate = 0.10;
constexpr double kOnTargetTipRate = 0.05;
constexpr double kImpatientTipBonus = 0.03;
constexpr float kImpatientMaxTip = 0.18f;
constexpr float kUsualMaxTip = 0.15f;

constexpr float kMaxStars = 5.f;
constexpr float kMoodWeight = 0.5f;
constexpr float kSpeedWeight = 0.3f;
constexpr float kTipWeight = 0.2f;
// Keeps a zero stage time from dividing by zero in the speed measure.
constexpr float kShortestTime = 0.01f;

bool finished(const VisitRecord& record) { return record.result != VisitResult::Pending; }

// Money is kept to the hundredth; a half cent goes away from zero.
float round_cents(double amount) { return static_cast<float>(std::round(amount * 100.0) / 100.0); }

}  // namespace

const char* stage_name(Stage stage) { return kStages[static_cast<std::size_t>(stage)].name; }

float stage_target(Stage stage) { return kStages[static_cast<std::size_t>(stage)].target; }

namespace Scoring {

float on_target_fraction(const StageTimes& stage_times) {
    int recorded = 0;
    int on_target = 0;
    for (int s = 0; s < kStageCount; ++s) {
        if (!stage_times[s]) continue;
        ++recorded;
        if (*stage_times[s] <= stage_target(static_cast<Stage>(s))) ++on_target;
    }
    return recorded == 0 ? 0.f : static_cast<float>(on_target) / static_cast<float>(recorded);
}

float mood_for(const VisitRecord& record) {
    float m = record.patience;
    if (record.checked_on) m += kCheckedOnMood;
    if (!record.drinks_delivered) m += kNoDrinksMood;
    return std::clamp(m, 0.f, kMaxMood);
}

float max_tip_rate(GuestType type) {
    return type == GuestType::Impatient ? kImpatientMaxTip : kUsualMaxTip;
}

// With no stage timed the fraction is 0, which leaves the base rate.
float tip_for(const VisitRecord& record) {
    double rate = kBaseTipRate + kOnTargetTipRate * on_target_fraction(record.stage_times);
    if (record.type == GuestType::Impatient) rate += kImpatientTipBonus;
    return round_cents(rate * static_cast<double>(record.bill));
}

namespace {

struct Sums {
    float mood = 0.f;
    float tip_ceiling = 0.f;
    float speed = 0.f;
    int samples = 0;
};

void add_stage_times(const VisitRecord& record, ScoreSummary& out, Sums& sums) {
    for (int s = 0; s < kStageCount; ++s) {
        if (!record.stage_times[s]) continue;
        const float t = *record.stage_times[s];
        const float target = stage_target(static_cast<Stage>(s));
        StageStats& stats = out.stages[s];
        stats.samples += 1;
        stats.total_seconds += t;
        if (t <= target) stats.on_target += 1;
        sums.speed += std::min(target / std::max(t, kShortestTime), 1.f);
        sums.samples += 1;
    }
}

void rate_stars(ScoreSummary& out, const Sums& sums) {
    out.mood_stars = (sums.mood / static_cast<float>(out.visits)) * kMaxStars / kMaxMood;
    out.speed_stars =
        sums.samples == 0 ? 0.f : kMaxStars * sums.speed / static_cast<float>(sums.samples);
    out.tip_stars = sums.tip_ceiling > 0.f
                        ? std::min(kMaxStars * out.total_tips / sums.tip_ceiling, kMaxStars)
                        : 0.f;
    out.overall_stars =
        kMoodWeight * out.mood_stars + kSpeedWeight * out.speed_stars + kTipWeight * out.tip_stars;
}

}  // namespace

// Walkouts count with a mood and a tip of 0 but with the tip they could have left, so they pull
// the mood and tip stars down.
ScoreSummary compute(const std::vector<VisitRecord>& records) {
    ScoreSummary out;
    Sums sums;
    for (const VisitRecord& record : records) {
        if (!finished(record)) continue;
        out.visits += 1;
        if (record.result == VisitResult::Paid)
            out.served += 1;
        else
            out.walkouts += 1;
        out.total_tips += record.tip;
        sums.mood += record.mood;
        sums.tip_ceiling +=
            static_cast<float>(record.size) * kMealPrice * max_tip_rate(record.type);
        add_stage_times(record, out, sums);
    }
    if (out.visits == 0) return ScoreSummary{};
    rate_stars(out, sums);
    return out;
}

}  // namespace Scoring
