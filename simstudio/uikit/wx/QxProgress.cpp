/*
 * Runs a worker job behind a modal dialog. DoModal stores the job, the init event starts it, and
 * the worker reports through Post, which queues its messages for the user-interface thread. A
 * started job ends the dialog with its done message; Cancel, Escape and the close box only call
 * CanCancel and do not use its answer. Afterwards the job stays in the dialog until TakeJob moves
 * it out.
 */
#include "simstudio/uikit/wx/QxProgress.h"

#include "simstudiores/StringTable.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/timer.h>

namespace {

wxDEFINE_EVENT(EVT_QXPROGRESS_JOB, wxThreadEvent);

// An id without text gives the fallback, so the Cancel button keeps a label.
wxString TableText(std::uint32_t id, const wxString& fallback) {
    const std::string_view text = simstudiores::LoadString(id);
    return text.empty() ? fallback : wxString::FromUTF8(text.data(), text.size());
}

} // namespace

CQxProgress::CQxProgress(wxWindow* parent, int templateId) : CQxDialog(templateId, parent) {
    Create(templateId, parent);
    m_pBar = new wxGauge(this, kQxProgressBarId, 100, wxDefaultPosition, wxSize(300, -1));
    m_pOk = new wxButton(this, wxID_OK);
    m_pCancel = new wxButton(this, wxID_CANCEL, TableText(2, "Cancel"));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(m_pOk, 0, wxALL, 4);
    buttons->Add(m_pCancel, 0, wxALL, 4);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(m_pBar, 0, wxEXPAND | wxALL, 8);
    column->Add(buttons, 0, wxEXPAND);
    SetSizerAndFit(column);
    // Stops the toolkit from turning Escape into a press of Cancel; the key hook below handles it.
    SetEscapeId(wxID_NONE);
    Bind(wxEVT_INIT_DIALOG, &CQxProgress::OnInitDialog, this);
    Bind(EVT_QXPROGRESS_JOB, &CQxProgress::OnJobMessage, this);
    // Enter does nothing: OK is empty; Cancel and Escape only ask CanCancel.
    Bind(wxEVT_BUTTON, [](wxCommandEvent&) {}, wxID_OK);
    Bind(wxEVT_BUTTON, &CQxProgress::OnCancel, this, wxID_CANCEL);
    // The title bar's close box is Cancel too: the toolkit would end the dialog while the job runs.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
        // A close that cannot be vetoed is passed on to the toolkit's default handling.
        if (!e.CanVeto()) {
            e.Skip();
            return;
        }
        CanCancel();
        e.Veto();
    });
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_ESCAPE) {
            CanCancel();
            return;
        }
        // The hook sees keys before the focused control does, so Enter cannot press a focused
        // button either.
        if (e.GetKeyCode() == WXK_RETURN || e.GetKeyCode() == WXK_NUMPAD_ENTER) return;
        e.Skip();
    });
}

CQxProgress::~CQxProgress() {
    if (m_marquee) m_marquee->Stop();
}

bool CQxProgress::Post(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
    auto* event = new wxThreadEvent(EVT_QXPROGRESS_JOB);
    event->SetInt(static_cast<int>(message));
    event->SetExtraLong(static_cast<long>(wparam));
    event->SetPayload<std::intptr_t>(lparam);
    // The queue takes ownership of the event, so it must be on the heap and must not be touched
    // after this call. The true returned means queued, not handled.
    wxQueueEvent(this, event);
    return true;
}

int CQxProgress::DoModal(std::unique_ptr<CQxProgressJob> job) {
    // The job has to be in place before ShowModal, which triggers the init event that starts it.
    m_pJob = std::move(job);
    return ShowModal();
}

bool CQxProgress::StartJob() {
    // Dropping a job that failed to start leaves m_pJob null, which is both the false returned
    // here and the null TakeJob later gives.
    if (m_pJob && !m_pJob->Start(*this)) m_pJob.reset();
    return m_pJob != nullptr;
}

bool CQxProgress::IsMarqueeRunning() const {
    return m_marquee && m_marquee->IsRunning();
}

void CQxProgress::OnInitDialog(wxInitDialogEvent& event) {
    event.Skip();
    SetTitle(wxString());
    m_pOk->Hide();
    // m_bCancelVisible, m_bPercent and m_nMarqueeInterval are read only in this handler, so they
    // must be set before DoModal.
    m_pCancel->Show(m_bCancelVisible);
    if (!StartJob()) {
        // Ended before it is shown: the loop sees the end at once.
        CallAfter([this] { EndModal(wxID_CANCEL); });
        return;
    }
    if (m_bPercent) {
        m_pBar->SetRange(100);
        m_pBar->SetValue(0);
        return;
    }
    m_marquee = std::make_unique<wxTimer>(this);
    Bind(wxEVT_TIMER, &CQxProgress::OnTimer, this);
    // The interval is in milliseconds: the default 50 gives about 20 pulses a second.
    m_marquee->Start(m_nMarqueeInterval);
}

void CQxProgress::OnTimer(wxTimerEvent&) {
    m_pBar->Pulse();
}

void CQxProgress::OnJobMessage(wxThreadEvent& event) {
    switch (static_cast<unsigned>(event.GetInt())) {
    case kQxJobDone:
        if (m_marquee) m_marquee->Stop();
        if (m_pJob) m_pJob->WorkDone();
        // EndModal is valid only while the modal loop runs, hence the test.
        if (IsModal()) EndModal(wxID_OK);
        break;
    case kQxJobShowText:
        // The string id travels as Post's wparam; an id without text clears the title.
        SetTitle(TableText(static_cast<std::uint32_t>(event.GetExtraLong()), wxString()));
        break;
    default:
        // 0x4281 and 0x4282 are answered and otherwise ignored.
        break;
    }
}

void CQxProgress::OnCancel(wxCommandEvent&) {
    CanCancel();
}
