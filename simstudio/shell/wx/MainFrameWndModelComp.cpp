// The analysis commands of the comparison, measurement, thickness, section and solid display
// dialogs: the modeless windows one at a time with their interaction-mode bits and pick modes, the
// modal dialogs, and what the windows take of the frame's messages (the comparison job's end,
// picks in the 3-D views and the pick toggle).
#include "simstudio/shell/wx/MainFrameWnd.h"

#include "simstudio/analysis/NcModelCompCalls.h"
#include "simstudio/analysis/wx/MeasureCollate.h"
#include "simstudio/analysis/wx/MeasureMain.h"
#include "simstudio/analysis/wx/ModelComp.h"
#include "simstudio/analysis/wx/ModelCompKiv.h"
#include "simstudio/shell/QxAddInManager.h"
#include "simstudio/analysis/wx/SectionInfo.h"
#include "simstudio/analysis/wx/SolidDisp.h"
#include "simstudio/analysis/wx/Thick.h"
#include "simstudio/settings/wx/SettingsPageEnv.h"
#include "simstudio/shell/JobsSimstudioAnalysis.h"
#include "simstudio/shell/ShellMessages.h"
#include "simstudio/shell/wx/ChildFrame.h"
#include "simstudio/shell/wx/FileView.h"
#include "simstudio/shell/wx/SimstudioView.h"

#include <wx/wupdlock.h>

namespace {

// Routes seven analysis commands to their dialogs, choosing the dialog by product edition as well
// as by command. A modeless window is recorded in a member pointer and a mode bit once it has been
// created; its forget callback undoes both, so the pointer also tells whether a second command
// should open or raise. Modal dialogs live on the stack for the length of one command. Job
// messages reach the dialogs through the owner objects or through AfterModelCompMessage, which
// also forwards picks and ends tools whose pick mode has gone.
constexpr int kCmdModelComp = 32870;
constexpr int kCmdMeasure = 32859;
constexpr int kCmdSolidDisp = 32839, kCmdSolidDispPick = 33017;
constexpr int kCmdThick = 33001, kCmdSection = 32868, kCmdCollate = 32869;
constexpr int kCommands[] = {kCmdModelComp, kCmdMeasure, kCmdSolidDisp, kCmdSolidDispPick,
                             kCmdThick,     kCmdSection, kCmdCollate};
constexpr std::uint32_t kProductSolid = 0x1, kProductTirso = 0x2, kProductTool = 0x4, kProductTurn = 0x8;
constexpr std::uint32_t kEditionsKivVorn = 0x30;
// 0x37 is 0x30 plus 0x7: the two bits of the mask above together with solid, tirso and tool, but
// without the turn bit 0x8.
constexpr std::uint32_t kEditionsMilling = 0x37;

// Made at the first call and kept until the program ends. The modeless windows hold its address
// through their host, so it must outlive them; the other kernel functions here follow the same
// pattern.
NcModelCompCalls& ModelCompKernel() {
    static NcModelCompCalls calls;
    return calls;
}
NcMeasureCalls& MeasureKernel() {
    static NcMeasureCalls calls;
    return calls;
}
NcSolidDispCalls& SolidDispKernel() {
    static NcSolidDispCalls calls;
    return calls;
}

NcThickCalls& ThickKernel() {
    static NcThickCalls calls;
    return calls;
}
NcSectionInfoCalls& SectionKernel() {
    static NcSectionInfoCalls calls;
    return calls;
}
NcMeasureCollateCalls& CollateKernel() {
    static NcMeasureCollateCalls calls;
    return calls;
}

// The thickness job's owner: its start, progress and end reach the dialog.
class ThickJobOwner : public IJobWindow {
public:
    explicit ThickJobOwner(CThick& dialog) : m_dialog(dialog) {}
    // Start or stop and the final result arrive in lparam, progress in wparam. Other messages are
    // ignored, and the answer is 0 in every case.
    long SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override {
        if (message == ShellMessage::kThreadStartStop)
            m_dialog.OnJobStartStop(lparam != 0);
        else if (message == ShellMessage::kThreadProgress)
            m_dialog.OnJobProgress(static_cast<int>(wparam));
        else if (message == JobMessage::kAnalysisDone)
            m_dialog.OnJobFinished(static_cast<long>(lparam));
        return 0;
    }

private:
    CThick& m_dialog;
};

// The SOLID and TURN comparison's job owner: the dialog while it lives.
class ModelCompJobOwner : public IJobWindow {
public:
    long SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override {
        // A job message that comes after the dialog has ended is dropped here.
        if (m_dialog == nullptr) return 0;
        if (message == ShellMessage::kThreadStartStop)
            m_dialog->OnJobStartStop(lparam != 0);
        else if (message == ShellMessage::kThreadProgress)
            m_dialog->OnJobProgress(static_cast<int>(wparam));
        else if (message == JobMessage::kAnalysisDone)
            m_dialog->OnJobFinished(static_cast<std::uint32_t>(wparam), static_cast<long>(lparam));
        return 0;
    }
    // Not owned. Set before the dialog is run or created, and back to null before or when it goes.
    CModelComp* m_dialog = nullptr;
};

// The job is given the address of this static object rather than of the dialog, so the address
// stays valid however long the job runs.
ModelCompJobOwner& StOwner() {
    static ModelCompJobOwner owner;
    return owner;
}

void Activate(wxWindow* window) {
    window->Raise();
    window->SetFocus();
}

} // namespace

