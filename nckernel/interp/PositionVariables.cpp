#include "nckernel/interp/PositionVariables.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/machinedef/NcMachineAxes.h"

namespace {

PositionVariable g_table[kPositionVariableCount + 1];
double g_rValue = 0.0;
bool g_loaded = false;

void LoadDefaults() {
    static const wchar_t kLetters[] = L"XYZRABCUVW";
    CoordinateState& s = GetCoordinateState();
    for (int i = 0; i <= kPositionVariableCount; ++i)
        g_table[i] = PositionVariable{};
    for (int i = 0; i < kPositionVariableCount; ++i) {
        PositionVariable& v = g_table[i];
        v.letter = kLetters[i];
        v.word = &GetNcWordTable().slots[NcWordSlotIndex(v.letter)];
        if (i < 3)
            v.value = &ProgramPosition()[i];
        else if (i == 3)
            v.value = &g_rValue;
        else if (i < 7)
            v.value = &s.RotaryProgramPosition[i - 4];
    }
    g_loaded = true;
}

// A machine axis with the letter: the U, V and W axes have kernel positions, other axes none.
double* AxisValueOf(wchar_t letter, bool machine) {
    const NcMachineAxes& axes = GetNcMachineAxes();
    for (int j = 0; j < kNcAxisCount; ++j) {
        if (axes.axes[j].letter != letter) continue;
        if (letter < L'U' || letter > L'W') return nullptr;
        CoordinateState& s = GetCoordinateState();
        return machine ? &s.AuxMachinePosition[letter - L'U'] : &s.AuxProgramPosition[letter - L'U'];
    }
    return nullptr;
}

} // namespace

PositionVariable* PositionVariableTable() {
    if (!g_loaded) LoadDefaults();
    return g_table;
}

double& PositionVariableRValue() {
    return g_rValue;
}

void ResetPositionVariables() {
    LoadDefaults();
}

void BindPositionVariables(int code) {
    PositionVariable* table = PositionVariableTable();
    if (table[0].letter == 0) return;
    const bool machine = code == 53;
    CoordinateState& s = GetCoordinateState();
    for (int i = 0; i < kPositionVariableCount && table[i].letter != 0; ++i) {
        PositionVariable& v = table[i];
        const int slot = NcWordSlotIndex(v.letter);
        v.word = slot >= 0 ? &GetNcWordTable().slots[slot] : nullptr;
        switch (v.letter) {
        case L'X':
        case L'Y':
        case L'Z':
            v.value = &(machine ? MachinePosition() : ProgramPosition())[v.letter - L'X'];
            continue;
        case L'A':
        case L'B':
        case L'C':
            v.value = &(machine ? s.RotaryMachinePosition : s.RotaryProgramPosition)[v.letter - L'A'];
            continue;
        default:
            break;
        }
        const bool uvw = v.letter >= L'U' && v.letter <= L'W';
        if (v.value && !uvw) continue;
        if (double* p = AxisValueOf(v.letter, machine)) v.value = p;
    }
}
