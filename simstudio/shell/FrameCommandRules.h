// The enable rules the main frame's menu items and tool-bar buttons share: the words they read and
// the rule of each command id that has one.
#pragma once

#include <cstdint>

struct FrameRuleWords {
    std::uint32_t run = 0;     // the running-job word
    std::uint32_t mode = 0;    // the interaction-mode word
    std::uint32_t batch = 0;   // non-zero while a batch run is active
    std::uint32_t product = 0; // the product-mode bits
    bool noRedraw = false;     // views not drawn during runs
    long channels = 1;         // channels of the machine definition
    std::uint32_t addInTypes = 0; // type bits of the loaded add-ins (0: none loaded)
    std::uint32_t loadWord = 0;
};

namespace FrameRules {

constexpr std::uint32_t kOutsideProgram = 0x80000000u; // an outside program the frame started runs

inline bool Idle(const FrameRuleWords& w) {
    return w.run < 0x10000 && w.mode < 0x10000 && w.batch == 0;
}
inline bool Quiet(const FrameRuleWords& w) {
    return w.run < 0x10000 && (w.mode & kOutsideProgram) == 0 && w.batch == 0;
}
inline bool Free(const FrameRuleWords& w) {
    return w.run < 0x10000 && (w.mode & kOutsideProgram) == 0;
}
inline bool Unlocked(const FrameRuleWords& w) {
    return (w.mode & kOutsideProgram) == 0;
}
inline bool Drawable(const FrameRuleWords& w) {
    return Unlocked(w) && !((w.run & 0x20000) && w.noRedraw);
}

// 1 enabled, 0 disabled, -1 when the command has no shared rule.
int SharedEnable(unsigned id, const FrameRuleWords& w);

} // namespace FrameRules
