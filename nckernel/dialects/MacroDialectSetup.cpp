// Set-up of a macro-dialect member (event 1): its variable ranges, system-variable rows, the
// work-offset variables, the work-coordinate slot names, the keyword lists and the option words.

#include "nckernel/dialects/MacroDialect.h"

#include "common/QxFormat.h"
#include "nckernel/cnc/OffsetTables.h"
#include "nckernel/coords/ControllerOptions.h"
#include "nckernel/coords/CoordWords.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/dialects/FanucDialect.h"
#include "nckernel/dialects/SkipMove.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/DialectHooks.h"
#include "nckernel/interp/MacroArguments.h"
#include "nckernel/interp/MacroExpression.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/motion/MotionState.h"

#include <cstring>

namespace {

constexpr int kWorkSlots = 316;

constexpr int32_t Op(int kind, int sub) {
    return kind * 256 + sub;
}

// The family's statement keywords; the lookup compares each keyword's length of characters, so
// ENTOOLSET stands before ENTOOL.
const MacroWordEntry kFamilyKeywords[] = {
    {L"WHILE", 5, 111, 0},   {L"IF", 2, 101, 0},        {L"END", 3, 113, 0},    {L"DO", 2, 112, 0},
    {L"GOTO", 4, 102, 0},    {L"THEN", 4, 105, 0},      {L"SETVN", 5, 180, 0},  {L"BPRNT", 5, 181, 0},
    {L"DPRNT", 5, 182, 0},   {L"POPEN", 5, 183, 0},     {L"PCLOS", 5, 184, 0},  {L"ENTOOLSET", 9, 201, 0},
    {L"ENTOOL", 6, 202, 0},  {L"ENWORK", 6, 203, 0},    {L"ENPRINT", 7, 298, 0}, {L"ENWARNING", 9, 299, 0},
    {nullptr, 0, 0, 0}};

const MacroWordEntry kYasnacKeywords[] = {
    {L"WHILE", 5, 111, 0},   {L"IF", 2, 101, 0},       {L"END", 3, 113, 0},       {L"DO", 2, 112, 0},
    {L"GOTO", 4, 102, 0},    {L"THEN", 4, 105, 0},     {L"SETVN", 5, 180, 0},     {L"BPRNT", 5, 181, 0},
    {L"DPRNT", 5, 182, 0},   {L"POPEN", 5, 183, 0},    {L"PCLOS", 5, 184, 0},     {L"GON", 3, 195, 0},
    {L"GOF", 3, 196, 0},     {L"HON", 3, 197, 0},      {L"HOF", 3, 198, 0},       {L"ENTOOLSET", 9, 201, 0},
    {L"ENTOOL", 6, 202, 0},  {L"ENWORK", 6, 203, 0},   {L"ENPRINT", 7, 298, 0},   {L"ENWARNING", 9, 299, 0},
    {nullptr, 0, 0, 0}};

// Yasnac's ATAN carries a code of its own, last in the list.
const MacroWordEntry kYasnacFunctions[] = {
    {L"SIN", 3, Op(79, 3), 0},   {L"COS", 3, Op(79, 4), 0},   {L"TAN", 3, Op(79, 5), 0},
    {L"SQRT", 4, Op(79, 7), 0},  {L"ABS", 3, Op(79, 8), 0},   {L"BIN", 3, Op(79, 9), 0},
    {L"BCD", 3, Op(79, 10), 0},  {L"ROUND", 5, Op(79, 11), 0}, {L"FIX", 3, Op(79, 12), 0},
    {L"FUP", 3, Op(79, 13), 0},  {L"ASIN", 4, Op(79, 14), 0}, {L"ACOS", 4, Op(79, 15), 0},
    {L"LN", 2, Op(79, 16), 0},   {L"EXP", 3, Op(79, 17), 0},  {L"ADP", 3, Op(79, 18), 0},
    {L"ATAN", 4, Op(79, 25), 0}, {nullptr, 0, 0, 0}};

SystemVariableRow Row(double* values, int32_t first, int32_t last, int16_t kind,
                      const uint8_t* attribute = nullptr, int32_t index = 0) {
    return MakeSystemRow(values, first, last, kind, attribute, index);
}

const uint8_t* Diameter(wchar_t letter) {
    return &GetNcWordTable().slots[NcWordSlotIndex(letter)].flags;
}

double* TableA() {
    return LengthOffsetTable().geometry;
}
double* TableB() {
    return DiameterOffsetTable().geometry;
}

// The Yasnac tool-offset options in the order they are tested; the first three share one table.
const wchar_t* const kYasnacOffsetOptions[] = {L"BASIC_SH", L"999_SH",  L"1199_SH", L"BASIC_SP",
                                               L"299_SP",   L"999_SP",  L"1199_SP"};

} // namespace

