// Background jobs: an action on the user-interface thread owns a worker object whose body runs on
// a thread of its own and reports its end by posting 0x4280 to its notify window.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

namespace platform {
class INotificationSink;
}

// A window that takes sent messages (handled before Send returns, on the caller's thread).
class IJobWindow {
public:
    virtual ~IJobWindow() = default;
    virtual long SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) = 0;
};

// The queue of the program's main window, or null; workers made while it is set post there.
platform::INotificationSink* GetCurrentMainWnd();
void SetCurrentMainWnd(platform::INotificationSink* sink);

class CQxThreadProc {
public:
    CQxThreadProc();
    virtual ~CQxThreadProc() = default;
    virtual void Init();
    virtual void Run() {}
    // Stores `done` and posts 0x4280 to the notify window; touches nothing else.
    virtual void Done(int done);

    std::atomic<int> m_bDone{0};
    int m_nResult = -1;
    platform::INotificationSink* m_pNotifyWnd = nullptr;
};

// The thread function: Init, Run, Done(1).
int RunThreadProc(CQxThreadProc* proc);

class CQxBaseThreadAction {
public:
    CQxBaseThreadAction() = default;
    CQxBaseThreadAction(const CQxBaseThreadAction&) = delete;
    CQxBaseThreadAction& operator=(const CQxBaseThreadAction&) = delete;
    // Waits for a running body before the worker goes.
    virtual ~CQxBaseThreadAction();

    // 0 without a worker or when no thread could begin (the progress display is then ended again).
    virtual int Start();
    // Ends the progress display; whether a worker exists.
    virtual int Finish();
    // The follow-up code: -1 without a worker, else 0 in the base.
    virtual int OnDone();
    virtual int Prepare() { return 0; }
    virtual void AfterCreate() {}

    // Replaces the worker (waiting for the old one's thread); 0 for a null worker.
    int CreateThreadProc(std::unique_ptr<CQxThreadProc> proc);
    template <class Proc> Proc* CreateThreadProc() {
        return CreateThreadProc(std::make_unique<Proc>()) ? static_cast<Proc*>(m_pProc.get()) : nullptr;
    }
    // Waits for the worker's thread, if one was begun.
    void Join();

    IJobWindow* m_pOwner = nullptr;
    int m_bNotify = 0;
    int m_bMarquee = 0;
    std::unique_ptr<CQxThreadProc> m_pProc;
    int m_nTextId = 0;

protected:
    // Begins the worker's thread; false when the system refuses one.
    virtual bool BeginThread();
    void SendStartStop(int start);

private:
    std::thread m_thread;
};

// A job owned by a dialog: the dialog titles its progress window from 0x4283 and receives the
// worker's 0x4280 in its own queue.
class CQxStdThreadAction : public CQxBaseThreadAction {
public:
    // `ownerQueue`: the owner dialog's queue; null while the dialog has no window.
    explicit CQxStdThreadAction(platform::INotificationSink* ownerQueue) : m_pOwnerQueue(ownerQueue) {}
    int Start() override;
    void AfterCreate() override;

private:
    platform::INotificationSink* m_pOwnerQueue;
};

// What a frame-owned job needs of the main frame.
class IJobFrame {
public:
    virtual ~IJobFrame() = default;
    virtual void SetRunBits(std::uint32_t bits) = 0;
    virtual void ClearRunBits(std::uint32_t bits) = 0;
    virtual void SetJobText(const std::wstring& text) = 0;
    virtual platform::INotificationSink* NotifySink() = 0;
    // The interaction-mode word: (old & ~clear) | set; 1 when it changed.
    virtual int ChangeModeFlags(std::uint32_t clear, std::uint32_t set) = 0;
    // Before a reset or a project load: the kernel's message list and the selection start empty.
    virtual void ResetMessagesAndSelection() = 0;
    // Before a project is read: the channels' programs emptied, then the messages as above.
    virtual void PrepareProjectLoad() = 0;
    // Before the project's machine is loaded: the machine model goes.
    virtual void BeforeMachineLoad() = 0;
    // After a reset (also the project load's reset phase): the panes take the kernel's new state.
    virtual void AfterSimulationReset() = 0;
};

// A job owned by the main frame (its m_pJob): holds its bits in the running-job word while it runs.
class CQxThreadAction : public CQxBaseThreadAction {
public:
    CQxThreadAction(IJobFrame& frame, std::uint32_t jobBits) : m_frame(frame), m_nJobBits(jobBits) {}
    ~CQxThreadAction() override;
    int Start() override;
    int Finish() override;
    void AfterCreate() override;
    std::uint32_t JobBits() const { return m_nJobBits; }

protected:
    IJobFrame& m_frame;
    std::uint32_t m_nJobBits;
};
