// The options panel's rows, texts and drawing.

#include "engine/renderer.h"
#include "game/common/text_size.h"
#include "game/common/view_size.h"
#include "game/display/palette.h"
#include "game/display/screen_text.h"
#include "game/ui/options_panel.h"

#include <algorithm>
#include <array>

namespace {

const sf::Color kPanel = palette::kPanel;
const sf::Color kSel = palette::kButton;
const sf::Color kHeader = palette::kPeach;
const sf::Color kLabel = palette::kMist;
const sf::Color kValue = palette::kGold;
const sf::Color kDim = palette::kStone;
const sf::Color kError = palette::kSalmon;
const sf::Color kOk = palette::kSage;
const sf::Color kCapturing(121, 85, 72);
const sf::Color kTrough = palette::kSlate;
const sf::Color kColumn(38, 50, 56, 160);
const sf::Color kBackdrop(0, 0, 0, 160);

constexpr float kViewW = kViewWidth;
constexpr float kViewH = kViewHeight;
constexpr float kCentreX = 960.f;

// Row tops: the display, sound and key sections, then reset and back.
constexpr float kResolutionY = 181.f;
constexpr float kMasterY = 379.f;
// Key rows step down from here by kRowPitch. Nine of them end at 539 + 8 * 38 = 843; a tenth would
// land on 881, the reset row, so more remappable keys than nine would mean moving kResetY and
// kBackY as well.
constexpr float kKeysY = 539.f;
constexpr float kResetY = 881.f;
constexpr float kBackY = 933.f;
// Two pixels more than kBarH, so the focus bar on one row stops short of the next.
constexpr float kRowPitch = 38.f;

constexpr float kPanelY = 35.f;
constexpr float kPanelBelowLastRow = 115.f;
constexpr float kTitleX = 300.f, kTitleY = 53.f;
constexpr unsigned kTitleSize = 40;
// A heading's top is this far above its section's first row: DISPLAY lands at 181 - 38 = 143.
constexpr float kHeadingX = 300.f, kHeadingAbove = 38.f;
constexpr unsigned kHeadingSize = 20;
constexpr float kBarX = 300.f, kBarW = 820.f, kBarH = 36.f;
constexpr float kLabelX = 320.f, kValueX = 700.f, kTextDown = 6.f;
constexpr unsigned kRowSize = 22;
constexpr float kFullVolume = 100.f;
// The trough runs from 700 to 940, which leaves 20 pixels before the number at 960.
constexpr float kVolumeW = 240.f, kVolumeH = 14.f, kVolumeDown = 13.f, kVolumeNumberX = 960.f;
constexpr float kColumnX = 1140.f, kColumnY = 133.f, kColumnH = 520.f;
constexpr float kColumnMargin = 900.f;  // the panel's width less the column's
constexpr float kColumnTextX = 1160.f, kColumnTextY = 143.f, kColumnPitch = 29.f;
constexpr unsigned kColumnSize = kLeastTextSize;
constexpr float kMessageX = 320.f, kMessageBelow = 52.f;
constexpr unsigned kMessageSize = 20;
constexpr float kHelpBelow = 88.f;
constexpr unsigned kHelpSize = kLeastTextSize;

constexpr const char* kHelp =
    "Up/Down choose . Left/Right change . Enter set/apply . Esc back (saves)\n"
    "mouse: click, right-click, wheel . pad: D-pad, A, B";

struct Heading {
    const char* text;
    float first_row_y;
};
// Uses the same constants as build_rows, so moving a section's first row moves its heading with
// it.
constexpr Heading kHeadings[] = {
    {"DISPLAY", kResolutionY},
    {"SOUND", kMasterY},
    {"CONTROLS (keyboard: primary key of each action)", kKeysY},
};

// The spaces line the descriptions up in the fixed-width font.
constexpr std::array<const char*, 15> kColumnLines = {
    "CONTROLLER (Xbox layout, fixed)",
    "Left stick / D-pad   move, menus",
    "A                    interact / confirm",
    "X                    calm group",
    "B                    back / cancel",
    "Menu                 pause",
    "LB / RB              rule editor tabs",
    "Y / View             add / remove rule",
    "LT / RT              change a value",
    "",
    "FIXED KEYS",
    "Esc                  pause / back",
    "Arrow keys           move, menus",
    "Enter / Space        confirm",
    "Backspace            back",
};
// Index of "FIXED KEYS" in kColumnLines, which build_controller_column draws as a heading. It has
// to follow when a line is added or removed above that entry.
constexpr std::size_t kFixedKeysLine = 10;

std::string resolution_text(const DisplaySettings& d) {
    return std::to_string(d.width) + " x " + std::to_string(d.height);
}

// arrow_at finds the clickable parts from the lengths of these two strings, so each must keep its
// arrow on the outer side and its spaces towards the value.
const std::string kLeftArrow = "<  ";
const std::string kRightArrow = "  >";
// Clicks this far outside the arrows still count as on them.
constexpr float kArrowSlack = 12.f;

std::string arrows(const std::string& s) { return kLeftArrow + s + kRightArrow; }

// The kinds whose value_text goes through arrows(). The two must agree, because arrow_at counts
// characters as if the arrows were there.
bool has_arrows(int kind) {
    return kind == OptionsPanel::Resolution || kind == OptionsPanel::WindowMode ||
           kind == OptionsPanel::VSync;
}

// Keys that stay bound beside the remappable primary key, named after it on screen.
const char* also_bound(Input::Action action) {
    switch (action) {
        case Input::Up:
            return "  (also Up arrow)";
        case Input::Down:
            return "  (also Down arrow)";
        case Input::Left:
            return "  (also Left arrow)";
        case Input::Right:
            return "  (also Right arrow)";
        case Input::Interact:
            return "  (also Enter)";
        default:
            return "";
    }
}

}  // namespace

