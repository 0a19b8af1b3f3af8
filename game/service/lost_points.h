#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/floor/visit.h"

// Where a service's points went: every point the score lost (walkouts, complaints, drinks never
// delivered) and every point a served group did not earn because a stage ran late, by cause.
// Together the causes add up to all the points lost in the run; the screens show the biggest.

enum class LossCause : int {
    DoorWalkouts = 0,
    TableWalkouts,
    Complaints,
    NoDrinks,
    LateGreet,  // then one per stage, in service order
    LateSeat,
    LateOrder,
    LateDrinks,
    LateFood,
    LateBill,
};
constexpr int kLossCauses = 10;

struct Loss {
    int count = 0;
    double points = 0.0;  // lost, as a positive number
};

struct LostPoints {
    std::array<Loss, kLossCauses> causes{};

    void add(const LostPoints& other);
    double total() const;
    // The causes that cost anything, the costliest first (the earlier cause on a tie); at most n.
    std::vector<LossCause> biggest(int n) const;
};

LostPoints lost_points(const std::vector<VisitRecord>& visits);
// "Walkouts at the door", "Late food", ...
const char* loss_label(LossCause cause);
// "Walkouts at the door 3 (-135)"
std::string loss_text(const LostPoints& lost, LossCause cause);
// The three biggest, comma-separated, or "none".
std::string biggest_losses_text(const LostPoints& lost);
// The same over `services` services, as figures per service: "Walkouts at the door 3.5 (-158)".
std::string biggest_losses_per_service_text(const LostPoints& lost, int services);
