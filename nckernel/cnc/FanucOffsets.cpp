// Work coordinate selection, offset lookup and G10 data setting of the Fanuc-like controllers.

#include "nckernel/cnc/CNCFanucBase.h"

#include "nckernel/cnc/OffsetTables.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/interp/AxisWordHelpers.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/nctext/NcMessageList.h"

#include <cmath>

namespace {

constexpr wchar_t kWorkColumns[9] = {L'X', L'Y', L'Z', L'A', L'B', L'C', L'U', L'V', L'W'};

const NcWordSlot* BlockSlot(wchar_t letter) {
    const NcWordSlot& s = GetNcWordTable().slots[NcWordSlotIndex(letter)];
    return s.setMark != 0 && std::isfinite(s.value) ? &s : nullptr;
}

bool Near(double a, double b) {
    return std::fabs(a - b) < 1e-6;
}

// A whole number in first..last, or false.
bool WholeIn(const NcWordSlot* w, double first, double last, long& value) {
    if (w == nullptr || w->value != std::trunc(w->value) || w->value < first || w->value > last) return false;
    value = static_cast<long>(w->value);
    return true;
}

void PostRangeAlarm(long site) {
    SetMessageWord(GetNcTextBuffer().currentBlockPos);
    PostNcMessage(-2525, 0, site, 0);
}

void Set(double& stored, double value) {
    stored = GetCoordinateState().IncrementalMode == 1 ? stored + value : value;
}

double ColumnWordValue(wchar_t letter) {
    return (letter == L'X' || letter == L'U') ? GetBlockWordValue(NcWordSlotIndex(letter))
                                              : BlockSlot(letter)->value;
}

// The given column words into an offset row; X and U through the diameter rule of a lathe. A lathe's
// incremental word (U for X) adds to its axis's offset, as it adds to the axis's position in a move;
// the position it led to is no offset.
void SetColumns(double* row, int columns) {
    bool consumed[9] = {};
    for (int axis = 0; axis < 3 && axis < columns; ++axis) {
        if (IncrementalWordOfAxis(axis) == nullptr) continue;
        const wchar_t letter = GetNcMachineKeptSettings().incrementalLetter[axis];
        row[axis] += ColumnWordValue(letter);
        consumed[axis] = true;
        for (int c = 0; c < 9; ++c)
            if (kWorkColumns[c] == letter) consumed[c] = true;
    }
    for (int c = 0; c < columns; ++c) {
        const wchar_t letter = kWorkColumns[c];
        if (consumed[c] || BlockSlot(letter) == nullptr) continue;
        Set(row[c], ColumnWordValue(letter));
    }
    OffsetSetFlags() = 1;
}

} // namespace

void CNCFanucBase::SelectWork(NcAddressGroup*, NcCommandDef* def) {
    CoordinateState& s = GetCoordinateState();
    const double code = s.RequestedWorkCode != 0.0 ? s.RequestedWorkCode : (def ? def->value : 0.0);
    const NcWordSlot* p = BlockSlot(L'P');
    long number = 1; // G54.1 without P is P1
    if (Near(code, 54.1) || Near(code, 54.2)) {
        const bool fixture = Near(code, 54.2);
        if (fixture && p != nullptr && p->value <= 0) {
            ExtendedWorkNumber() = 0;
            s.FixtureOffsetOn = 0;
            WorkIndex() = -1;
            return;
        }
        if (p != nullptr && !WholeIn(p, 1, fixture ? 8 : 300, number)) {
            // An unknown extended system keeps the selection in force.
            PostRangeAlarm(MessageSite);
            return;
        }
        ExtendedWorkNumber() = static_cast<double>(number);
        WorkIndex() = static_cast<double>(number + (fixture ? 307 : 7));
        if (fixture) s.FixtureOffsetOn = 1;
        return;
    }
    ExtendedWorkNumber() = 0;
    WorkIndex() = -1;
    if (Near(code, 53)) WorkIndex() = 0;
    for (int g = 54; g <= 59; ++g)
        if (Near(code, g)) WorkIndex() = g - 52;
}

bool CNCFanucBase::GetExternalWorkOffsetIndex(long* index) {
    if (index) *index = 1;
    return index != nullptr;
}

void CNCFanucBase::ResetWorkSelection() {
    WorkIndex() = 1;
}

