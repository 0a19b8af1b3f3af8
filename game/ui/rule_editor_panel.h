#pragma once

#include "game/rules/rules.h"
#include "game/screens_common/play_settings.h"
#include "game/ui/coach_panel.h"
#include "game/ui/hit_target.h"
#include "game/ui/rule_lab_panel.h"

#include <SFML/Graphics/ConvexShape.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/System/Vector2.hpp>

#include <array>
#include <map>
#include <string>
#include <vector>

// The staff rule editor: one tab per staff role, one row per rule. It edits the live rule book in
// place, so every change is in force at once; leaving only validates and saves. The panel is a
// self-contained screen: its own scene shows it before service, the paused service embeds it.
//
// Every command is a public method so input of any kind (keys, pad, mouse, tests) maps onto the
// same few operations.
class RuleEditorPanel {
public:
    enum Mode : int { BeforeService = 0, MidRun = 1 };
    // The outcome of a frame.
    enum Result : int { Stay = 0, StartService = 1, BackToMenu = 2 };
    enum class Hit : int {
        Tab = 1,
        Switch,
        Condition,
        Action,
        Value,
        Minus,
        Plus,
        MoveUp,
        MoveDown,
        Remove,
        Footer
    };

    using HitBox = HitTarget<Hit>;

    // The pointer during one frame, in view units; `wheel` is positive upwards.
    struct MouseFrame {
        sf::Vector2f position;
        bool moved = false;
        bool left = false;
        bool right = false;
        float wheel = 0.f;
    };

    // What the editor needs of one frame's input, the coach's and the lab's parts included;
    // `update` reads it from Input, tests build it. `*_shift`: pressed with Shift held.
    struct Frame {
        CoachPanel::Frame coach;
        RuleLabPanel::Frame lab;
        bool cancel = false;
        bool edit_rules = false;
        bool next_role = false;
        bool next_role_shift = false;
        bool prev_role = false;
        bool up = false;
        bool up_shift = false;
        bool down = false;
        bool down_shift = false;
        bool move_up = false;
        bool move_down = false;
        bool increase = false;
        bool decrease = false;
        bool confirm = false;
        bool toggle = false;
        bool add = false;
        bool remove = false;
        bool reset = false;
        bool in_view = false;  // whether `mouse` holds anything
        MouseFrame mouse;
    };

    static constexpr int kTabs = 4;
    static constexpr int kColumns = 4;

    // `play`: the target in force, which the notes name, and the lab's and the coach's settings.
    void load(const sf::Font& font, Mode mode, const PlaySettings& play);
    // A restaurant first opened starts from the rules of the one left: the first editor to open
    // there says whose they are, once, and `play` forgets it.
    void tell_rules_copied(PlaySettings& play);
    int update();
    int update(const Frame& frame);
    static Frame read_frame();
    void render();
    // The lab's and the coach's boxes and screens, which change on their own over the still
    // editor.
    void render_changing();
    // What `render` queues, in the same order; valid until the next `build`.
    std::vector<const sf::Drawable*> layers() const;
    // Goes up whenever a build changes how the screen looks. The screen is rebuilt every frame,
    // but most frames rebuild it exactly as it was.
    int looks_version() const { return looks_version_; }

    RuleSet& rules();
    Role role() const;
    int rule_count() const;
    bool has_value(int row) const;

    // Commands: each works on the shown role's rule set and no other.
    void add_rule();
    void remove_rule(int row);
    void move_rule(int row, int delta);
    void toggle_rule(int row);
    void cycle_condition(int row, int direction);
    void cycle_action(int row, int direction);
    void step_value(int row, int direction);
    void change_field(int row, int column, int direction);
    void reset_role();
    void set_role(int tab);
    void next_column(int direction);
    int press_footer(int id);
    int footer_id(int index) const;
    int footer_count() const;
    // Moves the footer's focus along its buttons as they stand, the lab's among them.
    void step_footer(int delta);
    void press_lab_button();
    bool commit();
    void clamp_focus();

    void apply_mouse(const MouseFrame& mouse, Result& result);
    // The target under a point, searched from the last added; null when there is none.
    const HitBox* hit_at(sf::Vector2f point) const;
    void build();

    const sf::Font* font = nullptr;
    Mode mode = BeforeService;
    std::string evidence;
    std::array<std::map<std::string, int>, kTabs> fired;
    int tab = 0;
    int row = 0;
    int column = 1;
    int footer = 0;
    // The rule lab's footer button with the focus (0 Try, 1 Copy, 2 Paste, 3 Coach), -1 when an
    // editor button has it; the lab's buttons stand between the left buttons and the start button.
    int lab_focus = -1;
    std::string message;
    bool message_is_error = false;
    // The last commit could not write rules.json; `message` says so.
    bool save_failed = false;
    std::vector<sf::RectangleShape> rects;
    std::vector<sf::ConvexShape> triangles;
    std::vector<sf::Text> texts;
    std::vector<HitBox> hits;
    // The rule lab and the clipboard buttons; it takes the frame while a trial runs or shows.
    RuleLabPanel lab;
    // The rule coach; like the lab, it takes the frame while it searches or shows proposals.
    CoachPanel coach;

private:
    void note_looks();
    // The settings the editor was opened with; they do not change while it is up.
    PlaySettings play_;
    // Every drawn part's place, shape, colours and text, as raw bytes, from the last build.
    std::string looks_;
    int looks_version_ = 0;

    bool valid_row(int r) const;
    Rule* rule_at(int r);
    void set_message(const std::string& text, bool is_error);

    int update_frame(const Frame& frame);
    // True when the coach took the frame.
    bool update_coach(const CoachPanel::Frame& frame);
    // Keyboard and pad, one step of the frame each.
    int handle_leaving();
    void handle_tabs(const Frame& frame);
    void handle_rows(const Frame& frame);
    void handle_move_keys(const Frame& frame);
    int handle_change_keys(const Frame& frame);
    void handle_shortcuts(const Frame& frame);
    void hover(const HitBox& target, float wheel);
    int click(const HitBox& target, int direction, bool left);

    // Drawing, one part of the screen each.
    void build_header();
    void build_tab(int i);
    void build_decision_strip();
    void build_tip();
    void build_headings();
    void build_row(int r);
    void build_switch(const Rule& rule, float y, int r);
    void build_condition_cell(const Rule& rule, float y, int r, const sf::Color& ink);
    void build_value_cell(const Rule& rule, float y, int r, const sf::Color& ink);
    void build_action_cell(const Rule& rule, float y, int r, const sf::Color& ink);
    void build_row_buttons(float y, int r);
    void build_side_panel();
    void build_message();
    // The message as the side panel shows it, and where its first line stands.
    std::vector<std::string> message_lines() const;
    float message_top() const;
    void build_footer();
    void build_footer_button(int index, float x, float w, const std::string& label);
    void build_help();

    sf::RectangleShape& add_rect(float x, float y, float w, float h, const sf::Color& fill);
    sf::Text& add_text(const std::string& s, float x, float y, unsigned size,
                       const sf::Color& colour, bool bold = false);
    void add_triangle(sf::Vector2f a, sf::Vector2f b, sf::Vector2f c, const sf::Color& colour);
    void add_hit(float x, float y, float w, float h, Hit kind, int r, int index);
};
