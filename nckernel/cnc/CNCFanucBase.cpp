#include "nckernel/cnc/CNCFanucBase.h"

#include "nckernel/cnc/OffsetTables.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/CoordWords.h"
#include "nckernel/coords/InitProgram.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/dialects/SkipMove.h"
#include "nckernel/guiapi/MacroDebugRefresh.h"
#include "nckernel/interp/AxisLimitMove.h"
#include "nckernel/interp/DialectHooks.h"
#include "nckernel/interp/FeedRate.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/CallStack.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/MacroExpression.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/NcTextSearch.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/interp/StatementText.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/MachineSwitches.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/OffsetWords.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/nctext/NcMessageList.h"
#include "toolform/qxltoollib.h"

#include <cmath>
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <cwchar>
#include <utility>

namespace {

MacroLoopLimits g_loopLimits;

bool HasOption(const std::vector<std::wstring>& options, const wchar_t* word) {
    for (const std::wstring& o : options)
        if (o == word) return true;
    return false;
}

// Tool offset numbers first..first+count-1 as offset 1.. of a table part; sharedTable: D words read
// the length table (memories A and B).
void AddToolOffsets(CNCSystemVariables& set, long first, long count, double* values,
                    bool sharedTable = false) {
    auto get = [values](long e, double& v) {
        v = values[e];
        return true;
    };
    // A diameter written here is the program's own, as one set by G10: the tool's radius no longer
    // replaces it.
    const bool diameter = values == DiameterOffsetTable().geometry ||
                          (sharedTable && values == LengthOffsetTable().geometry);
    auto put = [values, diameter](long e, double v) {
        values[e] = v;
        OffsetSetFlags() = 1;
        if (diameter) GetOffsetTables().setFlags[e] = 1;
        return true;
    };
    set.Add(first, first + count - 1, std::make_unique<CQxVariableView>(get, put), true);
}

// A written work offset of the system in force, or of the external offset, takes effect at once.
void ReapplyWorkOffset(int entry) {
    if (WorkIndex() > 0 && (entry == 1 || std::fabs(entry - WorkIndex()) <= 1e-10))
        SelectWorkCoordinate(nullptr, nullptr, 1, -1);
}

// The value of work-offset column col (0-8) of a system, by the axis code the machine gave the
// column; a column without an axis has no variable. Fixture offsets have fields for X, Y, Z, A, B and
// C only.
double* WorkOffsetCell(int entry, long col, bool fixture) {
    if (entry < 0 || entry >= kWorkCoordCount || col < 0 || col >= 9) return nullptr;
    static const int codes[9] = {'8', '9', ':', '!', '"', '#', '5', '6', '7'};
    const int code = WorkOffsetColumns()[col];
    for (int field = 0; field < (fixture ? 6 : 9); ++field)
        if (code != 0 && codes[field] == code) {
            WorkCoordEntry& w = WorkCoordinateTable()[entry];
            return fixture ? &w.fixtureOffset[field] : &w.offset[field];
        }
    return nullptr;
}

// Work offsets: stride numbers per entry, the nine work-offset columns first. The fixture offsets
// (G54.2) apply at their next selection.
void AddWorkOffsets(CNCSystemVariables& set, long first, int firstEntry, int entries, long stride = 20,
                    bool fixture = false) {
    auto cell = [firstEntry, stride, fixture](long e) -> double* {
        return WorkOffsetCell(firstEntry + static_cast<int>(e / stride), e % stride, fixture);
    };
    auto get = [cell](long e, double& v) {
        const double* at = cell(e);
        if (at == nullptr) return false;
        v = *at;
        return true;
    };
    auto put = [cell, firstEntry, stride, fixture](long e, double v) {
        double* at = cell(e);
        if (at == nullptr) return false;
        *at = v;
        if (!fixture) ReapplyWorkOffset(firstEntry + static_cast<int>(e / stride));
        return true;
    };
    set.Add(first, first + stride * entries - 1, std::make_unique<CQxVariableView>(get, put), true);
}

// #2500 + 100c + n: work-offset column c (from 0) of the external offset (n 0) and of G54-G59 (n 1-6).
void AddWorkOffsetColumns(CNCSystemVariables& set, long columns) {
    for (long column = 0; column < columns; ++column)
        set.Add(2500 + 100 * column, 2506 + 100 * column,
                std::make_unique<CQxVariableView>(
                    [column](long e, double& v) {
                        const double* at = WorkOffsetCell(1 + static_cast<int>(e), column, false);
                        if (at == nullptr) return false;
                        v = *at;
                        return true;
                    },
                    [column](long e, double v) {
                        double* at = WorkOffsetCell(1 + static_cast<int>(e), column, false);
                        if (at == nullptr) return false;
                        *at = v;
                        ReapplyWorkOffset(1 + static_cast<int>(e));
                        return true;
                    }),
                true);
}

} // namespace

