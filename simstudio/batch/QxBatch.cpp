/*
 * Runs a batch as a list of command objects: AddCommand builds them, ParseAll checks them before
 * any is run, and Step carries out one per call. Step does not loop; it posts a message for what
 * comes next, and the following call first settles the state of the command before it. The cursor
 * members keep the position between calls, so ParseAll, which rewinds them and sets the states,
 * has to come before the first Step. Log lines go to the host's message list, progress lines to
 * m_progress if one is set.
 */
#include "simstudio/batch/QxBatch.h"

#include "simstudio/batch/BatchCommand.h"
#include "simstudio/batch/BatchHost.h"
#include "simstudio/batch/BatchProgress.h"
#include "simstudio/batch/BatchText.h"

#include "common/QxFilePath.h"
#include "common/QxFormat.h"

#include <algorithm>

namespace {

constexpr std::size_t kLogLineLength = 255;
constexpr long kMessageBufferLength = 256;

} // namespace

CQxBatch::CQxBatch(IBatchHost& host) : m_host(host) {}

CQxBatch::~CQxBatch() = default;

void CQxBatch::Init() {
    m_state = BatchState{};
    m_abort = 0;
    m_failed = false;
    ResetCursor();
    m_batchPath.clear();
    m_readPath.clear();
    m_commands.clear();
    m_commands.shrink_to_fit();
    // Entry 0 is the empty text; the loop below appends the bad-arguments text as entry 1 and the
    // unknown-command text as entry 2. ParseAll picks by these indexes, so the order must stay.
    m_messageTexts.assign(1, std::wstring());
    for (long number : {kErrBadArguments, kErrUnknownCommand}) {
        wchar_t buffer[kMessageBufferLength] = {};
        m_host.guiGetMessageByErrorNo(number, buffer, kMessageBufferLength);
        buffer[kMessageBufferLength - 1] = 0;
        m_messageTexts.emplace_back(buffer);
    }
}

void CQxBatch::ResetCursor() {
    m_nextIndex = 0;
    m_stepsBegun = 0;
    m_lastResult = kResultDone;
    m_current = nullptr;
}

void CQxBatch::Clear() {
    m_state.PendingOutputFiles.clear();
    m_commands.clear();
    // The pointer refers to an object owned by m_commands and would dangle once the list is
    // emptied.
    m_current = nullptr;
}

void CQxBatch::SetBatchFile(const std::wstring& batchPath, const std::wstring& readPath) {
    m_state.BatchFolder.clear();
    m_state.BatchStem.clear();
    m_batchPath = batchPath;
    m_readPath = readPath;
    CQxFilePath fp;
    // A path that cannot be taken apart leaves folder and stem empty, though both paths are
    // already stored.
    if (!fp.SetPath(batchPath.c_str())) return;
    m_state.BatchFolder = fp.GetParentPath() + L"\\";
    CQxFilePath name;
    name.SetPath(fp.GetFileName().c_str());
    m_state.BatchStem = name.GetPathWithoutExtension();
}

void CQxBatch::AddCommand(int code, int lineNumber, const std::vector<std::wstring>& words) {
    std::unique_ptr<QXBATCH::CBCommand> command = QXBATCH::MakeBatchCommand(*this, code, lineNumber, words);
    if (!command) {
        // The line is dropped but later ones are still added; the bit stays set until Init clears
        // it.
        m_abort |= 1;
        return;
    }
    m_commands.push_back(std::move(command));
}

int CQxBatch::ParseAll() {
    m_state.ExitSeen = 0;
    m_state.BatchFlags = kBatchEcho;
    m_state.BatchJobFlags = 0;
    m_state.PendingOutputFiles.clear();
    m_state.CustomerFileExtensions.clear();
    m_failed = false;
    ResetCursor();
    int result = 1;
    for (auto& command : m_commands) {
        command->Reset();
        command->SetErrorNumber(0);
        // Cleared above, so it can only have been set during this loop. The commands that follow
        // are not parsed, and wrong arguments in them do not fail the batch.
        if (m_state.ExitSeen) {
            command->SetStates(kStateAfterExit);
        } else {
            command->SetStates(command->Parse());
        }
        const long error = command->ErrorNumber();
        if (error < 0) {
            const int entry = error == kErrBadArguments ? 1 : error == kErrUnknownCommand ? 2 : 0;
            command->SetMessageText(m_messageTexts.size() > 2 ? m_messageTexts[entry] : std::wstring());
            // An unknown command gets its message text too, but leaves the result at 1.
            if (error == kErrBadArguments) result = 0;
        }
    }
    if (result == 0) {
        for (auto& command : m_commands) {
            if (command->ErrorNumber() != kErrBadArguments) continue;
            EchoCommandLine(command->LineNumber(), command->LineText());
            PostBatchMessage(kErrBadArguments, std::wstring());
            if (m_progress) {
                ShowLogBeforeProgress();
                m_progress->Line(FormatBatchText(
                    L"%s:%ld: %s: %ld %s", m_batchPath.c_str(), static_cast<long>(command->LineNumber()),
                    command->LineText().c_str(), kErrBadArguments, command->MessageText().c_str()));
            }
        }
    }
    // Step counts m_stepsBegun under the same two conditions. Change them together, or the
    // progress would no longer end at its total.
    m_stepCount = static_cast<std::size_t>(std::count_if(m_commands.begin(), m_commands.end(), [](auto& c) {
        return c->RunState() != kStateEmpty && c->RunState() != kStateAfterExit;
    }));
    ResetCursor();
    return result;
}

