#pragma once

#include <array>
#include <optional>
#include <string>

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

// Price of one guest's meal; the bill and the largest possible tip both use it.
constexpr float kMealPrice = 18.0f;
