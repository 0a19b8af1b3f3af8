#pragma once

#include "game/common/win_targets.h"
#include "game/save/campaign_entry.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

// What the player has won in one restaurant.
struct RestaurantProgress {
    // One star per target, easiest first: the run reached that target's score.
    std::array<bool, win_targets::kCount> stars{};
    // The best final score of any run there; none before the first.
    std::optional<int> best;

    bool played() const { return best.has_value(); }
};

// The campaign's way through the restaurants, kept in "progress.json" in the save folder.
//
// The high-score file holds every best run, so the progress can always be rebuilt from it: a
// save from before the campaign, or one whose progress file was lost or damaged, opens as far
// as its high scores say. What the file holds and what the high scores show are merged on every
// read, so neither can take a star away.
class Progress {
public:
    // Reads the progress of the restaurants of `order` (the campaign's order: shipped ones
    // first, then the player's). A damaged file is kept as ".bad" and rebuilt; restaurants the
    // file knows that are not in `order` are kept for the next save, never dropped.
    static Progress read(const std::vector<CampaignEntry>& order);

    // The first restaurant is open, and so is each further one whose predecessor has been won
    // at its easiest target; a player's own restaurant is always open. One that has been
    // played stays open, even when the order changes under it.
    bool is_open(const std::string& id) const;
    // The progress of `id`: nothing won for one never played or unknown.
    const RestaurantProgress& of(const std::string& id) const;
    // A run of `id` played to `win_score` ended at `score`: a star for every target whose score
    // it reached, or for the target it was played to when it was won. Returns the stars won for
    // the first time.
    std::array<bool, win_targets::kCount> record_result(const std::string& id, int win_score,
                                                        int score, bool won);
    // Writes the file safely; false (logged) when it could not be written.
    bool save() const;
    // The file's text, for the tests and the writer alike.
    std::string text() const;

private:
    const CampaignEntry* entry(const std::string& id) const;
    void merge_high_scores();
    void merge(const std::map<std::string, RestaurantProgress>& other);

    std::vector<CampaignEntry> order_;
    std::map<std::string, RestaurantProgress> restaurants_;
};
