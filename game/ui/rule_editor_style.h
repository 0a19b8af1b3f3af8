#pragma once

// Colours, geometry and texts of the rule editor's screen, shared by its command and drawing code.

#include "game/common/view_size.h"
#include "game/display/palette.h"
#include "game/rules/conditions.h"
#include "game/rules/rules.h"

#include <SFML/Graphics/Color.hpp>

#include <algorithm>
#include <cstddef>
#include <string>

namespace rule_editor {

inline const sf::Color kBg = palette::kSlate;
inline const sf::Color kBgMidRun(38, 50, 56, 250);
inline const sf::Color kPanel = palette::kPanel;
inline const sf::Color kTab = palette::kPanel;
inline const sf::Color kTabBorder = palette::kSteel;
inline const sf::Color kActive = palette::kBlue;
inline const sf::Color kRow(255, 255, 255);
inline const sf::Color kRowOff = palette::kMist;
inline const sf::Color kRowBorder = palette::kSilver;
inline const sf::Color kInk = palette::kSlate;
inline const sf::Color kInkDim = palette::kPewter;
inline const sf::Color kFocus = palette::kBlue;
inline const sf::Color kFocusCell(227, 242, 253);
inline const sf::Color kBad(229, 57, 53);
inline const sf::Color kWarn(230, 81, 0);
inline const sf::Color kSwitchOn = palette::kLeaf;
inline const sf::Color kSwitchOff = palette::kAsh;
inline const sf::Color kBtn = palette::kButton;
inline const sf::Color kPrimary = palette::kGreen;
inline const sf::Color kEvidence(255, 171, 145);
inline const sf::Color kMsg = palette::kSage;
inline const sf::Color kHelp = palette::kGrey;
inline const sf::Color kTabFocus = palette::kYellow;
inline const sf::Color kTabInvalid(255, 205, 210);
inline const sf::Color kTabSubline = palette::kMist;
inline const sf::Color kHeading = palette::kStone;
inline const sf::Color kBoxFill = palette::kMist;
inline const sf::Color kBoxOff(245, 245, 245);
inline const sf::Color kArrowOff = palette::kSilver;
inline const sf::Color kRemoveFill(255, 235, 238);
inline const sf::Color kAddDisabled(96, 110, 118);
inline const sf::Color kErrorText = palette::kSalmon;
inline const sf::Color kTipFill(255, 248, 225);
inline const sf::Color kTipAccent(255, 179, 0);
inline const sf::Color kTipInk(109, 76, 65);

// The lab's and the coach's charts and progress boxes.
inline const sf::Color kChartBar = palette::kStone;
inline const sf::Color kChartWinning = palette::kLeaf;
inline const sf::Color kChartWinLine = palette::kYellow;
inline const sf::Color kDimBehindBox(0, 0, 0, 150);
inline const sf::Color kProgressBar = palette::kLeaf;
inline const sf::Color kProgressBack = palette::kSteel;
inline const sf::Color kResultCard(46, 60, 67);
inline const sf::Color kTroubleText = palette::kPeach;
inline const sf::Color kChangedRule = palette::kYellow;

// Indexed by a role's position in `staff_roles`, as the lab's fired lists do, so both must keep
// the same order and length.
inline const sf::Color kRoleColours[] = {
    {240, 160, 48}, {59, 139, 235}, {60, 196, 124}, {21, 163, 163}};

// Background, text and accent of the decision strip, by how slow deciding has become.
struct StripColours {
    sf::Color back, text, accent;
};
inline const StripColours kStripSlow{{255, 243, 224}, {191, 54, 12}, {255, 112, 67}};
inline const StripColours kStripSome{{237, 231, 246}, {69, 39, 160}, {126, 87, 194}};
inline const StripColours kStripNone{{232, 234, 246}, {40, 53, 147}, {121, 134, 203}};
constexpr float kSlowDecision = 0.7f;

constexpr float kViewW = kViewWidth;
constexpr float kViewH = kViewHeight;
constexpr float kLeft = 50.f;
constexpr float kListWidth = 1350.f;
constexpr float kTabX0 = 50.f, kTabPitch = 459.f, kTabY = 92.f, kTabW = 443.f, kTabH = 84.f;
constexpr float kRowY0 = 322.f, kRowPitch = 91.f, kRowH = 82.f;
constexpr float kCellInset = 6.f, kCellH = 70.f;
constexpr float kSwitchX = 94.f, kSwitchW = 80.f;
constexpr float kIfX = 186.f, kIfW = 600.f;
constexpr float kValueX = 800.f, kValueW = 210.f;
constexpr float kThenX = 1060.f, kThenW = 222.f;
constexpr float kButtonSize = 30.f;
constexpr float kMoveUpX = 1292.f, kMoveDownX = 1326.f, kRemoveX = 1360.f;
constexpr float kStepBox = 40.f, kMinusX = 808.f, kPlusX = 962.f, kValueCentre = 905.f;
constexpr float kSideX = 1430.f, kSideY = 192.f, kSideW = 440.f, kSideH = 684.f;
constexpr float kFooterY = 900.f, kFooterH = 60.f, kFooterGap = 20.f, kRightEdge = 1870.f;
constexpr float kStartW = 400.f;
constexpr std::size_t kTipWrap = 140, kSideWrap = 40, kMessageWrap = 36, kSideLines = 26;
constexpr int kFocusLighten = 25;
// The least room a button leaves either side of its label.
constexpr float kLabelPadding = 8.f;
constexpr int kFootersBefore = 4, kFootersMidRun = 3;
constexpr int kLabButtons = 4;   // Try, Copy, Paste and Coach, in the footer too
constexpr int kCoachButton = 3;  // the last of them

constexpr const char* kTipText =
    "Tip: the house default rules usually lose. Reorder them, add an idle helper for each role "
    "or a Complainer check, and keep lists short: every rule past 2 makes staff slower to "
    "decide.";
constexpr const char* kBeforeServiceNotes =
    "Rules lock when service starts. Press R (or Esc, then Edit rules) to pause and change them "
    "mid-service. Staff take the first rule that has a valid task, so order matters, and a long "
    "list can send them after low-value work. Each staff member also pauses to decide before "
    "every task: the longer the list, the longer the pause (shown on each tab). ";
// `word_wrap` turns the two leading line feeds into an empty line when this follows other text.
constexpr const char* kBeforeServiceSkills =
    "\n\nOnly the Bartender can make drinks; other roles work 50% slower outside their "
    "own job (x1.5).";

// Before the target: whose rules these are, since each restaurant keeps its own.
inline std::string rules_for_text(const std::string& restaurant) {
    return "These are your rules for " + restaurant + ". ";
}

// The first service's note in a restaurant whose rules were copied, short enough to read in
// passing; the editor says the whole of it.
inline std::string rules_copied_notice(const std::string& from) {
    return "First visit: your " + from + " rules came along.";
}

// The editor's note on a restaurant's first rules.
inline std::string rules_copied_text(const std::string& from, const std::string& here) {
    return "First visit to " + here + ": these rules are a copy of your " + from +
           " rules. Changes here stay with " + here + ".";
}

// The remainder of a negative number is negative in C++, hence the second step: for i = -1 and n =
// 4 it is -1, then 3, and 3 stays. `n` must be above zero, since a remainder by zero is undefined.
inline int wrap_index(int i, int n) { return ((i % n) + n) % n; }

// Only exactly 1 goes without the "s", so zero reads as a plural; the word must be one that takes
// a plain "s".
inline std::string plural(int n, const std::string& word) {
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

inline sf::Color lighter(const sf::Color& c) {
    const auto up = [](sf::Uint8 v) {
        // Added as int and capped before narrowing, because an 8-bit channel would wrap: 240 + 25
        // gives 255 here, not 9.
        return static_cast<sf::Uint8>(std::min(255, static_cast<int>(v) + kFocusLighten));
    };
    // Alpha is passed through, so a translucent fill stays as translucent when lightened.
    return {up(c.r), up(c.g), up(c.b), c.a};
}

// The same number the condition's text shows (num never overflows, even for a damaged value).
inline std::string value_text(const Rule& rule, const Condition& c) {
    std::string s = num(rule.value);
    // "30%" as the condition's text writes it; every other unit is a word after a space.
    if (c.unit && *c.unit) s += (std::string(c.unit) == "%" ? "" : " ") + std::string(c.unit);
    return s;
}

}  // namespace rule_editor
