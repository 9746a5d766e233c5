/*
 * Turns the words of a batch line into numbers, switches and paths, and carries the common life of
 * a batch command. A command is built from its split line, Parse checks the arguments, and Run
 * then acts on the run state: it echoes the line and goes on to Exec, or reports why the command
 * does not run. Results go back to the batch as kResult codes, while echo output goes through
 * m_batch and pane updates are posted to the host. The readers near the top are shared by the
 * command methods and report bad input by returning false.
 */
#include "simstudio/batch/BatchCommand.h"

#include "simstudio/batch/BatchHost.h"

#include "common/QxFilePath.h"
#include "platform/FileSystem.h"
#include "platform/Utf16.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <limits>
#include <stdexcept>

namespace {

bool IsDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

// Length of the leading decimal number of `s` (sign, digits, point, exponent) after blanks; 0 when
// the word starts with no digit.
std::size_t LeadingNumberEnd(const std::wstring& s, std::size_t start, bool allowFraction) {
    std::size_t i = start;
    if (i < s.size() && (s[i] == L'+' || s[i] == L'-')) ++i;
    std::size_t digits = 0;
    while (i < s.size() && IsDigit(s[i]))
        ++i, ++digits;
    // Digits on both sides of the point are counted together, so "5." and ".5" are numbers but "."
    // alone is not.
    if (allowFraction && i < s.size() && s[i] == L'.') {
        ++i;
        while (i < s.size() && IsDigit(s[i]))
            ++i, ++digits;
    }
    if (digits == 0) return 0;
    // The exponent is taken only if a digit follows it; otherwise the number ends before the
    // letter, so "2e" and "2e+" both read as 2.
    if (allowFraction && i < s.size() && (s[i] == L'e' || s[i] == L'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == L'+' || s[j] == L'-')) ++j;
        if (j < s.size() && IsDigit(s[j])) {
            while (j < s.size() && IsDigit(s[j]))
                ++j;
            i = j;
        }
    }
    // This is an index into `s`, not counted from `start`: for "  12" with start 2 it is 4. A
    // number has at least one digit, so 0 is free to mean none.
    return i;
}

// Needs the separator after the colon: "C:\a" and "c:/a" match, "C:a" does not.
bool HasDriveRoot(const std::wstring& path) {
    const wchar_t c = path.empty() ? 0 : path[0];
    const bool letter = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
    return letter && path.size() >= 3 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/');
}

bool IsPathSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

// "\\server\share\..." (and the device forms "\\.\", "\\?\"): two separators before a name.
bool HasNetworkRoot(const std::wstring& path) {
    return path.size() >= 3 && IsPathSeparator(path[0]) && IsPathSeparator(path[1]) &&
           !IsPathSeparator(path[2]);
}

std::size_t SkipBlanks(const std::wstring& s) {
    std::size_t i = 0;
    while (i < s.size() && std::iswspace(s[i]))
        ++i;
    return i;
}

} // namespace

// Text after the number is ignored, so "12mm" gives 12. Cutting the number out first keeps wcstod
// from reading other forms: "0x10" gives 0 and "inf" is refused. A value too large for a double,
// such as 1e999, is refused too, and `value` is untouched on failure.
bool ReadBatchReal(const std::wstring& word, double& value) {
    const std::size_t start = SkipBlanks(word);
    const std::size_t end = LeadingNumberEnd(word, start, true);
    if (end == 0) return false;
    const std::wstring number = word.substr(start, end - start);
    const double v = std::wcstod(number.c_str(), nullptr);
    if (!std::isfinite(v)) return false;
    value = v;
    return true;
}

// Reading stops at a decimal point, so "3.7" gives 3. A number out of range is not an error but is
// held at the 32-bit limit: "3000000000" gives 2147483647.
bool ReadBatchLong(const std::wstring& word, long& value) {
    const std::size_t start = SkipBlanks(word);
    const std::size_t end = LeadingNumberEnd(word, start, false);
    if (end == 0) return false;
    const long long v = std::wcstoll(word.substr(start, end - start).c_str(), nullptr, 10);
    // 32-bit, as the Windows long the commands store.
    value = static_cast<long>(std::clamp<long long>(v, std::numeric_limits<std::int32_t>::min(),
                                                    std::numeric_limits<std::int32_t>::max()));
    return true;
}

bool BatchWordEquals(const std::wstring& word, const wchar_t* other) {
    const std::size_t n = std::wcslen(other);
    if (word.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::towlower(word[i]) != std::towlower(other[i])) return false;
    return true;
}

// Makes `path` absolute against the batch file's folder, in place, so it may be changed even when
// false is returned. Mode 1 is an input that must already exist; any other mode is treated as an
// output, and its parent folders are created here, before the command itself runs.
bool ResolveBatchPath(const BatchState& state, int mode, std::wstring& path) {
    CQxFilePath fp;
    if (!path.empty()) path = fp.GetFullPath(state.BatchFolder.c_str(), path.c_str());
    if (path.empty()) return false;
    // A drive path ("C:\...") is a place of another system: here it would be taken relative to the
    // process's current folder, not to the batch file. So is a network share, which here would name
    // a folder at the root of this system (and an output's folders would be made there).
    if (HasDriveRoot(path) || HasNetworkRoot(path)) return false;
    // A pipe or a device exists but is no input: reading one may wait for ever.
    if (mode == 1) return fp.Exists(path.c_str()) && !platform::IsSpecialFile(path);
    return fp.CreateParentFolders(path.c_str());
}

// Counts UTF-16 units, not wchar_t: where wchar_t has 32 bits, a character beyond U+FFFF is one
// element of the string but two units here.
bool FitsKernelPath(const std::wstring& path) {
    return platform::Utf16Length(path) <= 259;
}

void AddPendingOutputFile(BatchState& state, const std::wstring& path) {
    if (!path.empty()) state.PendingOutputFiles.push_back(path);
}

// The comparison ignores case, so "Out.txt" finds a pending "out.txt".
bool IsPendingOutputFile(const BatchState& state, const std::wstring& path) {
    return std::any_of(state.PendingOutputFiles.begin(), state.PendingOutputFiles.end(),
                       [&](const std::wstring& p) { return BatchWordEquals(p, path.c_str()); });
}

namespace QXBATCH {

CBCommand::CBCommand(CQxBatch& batch, int code, int lineNumber, const std::vector<std::wstring>& words)
    : m_batch(batch), m_code(code), m_lineNumber(lineNumber) {
    // The first two words are the line text and the comment, so arguments start at the third: four
    // words give two arguments, the first of them words[2]. Fewer than two words throw.
    if (words.size() < 2) throw std::invalid_argument("a batch command needs its line and comment");
    m_lineText = words[0];
    m_comment = words[1];
    m_arguments.assign(words.begin() + 2, words.end());
}

IBatchHost& CBCommand::Host() const {
    return m_batch.Host();
}

int CBCommand::Parse() {
    m_errorNumber = 0;
    return 1;
}

// Turns the run state into the result. Overrides can do their work and then call this, as
// ExecSwitch does, so a state changed during that work decides what is returned.
int CBCommand::Exec() {
    if (m_runState == kStateReady) return kResultDone;
    if (m_runState == kStateNotApplicable) {
        m_batch.EchoFailed(m_code);
        Host().Post(BatchMessage::kRefreshPanes, 0, 0);
        return kResultRemark;
    }
    return kResultRejected;
}

void CBCommand::StartJob(std::uintptr_t, int) {}

void CBCommand::Reset() {
    m_messageText.clear();
}

// Empty commands and those after the exit return without any echo. The default case echoes the
// line before Exec, so it stands above whatever the command itself reports.
int CBCommand::Run() {
    switch (m_runState) {
    case kStateEmpty:
        return kResultNothing;
    case kStateRejected:
        m_batch.EchoCommandLine(m_lineNumber, m_lineText);
        m_batch.EchoFailed(m_code);
        Host().Post(BatchMessage::kRefreshPanes, 0, 0);
        return kResultRejected;
    case kStateAfterExit:
        return kResultAfterExit;
    case kStateNotApplicable:
        m_batch.EchoCommandLine(m_lineNumber, m_lineText);
        m_batch.EchoFailed(m_code);
        Host().Post(BatchMessage::kRefreshPanes, 0, 0);
        return kResultRemark;
    default:
        m_batch.EchoCommandLine(m_lineNumber, m_lineText);
        Host().Post(BatchMessage::kRefreshPanes, 0, 0);
        return Exec();
    }
}

// Stops at the first bad coordinate, leaving the earlier ones already written: "1 2 z" fails with
// x = 1 and y = 2, so a caller must not use the point after false.
bool CBCommand::ReadPoint(std::size_t first, qxpos& point) const {
    return ReadBatchReal(Arg(first), point.x) && ReadBatchReal(Arg(first + 1), point.y) &&
           ReadBatchReal(Arg(first + 2), point.z);
}

// Users count from 1 and the program from 0: 3 becomes 2, and both 1 and 0 become 0. `limit`
// applies to the number as typed and is itself allowed; on failure `item` is unchanged.
bool CBCommand::ReadItemNumber(std::size_t index, long limit, long& item) const {
    long n = 0;
    if (!ReadBatchLong(Arg(index), n) || n < 0 || n > limit) return false;
    item = n > 0 ? n - 1 : n;
    return true;
}

bool CBCommand::ReadPath(std::size_t index, int mode, std::wstring& path) const {
    path = Arg(index);
    return !path.empty() && ResolveBatchPath(State(), mode, path);
}

int CBCommand::NotApplicable() {
    m_runState = kStateNotApplicable;
    m_displayState = kStateFailed;
    m_batch.EchoFailed(m_code);
    Host().Post(BatchMessage::kRefreshPanes, 0, 0);
    return kResultRemark;
}

// Does all that NotApplicable does, but also marks the whole batch failed and returns kResultEnd
// in place of the remark.
int CBCommand::FailBatch() {
    NotApplicable();
    m_batch.MarkFailed();
    return kResultEnd;
}

// Posts the next step itself, so the batch goes on past this command.
void CBCommand::JobNotStarted() {
    NotApplicable();
    Host().Post(BatchMessage::kNextStep, 0, 0);
}

int CBOnOffCommand::Parse() {
    // Set before the argument is looked at, so the number is already in place when Refuse is
    // reached.
    SetErrorNumber(kErrBadArguments);
    // No argument means on. Case is ignored, further arguments are not looked at, and any other
    // first word is refused.
    if (ArgCount() == 0 || BatchWordEquals(Arg(0), L"on")) {
        m_switch = 1;
        return Accept();
    }
    if (BatchWordEquals(Arg(0), L"off")) {
        m_switch = 0;
        return Accept();
    }
    return Refuse();
}

void CBOnOffCommand::Reset() {
    CBCommand::Reset();
    m_switch = 0;
}

// The base Exec runs even when BeginExec says no, because it supplies the result from the run
// state. The echo follows Apply and shows the switch as it then stands.
int CBOnOffCommand::ExecSwitch() {
    if (BeginExec()) {
        Apply();
        Batch().EchoOnOff(Code(), m_switch);
    }
    return CBCommand::Exec();
}

} // namespace QXBATCH
