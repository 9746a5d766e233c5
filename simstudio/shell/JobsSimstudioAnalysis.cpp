/*
 * Runs four kernel analyses as frame jobs, each an action paired with a worker. Start copies the
 * action's inputs into the worker, whose Run makes one kernel call and keeps the result. The end
 * of the job takes that result into the action, and Finish passes it to the owner through
 * NotifyOwner. The comparison stock and the DXF load share one Finish; the model comparison and
 * the thickness check choose their follow-up in their own OnDone.
 */
#include "simstudio/shell/JobsSimstudioAnalysis.h"

#include "simstudio/shell/ShellKernel.h"
#include "simstudio/shell/ShellMessages.h"
#include "platform/Utf16.h"

namespace {
constexpr int kTextModelComp = 20004;
constexpr int kTextWorkComp = 20093;
constexpr int kTextThick = 20092;
constexpr int kTextLoadDxf = 40060;
// Each job sets the common other-job bit plus one bit of its own.
constexpr std::uint32_t kModelCompBits = RunBit::kOtherJob | RunBit::kModelComp;
constexpr std::uint32_t kWorkCompBits = RunBit::kOtherJob | 0x1000u;
constexpr std::uint32_t kThickBits = RunBit::kOtherJob | RunBit::kThickCheck;
constexpr std::uint32_t kLoadDxfBits = RunBit::kOtherJob | 0x4000u;
constexpr int kRedrawAndMessages = 4;
} // namespace

CQxAnalysisThreadAction::CQxAnalysisThreadAction(IJobFrame& frame, std::uint32_t bits, int textId,
                                                 AnalysisJobContext context, IJobWindow* owner)
    : CQxThreadAction(frame, bits), m_context(std::move(context)) {
    // A null owner becomes the main window, which NotifyOwner skips, so such a job ends without
    // the message.
    m_pOwner = owner != nullptr ? owner : m_context.mainWindow;
    m_bNotify = 1;
    m_bMarquee = 1;
    m_nTextId = textId;
}

void CQxAnalysisThreadAction::NotifyOwner(std::uintptr_t word, std::int64_t result) {
    if (m_pOwner == nullptr || m_pOwner == m_context.mainWindow) return;
    m_pOwner->SendMessage(JobMessage::kAnalysisDone, word, static_cast<std::intptr_t>(result));
}

// ---------------------------------------------------------------- model comparison

void CQxThreadModelCompProc::Run() {
    m_nResult = static_cast<int>(m_kernel.ModelComparison());
}

CQxThreadModelComp::CQxThreadModelComp(IJobFrame& frame, AnalysisJobContext context, IJobWindow* owner)
    : CQxAnalysisThreadAction(frame, kModelCompBits, kTextModelComp, std::move(context), owner) {}

// Results 0 and 1 are both valid outcomes and pass through; anything else, such as -1, becomes
// follow-up 4. m_nResult keeps the raw value for the owner.
int CQxThreadModelComp::OnDone() {
    SendStartStop(0);
    if (!m_pProc) return -1;
    m_nResult = m_pProc->m_nResult;
    if (m_nResult == 0 || m_nResult == 1) return static_cast<int>(m_nResult);
    return kRedrawAndMessages;
}

int CQxThreadModelComp::Finish() {
    // Read before the base Finish, so the owner gets the word as it stood before the job was
    // ended. An unset callback gives 0, since calling an empty std::function throws.
    const std::uint32_t word = m_context.runningJobWord ? m_context.runningJobWord() : 0;
    // When the base class returns 0, the owner is not notified.
    if (CQxThreadAction::Finish() == 0) return 0;
    NotifyOwner(word, m_nResult);
    return 1;
}

// ---------------------------------------------------------------- comparison stock and DXF load

int CQxFileAnalysisThreadAction::Finish() {
    const std::uint32_t word = m_context.runningJobWord ? m_context.runningJobWord() : 0;
    if (CQxThreadAction::Finish() == 0) return 0;
    // These jobs have no OnDone of their own here, so the worker's result is taken at this point.
    m_nResult = m_pProc->m_nResult;
    // The message dialog is called for before the owner is notified, and only when both callbacks
    // are set and the count is above 0.
    if (m_context.errorCount && m_context.errorCount() > 0 && m_context.showMessages) m_context.showMessages();
    NotifyOwner(word, m_nResult);
    return 1;
}

