#pragma once

// Small kernel helpers: the chamfering commands, the machine data block, named-value resets, the
// print buffer and keyword-table lookups.

#include <cstdint>
#include <map>
#include <string>

struct NcAddressGroup;
struct NcCommandDef;

int OnCmd_CHAMFERING_ON(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_CHAMFERING_OFF(NcAddressGroup* group, NcCommandDef* def);
// The chamfering mode the OSP lathe cycles read (1 on).
int16_t GetChamferingMode();
void SetChamferingMode(int16_t mode);

struct MachineAxisRow {
    int16_t limitSet = 0;
    double minimum = 0.0, maximum = 0.0;
    double values[4] = {};
};

// The machine data block the machine-file reader fills.
struct MachineDataBlock {
    wchar_t formats[3][8] = {};
    MachineAxisRow axes[15];
    double tolerance = 0.0;
    double rows[2][15] = {};
    double triples[15][3] = {};
    int32_t counters[2] = {};
};
void InitMachineData(MachineDataBlock& block);

struct NamedValue {
    int64_t value = 0;
    uint8_t flag = 0;
    int16_t small = 0;
};
// Every entry's record back to zeros; the names stay.
void ResetNamedValues(std::map<std::wstring, NamedValue>& map);

// Text formatted for the message list (1,536 characters); posting it empties it.
std::wstring& GetPrintBuffer();
void FlushPrintBuffer();

// Row of a keyword table (rows begin with their name; a row without a name ends it) whose name equals
// name exactly, or -1.
template <class Row> int FindTableKeyword(const Row* table, const wchar_t* name) {
    if (table == nullptr || name == nullptr) return -1;
    for (int i = 0; table[i].name != nullptr; ++i) {
        const wchar_t* a = table[i].name;
        const wchar_t* b = name;
        while (*a != 0 && *a == *b)
            ++a, ++b;
        if (*a == *b) return i;
    }
    return -1;
}

// The active tool position offset (POSITION_COMP_* command code, 0 none), the selected offset value
// (0 when no offset number is selected) and the machine-file setting that lets the offset act on
// zero moves in absolute mode too.
struct PositionOffsetState {
    int32_t command = 0;
    double offsetValue = 0.0;
    bool actsOnZeroMoves = false;
};
PositionOffsetState& GetPositionOffsetState();

// The end coordinate of a move along one axis with the tool position offset applied.
double ApplyPositionOffset(double start, double move, int flag);