void CMainFrameWnd::BindModelCompCommands() {
    // Bound without an id, so this sees every update-UI event that reaches the window. Ids outside
    // the list must be skipped, or their own handlers would never run.
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) {
        const int id = event.GetId();
        for (int command : kCommands) {
            if (command != id) continue;
            event.Enable(ModelCompCommandEnabled(id));
            // The check marks follow the frame's pick mode and not the window pointers, so an open
            // window without picking shows no mark.
            if (id == kCmdMeasure) event.Check((m_frame.PickMode() & measure::kPickMode) != 0);
            if (id == kCmdSolidDisp || id == kCmdSolidDispPick)
                event.Check((m_frame.PickMode() & solid_disp::kPickMode) != 0);
            return;
        }
        event.Skip();
    });
}

// The rule for the menu state, which most branches of OnModelCompCommand ask again before they
// act.
bool CMainFrameWnd::ModelCompCommandEnabled(int id) const {
    const std::uint32_t running = m_frame.RunFlags();
    const std::uint32_t mode = m_frame.ModeFlags();
    const std::uint32_t product = ProductMode();
    // Any flag from bit 16 upwards counts as busy: 0xFFFF still passes, 0x10000 does not. The
    // single-step bit is tested apart because this comparison lets it through.
    const bool idle = running < 0x10000 && mode < 0x10000 && m_frame.BatchWord() == 0;
    const bool quiet = idle && (running & RunBit::kSingleStep) == 0;
    switch (id) {
    case kCmdModelComp:
        if (!quiet || (product & (kProductTirso | kProductTool))) return false;
        // In these editions comparison and measurement exclude each other; the measure case below
        // tests the comparison's mode bit in turn.
        return !((product & kEditionsKivVorn) && (mode & measure::kModeBit));
    case kCmdMeasure:
        // Tests two mode bits instead of the whole word, so the other modes do not block
        // measuring. Batch mode and single step are not asked either.
        return running < 0x10000 && (mode & (0x80000000u | model_comp::kModeBit)) == 0 && (product & kEditionsKivVorn);
    case kCmdSolidDisp:
        return quiet;
    case kCmdSolidDispPick:
        return (product & kEditionsMilling) && running < 0x10000 && (mode & 0x80000000u) == 0;
    case kCmdThick:
        return idle && (product & kProductSolid);
    case kCmdSection:
    case kCmdCollate:
        return idle && (product & (kProductSolid | kProductTirso));
    default:
        return false;
    }
}

