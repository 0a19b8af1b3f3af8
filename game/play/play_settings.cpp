/*
 * Holds the one shared PlaySettings and turns it into the next service's config, with the rule
 * book's current rules.
 */
#include "game/play/play_settings.h"

#include "game/rules/rule_book.h"

PlaySettings& PlaySettings::current() {
    static PlaySettings settings;
    return settings;
}

ServiceConfig PlaySettings::next_config() const {
    ServiceConfig config;
    config.seed_offset = seed_offset;
    config.c_seed = c_seed;
    config.win_score = win_score;
    config.rules = RuleBook::current();
    return config;
}
