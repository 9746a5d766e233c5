// The SEICOS_T member of the macro-dialect family, a lathe control close to the Nedac one: its
// set-up (lathe tool-offset and memory variables, work-offset variables numbered by the machine's
// axis slots, the symbolic relational operators), IF ... THEN ... ELSE within one block, the G10 L50
// data-setting mode and its lathe-cycle record.

#include "nckernel/dialects/MacroDialect.h"

#include "common/QxFormat.h"
#include "nckernel/cnc/DoLoopStatements.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/ControllerOptions.h"
#include "nckernel/coords/CoordWords.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/dialects/FanucDialect.h"
#include "nckernel/dialects/SkipMove.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/DialectHooks.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/MacroArguments.h"
#include "nckernel/interp/MacroExpression.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/motion/LatheOffsets.h"
#include "nckernel/motion/MotionState.h"
#include "toolform/qxltoollib.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <string>

namespace {

constexpr int kWorkSlots = 316;
constexpr int kStatementMax = 511;
constexpr int kElse = 106;

// The family's keywords with ELSE after THEN.
const MacroWordEntry kSeicosKeywords[] = {
    {L"WHILE", 5, 111, 0},   {L"IF", 2, 101, 0},        {L"END", 3, 113, 0},     {L"DO", 2, 112, 0},
    {L"GOTO", 4, 102, 0},    {L"THEN", 4, 105, 0},      {L"ELSE", 4, kElse, 0},  {L"SETVN", 5, 180, 0},
    {L"BPRNT", 5, 181, 0},   {L"DPRNT", 5, 182, 0},     {L"POPEN", 5, 183, 0},   {L"PCLOS", 5, 184, 0},
    {L"ENTOOLSET", 9, 201, 0}, {L"ENTOOL", 6, 202, 0},  {L"ENWORK", 6, 203, 0},  {L"ENPRINT", 7, 298, 0},
    {L"ENWARNING", 9, 299, 0}, {nullptr, 0, 0, 0}};

// The symbolic relational operators reach the expression reader as words of their own: within the
// brackets of a statement each symbol is replaced, character for character, by a name character of
// the upper Latin-1 range (which no program text uses), so that "=" stays the assignment outside
// brackets and ">=" is not read as ">" followed by "=".
constexpr wchar_t kEq = 0xF0, kGt = 0xF1, kLt = 0xF2, kGe = 0xF3, kLe = 0xF4, kNe = 0xF5;
const wchar_t kEqWord[] = {kEq, 0};
const wchar_t kNeWord[] = {kNe, kNe, 0};
const wchar_t kGtWord[] = {kGt, 0};
const wchar_t kLtWord[] = {kLt, 0};
const wchar_t kGeWord[] = {kGe, kGe, 0};
const wchar_t kLeWord[] = {kLe, kLe, 0};

const MacroWordEntry kSeicosRelational[] = {
    {L"EQ", 2, 20992, 0}, {kEqWord, 1, 20992, 0}, {L"NE", 2, 20993, 0}, {kNeWord, 2, 20993, 0},
    {L"GT", 2, 20994, 0}, {kGtWord, 1, 20994, 0}, {L"LT", 2, 20995, 0}, {kLtWord, 1, 20995, 0},
    {L"GE", 2, 20996, 0}, {kGeWord, 2, 20996, 0}, {L"LE", 2, 20997, 0}, {kLeWord, 2, 20997, 0},
    {nullptr, 0, 0, 0}};

// The statement text from text to its block end, with the symbols inside brackets replaced; false
// when the statement holds no symbol (the text is then read as it is).
bool TranslateSymbols(const wchar_t* text, wchar_t* copy, int capacity) {
    int depth = 0;
    bool changed = false;
    int i = 0;
    for (; i < capacity - 1 && text[i] != 0 && !IsBlockEnd(text[i]); ++i) {
        const wchar_t c = text[i];
        const wchar_t next = text[i + 1];
        copy[i] = c;
        if (c == L'[') ++depth;
        if (c == L']' && depth > 0) --depth;
        if (depth == 0) continue;
        const auto pair = [&](wchar_t symbol) {
            copy[i] = copy[i + 1] = symbol;
            ++i;
            changed = true;
        };
        if (c == L'<' && next == L'>') {
            pair(kNe);
        } else if (c == L'>' && next == L'=') {
            pair(kGe);
        } else if (c == L'<' && next == L'=') {
            pair(kLe);
        } else if (c == L'=' || c == L'>' || c == L'<') {
            copy[i] = c == L'=' ? kEq : c == L'>' ? kGt : kLt;
            changed = true;
        }
    }
    copy[i] = 0;
    return changed;
}

// The first ELSE of the block after text, outside the machine's comments; null when there is none.
const wchar_t* FindElse(const wchar_t* text) {
    int count = 0;
    while (text[count] != 0 && !IsBlockEnd(text[count]))
        ++count;
    for (int i = 0; i < count; ++i) {
        if (OpensComment(text[i])) {
            i = CommentEnd(text, i, count);
            continue;
        }
        if (std::wcsncmp(text + i, L"ELSE", 4) == 0) return text + i;
    }
    return nullptr;
}

// The last character of the block that text stands in.
wchar_t* LastOfBlock(wchar_t* text) {
    wchar_t* p = text;
    while (p[0] != 0 && !IsBlockEnd(p[0]) && p[1] != 0 && !IsBlockEnd(p[1]))
        ++p;
    return p;
}

SystemVariableRow Row(double* values, int32_t first, int32_t last, int16_t kind,
                      const uint8_t* attribute = nullptr, int32_t index = 0) {
    return MakeSystemRow(values, first, last, kind, attribute, index);
}

const uint8_t* Diameter(wchar_t letter) {
    return &GetNcWordTable().slots[NcWordSlotIndex(letter)].flags;
}

// Lathe tool-offset array 1 to 7 from offset 1 on: wear X, Z and nose radius, the tip, then
// geometry X, Z and nose radius.
double* LatheArray(int array) {
    static const LatheColumn kColumns[7] = {LatheColumn::XWear,     LatheColumn::ZWear,    LatheColumn::NoseRadiusWear,
                                            LatheColumn::Tip,       LatheColumn::XGeometry, LatheColumn::ZGeometry,
                                            LatheColumn::NoseRadius};
    return LatheOffsetCell(1, kColumns[array - 1]);
}

// The machine's axis slot of a letter, -1 when the machine has no such axis.
int AxisSlotOf(wchar_t letter) {
    const int slot = AxisLetterSlot(letter);
    return slot >= 0 ? GetNcMachineAxes().letterMap[slot] : -1;
}

const wchar_t kNineLetters[9] = {L'X', L'Y', L'Z', L'A', L'B', L'C', L'U', L'V', L'W'};

} // namespace

