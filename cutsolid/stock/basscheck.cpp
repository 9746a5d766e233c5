/*
 * Checks a board list in one pass, carrying a few facts about the previous element and the length
 * of the current step run. The first broken rule returns at once, so later defects stay
 * unreported. Within a part, each run must be one Up element, any number carrying both bits, then
 * one Low element. The switch from X to Y forgets the previous element, so levels are compared
 * only inside a part.
 */
#include "cutsolid/stock/basscheck.h"

namespace {

constexpr uint8_t kRun = BassAux::Up | BassAux::Low;

} // namespace

int BassCheckBoardList(const BassBarList& list) {
    enum Part { kUnset, kX, kY } part = kUnset;
    int prevRun = -1; // Up/Low bits of the previous element, -1 unset
    int32_t prevZ = -1, prevW = -1;
    int prevMs = -1;
    bool prevStep = false;
    int stepRun = 0;
    auto resetPrevious = [&] {
        prevRun = -1;
        prevZ = -1;
        prevW = -1;
        prevMs = -1;
        prevStep = false;
    };
    for (const BassBar& e : list) {
        const int32_t z = BarLevel(e);
        const int32_t w = BarRawWidth(e);
        const int run = e.aux & kRun;
        const bool step = e.aux & BassAux::Step;
        const int ms = (e.aux & BassAux::Ms) ? 1 : 0;
        const bool x = e.aux & BassAux::XBoard;
        if (step) {
            ++stepRun;
        } else {
            if (stepRun % 2) return 97;
            stepRun = 0;
        }
        if (run == 0) return 98;
        if (part == kUnset) {
            part = x ? kX : kY;
            resetPrevious();
        } else if (part == kX && !x) {
            if (prevRun != BassAux::Low) return 11;
            if (stepRun % 2) return 97;
            part = kY;
            resetPrevious();
        } else if (part == kY && x) {
            return 51;
        }
        // Y defects are shifted by 40: a falling level gives 12 in the X part and 52 in the Y
        // part.
        const int base = part == kX ? 0 : 40;
        // Within a run, neighbours may differ in their Ms bit only where one of them has full
        // width.
        const bool msRule = prevMs < 0 || prevW == kBassFullWidth || w == kBassFullWidth || prevMs == ms;
        if (prevZ >= 0) {
            if (z < prevZ) return base + 12;
            // Equal levels pass only between two step elements or two elements of zero width.
            if (z == prevZ && !(step && prevStep) && !(w == 0 && prevW == 0)) return base + 12;
        }
        if (prevRun < 0) {
            if (run != BassAux::Up) return base + 21;
        } else if (prevRun == BassAux::Up) {
            if (run == BassAux::Up) return base + 13;
            if (!msRule) return base + 14;
        } else if (prevRun == BassAux::Low) {
            if (run != BassAux::Up) return base + 15;
        } else {
            if (run == BassAux::Up) return base + 16;
            if (!msRule) return base + 17;
        }
        if (step && prevStep && run == BassAux::Up) {
            if (w == prevW) return base + 18;
            if (!msRule) return base + 19;
        }
        prevRun = run;
        prevZ = z;
        prevW = w;
        prevMs = ms;
        prevStep = step;
    }
    if (list.empty()) return 0;
    if (prevRun != BassAux::Low) return 99;
    if (stepRun % 2) return 97;
    return 0;
}
