// The gamepad's axes turned into on/off pad inputs, kept apart from the device so the
// thresholds can be checked without a pad plugged in.

#include "engine/input.h"

namespace {

// Each axis input turns on past `on` and, once on, stays on until the axis comes back to `off`
// or below, so a stick resting near the threshold does not flicker between on and off.
struct AxisRule {
    Input::Pad pad;
    float Input::PadReading::*axis;
    float sign;  // -1 for inputs on the negative side of their axis
    float on;
    float off;
};

constexpr float kPovOn = 50.f;
constexpr float kStickOn = 55.f;
constexpr float kStickOff = 33.f;
constexpr float kTriggerOn = 50.f;
constexpr float kTriggerOff = 30.000002f;  // the float just above 30

using R = Input::PadReading;
constexpr AxisRule kAxisRules[] = {
    {Input::PovYPlus, &R::pov_y, 1.f, kPovOn, kPovOn},
    {Input::PovYMinus, &R::pov_y, -1.f, kPovOn, kPovOn},
    {Input::PovXMinus, &R::pov_x, -1.f, kPovOn, kPovOn},
    {Input::PovXPlus, &R::pov_x, 1.f, kPovOn, kPovOn},
    {Input::StickUp, &R::y, -1.f, kStickOn, kStickOff},
    {Input::StickDown, &R::y, 1.f, kStickOn, kStickOff},
    {Input::StickLeft, &R::x, -1.f, kStickOn, kStickOff},
    {Input::StickRight, &R::x, 1.f, kStickOn, kStickOff},
    {Input::RightStickMinus, &R::w, -1.f, kStickOn, kStickOff},
    {Input::RightStickPlus, &R::w, 1.f, kStickOn, kStickOff},
    {Input::ZPlus, &R::z, 1.f, kTriggerOn, kTriggerOff},
    {Input::ZMinus, &R::z, -1.f, kTriggerOn, kTriggerOff},
};

}  // namespace

Input::PadInputs Input::pad_inputs(const PadReading& reading, const PadInputs& previous) {
    PadInputs now{};
    for (std::size_t b = 0; b < kPadButtons; ++b) now[b] = reading.buttons[b];
    for (const AxisRule& rule : kAxisRules) {
        const float value = reading.*rule.axis * rule.sign;
        now[rule.pad] = value > (previous[rule.pad] ? rule.off : rule.on);
    }
    return now;
}
