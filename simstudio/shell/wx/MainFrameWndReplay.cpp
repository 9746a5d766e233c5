// The main window's machine-model motion replay: one modeless dialog at a time, the axis-move mode
// while it is open, and the views that show the machine model repainted as it steps.
#include "simstudio/shell/wx/MainFrameWnd.h"

#include "simstudio/shell/wx/ChildFrame.h"
#include "simstudio/shell/wx/SimstudioView.h"
#include "simstudio/workui/NcVmModelCalls.h"
#include "simstudio/workui/wx/VmReplay.h"
#include "simstudiores/StringTable.h"
#include "platform/Utf8.h"

#include <wx/msgdlg.h>

namespace {
// Opens the replay dialog and ties it to the window through the callbacks in VmReplayOwner. While
// m_pVmReplay is set, a new request only raises the open dialog; the forget callback clears it so
// that the next request builds another. The kernel calls live in a static object, made at first
// use and shared by later dialogs.
NcVmModelCalls& ReplayKernel() {
    static NcVmModelCalls calls;
    return calls;
}
} // namespace

void CMainFrameWnd::RepaintMachineModelViews() {
    for (const auto& entry : m_views.Entries()) {
        CSimstudioView* view = entry.frame->GetView();
        if (view == nullptr || (view->DisplayWord() & CSimstudioView::kShowMachineModel) == 0) continue;
        view->Refresh(false);
        // Paints at once. Refresh alone only queues the painting, so several replay steps could
        // merge into one picture.
        view->Update();
    }
}

void CMainFrameWnd::OpenMotionReplay() {
    if (m_pVmReplay != nullptr) {
        m_pVmReplay->Raise();
        m_pVmReplay->SetFocus();
        return;
    }
    VmReplayOwner owner;
    owner.repaintMachineViews = [this] { RepaintMachineModelViews(); };
    owner.changeModeFlags = [this](std::uint32_t clear, std::uint32_t set) {
        m_frame.ChangeModeFlags(clear, set);
    };
    owner.forget = [this] { m_pVmReplay = nullptr; };
    owner.redrawViews = [this] { RedrawViews(); };
    auto* dialog = new CVmReplay(this, ReplayKernel(), std::move(owner));
    if (!dialog->Create()) {
        delete dialog;
        wxMessageDialog(this, wxString(platform::WideFromUtf8(simstudiores::LoadString(40043))), "simstudio",
                        wxOK | wxICON_INFORMATION)
            .ShowModal();
        return;
    }
    // Stored only after Create succeeds, so the failure path above has no pointer or mode bit to
    // undo.
    m_pVmReplay = dialog;
    m_frame.ChangeModeFlags(0, VmReplayModel::kReplayMode);
    dialog->Show();
}