double* ModalInformationCell(long number) {
    switch (number) {
    case 4102:
        return &GetCoordinateState().RotaryProgramPosition[1];
    case 4107:
        return &GetToolOffsetState().ModalDCode;
    case 4108:
        return &GetNcInterpState().lastECode;
    case 4109:
        return &GetFeedRateState().currentFeed;
    case 4111:
        return &GetToolOffsetState().ModalHCode;
    case 4113:
        return &GetNcInterpState().lastMCode;
    case 4114:
        return &GetNcInterpState().sequenceNumber;
    case 4115:
        return &GetNcProgramNaming().programNumber;
    case 4119:
        return &GetMoveState().SpindleSpeed;
    case 4120:
        return &GetToolSelectionState().TCodeValue;
    case 4130:
        return &ExtendedWorkNumber();
    default:
        return nullptr;
    }
}

namespace {

// Reads (and with writable, writes) one double of kernel state found at access time.
template <class Locate>
std::unique_ptr<CQxVariableView> StateView(Locate locate, bool writable) {
    auto get = [locate](long e, double& v) {
        const double* at = locate(e);
        if (at == nullptr) return false;
        v = *at;
        return true;
    };
    if (!writable) return std::make_unique<CQxVariableView>(get);
    auto put = [locate](long e, double v) {
        double* at = locate(e);
        if (at == nullptr) return false;
        *at = v;
        return true;
    };
    return std::make_unique<CQxVariableView>(get, put);
}

// A program alarm variable holding *stored: a value other than zero written while stops is true
// posts code with the block that wrote it, is set back to 0 and stops the run; otherwise the
// written value stays and reads back.
template <class Stops>
std::unique_ptr<CQxVariableView> ProgramAlarmView(double* stored, long code, int32_t site, Stops stops) {
    return std::make_unique<CQxVariableView>(
        [stored](long, double& v) {
            v = *stored;
            return true;
        },
        [stored, code, site, stops](long, double v) {
            *stored = v;
            if (!(std::fabs(v) >= 1e-10) || !stops()) return true;
            SetMessageWord(GetNcTextBuffer().currentBlockPos);
            PostNcMessage(code, 0, site, 0);
            *stored = 0.0;
            CNCFanucBase::StopForProgramAlarm();
            return true;
        });
}

// Values of a diameter-programmed address letter read as diameters, as the program writes them.
double AsWritten(wchar_t letter, double value) {
    const int slot = NcWordSlotIndex(letter);
    return slot >= 0 && (GetNcWordTable().slots[slot].flags & 1) != 0 ? 2.0 * value : value;
}

// A machine definition that declares the machine model's own axes numbers the position variables by
// axis, fifteen per quantity, instead of X, Y, Z alone.
bool DeclaresModelAxes() {
    for (const NcAxisRecord& a : GetNcMachineAxes().axes)
        if (a.letter != 0 && a.code == 5800) return true;
    return false;
}

enum class AxisQuantity { End, Machine, Work, SkipWork, LengthOffset };

// Element e is axis e of the machine. Every positioned axis has its program and machine value; the
// work and skip positions and the length offset exist for X, Y and Z only. An axis that is not defined,
// or whose values the kernel does not keep (the model's own axes), has no variable.
std::unique_ptr<CQxVariableView> AxisPositionView(AxisQuantity q) {
    return std::make_unique<CQxVariableView>([q](long e, double& v) {
        if (e < 0 || e >= kNcAxisCount) return false;
        const NcAxisRecord& a = GetNcMachineAxes().axes[e];
        if (a.letter == 0 || a.binding == NcAxisBinding::None) return false;
        const int b = a.bindingIndex;
        const bool xyz = a.binding == NcAxisBinding::Linear && b >= 0 && b < 3;
        switch (q) {
        case AxisQuantity::End:
            v = AxisCurrentValue(static_cast<int>(e), false);
            break;
        case AxisQuantity::Machine:
            v = AxisCurrentValue(static_cast<int>(e), true);
            break;
        case AxisQuantity::Work:
            if (!xyz) return false;
            v = GetNcPositionState().offsetFree[b];
            break;
        case AxisQuantity::SkipWork:
            if (!xyz) return false;
            v = GetSkipPositions().offsetFree[b];
            break;
        case AxisQuantity::LengthOffset:
            if (!xyz) return false;
            v = GetToolOffsetState().ActiveLengthOffset[b];
            break;
        }
        v = AsWritten(a.letter, v);
        return true;
    });
}

void AddXyzPositionVariables(CNCSystemVariables& set) {
    // #5001 + 20q, q = 0-4, read-only: the block end point, the machine and the work position, where
    // the last skip move stopped (in the coordinates of the work position) and the tool length offset
    // in force, X, Y, Z each.
    const auto view = [](auto values) {
        return std::make_unique<CQxVariableView>([values](long e, double& v) {
            v = AsWritten(static_cast<wchar_t>(L'X' + e), values()[e]);
            return true;
        });
    };
    set.Add(5001, 5003, view([] { return GetNcPositionState().program; }), false);
    set.Add(5021, 5023, view([] { return GetNcPositionState().machine; }), false);
    set.Add(5041, 5043, view([] { return GetNcPositionState().offsetFree; }), false);
    set.Add(5061, 5063, view([] { return GetSkipPositions().offsetFree; }), false);
    set.Add(5081, 5083, view([] { return GetToolOffsetState().ActiveLengthOffset; }), false);
}

// #5001 + 20q (and the same quantity at #100001 + 50q) up to the fifteenth axis, all read-only; the
// skip position in machine coordinates X, Y, Z at #151101-#151103.
void AddAxisPositionVariables(CNCSystemVariables& set) {
    const AxisQuantity quantities[] = {AxisQuantity::End, AxisQuantity::Machine, AxisQuantity::Work,
                                       AxisQuantity::SkipWork, AxisQuantity::LengthOffset};
    for (long q = 0; q < 5; ++q) {
        CQxVariables* view = set.Add(5001 + 20 * q, 5015 + 20 * q, AxisPositionView(quantities[q]), false);
        set.AddShared(100001 + 50 * q, 100015 + 50 * q, view, false);
    }
    set.Add(151101, 151103, std::make_unique<CQxVariableView>([](long e, double& v) {
                v = AsWritten(static_cast<wchar_t>(L'X' + e), GetSkipPositions().machine[e]);
                return true;
            }),
            false);
}

} // namespace