int CQxBatch::Step() {
    // The previous command is settled only now, because a job it asked for runs between the two
    // calls and may still change its state.
    if (m_current) {
        m_host.Post(BatchMessage::kRefreshPanes, 0, 0);
        switch (m_lastResult) {
        case kResultDone:
        case kResultReset:
        case kResultResetRun:
            m_current->SetStates(kStateDone);
            break;
        case kResultJob:
        case kResultJobWait:
        case kResultJobTimer:
            // A job that could not start left its command not carried out.
            m_current->SetStates(m_current->RunState() == kStateNotApplicable ? kStateRemark : kStateDone);
            break;
        case kResultRejected:
            m_current->SetStates(kStateSkipped);
            break;
        case kResultRemark:
            m_current->SetStates(kStateRemark);
            break;
        default:
            break;
        }
    }
    // With three commands the fourth call ends up here, after the block above has settled the
    // third.
    if (m_nextIndex < 0 || static_cast<std::size_t>(m_nextIndex) >= m_commands.size()) {
        m_lastResult = kResultEnd;
        m_host.Post(BatchMessage::kClose, 0, 0);
        return m_lastResult;
    }
    m_current = m_commands[static_cast<std::size_t>(m_nextIndex++)].get();
    if (m_progress && m_current->RunState() != kStateEmpty && m_current->RunState() != kStateAfterExit) {
        ShowLogBeforeProgress();
        m_progress->Step(++m_stepsBegun, m_stepCount, m_current->LineText());
    }
    m_lastResult = m_current->Run();
    switch (m_lastResult) {
    case kResultEnd:
    case kResultExit:
    case kResultAfterExit:
        m_host.Post(BatchMessage::kClose, 0, 0);
        break;
    // Both results post the same message without a parameter; which of them it was can be read
    // only from m_lastResult.
    case kResultReset:
    case kResultResetRun:
        m_host.Post(BatchMessage::kReset, 0, 0);
        break;
    case kResultJob:
    case kResultJobWait:
    case kResultJobTimer:
        // The result travels with the message, so the receiver can tell the three kinds of job
        // apart.
        m_host.Post(BatchMessage::kCommandJob, 0, m_lastResult);
        break;
    default:
        m_host.Post(BatchMessage::kNextStep, 0, 0);
        break;
    }
    return m_lastResult;
}

bool CQxBatch::HasLinesNotCarriedOut() const {
    // The command of the latest Step may not show its final state yet, since the next call settles
    // it.
    return std::any_of(m_commands.begin(), m_commands.end(), [](const auto& command) {
        return command->RunState() == kStateSkipped || command->RunState() == kStateRemark;
    });
}

void CQxBatch::NoteWritten(const std::wstring& path) {
    if (!m_progress) return;
    ShowLogBeforeProgress();
    m_progress->FileWritten(path);
}

void CQxBatch::ShowLogBeforeProgress() {
    // The log goes out when the main window refreshes its panes, and the refresh a step posts waits
    // behind the command's own work: a file the command wrote would be named before its line.
    m_host.Send(BatchMessage::kRefreshPanes, 0, 0);
}

void CQxBatch::WriteLog(const std::wstring& text) {
    const std::wstring line = text.substr(0, kLogLineLength);
    m_host.guiSetMessage(0, 0, 108, 0, 1, line.c_str());
}

int CQxBatch::EchoCommandLine(long lineNumber, const std::wstring& lineText) {
    if (!(m_state.BatchFlags & kBatchEcho)) return 0;
    WriteLog(FormatBatchText(L"%ld.  %s", lineNumber, lineText.c_str()));
    return 1;
}

void CQxBatch::EchoOnOff(int code, int on) {
    WriteLog(FormatBatchText(L"$  %s %s", LongKeyword(code), BatchText(on ? 2415 : 2416).c_str()));
}

void CQxBatch::EchoFailed(int code) {
    const std::wstring failed = BatchText(2417);
    // -1 stands for no particular command, so the line is logged without a keyword in brackets.
    if (code == -1)
        WriteLog(FormatBatchText(L"$  %s", failed.c_str()));
    else
        WriteLog(FormatBatchText(L"$  %s(%s)", failed.c_str(), LongKeyword(code)));
}

void CQxBatch::PostBatchMessage(long number, const std::wstring& detail) {
    // The detail is handed over before the message it belongs to; an empty one is not sent at all.
    if (!detail.empty()) m_host.guiBatchSetDetailString(detail.substr(0, 255).c_str());
    m_host.guiSetMessage(number, 0, 108, 0, 1, nullptr);
}
