/*
 * Shows the restaurant cards a page at a time and turns input into a move, a refusal, a service or
 * the way back to the menu. show() stores the cards, gives the picker one playable flag for each
 * and composes the page. After that update() reads the input and step() passes it to the picker,
 * recomposes if the page has changed and acts on the outcome. The static layer is given pointers
 * into background_, chrome_ and page_, so whatever changes those has to set the layer again, as
 * build_page() does.
 */
#include "game/ui/restaurant_scene.h"

#include "engine/game_system.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "game/common/view_size.h"
#include "game/display/palette.h"
#include "game/display/screen_text.h"
#include "game/screens_common/screens.h"
#include "game/service/sounds.h"
#include "game/ui/pointer.h"
#include "game/ui/restaurant_campaign.h"
#include "game/ui/screen_font.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

const sf::Color kBackground = palette::kSlate;
const sf::Color kTitle = sf::Color::White;
const sf::Color kHint = palette::kGrey;
const sf::Color kFocus = palette::kBlue;
const sf::Color kNotice = palette::kSalmon;
const sf::Color kArrow = palette::kButton;
constexpr float kTitleY = 36.f;
constexpr float kHintY = 102.f;
constexpr unsigned kTitleSize = 44;
constexpr unsigned kHintSize = 18;
constexpr unsigned kNoticeSize = 20;
constexpr unsigned kPageSize = 22;
// Below the page arrows, whose boxes end at 990 + 48 = 1038.
constexpr float kNoticeY = 1046.f;
constexpr float kFocusLine = 4.f;
constexpr const char* kMoveSound = "ui_move";
constexpr const char* kConfirmSound = "ui_confirm";
constexpr const char* kHintText =
    "Arrows or D-pad: choose . Enter or A: play . Esc or B: back to the menu . or click a card";

// The note is set between "is locked:" and "to open it", so it has to read as an instruction. An
// unplayable card in another state gets the refusal.
std::string not_playable_text(const RestaurantCard& card) {
    if (card.state == RestaurantCard::State::Locked)
        return card.name + " is locked: " + card.note + " to open it.";
    // The whole reason, a file's path among it, is on the card, where it has room.
    return card.name + " was refused and cannot be played: its card says why.";
}

}  // namespace

void RestaurantScene::load() {
    load_screen_font(font_);
    show(campaign_cards(*screens_.play));
}

// restaurants_ is filled after the inner show(), which clears it; the other way round, choosing a
// card would no longer change the restaurant.
void RestaurantScene::show(CampaignCards campaign) {
    show(std::move(campaign.cards), campaign.focus, campaign.target_in_force);
    restaurants_ = std::move(campaign.restaurants);
}

// Loads the font itself when load() has not run, since the texts are composed here. The flags
// follow the order of cards_, so an index from the picker is also an index into cards_.
void RestaurantScene::show(std::vector<RestaurantCard> cards, int focus, int target_in_force) {
    if (font_.getInfo().family.empty()) load_screen_font(font_);
    cards_ = std::move(cards);
    restaurants_.clear();
    target_in_force_ = target_in_force;
    std::vector<bool> playable;
    for (const RestaurantCard& card : cards_) playable.push_back(card.playable());
    picker_.reset(std::move(playable), focus);
    notice_ = screen_text(font_, "", kNoticeSize, kNotice);
    shown_page_ = -1;
    build_page();
}

// The page's cards and the screen around them change only with the page: composed once then.
void RestaurantScene::build_page() {
    shown_page_ = picker_.page();
    background_.setSize(kViewSize);
    background_.setFillColor(kBackground);
    chrome_.clear();
    chrome_.font = &font_;
    chrome_.text("Choose a restaurant", RestaurantPicker::kLeft, kTitleY, kTitleSize, kTitle, true);
    chrome_.text(kHintText, RestaurantPicker::kLeft, kHintY, kHintSize, kHint);
    if (picker_.pages() > 1) {
        const sf::FloatRect prev = RestaurantPicker::previous_arrow();
        const sf::FloatRect next = RestaurantPicker::next_arrow();
        chrome_.rect(prev.left, prev.top, prev.width, prev.height, kArrow);
        chrome_.rect(next.left, next.top, next.width, next.height, kArrow);
        chrome_.centred("<", prev.left + prev.width / 2.f, prev.top + 8.f, kPageSize, kTitle);
        chrome_.centred(">", next.left + next.width / 2.f, next.top + 8.f, kPageSize, kTitle);
        // Pages count from 0 inside and from 1 on screen: 9 cards at 8 a page make (9 - 1) / 8 + 1
        // = 2 pages, and the second draws card 8 alone.
        chrome_.centred(
            "Page " + std::to_string(shown_page_ + 1) + " of " + std::to_string(picker_.pages()),
            kViewWidth / 2.f, prev.top + 8.f, kPageSize, kTitle);
    }
    page_.clear();
    page_.parts.font = &font_;
    const int first = shown_page_ * RestaurantPicker::kPerPage;
    const int last = std::min(picker_.count(), first + RestaurantPicker::kPerPage);
    for (int i = first; i < last; ++i)
        page_.add(cards_[static_cast<std::size_t>(i)], RestaurantPicker::card_box(i),
                  target_in_force_);
    if (picker_.count() == 0)
        chrome_.text("No restaurant could be loaded: see tavolune.log.", RestaurantPicker::kLeft,
                     RestaurantPicker::kTop, kPageSize, kNotice);
    // The pointers are gathered once the last shape and text is in, because a later addition could
    // move the elements. Their order is the drawing order: boxes, then floors and stars, then the
    // writing on top.
    std::vector<const sf::Drawable*> layers{&background_};
    for (const auto& r : chrome_.rects) layers.push_back(&r);
    for (const auto& r : page_.parts.rects) layers.push_back(&r);
    layers.push_back(&page_.floors);
    layers.push_back(&page_.stars);
    for (const auto& t : chrome_.texts) layers.push_back(&t);
    for (const auto& t : page_.parts.texts) layers.push_back(&t);
    static_layer_.set(std::move(layers));
    place_focus();
}