const MacroWordEntry* MacroFamilyKeywords() {
    return kFamilyKeywords;
}

void MacroDialect::InitDialect() {
    if (Member == MacroMember::SeicosT) {
        SeicosSetUp();
        return;
    }
    MacroVariableStorage& s = GetMacroVariableStorage();
    for (vardats& v : s.locals)
        v = vardats{};
    for (vardats& v : s.dialect200)
        v = vardats{};
    Type1 = IsControllerOption(L"TYPE1") != 0;
    M98N = Member == MacroMember::Nedac && IsControllerOption(L"M98N") != 0;
    const bool d = IsControllerOption(L"D") != 0;
    const bool d2 = Member == MacroMember::MeldasM2A && IsControllerOption(L"D2") != 0;
    const bool meldas = Member == MacroMember::MeldasM || Member == MacroMember::MeldasM2A;
    Prefix = meldas && (d || d2) ? L'D' : L'#';
    QuoteComments = d2 && !d;
    YasnacOffsets = 0;
    if (Member == MacroMember::Yasnac)
        for (int i = 0; i < 7 && YasnacOffsets == 0; ++i)
            if (IsControllerOption(kYasnacOffsetOptions[i])) YasnacOffsets = i + 1;
    NameWorkSlots();
    BuildRanges();
    BuildSystemRows();
    BuildWorkOffsetRows();
    InstallSyntax();
    GetNcProgramNaming().namingMode = 0;
    GetNcProgramNaming().sequenceMode = 0;
    SetWorkSelectionDialect({CncSelectWork, NotifyWorkCoordinateChange});
    CMacroArguments& args = GetMacroArguments();
    std::memcpy(args.assignment, args.defaults, sizeof args.assignment);
    CommonVarFilterBuilder() = [this](VariableFilterList& list) { return ListCommonVariableFilters(list); };
    SystemVarFilterBuilder() = [this](VariableFilterList& list) { return ListSystemVariableFilters(list); };
}

void MacroDialect::NameWorkSlots() {
    WorkCoordEntry* table = WorkCoordinateTable();
    for (int i = 0; i < kWorkSlots; ++i)
        table[i].name[0] = 0;
    const auto name = [table](int slot, const wchar_t* format, long n) {
        FormatWideString(table[slot].name, 16, format, n);
    };
    const auto fixed = [table](int slot, const wchar_t* text) {
        std::wcsncpy(table[slot].name, text, 15);
        table[slot].name[15] = 0;
    };
    fixed(0, L"G53");
    // Meldas numbers G54-G59 from slot 1; Nedac and Yasnac keep slot 1 for the external offset.
    const int first = Member == MacroMember::MeldasM || Member == MacroMember::MeldasM2A ? 1 : 2;
    if (first == 2) fixed(1, L"EXOFS");
    if (Member == MacroMember::Yasnac) {
        for (long j = 1; j <= 27; ++j)
            for (int g = 0; g < 6; ++g) {
                const wchar_t* formats[6] = {L"G54J%02ld", L"G55J%02ld", L"G56J%02ld",
                                             L"G57J%02ld", L"G58J%02ld", L"G59J%02ld"};
                name(2 + 6 * static_cast<int>(j - 1) + g, formats[g], j);
            }
        return;
    }
    for (int g = 0; g < 6; ++g)
        name(first + g, L"G%ld", 54 + g);
    for (long p = 1; p <= 48; ++p)
        name(first + 5 + static_cast<int>(p), L"G54.1P%02ld", p);
}

void MacroDialect::BuildRanges() {
    MacroVariableStorage& s = GetMacroVariableStorage();
    Tables.ranges.clear();
    if (Member == MacroMember::MeldasM2A) {
        // #101 is the first local cell; #1-#80 are commons.
        Tables.ranges.push_back({s.locals + 1, 101, 132});
        Tables.ranges.push_back({s.dialect200, 1, 80});
    } else {
        Tables.ranges.push_back({s.locals + 1, 1, 99});
        Tables.ranges.push_back({s.dialect200, 100, 199});
    }
    const bool nedacRange = Member == MacroMember::Nedac || Member == MacroMember::Yasnac;
    Tables.ranges.push_back({s.nonVolatile, 500, nedacRange ? 1140 : 999});
    Tables.ranges.push_back({s.dialect300, 9000, 9299});
}

