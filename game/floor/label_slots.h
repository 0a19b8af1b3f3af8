#pragma once

#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Transformable.hpp>

#include <cstddef>
#include <vector>

// Where the floor's labels go this frame. Guests, staff and the Manager each want their labels
// beside themselves, and near the door or round a busy table those places fall on one another or
// on a guest. Each label asks for its place while the entities draw; once all have asked, every
// label, by priority and then in the order asked, moves to the first free slot near its wish
// and is queued. The same frame always gives the same places. The
// Manager's labels go over any figure, as they always have: what E and Q would do must stay
// beside the player's square, however many guests gather round it; the floor's own labels then
// make way for them and for every figure.
// Drawing only: nothing here reaches the floor it shows.
class LabelSlots {
public:
    // One drawable of a label that moves with it: its background, then its text.
    struct Piece {
        sf::Transformable* moves;
        const sf::Drawable* draws;
    };
    // Placed in this order: the Manager's labels, then what each group waits for (beside its
    // own bar, so it reads as that group's), then the rest of the floor.
    enum class Priority { Player, Guest, Floor };

    // Labels keep inside `area` (the floor between the display's bars).
    explicit LabelSlots(const sf::FloatRect& area);

    // Something a label must not cover: a guest's head, a patience bar, a staff member.
    void block(const sf::FloatRect& box);
    // A label whose ink and background lie in `wanted` where it stands now.
    void ask(const sf::FloatRect& wanted, std::vector<Piece> pieces,
             Priority priority = Priority::Floor);
    // Places every label asked for, queues their pieces and forgets the frame.
    void place_and_queue();
    // The last placement, in the order placed: where each label wanted to be and where it went
    // (for tests).
    const std::vector<sf::FloatRect>& wanted() const { return wanted_; }
    const std::vector<sf::FloatRect>& placed() const { return placed_; }

    // The free box nearest `wanted` among the slots tried, inside the area; `wanted` kept inside
    // the area when every slot is taken. Exposed so tests can ask without drawables.
    sf::FloatRect find_slot(const sf::FloatRect& wanted, Priority priority = Priority::Floor) const;
    void take(const sf::FloatRect& box) { taken_.push_back(box); }
    void clear();

private:
    struct Request {
        sf::FloatRect wanted;
        std::vector<Piece> pieces;
        Priority priority;
    };
    bool free(const sf::FloatRect& box, Priority priority) const;

    sf::FloatRect area_;
    std::vector<sf::FloatRect> blocked_;
    std::vector<sf::FloatRect> taken_;
    std::vector<Request> requests_;
    std::vector<sf::FloatRect> wanted_;
    std::vector<sf::FloatRect> placed_;
};

// Asks `slots` for a place, or, with none (a test drawing one entity), queues the label where it
// stands.
void queue_label(LabelSlots* slots, const sf::FloatRect& wanted,
                 std::vector<LabelSlots::Piece> pieces,
                 LabelSlots::Priority priority = LabelSlots::Priority::Floor);
