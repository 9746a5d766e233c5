// The V variables of the Tosnuc macro members: name resolution, the number map onto the local,
// table-200 and common cells, the system-variable rows, TOSNUC_M's named variables, its sparse
// store for high numbers and the V700 alarm.

#include "nckernel/dialects/TosnucDialect.h"

#include "common/QxFormat.h"
#include "nckernel/cnc/OffsetTables.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/dialects/DialectChars.h"
#include "nckernel/dialects/FanucDialect.h"
#include "nckernel/dialects/SkipMove.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/nctext/NcMessageList.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <utility>

namespace {

using dialectchars::IsCapital;
using dialectchars::IsDigit;

TosnucState g_states[3];

// Where a resolved name lives.
enum class Store { None, Null, Local, Table200, Common, System };

struct Cell {
    Store store = Store::None;
    int index = 0;
};

// A letter variable resolves to kLetterBase + its letter index, above every number a name can
// spell (V1000-V1030 are the modal G codes, not the letters).
constexpr long kLetterBase = 2000000000L;

bool IsLetterNumber(long n) {
    return n >= kLetterBase && n < kLetterBase + 26;
}

// A name as written (V12, VA, A, or "V" with the number given apart) to its number. -1: not a
// variable.
long ResolveName(TosnucMember member, const wchar_t* name, long number) {
    std::wstring n = name != nullptr ? name : L"";
    if (member == TosnucMember::M && n.size() >= 2 && n[0] != L'V') {
        const int i = FindTosnucMName(n.c_str());
        if (i >= 0) n = L"V" + std::to_wstring(GetTosnucState(member).names[i].number);
    }
    if (n == L"V") return IsLetterNumber(number) ? -1 : number;
    if (n.size() == 1 && IsCapital(n[0])) return kLetterBase + (n[0] - L'A');
    if (n.size() == 2 && n[0] == L'V' && IsCapital(n[1])) return kLetterBase + (n[1] - L'A');
    if (n.size() >= 2 && n[0] == L'V' && n.size() <= 10) {
        long v = 0;
        for (size_t i = 1; i < n.size(); ++i) {
            if (!IsDigit(n[i])) return -1;
            v = v * 10 + (n[i] - L'0');
        }
        return v;
    }
    return -1;
}

bool InRange(long n, long first, long last) {
    return n >= first && n <= last;
}

Cell MapNumber(TosnucMember member, long n) {
    if (IsLetterNumber(n)) return {Store::Local, static_cast<int>(31 + n - kLetterBase)};
    if (n == 0) return {Store::Null, 0};
    if (InRange(n, 1, 30)) return {Store::Local, static_cast<int>(n)};
    if (InRange(n, 31, 150)) return {Store::Common, static_cast<int>(n - 31)};
    if (InRange(n, 151, 200)) return {Store::Table200, static_cast<int>(n - 151)};
    if (member == TosnucMember::T600) {
        if (InRange(n, 651, 676)) return {Store::Local, static_cast<int>(31 + n - 651)};
        if (InRange(n, 201, 650)) return {Store::Common, static_cast<int>(n - 201 + 120)};
        // The null range is tested before the tables: only V7900-V7999 reach the length wear row.
        if (InRange(n, 4000, 7899)) return {Store::Null, 0};
        return {Store::System, 0};
    }
    if (InRange(n, 9001, 9026)) return {Store::Local, static_cast<int>(31 + n - 9001)};
    if (InRange(n, 201, 350)) return {Store::Common, static_cast<int>(n - 201 + 120)};
    if (InRange(n, 351, 400)) return {Store::Table200, static_cast<int>(n - 351 + 50)};
    if (InRange(n, 401, 430)) return {Store::Common, static_cast<int>(n - 401 + 270)};
    if (InRange(n, 500, 699)) return {Store::Common, static_cast<int>(n - 500 + 300)};
    if (InRange(n, 701, 899)) return {Store::Common, static_cast<int>(n - 701 + 500)};
    if (InRange(n, 901, 957)) return {Store::Common, static_cast<int>(n - 901 + 699)};
    if (InRange(n, 960, 999)) return {Store::Common, static_cast<int>(n - 960 + 756)};
    if (InRange(n, 1540, 1999)) return {Store::Common, static_cast<int>(n - 1540 + 796)};
    return {Store::System, 0};
}

vardats& CellOf(const Cell& c, bool argument) {
    MacroVariableStorage& s = GetMacroVariableStorage();
    switch (c.store) {
    case Store::Local:
        return argument ? s.CallArgumentArray[c.index].value : s.locals[c.index];
    case Store::Table200:
        return s.dialect200[c.index];
    default:
        return s.nonVolatile[c.index];
    }
}

const SystemVariableRow* FindRow(const TosnucState& st, long n) {
    for (const SystemVariableRow& r : st.rows)
        if (r.values != nullptr && n >= r.first && n <= r.last) return &r;
    return nullptr;
}

// A read, or a write to a writable row (a write to a read-only row reads instead).
bool AccessRow(const SystemVariableRow& row, int mode, vardats& item, long n) {
    if (mode == 1 && row.kind == 2) {
        row.values[n - row.first] = item.value;
        return true;
    }
    item.value = RowValue(row, n);
    item.state = 1;
    return true;
}

// V700 holds a value: the program's alarm, and the value is taken. Index 2: the block's
// assignments were being deferred.
void CheckAlarm700(TosnucState& st, long index) {
    if (!(std::fabs(st.alarm700) >= 1e-10)) {
        st.alarm700 = 0.0;
        return;
    }
    SetMessageWord(GetNcTextBuffer().currentBlockPos);
    wchar_t text[96];
    FormatWideString(text, 96, L":V700=%lf", st.alarm700);
    std::wstring words = GetMessageWordText() + text;
    if (words.size() > 512) words.resize(512);
    SetMessageWordText(words);
    PostNcMessage(-2095, 0, st.place | (index << 24), 0);
    st.alarm700 = 0.0;
    if (GetNcRunState().RunMode == 1205) GetRunControlState().stopRequest = 1;
}

bool Access(TosnucMember member, int mode, vardats& item, long number, bool argument, long alarmIndex = 1) {
    TosnucState& st = GetTosnucState(member);
    const long n = ResolveName(member, item.name, number);
    if (n < 0) return false;
    const Cell c = MapNumber(member, n);
    switch (c.store) {
    case Store::None:
        return false;
    case Store::Null:
        if (mode != 1) {
            item.state = 0;
            item.value = 0.0;
        }
        return mode != 1;
    case Store::Local:
    case Store::Table200:
    case Store::Common: {
        // The letter and numbered arguments of a call go to the argument cells.
        vardats& cell = CellOf(c, argument && c.store == Store::Local);
        if (mode == 1) {
            cell.state = item.state;
            cell.value = item.value;
        } else {
            item.state = cell.state;
            item.value = cell.value;
            item.attribute = cell.attribute;
        }
        return true;
    }
    case Store::System:
        break;
    }
    bool done = false;
    if (const SystemVariableRow* row = FindRow(st, n)) {
        done = AccessRow(*row, mode, item, n);
    } else if (member == TosnucMember::M && n >= 700) {
        int16_t kind = 1;
        double value = item.value;
        done = FindTosnucMSparseVariable(mode == 1 ? 1 : 0, n, value, kind) != 0;
        if (done && mode != 1) {
            item.value = value;
            item.state = kind;
        }
    }
    if (member == TosnucMember::M) CheckAlarm700(st, alarmIndex);
    return done;
}

// The cell of a deferral bank a resolved number writes; false for a number that has none.
bool BankCell(const Cell& c, TosnucVariableBank::Area& area) {
    switch (c.store) {
    case Store::Local:
        area = TosnucVariableBank::Local;
        return true;
    case Store::Table200:
        area = TosnucVariableBank::Table200;
        return true;
    case Store::Common:
        area = TosnucVariableBank::Common;
        return true;
    default:
        return false;
    }
}

vardats& LiveCell(const TosnucVariableBank::Cell& c) {
    MacroVariableStorage& s = GetMacroVariableStorage();
    switch (c.area) {
    case TosnucVariableBank::Local:
        return s.locals[c.index];
    case TosnucVariableBank::Table200:
        return s.dialect200[c.index];
    default:
        return s.nonVolatile[c.index];
    }
}

void CopyValue(vardats& to, const vardats& from) {
    to.state = from.state;
    to.value = from.value;
    to.attribute = from.attribute;
}

wchar_t* Letters(wchar_t* name, const wchar_t* text) {
    std::wcsncpy(name, text, 7);
    name[7] = 0;
    return name;
}

} // namespace

