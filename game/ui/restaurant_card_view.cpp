/*
 * Lays out restaurant cards as shapes, text and triangles for one page. Each add appends a card to
 * three shared stores: boxes and text in parts, floor drawings in floors and target stars in
 * stars, which clear empties together before a new page. A refused card stops after its heading
 * and the reason; the others go on to their line, floor, targets and standing. The helpers above
 * the methods shorten or wrap text to the card's width and pick colours by state.
 */
#include "game/common/text_size.h"
#include "game/ui/restaurant_card_view.h"

#include "game/common/text_format.h"
#include "game/common/utf8_text.h"
#include "game/display/palette.h"
#include "game/ui/floor_sketch.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

const sf::Color kOpenCard = palette::kPanel;
const sf::Color kLockedCard(46, 58, 64);
const sf::Color kRefusedCard(72, 52, 52);
const sf::Color kFloorBack(30, 38, 42);
const sf::Color kName = palette::kMist;
const sf::Color kLine = palette::kGrey;
const sf::Color kPoints = palette::kSilver;
const sf::Color kWonStar = palette::kGold;
const sf::Color kStarToWin = palette::kPewter;
const sf::Color kBest = palette::kMint;
const sf::Color kNotYet = palette::kStone;
const sf::Color kLockedText = palette::kAsh;
const sf::Color kRefusedText = palette::kSalmon;
const sf::Color kYours = palette::kCream;
const sf::Color kInForce = palette::kGreen;

constexpr float kPad = 14.f;
constexpr unsigned kNameSize = 26;
constexpr unsigned kLineSize = kLeastTextSize;
constexpr unsigned kTagSize = kLeastTextSize;
constexpr unsigned kTargetSize = kLeastTextSize;
constexpr unsigned kBestSize = 20;
constexpr unsigned kRefusalSize = kLeastTextSize;
// The monospaced font's columns at these sizes over a card's inner width.
constexpr std::size_t kLineColumns = 36;
// Wrapping counts characters, not pixels, so the column counts have to be worked out again if the
// text sizes, the padding or the card's width change.
constexpr std::size_t kRefusalColumns = 38;
constexpr std::size_t kLineRows = 4;
constexpr std::size_t kRefusalRows = 14;
// The tops are measured from the card's top edge. Four lines end with one starting at 46 + 3 * 21
// = 109, above the floor at 142; fourteen refusal lines end with one at 319, above the closing
// text at 368.
constexpr float kLineTop = 46.f;
constexpr float kLineStep = 21.f;
constexpr float kFloorTop = 142.f;
constexpr float kFloorHeight = 174.f;
constexpr float kTargetsTop = 320.f;
constexpr float kTargetHeight = 42.f;
constexpr float kBestTop = 368.f;
constexpr float kStarRadius = 9.f;
constexpr float kStarInner = 0.45f;
constexpr float kChipOutline = 2.f;
// Locked floors show through dimmed to this share of their colour.
constexpr float kLockedDim = 0.45f;
constexpr const char* kEllipsis = "...";

// Cuts `t` at the end until its ink fits `width`, marking the cut.
void fit_width(sf::Text& t, float width) {
    std::string s = t.getString().toAnsiString();
    if (t.getLocalBounds().width <= width) return;
    // s holds the text without the ellipsis and loses one character a round, so "Tavolune" is
    // tried as "Tavolun...", then "Tavolu...". If nothing fits, the loop ends with the ellipsis
    // alone, even where that is wider than the limit.
    while (!s.empty() && t.getLocalBounds().width > width) {
        s.pop_back();
        t.setString(s + kEllipsis);
    }
}

// Words wider than a line (a refusal's file path) are broken where the line is full.
std::vector<std::string> hard_wrap(const std::string& text, std::size_t columns) {
    std::vector<std::string> lines;
    // An empty line from word_wrap adds nothing, as the inner loop does not run for it.
    for (const std::string& line : word_wrap(text, columns))
        for (std::size_t at = 0; at < line.size();) {
            std::string piece = utf8::cut(line.substr(at), columns);
            // An empty piece would leave at where it is and the loop would never end, so one byte
            // is taken instead.
            if (piece.empty()) piece = line.substr(at, 1);
            at += piece.size();
            lines.push_back(piece);
        }
    return lines;
}