void MacroDialect::SeicosSetUp() {
    HOffsetSource = LengthOffsetTable().geometry;
    DOffsetSource = DiameterOffsetTable().geometry;
    const bool f6w = IsControllerOption(L"F6W") != 0;
    MacroVariableStorage& s = GetMacroVariableStorage();
    // The commons that keep their values begin at #200.
    Tables.ranges.clear();
    Tables.ranges.push_back({s.locals + 1, 1, 99});
    Tables.ranges.push_back({s.dialect200, 100, 199});
    Tables.ranges.push_back({s.nonVolatile, 200, 1140});
    Tables.ranges.push_back({s.dialect300, 9000, 9299});
    if (!f6w) {
        WorkCoordEntry* table = WorkCoordinateTable();
        for (int i = 0; i < kWorkSlots; ++i)
            table[i].name[0] = 0;
        const wchar_t* fixed[8] = {L"G53", L"EXOFS", L"G54", L"G55", L"G56", L"G57", L"G58", L"G59"};
        for (int i = 0; i < 8; ++i)
            std::wcscpy(table[i].name, fixed[i]);
        for (long p = 1; p <= 48; ++p)
            FormatWideString(table[7 + p].name, 16, L"G54.1P%02ld", p);
    }
    SeicosWorkOffsetRows();
    MacroExpressionDialect& syntax = GetMacroExpressionDialect();
    InstallNumberedVariableExpressionData();
    for (wchar_t c = kEq; c <= kNe; ++c)
        syntax.classes[c] = 2;
    syntax.mode = 0;
    syntax.variableChar = L'#';
    syntax.keywords = kSeicosKeywords;
    syntax.relational = kSeicosRelational;
    CMacroArguments& args = GetMacroArguments();
    std::memcpy(args.assignment, args.defaults, sizeof args.assignment);
    SeicosSystemRows();
    GetNcProgramNaming().namingMode = 0;
    GetNcProgramNaming().sequenceMode = 0;
    SetWorkSelectionDialect({CncSelectWork, NotifyWorkCoordinateChange});
    CommonVarFilterBuilder() = [this](VariableFilterList& list) { return ListCommonVariableFilters(list); };
    SystemVarFilterBuilder() = [this](VariableFilterList& list) { return ListSystemVariableFilters(list); };
}