TosnucState& GetTosnucState(TosnucMember member) {
    return g_states[static_cast<int>(member)];
}

bool AccessTosnuc600Variable(int mode, vardats& item, long number, bool argument) {
    return Access(TosnucMember::T600, mode, item, number, argument);
}

const vardats* TosnucVariableBank::Find(Area area, int index) const {
    for (const Cell& c : cells)
        if (c.area == area && c.index == index) return &c.value;
    return nullptr;
}

void TosnucVariableBank::Write(Area area, int index, const vardats& value) {
    for (Cell& c : cells)
        if (c.area == area && c.index == index) {
            c.value = value;
            return;
        }
    cells.push_back({area, index, value});
}

bool AccessTosnucMVariable(int mode, vardats& item, long number, bool live) {
    // A variable the block assigned and deferred reads its new value within the block, by any of
    // its names (VA and V9001 are one cell).
    const TosnucVariableBank& pending = GetTosnucState(TosnucMember::M).pending;
    if (mode != 1 && !live && !pending.Empty()) {
        const long n = ResolveName(TosnucMember::M, item.name, number);
        TosnucVariableBank::Area area{};
        const Cell c = n >= 0 ? MapNumber(TosnucMember::M, n) : Cell{};
        if (BankCell(c, area))
            if (const vardats* v = pending.Find(area, c.index)) {
                CopyValue(item, *v);
                return true;
            }
    }
    return Access(TosnucMember::M, mode, item, number, false);
}

