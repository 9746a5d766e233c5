// Set-up of a Fanuc-style member (event 1): the variable tables, the syntax, the option words that
// change the numbering of tool-offset and work-offset variables.

#include "nckernel/dialects/FanucDialect.h"

#include "common/QxFormat.h"
#include "nckernel/cnc/OffsetTables.h"
#include "nckernel/dialects/SkipMove.h"
#include "nckernel/coords/ControllerOptions.h"
#include "nckernel/coords/CoordWords.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/DialectHooks.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/MacroArguments.h"
#include "nckernel/interp/MacroExpression.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/machinedef/MachineSwitches.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/motion/LatheOffsets.h"
#include "nckernel/motion/MotionState.h"

#include <cstring>

namespace {

constexpr wchar_t kWorkLetters[9] = {L'X', L'Y', L'Z', L'A', L'B', L'C', L'U', L'V', L'W'};
constexpr int kWorkRecords = 316;
constexpr int kD15Switch = 4;

SystemVariableRow Row(double* values, int32_t first, int32_t last, int16_t kind,
                      const uint8_t* attribute = nullptr, int32_t index = 0) {
    return MakeSystemRow(values, first, last, kind, attribute, index);
}

// A machine file may name an axis by a letter the word table has no slot for: no diameter mark.
const uint8_t* LetterAttribute(wchar_t letter) {
    const int slot = NcWordSlotIndex(letter);
    return slot < 0 ? nullptr : &GetNcWordTable().slots[slot].flags;
}

bool D15() {
    return machineSwitches[kD15Switch] != 0;
}

void Disable(SystemVariableRow& r) {
    r.first = -1;
    r.last = -1;
}

} // namespace

void GetAxisWordPositions(int positions[9]) {
    const NcMachineAxes& axes = GetNcMachineAxes();
    const int count = std::min(axes.axisCount, kNcAxisCount);
    int next = count;
    for (int l = 0; l < 9; ++l) {
        positions[l] = -1;
        for (int k = 0; k < count; ++k)
            if (axes.axes[k].letter == kWorkLetters[l]) {
                positions[l] = k;
                break;
            }
    }
    for (int l = 0; l < 9; ++l)
        if (positions[l] < 0 && next < 9) positions[l] = next++;
}

void FanucDialect::ReadOptions() {
    if (IsControllerOption(L"MEMORY_A"))
        OffsetMemory = 1;
    else if (IsControllerOption(L"MEMORY_B"))
        OffsetMemory = 2;
    else if (IsControllerOption(L"MEMORY_B16"))
        OffsetMemory = 3;
    else if (IsControllerOption(L"MEMORY_C16") || IsControllerOption(L"MEMORY_CI"))
        OffsetMemory = 4;
    else
        OffsetMemory = 0;
    // 16M, 0M and T know memories A, B and C only: MEMORY_B16, MEMORY_C16 and MEMORY_CI are memory C.
    const bool threeMemories = Data.offsets == OffsetLayout::Milling16m ||
                               Data.offsets == OffsetLayout::Milling0m || Data.offsets == OffsetLayout::Lathe;
    if (threeMemories && OffsetMemory > 2) OffsetMemory = 0;
    M98H = IsControllerOption(L"M98H") ? 1 : 0;
    F6W = IsControllerOption(L"F6W") ? 1 : 0;
}