// Returns true for each id in the list, even when the command is refused or its dialog fails to
// open; false is for ids that belong elsewhere.
bool CMainFrameWnd::OnModelCompCommand(int id) {
    bool known = false;
    for (int command : kCommands)
        known = known || command == id;
    if (!known) return false;
    // Read once for the decisions below. The callbacks in env read the frame afresh at each call,
    // since a modeless window stays open while these words change.
    const std::uint32_t running = m_frame.RunFlags();
    const std::uint32_t mode = m_frame.ModeFlags();
    const bool batch = m_frame.BatchWord() != 0;
    // Quiet: no single-block step, no job, no modal interaction, no batch.
    const bool quiet = (running & RunBit::kSingleStep) == 0 && running < 0x10000 && mode < 0x10000 && !batch;
    ModelCompEnv env;
    env.decimals = GetSettingsPageEnv().decimals;
    env.productMode = ProductMode();
    env.showMessages = [this] { m_frame.ShowMessageDialog(); };
    env.redrawViews = [this] { RedrawViews(); };
    env.refreshMessagePane = [this] { RefreshMessagePane(); };
    env.runningJobWord = [this] { return m_frame.RunFlags(); };
    env.interactionModeWord = [this] { return m_frame.ModeFlags(); };
    env.batchMode = [this] { return m_frame.BatchWord() != 0; };

    if (id == kCmdModelComp && (ProductMode() & kEditionsKivVorn) == 0) {
        const bool turn = (ProductMode() & kProductTurn) != 0;
        // Asked before the enabled test: the open window's own mode bit could make that test fail,
        // and then the window would not be raised.
        if (turn && m_pModelComp) {
            Activate(m_pModelComp);
            return true;
        }
        if (!ModelCompCommandEnabled(id) || (!turn && (ProductMode() & kProductSolid) == 0)) return true;
        ModelCompStHost host;
        host.kernel = &ModelCompKernel();
        // The frame's start calls return 0 for success, which the host turns into true.
        host.startComparison = [this] { return m_frame.StartModelCompJob(&StOwner()) == 0; };
        host.startWorkModel = [this](const std::wstring& source, const std::wstring& output) {
            return m_frame.StartWorkCompJob(&StOwner(), source, output) == 0;
        };
        host.saveByAddIn = [this](const std::wstring& path) -> std::optional<std::wstring> {
            const std::uint32_t request = m_frame.TakeWorkFileRequest(ShiftKeyDown());
            // No value tells the dialog that no add-in takes the save; otherwise it gets what the
            // add-in call returned.
            if (!(request & CQxAddInManager::kSaveWork)) return std::nullopt;
            return m_frame.SaveWorkFileByAddIn(path, 0);
        };
        host.refreshWorkFileEntry = [this] {
            if (!m_pFileView) return;
            {
                // Holds back painting while the list changes. The inner block ends the lock before
                // Refresh is called.
                wxWindowUpdateLocker frozen(m_pFileView);
                m_pFileView->AddFileItem(6, 4, 0);
                m_pFileView->UpdateItemCount();
            }
            m_pFileView->Refresh();
        };
        if (!turn) {
            CModelComp dialog(this, env, host, false);
            // The job starts from inside DoModal, so the owner must know the dialog by then. It is
            // cleared afterwards, before the dialog leaves the scope, so that no later message
            // reaches a dead object.
            StOwner().m_dialog = &dialog;
            dialog.DoModal();
            StOwner().m_dialog = nullptr;
            return true;
        }
        // Undoes what opening did: the pointer, the job owner's link and the mode bit. Missing the
        // bit would leave the frame looking busy.
        host.forget = [this] {
            m_pModelComp = nullptr;
            StOwner().m_dialog = nullptr;
            m_frame.ChangeModeFlags(model_comp_st::kModeBit, 0);
        };
        auto* window = new CModelComp(this, env, host, true);
        StOwner().m_dialog = window;
        // On failure the owner's link is taken back here. The member pointer and the mode bit are
        // not set yet, so they need no undoing.
        if (!window->Create()) {
            StOwner().m_dialog = nullptr;
            window->Destroy();
            return true;
        }
        m_pModelComp = window;
        window->Show();
        m_frame.ChangeModeFlags(0, model_comp_st::kModeBit);
        return true;
    }

    if (id == kCmdModelComp) {
        if (m_pModelCompKiv) {
            Activate(m_pModelCompKiv);
            return true;
        }
        if (!quiet || (mode & measure::kModeBit)) return true;
        ModelCompKivHost host;
        host.kernel = &ModelCompKernel();
        // Started without an owner: this window learns of the job's end from
        // AfterModelCompMessage.
        host.startComparison = [this] { return m_frame.StartModelCompJob(nullptr) == 0; };
        host.setAllViewsShaded = [this] { ShadeAllViews(); };
        host.currentBinding = [this] { return m_options.bindings; };
        // Swaps the plain pointer in the frame's options; nothing is deleted or copied here, so
        // ownership stays where it was.
        host.setBinding = [this](CQxKeyMouseBind* binding) { m_options.bindings = binding; };
        host.forget = [this] {
            m_pModelCompKiv = nullptr;
            m_frame.ChangeModeFlags(model_comp::kModeBit, 0);
        };
        auto* window = new CModelCompKiv(this, env, host);
        if (!window->Create()) {
            window->Destroy();
            return true;
        }
        m_pModelCompKiv = window;
        window->Show();
        m_frame.ChangeModeFlags(0, model_comp::kModeBit);
        return true;
    }

    if (id == kCmdMeasure) {
        if ((ProductMode() & kEditionsKivVorn) == 0) return true;
        // The command switches the measurement mode: off again ends its pick mode and its window.
        if (m_frame.PickMode() & measure::kPickMode) {
            // This branch comes before the busy test, so measuring can be switched off while a job
            // runs.
            m_frame.SetPickMode(0, true);
            CloseMeasureWindow();
            RedrawViews();
            return true;
        }
        if (running >= 0x10000 || (mode & (0x80000000u | model_comp::kModeBit))) return true;
        // Set before the window exists; if creation fails below, the mode is taken back so that no
        // pick mode stays without its window.
        m_frame.SetPickMode(measure::kPickMode, true);
        if (m_pMeasure) {
            Activate(m_pMeasure);
            return true;
        }
        MeasureHost host;
        host.kernel = &MeasureKernel();
        // The flags passed in are not used: each view that exists updates its own shade state and
        // repaints.
        host.setViewPickFlags = [this](std::uint32_t) {
            for (const auto& entry : m_views.Entries())
                if (CSimstudioView* view = entry.frame->GetView()) {
                    view->UpdateShadeState();
                    view->Refresh();
                }
        };
        host.leavePickMode = [this] {
            m_frame.SetPickMode(0, true);
            // Called from the window's own button: it goes once its handler has returned.
            if (CMeasureMain* window = m_pMeasure) {
                // The pointer is cleared before Destroy, so CloseMeasureWindow, should it be
                // called in between, finds null and does not delete the window a second time.
                m_pMeasure = nullptr;
                m_frame.ChangeModeFlags(measure::kModeBit, 0);
                window->Destroy();
            }
            RedrawViews();
        };
        host.forget = [this] {
            m_pMeasure = nullptr;
            m_frame.ChangeModeFlags(measure::kModeBit, 0);
        };
        auto* window = new CMeasureMain(this, env, host);
        if (!window->Create()) {
            window->Destroy();
            m_frame.SetPickMode(0, true);
            return true;
        }
        m_pMeasure = window;
        window->Show();
        m_frame.ChangeModeFlags(0, measure::kModeBit);
        return true;
    }

    if (id == kCmdThick) {
        // Nothing during a single-block step; the kernel may refuse the check beforehand.
        if ((running & RunBit::kSingleStep) || !ModelCompCommandEnabled(id)) return true;
        // A negative answer is the refusal; the message dialog then shows and no thickness dialog
        // is opened.
        if (ThickKernel().guiEnthickModel() < 0) {
            m_frame.ShowMessageDialog();
            return true;
        }
        ThickHost host;
        host.kernel = &ThickKernel();
        // Host and owner need each other: the dialog is built from the host, the owner from the
        // dialog. The callback therefore captures this still empty pointer by reference, and it is
        // filled before DoModal can start a job. Declared ahead of the dialog, the owner is also
        // destroyed after it.
        std::unique_ptr<ThickJobOwner> owner;
        host.startThickCheck = [this, &owner](double thickness, const std::wstring& path) {
            return m_frame.StartThickJob(owner.get(), thickness, path) == 0;
        };
        host.refreshWorkFileEntry = [this] {
            if (!m_pFileView) return;
            {
                wxWindowUpdateLocker frozen(m_pFileView);
                m_pFileView->AddFileItem(6, 4, 0);
                m_pFileView->UpdateItemCount();
            }
            m_pFileView->Refresh();
        };
        CThick dialog(this, env, host);
        owner = std::make_unique<ThickJobOwner>(dialog);
        dialog.DoModal();
        return true;
    }
    if (id == kCmdSection) {
        if (!ModelCompCommandEnabled(id)) return true;
        {
            // The inner block destroys the dialog before the settings are read again.
            CSectionInfo dialog(this, env, SectionKernel());
            dialog.DoModal();
        }
        // Whatever the answer, the frame's copy of group 5 follows the kernel.
        m_frame.ReadSimSettings();
        return true;
    }
    if (id == kCmdCollate) {
        if (!ModelCompCommandEnabled(id)) return true;
        CMeasureCollate dialog(this, env, CollateKernel());
        // The file list gets its new entry after an OK and if the file view exists.
        if (dialog.DoModal() == wxID_OK && m_pFileView) {
            {
                wxWindowUpdateLocker frozen(m_pFileView);
                m_pFileView->AddFileItem(8, 18, 0);
                m_pFileView->UpdateItemCount();
            }
            m_pFileView->Refresh();
        }
        return true;
    }

    // Solid display, with picking for 33017.
    const bool withPick = id == kCmdSolidDispPick;
    // The pick command asks less than the plain one: single step, batch mode and lower mode bits
    // do not stop it. For example, mode 0x10000 fails quiet but passes here.
    const bool enabled = withPick ? (ProductMode() & kEditionsMilling) && running < 0x10000 && (mode & 0x80000000u) == 0
                                  : quiet;
    // An open window is brought forward whatever the words say.
    if (!enabled && !m_pSolidDisp) return true;
    // Editions outside the milling mask get a modal dialog that takes values and gives values
    // back; no value means it was cancelled. The modeless window below is never made for them.
    if ((ProductMode() & kEditionsMilling) == 0) {
        RunSolidDispT(
            SolidDispKernel(),
            [&](const SolidDispTModel::Values& values) -> std::optional<SolidDispTModel::Values> {
                CSolidDispT dialog(this, env, values);
                if (dialog.DoModal() != wxID_OK) return std::nullopt;
                return dialog.Values();
            },
            [this] { RedrawViews(); });
        return true;
    }
    if (m_pSolidDisp) {
        Activate(m_pSolidDisp);
    } else {
        SolidDispHost host;
        host.kernel = &SolidDispKernel();
        host.setPickMode = [this](bool on) { m_frame.SetPickMode(on ? solid_disp::kPickMode : 0, true); };
        host.forget = [this] {
            m_pSolidDisp = nullptr;
            m_frame.ChangeModeFlags(solid_disp::kModeBit, 0);
            // The pick mode is dropped just when it is this window's, so closing it does not end
            // the picking of another tool.
            if (m_frame.PickMode() & solid_disp::kPickMode) m_frame.SetPickMode(0, true);
        };
        auto* window = new CSolidDisp(this, env, host);
        if (!window->Create()) {
            window->Destroy();
            return true;
        }
        m_pSolidDisp = window;
        window->Show();
        m_frame.ChangeModeFlags(0, solid_disp::kModeBit);
    }
    if (withPick) {
        // The pointer is set on both paths: the window was open already or has just been created,
        // as a failed creation returned above.
        m_pSolidDisp->SetChecked(solid_disp::kPickToggle, true);
        m_frame.SetPickMode(solid_disp::kPickMode, true);
    }
    RedrawViews();
    return true;
}