bool WriteTosnucMPendingVariable(const vardats& item, long number) {
    const long n = ResolveName(TosnucMember::M, item.name, number);
    if (n < 0) return false;
    const Cell c = MapNumber(TosnucMember::M, n);
    if (c.store == Store::Null) return true;
    TosnucVariableBank::Area area{};
    if (!BankCell(c, area)) {
        // The machine's own variables belong to no call level: the value is theirs now.
        vardats v = item;
        return Access(TosnucMember::M, 1, v, number, false, 2);
    }
    vardats v;
    CopyValue(v, item);
    std::wcsncpy(v.name, item.name, 15);
    GetTosnucState(TosnucMember::M).pending.Write(area, c.index, v);
    return true;
}

void WriteTosnucMPendingLive() {
    std::vector<TosnucVariableBank::Cell> cells;
    cells.swap(GetTosnucState(TosnucMember::M).pending.cells);
    for (const TosnucVariableBank::Cell& c : cells) {
        vardats& live = LiveCell(c);
        live.state = c.value.state;
        live.value = c.value.value;
    }
}

bool MarkTosnucMChangedVariables() {
    const MacroVariableStorage& s = GetMacroVariableStorage();
    TosnucVariableBank& pending = GetTosnucState(TosnucMember::M).pending;
    bool merged = false;
    for (int i = 31; i <= 56; ++i) {
        const vardats& live = s.locals[i];
        if (live.state == 0 || pending.Find(TosnucVariableBank::Local, i) != nullptr) continue;
        vardats v;
        CopyValue(v, live);
        pending.Write(TosnucVariableBank::Local, i, v);
        merged = true;
    }
    return merged;
}

void ApplyTosnucMVariables(const TosnucVariableBank& bank) {
    // The bank may be the pending one, which is emptied first.
    const std::vector<TosnucVariableBank::Cell> cells = bank.cells;
    GetTosnucState(TosnucMember::M).pending.Clear();
    MacroVariableStorage& s = GetMacroVariableStorage();
    for (const TosnucVariableBank::Cell& c : cells)
        if (c.area == TosnucVariableBank::Local)
            CopyValue(s.CallArgumentArray[c.index].value, c.value);
        else
            CopyValue(LiveCell(c), c.value);
    // The callee's locals are its arguments, no more.
    for (int i = 0; i < kLocalVariableCount; ++i)
        CopyValue(s.locals[i], s.CallArgumentArray[i].value);
}

