// The frame's run options and pick commands: the coupled switches of simulation-settings group 1,
// optional stop and the nine optional block skips, the standard break points, and the commands that
// choose what a click in a view picks.
#include "simstudio/shell/MainFrame.h"
#include "simstudio/shell/ShellKernel.h"
#include "simstudio/shell/ShellMessages.h"

namespace {
constexpr std::uint32_t kSingleStep = 0x1;
constexpr unsigned kCmdOptionalStop = 32845, kCmdFirstSkip = 32846, kCmdLastSkip = 32854;
constexpr unsigned kCmdFirstBreakPoint = 32840, kCmdLastBreakPoint = 32844;
constexpr unsigned kCmdPickPoint = 32857, kCmdPickDistance = 32858, kCmdPickElement = 33067,
                   kCmdPickPlain = 32964;
constexpr unsigned kCmdPickNcLine = 33018;

// Group-1 switches: 0x2 stays set while 0x4 is set, 0x10 while 0x20, 0x40 while 0x80; setting 0x40
// sets 0x2 and clearing 0x2 clears 0x40.
constexpr std::uint32_t kRun2 = 0x2, kRun4 = 0x4, kRun10 = 0x10, kRun20 = 0x20, kRun40 = 0x40, kRun80 = 0x80;
constexpr std::uint32_t kMachineModelColCheck = 0x800000, kGroup1Bit2000000 = 0x2000000,
                        kGroup1Bit10000 = 0x10000;

constexpr std::uint32_t kPickPoint = 0x10000, kPickElement = 0x20000, kPickDistance = 0x40000,
                        kPickPlain = 0x80000;
// The pick modes during which the pick attribute applies.
constexpr std::uint32_t kAttributeModes = 0x1870000;
// Flags of a picked object that has no NC line to show.
constexpr std::uint32_t kNoNcLineFlags = 0x640;
constexpr std::uint32_t kOutsideProgram = 0x80000000u, kModeBit200000 = 0x200000;

// The group-1 word after one of the coupled switch commands, and the mask it is sent with.
struct Group1Change {
    std::uint32_t word;
    std::uint32_t mask;
};

bool CoupledSwitch(unsigned id, std::uint32_t w, Group1Change& change) {
    switch (id) {
    case 32976:
        if (!(w & kRun2))
            w |= kRun2;
        else if (!(w & kRun4))
            w &= ~(kRun2 | kRun40);
        change = {w, kRun2 | kRun40};
        return true;
    case 32977:
        if (!(w & kRun10))
            w |= kRun10;
        else if (!(w & kRun20))
            w &= ~kRun10;
        change = {w, kRun10};
        return true;
    case 32978:
        if (!(w & kRun40))
            w |= kRun40 | kRun2;
        else if (w & kRun80)
            w |= kRun2;
        else
            w &= ~kRun40;
        change = {w, kRun2 | kRun40};
        return true;
    case 33208:
        change = {w ^ kGroup1Bit2000000, kGroup1Bit2000000};
        return true;
    case 33097:
        change = {w ^ kMachineModelColCheck, kMachineModelColCheck};
        return true;
    case 33325:
        change = {w ^ kGroup1Bit10000, kGroup1Bit10000};
        return true;
    default:
        return false;
    }
}

// The pick mode bit of a pick command; 0 for another id.
std::uint32_t PickBit(unsigned id) {
    switch (id) {
    case kCmdPickPoint:
        return kPickPoint;
    case kCmdPickDistance:
        return kPickDistance;
    case kCmdPickElement:
        return kPickElement;
    case kCmdPickPlain:
        return kPickPlain;
    default:
        return 0;
    }
}
} // namespace