void FanucDialect::InitDialect() {
    MacroVariableStorage& storage = GetMacroVariableStorage();
    if (Data.clearStoresAtSetup) {
        for (vardats& v : storage.locals)
            v = vardats{};
        for (vardats& v : storage.dialect200)
            v = vardats{};
    }
    if (Data.clearNonVolatileAtSetup) ClearNonVolatileVariables();
    ReadOptions();
    if (Data.axisPositions) GetAxisWordPositions(AxisPositions);
    BuildRanges();
    BuildSystemMap();
    BuildWorkOffsetRows();
    Tables.hasDateTime = Data.dateTime;
    SetWorkSelectionDialect({CncSelectWork, NotifyWorkCoordinateChange});

    MacroExpressionDialect& syntax = GetMacroExpressionDialect();
    InstallNumberedVariableExpressionData();
    // Programs and sequences go by number, whatever the dialect selected before named them by.
    GetNcProgramNaming().namingMode = 0;
    GetNcProgramNaming().sequenceMode = 0;
    syntax.mode = 0;
    syntax.variableChar = L'#';
    if (Data.member == FanucMember::Meldas500l && IsControllerOption(L"D")) syntax.variableChar = L'D';
    if (Data.member == FanucMember::Fanuc7m) syntax.variableChar = L'R';
    if (Data.member != FanucMember::Fanuc7m) {
        CMacroArguments& args = GetMacroArguments();
        std::memcpy(args.assignment, args.defaults, sizeof args.assignment);
    }
    if (Data.member == FanucMember::Fanuc7m || Data.member == FanucMember::Meldas500l ||
        Data.member == FanucMember::Fanuc0m)
        M98H = 0;
}

void FanucDialect::BuildRanges() {
    MacroVariableStorage& s = GetMacroVariableStorage();
    Tables.ranges.clear();
    if (Data.member == FanucMember::Fanuc7m) return;
    Tables.ranges.push_back({s.locals + 1, 1, 99});
    Tables.ranges.push_back({s.dialect200, 100, 199});
    Tables.ranges.push_back({s.nonVolatile, Data.nonVolatileFirst, Data.nonVolatileLast});
    if (Data.member == FanucMember::CncEx)
        Tables.ranges.push_back({OwnExtraCells.data(), Data.extraFirst, Data.extraLast});
    else
        Tables.ranges.push_back({s.dialect300, Data.extraFirst, Data.extraLast});
}

void FanucDialect::BuildToolOffsetRows(std::vector<SystemVariableRow>& rows) {
    double* a1 = LengthOffsetTable().geometry;
    double* a1w = LengthOffsetTable().wear;
    double* a2 = DiameterOffsetTable().geometry;
    double* a2w = DiameterOffsetTable().wear;
    auto put = [&rows](int i, double* v, int32_t first, int32_t last) { rows[i] = Row(v, first, last, 2); };
    rows.assign(8, SystemVariableRow{});
    if (Data.offsets == OffsetLayout::Lathe) {
        // The kernel's lathe offsets, which the turret words take: X wear, Z wear, R wear, tip, X
        // geometry, Z geometry, R geometry, from offset 1 on.
        const auto l = [](LatheColumn c) { return LatheOffsetCell(1, c); };
        put(0, l(LatheColumn::XWear), 2001, 2064);
        put(1, l(LatheColumn::ZWear), 2101, 2164);
        put(2, l(LatheColumn::NoseRadiusWear), 2201, 2264);
        put(3, l(LatheColumn::Tip), 2301, 2364);
        put(4, l(LatheColumn::XGeometry), 2701, 2764);
        put(5, l(LatheColumn::ZGeometry), 2801, 2864);
        put(6, l(LatheColumn::NoseRadius), 2901, 2964);
        put(7, l(LatheColumn::Tip), 2301, 2364);
        return;
    }
    const bool m16 = Data.offsets == OffsetLayout::Milling16m;
    const int memory = OffsetMemory;
    if (memory == 1) {
        put(0, a1, 2001, 2200);
        for (int i = 1; i < 8; ++i)
            put(i, a1, 10001, 10999);
        return;
    }
    const bool geometryLow = m16 ? false : (memory == 2 || memory == 0);
    if (memory == 2 || memory == 3) {
        if (geometryLow) {
            put(0, a1, 2001, 2200);
            put(1, a1, 10001, 10999);
            put(2, a1w, 2201, 2400);
            for (int i = 3; i < 8; ++i)
                put(i, a1w, 11001, 11999);
        } else {
            put(0, a1, 2201, 2400);
            put(1, a1, 11001, 11999);
            put(2, a1w, 2001, 2200);
            for (int i = 3; i < 8; ++i)
                put(i, a1w, 10001, 10999);
        }
        return;
    }
    // Memory C: lengths and radii apart.
    if (geometryLow) {
        put(0, a1, 2001, 2200);
        put(1, a1, 10001, 10999);
        put(2, a1w, 2201, 2400);
        put(3, a1w, 11001, 11999);
        put(4, a2, 2401, 2600);
        put(5, a2, 12001, 12999);
        put(6, a2w, 2601, 2800);
        put(7, a2w, 13001, 13999);
    } else {
        put(0, a1, 2201, 2400);
        put(1, a1, 11001, 11999);
        put(2, a1w, 2001, 2200);
        put(3, a1w, 10001, 10999);
        put(4, a2, m16 ? 2401 : 2601, m16 ? 2600 : 2800);
        put(5, a2, 13001, 13999);
        put(6, a2w, m16 ? 2601 : 2401, m16 ? 2800 : 2600);
        put(7, a2w, 12001, 12999);
    }
    // Only a written MEMORY_C moves them: memory C is also what no memory word gives.
    if (!m16 && M98H != 0 && memory == 0 && IsControllerOption(L"MEMORY_C")) {
        rows[5].first = 16001;
        rows[5].last = 16999;
        rows[7].first = 17001;
        rows[7].last = 17999;
    }
    if (!D15()) {
        Disable(rows[4]);
        Disable(rows[6]);
    }
}

