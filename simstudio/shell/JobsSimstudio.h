// The main frame's jobs: simulation run and reset, the project load in two phases and the stock
// jobs. Workers reach the kernel through small interfaces, so the jobs run against recordings too.
#pragma once

#include "simstudio/shell/ThreadJob.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class IShellKernel;

namespace JobMessage {
constexpr unsigned kRunBodyDone = 15325; // posted to the main window after every run body
} // namespace JobMessage

// ---- simulation ----
class CQxThreadSimExecProc : public CQxThreadProc {
public:
    explicit CQxThreadSimExecProc(IShellKernel& kernel) : m_kernel(kernel) {}
    void Run() override;
    std::uint32_t m_nRunMode = 0x20000;

private:
    IShellKernel& m_kernel;
};

// Mode 1 single block (silent), 0x20000 continuous run (text 20087, percent bar).
class CQxThreadSimExec : public CQxThreadAction {
public:
    CQxThreadSimExec(IJobFrame& frame, std::uint32_t runMode);
    int Start() override;
    int OnDone() override;
};

class CQxThreadSimResetProc : public CQxThreadProc {
public:
    // `reset`: the kernel's reset with the full-reset flag (treset_sw in the program).
    explicit CQxThreadSimResetProc(std::function<long(int)> reset) : m_reset(std::move(reset)) {}
    void Run() override;
    int m_bFullReset = 0;

private:
    std::function<long(int)> m_reset;
};

class CQxThreadSimReset : public CQxThreadAction {
public:
    CQxThreadSimReset(IJobFrame& frame, int fullReset);
    int Start() override;
    int OnDone() override;
    int Finish() override;
    int m_bFullReset;
};

// ---- project load ----
// What the project load needs of the application and the frame.
class IProjectLoadHost {
public:
    virtual ~IProjectLoadHost() = default;
    // The application's project read (with its fall-back to the default project).
    virtual long LoadProject(const std::wstring& path) = 0;
    // The machine definition file the project names, relative to the current project; empty: none.
    virtual std::wstring ProjectMachineFile() = 0;
    // Phase 1's end: the frame takes the machine's channels, then the project's files and settings.
    virtual void AfterMachineLoad() = 0;
    virtual void AfterProjectLoad(bool loadFiles) = 0;
    // The start-up continuation state: 0 none, 1 without a path, 2 with one.
    virtual void SetProjectContinuation(int state) = 0;
    // The end of a load other than the start-up's: the views take the layout and planes the kernel
    // kept of the project's views.
    virtual void RestoreViewLayout() = 0;
    // A message the settings file left while loading; taken (emptied) by the call.
    virtual std::wstring TakePendingSettingsMessage() = 0;
    // Adds a text to the kernel's message list.
    virtual void AddKernelMessage(const std::wstring& text) = 0;
    // After the project was read (not in automatic test runs): works whose density lies far from the
    // standard are offered the standard.
    virtual void CheckWorkDensities() = 0;
    // The start-up load's last step: the kernel reads the custom CAM interface file the command line
    // named (not in batch runs).
    virtual void ReadCustomCamFile() = 0;
};

class CQxThreadLoadPrjProc : public CQxThreadProc {
public:
    explicit CQxThreadLoadPrjProc(IShellKernel& kernel) : m_kernel(kernel) {}
    void Run() override;
    int m_nPhase = 1;
    std::wstring m_strMachineFile;

private:
    IShellKernel& m_kernel;
};

class CQxThreadLoadPrj : public CQxThreadAction {
public:
    // Longest machine file path the kernel takes.
    static constexpr std::size_t kPathMax = 259;
    CQxThreadLoadPrj(IJobFrame& frame, IProjectLoadHost& host, std::uint32_t runFlags,
                     const std::wstring& path, bool loadFiles);
    int Start() override;
    int OnDone() override;
    int Finish() override;
    int Phase() const { return m_nPhase; }

private:
    IProjectLoadHost& m_host;
    int m_nPhase = 1;
    std::wstring m_strPath;
    bool m_bLoadFiles;
};