void MacroDialect::SeicosSystemRows() {
    std::vector<SystemVariableRow>& map = Tables.systemMap;
    map.clear();
    for (int a = 1; a <= 4; ++a) {
        const int32_t first = 2001 + 100 * (a - 1);
        map.push_back(Row(LatheArray(a), first, first + 63, 2));
    }
    for (int a = 5; a <= 7; ++a) {
        const int32_t first = 2701 + 100 * (a - 5);
        map.push_back(Row(LatheArray(a), first, first + 63, 2));
    }
    // The T code cell may be written.
    AppendModalInformationRows(2);
    NcPositionState& pos = GetNcPositionState();
    double* length = GetToolOffsetState().ActiveLengthOffset;
    // X (a diameter on a diameter-programmed lathe) and Z of the positions, the skip position, the
    // block end and the length offset in force.
    double* xs[6] = {pos.machine, pos.machine, pos.machine, GetSkipPositions().offsetFree, &Cells[9], length};
    const int32_t xNumbers[6] = {5001, 5021, 5041, 5061, 5076, 5081};
    for (int i = 0; i < 6; ++i)
        map.push_back(Row(xs[i], xNumbers[i], xNumbers[i], 1, Diameter(L'X')));
    const int32_t zNumbers[6] = {5002, 5022, 5042, 5062, 5077, 5082};
    for (int i = 0; i < 6; ++i)
        map.push_back(Row(xs[i] + (i == 4 ? 1 : 2), zNumbers[i], zNumbers[i], 1));
    map.push_back(Row(&Alarm3000, 3000, 3000, 2));
    map.push_back(Row(&Alarm3006, 3006, 3006, 2));
    const int32_t transform = IsControllerOption(L"F6W") != 0 ? 3005 : 3007;
    map.push_back(Row(&TransformCell, transform, transform, 1));
    // #5003 + k and #5043 + k: the program-side position of the machine's axis k (0-12), #5023 + k
    // its machine-side position; only the linear axes keep both in the kernel.
    const NcMachineAxes& axes = GetNcMachineAxes();
    const int count = std::min(axes.axisCount, 13);
    for (int k = 0; k < count; ++k) {
        const NcAxisRecord& a = axes.axes[k];
        if (a.letter < L'A' || a.letter > L'Z' || a.binding != NcAxisBinding::Linear || a.bindingIndex < 0 ||
            a.bindingIndex > 2)
            continue;
        const int b = a.bindingIndex;
        map.push_back(Row(pos.program + b, 5003 + k, 5003 + k, 1, Diameter(a.letter)));
        map.push_back(Row(pos.machine + b, 5023 + k, 5023 + k, 1, Diameter(a.letter)));
        map.push_back(Row(pos.program + b, 5043 + k, 5043 + k, 1, Diameter(a.letter)));
    }
    // The memory variables: 160 offsets of each array, read-only.
    if (IsControllerOption(L"MEMORY_A") != 0) {
        const int arrays[4] = {5, 6, 7, 4};
        for (int i = 0; i < 4; ++i)
            map.push_back(Row(LatheArray(arrays[i]), 10001 + 1000 * i, 10160 + 1000 * i, 0));
    } else {
        const int arrays[7] = {5, 6, 7, 4, 1, 2, 3};
        const int32_t firsts[7] = {15001, 16001, 17001, 13001, 10001, 11001, 12001};
        for (int i = 0; i < 7; ++i)
            map.push_back(Row(LatheArray(arrays[i]), firsts[i], firsts[i] + 159, 0));
    }
}

