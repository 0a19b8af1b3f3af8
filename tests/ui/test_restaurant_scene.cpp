#include "game/ui/restaurant_scene.h"
#include "tests/support/key_events.h"
#include "tests/support/marker_screens.h"
#include "tests/support/screen_fixture.h"

#include "engine/game_system.h"
#include "game/common/view_size.h"
#include "game/ui/floor_sketch.h"
#include "game/ui/layout_check.h"

#include <string>
#include <vector>

namespace {

using RestaurantScreen = ScreenTest;

const std::vector<std::string> kSmallFloor = {"#####", "D.a.#", "#..R#", "#####"};

RestaurantCard card(const std::string& name, RestaurantCard::State state,
                    const std::string& note = "") {
    RestaurantCard c;
    c.id = "x";
    c.name = name;
    c.line = "One line about " + name + ".";
    c.state = state;
    c.note = note;
    c.rows = kSmallFloor;
    return c;
}

// The teaching room won, the house room open, the third still locked, a refused one of the
// player's last.
std::vector<RestaurantCard> campaign() {
    std::vector<RestaurantCard> cards = {
        card("First Table", RestaurantCard::State::Open),
        card("Tavolune", RestaurantCard::State::Open),
        card("Little Cafe", RestaurantCard::State::Locked, opened_by_text("Tavolune")),
        card("Broken", RestaurantCard::State::Refused,
             "restaurants/broken/level.txt: table 'e' (6 seats) cannot be reached from the door"),
    };
    cards[0].stars = {true, false, false};
    cards[0].best = 2410;
    cards[3].players_own = true;
    cards.push_back(card("My Diner", RestaurantCard::State::Open));
    cards.back().players_own = true;
    return cards;
}

RestaurantScene::Frame keys(bool RestaurantPicker::Frame::*which) {
    RestaurantScene::Frame f;
    f.picker.*which = true;
    return f;
}

// Enter on a locked or refused card says why and stays; on an open one it starts that card's
// service through the screens' table; Escape goes back to the menu.
TEST_F(RestaurantScreen, OnlyAnOpenRestaurantStartsAService) {
    MarkerScreens screens;
    GameSystem::change_scene(nullptr);
    RestaurantScene scene(screens.screens);
    scene.show(campaign(), 2, 0);
    const struct {
        int focus;
        std::string notice;
    } refused[] = {
        {2, "Little Cafe is locked: Win Tavolune at Relaxed to open it."},
        {3, "Broken was refused and cannot be played: its card says why."},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.notice);
        scene.show(campaign(), c.focus, 0);
        scene.step(keys(&RestaurantPicker::Frame::confirm));
        EXPECT_EQ(scene.notice(), c.notice);
        EXPECT_EQ(GameSystem::next_scene(), nullptr);
    }
    scene.step(keys(&RestaurantPicker::Frame::left));
    EXPECT_EQ(scene.notice(), "") << "moving on clears the notice";
    scene.step(keys(&RestaurantPicker::Frame::left));
    scene.step(keys(&RestaurantPicker::Frame::confirm));
    EXPECT_EQ(opened_entry(GameSystem::next_scene()), "service");
    scene.step(keys(&RestaurantPicker::Frame::back));
    EXPECT_EQ(opened_entry(GameSystem::next_scene()), "menu");
    GameSystem::change_scene(nullptr);
}

// Long names, lines and refusals are cut or wrapped inside their cards, and nothing of a full
// page runs into anything else or off the view.
TEST_F(RestaurantScreen, AFullPageOfLongTextsStaysInsideItsCards) {
    std::vector<RestaurantCard> cards;
    const std::string long_text =
        "A very long line that says far more than one card has room for, and then some more "
        "words, so it must be wrapped and cut before it leaves the card at the bottom.";
    for (int i = 0; i < RestaurantPicker::kPerPage; ++i) {
        RestaurantCard c = card("The Restaurant With A Name Far Too Long For Any Card",
                                static_cast<RestaurantCard::State>(i % 3), long_text + long_text);
        c.line = long_text;
        // A refusal names a file by a path longer than a line.
        if (c.state == RestaurantCard::State::Refused)
            c.note =
                "/home/player/.local/share/Tavolune/restaurants/a-very-long-id/"
                "restaurant.json: \"line\" is missing";
        c.players_own = true;
        c.best = 123456;
        c.targets = {99999, 123456, 999999};
        cards.push_back(c);
    }
    RestaurantScene scene(screens);
    scene.show(cards, 0, 1);
    const ScreenParts& parts = scene.page_view().parts;
    EXPECT_EQ(layout_problems(parts, {0.f, 0.f, kViewWidth, kViewHeight}),
              std::vector<std::string>{});
    for (int i = 0; i < RestaurantPicker::kPerPage; ++i) {
        const sf::FloatRect box = RestaurantPicker::card_box(i);
        for (const sf::Text& t : parts.texts) {
            const sf::FloatRect ink = t.getGlobalBounds();
            if (!box.contains(ink.left, ink.top)) continue;
            EXPECT_LE(ink.left + ink.width, box.left + box.width) << t.getString().toAnsiString();
            EXPECT_LE(ink.top + ink.height, box.top + box.height) << t.getString().toAnsiString();
        }
    }
}