void FanucDialect::BuildSystemMap() {
    std::vector<SystemVariableRow>& map = Tables.systemMap;
    map.clear();
    Tables.paramMapEnd = 0;
    if (Data.member == FanucMember::Fanuc7m) return;
    double* gValues = GetBlockStepState().gValues;
    NcPositionState& pos = GetNcPositionState();
    const uint8_t* ax = LetterAttribute(L'X');
    const uint8_t* ay = LetterAttribute(L'Y');
    const uint8_t* az = LetterAttribute(L'Z');
    const bool shortModal = Data.member == FanucMember::Fanuc16m || Data.member == FanucMember::Fanuc0m ||
                            Data.member == FanucMember::Meldas500l;
    auto modalRows = [&] {
        map.push_back(Row(gValues + 1, 4001, shortModal ? 4021 : 4030, 1));
        for (int32_t number : {4102, 4107, 4108, 4109, 4111, 4113, 4114, 4115, 4119})
            map.push_back(Row(ModalInformationCell(number), number, number, 1));
        map.push_back(Row(ModalInformationCell(4120), 4120, 4120, shortModal ? 1 : 2));
    };
    auto fixedPositions = [&] {
        double* sets[4] = {pos.program, pos.machine, pos.offsetFree, GetSkipPositions().offsetFree};
        for (int s = 0; s < 4; ++s) {
            map.push_back(Row(sets[s] + 0, 5001 + 20 * s, 5001 + 20 * s, 1, ax));
            map.push_back(Row(sets[s] + 1, 5002 + 20 * s, 5002 + 20 * s, 1, ay));
            map.push_back(Row(sets[s] + 2, 5003 + 20 * s, 5003 + 20 * s, 1, az));
        }
        map.push_back(Row(&Cells[12], 5076, 5076, 1, ax));
        map.push_back(Row(&Cells[13], 5077, 5077, 1, ay));
        map.push_back(Row(&Cells[14], 5078, 5078, 1, az));
    };
    auto staticWorkRows = [&] {
        // One row per axis column of the external offset and G54-G59. MELDAS500L selects G54-G59 as
        // records 1-6; 0M leaves the selection to the kernel, which takes them as records 2-7.
        WorkCoordEntry* table = WorkCoordinateTable();
        const int firstRecord = Data.member == FanucMember::Meldas500l ? 0 : 1;
        for (int n = 0; n <= 6; ++n)
            for (int k = 0; k < 6; ++k) {
                double* v = &table[n + firstRecord].offset[k];
                if (F6W != 0 && Data.member == FanucMember::Fanuc0m) {
                    if (k < 3) map.push_back(Row(v, 2500 + 100 * k + n, 2500 + 100 * k + n, 2, nullptr, n));
                    continue;
                }
                map.push_back(Row(v, 5201 + 20 * n + k, 5201 + 20 * n + k, 2, nullptr, n));
            }
    };

    switch (Data.offsets) {
    case OffsetLayout::Milling0m: {
        // With F6W the work offsets take #2500-#2706 ahead of the radius offsets that share them.
        if (F6W != 0) staticWorkRows();
        double* a1 = LengthOffsetTable().geometry;
        map.push_back(Row(a1, 2001, 2200, 2));
        if (OffsetMemory == 1 || OffsetMemory == 2)
            map.push_back(Row(a1, 2001, 2200, 2));
        else
            map.push_back(Row(DiameterOffsetTable().geometry, 2401, 2600, 2));
        modalRows();
        fixedPositions();
        // The tool-length offset values in force along X, Y and Z, once each.
        double* length = GetToolOffsetState().ActiveLengthOffset;
        map.push_back(Row(length + 0, 5081, 5081, 1, ax));
        map.push_back(Row(length + 1, 5082, 5082, 1, ay));
        map.push_back(Row(length + 2, 5083, 5083, 1, az));
        if (F6W == 0) staticWorkRows();
        map.push_back(Row(&Alarm3000, 3000, 3000, 2));
        Tables.paramMapEnd = map.size();
        return;
    }
    case OffsetLayout::Fixed: {
        const int32_t firsts[16] = {2001,  2101,  2201,  2301,  2701,  2801,  2901,  10001,
                                    14001, 16001, 18001, 11001, 15001, 17001, 12001, 13001};
        for (int i = 0; i < 16; ++i)
            map.push_back(Row(FixedOffsets.data() + 40 * i, firsts[i], firsts[i] + 39, 2));
        modalRows();
        fixedPositions();
        staticWorkRows();
        map.push_back(Row(&Alarm3000, 3000, 3000, 2));
        Tables.paramMapEnd = map.size();
        return;
    }
    default:
        break;
    }
    std::vector<SystemVariableRow> offsets;
    BuildToolOffsetRows(offsets);
    map.insert(map.end(), offsets.begin(), offsets.end());
    if (Data.member == FanucMember::FanucT) {
        modalRows();
        map.push_back(Row(pos.program + 0, 5081, 5081, 1, ax));
        map.push_back(Row(pos.program + 2, 5082, 5082, 1, az));
    } else {
        modalRows();
        if (Data.member != FanucMember::Fanuc16m) {
            map.push_back(Row(ModalInformationCell(4130), 4130, 4130, 2));
            map.push_back(Row(&Cells[11], 4400, 4400, 2));
        }
        map.push_back(Row(&Cells[12], 5076, 5076, 1, ax));
        map.push_back(Row(&Cells[13], 5077, 5077, 1, ay));
        map.push_back(Row(&Cells[14], 5078, 5078, 1, az));
    }
    map.push_back(Row(&Alarm3000, 3000, 3000, 2));
    if (Data.mirrorRow) {
        map.push_back(Row(&Stop3006, 3006, 3006, 2));
        map.push_back(Row(&MirrorWord, F6W != 0 ? 3005 : 3007, F6W != 0 ? 3005 : 3007, 1));
    }
    if (Data.member == FanucMember::Fanuc30i) map.push_back(Row(Variables8000.data(), 8000, 8999, 2));
    Tables.paramMapEnd = map.size();
    AppendPositionRows();
    if (Data.member == FanucMember::FanucT) {
        const auto l = [](LatheColumn c) { return LatheOffsetCell(1, c); };
        if (OffsetMemory == 1) {
            map.push_back(Row(l(LatheColumn::XGeometry), 10001, 10160, 2));
            map.push_back(Row(l(LatheColumn::ZGeometry), 11001, 11160, 2));
            map.push_back(Row(l(LatheColumn::NoseRadius), 12001, 12160, 2));
            map.push_back(Row(l(LatheColumn::Tip), 13001, 13160, 2));
        } else {
            map.push_back(Row(l(LatheColumn::XGeometry), 15001, 15512, 2));
            map.push_back(Row(l(LatheColumn::ZGeometry), 16001, 16512, 2));
            map.push_back(Row(l(LatheColumn::NoseRadius), 17001, 17512, 2));
            map.push_back(Row(l(LatheColumn::Tip), 13001, 13512, 2));
            map.push_back(Row(l(LatheColumn::XWear), 10001, 10512, 2));
            map.push_back(Row(l(LatheColumn::ZWear), 11001, 11512, 2));
            map.push_back(Row(l(LatheColumn::NoseRadiusWear), 12001, 12512, 2));
        }
    }
}

