// The service and its recordings: where the player's input is read for a running frame, the
// recording of a live service, and the watching of a recorded one.

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>

#include <memory>
#include <string>
#include <utility>

#include "engine/game_system.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "game/common/text_format.h"
#include "game/display/floor_decor.h"
#include "game/display/frozen_floor.h"
#include "game/display/hud_text.h"
#include "game/display/inspect_panel.h"
#include "game/display/palette.h"
#include "game/display/service_display.h"
#include "game/play/pause_menu.h"
#include "game/play/service_scene.h"
#include "game/replay/replay_events.h"
#include "game/replay/replay_player.h"
#include "game/replay/replay_recorder.h"
#include "game/screens_common/play_settings.h"
#include "game/screens_common/screens.h"
#include "game/ui/first_service_overlay.h"
#include "game/ui/options_panel.h"
#include "game/ui/rule_editor_panel.h"

namespace {

// The banner shares its spot with the live scene's start and resume lines, so a replay's notes
// appear where a player expects them.
const sf::Vector2f kBannerPosition(960.f, 150.f);
const sf::Color kBannerColour = palette::kSalmon;
const sf::Color kEventColour(250, 220, 140);
constexpr float kEventSeconds = 2.f;
constexpr unsigned kEventSize = 24;
// The banner takes the inspect panel's look: a dark plate with a grey-blue edge.
const sf::Vector2f kTagPosition(960.f, 990.f);
const sf::Color kTagInk = palette::kMist;
const sf::Color kTagBack(20, 24, 28, 235);
const sf::Color kTagEdge = palette::kPewter;
constexpr float kTagEdgeThickness = 2.f;
constexpr unsigned kTagSize = 18;
constexpr float kTagPad = 8.f;

// Gives the banner line for a recorded event. A kind with no sentence of its own is not dropped:
// it is shown by its raw name after "The player: ".
std::string event_text(const std::string& kind) {
    if (kind == replay_event::kPause) return "The player paused here";
    if (kind == replay_event::kEditor) return "The player opened the rule editor";
    if (kind == replay_event::kOptions) return "The player opened the options";
    return "The player: " + kind;
}

}  // namespace

// The line along the bottom of a watched replay: what is shown and the keys that steer it.
class ReplayBanner {
public:
    // Sets only the look, which stays the same. The wording, sizes and positions wait for the
    // first queue(), as they depend on the player's speed and hold.
    explicit ReplayBanner(const sf::Font& font) : text_("", font, kTagSize) {
        text_.setFillColor(kTagInk);
        back_.setFillColor(kTagBack);
        back_.setOutlineColor(kTagEdge);
        back_.setOutlineThickness(kTagEdgeThickness);
    }

    void queue(const ReplayPlayer& player) {
        const std::string line = hud::replay_banner_text(player.speed(), player.held());
        // Layout is redone only when the wording changes, that is when the speed or the hold does.
        // shown_ starts empty, so the first line with text in it is laid out.
        if (line != shown_) {
            shown_ = line;
            text_.setString(line);
            // Local bounds need not begin at zero, so their offset goes into the origin; without
            // it the text would sit off the plate's centre. Bounds of left 2, top 6, width 200 and
            // height 14 give the origin (102, 13) and a plate of 216 by 30, which is kTagPad on
            // each side.
            const sf::FloatRect b = text_.getLocalBounds();
            text_.setOrigin(b.left + b.width / 2.f, b.top + b.height / 2.f);
            text_.setPosition(kTagPosition);
            back_.setSize({b.width + 2.f * kTagPad, b.height + 2.f * kTagPad});
            back_.setOrigin(back_.getSize() / 2.f);
            back_.setPosition(kTagPosition);
        }
        // The plate is queued first so that the text lies over it. The queue takes addresses,
        // which is why both shapes are members and not locals.
        Renderer::queue(&back_);
        Renderer::queue(&text_);
    }

private:
    sf::Text text_;
    sf::RectangleShape back_;
    std::string shown_;
};

// The argument has been moved from by the time debug_ is set, so its value is read from the member
// screens_. That works because screens_ is declared before debug_ in the class.
ServiceScene::ServiceScene(Screens screens)
    : screens_(std::move(screens)), debug_(screens_.play->start_debug) {}

ServiceScene::ServiceScene(Screens screens, std::unique_ptr<ReplayPlayer> player)
    : screens_(std::move(screens)),
      debug_(screens_.play->start_debug),
      replay_(std::move(player)) {}

// The panels', the drawing modules' and the recordings' types are complete only here.
ServiceScene::~ServiceScene() = default;