bool CMainFrame::OnRunOptionCommand(unsigned id) {
    const bool stepping = (m_nRunFlags & kSingleStep) != 0;
    Group1Change change{};
    if (CoupledSwitch(id, m_nGroup1Word, change)) {
        if (!stepping) SetSimSettingGroup1(change.word, change.mask);
        return true;
    }
    if (id == kCmdOptionalStop) {
        if (stepping) return true;
        m_bOptionalStop = m_bOptionalStop ? 0 : 1;
        guiSetOpStop(m_bOptionalStop);
        return true;
    }
    if (id >= kCmdFirstSkip && id <= kCmdLastSkip) {
        if (stepping) return true;
        const int n = static_cast<int>(id - kCmdFirstSkip);
        m_bOptionalSkip[n] = m_bOptionalSkip[n] ? 0 : 1;
        guiSetOpSkip(n, m_bOptionalSkip[n]);
        return true;
    }
    if (id >= kCmdFirstBreakPoint && id <= kCmdLastBreakPoint) {
        if (stepping) return true;
        m_nStdBreakPoint = id;
        // Without the combo box on a tool bar the command is only kept.
        if (m_pWindow && m_pWindow->SelectStdBreakPointCombo(id)) ApplyStdBreakPoint();
        return true;
    }
    if (const std::uint32_t bit = PickBit(id)) {
        if (!stepping) TogglePickMode(bit, id != kCmdPickPlain);
        return true;
    }
    if (id == kCmdPickNcLine) {
        bool enabled = false;
        int checked = -1;
        RunOptionCommandState(id, enabled, checked);
        if (stepping || !enabled) return true;
        if (m_pWindow) m_pWindow->ShowPickedNcLine();
        if (m_nPickMode & kPickElement) SetPickMode(0, false);
        return true;
    }
    return false;
}

void CMainFrame::TogglePickMode(std::uint32_t bit, bool needsPane) {
    if (m_nPickMode & bit) {
        SetPickMode(0, true);
        return;
    }
    // A pane that cannot be made leaves the pick mode as it was.
    if (needsPane && !(m_pWindow && m_pWindow->ShowPickPane())) return;
    SetPickMode(bit, false);
}

bool CMainFrame::RunOptionCommandState(unsigned id, bool& enabled, int& checked) const {
    const FrameRuleWords w = RuleWords();
    const bool free = FrameRules::Free(w), quiet = FrameRules::Quiet(w);
    const std::uint32_t g = m_nGroup1Word, p = m_nProductMode;
    checked = -1;
    switch (id) {
    case 32976:
        enabled = free;
        checked = (g & kRun2) != 0;
        return true;
    case 32977:
        enabled = free;
        checked = (g & kRun10) != 0;
        return true;
    case 32978:
        enabled = free;
        checked = (g & kRun40) != 0;
        return true;
    case 33208:
        enabled = p >= 2 && !((p & 0x2) && !m_bVmLoaded) && free;
        checked = (g & kGroup1Bit2000000) != 0;
        return true;
    case 33097:
        enabled = p >= 2 && quiet && m_bVmLoaded;
        checked = (g & kMachineModelColCheck) != 0;
        return true;
    case 33325:
        enabled = quiet;
        checked = (g & kGroup1Bit10000) == 0;
        return true;
    case kCmdOptionalStop:
        enabled = quiet;
        checked = m_bOptionalStop != 0;
        return true;
    case kCmdPickPoint:
    case kCmdPickPlain:
        enabled = free;
        checked = (m_nPickMode & PickBit(id)) != 0;
        return true;
    case kCmdPickDistance:
    case kCmdPickElement:
        enabled = m_nRunFlags < 0x10000 && (m_nModeFlags & (kOutsideProgram | kModeBit200000)) == 0;
        checked = (m_nPickMode & PickBit(id)) != 0;
        return true;
    case kCmdPickNcLine: {
        // The pick pane must hold what the mode needs: one point, two for a distance, an element.
        const bool picked = ((m_nPickMode & kPickPoint) && m_nLastPickKind == 1) ||
                            ((m_nPickMode & kPickDistance) && m_nLastPickKind == 2) ||
                            ((m_nPickMode & kPickElement) && m_nLastPickKind >= 1);
        enabled = quiet && picked && (m_nPickedObjectFlags & kNoNcLineFlags) == 0;
        checked = 0;
        return true;
    }
    case ShellMessage::kCmdPickAttr0:
    case ShellMessage::kCmdPickAttr1:
    case ShellMessage::kCmdPickAttr2: {
        const bool applies = (m_nPickMode & kAttributeModes) != 0;
        enabled = free && applies;
        if (!applies)
            checked = 0;
        else if (id == ShellMessage::kCmdPickAttr0)
            checked = m_nPickAttr == 0;
        else
            checked = (m_nPickAttr & (id == ShellMessage::kCmdPickAttr1 ? 0x1u : 0x2u)) != 0;
        return true;
    }
    default:
        break;
    }
    if (id >= kCmdFirstSkip && id <= kCmdLastSkip) {
        enabled = quiet;
        checked = m_bOptionalSkip[id - kCmdFirstSkip] != 0;
        return true;
    }
    if (id >= kCmdFirstBreakPoint && id <= kCmdLastBreakPoint) {
        enabled = FrameRules::Idle(w);
        checked = m_nStdBreakPoint == id;
        return true;
    }
    return false;
}