void FanucDialect::AppendPositionRows() {
    std::vector<SystemVariableRow>& map = Tables.systemMap;
    map.resize(Tables.paramMapEnd);
    const bool lathe = Data.offsets == OffsetLayout::Lathe;
    NcPositionState& pos = GetNcPositionState();
    NcMachineAxes& axes = GetNcMachineAxes();
    const int count = std::min(axes.axisCount, kNcAxisCount);
    for (int k = 0; k < count; ++k) {
        NcAxisRecord& a = axes.axes[k];
        // Only the linear axes have program, machine and work positions in the kernel.
        if (a.letter == 0 || a.binding != NcAxisBinding::Linear || a.bindingIndex < 0 || a.bindingIndex > 2)
            continue;
        const int b = a.bindingIndex;
        const uint8_t* attribute = LetterAttribute(a.letter);
        map.push_back(Row(pos.program + b, 5001 + k, 5001 + k, 1, attribute));
        map.push_back(Row(pos.machine + b, 5021 + k, 5021 + k, 1, attribute));
        map.push_back(Row(pos.offsetFree + b, 5041 + k, 5041 + k, 1, attribute));
        map.push_back(Row(GetSkipPositions().offsetFree + b, 5061 + k, 5061 + k, 1, attribute));
        // The length offset in force along X, Y or Z; an axis's own offset serves only U, V and W.
        if (!lathe)
            map.push_back(Row(GetToolOffsetState().ActiveLengthOffset + b, 5081 + k, 5081 + k, 1, attribute));
    }
    if (map.size() > Tables.paramMapEnd) return;
    // The skip positions of the last skip move; the tool length offset in force.
    double* sets[5] = {pos.program, pos.machine, pos.offsetFree, GetSkipPositions().offsetFree,
                       GetToolOffsetState().ActiveLengthOffset};
    const wchar_t letters[3] = {L'X', L'Y', L'Z'};
    for (int s = 0; s < (lathe ? 4 : 5); ++s)
        for (int i = 0; i < 3; ++i) {
            if (lathe && i == 1) continue;
            const int32_t number = 5001 + 20 * s + (lathe ? (i == 0 ? 0 : 1) : i);
            map.push_back(Row(sets[s] + i, number, number, 1, LetterAttribute(letters[i])));
        }
}