// Fills rows from top to bottom. A row's position in the vector is the number that focus,
// capture_row, label_text and value_text work with. Back must stay last, since the panel's height,
// the message and the help are all placed from rows.back().
void OptionsPanel::build_rows() {
    rows.clear();
    const float display_rows[] = {kResolutionY, kResolutionY + kRowPitch,
                                  kResolutionY + 2 * kRowPitch, kResolutionY + 3 * kRowPitch};
    // The row kind itself indexes display_rows, so the four display kinds must have the values 0
    // to 3.
    for (int k = Resolution; k <= ApplyDisplay; ++k) rows.push_back({k, -1, display_rows[k]});
    for (int k = Master; k <= Music; ++k) {
        rows.push_back({k, -1, kMasterY + static_cast<float>(k - Master) * kRowPitch});
    }
    // Key rows alone carry an index, which picks the entry in both Options::remappable() and
    // edit.keys; the other rows hold -1.
    for (std::size_t i = 0; i < Options::kRemappable; ++i) {
        rows.push_back({Key, static_cast<int>(i), kKeysY + static_cast<float>(i) * kRowPitch});
    }
    rows.push_back({ResetControls, -1, kResetY});
    rows.push_back({Back, -1, kBackY});
}

std::string OptionsPanel::label_text(int row) const {
    const Row* r = row_ptr(row);
    if (!r) return "";
    switch (r->kind) {
        case Resolution:
            return "Resolution";
        case WindowMode:
            return "Window mode";
        case VSync:
            return "VSync";
        case ApplyDisplay:
            return display_pending() ? "> Apply display (changes not applied yet)"
                                     : "> Apply display";
        case Master:
            return "Master volume";
        case Effects:
            return "Effects";
        case Music:
            return "Music (jingles)";
        case Key:
            return Options::remappable()[static_cast<std::size_t>(r->index)].label;
        case ResetControls:
            return "> Reset controls to default";
        default:
            // Back is the one kind in rows left for this case.
            return in_service ? "> Back to the pause menu (saves)" : "> Back to the menu (saves)";
    }
}

// Gives an empty string for the rows that only act (apply, reset, back), which build_row takes to
// mean that there is no value to draw.
std::string OptionsPanel::value_text(int row) const {
    const Row* r = row_ptr(row);
    if (!r) return "";
    switch (r->kind) {
        case Resolution:
            return arrows(resolution_text(edit.display()));
        case WindowMode:
            return arrows(window_mode_name(edit.window));
        case VSync:
            return arrows(edit.vsync ? "On" : "Off");
        case Master:
            return std::to_string(edit.master);
        case Effects:
            return std::to_string(edit.effects);
        case Music:
            return std::to_string(edit.music);
        case Key: {
            if (capture != NotCapturing && capture_row == row) return "press a key...";
            const auto i = static_cast<std::size_t>(r->index);
            return Input::key_name(edit.keys[i]) + also_bound(Options::remappable()[i].action);
        }
        default:
            return "";
    }
}

