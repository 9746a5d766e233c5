// What the frame's save questions and pick commands ask of the window: the save dialogs, the NC
// panes' save under a new name, the Shift key, the pick pane and the jump to a picked object's line.
#include "simstudio/shell/wx/MainFrameWndPanes.h"

#include "simstudio/nceditor/wx/NcStatWndWx.h"
#include "simstudio/shell/FrameCommandRules.h"
#include "simstudio/shell/wx/PickWnd.h"
#include "simstudio/tooldlg/wx/ToolListWnd.h"
#include "simstudio/uikit/wx/QxFileDialog.h"

#include <wx/utils.h>
#include <wx/wupdlock.h>

namespace {
// The NC pane keeper's source flag of the picked object.
constexpr unsigned kPickedObjectSource = 0x1;
// The loaded-files pane's entry of a channel's NC program.
constexpr long kNcProgramEntry = 1, kNcProgramFileKind = 5;
} // namespace

bool CMainFrameWnd::OnNcFileCommand(int id) {
    const bool stepping = (m_frame.RunFlags() & RunBit::kSingleStep) != 0;
    if (id == kCmdSaveNcAs) {
        // Also while a step runs: the program may be saved at any time.
        const int channel = static_cast<int>(m_nNcChannel);
        m_frame.SaveNcFileAs(channel, m_nNcFile);
        RefreshFileEntry(kNcProgramEntry, kNcProgramFileKind, channel);
        if (m_pNcStatManager) {
            if (CNcPgnoTreeCtrl* tree = m_pNcStatManager->GetPgnoTree()) tree->Fill(channel);
            m_pNcStatManager->UpdateAllLabels();
        }
        return true;
    }
    if (id != kCmdClearNc) return false;
    if (stepping || !FrameRules::Idle(m_frame.RuleWords())) return true;
    const int channel = m_pNcStatManager ? m_pNcStatManager->GetActivePane() : 0;
    if (m_frame.QuerySaveNcFile(channel) == ShellBox::kAnswerCancel) return true;
    CNcStatWndWx* pane = m_pNcStatManager ? m_pNcStatManager->GetPane(channel) : nullptr;
    // The pane's own current file: the frame's file index is -1 after a pick in the program-number tree.
    if (!pane || pane->LoadFile(-1, std::wstring()) < 0) m_frame.ShowMessageDialog();
    m_frame.ForgetNcWatch();
    RefreshMacroPanes();
    return true;
}

namespace {

// One file from the dialog: a proposed name replaces the kernel's; the slot is the one the dialog's
// selector ended on when it showed this kind.
bool RunFileChoice(CQxFileDialog& dialog, int kind, long slot, int type, bool kernelFolder,
                   SaveFileChoice& chosen) {
    if (kernelFolder) dialog.InitFolderFromKernel();
    if (!chosen.path.empty()) dialog.m_strStartPath = chosen.path;
    if (dialog.DoModal() != wxID_OK || dialog.m_aPaths.empty()) return false;
    chosen.path = dialog.m_aPaths.front();
    chosen.type = dialog.GetChosenFilter() >= 0 ? dialog.GetChosenFilter() : type;
    const QxFileDialogSlots& slots = QxFileDialogSlotState();
    chosen.slot = slots.kind == kind ? slots.slot : slot;
    chosen.shift = dialog.m_bShift;
    return true;
}

} // namespace

bool CMainFrameWnd::ChooseSaveFile(int kind, long slot, int type, bool kernelFolder, SaveFileChoice& chosen) {
    CQxFileDialog dialog(false, this, kind, static_cast<int>(slot), false, type, chosen.noSlotSelector);
    return RunFileChoice(dialog, kind, slot, type, kernelFolder, chosen);
}

bool CMainFrameWnd::ChooseOpenFile(int kind, long slot, int type, bool kernelFolder, SaveFileChoice& chosen) {
    CQxFileDialog dialog(true, this, kind, static_cast<int>(slot), false, type, false);
    return RunFileChoice(dialog, kind, slot, type, kernelFolder, chosen);
}

bool CMainFrameWnd::ChooseNcFiles(int channel, std::vector<std::wstring>& paths, long& slot) {
    CQxFileDialog dialog(true, this, kNcProgramFileKind, channel, true, -1, false);
    dialog.InitFolderFromKernel();
    if (dialog.DoModal() != wxID_OK || dialog.m_aPaths.empty()) return false;
    paths = dialog.m_aPaths;
    const QxFileDialogSlots& slots = QxFileDialogSlotState();
    slot = slots.kind == kNcProgramFileKind ? slots.slot : channel;
    return true;
}

bool CMainFrameWnd::AddNcFiles(int channel, const std::vector<std::wstring>& paths, long& status) {
    status = -1;
    if (!m_pNcStatManager) return false;
    if (CNcStatWndWx* pane = m_pNcStatManager->GetPane(channel))
        status = pane->OpenFiles(CNcStatWnd::kAdd, paths);
    return true;
}

int CMainFrameWnd::ActiveNcChannel() const {
    return m_pNcStatManager ? m_pNcStatManager->GetActivePane() : 0;
}

void CMainFrameWnd::RefreshFileEntry(long entryKind, long fileKind, long index) {
    if (!m_pFileView) return;
    {
        wxWindowUpdateLocker frozen(m_pFileView);
        m_pFileView->AddFileItem(entryKind, fileKind, index);
        m_pFileView->UpdateItemCount();
    }
    m_pFileView->Refresh();
}

void CMainFrameWnd::RefreshToolListPane(long channel) {
    if (m_pToolList) m_pToolList->FillTree(static_cast<int>(channel));
}

bool CMainFrameWnd::SaveNcFileAs(int channel, long file, long& status) {
    status = 0;
    if (!m_pNcStatManager) return false;
    if (CNcStatWndWx* pane = m_pNcStatManager->GetPane(channel))
        status = pane->SaveFileAs(static_cast<int>(file));
    return true;
}

bool CMainFrameWnd::ShiftKeyDown() const {
    return wxGetKeyState(WXK_SHIFT);
}

bool CMainFrameWnd::ShowPickPane() {
    if (m_pPick == nullptr) return false;
    wxAuiPaneInfo& info = m_manager.GetPane(PaneName(kPickPaneId));
    if (!info.IsOk()) return false;
    info.Show(true);
    m_manager.Update();
    m_pPick->ShowPick();
    return true;
}

void CMainFrameWnd::ShowPickedNcLine() {
    if (m_pPick != nullptr) m_pPick->ShowPickDetails();
    if (m_pNcStatManager) m_pNcStatManager->ShowSourceOf(kPickedObjectSource);
}

bool CMainFrameWnd::FrameIsActive() const {
    return const_cast<CMainFrameWnd*>(this)->IsActive();
}
