/*
 * Collects variable accesses, block texts and calls while the run mode is 1201 or 1202, and later
 * finds a block's text again by its number. Reads and writes first pass Refused, then go into
 * lists per name through the pointers cached by EntriesOf, and end in RecordBlock, so an accessed
 * block also has a block record. Calls take the same last step. Accesses and calls share one
 * record counter, which AtLimit checks before more is stored.
 */
#include "nckernel/cnc/MacroRecorder.h"

#include "nckernel/interp/CallStack.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcProgramLoad.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/nctext/NcMessageList.h"

#include <cmath>
#include <cwchar>

namespace {

constexpr size_t kBlockTextChars = 511;

int32_t CurrentBlock() {
    return GetRunControlState().currentBlockNumber;
}

bool Running() {
    const int32_t mode = GetNcRunState().RunMode;
    return mode == 1201 || mode == 1202;
}

bool EndsRecordedText(wchar_t c) {
    return c == L'\n' || c == 0x01 || c == 0x02 || c == 0x03 || c == 0;
}

} // namespace

void MacroRecorder::Reset() {
    Records.Clear();
    m_limitPosted = false;
    m_recordCount = 0;
    // The cached pointers lead into the containers just cleared, so they must be dropped together
    // with them.
    m_last = NameEntries{};
    m_lastBlock = -1;
}

MacroRecorder::NameEntries& MacroRecorder::EntriesOf(const std::wstring& name) {
    // Map nodes stay where they are, so the pointers hold until the records are cleared.
    if (m_last.accesses == nullptr || m_last.name != name) {
        m_last.name = name;
        // Only the access list is created at once. The other pointers stay null until needed, so a
        // variable that is only written gets no entry among the references.
        m_last.accesses = &Records.accesses[name];
        m_last.assigns = nullptr;
        m_last.references = nullptr;
        m_last.referenceBlocks = nullptr;
    }
    return m_last;
}

int32_t MacroRecorder::Refused(const std::wstring& name) {
    const int32_t d = GetNcRunState().RunMode - 1201;
    // Outside the two recording modes the result is the mode's distance from 1201, e.g. 3 for
    // 1204. Callers return any nonzero result unchanged.
    if ((d != 0 && d != 1) || !RecordingEnabled || name.empty()) return d == 0 || d == 1 ? -1 : d;
    return AtLimit() ? -1 : 0;
}

bool MacroRecorder::AtLimit() {
    if (m_recordCount < kMacroRecordLimit) return false;
    if (!m_limitPosted) {
        m_limitPosted = true;
        PostNcMessage(0, 0, 29, 0, std::wstring(L"Macro recording stopped: too many records"));
    }
    return true;
}

int32_t MacroRecorder::RecordBlock() {
    const int32_t block = CurrentBlock();
    // Several accesses in one block end here after the first, without a map search.
    if (block == m_lastBlock) return 0;
    const auto at = Records.blocks.lower_bound(block);
    if (at != Records.blocks.end() && at->first == block) {
        m_lastBlock = block;
        return 0;
    }
    const NcTextBuffer& b = GetNcTextBuffer();
    MacroBlockRecord r;
    const int64_t start = b.currentBlockPos;
    int64_t end = start;
    // A negative block position fails the first test and leaves the text empty.
    while (end >= 0 && end < b.textEnd && end - start < static_cast<int64_t>(kBlockTextChars) &&
           !EndsRecordedText(b.At(end)))
        ++end;
    if (end > start) r.text.assign(b.Data() + start, b.Data() + end);
    r.textPos = GetExecTextLine();
    r.nest = GetCallDepth();
    // Index of the latest call or return record, -1 before the first one.
    r.callIndex = static_cast<int64_t>(Records.calls.size()) - 1;
    Records.blocks.emplace_hint(at, block, std::move(r));
    m_lastBlock = block;
    return 0;
}

int32_t MacroRecorder::RecordRead(double value, const std::wstring& name) {
    if (const int32_t refused = Refused(name)) return refused;
    const int32_t block = CurrentBlock();
    NameEntries& e = EntriesOf(name);
    if (!e.referenceBlocks) e.referenceBlocks = &Records.referenceBlocks[name];
    // The set lets one read per name and block through: three reads of a variable in block 12
    // leave one record, holding the first value. It enters two lists but counts once towards the
    // limit.
    if (e.referenceBlocks->insert(block).second) {
        const MacroVarRecord r{value, block, false};
        e.accesses->push_back(r);
        if (!e.references) e.references = &Records.references[name];
        e.references->push_back(r);
        ++m_recordCount;
    }
    return RecordBlock();
}

int32_t MacroRecorder::RecordWrite(double value, const std::wstring& name) {
    if (const int32_t refused = Refused(name)) return refused;
    const MacroVarRecord r{value, CurrentBlock(), true};
    NameEntries& e = EntriesOf(name);
    e.accesses->push_back(r);
    if (!e.assigns) e.assigns = &Records.assigns[name];
    e.assigns->push_back(r);
    ++m_recordCount;
    return RecordBlock();
}

void MacroRecorder::RecordCall(bool isCall) {
    // Calls and returns count towards the limit: a loop of calls would grow the records without end.
    if (!Running() || !RecordingEnabled || AtLimit()) return;
    ++m_recordCount;
    const NcProgramNaming& naming = GetNcProgramNaming();
    wchar_t name[160];
    if (naming.namingMode != 0)
        std::swprintf(name, 160, L"%ls%ls", naming.pnumAddress.c_str(), naming.programName.c_str());
    else
        std::swprintf(name, 160, L"%ls%04.0f", naming.pnumAddress.c_str(),
                      std::isfinite(naming.programNumber) ? naming.programNumber : 0.0);
    Records.calls.push_back({name, CurrentBlock(), isCall});
    // Comes after the push, so a block first recorded here refers to this very call.
    RecordBlock();
    if (isCall) ++Records.callCounts[name];
}

bool MacroRecorder::SelectBlock(long blockCounter) {
    const auto it = Records.blocks.find(static_cast<int32_t>(blockCounter));
    if (it == Records.blocks.end()) {
        // A failed selection also drops the earlier one, so SelectedBlockText then returns null.
        m_selectedOffset = -1;
        return false;
    }
    m_selectedOffset = it->second.textPos + 1;
    m_selectedGeneration = GetNcTextBuffer().textGeneration;
    return true;
}

const wchar_t* MacroRecorder::SelectedBlockText() const {
    const NcTextBuffer& b = GetNcTextBuffer();
    if (m_selectedOffset < 0 || m_selectedGeneration != b.textGeneration || m_selectedOffset >= b.Capacity())
        return nullptr;
    return b.Data() + m_selectedOffset;
}