int FindTosnucMName(const wchar_t* name) {
    if (name == nullptr || name[0] == 0) return -1;
    const TosnucState& st = GetTosnucState(TosnucMember::M);
    for (int i = 0; i < kTosnucNamedMax; ++i)
        if (st.names[i].number != 0 && std::wcsncmp(st.names[i].name, name, 7) == 0) return i;
    return -1;
}

int DefineTosnucMName(wchar_t operation, const wchar_t* name, const wchar_t* numberText) {
    TosnucState& st = GetTosnucState(TosnucMember::M);
    if (operation == L'I') {
        for (TosnucNamedVariable& v : st.names)
            v = TosnucNamedVariable{};
        return 0;
    }
    if (operation == L'F') {
        const int i = FindTosnucMName(name);
        return i >= 0 ? st.names[i].number : -1;
    }
    if (operation != L'S' || name == nullptr || numberText == nullptr) return -1;
    const std::wstring n = name;
    if (n.size() < 2 || IsDigit(n[0]) || n[0] == L'V') return -1;
    if (n == L"DS" || n == L"SV" || n == L"IF" || n == L"GO") return -1;
    for (const wchar_t c : n)
        if (!IsCapital(c) && !IsDigit(c) && c != L'_') return -1;
    wchar_t* end = nullptr;
    const long value = std::wcstol(numberText, &end, 10);
    if (end == numberText || value < 0 || value > kTosnucNamedMax) return -1;
    const int at = FindTosnucMName(n.substr(0, 7).c_str());
    if (value == 0) {
        if (at >= 0) st.names[at] = TosnucNamedVariable{};
        return 0;
    }
    if (at >= 0) {
        st.names[at].number = static_cast<int32_t>(value);
        return static_cast<int>(value);
    }
    for (TosnucNamedVariable& v : st.names)
        if (v.number == 0) {
            Letters(v.name, n.c_str());
            v.number = static_cast<int32_t>(value);
            return static_cast<int>(value);
        }
    return -1;
}

int FindTosnucMSparseVariable(int mode, long number, double& value, int16_t& kind) {
    // A program walking through millions of numbers gets no more entries past this many.
    constexpr size_t kEntriesMax = 65536;
    std::map<long, double>& store = GetTosnucState(TosnucMember::M).sparse;
    auto it = store.find(number);
    if (it == store.end()) {
        if (store.size() >= kEntriesMax) return 0;
        it = store.emplace(number, 0.0).first;
    }
    if (mode == 1)
        it->second = value;
    else
        value = it->second;
    kind = 1;
    return 1;
}

void FreeTosnucMSparseVariables() {
    GetTosnucState(TosnucMember::M).sparse.clear();
}

void ClearTosnucVariables(TosnucMember member) {
    MacroVariableStorage& s = GetMacroVariableStorage();
    for (vardats& v : s.locals)
        v = vardats{};
    for (vardats& v : s.dialect200)
        v = vardats{};
    for (vardats& v : s.nonVolatile)
        v = vardats{};
    if (member == TosnucMember::M)
        for (auto& [number, value] : GetTosnucState(member).sparse)
            value = 0.0;
}