MacroLoopLimits& GetMacroLoopLimits() {
    return g_loopLimits;
}

CNCFanucBase::CNCFanucBase() = default;

CNCFanucBase::~CNCFanucBase() {
    SetWorkSelectionDialect({nullptr, nullptr});
    if (!EachBlockCalls.empty()) GetBlockHoldState() = BlockHoldState{};
    PcodeVariables.reset();
    SystemVariables.reset();
    CommonVariables.reset();
    LocalVariables.reset();
}

void CNCFanucBase::ApplyOptions() {
    if (HasOption(Options, L"MEMORY_A"))
        OffsetMemory = 1;
    else if (HasOption(Options, L"MEMORY_B"))
        OffsetMemory = 2;
    else if (HasOption(Options, L"MEMORY_B16"))
        OffsetMemory = 3;
    else if (HasOption(Options, L"MEMORY_C16") || HasOption(Options, L"MEMORY_CI"))
        OffsetMemory = 4;
    else
        OffsetMemory = 0;
    if (HasOption(Options, L"M98H")) {
        M98H = 1;
        return;
    }
    F6W = HasOption(Options, L"F6W") ? 1 : 0;
}

void CNCFanucBase::InitDialect() {
    // The work-offset variables address the columns of the machine's axes.
    int slots[9];
    AssignWorkOffsetColumns(slots);
    ClearNonVolatileVariables();
    // Programs and sequences are numbered here, whatever the controller before named them by.
    NcProgramNaming& naming = GetNcProgramNaming();
    naming.namingMode = 0;
    naming.sequenceMode = 0;
    // Work selection goes through the controller's hooks while this object is live.
    SetWorkSelectionDialect({CncSelectWork, NotifyWorkCoordinateChange});
    CreateVariableSets();
    SetVariableSyntax();
    BuildCharacterTable();
    ParameterInputMode = 0;
}

void CNCFanucBase::SetVariableSyntax() {
    MacroExpressionDialect& d = GetMacroExpressionDialect();
    d.mode = 0;
    d.variableChar = L'#';
}