// card_box() reduces the index to a place on the page, and the page follows from the focus, so the
// frame lands on a card being shown. The outline grows outwards into the 24 unit gap between
// cards.
void RestaurantScene::place_focus() {
    const sf::FloatRect box = RestaurantPicker::card_box(picker_.focus());
    focus_frame_.setPosition(box.left, box.top);
    focus_frame_.setSize({box.width, box.height});
    focus_frame_.setFillColor(sf::Color::Transparent);
    focus_frame_.setOutlineColor(kFocus);
    focus_frame_.setOutlineThickness(kFocusLine);
}

RestaurantScene::Frame RestaurantScene::read_frame() {
    Frame f;
    f.screenshot = Input::was_pressed(Input::Screenshot);
    RestaurantPicker::Frame& p = f.picker;
    p.left = Input::was_pressed(Input::Left);
    p.right = Input::was_pressed(Input::Right);
    p.up = Input::was_pressed(Input::Up);
    p.down = Input::was_pressed(Input::Down);
    p.confirm = Input::was_pressed(Input::Confirm) || Input::was_pressed(Input::Interact);
    p.back = Input::was_pressed(Input::Cancel) || Input::was_pressed(Input::Back);
    p.in_view = pointer_in_view();
    // Outside the view the pointer stays at (0, 0), which the picker does not look at while
    // in_view is false.
    if (p.in_view) p.pointer = Input::mouse_position();
    p.moved = Input::mouse_moved();
    p.left_down = Input::mouse_pressed(sf::Mouse::Left);
    p.left_up = Input::mouse_released(sf::Mouse::Left);
    p.wheel = Input::mouse_wheel();
    return f;
}

void RestaurantScene::update(const float& dt) {
    step(read_frame());
    Scene::update(dt);
}

void RestaurantScene::step(const Frame& frame) {
    if (frame.screenshot) GameSystem::take_screenshot();
    const RestaurantPicker::Outcome outcome = picker_.step(frame.picker);
    // Compared by page and not by Kind::Moved: an arrow and a confirm in one frame can turn the
    // page and yet report Play or NotPlayable.
    if (picker_.page() != shown_page_) build_page();
    place_focus();
    switch (outcome.kind) {
        case RestaurantPicker::Kind::Moved:
            // A refusal belongs to the card it was given for, so it goes once the focus moves; a
            // frame without an outcome leaves it standing.
            notice_.setString("");
            Sounds::play(kMoveSound);
            break;
        case RestaurantPicker::Kind::NotPlayable:
            refuse(outcome.index);
            break;
        case RestaurantPicker::Kind::Play:
            Sounds::play(kConfirmSound);
            play(outcome.index);
            break;
        case RestaurantPicker::Kind::Back:
            GameSystem::change_scene(screens_.menu(""));
            break;
        default:
            break;
    }
}

void RestaurantScene::refuse(int index) {
    notice_.setString(not_playable_text(cards_[static_cast<std::size_t>(index)]));
    // Centred after the string is set, as the place depends on the text's width.
    centre_text_on(notice_, kViewWidth / 2.f, kNoticeY);
}

void RestaurantScene::play(int index) {
    const RestaurantCard& card = cards_[static_cast<std::size_t>(index)];
    Log::info("Restaurant screen: plays " + card.name + " (" + card.id + ")");
    const std::size_t i = static_cast<std::size_t>(index);
    // restaurants_ is empty when the cards came without their restaurants, and an entry may be
    // null. In both cases the restaurant in force stays and the service gets an empty notice.
    const std::string notice = i < restaurants_.size() && restaurants_[i]
                                   ? play_restaurant(*screens_.play, restaurants_[i])
                                   : std::string();
    GameSystem::change_scene(screens_.service(notice));
}

void RestaurantScene::render() {
    static_layer_.queue();
    if (picker_.count() > 0) Renderer::queue(&focus_frame_);
    Renderer::queue(&notice_);
    Scene::render();
}
