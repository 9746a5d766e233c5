// The frame's save questions: before the loaded files are replaced or the program closes, modified
// stocks, NC programs, tool data, index heads and the machine model may be saved.
#include "simstudio/shell/MainFrame.h"
#include "simstudio/shell/ShellKernel.h"
#include "simstudio/shell/ShellMessages.h"

#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"

namespace {
constexpr std::uint32_t kStockModifiedText = 40013, kNcModifiedText = 40038, kToolModifiedText = 40100,
                        kIndexHeadModifiedText = 40101;
constexpr int kToolFileKind = 3, kStockFileKind = 4, kIndexHeadFileKind = 6;
constexpr int kStockType = 4, kToolType = 3;
constexpr std::size_t kMaxPath = 259;
// The product bit without stock questions (TOOL); the base product has no bits at all.
constexpr std::uint32_t kToolProduct = 0x4;
constexpr std::uint32_t kStockAddIn = 0x200;

std::wstring SaveQueryText(std::uint32_t id) {
    return platform::WideFromUtf8(simstudiores::LoadString(id));
}

// Without a window nobody can answer: the files are left as they are.
int AskSaveQuestion(IFrameWindow* window, const std::wstring& text, int buttons) {
    const int answer = window ? window->AskQuestionText(text, buttons) : 0;
    return answer == 0 ? ShellBox::kAnswerNo : answer;
}
} // namespace

int CMainFrame::QuerySaveAll() {
    if (QuerySaveStocks() == ShellBox::kAnswerCancel) return ShellBox::kAnswerCancel;
    for (long channel = 0; channel < m_nChannelCount; ++channel)
        if (QuerySaveNcFile(static_cast<int>(channel)) == ShellBox::kAnswerCancel)
            return ShellBox::kAnswerCancel;
    if (!m_bToolSettingStart) {
        // One flag for all tool data: after a No the same question comes for the next index.
        const long count = m_kernel.guiGetTUDCnt();
        for (long j = 0; j < count; ++j) {
            if (QuerySaveToolFile(static_cast<int>(j)) == ShellBox::kAnswerCancel)
                return ShellBox::kAnswerCancel;
            if (QuerySaveIndexHeadFile(static_cast<int>(j)) == ShellBox::kAnswerCancel)
                return ShellBox::kAnswerCancel;
        }
    }
    return QuerySaveMachineModel();
}

int CMainFrame::QuerySaveStocks() {
    if ((m_nProductMode & ~kToolProduct) == 0) return ShellBox::kAnswerYes;
    int result = ShellBox::kAnswerYes;
    // A Cancel does not end the loop: every modified stock is asked about.
    for (const ShellStockItem& item : m_kernel.StockItems()) {
        const int answer = QuerySaveStockItem(item);
        if (answer != 0) result = answer;
    }
    return result;
}

int CMainFrame::QuerySaveStock(long stockId) {
    if ((m_nProductMode & ~kToolProduct) == 0) return ShellBox::kAnswerYes;
    for (const ShellStockItem& item : m_kernel.StockItems())
        if (item.id == stockId) {
            const int answer = QuerySaveStockItem(item);
            return answer != 0 ? answer : ShellBox::kAnswerYes;
        }
    return ShellBox::kAnswerYes;
}

// 0 when the stock is unedited and nothing was asked.
int CMainFrame::QuerySaveStockItem(const ShellStockItem& item) {
    if (m_kernel.guiIsModifiedStock(item.id) == 0) return 0;
    const int result = AskSaveQuestion(m_pWindow, SaveQueryText(kStockModifiedText) + L"(" + item.name + L")",
                                       ShellBox::kYesNoCancel);
    if (result != ShellBox::kAnswerYes || !m_pWindow) return result;
    SaveFileChoice chosen;
    chosen.slot = item.id;
    chosen.noSlotSelector = true; // the item is the one asked about
    if (!m_pWindow->ChooseSaveFile(kStockFileKind, item.id, kStockType, false, chosen) || chosen.path.empty())
        return ShellBox::kAnswerCancel; // leaving the save dialog keeps the stock unsaved
    ArmAddInRequest(kStockAddIn, chosen.shift || m_pWindow->ShiftKeyDown());
    SaveStock(chosen.type >= 0 ? chosen.type : kStockType, item.id, chosen.path, 0, 1);
    return result;
}

