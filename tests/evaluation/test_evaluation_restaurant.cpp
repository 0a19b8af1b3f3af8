// The restaurant an evaluation plays: named in its results, carried to its workers, and refused
// by a worker that finds it changed.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "game/evaluation/evaluation.h"
#include "game/evaluation/evaluation_protocol.h"
#include "game/evaluation/evaluation_worker.h"
#include "game/evaluation/rule_lab.h"
#include "game/restaurants/restaurant_def.h"

namespace {

namespace protocol = evaluation_protocol;

std::shared_ptr<RestaurantDef> restaurant(const std::string& id, const std::string& folder) {
    auto r = std::make_shared<RestaurantDef>();
    r->id = id;
    r->name = id;
    r->folder = folder;
    return r;
}

// Feeds the job's text line by line, as a worker reads it.
EvaluationJob read_back(const std::string& text) {
    EvaluationJob back;
    bool complete = false;
    std::istringstream in(text);
    for (std::string line; !complete && std::getline(in, line);)
        EXPECT_TRUE(protocol::read_job_line(line, back, complete)) << line;
    EXPECT_TRUE(complete);
    return back;
}

// A worker finds the restaurant again by its folder, whatever the folder's name holds, and
// knows the digest the parent loaded.
TEST(EvaluationProtocol, AJobNamesItsRestaurantWhereverItLies) {
    for (const char* folder : {"/home/p/.local/share/tavolune/restaurants/cafe",
                               "/tmp/my \"saves\"/restaurants/cafe", "/tmp/back\\slash/cafe"}) {
        auto cafe = restaurant("cafe", folder);
        cafe->players_own = true;
        EvaluationJob job;
        job.restaurant = cafe;
        const EvaluationJob back = read_back(protocol::job_text(job));
        EXPECT_EQ(back.named_restaurant.id, "cafe");
        EXPECT_EQ(back.named_restaurant.folder, folder);
        EXPECT_TRUE(back.named_restaurant.players_own);
        EXPECT_EQ(back.named_restaurant.digest, cafe->digest());
        EXPECT_FALSE(back.restaurant) << "loaded by the worker, not by the reader";
    }
    // None named: the worker plays what a service loads by itself.
    EXPECT_TRUE(read_back(protocol::job_text(EvaluationJob{})).named_restaurant.id.empty());
    EvaluationJob back;
    bool complete = false;
    for (const char* bad : {"restaurant cafe 1 xyz \"/tmp\"", "restaurant cafe 1 00ff /tmp",
                            "restaurant cafe 1 00ff \"/tmp", "restaurant cafe"})
        EXPECT_FALSE(protocol::read_job_line(bad, back, complete)) << bad;
}

TEST(EvaluationProtocol, ARefusalTravelsOnOneLine) {
    std::string why;
    const std::string line = protocol::refusal_text("restaurant 'cafe'\nhas changed");
    EXPECT_EQ(line, "refused restaurant 'cafe' has changed\n");
    EXPECT_TRUE(protocol::read_refusal_line(line.substr(0, line.size() - 1), why));
    EXPECT_EQ(why, "restaurant 'cafe' has changed");
    EXPECT_FALSE(protocol::read_refusal_line("outcome 0 1 2", why));
}

// A worker plays nothing of a restaurant that is not the one the parent loaded: it says why and
// ends, so no seed is played in another restaurant than the run names.
TEST(EvaluationWorker, RefusesARestaurantThatIsGoneOrChanged) {
    const auto home = home_restaurant();
    ASSERT_TRUE(home);
    const struct {
        const char* name;
        std::string folder;
        std::uint64_t digest;
        std::string refusal;  // "" when it plays
    } cases[] = {
        {"changed", home->folder, home->digest() ^ 1,
         "refused restaurant 'tavolune' has changed since the run started\n"},
        {"gone", "no/such/folder", home->digest(),
         "refused restaurant 'tavolune' cannot be loaded: "},
        {"as loaded", home->folder, home->digest(), ""},
    };
    for (const auto& c : cases) {
        EvaluationJob job;
        job.step = 0.05f;
        job.win_score = 1;
        job.restaurant = restaurant("tavolune", c.folder);
        std::string text = protocol::job_text(job);
        // The digest the parent would have sent for the restaurant it loaded.
        char digest[24];
        std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(c.digest));
        const std::size_t at = text.find("restaurant tavolune 0 ") + 22;
        text.replace(at, 16, digest);
        std::istringstream in(text + protocol::seed_text(0) + protocol::kEndLine + "\n");
        std::ostringstream out;
        const int code = run_evaluation_worker(in, out);
        if (c.refusal.empty()) {
            EXPECT_EQ(code, 0) << c.name;
            EXPECT_EQ(out.str().rfind("outcome 0 ", 0), 0u) << c.name << ": " << out.str();
        } else {
            EXPECT_EQ(code, 3) << c.name;
            EXPECT_EQ(out.str().rfind(c.refusal, 0), 0u) << c.name << ": " << out.str();
        }
    }
}