// The character classes and word tables of the numbered-variable language live with the engine.
void CNCFanucBase::BuildCharacterTable() {
    InstallNumberedVariableExpressionData();
}

void CNCFanucBase::CreateVariableSets() {
    MacroVariableStorage& storage = GetMacroVariableStorage();
    LocalVariables = std::make_unique<CNCSystemVariables>();
    // #n is entry n of the call-level table that calls save and clear and M99 restores.
    LocalVariables->Add(1, 99, std::make_unique<CQxVariableArray>(storage.locals + 1, 99, true), true);
    LocalVariables->BuildIndex();
    // One unnamed page of every number (a count of all ones).
    LocalVariables->AddFilter(std::make_unique<CVariableNumberRangeFilter>(L"", 0, -2));
    LocalVariables->PruneFilters();

    CommonVariables = std::make_unique<CNCSystemVariables>();
    CommonVariables->Add(100, 199, std::make_unique<CQxVariableStore>(100), true);
    CommonVariables->Add(200, 1140, std::make_unique<CQxVariableArray>(storage.nonVolatile, 941, false),
                         true);
    const long last = ExtraCommonLast < ExtraCommonFirst ? ExtraCommonFirst : ExtraCommonLast;
    CommonVariables->Add(ExtraCommonFirst, last,
                         std::make_unique<CQxVarCustomVariable>(last - ExtraCommonFirst + 1, true), true);
    CommonVariables->BuildIndex();
    CommonVariables->AddRangeFilters(100, 999, 100);
    CommonVariables->PruneFilters();

    SystemVariables = std::make_unique<CNCSystemVariables>(L"#", 6);
    BuildSystemVariables(*SystemVariables);
    SystemVariables->BuildIndex();
    // Pages of at most 1000 numbers, and one of #3000-#5000, in name order.
    for (const auto& [first, last] :
         {std::pair{2001L, 3000L}, {5001L, 6000L}, {7001L, 9000L}, {10001L, 20000L}, {101001L, 152000L}})
        SystemVariables->AddRangeFilters(first, last, 1000);
    SystemVariables->AddRangeFilters(3000, 5000, 2001);
    SystemVariables->SortFilters();
    SystemVariables->PruneFilters();
    CreateExtraVariables();
}

void CNCFanucBase::StopForProgramAlarm() {
    NcRunState& run = GetNcRunState();
    if (run.RunMode == 1205)
        run.PreRunAbort = 1;
    else
        GetRunControlState().stopRequest = 1;
}

