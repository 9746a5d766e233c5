#include "nckernel/cnc/CNCOspBase.h"

#include "nckernel/cnc/OffsetTables.h"
#include "nckernel/cnc/OspVariables.h"
#include "nckernel/cnc/VardatConverters.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/CoordWords.h"
#include "nckernel/coords/FixtureOffsetOsp.h"
#include "nckernel/cycles/OspHolePatterns.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/DialectHooks.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/MessageTexts.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/nctext/NcMessageList.h"

#include <cmath>
#include <cwchar>

namespace {

constexpr long kOspMessagePlace = 40;
constexpr int kOspWorkOffsets = 201;

// A whole value of the block word within first..last.
bool WordIn(const NcWordSlot* w, double first, double last, double& value) {
    if (w == nullptr || !IsUsableWord(w)) return false;
    value = std::trunc(w->value);
    return value >= first && value <= last;
}

} // namespace

CNCOspBase::CNCOspBase(const wchar_t* variablePrefix) : VariablePrefix(variablePrefix) {
    Converters.push_back(MakeVardatConverter<ConvertVardatToolGroup>());
    Converters.push_back(MakeVardatConverter<ConvertVardatOffsetGroup>());
}

CNCOspBase::~CNCOspBase() {
    MacturnState& st = GetMacturnState();
    // The shared state must not keep a pointer into this object.
    if (st.profile.converters == &Converters || (m_variables && st.profile.variables == m_variables.get()))
        UseOspDialect(OspDialect::Macturn);
    SetWorkSelectionDialect({nullptr, nullptr});
}

void CNCOspBase::Activate() {
    m_profile.commonPrefix = VariablePrefix;
    m_profile.commonCount = CommonVariableCount;
    m_profile.messagePlace = kOspMessagePlace;
    m_profile.workOffsets = kOspWorkOffsets;
    m_profile.workOffsetFormat = L"G15H%03ld";
    m_profile.extended = true;
    m_profile.globalTd = HasGlobalTd;
    m_profile.converters = &Converters;
    m_profile.variables = m_variables.get();
    m_profile.programWordInReportPass = true;
    GetMacturnState().profile = m_profile;
}

int64_t CNCOspBase::Send(int32_t event, wchar_t* text, void* data, uint64_t index, NcAddressGroup* group,
                         NcCommandDef* def) {
    Activate();
    return MacturnEventHandler(static_cast<uint64_t>(static_cast<uint32_t>(event)), text, data, index, group,
                               def);
}

void CNCOspBase::InitDialect() {
    // Work selection (G15 H, the fixture offset's P) goes through this object while it is live.
    SetWorkSelectionDialect({CncSelectWork, NotifyWorkCoordinateChange});
    CreateVariableSets();
    Send(1);
}

void CNCOspBase::CreateVariableSets() {
    // A new set replaces the previous one, built for this object's prefix and count.
    if (ClassicVariables == 1)
        m_variables = std::make_unique<CNCOspClassicVariables>(CommonVariableCount, VariablePrefix);
    else
        m_variables = std::make_unique<CNCOspVariables>(CommonVariableCount, VariablePrefix);
    m_variables->Build();
    Activate();
}

void CNCOspBase::TermDialect() {
    ReleaseCycleData();
}

void CNCOspBase::ReleaseCycleData() {
    Send(0);
}

void CNCOspBase::ResetDialect() {
    // Each run records its own accesses, after the main program's call record.
    Recorder.Reset();
    Send(-1);
}

void CNCOspBase::ClearDataInputBuffer() {
    MacturnState& st = GetMacturnState();
    st.copyPending = 0;
    st.copy.reset();
}

void CNCOspBase::ResetHolePattern() {
    GetMacturnState().pendingPattern = 0;
    ResetOspPatternState();
}

void CNCOspBase::ResetVariables() {
    Activate();
    for (vardats& v : GetMacroVariableStorage().locals)
        v = vardats{};
    MacturnVariables().Reset();
    GetMacturnState().globalTd = vardats{};
}

wchar_t* CNCOspBase::ParseStatement(wchar_t* text, NcStatementResult* result, int scaleFlag) {
    return reinterpret_cast<wchar_t*>(Send(6000, text, result, static_cast<uint64_t>(scaleFlag)));
}

void CNCOspBase::PrepareBlock() {
    Send(6002);
    CancelAtLookaheadPoint();
}

