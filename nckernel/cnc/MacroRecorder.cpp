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
}

int32_t MacroRecorder::Refused(const std::wstring& name) {
    const int32_t d = GetNcRunState().RunMode - 1201;
    if ((d != 0 && d != 1) || !RecordingEnabled || name.empty()) return d == 0 || d == 1 ? -1 : d;
    if (m_recordCount >= kMacroRecordLimit) {
        if (!m_limitPosted) {
            m_limitPosted = true;
            PostNcMessage(0, 0, 29, 0, std::wstring(L"Macro recording stopped: too many records"));
        }
        return -1;
    }
    return 0;
}

int32_t MacroRecorder::RecordBlock() {
    const int32_t block = CurrentBlock();
    if (Records.blocks.count(block) != 0) return 0;
    const NcTextBuffer& b = GetNcTextBuffer();
    MacroBlockRecord r;
    const int64_t start = b.currentBlockPos;
    for (int64_t p = start;
         p >= 0 && p < b.textEnd && r.text.size() < kBlockTextChars && !EndsRecordedText(b.At(p)); ++p)
        r.text += b.At(p);
    r.textPos = GetExecTextLine();
    r.nest = GetCallDepth();
    r.callIndex = static_cast<int64_t>(Records.calls.size()) - 1;
    Records.blocks.emplace(block, std::move(r));
    return 0;
}

int32_t MacroRecorder::RecordRead(double value, const std::wstring& name) {
    if (const int32_t refused = Refused(name)) return refused;
    const int32_t block = CurrentBlock();
    if (Records.referenceBlocks[name].insert(block).second) {
        const MacroVarRecord r{value, block, false};
        Records.accesses[name].push_back(r);
        Records.references[name].push_back(r);
        ++m_recordCount;
    }
    return RecordBlock();
}

int32_t MacroRecorder::RecordWrite(double value, const std::wstring& name) {
    if (const int32_t refused = Refused(name)) return refused;
    const MacroVarRecord r{value, CurrentBlock(), true};
    Records.accesses[name].push_back(r);
    Records.assigns[name].push_back(r);
    ++m_recordCount;
    return RecordBlock();
}

void MacroRecorder::RecordCall(bool isCall) {
    if (!Running() || !RecordingEnabled) return;
    const NcProgramNaming& naming = GetNcProgramNaming();
    wchar_t name[160];
    if (naming.namingMode != 0)
        std::swprintf(name, 160, L"%ls%ls", naming.pnumAddress.c_str(), naming.programName.c_str());
    else
        std::swprintf(name, 160, L"%ls%04.0f", naming.pnumAddress.c_str(),
                      std::isfinite(naming.programNumber) ? naming.programNumber : 0.0);
    Records.calls.push_back({name, CurrentBlock(), isCall});
    RecordBlock();
    if (isCall) ++Records.callCounts[name];
}

bool MacroRecorder::SelectBlock(long blockCounter) {
    const auto it = Records.blocks.find(static_cast<int32_t>(blockCounter));
    if (it == Records.blocks.end()) {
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