// Commands come in two sorts: the first four hold for the frame in which the key goes down, the
// four directions for as long as it is held. A lost window focus arrives here as an ordinary
// kPause through should_pause(), so it is recorded and played back like the key.
ManagerInput ServiceScene::read_live_input() const {
    ManagerInput input;
    input.set(ManagerInput::kPause, should_pause());
    input.set(ManagerInput::kEditRules, Input::was_pressed(Input::EditRules));
    input.set(ManagerInput::kInteract, Input::was_pressed(Input::Interact));
    input.set(ManagerInput::kCalm, Input::was_pressed(Input::Calm));
    // A scene driven without a window (tests) has no keyboard: only a window's keys can be held.
    const bool window = Renderer::has_window();
    input.set(ManagerInput::kUp, window && Input::is_down(Input::Up));
    input.set(ManagerInput::kDown, window && Input::is_down(Input::Down));
    input.set(ManagerInput::kLeft, window && Input::is_down(Input::Left));
    input.set(ManagerInput::kRight, window && Input::is_down(Input::Right));
    return input;
}

// Needs config_, so load() calls it after choosing one. With recording off, or while a recording
// is being watched, recorder_ stays null, and the code that uses it tests for that.
void ServiceScene::start_recording() {
    recorder_.reset();
    recording_problem_.clear();
    if (!screens_.play->record_replays || replay_) return;
    recorder_ = std::make_unique<ServiceRecorder>();
    recorder_->start(config_);
}

// May be called again at no cost: a finished recorder gives an empty name. It reads the service,
// so unload() has to call it before letting the service go.
std::string ServiceScene::finish_recording() {
    if (!recorder_ || recorder_->finished() || !service_) return "";
    return recorder_->finish(*service_, recording_problem_);
}

void ServiceScene::rules_changed() {
    if (display_)
        display_->note(kBannerPosition, "Rules updated. Service resumes.", kBannerColour,
                       kEventSeconds, kEventSize);
}

void ServiceScene::recorded_event(const std::string& kind) {
    if (display_)
        display_->note(kBannerPosition, event_text(kind), kEventColour, kEventSeconds, kEventSize);
}

// Pause and Back both leave, as a watched recording has no pause menu to open; holding it is done
// with Confirm or Space.
ServiceScene::WatchFrame ServiceScene::read_watch_frame() {
    WatchFrame f;
    f.leave = Input::was_pressed(Input::Pause) || Input::was_pressed(Input::Back);
    f.confirm = Input::was_pressed(Input::Confirm);
    f.key = Input::last_key_pressed();
    return f;
}

void ServiceScene::update_watching() { update_watching(read_watch_frame()); }

// One frame of watching: the keys are applied first, then the recording is played on, so a new
// speed or hold already counts in the same frame. Leaving comes before all of it and plays nothing
// more.
void ServiceScene::update_watching(const WatchFrame& frame) {
    if (frame.leave) {
        Log::info(mid_run_stamp(service_->floor().time) + " replay left");
        leave_watching();
        return;
    }
    // One test for both keys, so a Confirm that is itself bound to Space toggles once and not
    // twice, which would cancel out.
    if (frame.confirm || frame.key == sf::Keyboard::Space) replay_->toggle_hold();
    const int key = static_cast<int>(frame.key);
    for (std::size_t i = 0; i < ReplayPlayer::kSpeeds.size(); ++i) {
        // The digit keys follow one another in SFML's enumeration, on the main row and on the
        // number pad alike. Num3 matches at i = 2 and picks the third speed. Unknown, the value
        // when no key was pressed, lies below them all and matches nothing.
        if (key == sf::Keyboard::Num1 + static_cast<int>(i) ||
            key == sf::Keyboard::Numpad1 + static_cast<int>(i))
            replay_->set_speed_index(i);
    }
    // The panel only reads the service, so it may follow the keys and the mouse while watching.
    if (inspect_) inspect_->update(*service_, read_inspect_frame());
    // The scene passes itself as the show, so rules_changed() and recorded_event() are the way the
    // recording's events reach the banner. The speed and hold are handed to the display
    // afterwards.
    replay_->watch(*service_, *this);
    if (display_) display_->show_replay(replay_->speed(), replay_->held());
    // Checked after the playback, which may have ended the service in this very frame. What
    // follows is for a recording that ran out while its service was still going.
    if (service_->has_ended() || !replay_->over()) return;
    Log::info(mid_run_stamp(service_->floor().time) + " replay over (" +
              replay_->replay().summary.reason + ")");
    show_unfinished_results();
}

void ServiceScene::set_leave_to(std::function<std::shared_ptr<Scene>()> leave_to) {
    leave_to_ = std::move(leave_to);
}

// leave_to_ is called at the moment of leaving, so the scene it gives is asked for then and not
// when the replay starts.
std::shared_ptr<Scene> ServiceScene::scene_to_leave_to() const {
    if (leave_to_) return leave_to_();
    return screens_.high_scores();
}

void ServiceScene::leave_watching() { GameSystem::change_scene(scene_to_leave_to()); }

void ServiceScene::queue_replay_banner() {
    if (!replay_) return;
    // Made on the first drawn frame of a replay, when load() has already filled font_. The text
    // keeps referring to that font, which outlives the banner because it is declared before it.
    if (!replay_banner_) replay_banner_ = std::make_unique<ReplayBanner>(font_);
    replay_banner_->queue(*replay_);
}
