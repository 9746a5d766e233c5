// The frame's side of the analysis jobs: each is the frame's job, one at a time.
#include "simstudio/shell/MainFrame.h"

#include "simstudio/shell/JobsSimstudioAnalysis.h"
#include "simstudio/shell/ShellKernel.h"

#include <memory>

// Starts four kinds of analysis job by one pattern: refuse while m_pJob is set, build the job with
// the shared context, give it a worker that gets the kernel, then move it into StartJob. The
// starters return 0 once the job runs and -1 otherwise. The context's callbacks capture the frame,
// so it must outlive every job that holds them.
AnalysisJobContext CMainFrame::AnalysisContext() {
    AnalysisJobContext context;
    context.mainWindow = this;
    // Evaluated at each call, so the job sees flags changed after it was started.
    context.runningJobWord = [this] { return m_nRunFlags; };
    context.errorCount = [this] { return m_kernel.guiGetErrorCount(); };
    context.showMessages = [this] { ShowMessageDialog(); };
    return context;
}

long CMainFrame::StartModelCompJob(IJobWindow* owner) {
    // Tested before anything is built, so a refused start leaves the running job untouched.
    if (m_pJob) return -1;
    auto job = std::make_unique<CQxThreadModelComp>(*this, AnalysisContext(), owner);
    if (!job->CreateThreadProc(std::make_unique<CQxThreadModelCompProc>(m_kernel))) return -1;
    return StartJob(std::move(job)) ? 0 : -1;
}

long CMainFrame::StartThickJob(IJobWindow* owner, double distance, const std::wstring& stockName) {
    if (m_pJob) return -1;
    auto job = std::make_unique<CQxThreadThick>(*this, AnalysisContext(), owner, distance, stockName);
    // On failure the unique_ptr destroys the job here, before the frame has taken it over.
    if (!job->CreateThreadProc(std::make_unique<CQxThreadThickProc>(m_kernel))) return -1;
    return StartJob(std::move(job)) ? 0 : -1;
}

long CMainFrame::StartWorkCompJob(IJobWindow* owner, const std::wstring& cadPath, const std::wstring& stockPath) {
    if (m_pJob) return -1;
    auto job = std::make_unique<CQxThreadWorkComp>(*this, AnalysisContext(), owner, cadPath, stockPath);
    if (!job->CreateThreadProc(std::make_unique<CQxThreadWorkCompProc>(m_kernel))) return -1;
    return StartJob(std::move(job)) ? 0 : -1;
}

long CMainFrame::StartLoadDxfJob(IJobWindow* owner, const std::wstring& path, int allLayers) {
    if (m_pJob) return -1;
    auto job = std::make_unique<CQxThreadLoadDxf>(*this, AnalysisContext(), owner, path, allLayers);
    if (!job->CreateThreadProc(std::make_unique<CQxThreadLoadDxfProc>(m_kernel))) return -1;
    return StartJob(std::move(job)) ? 0 : -1;
}