// At most `rows` lines of `columns`, the last cut with an ellipsis when the text runs on.
std::vector<std::string> wrapped(const std::string& text, std::size_t columns, std::size_t rows) {
    std::vector<std::string> lines = hard_wrap(text, columns);
    if (lines.size() <= rows) return lines;
    lines.resize(rows);
    std::string& last = lines.back();
    // Makes room for the three dots: with 38 columns, a last line longer than 35 is cut to 35, and
    // the dots bring it back to 38. This needs at least one row and three columns, which both
    // callers' constants give.
    if (last.size() + 3 > columns) last.resize(columns - 3);
    last += kEllipsis;
    return lines;
}

// Appends one star as ten triangles around its centre, three vertices each, so the array has to be
// drawn as separate triangles.
void add_star(sf::VertexArray& tris, sf::Vector2f centre, sf::Color colour) {
    constexpr int kPoints = 5;
    constexpr float kPi = 3.14159265f;
    sf::Vector2f rim[2 * kPoints];
    for (int i = 0; i < 2 * kPoints; ++i) {
        // Even points lie on the outer radius of 9, odd ones on the inner radius of 9 * 0.45 =
        // 4.05, which makes the five tips.
        const float r = i % 2 == 0 ? kStarRadius : kStarRadius * kStarInner;
        // Starts at minus a quarter turn, which is straight up since y grows downwards, and goes
        // on by 36 degrees a point.
        const float a = -kPi / 2.f + static_cast<float>(i) * kPi / kPoints;
        rim[i] = {centre.x + r * std::cos(a), centre.y + r * std::sin(a)};
    }
    for (int i = 0; i < 2 * kPoints; ++i) {
        tris.append({centre, colour});
        tris.append({rim[i], colour});
        // The remainder closes the star: the last triangle joins point 9 to point 0.
        tris.append({rim[(i + 1) % (2 * kPoints)], colour});
    }
}

// Darkens the vertices from index `from` to the end and leaves their alpha alone. Fractions are
// dropped: 255 becomes 114.
void dim(sf::VertexArray& quads, std::size_t from) {
    for (std::size_t i = from; i < quads.getVertexCount(); ++i) {
        sf::Color& c = quads[i].color;
        c.r = static_cast<sf::Uint8>(static_cast<float>(c.r) * kLockedDim);
        c.g = static_cast<sf::Uint8>(static_cast<float>(c.g) * kLockedDim);
        c.b = static_cast<sf::Uint8>(static_cast<float>(c.b) * kLockedDim);
    }
}

sf::Color card_colour(RestaurantCard::State state) {
    switch (state) {
        case RestaurantCard::State::Locked:
            return kLockedCard;
        case RestaurantCard::State::Refused:
            return kRefusedCard;
        default:
            return kOpenCard;
    }
}

sf::Color tag_colour(const RestaurantCard& card) {
    switch (card.state) {
        case RestaurantCard::State::Locked:
            return kLockedText;
        case RestaurantCard::State::Refused:
            return kRefusedText;
        default:
            return kYours;
    }
}

std::string tag_of(const RestaurantCard& card) {
    switch (card.state) {
        case RestaurantCard::State::Locked:
            return "locked";
        case RestaurantCard::State::Refused:
            return "refused";
        default:
            // An open house restaurant has no tag, and add_heading then leaves the whole width to
            // the name.
            return card.players_own ? "yours" : "";
    }
}

}  // namespace

// The place of the floor drawing inside a card, also used by add_floor, so a caller gets the very
// box that is drawn. A card 400 wide has a floor 400 - 28 = 372 wide.
sf::FloatRect card_floor_box(const sf::FloatRect& card) {
    return {card.left + kPad, card.top + kFloorTop, card.width - 2.f * kPad, kFloorHeight};
}

void CardPageView::clear() {
    parts.clear();
    floors.clear();
    stars.clear();
}

// A card reads top to bottom: its name and tag, its line (or why it was refused), its floor, its
// targets with their stars, and its best score (or what opens it).
void CardPageView::add(const RestaurantCard& card, const sf::FloatRect& box, int target_in_force) {
    // The card's box goes in first, so that what follows is drawn on it.
    parts.rect(box.left, box.top, box.width, box.height, card_colour(card.state));
    add_heading(card, box);
    if (card.state == RestaurantCard::State::Refused) {
        add_lines(card.note, kRefusalColumns, kRefusalRows, kRefusalSize, kRefusedText, box);
        parts.text("Not offered until its files are fixed.", box.left + kPad, box.top + kBestTop,
                   kRefusalSize, kLine);
        return;
    }
    add_lines(card.line, kLineColumns, kLineRows, kLineSize, kLine, box);
    add_floor(card, box);
    add_targets(card, box, target_in_force);
    add_standing(card, box);
}

