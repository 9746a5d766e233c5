#include "nckernel/cnc/MacroRecorder.h"

#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/nctext/NcMessageList.h"

namespace {

int32_t CurrentBlock() {
    return GetRunControlState().currentBlockNumber;
}

} // namespace

void MacroRecorder::Reset() {
    Records = MDBGRecords{};
    Records.calls.push_back({L"main", 0, 1});
    m_limitPosted = false;
}

int32_t MacroRecorder::Refused(const std::wstring& name) {
    const int32_t d = GetNcRunState().RunMode - 1201;
    if ((d != 0 && d != 1) || !RecordingEnabled || name.empty()) return d == 0 || d == 1 ? -1 : d;
    if (Records.count >= kMacroRecordLimit) {
        if (!m_limitPosted) {
            m_limitPosted = true;
            PostNcMessage(0, 0, 29, 0, std::wstring(L"Macro recording stopped: too many records"));
        }
        return -1;
    }
    return 0;
}

int32_t MacroRecorder::RecordBlock(int32_t block) {
    if (Records.blocks.count(block) != 0) return 0;
    const NcTextBuffer& b = GetNcTextBuffer();
    std::wstring text;
    for (int64_t p = b.blockStart; p >= 0 && p < b.textEnd && !IsBlockEnd(b.At(p)) && b.At(p) != 0; ++p)
        text += b.At(p);
    Records.blocks.emplace(block, std::move(text));
    return 0;
}

int32_t MacroRecorder::RecordRead(double value, const std::wstring& name) {
    if (const int32_t refused = Refused(name)) return refused;
    const int32_t block = CurrentBlock();
    if (Records.readBlocks[name].insert(block).second) {
        const MacroVarRecord r{value, block, 0};
        Records.accesses[name].push_back(r);
        Records.reads[name].push_back(r);
        ++Records.count;
    }
    return RecordBlock(block);
}

int32_t MacroRecorder::RecordWrite(double value, const std::wstring& name) {
    if (const int32_t refused = Refused(name)) return refused;
    const int32_t block = CurrentBlock();
    const MacroVarRecord r{value, block, 1};
    Records.accesses[name].push_back(r);
    Records.writes[name].push_back(r);
    ++Records.count;
    return RecordBlock(block);
}
