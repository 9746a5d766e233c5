// The frame's macro-debugger step and trace commands: step over and out continue the run, the trace
// level is chosen while no trace runs, the trace and the partial trace file exclude each other, and
// a closed partial trace file opens in the outside editor.
#include "simstudio/shell/MacroStepCommands.h"
#include "simstudio/shell/MainFrame.h"
#include "simstudio/shell/ShellKernel.h"
#include "simstudio/shell/ShellMessages.h"

namespace {

constexpr std::uint32_t kMsgStepOverInAutoMode = 45055, kMsgStepOutInAutoMode = 45056;

bool IsLevelCommand(unsigned id) {
    return id >= MacroStepCmd::kFirstLevel && id <= MacroStepCmd::kLastLevel;
}

} // namespace

bool CMainFrame::MacroStepCommandState(unsigned id, bool& enabled, int& checked) const {
    using namespace MacroStepCmd;
    const bool idle = FrameRules::Idle(RuleWords());
    checked = -1;
    if (IsLevelCommand(id)) {
        enabled = idle && m_nTraceState == 0;
        checked = id == m_nTraceLevelCommand ? 1 : 0;
        return true;
    }
    switch (id) {
    case kStepOver:
    case kStepOut:
        enabled = idle;
        return true;
    case kTraceLevel:
        enabled = idle && m_nTraceState == 0;
        return true;
    case kTrace:
        enabled = idle && (m_nTraceState & kPartialTraceOpen) == 0;
        checked = (m_nTraceState & kTraceOn) != 0 ? 1 : 0;
        return true;
    case kPartialTrace:
        enabled = idle && (m_nTraceState & kTraceOn) == 0;
        checked = (m_nTraceState & kPartialTraceOpen) != 0 ? 1 : 0;
        return true;
    case kOpenTraceFile:
        enabled = idle && m_nTraceState == 0 && m_bTraceFileReady;
        return true;
    default:
        return false;
    }
}

bool CMainFrame::OnMacroStepCommand(unsigned id) {
    using namespace MacroStepCmd;
    bool enabled = false;
    int checked = -1;
    if (id == kTraceLevel || !MacroStepCommandState(id, enabled, checked)) return false;
    // A command whose rule holds it back (a key reaches it too) does nothing.
    if (!enabled || (m_nRunFlags & RunBit::kSingleStep)) return true;
    const long level = static_cast<long>(m_nTraceLevelCommand) - static_cast<long>(kFirstLevel) + 1;
    if (IsLevelCommand(id)) {
        m_nTraceLevelCommand = id;
        return true;
    }
    switch (id) {
    case kStepOver:
        if (m_kernel.guiGetOptAutoMode() == 1) {
            MessageBox(kMsgStepOverInAutoMode, ShellBox::kOk);
            return true;
        }
        m_kernel.guiMdbgSetStepOver();
        // The run continues: continuously, or in a batch run with the batch's next message.
        Dispatch(ShellMessage::kCommand, ShellMessage::kCmdRun, 0);
        return true;
    case kStepOut:
        if (m_kernel.guiGetOptAutoMode() == 1) {
            MessageBox(kMsgStepOutInAutoMode, ShellBox::kOk);
            return true;
        }
        if (m_kernel.guiMdbgSetStepOut() == 1)
            Dispatch(ShellMessage::kCommand, ShellMessage::kCmdRun, 0);
        else
            OnSingleBlock(); // nothing to leave: one block, a hidden macro run through
        return true;
    case kTrace:
        if (m_nTraceState & kTraceOn) {
            m_kernel.guiMdbgSetTrace(0);
            m_nTraceState = 0;
        } else {
            m_kernel.guiMdbgSetTrace(level);
            m_nTraceState = kTraceOn;
        }
        return true;
    case kPartialTrace:
        if (m_nTraceState & kPartialTraceOpen) {
            m_kernel.guiMdbgClosePartTrace();
            m_kernel.guiMdbgSetTrace(0);
            m_bTraceFileReady = true;
            m_nTraceState = 0;
            return true;
        }
        if (!m_pWindow || !m_pWindow->ChooseKernelSaveFile(kTraceFileKind, kTraceFileChannel)) return true;
        m_bTraceFileReady = false;
        if (m_kernel.guiMdbgOpenPartTrace() == 0) {
            m_kernel.guiMdbgSetTrace(level);
            m_nTraceState = kPartialTraceOpen;
        }
        return true;
    case kOpenTraceFile:
        if (!StartEditorJob(false, kTraceFileKind, kTraceFileChannel)) m_bTraceFileReady = false;
        return true;
    default:
        return false;
    }
}
