// The frame's work-recorder commands (the recorder pane's tool bar) and its side of the batch pane.
#include "simstudio/shell/MainFrame.h"

#include "simstudio/shell/ShellKernel.h"
#include "simstudio/shell/ShellMessages.h"

#include "platform/FileSystem.h"

namespace {

constexpr std::uint32_t kRecorderFolderTitle = 20668;
constexpr std::uint32_t kAskDeleteRecord = 40012, kAskDeleteAllRecords = 40063;

// A recorder folder must exist or be creatable, parents included.
bool FolderUsable(const std::wstring& folder) {
    return platform::IsDirectory(folder) || platform::CreateFolders(folder);
}

// The folder of a file with its trailing separator; empty for a bare name.
std::wstring FolderOfFile(const std::wstring& path) {
    const std::size_t split = path.find_last_of(L"\\/");
    return split == std::wstring::npos ? std::wstring() : path.substr(0, split) + L"\\";
}

} // namespace

void CMainFrame::ReadWorkRecorderSettings(int read) {
    if (read) {
        m_kernel.guiGetWorkRecorderSetting(m_nWorkRecorderOn, m_nWorkRecorderTriggers);
        m_strWorkRecorderPath = m_kernel.guiGetWorkRecorderDataPath();
    }
    UpdateWorkRecorderCount();
}

void CMainFrame::UpdateWorkRecorderCount() {
    const long shown = m_pWindow ? m_pWindow->RefreshWorkRecorderPane() : -1;
    m_nWorkRecorderRecords = shown >= 0 ? shown : m_kernel.WorkRecorderRecordCount();
}

bool CMainFrame::WorkRecorderCommandEnabled(unsigned id) const {
    const bool idle = FrameRules::Idle(RuleWords());
    switch (id) {
    case ShellMessage::kCmdRecorderOnOff:
        return idle;
    case ShellMessage::kCmdRecorderFolder:
        return idle && !m_strWorkRecorderPath.empty();
    case ShellMessage::kCmdRecorderLoad:
    case ShellMessage::kCmdRecorderDelete:
    case ShellMessage::kCmdRecorderDeleteAll:
        return idle && m_nWorkRecorderRecords != 0;
    default:
        return false;
    }
}

bool CMainFrame::WorkRecorderCommandChecked(unsigned id) const {
    return id == ShellMessage::kCmdRecorderOnOff && m_nWorkRecorderOn != 0;
}

bool CMainFrame::OnWorkRecorderCommand(unsigned id) {
    // The selected row, when it names a record.
    const auto selectedRecord = [this]() -> long {
        const long row = m_pWindow ? m_pWindow->WorkRecorderSelectedRow() : -1;
        return row >= 0 && row < m_nWorkRecorderRecords ? row : -1;
    };
    switch (id) {
    case ShellMessage::kCmdRecorderOnOff:
        ToggleWorkRecorder();
        return true;
    case ShellMessage::kCmdRecorderFolder:
        if (m_pWindow) {
            const std::wstring folder = m_kernel.guiGetWorkRecorderDataPath();
            if (!folder.empty()) m_pWindow->OpenFolderInShell(folder);
        }
        return true;
    case ShellMessage::kCmdRecorderLoad:
        if (const long row = selectedRecord(); row >= 0) m_pWindow->LoadWorkRecord(row, 1);
        UpdateWorkRecorderCount();
        return true;
    case ShellMessage::kCmdRecorderDelete:
        if (MessageBox(kAskDeleteRecord, ShellBox::kYesNo) == ShellBox::kAnswerYes) {
            // The row is read after the question: the answer may take a while.
            if (const long row = selectedRecord(); row >= 0)
                m_kernel.guiWorkRecorderDeleteRecord(static_cast<std::int32_t>(row));
        }
        UpdateWorkRecorderCount();
        return true;
    case ShellMessage::kCmdRecorderDeleteAll:
        if (MessageBox(kAskDeleteAllRecords, ShellBox::kYesNo) == ShellBox::kAnswerYes)
            m_kernel.guiWorkRecorderDeleteRecord(-1);
        UpdateWorkRecorderCount();
        return true;
    default:
        return false;
    }
}

void CMainFrame::ToggleWorkRecorder() {
    if (m_pWindow) m_pWindow->ShowWorkRecorderPane();
    if (m_nWorkRecorderOn) {
        m_kernel.guiDisableWorkRecorder();
    } else {
        if (!m_strWorkRecorderPath.empty() && !FolderUsable(m_strWorkRecorderPath)) m_strWorkRecorderPath.clear();
        if (m_strWorkRecorderPath.empty()) {
            std::wstring chosen;
            if (!m_pWindow || !m_pWindow->BrowseForFolder(kRecorderFolderTitle, FolderOfFile(m_strProjectPath), chosen) ||
                chosen.empty())
                return;
            m_strWorkRecorderPath = chosen;
            m_kernel.guiSetWorkRecorderDataPath(chosen);
            if (FolderUsable(chosen)) m_kernel.guiEnableWorkRecorder();
        } else {
            m_kernel.guiEnableWorkRecorder();
        }
    }
    ReadWorkRecorderSettings(1);
}

// ---------------------------------------------------------------- the batch pane

void CMainFrame::RefreshBatchPane() {
    if (m_pWindow) m_pWindow->RefreshBatchPane(m_pBatch.get());
}

void CMainFrame::EnsureVisible(long index) {
    if (m_pWindow) m_pWindow->EnsureBatchRowVisible(index);
}