// The results say which restaurant they are of; the home restaurant's summary reads as it
// always did, so scripts that compare today's output still match.
TEST(Evaluation, TheResultsNameTheRestaurant) {
    EvaluationSettings settings;
    settings.services = 2;
    const std::string home_line = run_line(settings);
    EXPECT_EQ(home_line, "seeds 0 to 1, win score 5000, step 0.0166666675 s (--fixed-step 1/60)");
    EXPECT_NE(
        evaluation_json({}, summarise({}), settings).find("{\n  \"restaurant\": \"tavolune\",\n"),
        std::string::npos);
    settings.restaurant = restaurant("tavolune", "res/restaurants/tavolune");
    EXPECT_EQ(run_line(settings), home_line);
    settings.restaurant = restaurant("late-shift", "res/restaurants/late-shift");
    EXPECT_EQ(run_line(settings), home_line + ", restaurant late-shift (--restaurant late-shift)");
    EXPECT_NE(evaluation_json({}, summarise({}), settings).find("\"restaurant\": \"late-shift\""),
              std::string::npos);
}

// A restaurant's wins by target count up to its own three scores, in the words the home
// restaurant's have; a target above the win score played to goes untold.
TEST(Evaluation, WinsByTargetCountToTheRestaurantsOwnScores) {
    auto cafe = restaurant("cafe", "a");
    cafe->targets = {1000, 2000, 3000};
    std::vector<ServiceOutcome> outcomes(3);
    outcomes[0].peak_score = 900;
    outcomes[1].peak_score = 1500;
    outcomes[2].peak_score = 2400;
    const EvaluationSummary s = summarise(outcomes, 2500, target_scores_of(cafe.get()));
    EXPECT_EQ(target_wins_line(s),
              "wins by target: Relaxed 2 of 3 . Standard 1 of 3 . Expert untold");
    EvaluationSettings settings;
    settings.restaurant = cafe;
    EXPECT_NE(evaluation_json(outcomes, s, settings)
                  .find("[{\"target\": \"Relaxed\", \"win_score\": 1000, \"wins\": 2}, "
                        "{\"target\": \"Standard\", \"win_score\": 2000, \"wins\": 1}, "
                        "{\"target\": \"Expert\", \"win_score\": 3000, \"wins\": null}]"),
              std::string::npos);
    // The home restaurant's, whether named or not, count as they always did.
    EXPECT_EQ(target_wins_line(summarise(outcomes, 5000)),
              "wins by target: Relaxed 1 of 3 . Standard 0 of 3 . Expert 0 of 3");
    EXPECT_EQ(
        target_wins_line(summarise(outcomes, 5000, target_scores_of(home_restaurant().get()))),
        target_wins_line(summarise(outcomes, 5000)));
}

// The lab remembers trials by what they play: the same rules in another restaurant, or in the
// same one changed on disk, are another trial.
TEST(RuleLab, ATrialIsKnownByItsRestaurantToo) {
    const RuleSets rules = default_rule_sets();
    auto cafe = restaurant("cafe", "a");
    const std::string home = rule_lab::trial_key(rules, 5000);
    const std::string in_cafe = rule_lab::trial_key(rules, 5000, cafe.get());
    EXPECT_NE(in_cafe, home);
    cafe->arrivals.start_interval += 1.f;
    EXPECT_NE(rule_lab::trial_key(rules, 5000, cafe.get()), in_cafe);
    EXPECT_EQ(rule_lab::make_trial(rules, 5000, {}, cafe.get()).key,
              rule_lab::trial_key(rules, 5000, cafe.get()));
}

}  // namespace