// Tells which arrow of the row's value p is on: -1 for the left, +1 for the right, 0 for neither.
// It rebuilds the text with the position and size build_row gives it and measures that, so the two
// calls must stay alike. Only p.x is tested: the caller must already know that p.y lies on this
// row.
int OptionsPanel::arrow_at(int row, sf::Vector2f p) const {
    const Row* r = row_ptr(row);
    if (!r || !font || !has_arrows(r->kind)) return 0;
    const std::string value = value_text(row);
    const sf::Text text = make_text(value, kValueX, r->y + kTextDown, kRowSize, kValue);
    // Each arrow takes its glyph and the space beside it, so the gap between counts as one.
    const float left_end = text.findCharacterPos(kLeftArrow.size() - 1).x;
    // For "<  On  >", eight characters long, the left part ends where character 2 starts, and the
    // right part runs from character 6 to position 8, the end of the string. Each arrow so keeps
    // one of its two spaces, and the other space belongs to the value in the middle.
    const float right_start = text.findCharacterPos(value.size() - kRightArrow.size() + 1).x;
    const float right_end = text.findCharacterPos(value.size()).x;
    if (p.x >= kValueX - kArrowSlack && p.x < left_end) return -1;
    if (p.x >= right_start && p.x < right_end + kArrowSlack) return +1;
    return 0;
}

// ---- drawing ----------------------------------------------------------------------------------

sf::Text OptionsPanel::make_text(const std::string& s, float x, float y, unsigned size,
                                 const sf::Color& colour, bool bold) const {
    // Dereferences font, so it must be set by now; arrow_at, build_still and refresh return early
    // when it is null.
    sf::Text t = screen_text(*font, s, size, colour, bold);
    t.setPosition(x, y);
    return t;
}

// Builds the shapes that do not depend on the focus, the edited settings or the message; refresh
// builds the others. Rows must be filled first: with none, both return without building, as the
// frame and the help read rows.back().
void OptionsPanel::build_still() {
    if (!font || rows.empty()) return;
    build_frame();
    build_headings();
    build_controller_column();
    build_help();
}

// Rebuilds the focus bar, every row and the message from the current state. The four lists are
// emptied together because build_row and build_volume_bar only append to them.
void OptionsPanel::refresh() {
    if (!font || rows.empty()) return;
    build_focus_bar();
    labels.clear();
    values.clear();
    bar_backs.clear();
    bar_fills.clear();
    for (const Row& r : rows) build_row(r);
    build_message();
}

void OptionsPanel::build_frame() {
    backdrop.setSize({kViewW, kViewH});
    backdrop.setFillColor(kBackdrop);
    panel_box.setPosition(left, kPanelY);
    panel_box.setSize({width, rows.back().y + kPanelBelowLastRow});
    panel_box.setFillColor(kPanel);
    title = make_text(in_service ? "Options  (service paused)" : "Options", kTitleX, kTitleY,
                      kTitleSize, sf::Color::White, true);
}

void OptionsPanel::build_focus_bar() {
    // An out-of-range focus is drawn on the nearest real row without changing focus itself. The
    // upper bound would be -1 with no rows, a case refresh has already turned away.
    const int f = std::clamp(focus, 0, static_cast<int>(rows.size()) - 1);
    focus_bar.setPosition(kBarX, rows[static_cast<std::size_t>(f)].y);
    focus_bar.setSize({kBarW, kBarH});
    focus_bar.setFillColor(capture != NotCapturing ? kCapturing : kSel);
}

void OptionsPanel::build_headings() {
    headings.clear();
    for (const Heading& h : kHeadings) {
        headings.push_back(make_text(h.text, kHeadingX, h.first_row_y - kHeadingAbove, kHeadingSize,
                                     kHeader, true));
    }
}

void OptionsPanel::build_row(const Row& r) {
    // The index comes from the address of r, so r has to be the element inside rows and not a copy
    // of it.
    const int index = static_cast<int>(&r - rows.data());
    sf::Color ink = kLabel;
    if (r.kind == ApplyDisplay) ink = display_pending() ? kValue : kOk;
    if (r.kind == ResetControls || r.kind == Back) ink = kOk;
    labels.push_back(make_text(label_text(index), kLabelX, r.y + kTextDown, kRowSize, ink));
    const std::string value = value_text(index);
    if (r.kind == Master || r.kind == Effects || r.kind == Music) {
        const int volume = r.kind == Master    ? edit.master
                           : r.kind == Effects ? edit.effects
                                               : edit.music;
        build_volume_bar(r, volume);
        values.push_back(make_text(value, kVolumeNumberX, r.y + kTextDown, kRowSize, kValue));
    } else if (!value.empty()) {
        // Rows without a value add nothing here, so values is shorter than labels and one index
        // can mean different rows in the two lists.
        values.push_back(make_text(value, kValueX, r.y + kTextDown, kRowSize, kValue));
    }
}

