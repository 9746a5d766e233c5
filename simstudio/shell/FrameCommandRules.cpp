/*
 * Decides whether a frame command is enabled from its id and the current state words. SharedEnable
 * goes down the id groups and the first match gives the answer, most of them by one of the
 * header's state tests, often narrowed by the product bits. An id that matches no group falls
 * through to -1, which callers must keep apart from 0, disabled.
 */
#include "simstudio/shell/FrameCommandRules.h"

#include <algorithm>
#include <initializer_list>

namespace FrameRules {

namespace {

bool In(unsigned id, std::initializer_list<unsigned> ids) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// P has no bit outside `allowed`.
bool OnlyBits(std::uint32_t p, std::uint32_t allowed) {
    // No bits at all also passes: with 0x34 allowed, 0 and 0x14 pass, 0x15 does not.
    return (p & ~allowed) == 0;
}

} // namespace

int SharedEnable(unsigned id, const FrameRuleWords& w) {
    const std::uint32_t p = w.product;
    if (In(id, {2240, 2260, 32804, 32805, 32806, 32807, 32809, 32810, 32811, 32812, 32825, 32826, 32827, 32829,
                32837, 32856, 32871, 32872, 32877, 32920, 32988, 32994, 33121, 33122, 33137, 33210, 33306, 33318,
                33086, 33087}))
        return Idle(w);
    // The program-number pane's menu: the application's rule for commands.
    if (In(id, {33114, 33115})) return Idle(w);
    // Unlike Idle, Quiet refuses only the top mode bit: with mode 0x20000 these stay enabled while
    // the Idle group is off.
    if (In(id, {126, 131, 33014, 32974, 32924, 33171, 32855, 32979, 33158, 33159, 32980, 32981, 33173}))
        return Quiet(w);
    // Free has no batch test, so these commands stay available in a batch run.
    if (In(id, {193, 197, 199, 133, 149, 209, 33257}) || (id >= 33098 && id <= 33107)) return Free(w);
    if (id == 32824) return Quiet(w) && (p & 0x1) == 0;
    if (id == 204) return Quiet(w) && (p & (0x4 | 0x8)) == 0;
    if (In(id, {32813, 32815, 32816, 32999})) return Idle(w) && (p & 0x4) == 0;
    if (In(id, {33000, 33002, 32985})) return Idle(w) && (p == 0 || p == 0x1);
    if (id == 32823) return Idle(w) && (p == 0 || p == 0x8);
    // Saving a stock is open to batch runs too; only a busy frame and the stock-less TOOL refuse.
    if (id == 32814) return w.run < 0x10000 && w.mode < 0x10000 && (p & 0x4) == 0;
    if (In(id, {32817, 33225})) return Idle(w) && (p & (0x4 | 0x8)) == 0;
    if (id == 33212) return Idle(w) && OnlyBits(p, 0x4 | 0x10 | 0x20);
    if (id == 32819) return Idle(w) && OnlyBits(p, 0x8 | 0x10 | 0x20);
    if (id == 32818) return Idle(w) && OnlyBits(p, 0x1);
    // Up to 3 means only bits 0x1 and 0x2 may be set, alone or together.
    if (id == 32820) return Idle(w) && p <= 3;
    if (In(id, {33123, 33124})) return Idle(w) && (p & 0x20) == 0;
    if (In(id, {32882, 32883, 32885})) return Unlocked(w);
    // The two masks differ in bit 0x01000000: that run bit disables 32831 but not 32832, which
    // also ignores batch.
    if (id == 32831) return (w.run & 0x81FF0000u) == 0 && w.mode < 0x10000 && w.batch == 0;
    if (id == 32832) return (w.run & 0x80FF0000u) == 0 && w.mode < 0x10000;
    if (id == 32833) return w.batch == 0 || (w.run & 0x20000) != 0;
    // The id's offset is a channel index from 0: with two channels 32773 and 32774 are enabled,
    // 32775 to 32777 are not.
    if (id >= 32773 && id <= 32777)
        return w.run < 0x10000 && (w.mode & kOutsideProgram) == 0 && static_cast<long>(id - 32773) < w.channels;
    if (In(id, {33081, 106})) return 1;
    if (id == 103) return Unlocked(w) && (w.addInTypes & 0xFFF) != 0;
    if (id == 104) return Unlocked(w) && w.loadWord != 0;
    return -1;
}

} // namespace FrameRules
