// How the Manager is drawn: its tag, its work bar and the labels over what it can reach.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/level_system.h"
#include "engine/renderer.h"
#include "game/common/text_size.h"
#include "game/floor/cmp_guest.h"
#include "game/floor/cmp_staff.h"
#include "game/floor/label_slots.h"
#include "game/floor/restaurant.h"
#include "game/rules/rules.h"
#include "game/service/cmp_manager.h"
#include "game/service/service.h"

namespace {

const sf::Vector2f kBarOffset(-25.f, 27.f);
const sf::Vector2f kFillOffset(-24.f, 28.f);
constexpr float kFillWidth = 48.f;
constexpr float kFillHeight = 5.f;

constexpr unsigned kLabelSize = kLeastTextSize;
constexpr float kLabelTop = 36.f;
constexpr float kLabelSpacing = 26.f;
constexpr float kLabelPad = 6.f;
constexpr float kLabelBackHeight = 24.f;
constexpr float kLabelInkDrop = 4.f;
const sf::Color kLabelBack(40, 20, 60, 230);
// The tag that tells the player's square from the staff's, above it where the staff show their
// status: clear of the square's outline and of the labels under it.
constexpr const char* kYouText = "You";
constexpr float kYouTop = 50.f;
// The square and its work bar, which the other labels leave in sight.
constexpr float kBodyHalf = 22.f;
constexpr float kBodyAndBar = 57.f;

sf::FloatRect joined(const sf::FloatRect& a, const sf::FloatRect& b) {
    const float left = std::min(a.left, b.left);
    const float top = std::min(a.top, b.top);
    const float right = std::max(a.left + a.width, b.left + b.width);
    const float bottom = std::max(a.top + a.height, b.top + b.height);
    return {left, top, right - left, bottom - top};
}

// The key bound now, as the player reads it in the options.
std::string key_of(Input::Action action) { return Input::key_name(Input::primary_key(action)); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------------------------

std::vector<std::string> ManagerControlComponent::label_lines() const {
    std::vector<std::string> lines;
    if (highlight.task) {
        const Task& t = *highlight.task;
        std::string line = key_of(Input::Interact) + ": " + action_info(t.type).label;
        if (highlight.own && t.leg > 0) line += " (deliver)";
        line += " - " + t.where();
        if (t.worker && t.worker != this)
            line += std::string(" (claimed by ") + role_name(t.worker->role()) + ")";
        lines.push_back(line);
    }
    if (!working) {
        const GuestGroupComponent* target = find_calm_target();
        // Calming is refused while the Manager holds something, so it is not offered then.
        if (target && !target->calmed && !hands_full())
            lines.push_back(key_of(Input::Calm) + ": Calm group (+20)");
        // Once the message that said where to go has faded, and until the place is in reach.
        const bool telling = message_time > 0.f && !message.empty();
        if (hands_full() && !highlight.own && !telling) lines.push_back(carrying_line(*task));
    } else if (calm_target) {
        lines.emplace_back("Calming...");
    } else if (task) {
        lines.push_back(std::string(action_info(task->type).label) + "...");
    }
    if (message_time > 0.f && !message.empty()) lines.push_back(message);
    return lines;
}

std::string ManagerControlComponent::carrying_line(const Task& held) const {
    const std::string table = held.where();
    switch (held.type) {
        case TaskType::SEAT:
            return held.chosen_table
                       ? "Leading a group: to table " + std::to_string(held.chosen_table->number)
                       : "Leading a group: to their table";
        case TaskType::RESET:
            return "Carrying dishes: to the reset station";
        case TaskType::SERVE_FOOD:
            return "Carrying a plate: to " + table;
        case TaskType::SERVE_DRINKS:
            return "Carrying drinks: to " + table;
        default:
            return "Carrying: to " + table;
    }
}

void ManagerControlComponent::render() {
    if (!service.floor().is_drawing()) return;
    const sf::Vector2f at = parent->get_position();
    if (highlight.task && highlight.has_tile) {
        highlight_box.setPosition(LevelSystem::get_tile_centre(highlight.tile));
        Renderer::queue(&highlight_box);
    }
    draw_carried(carry, at, carried_rect, carried_circle, carried_small);
    draw_work_bar(at);
}

// Queued by the service after every entity: the groups that gather round the Manager at the door
// would otherwise cover what E and Q would do.
void ManagerControlComponent::queue_labels() {
    if (!service.floor().is_drawing()) return;
    const sf::Vector2f at = parent->get_position();
    draw_you_tag(at);
    draw_labels(at);
}

void ManagerControlComponent::draw_you_tag(sf::Vector2f at) {
    if (you_text.getString().isEmpty()) {
        you_text = sf::Text(kYouText, *floor.look.font, kLabelSize);
        you_text.setFillColor(sf::Color::White);
        you_back.setFillColor(kLabelBack);
    }
    const sf::FloatRect b = you_text.getLocalBounds();
    const float top = at.y - kYouTop;
    you_text.setPosition(at.x - b.width / 2.f - b.left, top + kLabelInkDrop - b.top);
    you_back.setSize({b.width + 2.f * kLabelPad, kLabelBackHeight});
    you_back.setPosition(at.x - b.width / 2.f - kLabelPad, top);
    LabelSlots* slots = service.floor().look.labels;
    if (slots) slots->block({at.x - kBodyHalf, at.y - kBodyHalf, 2.f * kBodyHalf, kBodyAndBar});
    queue_label(slots, you_back.getGlobalBounds(), {{&you_back, &you_back}, {&you_text, &you_text}},
                LabelSlots::Priority::Player);
}

void ManagerControlComponent::draw_work_bar(sf::Vector2f at) {
    if (!working || work_duration <= 0.f) return;
    bar_back.setPosition(at + kBarOffset);
    bar_fill.setPosition(at + kFillOffset);
    bar_fill.setSize({kFillWidth * std::min(work_elapsed / work_duration, 1.f), kFillHeight});
    Renderer::queue(&bar_back);
    Renderer::queue(&bar_fill);
}

// The lists keep their shapes between frames and only grow or shrink with the number of lines.
// The lines move as one block, so they keep their order wherever the block lands.
void ManagerControlComponent::draw_labels(sf::Vector2f at) {
    const std::vector<std::string> lines = label_lines();
    label_texts.resize(lines.size(), sf::Text("", *floor.look.font, kLabelSize));
    label_backs.resize(lines.size(), sf::RectangleShape());
    if (lines.empty()) return;
    std::vector<LabelSlots::Piece> pieces;
    sf::FloatRect block;
    for (std::size_t j = 0; j < lines.size(); ++j) {
        sf::Text& text = label_texts[j];
        sf::RectangleShape& back = label_backs[j];
        const float top = at.y + kLabelTop + kLabelSpacing * static_cast<float>(j);
        text.setString(sf::String::fromUtf8(lines[j].begin(), lines[j].end()));
        text.setFillColor(sf::Color::White);
        const sf::FloatRect b = text.getLocalBounds();
        text.setPosition(at.x - b.width / 2.f - b.left, top + kLabelInkDrop - b.top);
        back.setSize({b.width + 2.f * kLabelPad, kLabelBackHeight});
        back.setPosition(at.x - b.width / 2.f - kLabelPad, top);
        back.setFillColor(kLabelBack);
        block = j == 0 ? back.getGlobalBounds() : joined(block, back.getGlobalBounds());
        pieces.push_back({&back, &back});
        pieces.push_back({&text, &text});
    }
    queue_label(service.floor().look.labels, block, std::move(pieces), LabelSlots::Priority::Player);
}
