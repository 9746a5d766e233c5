// The main window's side of its dockable panes: the services the panes ask of it. Include only from
// the main window's own files.
#pragma once

#include "simstudio/nceditor/NcEditorFrame.h"
#include "simstudio/nceditor/wx/MdbgVarWnd.h"
#include "simstudio/nceditor/wx/MdbgWatchWnd.h"
#include "simstudio/nceditor/wx/MdbgWnd.h"
#include "simstudio/nceditor/wx/NcPgnoWnd.h"
#include "simstudio/nceditor/wx/NcStatManager.h"
#include "simstudio/shell/ShellKernel.h"
#include "simstudio/shell/ShellMessages.h"
#include "simstudio/shell/wx/CoordWatch.h"
#include "simstudio/shell/wx/FileView.h"
#include "simstudio/shell/wx/MainFrameWnd.h"
#include "simstudio/shell/wx/MessageWnd.h"
#include "simstudio/shell/wx/WorkRecorderWnd.h"
#include "simstudio/tooldlg/ToolCatalog.h"
#include "simstudio/tooldlg/ToolPathModel.h"
#include "simstudio/tooldlg/ToolListTree.h"
#include "simstudio/uikit/wx/QxMessageDlgWnd.h"
#include "simstudio/workui/WCoordSelect.h"
#include "simstudio/workui/wx/VmPropertiesWnd.h"
#include "simstudiores/StringTable.h"

#include <wx/msgdlg.h>
#include <wx/wupdlock.h>
#include <wx/utils.h>

// Adapts the main window to the host interfaces its panes call. One object implements all of them,
// so needs that several panes share, such as redrawing the views or testing for a batch run, end
// in the same window and frame members. It keeps no state beyond two references: run, mode and
// batch words are read from the frame at each call, and work that needs a window goes to the
// window. Messages leave by different routes, through the frame's sink, the frame's Dispatch or
// the window itself, and the method a pane calls decides which.
inline wxString PaneText(std::uint32_t id) {
    return wxString::FromUTF8(std::string(simstudiores::LoadString(id)));
}