void CNCFanucBase::GetOffsetValue(NcAddressGroup* group, NcCommandDef*, void* result) {
    if (group == nullptr || result == nullptr) return;
    const wchar_t letter = group->letter;
    const NcWordSlot* w = BlockSlot(letter);
    if (w == nullptr || (letter != L'D' && letter != L'H')) return;
    const double n = std::trunc(w->value);
    // Offsets are numbered 1-9999.
    if (n < 1 || n > kToolOffsetCount - 1) return;
    const int i = static_cast<int>(n) - 1;
    // Memories A and B keep one table for H and D.
    const bool shared = OffsetMemory == 1 || OffsetMemory == 2 || OffsetMemory == 3;
    const ToolOffsetTable& t = (letter == L'H' || shared) ? LengthOffsetTable() : DiameterOffsetTable();
    vardats& out = *static_cast<vardats*>(result);
    out.state = 1;
    out.value = OffsetMemory == 1 ? t.geometry[i] : t.geometry[i] + t.wear[i];
}

void CNCFanucBase::ProgrammableDataInput(NcAddressGroup* group, NcCommandDef* def) {
    KeepValuesForPreRun();
    const NcWordSlot* lWord = BlockSlot(L'L');
    const NcWordSlot* pWord = BlockSlot(L'P');
    long l = -1;
    long p = 0;
    if (lWord != nullptr && !WholeIn(lWord, 0, 99, l)) {
        PostRangeAlarm(MessageSite);
        return;
    }
    WorkCoordEntry* table = WorkCoordinateTable();
    bool work = false;
    if (l == 2 && WholeIn(pWord, 0, 6, p)) {
        SetColumns(table[p + 1].offset, 9);
        work = true;
    } else if (l == 20 && WholeIn(pWord, 1, 300, p)) {
        SetColumns(table[p + 7].offset, 9);
        work = true;
    } else if (l == 21 && WholeIn(pWord, 1, 8, p)) {
        SetColumns(table[p + 307].fixtureOffset, 6);
        work = true;
    }
    if (work) {
        if (WorkIndex() > 0) SelectWorkCoordinate(group, def, 1, -1);
        return;
    }
    if (l == 50) {
        ParameterInputMode = 1;
        return;
    }
    // Tool offsets: P 1..1999 and R are needed.
    const NcWordSlot* rWord = BlockSlot(L'R');
    if (!WholeIn(pWord, 1, 1999, p) || rWord == nullptr) {
        PostRangeAlarm(MessageSite);
        return;
    }
    ToolOffsetTable& length = LengthOffsetTable();
    ToolOffsetTable& diameter = DiameterOffsetTable();
    double* target = nullptr;
    const long assumed = OffsetMemory == 1 ? 11 : 10;
    const long kind = l < 0 ? assumed : l;
    switch (OffsetMemory) {
    case 1:
        if (kind == 1 || kind == 11) target = length.geometry;
        break;
    case 2:
    case 3:
        if (kind == 10) target = length.geometry;
        if (kind == 1 || kind == 11) target = length.wear;
        break;
    default:
        if (kind == 10) target = length.geometry;
        if (kind == 1 || kind == 11) target = length.wear;
        if (kind == 12) target = diameter.geometry;
        if (kind == 13) target = diameter.wear;
        break;
    }
    if (target == nullptr) {
        PostRangeAlarm(MessageSite);
        return;
    }
    if (l < 0) {
        // The assumed L is written into the block.
        NcWordSlot& slot = GetNcWordTable().slots[NcWordSlotIndex(L'L')];
        // Registered with the block, so that the block's end clears it like a programmed word.
        if (slot.setMark == 0) NoteSetSlot(&slot);
        slot.value = static_cast<double>(assumed);
        slot.setMark = 1;
    }
    Set(target[p - 1], rWord->value);
    OffsetSetFlags() = 1;
    // A diameter set here is the program's own: the tool's radius no longer replaces it. Memories A
    // and B keep the D values in the length table.
    const bool shared = OffsetMemory == 1 || OffsetMemory == 2 || OffsetMemory == 3;
    if (target == diameter.geometry || (shared && target == length.geometry))
        GetOffsetTables().setFlags[p - 1] = 1;
}

void CNCFanucBase::SuppressLengthOffsetWord() {
    if (M98H == 0) return;
    // Under M98H an H word in a G22 block is no length offset.
    bool g22 = false;
    for (const NcWordSlot* g = &GetNcWordTable().slots[NcWordSlotIndex(L'G')];
         g != nullptr && g->setMark != 0; g = g->next)
        g22 = g22 || std::trunc(g->value) == 22.0;
    SkipLengthOffset() = g22 ? 1 : 0;
}
