// The analysis dialogs' jobs: model comparison, comparison stock from a CAD file, thickness check and
// DXF load. Each runs as the main frame's job; its owner (a dialog, or the frame) gets the progress and,
// when it is not the main window, message 0x428A with the job's result at the end.
#pragma once

#include "simstudio/shell/ThreadJob.h"

#include <cstdint>
#include <functional>
#include <string>

class IShellKernel;

namespace JobMessage {
constexpr unsigned kAnalysisDone = 0x428A; // to the owner: running-job word (or 0), the worker's result
} // namespace JobMessage

// What the analysis jobs need besides the kernel: the main window (the owner that gets no 0x428A),
// the running-job word, the kernel's error count and the message dialog.
struct AnalysisJobContext {
    IJobWindow* mainWindow = nullptr;
    std::function<std::uint32_t()> runningJobWord;
    std::function<long()> errorCount;
    std::function<void()> showMessages;
};

// Base of the four: the owner's notice at the end and the longest path a worker takes.
class CQxAnalysisThreadAction : public CQxThreadAction {
public:
    static constexpr std::size_t kPathMax = 259;
    CQxAnalysisThreadAction(IJobFrame& frame, std::uint32_t bits, int textId, AnalysisJobContext context,
                            IJobWindow* owner);
    std::int64_t m_nResult = -1;

protected:
    // 0x428A to an owner other than the main window.
    void NotifyOwner(std::uintptr_t word, std::int64_t result);
    AnalysisJobContext m_context;
};

class CQxThreadModelCompProc : public CQxThreadProc {
public:
    explicit CQxThreadModelCompProc(IShellKernel& kernel) : m_kernel(kernel) {}
    void Run() override;

private:
    IShellKernel& m_kernel;
};

class CQxThreadModelComp : public CQxAnalysisThreadAction {
public:
    CQxThreadModelComp(IJobFrame& frame, AnalysisJobContext context, IJobWindow* owner);
    // 0 equal, 1 different (nothing shown), 4 failed: redraw and the message dialog.
    int OnDone() override;
    int Finish() override;
};

class CQxThreadWorkCompProc : public CQxThreadProc {
public:
    explicit CQxThreadWorkCompProc(IShellKernel& kernel) : m_kernel(kernel) {}
    void Run() override;
    std::wstring m_strCadPath;
    std::wstring m_strStockPath;

private:
    IShellKernel& m_kernel;
};

// Shared end of the comparison stock and the DXF load: the message dialog when the kernel has errors.
class CQxFileAnalysisThreadAction : public CQxAnalysisThreadAction {
public:
    using CQxAnalysisThreadAction::CQxAnalysisThreadAction;
    int Finish() override;
};

class CQxThreadWorkComp : public CQxFileAnalysisThreadAction {
public:
    CQxThreadWorkComp(IJobFrame& frame, AnalysisJobContext context, IJobWindow* owner, std::wstring cadPath,
                      std::wstring stockPath);
    // 0 without a worker or when a path is longer than the kernel takes.
    int Start() override;
    std::wstring m_strCadPath;
    std::wstring m_strStockPath;
};

class CQxThreadThickProc : public CQxThreadProc {
public:
    explicit CQxThreadThickProc(IShellKernel& kernel) : m_kernel(kernel) {}
    void Run() override;
    double m_dDistance = 0.0;
    std::wstring m_strStockName;

private:
    IShellKernel& m_kernel;
};

class CQxThreadThick : public CQxAnalysisThreadAction {
public:
    CQxThreadThick(IJobFrame& frame, AnalysisJobContext context, IJobWindow* owner, double distance,
                   std::wstring stockName);
    int Start() override;
    // 4 (redraw and messages) for any result but 0.
    int OnDone() override;
    int Finish() override;
    double m_dDistance;
    std::wstring m_strStockName;
};

class CQxThreadLoadDxfProc : public CQxThreadProc {
public:
    explicit CQxThreadLoadDxfProc(IShellKernel& kernel) : m_kernel(kernel) {}
    void Run() override;
    std::wstring m_strPath;
    int m_bAllLayers = 0;

private:
    IShellKernel& m_kernel;
};

class CQxThreadLoadDxf : public CQxFileAnalysisThreadAction {
public:
    CQxThreadLoadDxf(IJobFrame& frame, AnalysisJobContext context, IJobWindow* owner, std::wstring path,
                     int allLayers);
    int Start() override;
    std::wstring m_strPath;
    int m_bAllLayers;
};