void CNCFanucBase::BuildSystemVariables(CNCSystemVariables& set) {
    ToolOffsetTable& length = LengthOffsetTable();
    ToolOffsetTable& diameter = DiameterOffsetTable();
    const int memory = OffsetMemory == 1 ? 0 : (OffsetMemory == 2 || OffsetMemory == 3) ? 1 : 2;
    // F6W (not on FANUC30i) numbers the work offsets by column alone; FANUC15's own numbering (geometry
    // first, diameter offsets from #2401, fixture offsets at #15001) is that of its plain table.
    const bool columnsOnly = F6W != 0 && ObjectControllerId != 27;
    const bool fanuc15 = ObjectControllerId == 31 && !columnsOnly;
    const bool geometryFirst = OffsetMemory == 0 || OffsetMemory == 1 || OffsetMemory == 2 || fanuc15;
    double* first = geometryFirst ? length.geometry : length.wear;
    double* second = geometryFirst ? length.wear : length.geometry;
    if (memory == 0) {
        AddToolOffsets(set, 2001, 200, length.geometry, true);
        AddToolOffsets(set, 10001, 999, length.geometry, true);
    } else {
        AddToolOffsets(set, 2001, 200, first, memory == 1);
        AddToolOffsets(set, 10001, 999, first, memory == 1);
        AddToolOffsets(set, 2201, 200, second, memory == 1);
        AddToolOffsets(set, 11001, 999, second, memory == 1);
    }
    // The machine file's D15 switch (on by default; always on FANUC15) numbers the diameter offsets
    // of memory C from #2401, in place of the work offsets at #2500-#2806.
    const bool dOffsetNumbers = machineSwitches[4] != 0 || fanuc15;
    if (memory == 2) {
        if (dOffsetNumbers) {
            AddToolOffsets(set, 2401, 200, geometryFirst ? diameter.geometry : diameter.wear);
            AddToolOffsets(set, 2601, 200, geometryFirst ? diameter.wear : diameter.geometry);
        }
        const bool extended = M98H != 0 && geometryFirst;
        AddToolOffsets(set, extended ? 16001 : 12001, 999, geometryFirst ? diameter.geometry : diameter.wear);
        AddToolOffsets(set, extended ? 17001 : 13001, 999, geometryFirst ? diameter.wear : diameter.geometry);
    }

    // #3000: the program's alarm. A value other than zero posts the alarm with the block that wrote
    // it and stops the run; it reads as 0 again.
    set.Add(3000, 3000, ProgramAlarmView(&MacroAlarmValues[0], -2099, MessageSite, [] { return true; }),
            true);
    // #3007 (#3005 on the F6W controllers): the mirror image in force, bit 0 X, bit 1 Y, bit 2 Z.
    const long mirrorNumber = F6W != 0 && ObjectControllerId != 27 ? 3005 : 3007;
    set.Add(mirrorNumber, mirrorNumber, std::make_unique<CQxVariableView>([](long, double& v) {
                v = GetCoordinateState().TransformModeBits & 7;
                return true;
            }),
            false);
    // #3011 date YYYYMMDD, #3012 time HHMMSS.
    set.Add(3011, 3012, std::make_unique<CQxVariableView>([](long e, double& v) {
                const std::time_t now = std::time(nullptr);
                std::tm t{};
                if (localtime_r(&now, &t) == nullptr) return false;
                wchar_t text[16];
                if (std::wcsftime(text, 16, e == 0 ? L"%Y%m%d" : L"%H%M%S", &t) == 0) return false;
                v = std::wcstod(text, nullptr);
                return true;
            }),
            false, 0, false);
    // #4001-#4030: the modal G code of each group.
    set.Add(4001, 4030, std::make_unique<CQxVariableView>([](long e, double& v) {
                v = GetBlockStepState().gValues[e + 1];
                return true;
            }),
            false);
    // #4102-#4120 and #4115: the modal information. T (#4120), the added work coordinate number
    // (#4130) and the loaded tool (#4400) take writes.
    for (long number : {4102L, 4107L, 4108L, 4109L, 4111L, 4113L, 4114L, 4115L, 4119L, 4120L})
        set.Add(number, number, StateView([number](long) { return ModalInformationCell(number); }, number == 4120),
                number == 4120);
    set.Add(4130, 4130, StateView([](long) { return ModalInformationCell(4130); }, true), true);
    set.Add(4400, 4400,
            std::make_unique<CQxVariableView>(
                [](long, double& v) {
                    v = GetToolSelectionState().LoadedToolNumber;
                    return true;
                },
                [](long, double v) {
                    if (!(std::fabs(v) < 2147483647.0)) return false;
                    GetToolSelectionState().LoadedToolNumber = static_cast<int32_t>(std::trunc(v));
                    return true;
                }),
            true);
    // #3006: the program's stop message; it stops the run when the machine file asks for it.
    set.Add(3006, 3006,
            ProgramAlarmView(&MacroAlarmValues[1], -2098, MessageSite,
                             [] { return GetNcMachineSettings().stopOnAlarm3006; }),
            true);
    if (DeclaresModelAxes())
        AddAxisPositionVariables(set);
    else
        AddXyzPositionVariables(set);
    if (columnsOnly) {
        // Under memory C the diameter offsets registered above keep the numbers they share.
        AddWorkOffsetColumns(set, 5);
    } else {
        BuildWorkOffsetVariables(set, memory, geometryFirst, dOffsetNumbers, fanuc15);
    }
    // The P-code switch keeps its value over a reset; a new set-up builds it again, at 0.
    if (PcodeSwitchNumber != 0) {
        PcodeSwitch = 0.0;
        set.Add(PcodeSwitchNumber, PcodeSwitchNumber, StateView([this](long) { return &PcodeSwitch; }, true),
                true);
    }
}