void CMainFrameWnd::CloseMeasureWindow() {
    // Deleted at once (never from its own handlers): its last calls reach this window while it is whole.
    if (CMeasureMain* window = m_pMeasure) {
        // Cleared before the delete, so a call that comes back during destruction sees no window
        // and cannot delete it again.
        m_pMeasure = nullptr;
        delete window;
    }
}

// Takes down the windows that may be open, each pointer cleared before its delete. Null pointers
// are passed over, so a second call does nothing.
void CMainFrameWnd::DestroyModelCompWindows() {
    CloseMeasureWindow();
    if (CModelCompKiv* window = m_pModelCompKiv) {
        m_pModelCompKiv = nullptr;
        delete window;
    }
    if (CSolidDisp* window = m_pSolidDisp) {
        m_pSolidDisp = nullptr;
        delete window;
    }
    if (CModelComp* window = m_pModelComp) {
        m_pModelComp = nullptr;
        delete window;
    }
}

void CMainFrameWnd::AfterModelCompMessage(unsigned message, std::uintptr_t, std::intptr_t lparam,
                                          std::uint32_t runBefore) {
    // The message alone does not tell which job ended. The comparison bit set in runBefore and
    // clear now does: it was this job, and the open window is told.
    if (message == ShellMessage::kThreadDone && (runBefore & RunBit::kModelComp) &&
        (m_frame.RunFlags() & RunBit::kModelComp) == 0 && m_pModelCompKiv)
        m_pModelCompKiv->OnCompareDone();
    const std::uint32_t pick = m_frame.PickMode();
    if (message == ShellMessage::kViewPick && lparam > 0) {
        // A pick goes to one tool at most, the one whose window is open and whose pick mode is
        // set; measuring is asked first.
        if (m_pMeasure && (pick & measure::kPickMode)) {
            m_pMeasure->ProcessPick(false);
            RedrawViews();
        } else if (m_pSolidDisp && (pick & solid_disp::kPickMode)) {
            m_pSolidDisp->Model().Picked();
        }
    }
    if (message == ShellMessage::kViewPickToggle && m_pMeasure && (pick & measure::kPickMode))
        m_pMeasure->TogglePick();
    // A pick mode that ended elsewhere (a reset, another window) takes its tool with it.
    if (m_pMeasure && !(pick & measure::kPickMode)) CloseMeasureWindow();
    // Unlike the measure window, this one stays open when its pick mode ends; just its toggle is
    // reset.
    if (m_pSolidDisp && !(pick & solid_disp::kPickMode)) m_pSolidDisp->SetChecked(solid_disp::kPickToggle, false);
}
