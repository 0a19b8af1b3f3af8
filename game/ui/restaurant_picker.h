#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include <vector>

// Which restaurant the restaurant screen has in hand, and what one frame of input does with it:
// the cards stand in a grid of pages, arrows (keys or the pad's) walk them across pages, the
// pointer hovers and clicks them, the wheel and the page arrows turn the page. It only knows
// which cards may be played; the screen draws and starts the service.
class RestaurantPicker {
public:
    static constexpr int kColumns = 4;
    static constexpr int kRows = 2;
    static constexpr int kPerPage = kColumns * kRows;
    // The grid on the 1920 x 1080 view.
    static constexpr float kLeft = 60.f;
    static constexpr float kTop = 150.f;
    static constexpr float kCardWidth = 432.f;
    static constexpr float kCardHeight = 396.f;
    static constexpr float kGap = 24.f;
    static constexpr float kArrowSize = 48.f;
    static constexpr float kArrowsTop = 990.f;

    struct Frame {
        bool left = false;
        bool right = false;
        bool up = false;
        bool down = false;
        bool confirm = false;
        bool back = false;
        bool in_view = false;
        sf::Vector2f pointer;
        bool moved = false;
        bool left_down = false;
        bool left_up = false;
        float wheel = 0.f;  // up is positive
    };

    enum class Kind { None, Moved, Play, NotPlayable, Back };
    struct Outcome {
        Kind kind = Kind::None;
        int index = -1;  // the card played or refused
    };

    // One flag a card: whether it may be played. `focus` is the card to start on.
    void reset(std::vector<bool> playable, int focus);
    Outcome step(const Frame& frame);

    int count() const { return static_cast<int>(playable_.size()); }
    int focus() const { return focus_; }
    int page() const { return focus_ / kPerPage; }
    int pages() const;
    // Where card `index` stands on its page.
    static sf::FloatRect card_box(int index);
    static sf::FloatRect previous_arrow();
    static sf::FloatRect next_arrow();
    // The card of the page on show under `p`, or -1.
    int hit(sf::Vector2f p) const;

private:
    bool move_to(int index);
    bool turn_page(int by);
    Outcome choose(int index) const;
    bool apply_pointer(const Frame& frame, Outcome& out);

    std::vector<bool> playable_;
    int focus_ = 0;
    int pressed_ = -1;
};