void CQxThreadWorkCompProc::Run() {
    m_nResult = static_cast<int>(m_kernel.BuildComparisonStock(m_strCadPath, m_strStockPath));
}

CQxThreadWorkComp::CQxThreadWorkComp(IJobFrame& frame, AnalysisJobContext context, IJobWindow* owner,
                                     std::wstring cadPath, std::wstring stockPath)
    : CQxFileAnalysisThreadAction(frame, kWorkCompBits, kTextWorkComp, std::move(context), owner),
      m_strCadPath(std::move(cadPath)), m_strStockPath(std::move(stockPath)) {}

// The worker must be attached before this call: the cast gives null for a missing worker or one of
// another type, and the start is refused with 0.
int CQxThreadWorkComp::Start() {
    auto* proc = dynamic_cast<CQxThreadWorkCompProc*>(m_pProc.get());
    if (proc == nullptr) return 0;
    // The kernel's fields hold 259 characters: a longer path would name another file.
    if (platform::Utf16Length(m_strCadPath) > kPathMax || platform::Utf16Length(m_strStockPath) > kPathMax)
        return 0;
    // Copied at the start, not in the constructor, so changes made to the public paths until then
    // still count.
    proc->m_strCadPath = m_strCadPath;
    proc->m_strStockPath = m_strStockPath;
    return CQxThreadAction::Start();
}

void CQxThreadLoadDxfProc::Run() {
    m_nResult = static_cast<int>(m_kernel.LoadDxfDisplay(m_strPath, m_bAllLayers));
}

CQxThreadLoadDxf::CQxThreadLoadDxf(IJobFrame& frame, AnalysisJobContext context, IJobWindow* owner,
                                   std::wstring path, int allLayers)
    : CQxFileAnalysisThreadAction(frame, kLoadDxfBits, kTextLoadDxf, std::move(context), owner),
      m_strPath(std::move(path)), m_bAllLayers(allLayers) {}

int CQxThreadLoadDxf::Start() {
    auto* proc = dynamic_cast<CQxThreadLoadDxfProc*>(m_pProc.get());
    if (proc == nullptr || platform::Utf16Length(m_strPath) > kPathMax) return 0;
    proc->m_strPath = m_strPath;
    // Any non-zero flag reaches the kernel as 1.
    proc->m_bAllLayers = m_bAllLayers != 0 ? 1 : 0;
    return CQxThreadAction::Start();
}

// ---------------------------------------------------------------- thickness

void CQxThreadThickProc::Run() {
    m_nResult = static_cast<int>(m_kernel.ThicknessCheck(m_dDistance, m_strStockName));
}

CQxThreadThick::CQxThreadThick(IJobFrame& frame, AnalysisJobContext context, IJobWindow* owner,
                               double distance, std::wstring stockName)
    : CQxAnalysisThreadAction(frame, kThickBits, kTextThick, std::move(context), owner),
      m_dDistance(distance), m_strStockName(std::move(stockName)) {}

// The 259 limit applies to the stock name here, as it does to the paths of the other jobs.
int CQxThreadThick::Start() {
    auto* proc = dynamic_cast<CQxThreadThickProc*>(m_pProc.get());
    if (proc == nullptr || platform::Utf16Length(m_strStockName) > kPathMax) return 0;
    proc->m_dDistance = m_dDistance;
    proc->m_strStockName = m_strStockName;
    return CQxThreadAction::Start();
}

int CQxThreadThick::OnDone() {
    SendStartStop(0);
    if (!m_pProc) return -1;
    m_nResult = m_pProc->m_nResult;
    // Unlike the model comparison, a result of 1 is not passed through: every non-zero value leads
    // to follow-up 4.
    return m_nResult != 0 ? kRedrawAndMessages : 0;
}

int CQxThreadThick::Finish() {
    if (CQxThreadAction::Finish() == 0) return 0;
    // The owner gets 0 in place of the running-job word, so it cannot tell this job by that word.
    NotifyOwner(0, m_nResult);
    return 1;
}
