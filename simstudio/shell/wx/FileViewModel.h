// What the loaded-files pane knows and decides without a window: its entries, kept sorted by entry
// kind and index, how each is built from the kernel's path table, the check marks and what clicks
// and commands do. The kernel and the main frame are reached through two small interfaces.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace FileEntryKind {
constexpr long kProject = 0, kNcProgram = 1, kToolFile = 2, kIndexHead = 3, kMachine = 4, kMachineModel = 5,
               kStock = 6, kLog = 7, kText = 8;
} // namespace FileEntryKind

namespace FileViewFlag {
constexpr std::int32_t kChecked = 0x1;
constexpr std::int32_t kReadOnly = 0x2;
constexpr std::int32_t kEditor = 0x10000;
constexpr std::int32_t kNcProgram = 0x40000;
constexpr std::int32_t kToolFile = 0x80000;
constexpr std::int32_t kIndexHead = 0x100000;
constexpr std::int32_t kMachineModel = 0x200000;
constexpr std::int32_t kCheckable = 0x10000000;
} // namespace FileViewFlag

namespace FileViewCmd {
constexpr int kSupportArchive = 33117;
constexpr int kOpenEditor = 33133;
constexpr int kOpenFolder = 33120;
constexpr int kRefresh = 33135;
// Commands the pane sends to the main frame on a double click.
constexpr int kNcPaneFirst = 32773;
constexpr int kToolSetting = 32827;
constexpr int kMachineModelPane = 32824;
} // namespace FileViewCmd

// One entry, plain data copied by value.
struct QXFILEVIEWDATA {
    std::int32_t nEntryKind = 0;
    std::int32_t nFileKind = 0;
    std::int32_t nIndex = 0;
    std::int32_t nFlags = 0;
    wchar_t szFolder[260] = {};
    wchar_t szName[260] = {};
    wchar_t szLabel[8] = {};
};

// The kernel's path table and counts as the pane reads them.
class IFileViewKernel {
public:
    virtual ~IFileViewKernel() = default;
    // False when the kernel has no path of that kind and index.
    virtual bool GetPathName(long fileKind, long index, std::wstring& path) = 0;
    virtual long ChannelCount() = 0;
    virtual long ToolDataCount() = 0;
    virtual long StockCount() = 0;
};

class CKernelFileList : public IFileViewKernel {
public:
    bool GetPathName(long fileKind, long index, std::wstring& path) override;
    long ChannelCount() override;
    long ToolDataCount() override;
    long StockCount() override;
};

class IFileViewHost {
public:
    virtual ~IFileViewHost() = default;
    virtual std::uint32_t RunningJobWord() const = 0;
    virtual std::uint32_t InteractionModeWord() const = 0;
    virtual std::uint32_t BatchWord() const = 0;
    // The application's current project path and its number of this running instance.
    virtual std::wstring ProjectPath() const = 0;
    virtual long RunNumber() const = 0;
    virtual void StartEditorJob(bool readOnly, long fileKind, long index) = 0;
    // A command to the main frame, sent with the pane as its source.
    virtual void SendCommand(int id) = 0;
    // 1 when the archive was made.
    virtual int StartSupportArchive(const std::vector<long>& fileKinds) = 0;
    virtual void OpenFolder(const std::wstring& folder) = 0;
};

class CFileViewModel {
public:
    CFileViewModel(IFileViewKernel& kernel, IFileViewHost& host) : m_kernel(kernel), m_host(host) {}

    // Adds, renews or removes the entry of (entry kind, index).
    void AddFileItem(long entryKind, long fileKind, long index);
    void UpdateItemCount();
    // Every entry again from the kernel.
    void RebuildAll();

    // A click on `row`; `onCheck`: on the check part of a cell, `column` its column. True when the
    // check cell is to be redrawn.
    bool OnClick(long row, bool onCheck, long column);
    void OnDoubleClick(long row);
    bool IsEnabled(int command) const;
    // `selectedRow`: the first selected row, -1 when none. True when the command was one of the pane's.
    bool OnCommand(int command, long selectedRow);

    const QXFILEVIEWDATA* Entry(long row) const;
    const std::vector<QXFILEVIEWDATA>& Entries() const { return m_arrData; }

    std::int64_t m_nCount = 0;
    std::int64_t m_nChecked = 0;
    std::int32_t m_bEditorPossible = 0;
    std::int32_t m_bFolderPresent = 0;

private:
    bool Idle() const;
    void RemoveEntry(long entryKind, long index);

    IFileViewKernel& m_kernel;
    IFileViewHost& m_host;
    std::vector<QXFILEVIEWDATA> m_arrData;
};