// ---- stock jobs ----
// The kernel calls of the stock creation.
class IStockJobKernel {
public:
    virtual ~IStockJobKernel() = default;
    virtual long guiFileNewWrk() = 0;
    virtual long guiConvertToWrk(const struct JobParamPack& pack) = 0;
    virtual void ReportMessage(const std::wstring& text) = 0;
};

// Typed lists, each with its count; only the first count entries mean anything.
struct JobParamPack {
    static constexpr std::size_t kPathMax = 259;
    std::vector<std::int32_t> ints;
    std::vector<double> values;
    std::vector<std::wstring> strings;
    std::vector<std::int16_t> shorts;
};

class CQxThreadWorkProc : public CQxThreadProc {
public:
    CQxThreadWorkProc(IShellKernel& kernel, IStockJobKernel& stock, bool batchMode)
        : m_kernel(kernel), m_stock(stock), m_bBatch(batchMode) {}
    void Run() override;
    JobParamPack m_pack;

private:
    IShellKernel& m_kernel;
    IStockJobKernel& m_stock;
    bool m_bBatch;
};

class CQxThreadWork : public CQxThreadAction {
public:
    CQxThreadWork(IJobFrame& frame, JobParamPack pack);
    // Refuses (0) a pack whose strings the kernel would cut.
    int Start() override;
    // Ends the job and, for a new or converted stock, calls the frame's follow-up with whether the
    // stock was converted and the worker's result.
    int Finish() override;
    JobParamPack m_pack;
    std::function<void(bool converted, int result)> m_afterFinish;
};

class CQxThreadWorkOutPutProc : public CQxThreadProc {
public:
    static constexpr int kWrk = 4, kStl = 8, kDxf = 12;
    CQxThreadWorkOutPutProc(IShellKernel& kernel, bool batchMode) : m_kernel(kernel), m_bBatch(batchMode) {}
    void Run() override;
    int m_nStock = 0;
    int m_nKind = kWrk;
    std::wstring m_strPath;

private:
    IShellKernel& m_kernel;
    bool m_bBatch;
};

class CQxThreadWorkOutPut : public CQxThreadAction {
public:
    explicit CQxThreadWorkOutPut(IJobFrame& frame);
    int OnDone() override;
};

// ---- work-holding rebuild ----
class CQxThreadWrkJigBuildProc : public CQxThreadProc {
public:
    explicit CQxThreadWrkJigBuildProc(IShellKernel& kernel) : m_kernel(kernel) {}
    void Run() override;

private:
    IShellKernel& m_kernel;
};

// Rebuilds every work, jig and chuck after the set-up changed; kernel errors end it with the
// message dialog (follow-up 4).
class CQxThreadWrkJigBuild : public CQxThreadAction {
public:
    // storeShowRvl takes the kernel's revolved-stock display switch when the job ends.
    CQxThreadWrkJigBuild(IJobFrame& frame, IShellKernel& kernel, std::function<void(long)> storeShowRvl);
    int OnDone() override;
    int Finish() override;

private:
    IShellKernel& m_kernel;
    std::function<void(long)> m_storeShowRvl;
};

// ---- safe-monitor replay ----
// Resets and replays the loaded record with the kernel's redrawing off, so the views draw once.
class CQxThreadSafeMonitorProc : public CQxThreadProc {
public:
    explicit CQxThreadSafeMonitorProc(IShellKernel& kernel) : m_kernel(kernel) {}
    void Run() override;

private:
    IShellKernel& m_kernel;
};

class CQxThreadSafeMonitor : public CQxThreadAction {
public:
    // `afterReplay`: the frame's display switches back and its NC panes refreshed.
    CQxThreadSafeMonitor(IJobFrame& frame, std::function<void()> afterReplay);
    int Finish() override;

private:
    std::function<void()> m_afterReplay;
};