// The names of the work systems: G54.1 P1 up to g541Count with at least g541Digits digits, and with
// fixtures the G54.2 entries, fixture entries whose X, Y and Z fixture values are kept and whose other
// fixture fields start cleared.
void CNCFanucBase::NameWorkRecords(int g541Count, int g541Digits, bool fixtures) {
    WorkCoordEntry* table = WorkCoordinateTable();
    for (int e = 0; e < kWorkCoordCount; ++e)
        table[e].name[0] = 0;
    const wchar_t* fixed[8] = {L"G53", L"EXOFS", L"G54", L"G55", L"G56", L"G57", L"G58", L"G59"};
    for (int e = 0; e < 8; ++e)
        std::swprintf(table[e].name, 16, L"%ls", fixed[e]);
    for (long p = 1; p <= g541Count; ++p)
        std::swprintf(table[p + 7].name, 16, L"G54.1P%0*ld", g541Digits, p);
    if (!fixtures) return;
    for (long p = 1; p <= 8; ++p) {
        WorkCoordEntry& e = table[p + 307];
        std::swprintf(e.name, 16, L"G54.2P%02ld", p);
        e.fixtureOffsetOn = 1;
        for (int c = 3; c < 9; ++c)
            e.fixtureOffset[c] = 0.0;
        for (double& d : e.reserved)
            d = 0.0;
    }
}

void CNCFanucBase::BuildWorkOffsetVariables(CNCSystemVariables& set, int memory, bool geometryFirst,
                                            bool dOffsetNumbers, bool fanuc15) {
    NameWorkRecords(300, 3, true);
    // #5201 external, #5221-#5329 G54-G59, #7001.. and #14001.. G54.1 P1-P48 / P1-P300.
    AddWorkOffsets(set, 5201, 1, 7);
    AddWorkOffsets(set, 7001, 8, 48);
    if (fanuc15) {
        // FANUC15 keeps its G54.2 fixture offsets at #15001 and has none of the numbers below.
        AddWorkOffsets(set, 15001, 308, 8, 20, true);
    } else {
        // The extended diameter offsets of memory C take the place of the G54.1 numbers at #14001.
        if (!(memory == 2 && M98H != 0 && geometryFirst)) AddWorkOffsets(set, 14001, 8, 300);
        AddWorkOffsets(set, 100301, 1, 7, 50);
        AddWorkOffsets(set, 101001, 8, 300, 50);
        AddWorkOffsets(set, 5521, 308, 8, 20, true);
        AddWorkOffsets(set, 117051, 308, 8, 50, true);
    }
    // Without D offset numbers, #2500-#2506, #2600-#2606, #2700-#2706 and #2800-#2806 are the first
    // four work offset columns of the external offset and G54-G59.
    if (!dOffsetNumbers) AddWorkOffsetColumns(set, 4);
}

bool CNCFanucBase::ListLocalVariables(tagMDBGVar* list) {
    return list != nullptr && LocalVariables && LocalVariables->ListVariables(*list);
}

bool CNCFanucBase::ListCommonVariables(tagMDBGVar* range) {
    return range != nullptr && CommonVariables && CommonVariables->ListVariables(*range);
}

bool CNCFanucBase::ListSystemVariables(tagMDBGVar* range) {
    return range != nullptr && SystemVariables && SystemVariables->ListVariables(*range);
}

bool CNCFanucBase::GetCommonVariableFilter(std::vector<std::wstring>& names) {
    if (!CommonVariables) return false;
    CommonVariables->GetFilterNames(names);
    return true;
}

bool CNCFanucBase::GetSystemVariableFilter(std::vector<std::wstring>& names) {
    if (!SystemVariables) return false;
    SystemVariables->GetFilterNames(names);
    return true;
}

bool CNCFanucBase::IsPcodeSwitchOn() {
    if (PcodeSwitchNumber == 0 || !SystemVariables) return false;
    vardats v;
    return SystemVariables->ReadVariable(PcodeSwitchNumber, v) && std::fabs(v.value) > 1e-10;
}

void CNCFanuc30i::CreateExtraVariables() {
    if (PcodeVariables) return;
    PcodeVariables = std::make_unique<CNCSystemVariables>(L"#", 6);
    PcodeVariables->Add(10000, 29999, std::make_unique<CQxVarCustomVariable>(20000, true), true);
    PcodeVariables->BuildIndex();
}

void CNCAsahi8450cnc::ResetDialect() {
    CNCFanucBase::ResetDialect();
    Custom.Reset();
}

void CNCAsahi8450cnc::AfterEndSubprogram() {
    Custom.AfterEnd(
        [this](double& value) {
            vardats v;
            GetVariable(&v, 9000);
            value = v.value;
            return v.state != 0;
        },
        [this] {
            vardats vacant;
            SetVariable(&vacant, 9000);
        });
}

void CNCFanucBase::TermDialect() {
    ReleaseCycleData();
}

