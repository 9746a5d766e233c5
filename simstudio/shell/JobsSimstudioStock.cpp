/*
 * Creates a new stock or converts a file into one, as the first short of the parameter pack
 * decides: 1 converts, anything else or an empty pack creates. The action checks the pack's paths
 * and copies it to the body, which does the work and leaves a result for the action's Finish to
 * pass on.
 */
#include "simstudio/shell/JobsSimstudio.h"
#include "simstudio/shell/ShellKernel.h"
#include "simstudio/shell/ShellMessages.h"
#include "platform/Utf16.h"

namespace {
constexpr int kTextStockJob = 20093;
constexpr std::int32_t kIgesFormat = 12928;
constexpr unsigned kStockCreateBits = 0x80000002u;
} // namespace

CQxThreadWork::CQxThreadWork(IJobFrame& frame, JobParamPack pack)
    : CQxThreadAction(frame, kStockCreateBits), m_pack(std::move(pack)) {
    m_bNotify = 1;
    m_bMarquee = 1;
    m_nTextId = kTextStockJob;
}

int CQxThreadWork::Start() {
    auto* proc = dynamic_cast<CQxThreadWorkProc*>(m_pProc.get());
    if (!proc) return 0;
    // A cut path names another file: the job does not start on one.
    for (const std::wstring& s : m_pack.strings)
        if (platform::Utf16Length(s) > JobParamPack::kPathMax) return 0;
    // Copied, not moved: Finish still reads the kind from the action's own pack.
    proc->m_pack = m_pack;
    return CQxThreadAction::Start();
}

int CQxThreadWork::Finish() {
    if (!CQxThreadAction::Finish()) return 0;
    const std::int16_t kind = m_pack.shorts.empty() ? 0 : m_pack.shorts[0];
    // Shorts {1} with result 0 call m_afterFinish(true, 0). A kind such as 2 creates a stock in
    // Run but makes no callback.
    if ((kind == 0 || kind == 1) && m_afterFinish) m_afterFinish(kind == 1, m_pProc ? m_pProc->m_nResult : -1);
    return 1;
}

void CQxThreadWorkProc::Run() {
    const bool convert = !m_pack.shorts.empty() && m_pack.shorts[0] == 1;
    if (!convert) {
        m_nResult = static_cast<int>(m_stock.guiFileNewWrk());
        return;
    }
    const std::int32_t format = m_pack.ints.empty() ? 0 : m_pack.ints[0];
    if (format == kIgesFormat) {
        // IGES reading is not built: saving the unchanged stock would pass for a conversion.
        m_stock.ReportMessage(L"IGES files cannot be converted to a stock.");
        m_nResult = -1;
        return;
    }
    long result = m_stock.guiConvertToWrk(m_pack);
    // Only a conversion that returned 0 is saved; any other code skips the save and becomes the
    // job's result.
    if (result == 0) {
        const long stock = m_pack.ints.size() > 1 ? m_pack.ints[1] : 0;
        const std::wstring path = m_pack.strings.size() > 1 ? m_pack.strings[1] : std::wstring();
        result = m_bBatch ? m_kernel.guiFileSaveWrkForBatch(stock, 0, path.c_str())
                          : m_kernel.guiFileSaveWrk(stock, -1, path.c_str());
    }
    m_nResult = static_cast<int>(result);
}