void CNCOspBase::CancelAtLookaheadPoint() {
    CompensationState& c = GetCompensationState();
    if ((c.LookaheadSegmentFlags & kLookaheadCancelPointStored) == 0 || RadiusCompMode() != 1440) return;
    // The cancel of a block without plane motion ends where the tool stands: the block moves there,
    // absolute, by the modal move in force, which leaves the path.
    CoordinateState& cs = GetCoordinateState();
    const int incremental = cs.IncrementalMode;
    cs.IncrementalMode = 0;
    NcWordTable& table = GetNcWordTable();
    const wchar_t axes[3] = {L'X', L'Y', L'Z'};
    for (int i = 0; i < 3; ++i) {
        const double v = c.LookaheadCancelPoint[i];
        // A plane coordinate of 0 is a point too: the tool stays on its offset there.
        if ((c.LookaheadCancelAxes & (1 << i)) == 0 && std::fabs(v) <= 1e-10) continue;
        NcWordSlot& w = table.slots[NcWordSlotIndex(axes[i])];
        w.value = v;
        if (w.setMark == 0) NoteSetSlot(&w);
        w.setMark = 1;
        w.decimalPoint = 1;
    }
    const NcAddressTable& t = GetNcAddressTable();
    if (t.interpolationGroup >= 0 && t.interpolationGroup < kNcGModalGroups) {
        const NcModalGroup& g = t.gGroups[t.interpolationGroup];
        if (g.lastHandler != nullptr) g.lastHandler(g.lastGroup, g.lastDef);
    }
    cs.IncrementalMode = incremental;
    c.LookaheadSegmentFlags &= ~kLookaheadCancelPointStored;
}

bool CNCOspBase::GetVariable(vardats* value, long number) {
    if (value == nullptr || value->name[0] == 0) return false;
    Activate();
    MacturnState& st = GetMacturnState();
    const int16_t kept = st.variableRead;
    st.variableRead = 1;
    const bool found = AccessMacturnVariable(0, *value, number, false, nullptr);
    st.variableRead = kept;
    return found;
}

bool CNCOspBase::GetVariableForDisplay(vardats* value, long number) {
    if (value == nullptr) return false;
    if (value->name[0] == 0) std::wcsncpy(value->name, VariablePrefix, 15);
    return GetVariable(value, number);
}

bool CNCOspBase::SetVariable(vardats* value, long number) {
    if (value == nullptr) return false;
    if (value->name[0] == 0) std::wcsncpy(value->name, VariablePrefix, 15);
    Activate();
    // No source record: the written record's own attribute word goes with the value.
    AccessMacturnVariable(1, *value, number, false, value);
    return true;
}

void CNCOspBase::StoreNamedLocal(const vardats& record) {
    vardats* locals = GetMacroVariableStorage().locals;
    for (int i = 0; i < kLocalVariableCount; ++i) {
        vardats& v = locals[i];
        if (v.name[0] != 0 && std::wcscmp(v.name, record.name) != 0) continue;
        std::wcsncpy(v.name, record.name, 15);
        v.name[15] = 0;
        v.state = record.state;
        v.value = record.value;
        v.attribute = record.attribute;
        if (Recorder.RecordingEnabled) Recorder.RecordWrite(record.value, record.name);
        return;
    }
}

bool CNCOspBase::SetLocalVariable(vardats* value, long number) {
    if (value == nullptr) return false;
    // A call's letter arguments come without a name: they take their place by number.
    if (value->name[0] == 0) {
        if (number < 0 || number >= kLocalVariableCount) return false;
        GetMacroVariableStorage().locals[number] = *value;
        return true;
    }
    StoreNamedLocal(*value);
    return true;
}

bool CNCOspBase::GetCommonVariableFilter(std::vector<std::wstring>& names) {
    Activate();
    return MacturnVariables().GetCommonVariableFilter(names);
}

bool CNCOspBase::GetSystemVariableFilter(std::vector<std::wstring>& names) {
    Activate();
    return MacturnVariables().GetSystemVariableFilter(names);
}

bool CNCOspBase::ListCommonVariables(tagMDBGVar* range) {
    Activate();
    return MacturnVariables().ListCommonVariables(range);
}

bool CNCOspBase::ListSystemVariables(tagMDBGVar* range) {
    Activate();
    return MacturnVariables().ListSystemVariables(range);
}

void CNCOspBase::CallMacroByCode(NcAddressGroup* group, NcCommandDef* def) {
    Send(6062, nullptr, nullptr, 0, group, def);
}

void CNCOspBase::CallNumberedMacro(int code, NcAddressGroup* group, NcCommandDef* def) {
    Send(code, nullptr, nullptr, 0, group, def);
}

