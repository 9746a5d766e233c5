// The loaded-files pane's jobs: the support archive and the outside editor.
#include "simstudio/shell/MainFrame.h"
#include "simstudio/shell/EditorJob.h"
#include "simstudio/shell/SupportArchive.h"

int CMainFrame::StartSupportArchive(const std::vector<long>& kinds, std::function<bool(std::wstring&)> chooseArchive,
                                    std::function<void(bool)> finished) {
    if (m_pJob || !m_supportArchive.source) return 0;
    auto job = std::make_unique<CQxThreadZip>(*this, std::move(chooseArchive), [this, finished](bool written) {
        if (finished) finished(written);
        RefreshDataPanes();
    });
    job->m_pOwner = this;
    job->m_kinds.assign(kinds.begin(), kinds.end());
    job->m_strDataFolder = UserDataFolder();
    auto proc = std::make_unique<CQxThreadZipProc>(*m_supportArchive.source);
    proc->m_strProductLine = m_supportArchive.productLine;
    proc->m_strSystemLine = m_supportArchive.systemLine;
    proc->m_bGatherSystem = !m_supportArchive.gatherSystem || m_supportArchive.gatherSystem();
    if (!job->CreateThreadProc(std::move(proc))) return 0;
    return StartJob(std::move(job)) ? 1 : 0;
}

int CMainFrame::StartEditorJob(bool tracked, long kind, long index) {
    if (m_pJob) return 0;
    const bool traceFile = kind == 18 && index == 1;
    auto job = std::make_unique<CQxThreadInvoke>(*this, m_kernel, m_editorProgram ? m_editorProgram() : std::wstring(),
                                                 [this, traceFile](bool failed) {
                                                     if (failed && traceFile) m_bTraceFileReady = false;
                                                     m_bEditorJob = false;
                                                     ChangeModeFlags(0x80000000u, 0);
                                                 });
    job->m_pOwner = this;
    job->m_bFromKernelPath = true;
    job->m_nPathKind = kind;
    job->m_nPathIndex = index;
    job->m_bTracked = tracked ? 1 : 0;
    m_bEditorJob = true;
    ChangeModeFlags(0, 0x80000000u);
    if (job->CreateThreadProc(std::make_unique<CQxThreadInvokeProc>()) && StartJob(std::move(job))) return 1;
    m_bEditorJob = false;
    ChangeModeFlags(0x80000000u, 0);
    // A refused file says why in the message list.
    RefreshMessagePane();
    return 0;
}
