// The catalogue offers the shipped restaurants in the campaign's order and then the player's
// own, and lists every folder it refused with the reason; a refused one is never offered.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/restaurants/restaurant_catalogue.h"
#include "tests/support/restaurant_folders.h"

namespace {

// Gives each test a shipped folder and a player's folder side by side under root_, so that
// load_catalogue can be run on both without touching the real ones.
class CatalogueTest : public RestaurantFolders {
protected:
    void SetUp() override {
        // The base must run first, as the paths below are built from root_.
        RestaurantFolders::SetUp();
        shipped_ = root_ / "shipped";
        player_ = root_ / "player";
        std::filesystem::create_directories(player_);
    }

    // Each call replaces the whole file, which lets a test try several campaigns in turn. The
    // stream is a temporary, so the file is closed before the catalogue is loaded.
    void campaign(const std::string& text) const {
        std::filesystem::create_directories(shipped_);
        std::ofstream(shipped_ / "campaign.json", std::ios::binary) << text;
    }

    // Keeps the catalogue's order, so comparing the result checks the order as well as which
    // restaurants are there.
    static std::vector<std::string> ids(const RestaurantCatalogue& c) {
        std::vector<std::string> out;
        for (const auto& def : c.restaurants) out.push_back(def->id);
        return out;
    }

    static std::vector<std::string> messages(const RestaurantCatalogue& c) {
        std::vector<std::string> out;
        for (const RefusedRestaurant& r : c.refused) out.push_back(r.message);
        return out;
    }

    std::filesystem::path shipped_;
    std::filesystem::path player_;
};

TEST_F(CatalogueTest, ShippedInCampaignOrderThenThePlayersSortedById) {
    // Neither order here is the expected one by accident: sorting would put cafe before tavolune,
    // and zinc is written before bistro but must come after it.
    campaign(R"({"order": ["tavolune", "cafe"]})");
    write("tavolune", json_, level_, shipped_);
    write("cafe", json_, level_, shipped_);
    write("zinc", json_, level_, player_);
    write("bistro", json_, level_, player_);
    // A plain file among the player's folders is neither offered nor reported as refused.
    std::ofstream(player_ / "notes.txt") << "not a restaurant";

    const RestaurantCatalogue c = load_catalogue(shipped_.string(), player_.string());
    EXPECT_EQ(ids(c), (std::vector<std::string>{"tavolune", "cafe", "bistro", "zinc"}));
    // The message after << is built only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(c.refused.empty()) << messages(c).front();
    EXPECT_FALSE(c.restaurants[1]->players_own);
    EXPECT_TRUE(c.restaurants[2]->players_own);
    EXPECT_EQ(c.restaurants[2]->folder, (player_ / "bistro").string());
    // This compares pointers: find hands out the very definition the list holds, and null for an
    // id that is not there.
    EXPECT_EQ(c.find("zinc"), c.restaurants[3]);
    EXPECT_EQ(c.find("nowhere"), nullptr);
}

TEST_F(CatalogueTest, RefusedFoldersAreListedWithTheirReasonAndNeverOffered) {
    campaign(R"({"order": ["tavolune", "gone"]})");
    write("tavolune", json_, level_, shipped_);
    write("extra", json_, level_, shipped_);  // shipped, but left out of the campaign
    write("tavolune", json_, level_, player_);
    // The shipped extra is not offered, but its id is still taken, so the player's folder of that
    // name is refused.
    write("extra", json_, level_, player_);
    write("Bad-Name", json_, level_, player_);
    write("broken", replaced(json_, "\"burst_share\": 0.12", "\"burst_share\": 2"), level_,
          player_);
    write("fine", json_, level_, player_);

    const RestaurantCatalogue c = load_catalogue(shipped_.string(), player_.string());
    EXPECT_EQ(ids(c), (std::vector<std::string>{"tavolune", "fine"}));
    const std::string s = shipped_.string();
    const std::string p = player_.string();
    // The shipped refusal comes first, then the player's by folder name. Capitals sort before
    // small letters, so Bad-Name stands ahead of broken.
    EXPECT_EQ(messages(c),
              (std::vector<std::string>{
                  s + "/gone/restaurant.json: cannot be read (No such file or directory)",
                  p + "/Bad-Name: \"Bad-Name\" is not a restaurant id (1 to 32 of a-z, 0-9 and "
                      "'-', starting with a letter)",
                  p + "/broken/restaurant.json: \"arrivals.burst_share\" must be a number from 0 "
                      "to 1 (got 2)",
                  p + "/extra: \"extra\" is the id of a restaurant the game ships",
                  p + "/tavolune: \"tavolune\" is the id of a restaurant the game ships",
              }));
    EXPECT_TRUE(c.refused[3].players_own);
    EXPECT_EQ(c.refused[3].id, "extra");
}

TEST_F(CatalogueTest, ABadCampaignFileStillOffersTavolune) {
    // The first text is 21 characters long and ends where a ']' is due, so the error is placed at
    // column 22, just past the end.
    const struct {
        const char* name;
        std::string campaign;
        std::string message;
    } cases[] = {
        {"not JSON", "{\"order\": [\"tavolune\"",
         "/campaign.json: line 1, column 22: not valid JSON (expected ']')"},
        {"no order", "{}", "/campaign.json: \"order\" is missing"},
        {"an unknown key", R"({"order": ["tavolune"], "first": 1})",
         "/campaign.json: \"first\" is not a key this file may hold"},
    };
    for (const auto& k : cases) {
        campaign(k.campaign);
        write("tavolune", json_, level_, shipped_);
        const RestaurantCatalogue c = load_catalogue(shipped_.string(), "");
        EXPECT_EQ(ids(c), std::vector<std::string>{"tavolune"}) << k.name;
        EXPECT_EQ(messages(c), std::vector<std::string>{shipped_.string() + k.message}) << k.name;
    }
}

TEST_F(CatalogueTest, BadCampaignEntriesAreSkipped) {
    // Entries are counted from 0: the capital in order[1] breaks the id rule and order[2] repeats
    // order[0], so tavolune is offered once.
    campaign(R"({"order": ["tavolune", "Cafe", "tavolune"]})");
    write("tavolune", json_, level_, shipped_);
    // The player's folder does not exist, and the exact list of messages below shows that this is
    // not reported.
    const RestaurantCatalogue c = load_catalogue(shipped_.string(), (root_ / "no-such").string());
    const std::string file = (shipped_ / "campaign.json").string();
    EXPECT_EQ(ids(c), std::vector<std::string>{"tavolune"});
    EXPECT_EQ(messages(c),
              (std::vector<std::string>{file + ": \"order[1]\" \"Cafe\" is not a restaurant id",
                                        file + ": \"order[2]\" names \"tavolune\" a second time"}));
}

TEST(ShippedCatalogue, EveryShippedRestaurantLoadsAndTheFirstTeaches) {
    const RestaurantCatalogue c = load_catalogue(kShippedRestaurantsRoot, "");
    // Adds one failure for each refused folder, so a single run names them all.
    for (const RefusedRestaurant& r : c.refused) ADD_FAILURE() << r.message;
    ASSERT_FALSE(c.restaurants.empty());
    ASSERT_NE(c.find(kHomeRestaurantId), nullptr);
    for (const auto& def : c.restaurants) EXPECT_FALSE(def->players_own) << def->id;
}

}  // namespace
