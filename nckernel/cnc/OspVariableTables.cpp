/*
 * Builds the system and common variable tables and routes a program's reads and writes to them.
 * Each system variable is registered with a view, a pair of functions that fetch or store one
 * element of live kernel state; a view made without the second function is read-only.
 * CNCOspVariables tries a name as a common variable first and then as a system variable, and
 * reports successful accesses to the macro recorder while recording is on. Build has to run before
 * any access, since both tables are null until then. Writes first save what a pre-run may change,
 * and Reset puts it back.
 */
#include "nckernel/cnc/OspVariableTables.h"

#include "nckernel/cnc/CNC.h"
#include "nckernel/cnc/OspVariables.h"

#include "nckernel/cnc/OffsetTables.h"
#include "nckernel/cnc/OspClassicVariables.h"
#include "nckernel/cnc/OspVariableFilters.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/dialects/SkipMove.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/FeedRate.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/nctext/NcMessageList.h"

#include <cmath>
#include <cwchar>
#include <memory>

namespace {

constexpr double kPi = 3.141592653589793;
constexpr int32_t kAlarmSite = 29;
constexpr long kVolatileCapacity = 200;

// The program's alarm value: a write other than zero raises the alarm and puts it back to 0.
double g_macroAlarmValue = 0.0;

using Locate = double* (*)(long element);

// One double of kernel state per element; null: the element does not exist.
std::unique_ptr<CQxVariableView> DoubleView(Locate locate, bool writable, bool diameterLetter = false,
                                            wchar_t letter = 0) {
    // The lambdas capture by value because the view keeps them long after this function has
    // returned. The locator runs on every access, so the view follows the current state, and a
    // null address makes the access fail instead of giving 0.
    auto get = [locate, diameterLetter, letter](long e, double& v) {
        const double* at = locate(e);
        if (at == nullptr) return false;
        v = *at;
        // Positions of an address programmed in diameter read doubled.
        if (diameterLetter && (GetNcWordTable().slots[NcWordSlotIndex(letter)].flags & 1) != 0) v *= 2.0;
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

// A 32-bit integer of kernel state, read-only.
std::unique_ptr<CQxVariableView> IntegerView(int32_t* (*locate)()) {
    // Takes a function and not an address, so the location is asked for again at every read.
    // Element 0 is the only one.
    return std::make_unique<CQxVariableView>([locate](long e, double& v) {
        if (e != 0) return false;
        v = *locate();
        return true;
    });
}

std::unique_ptr<CQxVariableView> Constant(double value) {
    return std::make_unique<CQxVariableView>([value](long e, double& v) {
        if (e != 0) return false;
        v = value;
        return true;
    });
}

// Elements count from 0 whatever the first registered number is, so a variable with one value
// answers to element 0 only.
template <int axis> double* MachineAxis(long e) {
    return e == 0 ? &GetNcPositionState().machine[axis] : nullptr;
}
template <int axis> double* SkipAxis(long e) {
    return e == 0 ? &GetSkipPositions().machine[axis] : nullptr;
}

// A work zero offset column of every work coordinate system; a written value takes effect at once.
std::unique_ptr<CQxVariableView> WorkZeroView(int column) {
    // The range check is needed in both directions because the names are registered up to 316, one
    // past the last system: VZOFX[316] is a known name whose access fails.
    return std::make_unique<CQxVariableView>(
        [column](long e, double& v) {
            if (e < 0 || e >= kWorkCoordCount) return false;
            v = WorkCoordinateTable()[e].offset[column];
            return true;
        },
        [column](long e, double v) {
            if (e < 0 || e >= kWorkCoordCount) return false;
            WorkCoordinateTable()[e].offset[column] = v;
            // Has to follow the store, so that the selection works with the new offset. It runs
            // after a write to any system, not just the selected one.
            SelectWorkCoordinate(nullptr, nullptr, 1, -1);
            return true;
        });
}

// A diameter written here is the program's own: the tool's radius no longer replaces it.
std::unique_ptr<CQxVariableView> ToolOffsetView(double* values, long count) {
    // Compares addresses to tell the two tables apart, once, when the view is made. Only the
    // geometry array of the diameter table matches, so length offsets never touch the per-tool
    // flags.
    const bool diameter = values == DiameterOffsetTable().geometry;
    return std::make_unique<CQxVariableView>(
        [values, count](long e, double& v) {
            // Elements are zero-based while the names start at 1: VTOFD[12] is element 11, in the
            // values as well as in the flags.
            if (e < 0 || e >= count) return false;
            v = values[e];
            return true;
        },
        [values, count, diameter](long e, double v) {
            if (e < 0 || e >= count) return false;
            values[e] = v;
            // Marks an explicit offset change for both tables; the flag in the next line belongs
            // to one diameter offset alone.
            OffsetSetFlags() = 1;
            if (diameter) GetOffsetTables().setFlags[e] = 1;
            return true;
        });
}

} // namespace

std::wstring CNcOspSystemVariables::DisplayName(const wchar_t* name, long index) {
    return std::wstring(name) + L"[" + std::to_wstring(index) + L"]";
}

void CNcOspSystemVariables::OnAfterReadByName(const wchar_t* name, vardats& value) {
    // Both names show the same stored number. Only the record handed to the reader is changed; the
    // kernel keeps its negative value.
    if ((std::wcscmp(name, L"VNTOL") == 0 || std::wcscmp(name, L"VTLNN") == 0) && value.value < 0.0)
        value.value = 0.0;
}

void CNcOspSystemVariables::Build() {
    // Work zero offsets X Y Z A B C U V W: numbers 0..316, systems 0..315 exist. The entry index
    // keeps one system's nine values in axis order in the debugger's list.
    const wchar_t* const zeroNames[] = {L"VZOFX", L"VZOFY", L"VZOFZ", L"VZOFA", L"VZOFB",
                                        L"VZOFC", L"VZOFU", L"VZOFV", L"VZOFW"};
    // The column is used directly as the index into a system's offsets, so the order of zeroNames
    // must stay the order of the axes in that array.
    for (int column = 0; column < 9; ++column)
        AddNamed(zeroNames[column], 0, 316, WorkZeroView(column), true, column + 1);
    // The same count limits the registered numbers and the view's range check, so the two cannot
    // drift apart. A later change of ExtendedOffsets has no effect until the table is built again.
    const long offsets = GetToolOffsetState().ExtendedOffsets ? kToolOffsetCount : 2000;
    AddNamed(L"VTOFH", 1, offsets, ToolOffsetView(LengthOffsetTable().geometry, offsets), true);
    AddNamed(L"VTOFD", 1, offsets, ToolOffsetView(DiameterOffsetTable().geometry, offsets), true);
    // The modal G code of groups 1..30; an unset interpolation group reads as 254.
    AddNamed(L"VGCOD", 1, 30, std::make_unique<CQxVariableView>([](long e, double& v) {
                 // The group array is used from index 1, hence the shift: VGCOD[1] is element 0
                 // and reads group 1, VGCOD[30] reads group 30.
                 const long group = e + 1;
                 v = GetBlockStepState().gValues[group];
                 // Only the interpolation group gets the substitute; any other group holding 0
                 // reads as 0.
                 if (group == GetNcAddressTable().interpolationGroup && std::fabs(v) < 1e-10) v = 254.0;
                 return true;
             }),
             false);
    // Only number 1 of VMCOD holds a value: the modal M code.
    AddNamed(L"VMCOD", 1, 30,
             DoubleView([](long e) { return e == 0 ? &GetNcInterpState().lastMCode : nullptr; }, false),
             false);
    AddNamed(L"VDCOD", 0, 0,
             DoubleView([](long e) { return e == 0 ? &GetToolOffsetState().ModalDCode : nullptr; }, false),
             false);
    AddNamed(L"VFCOD", 0, 0,
             DoubleView([](long e) { return e == 0 ? &GetFeedRateState().currentFeed : nullptr; }, false),
             false);
    AddNamed(L"VHCOD", 0, 0,
             DoubleView([](long e) { return e == 0 ? &GetToolOffsetState().ModalHCode : nullptr; }, false),
             false);
    AddNamed(L"VSCOD", 0, 0,
             DoubleView([](long e) { return e == 0 ? &GetNcInterpState().lastSCode : nullptr; }, false),
             false);
    AddNamed(L"VACOD", 0, 0, DoubleView([](long e) { return e == 0 ? &WorkIndex() : nullptr; }, false),
             false);
    // Lambdas without captures convert to the plain function pointer that IntegerView takes. Each
    // serves two names, so VTLCN always equals VATOL, and VTLNN equals VNTOL.
    auto toolNumber = [] { return &GetToolSelectionState().ToolNumber; };
    auto nextTool = [] { return &GetToolSelectionState().SelectedToolNumber; };
    AddNamed(L"VTLCN", 0, 0, IntegerView(toolNumber), false);
    AddNamed(L"VTLNN", 0, 0, IntegerView(nextTool), false);
    AddNamed(L"VATOL", 0, 0, IntegerView(toolNumber), false);
    AddNamed(L"VNTOL", 0, 0, IntegerView(nextTool), false);
    AddNamed(
        L"VATNT", 0, 0,
        DoubleView([](long e) { return e == 0 ? &GetToolSelectionState().LoadedAttachmentNumber : nullptr; },
                   false),
        false);
    // Both prefixes are bound to the same machine positions, so VAPAX and VRCOX read alike. They
    // are read-only, unlike the skip positions below.
    for (const wchar_t* prefix : {L"VAPA", L"VRCO"}) {
        AddNamed(std::wstring(prefix) + L'X', 0, 0, DoubleView(MachineAxis<0>, false, true, L'X'), false);
        AddNamed(std::wstring(prefix) + L'Y', 0, 0, DoubleView(MachineAxis<1>, false, true, L'Y'), false);
        AddNamed(std::wstring(prefix) + L'Z', 0, 0, DoubleView(MachineAxis<2>, false, true, L'Z'), false);
    }
    AddNamed(L"VSAPX", 0, 0, DoubleView(SkipAxis<0>, true, true, L'X'), true);
    AddNamed(L"VSAPY", 0, 0, DoubleView(SkipAxis<1>, true, true, L'Y'), true);
    AddNamed(L"VSAPZ", 0, 0, DoubleView(SkipAxis<2>, true, true, L'Z'), true);
    for (const wchar_t* name : {L"VMOFX", L"VMOFY", L"VMOFZ", L"VDIN", L"VDOUT", L"VRSTT"})
        AddNamed(name, 0, 0, Constant(0.0), false);
    AddNamed(L"VPAI", 0, 0, Constant(kPi), false);
    // The alarm: a value other than zero raises the program's alarm with the block that wrote it.
    AddNamed(L"VALRM", 0, 0,
             std::make_unique<CQxVariableView>(
                 [](long e, double& v) {
                     if (e != 0) return false;
                     v = g_macroAlarmValue;
                     return true;
                 },
                 [](long e, double v) {
                     if (e != 0) return false;
                     g_macroAlarmValue = v;
                     // Writing 5 stores 5, posts the message, puts the value back to 0 and
                     // requests the stop, so a later read gives 0 and the next write of 5 raises
                     // the alarm again. A value smaller than 1e-10 in magnitude counts as zero and
                     // raises nothing.
                     if (std::fabs(g_macroAlarmValue) >= 1e-10) {
                         // Set before the message is posted, so that the message is tied to the
                         // block being executed.
                         SetMessageWord(GetNcTextBuffer().currentBlockPos);
                         PostNcMessage(-2099, 0, kAlarmSite, 0);
                         g_macroAlarmValue = 0.0;
                         // The program's alarm ends the run (and the totals pre-run of a reset), as
                         // #3000 does on the Fanuc-like controllers.
                         GetRunControlState().stopRequest = 1;
                     }
                     return true;
                 }),
             true);
    BuildIndex();
    AddOspSystemFilters(*this);
}

void CNcOspCommonVariables::Build() {
    MacroVariableStorage& storage = GetMacroVariableStorage();
    // NonVolatile and RequestedCount are public and read only here, so changing them after the
    // build has no effect. The count is clamped to the capacity and to 0: with 4000 places a
    // request for 5000 registers 4000, and a negative one registers none.
    const long capacity = NonVolatile ? kNonVolatileCount : kVolatileCapacity;
    long n = RequestedCount;
    if (n >= capacity) n = capacity;
    if (n < 0) n = 0;
    m_last = static_cast<int32_t>(n);
    // This view works directly on the shared store, so its values outlive the table object; the
    // clamp above keeps it within the array. The other branch gives the table a store of its own.
    if (NonVolatile)
        Add(1, n, std::make_unique<CQxVariableArray>(storage.nonVolatile, n, false), true);
    else
        Add(1, n, std::make_unique<CQxVariableStore>(n), true);
    BuildIndex();
    AddOspCommonFilters(*this, m_prefix);
}

CNCOspVariables::CNCOspVariables(int32_t commonCount, std::wstring prefix)
    : m_count(commonCount), m_prefix(std::move(prefix)) {}

CNCOspVariables::~CNCOspVariables() = default;

// May be called again: each table is replaced by a fresh one. Pruning comes after each Build
// because that is where the pages are added.
void CNCOspVariables::Build() {
    m_common = std::make_unique<CNcOspCommonVariables>(m_count, m_prefix);
    m_common->Build();
    m_common->PruneFilters();
    m_system = std::make_unique<CNcOspSystemVariables>();
    m_system->Build();
    m_system->PruneFilters();
}

void CNCOspVariables::Reset() {
    // Does nothing unless a pre-run saved values. It comes first so that the clearing below meets
    // the restored store.
    RestoreValuesAfterPreRun();
    // The commons live in the non-volatile store: they keep their values over a reset.
    if (m_common) m_common->ClearAll();
}

namespace {

// Asked again at every access, so recording can be switched on or off between two blocks. Null
// means there is no active CNC or it is not recording.
MacroRecorder* ActiveRecorder() {
    CNC* cnc = GetActiveCnc();
    return cnc != nullptr && cnc->Recorder.RecordingEnabled ? &cnc->Recorder : nullptr;
}

} // namespace

bool CNCOspVariables::Read(vardats& record, int32_t index) {
    long n = 0;
    // With the prefix V, VZOFX is no common name because a digit must follow the prefix, so it
    // goes on to the system table. V12 and a bare V with index 12 both mean number 12.
    if (ParseCommonVariableName(&record, &n, m_prefix)) {
        if (n == -1) n = index;
        vardats v;
        if (m_common && m_common->ReadVariable(n, v)) {
            record.state = v.state;
            record.value = v.value;
            record.attribute = v.attribute;
            if (MacroRecorder* r = ActiveRecorder())
                r->RecordRead(record.value, m_common->FormatVariableName(n));
        } else {
            // An unregistered number still counts as handled: it reads as 0 with state 0, and true
            // is returned, so the name is not tried as a system variable.
            record.state = 0;
            record.value = 0.0;
            record.attribute = 0;
        }
        return true;
    }
    if (!m_system) return false;
    // The name is copied because the record is also where the result goes, and the recorder needs
    // the name afterwards. wcsncpy adds no terminator when it fills all 15 places, so it is set by
    // hand.
    wchar_t name[16];
    std::wcsncpy(name, record.name, 15);
    name[15] = 0;
    if (!m_system->ReadByName(name, index, record)) return false;
    if (MacroRecorder* r = ActiveRecorder())
        r->RecordRead(record.value, CNcOspSystemVariables::DisplayName(name, index));
    return true;
}

bool CNCOspVariables::Write(vardats& record, int32_t index, const vardats* source) {
    // Must stay ahead of every store, or the saved copy would already hold the new value.
    KeepValuesForPreRun();
    long n = 0;
    if (ParseCommonVariableName(&record, &n, m_prefix)) {
        if (n == -1) n = index;
        // A write to a number that is not registered is dropped without an error, matching the
        // read that gives 0.
        if (!m_common || !m_common->HasVariable(n)) return true;
        vardats v = record;
        // Value and state come from the record, but the attribute follows the source variable when
        // there is one.
        v.attribute = (source != nullptr ? *source : record).attribute;
        // Only a write the table reports with 1 is recorded; the caller gets true either way.
        if (m_common->WriteVariable(n, v) == 1)
            if (MacroRecorder* r = ActiveRecorder())
                r->RecordWrite(record.value, m_common->FormatVariableName(n));
        return true;
    }
    if (!m_system) return false;
    wchar_t name[16];
    std::wcsncpy(name, record.name, 15);
    name[15] = 0;
    if (!m_system->WriteByName(name, index, record)) return false;
    if (MacroRecorder* r = ActiveRecorder())
        r->RecordWrite(record.value, CNcOspSystemVariables::DisplayName(name, index));
    return true;
}

// This query and the three after it return false before Build; the two list calls also do so for a
// null list.
bool CNCOspVariables::GetCommonVariableFilter(std::vector<std::wstring>& names) {
    if (!m_common) return false;
    m_common->GetFilterNames(names);
    return true;
}

bool CNCOspVariables::GetSystemVariableFilter(std::vector<std::wstring>& names) {
    if (!m_system) return false;
    m_system->GetFilterNames(names);
    return true;
}

bool CNCOspVariables::ListCommonVariables(tagMDBGVar* list) {
    return m_common && list != nullptr && m_common->ListVariables(*list);
}

bool CNCOspVariables::ListSystemVariables(tagMDBGVar* list) {
    return m_system && list != nullptr && m_system->ListVariables(*list);
}