// The tag is made before the name because its width decides how much room the name has. On a card
// 400 wide, a tag of 60 leaves the name 400 - 28 - (60 + 14) = 298 pixels.
void CardPageView::add_heading(const RestaurantCard& card, const sf::FloatRect& box) {
    const std::string tag = tag_of(card);
    float tag_width = 0.f;
    if (!tag.empty()) {
        sf::Text& t = parts.text(tag, 0.f, box.top + kPad + 6.f, kTagSize, tag_colour(card), true);
        tag_width = t.getLocalBounds().width + kPad;
        // The tag can only be set against the right edge once its width is measured; rounding puts
        // it on a whole pixel.
        t.setPosition(std::round(box.left + box.width - kPad - t.getLocalBounds().width),
                      t.getPosition().y);
    }
    sf::Text& name =
        parts.text(card.name, box.left + kPad, box.top + kPad - 4.f, kNameSize, kName, true);
    fit_width(name, box.width - 2.f * kPad - tag_width);
}

void CardPageView::add_lines(const std::string& text, std::size_t columns, std::size_t rows,
                             unsigned size, const sf::Color& colour, const sf::FloatRect& box) {
    const std::vector<std::string> lines = wrapped(text, columns, rows);
    for (std::size_t i = 0; i < lines.size(); ++i)
        parts.text(lines[i], box.left + kPad,
                   box.top + kLineTop + kLineStep * static_cast<float>(i), size, colour);
}

// A locked restaurant's floor shows through dimmed, as a room not open yet.
void CardPageView::add_floor(const RestaurantCard& card, const sf::FloatRect& box) {
    const sf::FloatRect floor_box = card_floor_box(box);
    parts.rect(floor_box.left, floor_box.top, floor_box.width, floor_box.height, kFloorBack);
    // floors already holds the cards added before this one. Remembering where this card starts
    // lets dim darken its own vertices only; without it, earlier floors would be darkened again.
    const std::size_t first = floors.getVertexCount();
    const sf::VertexArray floor = floor_sketch(card.rows, floor_box);
    for (std::size_t i = 0; i < floor.getVertexCount(); ++i) floors.append(floor[i]);
    if (card.state == RestaurantCard::State::Locked) dim(floors, first);
}

void CardPageView::add_targets(const RestaurantCard& card, const sf::FloatRect& box,
                               int target_in_force) {
    // The targets share the card's inner width equally, one chip each.
    const float chip = (box.width - 2.f * kPad) / static_cast<float>(win_targets::kCount);
    const float y = box.top + kTargetsTop;
    for (std::size_t i = 0; i < win_targets::kCount; ++i) {
        const float x = box.left + kPad + chip * static_cast<float>(i);
        // A target_in_force of -1 matches no chip. The mark does not depend on the focus: each
        // open card shows it.
        if (static_cast<int>(i) == target_in_force && card.playable()) {
            sf::RectangleShape& r = parts.rect(x + 1.f, y, chip - 4.f, kTargetHeight, kOpenCard);
            // Only the outline is wanted, so the fill given when the box was made is replaced.
            r.setFillColor(sf::Color::Transparent);
            r.setOutlineColor(kInForce);
            r.setOutlineThickness(kChipOutline);
        }
        // Stars and scores are drawn for locked cards too, so the targets can be read before the
        // restaurant opens.
        add_star(stars, {x + 16.f, y + kTargetHeight / 2.f}, card.stars[i] ? kWonStar : kStarToWin);
        const WinTarget target = win_targets::at(i, card.targets);
        parts.text(target.name, x + 30.f, y + 1.f, kTargetSize, kName);
        parts.text(win_targets::points_text(target.score), x + 30.f, y + 21.f, kTargetSize,
                   card.stars[i] ? kWonStar : kPoints);
    }
}

void CardPageView::add_standing(const RestaurantCard& card, const sf::FloatRect& box) {
    const float left = box.left + kPad;
    if (card.state == RestaurantCard::State::Locked) {
        sf::Text& t = parts.text(card.note, left, box.top + kBestTop, kBestSize, kLockedText);
        // The note contains a restaurant's name and so has no fixed length; it is cut to one line.
        fit_width(t, box.width - 2.f * kPad);
        return;
    }
    // A best score of 0 counts as played; only a negative one means no service yet.
    const bool played = card.best >= 0;
    parts.text(played ? "Best " + win_targets::points_text(card.best) : "Not played yet", left,
               box.top + kBestTop, kBestSize, played ? kBest : kNotYet);
}
