/*
 * Checks the sentence that tells what changed between two groups of services, comparing it word
 * for word with the expected text. A helper builds each service from a seat wait and two loss
 * counts, so a row of the table moves just the values it is about.
 */
#include <gtest/gtest.h>

#include "game/coach/coach_evidence.h"

namespace {

ServiceOutcome service(float seat_seconds, int door_walkouts, int complaints) {
    ServiceOutcome o;
    // The total is ten times the wanted wait over a count of 10, so the mean equals seat_seconds.
    // Greet stays at 50 / 10 = 5 s on both sides and so must not appear in the text.
    o.summary.stages[static_cast<int>(Stage::Seat)] = {10, seat_seconds * 10.f, 0};
    o.summary.stages[static_cast<int>(Stage::Greet)] = {10, 50.f, 0};
    o.lost_points.causes[static_cast<int>(LossCause::DoorWalkouts)] = {door_walkouts,
                                                                       45.0 * door_walkouts};
    o.lost_points.causes[static_cast<int>(LossCause::Complaints)] = {complaints,
                                                                     110.0 * complaints};
    return o;
}

}  // namespace

// What got better first, then the costliest loss that grew.
TEST(CoachEvidence, TellsTheGainsThenTheCost) {
    // In the first row complaints go from a mean of 1 to (2 + 1) / 2 = 1.5, hence +0.5, and
    // walkouts from 6 to 2, hence -4.0. The last row's 0.5 s is too small to be told.
    const struct {
        const char* name;
        std::vector<ServiceOutcome> before;
        std::vector<ServiceOutcome> after;
        const char* text;
    } cases[] = {
        {"both",
         {service(30, 6, 1), service(30, 6, 1)},
         {service(18, 2, 2), service(18, 2, 1)},
         "Seat wait -12 s, walkouts at the door -4.0 per service; but complaints +0.5 per "
         "service"},
        {"a wait alone", {service(30, 1, 1)}, {service(40, 1, 1)}, "Seat wait +10 s"},
        {"a loss alone", {service(30, 1, 1)}, {service(30, 1, 3)}, "complaints +2.0 per service"},
        {"a gain and a cost",
         {service(30, 4, 1)},
         {service(30, 2, 2)},
         "walkouts at the door -2.0 per service; but complaints +1.0 per service"},
        {"a wait got better, a loss worse",
         {service(30, 1, 1)},
         {service(20, 1, 2)},
         "Seat wait -10 s; but complaints +1.0 per service"},
        {"nothing worth telling",
         {service(30, 1, 1)},
         {service(30.5f, 1, 1)},
         "no stage wait or loss moved by much"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(evidence_sentence(c.before, c.after, 5000), c.text) << c.name;
}
