// The loaded-files pane's support archive and outside editor, the safe monitor's recording switch and
// the batch-file command.
#include "simstudio/shell/wx/MainFrameWnd.h"

#include "simstudio/settings/wx/SettingsPageEnv.h"
#include "simstudio/settings/KernelCalls.h"
#include "simstudio/shell/FrameCommandRules.h"
#include "simstudio/workui/VmPaneModel.h"
#include "simstudio/workui/wx/VmPropertiesWnd.h"
#include "simstudio/shell/wx/GatherUserSystemDataDlg.h"
#include "simstudio/uikit/wx/QxFileDialog.h"
#include "simstudiores/StringTable.h"

#include <wx/msgdlg.h>
#include <wx/utils.h>

namespace {
constexpr int kArchiveFileKind = 26, kBatchFileKind = 17;

// Idle, an edition above SOLID, and a machine model loaded.
bool MachineModelCommandEnabled(const CMainFrameWnd& window) {
    CMainFrame& frame = const_cast<CMainFrameWnd&>(window).Frame();
    // The product mode is compared as a number here, so 2 and up pass, whereas the batch command
    // below tests single bits of it.
    return FrameRules::Idle(frame.RuleWords()) && window.ProductMode() > 1 && frame.MachineModelLoaded();
}
constexpr std::uint32_t kMsgArchiveWritten = 49602, kMsgArchiveFailed = 49603;
} // namespace

// Returns 0 without starting anything when a job is already running or the user cancels the
// question; otherwise the frame's own result is passed on. The file name and the closing message
// are supplied as callbacks, so the frame needs no dialog code of its own.
int CMainFrameWnd::StartSupportArchive(const std::vector<long>& kinds) {
    if (m_frame.Job() != nullptr) return 0;
    SettingsPageEnv& env = GetSettingsPageEnv();
    {
        CQxGatherUserSystemDataDlg question(this, env.envFile, env.uiLanguage);
        if (question.ShowModal() != wxID_OK) return 0;
    }
    // On cancel `path` stays untouched and the false return is the only sign of it.
    const auto choose = [this](std::wstring& path) {
        CQxFileDialog dialog(false, this, kArchiveFileKind, 0, false, -1, false);
        if (dialog.DoModal() != wxID_OK || dialog.m_aPaths.empty()) return false;
        path = dialog.m_aPaths.front();
        return true;
    };
    // Captures the window alone and no local of this function, so the callback does not depend on
    // this call still being on the stack.
    const auto finished = [this](bool written) {
        const std::uint32_t id = written ? kMsgArchiveWritten : kMsgArchiveFailed;
        wxMessageDialog(this, wxString::FromUTF8(std::string(simstudiores::LoadString(id))), "simstudio",
                        wxOK | wxICON_INFORMATION)
            .ShowModal();
    };
    return m_frame.StartSupportArchive(kinds, choose, finished);
}

int CMainFrameWnd::StartEditorJob(bool tracked, long kind, long index) {
    return m_frame.StartEditorJob(tracked, kind, index);
}

bool CMainFrameWnd::OnSideToolCommand(int id) {
    switch (id) {
    case kCmdSafeMonitorRecord:
        // Also while a step runs.
        m_frame.ToggleSafeMonitorRecording();
        AfterFrameWork();
        return true;
    case kCmdBatchFile:
        // Either bit 2 or bit 3 of the product mode blocks the command: mode 6 leaves 4 and stops
        // here, mode 3 leaves 0 and goes on. The result is true in both cases, so the id counts as
        // handled and is not offered to other handlers.
        if (!FrameRules::Idle(m_frame.RuleWords()) || (ProductMode() & (0x4 | 0x8)) != 0) return true;
        m_frame.OpenBatchFile(wxGetKeyState(WXK_SHIFT), [this](std::wstring& path) {
            CQxFileDialog dialog(true, this, kBatchFileKind, 0, false, -1, false);
            if (dialog.DoModal() != wxID_OK || dialog.m_aPaths.empty()) return false;
            path = dialog.m_aPaths.front();
            return true;
        });
        AfterFrameWork();
        return true;
    case kCmdVmReplaySwitch: {
        // Tested again although the update handler greys the item, so an id that arrives by
        // another route changes nothing.
        if (!MachineModelCommandEnabled(*this)) return true;
        // The member flips first because the kernel call below passes on its new value; the update
        // handler shows the same member as the check mark. Without a kernel the switch still
        // changes in the window.
        m_nVmReplaySwitch = m_nVmReplaySwitch ? 0 : 1;
        // The other two settings stay as the kernel keeps them.
        if (KernelCalls* kernel = GetSettingsPageEnv().envFile.kernel) {
            int allColCheck = 0, replayCount = 0;
            kernel->GetVmSetting(allColCheck, replayCount);
            kernel->ApplyVmSettings(allColCheck, m_nVmReplaySwitch, replayCount);
        }
        return true;
    }
    case vm_command::kMachineCoord:
    case vm_command::kSetSpecList:
    case vm_command::kMoveAxis:
    case vm_command::kCollisionDetail:
        // The pane runs the command from its own event queue after this handler has returned.
        // Queuing on the pane rather than on the frame matters: wxWidgets discards a handler's
        // pending calls when it is destroyed, so the captured pointer is not used after that.
        if (MachineModelCommandEnabled(*this))
            if (CVmPropertiesWnd* pane = MachineModelPane()) pane->CallAfter([pane, id] { pane->OnCommand(id); });
        return true;
    default:
        // The work selector is asked only when the rotation step declines the id; false from both
        // tells the caller that the command is not one of these.
        return OnRotationStepCommand(id) || OnWorkSelectorCommand(id);
    }
}

void CMainFrameWnd::BindSideToolCommands() {
    BindRotationStepUpdates();
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& event) {
            // Update events come repeatedly while the program is idle, so the boxes follow the
            // frame's state without an explicit refresh after each change.
            SyncWorkIdCombos();
            event.Enable(WorkSelectorEnabled());
        },
        kCmdWorkSelector);
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& event) {
            event.Check(m_frame.SafeMonitorRecording());
            event.Enable(m_frame.SafeMonitorRecordingEnabled());
        },
        kCmdSafeMonitorRecord);
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& event) {
            event.Check(m_nVmReplaySwitch != 0);
            event.Enable(MachineModelCommandEnabled(*this));
        },
        kCmdVmReplaySwitch);
    for (const int id : {vm_command::kMachineCoord, vm_command::kSetSpecList, vm_command::kMoveAxis,
                         vm_command::kCollisionDetail})
        Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(MachineModelCommandEnabled(*this)); }, id);
}