void BuildTosnucSystemVariables(TosnucMember member) {
    TosnucState& st = GetTosnucState(member);
    std::vector<SystemVariableRow>& rows = st.rows;
    rows.clear();
    const bool m = member == TosnucMember::M;
    double* d = DiameterOffsetTable().geometry;
    double* h = LengthOffsetTable().geometry;
    // Offset n keeps its geometry in element n-1 and its wear in element n+499.
    rows.push_back(MakeSystemRow(d, 2001, 2499, 2));
    rows.push_back(MakeSystemRow(h, 2501, 2999, 2));
    rows.push_back(MakeSystemRow(d + 500, 7001, 7499, 2));
    rows.push_back(MakeSystemRow(h + 500, 7501, 7999, 2));
    rows.push_back(MakeSystemRow(GetBlockStepState().gValues, 1000, 1030, 1));
    // The D, H, F, S and T codes and the sequence number in force, as the Fanuc-style #4107, #4111,
    // #4109, #4120 and #4114 read them; the S code is the one programmed, not the speed.
    const std::pair<int32_t, double*> codes[] = {
        {1100, ModalInformationCell(4107)}, {1102, ModalInformationCell(4111)},
        {1110, ModalInformationCell(4109)}, {1111, &GetNcInterpState().lastSCode},
        {958, ModalInformationCell(4120)},  {900, ModalInformationCell(4114)}};
    for (const auto& [number, value] : codes)
        rows.push_back(MakeSystemRow(value, number, number, 1));
    if (m) rows.push_back(MakeSystemRow(&st.cells[6], 959, 959, 1));
    NcPositionState& pos = GetNcPositionState();
    const auto flag = [](wchar_t letter) { return &GetNcWordTable().slots[NcWordSlotIndex(letter)].flags; };
    const auto xyz = [&](double* v, int32_t first) {
        for (int k = 0; k < 3; ++k)
            rows.push_back(MakeSystemRow(v + k, first + k, first + k, 1, flag(static_cast<wchar_t>(L'X' + k))));
    };
    xyz(pos.machine, 1301);
    xyz(pos.machine, 1321);
    if (m) {
        xyz(pos.program, 1401);
        xyz(pos.program, 1421);
        xyz(pos.program, 1461);
        xyz(pos.offsetFree, 1441);
        xyz(pos.offsetFree, 1481);
    } else {
        xyz(pos.offsetFree, 1401);
        xyz(pos.offsetFree, 1421);
        xyz(pos.offsetFree, 1441);
    }
    xyz(GetSkipPositions().offsetFree, 1521);
    // The machine's axes j (0-11) the kernel keeps positions for, the linear ones: V1404 + j and
    // V1444 + j (TOSNUC_M also V1424 + j) their program-side position, TOSNUC_M's V1304 + j and
    // V1324 + j their machine-side one.
    const NcMachineAxes& axes = GetNcMachineAxes();
    for (int j = 0; j < std::min(axes.axisCount, 12); ++j) {
        const NcAxisRecord& a = axes.axes[j];
        if (a.letter < L'A' || a.letter > L'Z' || a.binding != NcAxisBinding::Linear || a.bindingIndex < 0 ||
            a.bindingIndex > 2)
            continue;
        const int b = a.bindingIndex;
        for (const int32_t first : {1404, 1424, 1444})
            if (m || first != 1424) rows.push_back(MakeSystemRow(pos.program + b, first + j, first + j, 1, flag(a.letter)));
        if (m)
            for (const int32_t first : {1304, 1324})
                rows.push_back(MakeSystemRow(pos.machine + b, first + j, first + j, 1, flag(a.letter)));
    }
    rows.push_back(MakeSystemRow(&st.alarm700, 700, 700, 2));
    rows.push_back(MakeSystemRow(&st.lastG57H, 1101, 1101, 1));
    WorkCoordEntry* work = WorkCoordinateTable();
    // G57 H901-H999 are entries 4 to 102; G54, G55, G56 entries 1 to 3.
    const int perH = m ? 5 : 3;
    for (int hh = 0; hh < 99; ++hh)
        for (int k = 0; k < perH; ++k) {
            const int32_t n = 3001 + perH * hh + k;
            rows.push_back(MakeSystemRow(&work[4 + hh].offset[k], n, n, 2, nullptr, 4 + hh));
        }
    // TOSNUC_M: the axes from the sixth on (B, C, U, V) of G57 H901-H999 count from V14000.
    if (m)
        for (int hh = 0; hh < 99; ++hh)
            for (int k = 5; k < 9; ++k) {
                const int32_t n = 14000 + 7 * hh + k;
                rows.push_back(MakeSystemRow(&work[4 + hh].offset[k], n, n, 2, nullptr, 4 + hh));
            }
    for (int g = 0; g < 3; ++g)
        for (int k = 0; k < (m ? 9 : 3); ++k) {
            const int32_t n = m ? 3900 + 12 * g + k : 3901 + 3 * g + k;
            rows.push_back(MakeSystemRow(&work[1 + g].offset[k], n, n, 2, nullptr, 1 + g));
        }
}
