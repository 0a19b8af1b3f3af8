#pragma once

#include <cstdint>

// What the player asked of the service in one running frame. The service reads the player only
// through this, so a recorded run feeds it exactly the values the live one did.
struct ManagerInput {
    enum Bit : std::uint32_t {
        kUp = 1u << 0,
        kDown = 1u << 1,
        kLeft = 1u << 2,
        kRight = 1u << 3,
        kInteract = 1u << 4,
        kCalm = 1u << 5,
        kPause = 1u << 6,
        kEditRules = 1u << 7,
    };
    // Held keys last over frames; the others are presses of this frame.
    static constexpr std::uint32_t kHeldBits = kUp | kDown | kLeft | kRight;
    static constexpr std::uint32_t kAllBits = 0xffu;

    std::uint32_t bits = 0;

    bool has(Bit b) const { return (bits & b) != 0; }
    void set(Bit b, bool on) { bits = on ? (bits | b) : (bits & ~static_cast<std::uint32_t>(b)); }
    // The frame's work went to opening the pause menu or the editor, not to the floor.
    bool stops_service() const { return has(kPause) || has(kEditRules); }
};