// The trough and the filled part; the number goes to the right of it.
void OptionsPanel::build_volume_bar(const Row& r, int volume) {
    sf::RectangleShape back({kVolumeW, kVolumeH});
    back.setPosition(kValueX, r.y + kVolumeDown);
    back.setFillColor(kTrough);
    bar_backs.push_back(back);
    // The filled width is the volume's share of the trough: 50 gives 50 * 240 / 100 = 120 pixels
    // and 0 gives no visible bar. A volume above 100 would run past the trough.
    sf::RectangleShape fill({static_cast<float>(volume) * kVolumeW / kFullVolume, kVolumeH});
    fill.setPosition(kValueX, r.y + kVolumeDown);
    fill.setFillColor(kValue);
    bar_fills.push_back(fill);
}

void OptionsPanel::build_controller_column() {
    column_box.setPosition(kColumnX, kColumnY);
    column_box.setSize({width - kColumnMargin, kColumnH});
    column_box.setFillColor(kColumn);
    column_lines.clear();
    for (std::size_t k = 0; k < kColumnLines.size(); ++k) {
        const bool heading = k == 0 || k == kFixedKeysLine;
        column_lines.push_back(make_text(kColumnLines[k], kColumnTextX,
                                         kColumnTextY + kColumnPitch * static_cast<float>(k),
                                         kColumnSize, heading ? kHeader : kLabel, heading));
    }
}

void OptionsPanel::build_message() {
    message_text = make_text(message, kMessageX, rows.back().y + kMessageBelow, kMessageSize,
                             message_is_error ? kError : kOk);
}

void OptionsPanel::build_help() {
    const float last = rows.back().y;
    help_text = make_text(kHelp, 0.f, last + kHelpBelow, kHelpSize, kDim);
    // The text was made at x 0 only as a start; its real place is centred on kCentreX.
    centre_text_on(help_text, kCentreX, last + kHelpBelow);
}

// Queues the whole panel from back to front: the focus bar before the text that sits on it, the
// troughs before their fills. still_layers and render_changing divide these same shapes between
// them, so a shape added here needs a place in one of those as well.
void OptionsPanel::render() {
    if (in_service) Renderer::queue(&backdrop);
    Renderer::queue(&panel_box);
    Renderer::queue(&title);
    for (auto& t : headings) Renderer::queue(&t);
    Renderer::queue(&focus_bar);
    for (auto& t : labels) Renderer::queue(&t);
    for (auto& s : bar_backs) Renderer::queue(&s);
    for (auto& s : bar_fills) Renderer::queue(&s);
    for (auto& t : values) Renderer::queue(&t);
    Renderer::queue(&column_box);
    for (auto& t : column_lines) Renderer::queue(&t);
    Renderer::queue(&message_text);
    Renderer::queue(&help_text);
}

// The pointers lead to members of the panel and to elements of headings and column_lines. They
// hold only while the panel stays where it is and build_still is not run again, since that refills
// both vectors. Whether the backdrop is among them is settled by in_service at the time of the
// call.
std::vector<const sf::Drawable*> OptionsPanel::still_layers() const {
    std::vector<const sf::Drawable*> layers;
    if (in_service) layers.push_back(&backdrop);
    layers.push_back(&panel_box);
    layers.push_back(&title);
    for (const auto& t : headings) layers.push_back(&t);
    layers.push_back(&column_box);
    for (const auto& t : column_lines) layers.push_back(&t);
    layers.push_back(&help_text);
    return layers;
}

// Over the still layers, which these never overlap: the focus bar and the rows stay clear of
// the headings and the controller column, the message ends above the help.
void OptionsPanel::render_changing() {
    Renderer::queue(&focus_bar);
    for (auto& t : labels) Renderer::queue(&t);
    for (auto& s : bar_backs) Renderer::queue(&s);
    for (auto& s : bar_fills) Renderer::queue(&s);
    for (auto& t : values) Renderer::queue(&t);
    Renderer::queue(&message_text);
}
