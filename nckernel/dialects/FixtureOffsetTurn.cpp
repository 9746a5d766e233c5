/*
 * Turns the fixture offset of the selected work entry by the programmed rotary angles and makes
 * the result that entry's work offset. A mode 0 call stores the base index in file state, which
 * later mode 1 calls read for the offset to add. The turning works on a copy, so the stored
 * fixture values stay unturned for the next call.
 */
#include "nckernel/dialects/FixtureOffsetTurn.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/machinedef/MachineSwitches.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/machinedef/NcMachineAxes.h"

#include <cmath>

namespace {

int g_baseIndex = -1;
constexpr double kDegree = 0.017453292519943295;

// The letter of a 1-based machine axis number, 0 when the machine has no such axis.
wchar_t AxisLetter(int number) {
    const NcMachineAxes& axes = GetNcMachineAxes();
    if (number < 1 || number > axes.axisCount || number > kNcAxisCount) return 0;
    return axes.axes[number - 1].letter;
}

bool InvertedAbout(wchar_t letter, wchar_t reference) {
    return (letter == L'A' && reference == L'Z') || (letter == L'B' && reference == L'X') ||
           (letter == L'C' && reference == L'Y');
}

// Rotates v in place; x, y and z keep the old components because each result needs both. C at 90
// degrees takes (10, 0, 0) to (0, -10, 0).
void Turn(wchar_t letter, double theta, double v[3]) {
    const double c = std::cos(theta), s = std::sin(theta);
    const double x = v[0], y = v[1], z = v[2];
    switch (letter) {
    case L'A':
        v[1] = y * c + z * s;
        v[2] = z * c - y * s;
        break;
    case L'B':
        v[0] = x * c - z * s;
        v[2] = x * s + z * c;
        break;
    case L'C':
        v[0] = x * c + y * s;
        v[1] = y * c - x * s;
        break;
    default:
        break;
    }
}

// An entry index of the table, -1 for one that is not finite or outside it.
int EntryOf(double index) {
    // The range is tested before truncation: 2.9 gives 2, but -0.5 gives -1 rather than 0.
    if (!std::isfinite(index) || index < 0 || index >= kWorkCoordCount) return -1;
    return static_cast<int>(index);
}

} // namespace

int FixtureBaseIndex() {
    return g_baseIndex;
}

int RotateWorkOffsetByRotaryAxes(int mode, double value) {
    if (mode == 0) {
        // The magnitude limit keeps the cast within int range; the table bounds are checked only
        // when the base is used.
        g_baseIndex = std::isfinite(value) && std::fabs(value) < 1e9 ? static_cast<int>(value) : -1;
        return 0;
    }
    if (mode != 1) return 0;
    const int entry = EntryOf(WorkIndex());
    if (entry < 0) return 0;
    WorkCoordEntry* table = WorkCoordinateTable();
    double v[3] = {table[entry].fixtureOffset[0], table[entry].fixtureOffset[1],
                   table[entry].fixtureOffset[2]};
    const double* angles = GetCoordinateState().RotaryProgramPosition;
    // The FXTO table: three entries of axis number, reference axis number and a digit not read here.
    for (int i = 0; i < 3; ++i) {
        const int axis = machineIntegers[3 * i];
        // An axis number of 0 or less ends the list, while an axis outside A to C is merely
        // skipped.
        if (axis <= 0) break;
        const wchar_t letter = AxisLetter(axis);
        const double sign = InvertedAbout(letter, AxisLetter(machineIntegers[3 * i + 1])) ? -1.0 : 1.0;
        if (letter < L'A' || letter > L'C') continue;
        // Turns accumulate in table order, which matters because rotations about different axes do
        // not commute.
        Turn(letter, angles[letter - L'A'] * sign * kDegree, v);
    }
    const int base = g_baseIndex >= 0 && g_baseIndex < kWorkCoordCount ? g_baseIndex : -1;
    for (int i = 0; i < 3; ++i)
        table[entry].offset[i] = v[i] + (base >= 0 ? table[base].offset[i] : 0.0);
    NcAddressGroup word;
    word.letter = L'G';
    NcCommandDef def;
    def.value = 54.2;
    SelectWorkCoordinate(&word, &def, 1, 54);
    return 0;
}