void CNCFanucBase::ReleaseCycleData() {
    // The slot owns the pending lathe-cycle record.
    LatheCycle = qxlDestroyLatheCycle(static_cast<tagLatheCycle*>(LatheCycle));
}

void CNCFanucBase::CollectPersistentRegions(std::vector<std::pair<void*, size_t>>& regions) {
    MacroVariableStorage& storage = GetMacroVariableStorage();
    regions.emplace_back(storage.nonVolatile, sizeof storage.nonVolatile);
    regions.emplace_back(&LengthOffsetTable(), sizeof(ToolOffsetTable));
    regions.emplace_back(&DiameterOffsetTable(), sizeof(ToolOffsetTable));
    regions.emplace_back(&OffsetSetFlags(), sizeof(int32_t));
    // The marks of the diameters the program set go back with their values: a mark the pre-run left
    // made the run's D words take the table's value before the program had set it.
    regions.emplace_back(GetOffsetTables().setFlags, sizeof GetOffsetTables().setFlags);
    regions.emplace_back(&PcodeSwitch, sizeof PcodeSwitch);
    // G10 L2 and the work offset variables write the work coordinate table: an incremental write in
    // the pre-run must not count twice either.
    regions.emplace_back(WorkCoordinateTable(), sizeof(WorkCoordEntry) * kWorkCoordCount);
}

void CNCFanucBase::KeepValuesForPreRun() {
    if (GetNcRunState().RunMode != 1205 || !PreRunKept.empty()) return;
    std::vector<std::pair<void*, size_t>> regions;
    CollectPersistentRegions(regions);
    for (const auto& [at, size] : regions) {
        const char* bytes = static_cast<const char*>(at);
        PreRunKept.emplace_back(at, std::vector<char>(bytes, bytes + size));
    }
}

void CNCFanucBase::RestoreValuesAfterPreRun() {
    if (PreRunKept.empty()) return;
    for (const auto& [at, bytes] : PreRunKept)
        std::memcpy(at, bytes.data(), bytes.size());
    PreRunKept.clear();
    // The work table the pre-run found still held the last run's writes; where the kernel keeps the
    // table its machine set up, the run starts from that one, as after a reset without a pre-run.
    RestoreWorkTableSnapshot();
}

void CNCFanucBase::ResetDialect() {
    RestoreValuesAfterPreRun();
    Recorder.Reset();
    ResetVariables();
    MarkCallReturnPosition();
    ResetSubprogramStack();
    // Registered modal calls belong to the run that made them.
    AfterMoveCalls.clear();
    for (WaitingReturn& w : WaitingReturns)
        w = WaitingReturn{};
    EachBlockCalls.clear();
    EachBlockCallIndex = 0;
    ModalCallLevel = 0;
    ModalCallTopLevel = 0;
    SyncEachBlockHold();
    ParameterInputMode = 0;
    ReleaseCycleData();
    JumpsSinceMotion = 0;
    JumpsInRun = 0;
}

void CNCFanucBase::ResetVariables() {
    // A reset ends the G66.1 calls, and with them the hold of blocks for their macro.
    if (GetBlockHoldState().flag != 0) GetBlockHoldState() = BlockHoldState{};
    for (CNCSystemVariables* set :
         {LocalVariables.get(), CommonVariables.get(), SystemVariables.get(), PcodeVariables.get()})
        if (set) set->ClearAll();
}

void CNCFanucBase::PrepareBlock() {
    // G11 ends the parameter input of G10 L50 with its block.
    if (ParameterInputMode) {
        const NcWordTable& words = GetNcWordTable();
        for (const NcWordSlot* g = &words.slots[NcWordSlotIndex(L'G')]; g != nullptr && g->setMark != 0; g = g->next)
            if (std::fabs(g->value - 11.0) < 1e-10) {
                ParameterInputMode = 0;
                break;
            }
    }
    if (GetBlockStepState().motionPresent) JumpsSinceMotion = 0;
    FinishWaitingReturn();
}

bool CNCFanucBase::CountLoopJump() {
    ++JumpsSinceMotion;
    ++JumpsInRun;
    const MacroLoopLimits& limits = g_loopLimits;
    if (JumpsSinceMotion <= limits.sinceMotion && JumpsInRun <= limits.perRun) return true;
    PostNcMessage(-2523, 0, MessageSite, 0);
    GetRunControlState().stopRequest = 1;
    JumpsSinceMotion = 0;
    JumpsInRun = 0;
    return false;
}

