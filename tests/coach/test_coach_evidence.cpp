/*
 * Checks how the coach puts a change of rules into words and which task it looks at first, using
 * hand-built data with no service played. The first test builds lists of outcomes before and after
 * a change and compares the whole sentence drawn from them. The second fills in lost points and
 * idle alerts and asks which task is most needed. Both run through tables whose case names appear
 * in the failure message.
 */
#include <gtest/gtest.h>

#include "game/coach/coach_evidence.h"

namespace {

// Ten seatings share a total of ten times the given wait, so 30 is stored as 300 seconds over 10
// and averages back to 30. The greeting figures are the same in every outcome, so no sentence
// should mention them. Each walkout costs 45 points and each complaint 110.
ServiceOutcome service(float seat_seconds, int door_walkouts, int complaints) {
    ServiceOutcome o;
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
    // Figures are means per service, so the two sides are compared by average. In the first case
    // complaints go from 1 and 1 to 2 and 1, a mean of 1.0 to 1.5, hence +0.5. A seat wait that
    // moves by only half a second is left out.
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

// The task the search looks at first: one left with no rule to take it before any lost points,
// then the task behind the costliest of the three biggest losses, the earlier task on a tie.
TEST(CoachEvidence, MostNeededActionFollowsTheSearchsWeights) {
    const auto with = [](std::initializer_list<std::pair<LossCause, double>> losses,
                         std::initializer_list<TaskType> idle) {
        // Each loss gets a count of one, so cases differ by points alone; naming a task twice
        // would raise its alert count to two.
        CoachHints h;
        for (const auto& [cause, points] : losses)
            h.lost.causes[static_cast<std::size_t>(cause)] = {1, points};
        for (TaskType t : idle) ++h.idle_alerts[static_cast<std::size_t>(t)];
        return h;
    };
    const struct {
        const char* what;
        CoachHints hints;
        bool found;
        TaskType action;
    } cases[] = {
        {"an idle alert outweighs heavy walkouts",
         with({{LossCause::DoorWalkouts, 900.0}}, {TaskType::RESET}), true, TaskType::RESET},
        {"walkouts at the door: greeting before seating",
         with({{LossCause::DoorWalkouts, 90.0}}, {}), true, TaskType::GREET},
        {"complaints over late drinks",
         with({{LossCause::Complaints, 220.0}, {LossCause::LateDrinks, 40.0}}, {}), true,
         TaskType::CHECK},
        {"serving drinks lies behind all three losses",
         with({{LossCause::NoDrinks, 60.0},
               {LossCause::LateDrinks, 50.0},
               {LossCause::TableWalkouts, 100.0}},
              {}),
         true, TaskType::SERVE_DRINKS},
        {"nothing lost, nothing idle", with({}, {}), false, TaskType::GREET},
    };
    for (const auto& c : cases) {
        // Starts as the value the last case expects, so that case also shows a search that finds
        // nothing leaves GREET in place.
        TaskType action = TaskType::GREET;
        EXPECT_EQ(most_needed_action(c.hints, action), c.found) << c.what;
        EXPECT_EQ(action, c.action) << c.what;
    }
}