void MacroDialect::BuildToolOffsetRows() {
    std::vector<SystemVariableRow>& map = Tables.systemMap;
    HOffsetSource = TableA();
    DOffsetSource = TableB();
    switch (Member) {
    case MacroMember::SeicosT: // its own rows, built at its set-up
        return;
    case MacroMember::MeldasM:
    case MacroMember::MeldasM2A:
        if (Type1) {
            DOffsetSource = TableA();
            map.push_back(Row(TableA(), 1001, 1200, 2));
            map.push_back(Row(TableA(), 1001, 1200, 2));
            return;
        }
        map.push_back(Row(TableA(), 2001, 2200, 2));
        map.push_back(Row(TableB(), 2401, 2600, 2));
        return;
    case MacroMember::Nedac: {
        const bool shared = IsControllerOption(L"MEMORY_A") != 0 || IsControllerOption(L"MEMORY_B") != 0;
        map.push_back(Row(TableA(), 2001, 2200, 2));
        map.push_back(shared ? Row(TableA(), 2001, 2200, 2) : Row(TableB(), 2401, 2600, 2));
        map.push_back(Row(TableA(), 10001, 10999, 2));
        map.push_back(shared ? Row(TableB(), 10001, 10999, 2) : Row(TableB(), 12001, 12999, 2));
        if (shared) DOffsetSource = TableA();
        return;
    }
    case MacroMember::Yasnac: {
        // {row 1 last, row 2 first, row 2 last, row 3 last, row 4 first, row 4 last}; rows 1 and 3
        // start at #2001 and #12001 on table A.
        struct Layout {
            int32_t r1Last, r2First, r2Last, r3Last, r4First, r4Last;
        };
        static const Layout layouts[8] = {
            {2299, 2001, 2299, 12299, 12001, 12299}, {2099, 2001, 2099, 12099, 12001, 12099},
            {2299, 2001, 2299, 12999, 12001, 12999}, {2299, 2001, 2299, 13199, 12001, 13199},
            {2049, 2051, 2099, 12049, 12051, 12099}, {2149, 2151, 2299, 12149, 12151, 12299},
            {2149, 2151, 2299, 12449, 12501, 12999}, {2149, 2151, 2299, 12599, 12601, 13199}};
        const Layout& l = layouts[YasnacOffsets];
        const bool separate = YasnacOffsets >= 4;
        double* second = separate ? TableB() : TableA();
        map.push_back(Row(TableA(), 2001, l.r1Last, 2));
        map.push_back(Row(second, l.r2First, l.r2Last, 2));
        map.push_back(Row(TableA(), 12001, l.r3Last, 2));
        map.push_back(Row(TableB(), l.r4First, l.r4Last, 2));
        DOffsetSource = separate ? TableB() : TableA();
        return;
    }
    }
}

// The modal information: the G groups and the state in force behind #4102-#4120.
void MacroDialect::AppendModalInformationRows(int16_t tCodeKind) {
    std::vector<SystemVariableRow>& map = Tables.systemMap;
    map.push_back(Row(GetBlockStepState().gValues + 1, 4001, 4021, 1));
    for (int32_t number : {4102, 4107, 4108, 4109, 4111, 4113, 4114, 4115, 4119})
        map.push_back(Row(ModalInformationCell(number), number, number, 1));
    map.push_back(Row(ModalInformationCell(4120), 4120, 4120, tCodeKind));
}