bool CNCFanucBase::GetVariable(vardats* value, long number) {
    if (value == nullptr) return false;
    const auto recorded = [&](CNCSystemVariables* set) {
        if (set == nullptr || !set->ReadVariable(number, *value)) return false;
        if (Recorder.RecordingEnabled && !CollectingBlockVariables)
            Recorder.RecordRead(value->value, set->FormatVariableName(number));
        if (!MdbgQuietReads::Active()) MdbgRegisterStackVar(number, set->FormatVariableName(number).c_str());
        return true;
    };
    if (recorded(LocalVariables.get()) || recorded(CommonVariables.get())) return true;
    if (SystemVariables) {
        // A P-code hit is not recorded.
        if (PcodeVariables && IsPcodeSwitchOn() && PcodeVariables->ReadVariable(number, *value)) return true;
        if (recorded(SystemVariables.get())) return true;
    }
    value->state = 0;
    value->value = 0.0;
    value->attribute = 0;
    return false;
}

void CNCFanucBase::CollectBlockVariables(const wchar_t* block) {
    if (block == nullptr || block[0] == 0) return;
    wchar_t copy[512] = {};
    CopyUntilDelimiter(copy, block, L"\n\x01\x02\x03");
    const int length = static_cast<int>(std::wcslen(copy));
    const wchar_t mark = static_cast<wchar_t>(GetMacroExpressionDialect().variableChar);
    NcRunState& run = GetNcRunState();
    for (int i = 0; i < length; ++i) {
        if (copy[i] != mark && copy[i] != L'[') continue;
        // Evaluated quietly: a faulty expression here is the block's to report when it runs. The
        // variables the evaluation reads (#1 of #[#1+2]) register themselves.
        MacroExprResult r;
        const int32_t wasSilent = run.silentEvaluation;
        run.silentEvaluation = 1;
        CollectingBlockVariables = true;
        EvaluateExpressionText(r, copy + i, length - i, 1.0, 0);
        CollectingBlockVariables = false;
        run.silentEvaluation = wasSilent;
        if (r.error == 0 && r.variableNumber >= 0) {
            wchar_t name[256];
            std::swprintf(name, 256, L"%lc%.5ld", static_cast<wint_t>(mark), static_cast<long>(r.variableNumber));
            MdbgRegisterStackVar(r.variableNumber, name);
        }
        if (r.endPosition > 0) i += r.endPosition;
    }
}

bool CNCFanucBase::GetVariableForDisplay(vardats* value, long number) {
    MdbgQuietReads quiet;
    return GetVariable(value, number);
}

namespace {

bool WriteRecorded(CNCSystemVariables* set, MacroRecorder& recorder, vardats* value, long number) {
    if (value == nullptr || set == nullptr || set->WriteVariable(number, *value) <= 0) return false;
    if (recorder.RecordingEnabled) recorder.RecordWrite(value->value, set->FormatVariableName(number));
    return true;
}

} // namespace

bool CNCFanucBase::SetLocalVariable(vardats* value, long number) {
    return WriteRecorded(LocalVariables.get(), Recorder, value, number);
}

bool CNCFanucBase::SetCommonVariable(vardats* value, long number) {
    KeepValuesForPreRun();
    return WriteRecorded(CommonVariables.get(), Recorder, value, number);
}

bool CNCFanucBase::SetSystemVariable(vardats* value, long number) {
    KeepValuesForPreRun();
    if (value != nullptr && PcodeVariables && IsPcodeSwitchOn() &&
        PcodeVariables->WriteVariable(number, *value) > 0)
        return true;
    return WriteRecorded(SystemVariables.get(), Recorder, value, number);
}

bool CNCFanucBase::SetVariable(vardats* value, long number) {
    return SetLocalVariable(value, number) || SetCommonVariable(value, number) ||
           SetSystemVariable(value, number);
}

bool CNCFanucBase::AssignVariable(long number, vardats& value) {
    // The block's variable is registered before the write: its value before the block is the old one.
    for (CNCSystemVariables* set : {LocalVariables.get(), CommonVariables.get(), SystemVariables.get()}) {
        if (set != nullptr && set->HasVariable(number)) {
            MdbgRegisterStackVar(number, set->FormatVariableName(number).c_str());
            break;
        }
    }
    // #0, read-only and unmapped numbers take no value; the assignment drops it without a message.
    return SetVariable(&value, number);
}
