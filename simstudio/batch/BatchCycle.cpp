#include "simstudio/batch/BatchCycle.h"

#include "simstudio/batch/BatchCommand.h"
#include "simstudio/batch/BatchHost.h"
#include "simstudio/batch/QxBatch.h"

#include <algorithm>

using namespace BatchMessage;

namespace {
constexpr long kErrorKindMask = 4;
}

bool BatchCycle::Dispatch(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
    switch (message) {
    case kRead:
        OnBatchRead();
        return true;
    case kReset:
        OnBatchReset();
        return true;
    case kAfterReset:
        OnAfterReset();
        return true;
    case kRun:
        OnBatchRun();
        return true;
    case kAfterRun:
        OnAfterRun();
        return true;
    case kNextStep:
        OnNextStep();
        return true;
    case kCommandJob:
        OnCommandJob(wparam, lparam);
        return true;
    case kRunCommand:
        OnRunCommand();
        return true;
    case kClose:
        OnClose();
        return true;
    default:
        return false;
    }
}

void BatchCycle::OnBatchStart(const std::wstring& batchPath, const std::wstring& readPath) {
    m_runner = batchPath.empty() ? nullptr : m_host.EnsureBatchRunner();
    if (!m_runner) {
        m_host.Post(kClose, 0, 0);
        return;
    }
    m_runner->SetBatchFile(batchPath, readPath.empty() ? batchPath : readPath);
    const BatchState& state = m_runner->State();
    if (!m_host.StartBatchProjectLoad(state.BatchFolder + state.BatchStem, kRead)) m_host.Post(kClose, 0, 0);
}

void BatchCycle::OnBatchRead() {
    if (!m_runner) {
        m_host.Post(kClose, 0, 0);
        return;
    }
    // Cut to what the kernel keeps, the path would name another batch file and its folder.
    const bool fits = FitsKernelPath(m_runner->BatchPath());
    if (fits) {
        m_host.guiSetBatchPathName(m_runner->BatchPath().c_str());
    } else {
        m_runner->PostBatchMessage(kErrFileNotOpened, m_runner->BatchPath());
    }
    m_runner->Clear();
    const bool ready = fits && m_runner->ReadFile() == 1 && m_runner->ParseAll() == 1;
    if (ready) {
        m_started = true;
        // What a project load or an earlier batch left in the list is not this batch's.
        m_kernelErrors = false;
        m_errorsSeen = std::max(0L, m_host.guiGetMessageCount(kErrorKindMask));
        m_host.EnterUnattendedRun();
        m_host.Post(kReset, 0, 0);
    } else {
        m_host.Post(kClose, 0, 0);
    }
    m_host.RefreshBatchPane();
}

void BatchCycle::OnBatchReset() {
    if (m_host.StartResetJob(kAfterReset)) return;
    // Without the reset the batch would wait for ever.
    if (m_runner) m_runner->MarkFailed();
    m_host.Post(kClose, 0, 0);
}

void BatchCycle::OnAfterReset() {
    NoteKernelErrors();
    if (m_runner && m_runner->LastResult() == kResultResetRun && m_runner->Current()) {
        m_runner->Current()->BeforeRun();
        m_host.Post(kRun, 0, 0);
        return;
    }
    m_host.Post(kNextStep, 0, 0);
}

void BatchCycle::OnBatchRun() {
    if (m_host.StartRunJob(kAfterRun)) return;
    if (m_runner) m_runner->MarkFailed();
    m_host.Post(kClose, 0, 0);
}

void BatchCycle::OnAfterRun() {
    NoteKernelErrors();
    const bool cutRun = m_runner && m_runner->LastResult() == kResultResetRun && m_runner->Current();
    if (cutRun && m_host.guiGetGuiStopFlag()) {
        // Halted with the program open; the run command goes on.
        m_runner->Current()->SetDisplayState(kStateStopped);
        ScrollTo(m_runner->NextIndex() - 1);
        m_halted = true;
        return;
    }
    // Unattended, no one presses run after a program stop: the cut goes on to the program's end,
    // or the rest of the program would never be cut and the batch end as if it had been.
    if (cutRun && !m_runner->HasFailed() && m_host.guiGetProgramStopFlag()) {
        m_host.Post(kRun, 0, 0);
        return;
    }
    if (cutRun) m_runner->Current()->Finish();
    m_host.Post(m_runner && m_runner->HasFailed() ? kClose : kNextStep, 0, 0);
}

void BatchCycle::OnNextStep() {
    if (!m_runner) {
        m_host.Post(kClose, 0, 0);
        return;
    }
    NoteKernelErrors();
    m_runner->Step();
    ScrollTo(m_runner->NextIndex() - 1);
}

void BatchCycle::OnCommandJob(std::uintptr_t wparam, std::intptr_t lparam) {
    if (m_runner && m_runner->Current())
        m_runner->Current()->StartJob(wparam, lparam == kResultJobTimer ? 1 : 0);
}

void BatchCycle::OnRunCommand() {
    if (m_halted && m_runner && m_runner->Current() && m_runner->LastResult() == kResultResetRun &&
        m_host.guiGetGuiStopFlag()) {
        m_runner->Current()->SetDisplayState(kStateRunning);
        ScrollTo(m_runner->NextIndex() - 1);
        m_halted = false;
        m_host.Post(kRun, 0, 0);
        return;
    }
    m_host.Post(kNextStep, 0, 0);
}

void BatchCycle::ScrollTo(std::int64_t index) {
    if (!m_runner || m_runner->CommandCount() == 0) return;
    const std::int64_t last = static_cast<std::int64_t>(m_runner->CommandCount()) - 1;
    m_host.EnsureVisible(static_cast<long>(std::clamp<std::int64_t>(index, 0, last)));
}

void BatchCycle::NoteKernelErrors() {
    if (!m_started) return;
    const long count = std::max(0L, m_host.guiGetMessageCount(kErrorKindMask));
    if (count > m_errorsSeen) m_kernelErrors = true;
    // A list emptied meanwhile counts from where it is now.
    m_errorsSeen = count;
}

int BatchCycle::ExitStatus() const {
    if (!m_started) return 4;
    if (m_runner && m_runner->HasFailed()) return 2;
    if (m_halted) return 5;
    // Closed before the runner passed its last line (a stop signal, a close during a job): the
    // lines after it never ran, so the batch was stopped.
    const int last = m_runner ? m_runner->LastResult() : kResultEnd;
    if (last != kResultEnd && last != kResultExit && last != kResultAfterExit) return 5;
    return m_kernelErrors || (m_runner && m_runner->HasLinesNotCarriedOut()) ? 3 : 0;
}