void MacroDialect::SeicosWorkOffsetRows() {
    std::vector<SystemVariableRow>& rows = Tables.workMap;
    rows.clear();
    WorkCoordEntry* table = WorkCoordinateTable();
    const auto put = [&rows, table](int32_t number, int slot, int axis) {
        rows.push_back(Row(&table[slot].offset[axis], number, number, 2, nullptr, slot));
    };
    int axisSlot[9];
    for (int a = 0; a < 9; ++a)
        axisSlot[a] = AxisSlotOf(kNineLetters[a]);
    if (IsControllerOption(L"F6W") != 0) {
        for (int s = 1; s <= 7; ++s) {
            put(2500 + (s - 1), s, 0);
            put(2600 + (s - 1), s, 1);
            put(2700 + (s - 1), s, 2);
            for (int a = 3; a < 9; ++a)
                put((axisSlot[a] == 3 ? 2800 : 2900) + (s - 1), s, a);
        }
        return;
    }
    for (int s = 1; s <= 55; ++s) {
        const int32_t base = s <= 7 ? 5201 + 20 * (s - 1) : 7001 + 20 * (s - 8);
        for (int a = 0; a < 9; ++a)
            if (axisSlot[a] >= 0) put(base + axisSlot[a], s, a);
    }
}

void MacroDialect::SeicosReset() {
    SeicosIf = true;
    SeicosDataSetting = false;
    DestroySeicosLatheCycle();
}

void MacroDialect::DestroySeicosLatheCycle() {
    SeicosLatheCycle = qxlDestroyLatheCycle(static_cast<tagLatheCycle*>(SeicosLatheCycle));
}

void MacroDialect::SeicosPrepareBlock() {
    const NcWordSlot& g = GetNcWordTable().slots[NcWordSlotIndex(L'G')];
    if (SeicosDataSetting && g.setMark != 0 && std::fabs(g.value - 11.0) < 1e-10) SeicosDataSetting = false;
}

wchar_t* MacroDialect::ParseSeicosStatement(wchar_t* text, NcStatementResult* result, int scaleFlag,
                                            bool& handled) {
    handled = true;
    const MacroWordEntry* k = FindMacroKeyword(text);
    if (k != nullptr && k->code == kElse) {
        result->code = 4;
        // After a true IF (or with no false IF before it) the words after ELSE are skipped.
        if (SeicosIf) return LastOfBlock(text);
        SeicosIf = true;
        return text + k->length - 1;
    }
    wchar_t copy[kStatementMax + 1];
    const bool translated = TranslateSymbols(text, copy, kStatementMax + 1);
    wchar_t* source = translated ? copy : text;
    const auto back = [&](wchar_t* at) { return translated ? text + (at - copy) : at; };
    if (k != nullptr && k->code == 101) {
        SeicosIf = true;
        wchar_t* end = ParseKeywordStatement(source, k->code, k->length, result);
        if (result->code != 6000) return back(end);
        // A false condition goes on at the block's ELSE, when it has one.
        const wchar_t* elseAt = FindElse(text + k->length);
        if (elseAt == nullptr) return back(end);
        SeicosIf = false;
        result->code = 4;
        return const_cast<wchar_t*>(elseAt) - 1;
    }
    // The loop and jump statements read their conditions from the translated text too.
    const bool conditional = k != nullptr && (k->code == 111 || k->code == 112 || k->code == 113 || k->code == 102);
    if (conditional && translated) return back(ParseKeywordStatement(copy, k->code, k->length, result));
    if (k != nullptr || !translated) {
        handled = false;
        return text;
    }
    // An assignment or value whose brackets compare with symbols.
    if (text[0] != L'#' && text[0] != L'[') {
        handled = false;
        return text;
    }
    return back(ParseAssignment(copy, result, scaleFlag));
}
