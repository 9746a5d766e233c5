// The main window's side of a batch: the messages 15024 to 15031, the run command and WM_CLOSE, in
// the one order the runner relies on. The main frame's handlers and the headless program both drive
// this class; what differs between them lives behind IBatchHost.
#pragma once

#include <cstdint>
#include <string>

class CQxBatch;
class IBatchHost;

class BatchCycle {
public:
    explicit BatchCycle(IBatchHost& host) : m_host(host) {}

    // Handles one message of the cycle; false for a message that is not the cycle's.
    bool Dispatch(unsigned message, std::uintptr_t wparam, std::intptr_t lparam);

    // 15024: the batch file named on the command line (empty: none was chosen) and the file to read.
    void OnBatchStart(const std::wstring& batchPath, const std::wstring& readPath);
    void OnBatchRead();                                             // 15030
    void OnBatchReset();                                            // 15029
    void OnAfterReset();                                            // 15026
    void OnBatchRun();                                              // 15028
    void OnAfterRun();                                              // 15027
    void OnNextStep();                                              // 15025
    void OnCommandJob(std::uintptr_t wparam, std::intptr_t lparam); // 15031
    void OnRunCommand(); // the user interface's run command in batch mode
    void OnClose() { m_closed = true; }

    CQxBatch* Runner() const { return m_runner; }
    bool Closed() const { return m_closed; }
    bool Halted() const { return m_halted; }
    // The process exit status of a finished batch: 0 it ran to its end, 2 a command failed and ended
    // it, 3 it ran to its end but the kernel posted an error message on the way (a stock that could
    // not be built at a reset, an alarm of a run) or a line was not carried out (an unknown keyword,
    // a check that could not be made), 4 it could not start (unreadable file, refused lines), 5 a
    // run was stopped or the batch closed before its end.
    int ExitStatus() const;

private:
    void ScrollTo(std::int64_t index);
    // Notes whether the kernel's message list gained errors since the last look.
    void NoteKernelErrors();

    IBatchHost& m_host;
    CQxBatch* m_runner = nullptr;
    bool m_started = false;
    bool m_halted = false;
    bool m_closed = false;
    bool m_kernelErrors = false;
    long m_errorsSeen = 0;
};