void FanucDialect::BuildWorkOffsetRows() {
    std::vector<SystemVariableRow>& map = Tables.workMap;
    map.clear();
    WorkCoordEntry* table = WorkCoordinateTable();
    const int* p = AxisPositions;
    auto series = [&](int firstRecord, int records, int32_t base, int32_t stride, int letters, bool fixture) {
        for (int r = 0; r < records; ++r)
            for (int l = 0; l < letters; ++l) {
                if (p[l] < 0) continue; // a letter without a position has no variable
                WorkCoordEntry& e = table[firstRecord + r];
                const int32_t n = base + stride * r + p[l];
                map.push_back(
                    Row(fixture ? &e.fixtureOffset[l] : &e.offset[l], n, n, 2, nullptr, firstRecord + r));
            }
    };
    auto f6w = [&] {
        for (int n = 0; n <= 6; ++n)
            for (int l = 0; l < 9; ++l) {
                const int32_t number = l < 3 ? 2500 + 100 * l + n : (p[l] == 3 ? 2800 + n : 2900 + n);
                map.push_back(Row(&table[n + 1].offset[l], number, number, 2, nullptr, n + 1));
            }
    };
    auto d15Series = [&] {
        if (D15()) return;
        const NcMachineAxes& axes = GetNcMachineAxes();
        for (int k = 0; k < 4 && k < axes.axisCount; ++k) {
            const wchar_t* at = std::wcschr(L"XYZABCUVW", axes.axes[k].letter);
            if (axes.axes[k].letter == 0 || at == nullptr) break;
            const int column = static_cast<int>(at - L"XYZABCUVW");
            for (int n = 0; n <= 6; ++n)
                map.push_back(Row(&table[n + 1].offset[column], 2500 + 100 * k + n, 2500 + 100 * k + n, 2,
                                  nullptr, n + 1));
        }
    };
    switch (Data.work) {
    case WorkLayout::Full:
        if (F6W != 0) {
            f6w();
            return;
        }
        NameWorkRecords(300, 2, true);
        series(1, 7, 5201, 20, 9, false);
        series(8, 48, 7001, 20, 9, false);
        series(308, 8, 15001, 20, 6, true);
        series(8, 300, 14001, 20, 9, false);
        series(8, 300, 101001, 50, 9, false);
        d15Series();
        return;
    case WorkLayout::Lathe:
        if (F6W != 0) {
            f6w();
            return;
        }
        NameWorkRecords(300, 2, false);
        series(1, 7, 5201, 20, 9, false);
        series(8, 48, 7001, 20, 9, false);
        series(8, 300, 14001, 20, 9, false);
        series(8, 300, 101001, 50, 9, false);
        return;
    case WorkLayout::Series16m:
        NameWorkRecords(48, 2, false);
        series(1, 7, 5201, 20, 9, false);
        series(8, 48, 7001, 20, 9, false);
        d15Series();
        if (F6W != 0) {
            map.resize(std::min<size_t>(map.size(), 21));
            for (int n = 0; n <= 6; ++n)
                for (int l = 0; l < 3; ++l) {
                    const int32_t number = 2500 + 100 * l + n;
                    if (static_cast<size_t>(3 * n + l) < map.size())
                        map[3 * n + l] = Row(&table[n + 1].offset[l], number, number, 2, nullptr, n + 1);
                }
        }
        return;
    case WorkLayout::NamesOnly7m: {
        const wchar_t* fixed[8] = {L"G53", L"EXOFS", L"G54", L"G55", L"G56", L"G57", L"G58", L"G59"};
        for (int r = 0; r < 8; ++r)
            FormatWideString(table[r].name, 16, L"%s", fixed[r]);
        return;
    }
    case WorkLayout::NamesOnlyMeldas: {
        for (int r = 0; r < kWorkRecords; ++r)
            table[r].name[0] = 0;
        const wchar_t* fixed[7] = {L"G53", L"G54", L"G55", L"G56", L"G57", L"G58", L"G59"};
        for (int r = 0; r < 7; ++r)
            FormatWideString(table[r].name, 16, L"%s", fixed[r]);
        for (int q = 1; q <= 48; ++q)
            FormatWideString(table[6 + q].name, 16, L"G54.1P%02ld", static_cast<long>(q));
        return;
    }
    case WorkLayout::Static0m:
        return;
    }
}
