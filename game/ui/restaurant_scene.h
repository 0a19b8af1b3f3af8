#pragma once

#include "engine/ecm.h"
#include "engine/static_layer.h"
#include "game/screens_common/screens.h"
#include "game/ui/restaurant_campaign.h"
#include "game/ui/restaurant_card.h"
#include "game/ui/restaurant_card_view.h"
#include "game/ui/restaurant_picker.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>

#include <string>
#include <utility>
#include <vector>

// The campaign's restaurants, one card each in the campaign's order and then the player's own:
// its name and line, a small drawing of its floor, its targets with their stars and its best
// score. An open one is played by choosing it; a locked one says what opens it; a refused one
// of the player's says why. Reached from the main menu's Play, and left back to it.
class RestaurantScene : public Scene {
public:
    struct Frame {
        bool screenshot = false;
        RestaurantPicker::Frame picker;
    };

    explicit RestaurantScene(Screens screens) : screens_(std::move(screens)) {}

    void load() override;
    void update(const float& dt) override;
    void render() override;
    void step(const Frame& frame);
    static Frame read_frame();

    // Puts `cards` on the screen with the focus on card `focus`; `target_in_force` is the target
    // the next service plays to (-1 for a --win-score of no target).
    void show(std::vector<RestaurantCard> cards, int focus, int target_in_force);
    // The same, with what each card plays (null for none: the restaurant in force stays).
    void show(CampaignCards campaign);

    const std::vector<RestaurantCard>& cards() const { return cards_; }
    const RestaurantPicker& picker() const { return picker_; }
    std::string notice() const { return notice_.getString().toAnsiString(); }
    // The page on show, as drawn.
    const CardPageView& page_view() const { return page_; }
    // What the header and footer say.
    const ScreenParts& frame_parts() const { return chrome_; }

private:
    Screens screens_;
    void build_page();
    void place_focus();
    void refuse(int index);
    void play(int index);

    sf::Font font_;
    sf::RectangleShape background_;
    std::vector<RestaurantCard> cards_;
    std::vector<std::shared_ptr<const RestaurantDef>> restaurants_;
    RestaurantPicker picker_;
    int target_in_force_ = -1;
    int shown_page_ = -1;
    CardPageView page_;
    ScreenParts chrome_;
    sf::RectangleShape focus_frame_;
    sf::Text notice_;
    StaticLayer static_layer_;
};
