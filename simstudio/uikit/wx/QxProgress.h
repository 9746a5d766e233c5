// A modal dialog that runs one background job and closes itself when the job's worker reports that
// its work is done; it shows a marquee or a 0-100 bar and a title chosen by the job. Include only
// from files built with the toolkit.
#pragma once

#include "platform/NotificationSink.h"
#include "simstudio/uikit/wx/QxDialog.h"

#include <memory>

class wxButton;
class wxGauge;
class wxThreadEvent;
class wxTimer;
class wxTimerEvent;

// The job a progress dialog runs: Start begins its worker, which posts kQxJobDone to the dialog (its
// notification sink) when finished; WorkDone then runs on the user-interface thread.
class CQxProgressJob {
public:
    virtual ~CQxProgressJob() = default;
    virtual bool Start(platform::INotificationSink& dialog) = 0;
    virtual void WorkDone() = 0;
};

inline constexpr unsigned kQxJobDone = 0x4280;
inline constexpr unsigned kQxJobShowText = 0x4283;
inline constexpr int kQxProgressBarId = 2210;

class CQxProgress : public CQxDialog, public platform::INotificationSink {
public:
    explicit CQxProgress(wxWindow* parent, int templateId = 799);
    ~CQxProgress() override;

    // Runs the dialog for the job: wxID_OK when the job finished, wxID_CANCEL when it could not
    // start (it is then deleted and TakeJob gives null).
    virtual int DoModal(std::unique_ptr<CQxProgressJob> job);
    // The job after the dialog, for the caller to read and delete.
    std::unique_ptr<CQxProgressJob> TakeJob() { return std::move(m_pJob); }
    // Cancel and Escape ask this; the base keeps the dialog open until the job is done.
    virtual bool CanCancel() { return true; }
    // Queues a job message for the dialog; callable from the worker's thread.
    bool Post(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override;

    bool m_bPercent = false;
    int m_nMarqueeInterval = 50;
    bool m_bCancelVisible = false;

    wxGauge* GetBar() const { return m_pBar; }
    wxButton* GetCancelButton() const { return m_pCancel; }
    bool IsMarqueeRunning() const;

protected:
    // Starts the job: false when there is none or its start failed (it is then deleted).
    virtual bool StartJob();

private:
    void OnInitDialog(wxInitDialogEvent& event);
    void OnJobMessage(wxThreadEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnTimer(wxTimerEvent& event);

    std::unique_ptr<CQxProgressJob> m_pJob;
    wxGauge* m_pBar = nullptr;
    wxButton* m_pOk = nullptr;
    wxButton* m_pCancel = nullptr;
    std::unique_ptr<wxTimer> m_marquee;
};
