#include "simstudio/shell/ThreadJob.h"

#include "simstudio/shell/ShellMessages.h"

#include "platform/NotificationSink.h"
#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"

#include <system_error>

namespace {
std::atomic<platform::INotificationSink*> g_mainWnd{nullptr};
}

platform::INotificationSink* GetCurrentMainWnd() {
    return g_mainWnd.load();
}

void SetCurrentMainWnd(platform::INotificationSink* sink) {
    g_mainWnd.store(sink);
}

CQxThreadProc::CQxThreadProc() : m_pNotifyWnd(GetCurrentMainWnd()) {}

void CQxThreadProc::Init() {
    m_bDone = 0;
    m_nResult = -1;
}

void CQxThreadProc::Done(int done) {
    m_bDone = done;
    if (m_pNotifyWnd) m_pNotifyWnd->Post(ShellMessage::kThreadDone, 0, 0);
}

int RunThreadProc(CQxThreadProc* proc) {
    proc->Init();
    proc->Run();
    proc->Done(1);
    return 0;
}

CQxBaseThreadAction::~CQxBaseThreadAction() {
    Join();
}

void CQxBaseThreadAction::Join() {
    if (m_thread.joinable()) m_thread.join();
}

void CQxBaseThreadAction::SendStartStop(int start) {
    if (m_bNotify && m_pOwner)
        m_pOwner->SendMessage(ShellMessage::kThreadStartStop, static_cast<std::uintptr_t>(m_bMarquee), start);
}

bool CQxBaseThreadAction::BeginThread() {
    try {
        m_thread = std::thread(RunThreadProc, m_pProc.get());
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

int CQxBaseThreadAction::Start() {
    if (!m_pProc) return 0;
    Join(); // a restarted job: the previous body has posted its end and is leaving
    SendStartStop(1);
    if (BeginThread()) return 1;
    // Nobody will post the end: take the progress display down again.
    SendStartStop(0);
    return 0;
}

int CQxBaseThreadAction::Finish() {
    SendStartStop(0);
    return m_pProc ? 1 : 0;
}

int CQxBaseThreadAction::OnDone() {
    SendStartStop(0);
    return m_pProc ? 0 : -1;
}

int CQxBaseThreadAction::CreateThreadProc(std::unique_ptr<CQxThreadProc> proc) {
    Join();
    m_pProc.reset();
    if (!proc) return 0;
    m_pProc = std::move(proc);
    AfterCreate();
    return 1;
}

int CQxStdThreadAction::Start() {
    if (m_bNotify && m_pOwner && m_pOwnerQueue)
        m_pOwner->SendMessage(ShellMessage::kThreadTitle, static_cast<std::uintptr_t>(m_nTextId), 0);
    return CQxBaseThreadAction::Start();
}

void CQxStdThreadAction::AfterCreate() {
    m_pProc->m_pNotifyWnd = m_pOwnerQueue;
}

CQxThreadAction::~CQxThreadAction() {
    Join();
    m_frame.ClearRunBits(m_nJobBits);
}

int CQxThreadAction::Start() {
    m_frame.SetRunBits(m_nJobBits);
    if (m_bNotify) {
        std::wstring text;
        if (m_nTextId) {
            text = platform::WideFromUtf8(simstudiores::LoadString(static_cast<std::uint32_t>(m_nTextId)));
        }
        m_frame.SetJobText(text);
    }
    return CQxBaseThreadAction::Start();
}

int CQxThreadAction::Finish() {
    const int result = CQxBaseThreadAction::Finish();
    m_frame.ClearRunBits(m_nJobBits);
    return result;
}

void CQxThreadAction::AfterCreate() {
    m_pProc->m_pNotifyWnd = m_frame.NotifySink();
}
