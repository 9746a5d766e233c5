// The outside-editor job: the configured text editor opens a file from a worker thread. Tracked, the
// file is read-only while the editor runs and the job lasts until the editor has ended; untracked,
// the job ends once the editor has started and the editor runs on by itself.
#pragma once

#include "simstudio/shell/ThreadJob.h"

#include <atomic>
#include <functional>
#include <string>
#include <sys/types.h>

class IShellKernel;

class CQxThreadInvokeProc;

class CQxThreadInvoke : public CQxThreadAction {
public:
    // `editor` is the editor program; `finished` runs at the job's end with whether the editor
    // could not be started (the frame clears its marks there).
    CQxThreadInvoke(IJobFrame& frame, IShellKernel& kernel, std::wstring editor, std::function<void(bool failed)> finished);
    ~CQxThreadInvoke() override;
    int Start() override;
    int Finish() override;
    // The frame closes while a tracked editor runs: the editor is asked to end.
    void Abort();

    std::wstring m_strPath;
    bool m_bFromKernelPath = false;
    long m_nPathKind = -1;
    long m_nPathIndex = 0;
    int m_bTracked = 0;
    // The started editor, 0 until the worker stores it.
    std::atomic<pid_t> m_nProcessId{0};

private:
    IShellKernel& m_kernel;
    std::wstring m_strEditor;
    std::function<void(bool)> m_finished;
};

class CQxThreadInvokeProc : public CQxThreadProc {
public:
    void Init() override;
    void Run() override;
    // Starts the program with the file as its one argument (no shell between); 0 when it failed.
    static pid_t Spawn(const std::wstring& program, const std::wstring& file);

    CQxThreadInvoke* m_pAction = nullptr;
    int m_bTracked = 0;
    std::wstring m_strPath;
    std::wstring m_strEditor;
};