void CNCOspBase::CallMacroG65(NcAddressGroup* group, NcCommandDef* def) {
    Send(6020, nullptr, nullptr, 0, group, def);
}

void CNCOspBase::StartModalCallG66(NcAddressGroup* group, NcCommandDef* def) {
    Send(6022, nullptr, nullptr, 0, group, def);
}

void CNCOspBase::EndSubprogram(NcAddressGroup* group, NcCommandDef* def) {
    Send(6060, nullptr, nullptr, 0, group, def);
}

void CNCOspBase::CancelModalCall() {
    Send(6026);
}

void CNCOspBase::StartModalCallByCode(NcAddressGroup* group, NcCommandDef* def) {
    Send(6063, nullptr, nullptr, 0, group, def);
}

void CNCOspBase::CallModalMacroAfterMove() {
    Send(6023);
}

void CNCOspBase::SetProgramNumber(NcAddressGroup* group, NcCommandDef* def) {
    Send(6010, nullptr, nullptr, 0, group, def);
}

void CNCOspBase::ReadProgramNumber(const wchar_t* text) {
    Send(6011, const_cast<wchar_t*>(text));
}

void CNCOspBase::EndBlock() {
    Send(7001);
}

void CNCOspBase::SelectWork(NcAddressGroup*, NcCommandDef* def) {
    double n = 0.0;
    if (WorkSelectFromFixture()) {
        // The fixture offset names its entry by P; without P the selection stays.
        const NcWordSlot* p = BlockWord(L'P');
        if (p != nullptr && WordIn(p, 0.0, kOspWorkOffsets - 1.0, n)) WorkIndex() = n;
        return;
    }
    WorkIndex() = -1;
    if (def == nullptr || (def->value != 15.0 && def->value != 16.0)) return;
    if (WordIn(BlockWord(L'H'), 0.0, kOspWorkOffsets - 1.0, n)) WorkIndex() = n;
}

void CNCOspBase::ResetWorkSelection() {
    WorkIndex() = DefaultWorkIndex;
}

void CNCOspBase::GetOffsetValue(NcAddressGroup* group, NcCommandDef*, void* result) {
    if (group == nullptr || result == nullptr) return;
    const wchar_t letter = group->letter;
    if (letter != L'D' && letter != L'H') return;
    double n = 0.0;
    if (!WordIn(BlockWord(letter), 1.0, 9999.0, n) || n > kToolOffsetCount) return;
    const ToolOffsetTable& t = letter == L'H' ? LengthOffsetTable() : DiameterOffsetTable();
    vardats& out = *static_cast<vardats*>(result);
    // The OSP offset is the geometry value alone.
    out.state = 1;
    out.value = t.geometry[static_cast<int>(n) - 1];
}

void** CNCOspBase::GetCycleData() {
    return reinterpret_cast<void**>(Send(6090));
}

void CNCOspBase::SuppressLengthOffsetWord() {
    // G15, G16 and G351 take H as their own word, not as a length offset number.
    for (const NcWordSlot* g = BlockWord(L'G'); g != nullptr && g->setMark != 0; g = g->next) {
        const double v = g->value;
        if (v == 15.0 || v == 16.0 || v == 351.0) {
            SkipLengthOffset() = 1;
            return;
        }
    }
}

bool CNCOspBase::AllowsCompStart() {
    wchar_t first = 0;
    wchar_t second = 0;
    switch (ActivePlane()) {
    case 10:
        first = L'X', second = L'Y';
        break;
    case 11:
        first = L'X', second = L'Z';
        break;
    case 13:
        first = L'Y', second = L'Z';
        break;
    default:
        return true;
    }
    if (!HasWord(GetNcMachineSettings().arcRadiusLetter) || (HasWord(first) && HasWord(second))) return true;
    SetMessageWord(GetNcTextBuffer().currentBlockPos);
    PostNcMessage(-2042, 0, kOspMessagePlace, 0);
    return false;
}

CNCOspL::CNCOspL(const wchar_t* prefix) : CNCOspBase(prefix) {
    ObjectControllerId = 30;
    Valid = 1;
    Converters.push_back(MakeVardatConverter<ConvertVardatToolNumber>());
    Converters.push_back(MakeVardatConverter<ConvertVardatBangle>());
    Converters.push_back(MakeVardatConverter<ConvertVardatBcode>());
    Converters.push_back(MakeVardatConverter<ConvertVardatSpindleSpeed>());
    HasGlobalTd = true;
}