void MacroDialect::BuildSystemRows() {
    std::vector<SystemVariableRow>& map = Tables.systemMap;
    map.clear();
    BuildToolOffsetRows();
    AppendModalInformationRows(1);
    NcPositionState& pos = GetNcPositionState();
    const uint8_t* ax = Diameter(L'X');
    const uint8_t* ay = Diameter(L'Y');
    const uint8_t* az = Diameter(L'Z');
    const auto xyz = [&](double* v, int32_t first) {
        map.push_back(Row(v + 0, first, first, 1, ax));
        map.push_back(Row(v + 1, first + 1, first + 1, 1, ay));
        map.push_back(Row(v + 2, first + 2, first + 2, 1, az));
    };
    // MELDAS_M2A, Nedac and Yasnac read #5001-#5003 (and the latter two #5041-#5043) from the
    // #5021-#5023 cells.
    const bool meldasM = Member == MacroMember::MeldasM;
    const bool meldas = meldasM || Member == MacroMember::MeldasM2A;
    xyz(meldasM ? pos.program : pos.machine, 5001);
    xyz(pos.machine, 5021);
    xyz(meldas ? pos.offsetFree : pos.machine, 5041);
    xyz(GetSkipPositions().offsetFree, 5061);
    xyz(&Cells[9], 5076);
    // #5081-#5083: the tool length offset in force (the table lists #5081 and #5082 twice).
    double* length = GetToolOffsetState().ActiveLengthOffset;
    for (int twice = 0; twice < 2; ++twice) {
        map.push_back(Row(length + 0, 5081, 5081, 1, ax));
        map.push_back(Row(length + 1, 5082, 5082, 1, ay));
    }
    map.push_back(Row(length + 2, 5083, 5083, 1, az));
    if (meldas) {
        // The external offset (set 0, slot 0) and G54-G59 (sets 1-6, slots 1-6), axes 1-6.
        WorkCoordEntry* table = WorkCoordinateTable();
        for (int set = 0; set <= 6; ++set)
            for (int k = 0; k < 6; ++k) {
                const int32_t n = 5201 + 20 * set + k;
                map.push_back(Row(&table[set].offset[k], n, n, 2, nullptr, set));
            }
    }
    map.push_back(Row(&Alarm3000, 3000, 3000, 2));
}

void MacroDialect::BuildWorkOffsetRows() {
    std::vector<SystemVariableRow>& rows = Tables.workMap;
    rows.clear();
    WorkCoordEntry* table = WorkCoordinateTable();
    const auto put = [&rows, table](int32_t number, int slot, int axis) {
        rows.push_back(Row(&table[slot].offset[axis], number, number, 2, nullptr, slot));
    };
    if (Member == MacroMember::Nedac) {
        // With F6W #2500+k, #2600+k, #2700+k (X, Y, Z of slot k+1) come first, ahead of the
        // #52xx numbers they stand beside.
        if (IsControllerOption(L"F6W") != 0)
            for (int k = 0; k <= 6; ++k)
                for (int axis = 0; axis < 3; ++axis)
                    put(2500 + 100 * axis + k, k + 1, axis);
        for (int slot = 1; slot <= 7; ++slot)
            for (int axis = 0; axis < 6; ++axis)
                put(5201 + 20 * (slot - 1) + axis, slot, axis);
        for (int p = 1; p <= 48; ++p)
            for (int axis = 0; axis < 6; ++axis)
                put(7001 + 20 * (p - 1) + axis, p + 7, axis);
        return;
    }
    if (Member != MacroMember::Yasnac) return;
    // Axis numbers 0-4 and 6 of a block of seven: the fifth axis' number is skipped.
    static const int kAxisStep[6] = {0, 1, 2, 3, 4, 6};
    for (int axis = 0; axis < 6; ++axis)
        put(20000 + kAxisStep[axis], 0, axis);
    for (int axis = 0; axis < 6; ++axis)
        put(5201 + kAxisStep[axis], 1, axis);
    for (int j = 1; j <= 27; ++j) {
        // The bases step by 120 within J 2-9, 10-18 and 19-27.
        const int32_t base = j == 1    ? 5221
                             : j <= 9  ? 7001 + 120 * (j - 2)
                             : j <= 18 ? 17821 + 120 * (j - 10)
                                       : 18921 + 120 * (j - 19);
        // Each group's six sub-blocks address the work systems G54Jnn to G59Jnn in turn.
        for (int k = 0; k < 6; ++k)
            for (int axis = 0; axis < 6; ++axis)
                put(base + 20 * k + kAxisStep[axis], 6 * j - 4 + k, axis);
    }
}

void MacroDialect::InstallSyntax() {
    MacroExpressionDialect& syntax = GetMacroExpressionDialect();
    InstallNumberedVariableExpressionData();
    syntax.mode = 0;
    syntax.variableChar = static_cast<int16_t>(Prefix);
    syntax.keywords = Member == MacroMember::Yasnac ? kYasnacKeywords : kFamilyKeywords;
    if (Member == MacroMember::Yasnac) syntax.functions = kYasnacFunctions;
}
