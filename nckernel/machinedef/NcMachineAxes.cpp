/*
 * Keeps the one set of axis records and derives from it which axis answers to each base letter.
 */
#include "nckernel/machinedef/NcMachineAxes.h"

#include <cwchar>

namespace {

NcMachineAxes g_axes;

constexpr wchar_t kBaseLetters[] = L"XYZABCUVWIJK";

} // namespace

NcMachineAxes& GetNcMachineAxes() {
    return g_axes;
}

int AxisLetterSlot(wchar_t letter) {
    // wcschr also finds the terminator, so letter 0 would give slot 12, one past the map.
    if (letter == 0) return -1;
    const wchar_t* p = std::wcschr(kBaseLetters, letter);
    return p != nullptr ? static_cast<int>(p - kBaseLetters) : -1;
}

void BuildAxisLetterMap() {
    for (int32_t& slot : g_axes.letterMap)
        slot = -1;
    for (int i = 0; i < kNcAxisCount; ++i) {
        const NcAxisRecord& axis = g_axes.axes[i];
        const int slot = AxisLetterSlot(axis.letter);
        if (slot >= 0 && axis.baseAxis >= 0) g_axes.letterMap[slot] = i;
    }
}
