// The batch runner: the command objects of one batch file, carried out one per step. Each step is
// started by a message to the main window, so that the reset and the run a command asks for run as
// worker jobs between two steps. The batch log is the kernel's message list (kind 108).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class IBatchHost;
class CBatchProgressLog;

namespace QXBATCH {
class CBCommand;
}

// Messages of the batch cycle, posted to the main window.
namespace BatchMessage {
constexpr unsigned kRefreshPanes = 1524;
constexpr unsigned kStart = 15024;
constexpr unsigned kNextStep = 15025;
constexpr unsigned kAfterReset = 15026;
constexpr unsigned kAfterRun = 15027;
constexpr unsigned kRun = 15028;
constexpr unsigned kReset = 15029;
constexpr unsigned kRead = 15030;
constexpr unsigned kCommandJob = 15031;
constexpr unsigned kRunCommand = 32832;
constexpr unsigned kClose = 0x0010; // WM_CLOSE
constexpr unsigned kManualTool = 11043;
constexpr unsigned kViewSolid = 32882;
constexpr unsigned kViewWire = 32883;
} // namespace BatchMessage

// Run and display states of a command.
enum BatchCommandState : int {
    kStateEmpty = 0,
    kStateReady = 1,
    kStateRejected = 2,
    kStateRunning = 3,
    kStateStopped = 4,
    kStateRemark = 5,
    kStateDone = 6,
    kStateSkipped = 7,
    kStateAfterExit = 8,
    kStateFailed = 9,
    kStateNotApplicable = 10,
};

// Results of a command's Run, as the runner reads them.
enum BatchResult : int {
    kResultNothing = 0,
    kResultDone = 1,
    kResultRejected = 2,
    kResultEnd = 3,
    kResultExit = 4,
    kResultRemark = 5,
    kResultAfterExit = 6,
    kResultReset = 7,
    kResultResetRun = 8,
    kResultJob = 9,
    kResultJobWait = 10,
    kResultJobTimer = 11,
};

// Kernel message numbers the batch leaves on its commands.
constexpr long kErrBadArguments = -1600;
constexpr long kErrUnknownCommand = -1602;
// The kernel's messages of an output file that cannot be written.
constexpr long kErrCsvNotWritten = -1962;
constexpr long kErrStockFileNotWritten = -1991;
constexpr long kErrToolFileNotWritten = -1989;
// The kernel's message of a file that cannot be found or opened.
constexpr long kErrFileNotOpened = -3;
// The kernel's message of a program that is not there to run.
constexpr long kErrNoProgramToRun = -1004;
constexpr int kKeywordCount = 96;

// Switches of BatchFlags.
enum BatchFlag : std::uint32_t {
    kBatchEcho = 1,
    kBatchShowTool = 2,
    kBatchCutVolume = 4,
    kBatchCustomerCom = 8,
    kBatchSafeMonitor = 0x20,
};

// The batch-wide state the commands share.
struct BatchState {
    std::uint32_t BatchFlags = kBatchEcho;
    std::int32_t ExitSeen = 0;
    std::uint32_t BatchJobFlags = 0;
    std::wstring BatchFolder;
    std::wstring BatchStem;
    std::vector<std::wstring> PendingOutputFiles;
    std::int32_t BatchToolNumber = 0;
    std::int32_t SafeMonMode = 0;
    std::int32_t SafeMonCount = 0;
    // The extensions the customer exchange gives the files it names after a cut's program, as the
    // lines parsed so far leave them (none before a VARNELDE_BCOM line).
    std::vector<std::wstring> CustomerFileExtensions;
};

// The long and short keyword of every command code.
extern const wchar_t* const KeywordTable[kKeywordCount * 2];
// The long keyword of a code; empty for -1 or a code outside the table.
const wchar_t* LongKeyword(int code);

class CQxBatch {
public:
    explicit CQxBatch(IBatchHost& host);
    virtual ~CQxBatch();
    CQxBatch(const CQxBatch&) = delete;
    CQxBatch& operator=(const CQxBatch&) = delete;

    void Init();
    void Clear();
    void SetBatchFile(const std::wstring& batchPath, const std::wstring& readPath);
    // 1 when the whole file was read.
    int ReadFile();
    void AddCommand(int code, int lineNumber, const std::vector<std::wstring>& words);
    // 1 when no command has the error -1600.
    int ParseAll();
    int Step();

    // Log helpers.
    int EchoCommandLine(long lineNumber, const std::wstring& lineText);
    void EchoOnOff(int code, int on);
    void EchoFailed(int code);
    void PostBatchMessage(long number, const std::wstring& detail);
    // One line of the batch log, cut to 255 characters.
    void WriteLog(const std::wstring& text);

    // Where the steps and the files written are reported; null: nowhere.
    void SetProgress(CBatchProgressLog* progress) { m_progress = progress; }
    CBatchProgressLog* Progress() const { return m_progress; }
    // A command wrote `path`.
    void NoteWritten(const std::wstring& path);

    // A command's load or save failed: the batch ends with it.
    void MarkFailed() { m_failed = true; }
    bool HasFailed() const { return m_failed; }
    // True when a line whose turn came was not carried out: skipped as refused, or left with a remark.
    bool HasLinesNotCarriedOut() const;

    IBatchHost& Host() { return m_host; }
    BatchState& State() { return m_state; }
    const BatchState& State() const { return m_state; }
    std::int64_t NextIndex() const { return m_nextIndex; }
    int LastResult() const { return m_lastResult; }
    QXBATCH::CBCommand* Current() const { return m_current; }
    std::size_t CommandCount() const { return m_commands.size(); }
    QXBATCH::CBCommand& Command(std::size_t index) const { return *m_commands[index]; }
    const std::wstring& MessageText(int index) const { return m_messageTexts[index]; }
    const std::wstring& BatchPath() const { return m_batchPath; }
    const std::wstring& ReadPath() const { return m_readPath; }
    std::uint16_t AbortFlag() const { return m_abort; }

private:
    void ResetCursor();
    // The log lines written so far go out before a line of the progress.
    void ShowLogBeforeProgress();

    IBatchHost& m_host;
    std::int64_t m_nextIndex = 0;
    int m_lastResult = 1;
    QXBATCH::CBCommand* m_current = nullptr;
    std::vector<std::unique_ptr<QXBATCH::CBCommand>> m_commands;
    std::vector<std::wstring> m_messageTexts;
    std::uint16_t m_abort = 0;
    std::wstring m_batchPath;
    std::wstring m_readPath;
    BatchState m_state;
    bool m_failed = false;
    CBatchProgressLog* m_progress = nullptr;
    std::size_t m_stepCount = 0; // commands that carry something out
    std::size_t m_stepsBegun = 0;
};