// Stars, best scores and locks are what the cards say, and the floors are one batch of one
// square a cell: a refused card draws none, a cell no tile means is left out.
TEST_F(RestaurantScreen, CardsShowTheirProgressAndTheirFloor) {
    RestaurantScene scene(screens);
    scene.show(campaign(), 0, 0);
    const std::vector<sf::Text>& texts = scene.page_view().parts.texts;
    EXPECT_NE(find(texts, "Best 2,410"), nullptr);
    EXPECT_NE(find(texts, "Not played yet"), nullptr);
    EXPECT_NE(find(texts, "Win Tavolune at Relaxed"), nullptr);
    EXPECT_NE(find(texts, "yours"), nullptr);
    EXPECT_NE(find(texts, "refused"), nullptr);
    const std::size_t cells = 20;  // the 5 x 4 floor, four cards drawing it
    EXPECT_EQ(scene.page_view().floors.getVertexCount(), 4u * cells * 4u);
    // Three stars a card of the four that have targets, ten triangles a star.
    EXPECT_EQ(scene.page_view().stars.getVertexCount(), 4u * 3u * 10u * 3u);
    const sf::Color won = scene.page_view().stars[0].color;
    const sf::Color to_win = scene.page_view().stars[30 * 1].color;
    EXPECT_NE(won, to_win) << "the first card's Relaxed star is won, its Standard star is not";
    const sf::VertexArray odd = floor_sketch({"#?#", "#.#"}, {0.f, 0.f, 30.f, 20.f});
    EXPECT_EQ(odd.getVertexCount(), 5u * 4u);
    EXPECT_FLOAT_EQ(sketch_cell_size({"#?#", "#.#"}, {0.f, 0.f, 30.f, 20.f}), 10.f);
}

// More than a page: the page arrows and the page count appear, and walking right off the
// first page builds the second.
TEST_F(RestaurantScreen, ManyRestaurantsArePaged) {
    std::vector<RestaurantCard> cards(RestaurantPicker::kPerPage + 2,
                                      card("Room", RestaurantCard::State::Open));
    cards.back().name = "Last Room";
    RestaurantScene scene(screens);
    scene.show(cards, RestaurantPicker::kPerPage - 1, 0);
    EXPECT_NE(find(scene.frame_parts().texts, "Page 1 of 2"), nullptr);
    EXPECT_EQ(find(scene.page_view().parts.texts, "Last Room"), nullptr);
    scene.step(keys(&RestaurantPicker::Frame::right));
    EXPECT_NE(find(scene.frame_parts().texts, "Page 2 of 2"), nullptr);
    EXPECT_NE(find(scene.page_view().parts.texts, "Last Room"), nullptr);
    RestaurantScene one_page(screens);
    one_page.show(campaign(), 0, 0);
    EXPECT_EQ(find(one_page.frame_parts().texts, "Page 1 of 1"), nullptr);
}

// The keys and the pad reach the cards through the actions every menu uses: arrows or the
// D-pad and the stick walk them, Enter or A plays, Escape, Backspace or B goes back.
TEST_F(RestaurantScreen, KeysAndThePadReachTheCards) {
    using F = RestaurantPicker::Frame;
    const struct {
        const char* what;
        sf::Keyboard::Key key;
        int pad;  // an Input::Pad, or -1
        bool F::*expected;
    } cases[] = {
        {"Right", sf::Keyboard::Right, -1, &F::right},
        {"Left", sf::Keyboard::Left, -1, &F::left},
        {"Up", sf::Keyboard::Up, -1, &F::up},
        {"Down", sf::Keyboard::Down, -1, &F::down},
        {"Enter", sf::Keyboard::Enter, -1, &F::confirm},
        {"Escape", sf::Keyboard::Escape, -1, &F::back},
        {"Backspace", sf::Keyboard::Backspace, -1, &F::back},
        {"D-pad right", sf::Keyboard::Unknown, Input::PovXPlus, &F::right},
        {"D-pad left", sf::Keyboard::Unknown, Input::PovXMinus, &F::left},
        {"D-pad up", sf::Keyboard::Unknown, Input::PovYPlus, &F::up},
        {"D-pad down", sf::Keyboard::Unknown, Input::PovYMinus, &F::down},
        {"stick right", sf::Keyboard::Unknown, Input::StickRight, &F::right},
        {"A", sf::Keyboard::Unknown, Input::Button0, &F::confirm},
        {"B", sf::Keyboard::Unknown, Input::Button1, &F::back},
    };
    bool F::*const all[] = {&F::left, &F::right, &F::up, &F::down, &F::confirm, &F::back};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Input::reset_for_tests();
        test_keys::begin_frame(c.key);
        Input::PadInputs pad{};
        if (c.pad >= 0) pad[static_cast<std::size_t>(c.pad)] = true;
        Input::take_pad_sample(pad);
        const F frame = RestaurantScene::read_frame().picker;
        for (bool F::*field : all) EXPECT_EQ(frame.*field, field == c.expected);
    }
    Input::reset_for_tests();
}

}  // namespace
