#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/state_digest.h"

// What one guest group is and how its visit went; shared by the floor, scoring and the results.

enum class GuestType : int { Normal = 0, Impatient = 1, Complainer = 2 };

// Progress of a group's drinks and of its food.
enum class ItemState : int { None = 0, Ordered = 1, Ready = 2, Carried = 3, Served = 4 };

// The six timed stages of a visit, in service order.
enum class Stage : int { Greet = 0, Seat, Order, Drinks, Food, Bill };
constexpr int kStageCount = 6;

enum class VisitResult : int { Pending = 0, Paid = 1, WalkedOut = 2 };

using StageTimes = std::array<std::optional<float>, kStageCount>;

// The summary of one finished visit, handed to scoring when the group leaves.
struct VisitRecord {
    int group_id = 0;
    int size = 0;
    GuestType type = GuestType::Normal;
    VisitResult result = VisitResult::Pending;
    bool complained = false;
    int table = 0;  // table number, 0 if never seated
    std::string last_state;
    StageTimes stage_times{};
    float patience = 0.f;
    bool checked_on = false;
    bool drinks_delivered = false;
    float bill = 0.f;
    float tip = 0.f;
    float mood = 0.f;
    float arrived_at = 0.f;
    float left_at = 0.f;
};

inline void digest_stage_times(StateDigest& d, const StageTimes& times) {
    for (const std::optional<float>& t : times) d.maybe(t);
}

inline void digest_visit(StateDigest& d, const VisitRecord& r) {
    d.i32(r.group_id);
    d.i32(r.size);
    d.kind(r.type);
    d.kind(r.result);
    d.flag(r.complained);
    d.i32(r.table);
    d.text(r.last_state);
    digest_stage_times(d, r.stage_times);
    d.f32(r.patience);
    d.flag(r.checked_on);
    d.flag(r.drinks_delivered);
    d.f32(r.bill);
    d.f32(r.tip);
    d.f32(r.mood);
    d.f32(r.arrived_at);
    d.f32(r.left_at);
}

// Price of one guest's meal; the bill and the largest possible tip both use it.
constexpr float kMealPrice = 18.0f;