int CMainFrame::QuerySaveNcFile(int channel) {
    if (m_kernel.guiIsFileModifyNc(channel) == 0) return ShellBox::kAnswerYes;
    const int answer = AskSaveQuestion(
        m_pWindow, SaveQueryText(kNcModifiedText) + L"(CH : " + std::to_wstring(channel + 1) + L")",
        ShellBox::kYesNoCancel);
    if (answer != ShellBox::kAnswerYes) return answer;
    // Every edited file of the channel is saved, not only its first: a program held by the kernel
    // alone is the first file. A save dialog left with Cancel, or a save that failed (after its
    // messages), leaves the edits unsaved: the answer is a Cancel then, so that the caller keeps the
    // program instead of emptying or replacing it.
    bool saved = false;
    const long files = m_kernel.NcFileCount(channel);
    for (long file = 0; file < files; ++file) {
        if (m_kernel.NcFileModified(channel, file) != 1) continue;
        saved = true;
        if (SaveNcFileAs(channel, file) != 0 || m_kernel.NcFileModified(channel, file) == 1)
            return ShellBox::kAnswerCancel;
    }
    if (!saved && (SaveNcFileAs(channel, 0) != 0 || m_kernel.guiIsFileModifyNc(channel) != 0))
        return ShellBox::kAnswerCancel;
    return answer;
}

long CMainFrame::SaveNcFileAs(int channel, long file) {
    long status = 0;
    if (m_pWindow && m_pWindow->SaveNcFileAs(channel, file, status) && status != 0) ShowMessageDialog();
    UpdateWatchedFile(3);
    return status;
}

int CMainFrame::QuerySaveToolFile(int channel) {
    if (!m_bToolListModified) return ShellBox::kAnswerOk;
    const int answer = AskSaveQuestion(m_pWindow, SaveQueryText(kToolModifiedText), ShellBox::kYesNoCancel);
    if (answer == ShellBox::kAnswerCancel) return ShellBox::kAnswerCancel;
    if (answer != ShellBox::kAnswerYes || !m_pWindow) return ShellBox::kAnswerOk;
    // Leaving the save dialog keeps the data unsaved: the caller stops as at a Cancel. The dialog
    // shows no slot selector: the tool data written are those asked about, whatever it picked.
    SaveFileChoice chosen;
    chosen.noSlotSelector = true;
    if (!m_pWindow->ChooseSaveFile(kToolFileKind, channel, kToolType, true, chosen) || chosen.path.empty())
        return ShellBox::kAnswerCancel;
    if (chosen.path.size() > kMaxPath || m_kernel.guiSaveTolFile(channel, chosen.path.c_str()) != 0) {
        ShowMessageDialog();
        return ShellBox::kAnswerOk;
    }
    // The saved file becomes the channel's tool file, which clears the mark.
    LoadToolFile(channel, chosen.path, 1);
    return ShellBox::kAnswerOk;
}

int CMainFrame::QuerySaveIndexHeadFile(int channel) {
    if (!m_bIndexHeadModified) return ShellBox::kAnswerOk;
    const int answer =
        AskSaveQuestion(m_pWindow, SaveQueryText(kIndexHeadModifiedText), ShellBox::kYesNoCancel);
    if (answer == ShellBox::kAnswerCancel) return ShellBox::kAnswerCancel;
    if (answer != ShellBox::kAnswerYes || !m_pWindow) return ShellBox::kAnswerOk;
    SaveFileChoice chosen;
    if (!m_pWindow->ChooseSaveFile(kIndexHeadFileKind, channel, -1, true, chosen) || chosen.path.empty())
        return ShellBox::kAnswerCancel;
    if (chosen.path.size() > kMaxPath || m_kernel.guiSaveIdxFile(chosen.path.c_str()) != 0) {
        ShowMessageDialog();
        return ShellBox::kAnswerOk;
    }
    if (m_kernel.guiLoadIdxFile(chosen.path.c_str()) < 0) ShowMessageDialog();
    m_bIndexHeadModified = false;
    return ShellBox::kAnswerOk;
}

long CMainFrame::LoadToolFile(int channel, const std::wstring& path, int showMessages, bool keep) {
    if (path.size() > kMaxPath) return -1; // a cut path would load another file
    const long status = m_kernel.guiLoadTolFile(channel, path.c_str(), 0, keep);
    if (status < 0 && showMessages) ShowMessageDialog();
    // A load replaced the edited data whatever the kernel answered; a file added to the data held
    // leaves its edits unsaved, still to be asked about.
    if (!keep) m_bToolListModified = false;
    if (channel == 0) UpdateWatchedFile(2);
    return status;
}
