// Base of the batch command objects: the line, its states and argument words, the operations
// through which the runner parses and carries out a command, and the argument readers they share.
#pragma once

#include "simstudio/batch/QxBatch.h"

#include "cutsolid/sltypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class IBatchHost;

// Numbers are read as the leading number of a word, like the C runtime's wide conversions; unlike
// them, a word that starts with no number, or whose number is not finite, is refused (false).
bool ReadBatchReal(const std::wstring& word, double& value);
bool ReadBatchLong(const std::wstring& word, long& value);
// The word with `bits` set (on) or cleared (off).
constexpr std::uint32_t WithBits(std::uint32_t word, std::uint32_t bits, bool on) {
    return on ? word | bits : word & ~bits;
}
// Case-insensitive equality of two words.
bool BatchWordEquals(const std::wstring& word, const wchar_t* other);

// Replaces `path` by its full form relative to the batch folder. Mode 1 (input): true when it names an
// existing file or folder. Mode 0 (output): creates missing folders above it and is true when its
// folder exists afterwards. An empty path, or a drive or network path of another system ("C:\out",
// "\\server\share"), gives false.
bool ResolveBatchPath(const BatchState& state, int mode, std::wstring& path);
// The kernel keeps a file path in 260 characters, the last for its end: false for a longer path,
// which it would cut to the name of another file.
bool FitsKernelPath(const std::wstring& path);
void AddPendingOutputFile(BatchState& state, const std::wstring& path);
bool IsPendingOutputFile(const BatchState& state, const std::wstring& path);

namespace QXBATCH {

class CBCommand {
public:
    // words: the line text, the comment, then the arguments; fewer than two throws.
    CBCommand(CQxBatch& batch, int code, int lineNumber, const std::vector<std::wstring>& words);
    virtual ~CBCommand() = default;
    CBCommand(const CBCommand&) = delete;
    CBCommand& operator=(const CBCommand&) = delete;

    // 1 ready, 2 rejected (error -1600 left).
    virtual int Parse();
    virtual int Exec();
    virtual void BeforeRun() {}
    virtual void StartJob(std::uintptr_t wparam, int flag);
    virtual void Finish() {}
    virtual void Reset();

    // The runner's driver of one command.
    int Run();
    // The job that StartJob started failed: not carried out, and the batch goes on.
    void JobFailed() { NotApplicable(); }

    int DisplayState() const { return m_displayState; }
    int RunState() const { return m_runState; }
    void SetDisplayState(int state) { m_displayState = state; }
    void SetRunState(int state) { m_runState = state; }
    void SetStates(int state) { m_displayState = m_runState = state; }
    int Code() const { return m_code; }
    int LineNumber() const { return m_lineNumber; }
    long ErrorNumber() const { return m_errorNumber; }
    void SetErrorNumber(long error) { m_errorNumber = error; }
    const std::wstring& LineText() const { return m_lineText; }
    const std::wstring& MessageText() const { return m_messageText; }
    void SetMessageText(const std::wstring& text) { m_messageText = text; }
    const std::wstring& Comment() const { return m_comment; }
    const std::vector<std::wstring>& Arguments() const { return m_arguments; }

protected:
    std::size_t ArgCount() const { return m_arguments.size(); }
    const std::wstring& Arg(std::size_t i) const { return m_arguments[i]; }
    // Parse endings: refused with -1600 still set, or accepted.
    int Refuse() { return 2; }
    int Accept() {
        m_errorNumber = 0;
        return 1;
    }
    // Reads arguments first..first+2 as a point; false when one is no number.
    bool ReadPoint(std::size_t first, qxpos& point) const;
    // Reads a work, jig or stock number n (1..limit selects n-1; 0 stays 0); false when negative or
    // above the limit.
    bool ReadItemNumber(std::size_t index, long limit, long& item) const;
    // Reads and resolves a file argument; false when empty or not usable in the mode.
    bool ReadPath(std::size_t index, int mode, std::wstring& path) const;
    // Exec's check: true when the command is ready and now running.
    bool BeginExec() {
        if (m_runState != kStateReady) return false;
        m_displayState = kStateRunning;
        return true;
    }
    // The check cannot be made: not carried out, the batch goes on (result 5).
    int NotApplicable();
    // A load or save failed: not carried out, and the batch ends here (result 3).
    int FailBatch();
    // StartJob's job could not start: not carried out, and the batch goes on with the next step.
    void JobNotStarted();

    CQxBatch& Batch() const { return m_batch; }
    IBatchHost& Host() const;
    BatchState& State() const { return m_batch.State(); }

private:
    CQxBatch& m_batch;
    int m_displayState = 0;
    int m_runState = 0;
    int m_code;
    int m_lineNumber;
    long m_errorNumber = 0;
    std::wstring m_lineText;
    std::wstring m_messageText;
    std::wstring m_comment;
    std::vector<std::wstring> m_arguments;
};

// A command that takes one optional on/off word.
class CBOnOffCommand : public CBCommand {
public:
    using CBCommand::CBCommand;
    int Parse() override;
    void Reset() override;
    std::int16_t Switch() const { return m_switch; }

protected:
    // The usual Exec: display 3, apply, EchoOnOff, base Exec.
    int ExecSwitch();
    virtual void Apply() {}
    std::int16_t m_switch = 0;
};

// The command object of a keyword code (-1: a line without keyword); null for a code outside the table.
std::unique_ptr<CBCommand> MakeBatchCommand(CQxBatch& batch, int code, int lineNumber,
                                            const std::vector<std::wstring>& words);

} // namespace QXBATCH
