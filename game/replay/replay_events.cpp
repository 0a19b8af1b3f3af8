// The events a recording notes, held to what the scene records: a pause comes from a running
// frame whose keys asked for it, the options open only from the pause menu, the rule editor from
// its key or from the pause menu, and a service resumes only by running another frame.

#include "game/replay/replay_events.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "game/service/manager_input.h"

namespace {

enum class Stands { Running, Paused, Editing };

bool is(const Replay::Event& e, const char* kind) { return e.kind == kind; }

bool known(const Replay::Event& e) {
    return is(e, replay_event::kPause) || is(e, replay_event::kEditor) ||
           is(e, replay_event::kOptions);
}

std::uint32_t float_bits(float f) {
    std::uint32_t b = 0;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// The Manager's input in force during one frame, read forward through the changes.
class InputsInForce {
public:
    explicit InputsInForce(const std::vector<Replay::InputChange>& changes) : changes_(changes) {}
    // The input of the frame before `frame`; none before the first frame ran.
    std::uint32_t before(std::uint64_t frame) {
        if (frame == 0) return 0;
        while (next_ < changes_.size() && changes_[next_].frame < frame) {
            bits_ = changes_[next_].bits;
            ++next_;
        }
        return bits_;
    }

private:
    const std::vector<Replay::InputChange>& changes_;
    std::size_t next_ = 0;
    std::uint32_t bits_ = 0;
};

// What is impossible about `e` with the service standing as it does, or null.
const char* impossible(const Replay::Event& e, Stands stands, std::uint32_t keys) {
    const bool running = stands == Stands::Running;
    if (is(e, replay_event::kPause)) {
        if (!running) return "a pause while paused";
        if ((keys & ManagerInput::kPause) == 0) return "a pause without its key";
        return nullptr;
    }
    if (is(e, replay_event::kEditor)) {
        if (stands == Stands::Editing) return "the rule editor twice";
        // A frame asking for both pauses: the pause menu comes first.
        if (running && (keys & ManagerInput::kPause) != 0)
            return "the rule editor before its frame's pause";
        if (running && (keys & ManagerInput::kEditRules) == 0)
            return "the rule editor without its key";
        return nullptr;
    }
    if (stands == Stands::Running) return "the options while running";
    if (stands == Stands::Editing) return "the options over the rule editor";
    return nullptr;
}

}  // namespace

std::string recorded_events_problem(const Replay& replay) {
    InputsInForce inputs(replay.inputs);
    Stands stands = Stands::Running;
    const Replay::Event* last = nullptr;
    std::size_t at_frame = 0;
    for (const Replay::Event& e : replay.events) {
        // Not echoed: the kind is the file's own text, of any length.
        if (!known(e)) return "an event entry is of an unknown kind";
        const bool same_frame = last != nullptr && e.frame == last->frame;
        if (e.frame > replay.frames.size() || !(e.time >= 0.f) || !std::isfinite(e.time) ||
            (last != nullptr && (e.frame < last->frame || e.time < last->time)) ||
            (same_frame && float_bits(e.time) != float_bits(last->time)))
            return "an event entry is out of order or range";
        if (!same_frame) {
            at_frame = 0;
            // A frame ran since the last event, so whatever was open had closed.
            stands = Stands::Running;
        }
        if (++at_frame > replay_event::kMaxPerFrame)
            return "more than " + std::to_string(replay_event::kMaxPerFrame) + " events at frame " +
                   std::to_string(e.frame);
        if (const char* why = impossible(e, stands, inputs.before(e.frame)))
            return "impossible events at frame " + std::to_string(e.frame) + " (" + why + ")";
        stands = is(e, replay_event::kPause)    ? Stands::Paused
                 : is(e, replay_event::kEditor) ? Stands::Editing
                                                : stands;
        last = &e;
    }
    return "";
}