// What the panes ask of the main window, answered from the window and its frame.
class FramePaneHost final : public IMessagePaneHost,
                            public IFileViewHost,
                            public ICoordWatchHost,
                            public INcEditorFrame,
                            public IWorkRecorderPaneHost,
                            public ToolPathHost,
                            public IVmPaneFrame,
                            public ToolListPaneHost {
public:
    // The frame reference is taken from the window here, so the window's frame must already exist.
    // The object owns neither, and both must outlive it.
    explicit FramePaneHost(CMainFrameWnd& window) : m_window(window), m_frame(window.Frame()) {}

    std::uint32_t RunningJobWord() const override { return m_frame.RunFlags(); }
    std::uint32_t InteractionModeWord() const override { return m_frame.ModeFlags(); }
    std::uint32_t BatchWord() const override { return m_frame.BatchWord(); }

    // ---- the message pane ----
    void SetRunningJobWord(std::uint32_t word) override { m_frame.ChangeRunFlags(~0u, word); }
    // Hands the message straight to the frame's Dispatch, whereas PostToMainWindow uses the sink's
    // Post. Once the frame reports itself closed the message is dropped, and the pane gets no sign
    // of it.
    void SendToMainFrame(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override {
        if (!m_frame.IsClosed()) m_frame.Dispatch(message, wParam, lParam);
    }
    void RedrawAllViews() override { m_window.RedrawViews(); }
    int RunMessageDialog(const tagMessage& message, bool jobActive) override {
        // A new dialog is built for each message. Its callback does nothing, so any text passed to
        // it is discarded.
        CQxMessageDlg dialog(m_frame.Kernel(), [](const std::wstring&) {});
        dialog.SetProductMode(m_frame.ProductMode());
        dialog.SetView(m_window.MessageDialogView());
        return dialog.DoModalMessage(jobActive ? 1 : 0, &message);
    }
    void RequestClose() override { m_frame.FrameSink()->Post(ShellMessage::kClose, 0, 0); }

    // ---- the loaded-files pane ----
    std::wstring ProjectPath() const override { return m_frame.ProjectPath(); }
    long RunNumber() const override { return m_frame.RunNumber(); }
    void StartEditorJob(bool tracked, long kind, long index) override { m_window.StartEditorJob(tracked, kind, index); }
    void SendCommand(int id) override { m_window.OnCommand(id); }
    int StartSupportArchive(const std::vector<long>& kinds) override { return m_window.StartSupportArchive(kinds); }
    // The launch result is ignored, so a folder that cannot be opened gives the pane no error.
    void OpenFolder(const std::wstring& folder) override { wxLaunchDefaultApplication(wxString(folder)); }

    // ---- the coordinate-watch pane ----
    int CoordDecimals() const override;
    void RedrawViews() override { m_window.RedrawViews(); }
    // RedrawAllViews, RedrawViews and this method answer different interfaces but make the same
    // window call, so a change to that call reaches all three.
    void RepaintViewWindows() override { m_window.RedrawViews(); }
    void MessageBox(std::uint32_t stringId) override {
        wxMessageDialog(&m_window, PaneText(stringId), "simstudio", wxOK | wxICON_WARNING).ShowModal();
    }
    bool SelectWorkPosition(qxpos& point) override { return m_window.SelectWorkPosition(point); }
    bool SelectWorkCoordinate(qxpos& point, std::wstring& name) override {
        WCoordSelection selection;
        // Without a selection both outputs keep the values the caller passed in; they are written
        // only on success.
        if (!m_window.SelectWorkCoordinate(selection)) return false;
        point = qxpos{selection.position[0], selection.position[1], selection.position[2]};
        name = selection.name;
        return true;
    }

    // ---- the NC panes and editor ----
    bool IsBatchOrAutoRun() const override { return m_frame.BatchWord() != 0; }
    void PostToMainWindow(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override {
        m_frame.FrameSink()->Post(message, wParam, lParam);
    }
    void ShowMessageDialog() override { m_frame.ShowMessageDialog(); }
    void SetCurrentChannel(long channel, long file) override { m_window.SetCurrentNcChannel(channel, file); }
    // Every answer except cancel gives true, so true means the pane may go on, not that the
    // program was saved.
    bool QuerySaveNcProgram(long channel) override {
        return m_frame.QuerySaveNcFile(static_cast<int>(channel)) != ShellBox::kAnswerCancel;
    }

    // ---- the work-recorder pane ----
    void SendToMainWindow(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override {
        // Goes to the window's own delivery, not the frame's Dispatch, and without the closed test
        // that SendToMainFrame makes.
        m_window.DeliverMessage(message, wParam, lParam);
    }
    void RefreshWorkFileEntry(long item) override {
        CFileView* view = m_window.FileViewPane();
        // The pane may be absent, and then there is no entry to update.
        if (view == nullptr) return;
        {
            // The lock keeps the list from being drawn between the two changes. The inner block
            // ends it, so the Refresh below acts on a thawed window.
            wxWindowUpdateLocker freeze(view);
            // For item 2 the call is AddFileItem(6, 4, 2): entry 6, file kind 4, item 2.
            view->AddFileItem(kStockEntry, kWorkFileKind, item);
            view->UpdateItemCount();
        }
        view->Refresh(true);
    }
    bool RecorderCommandEnabled(int id) const override {
        return m_frame.WorkRecorderCommandEnabled(static_cast<unsigned>(id));
    }
    bool RecorderCommandChecked(int id) const override {
        return m_frame.WorkRecorderCommandChecked(static_cast<unsigned>(id));
    }

    // ---- the tool-path pane ----
    std::wstring KindName(long kind) override {
        std::wstring name;
        // Without a catalog the pane gets an empty name.
        if (g_pToolCatalog) g_pToolCatalog->GetKindName(kind, name);
        return name;
    }
    // ---- the machine-model pane ----
    bool BatchRunning() const override { return m_frame.BatchWord() != 0; }
    void ChangeModeFlags(std::uint32_t clear, std::uint32_t set) override { m_frame.ChangeModeFlags(clear, set); }
    long RenderOptionWord() const override { return static_cast<long>(m_frame.RenderOptions()); }
    // The cast restores the bits of a word that became negative as a long: where long has 32 bits,
    // 0x80000000 is held as -2147483648 and comes back as 0x80000000.
    void SetRenderOptionWord(long word) override { m_frame.SetRenderOptions(static_cast<std::uint32_t>(word)); }
    // Marks the window for repainting without erasing its background; the painting follows later,
    // not inside this call.
    void InvalidateMainWindow() override { m_window.Refresh(false); }
    void RefreshMessagePane() override { m_window.RefreshMessagePane(); }
    // The machine-model file in the outside editor, untracked.
    void StartMachineFileEditor() override { m_window.StartEditorJob(false, 7, 0); }
    int DisplayDecimals() const override;
    // ---- the tool-list pane ----
    void PostCommandToMainWindow(int command) override {
        // The command number travels as the first parameter of a posted message. SendCommand, in
        // contrast, calls the window's OnCommand directly.
        m_frame.FrameSink()->Post(ShellMessage::kCommand, static_cast<std::uintptr_t>(command), 0);
    }

private:
    // The loaded-files pane's entry of a stock item, and the file kind of work files.
    static constexpr long kStockEntry = 6, kWorkFileKind = 4;
    CMainFrameWnd& m_window;
    CMainFrame& m_frame;
};

