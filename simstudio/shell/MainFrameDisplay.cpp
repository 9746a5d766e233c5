// The display commands the frame carries out itself: the line colourings without a distribution,
// the no-redraw option, deleting the stored tool path, the display switches of simulation-settings
// group 5 and the machine model's render options.
#include "simstudio/shell/MainFrame.h"

#include "simstudio/shell/ShellKernel.h"
#include "simstudio/shell/ShellMessages.h"

namespace {

// Carries out the display commands and reports whether each is enabled and checked.
// OnDisplayCommand updates the frame's setting and has the views redrawn where the picture
// changes; it returns true even for a command it refuses, and false only for an id it does not
// know. DisplayCommandState finds toggles and render options through the same lookups, but applies
// its own enabling rules and passes unknown ids on to RunOptionCommandState.
constexpr std::uint32_t kSingleStep = 0x1, kContinuousRun = 0x20000;

// The 0x10, 0x20, 0x40 tool styles are one choice; 32922 (0x20) has its own handler.
constexpr std::uint32_t kStyleChoice = 0x10 | 0x20 | 0x40, kStyleMask = 0x7E;

// Group-5 switches toggled by a command: its bit and whether a single step refuses it.
struct Group5Toggle {
    unsigned id;
    std::uint32_t bit;
    bool refusedWhileStepping;
};
// For example, 32973 flips 0x100 and is refused during a single step, while 32971 flips 0x200 at
// any time.
constexpr Group5Toggle kToggles[] = {
    {32966, 0x1, false},  {33220, 0x2, false},  {32923, 0x4, false},    {33221, 0x8, false},
    {32971, 0x200, false}, {32973, 0x100, true}, {32972, 0x400, true},   {33209, 0x8000, true},
    {33211, 0x10000, false},
};

const Group5Toggle* ToggleOf(unsigned id) {
    for (const Group5Toggle& t : kToggles)
        if (t.id == id) return &t;
    return nullptr;
}

// The machine model's render options by command.
std::uint32_t RenderBit(unsigned id) {
    // 0 means the id is no render option; both callers test for it before using the bit.
    switch (id) {
    case 33226: return 0x8;
    case 33227: return 0x2;
    case 33228: return 0x10;
    case 33229: return 0x20;
    default: return 0;
    }
}

} // namespace

FrameRuleWords CMainFrame::RuleWords() const {
    FrameRuleWords w;
    w.run = m_nRunFlags;
    w.mode = m_nModeFlags;
    w.batch = m_nBatchWord;
    w.product = m_nProductMode;
    w.noRedraw = m_bNoRedrawDuringRun;
    w.channels = m_nChannelCount;
    w.loadWord = m_nLoadWord;
    w.addInTypes = AddInTypeMask();
    return w;
}

bool CMainFrame::OnDisplayCommand(unsigned id) {
    const bool stepping = (m_nRunFlags & kSingleStep) != 0;
    switch (id) {
    case 32861:
    case 32862: {
        const long mode = id == 32861 ? 1 : 2;
        // Choosing the mode already set ends here, which spares the kernel a recolouring and the
        // views a redraw.
        if (stepping || m_nLineColorMode == mode) return true;
        m_nLineColorMode = mode;
        m_kernel.guiSetLineColorMode(mode);
        m_kernel.guiUpdateLineColor();
        RedrawViews();
        return true;
    }
    case 32866:
        if (stepping) return true;
        m_kernel.guiOutputWorkProperty(7);
        RefreshMessagePane();
        return true;
    case 32996:
        m_bNoRedrawDuringRun = !m_bNoRedrawDuringRun;
        // During a run the option takes effect at once; otherwise the next run applies it.
        if (m_nRunFlags & (kSingleStep | kContinuousRun)) SetRedrawDuringRun(m_bNoRedrawDuringRun ? 1 : 0);
        return true;
    case 32924:
        if (stepping) return true;
        // A failure stays in the kernel's message list for the next message display.
        m_kernel.guiDeleteToolPath();
        RedrawViews();
        return true;
    case 32921:
    case 33219: {
        const std::uint32_t bit = id == 32921 ? 0x10 : 0x40;
        // The style in force cannot be switched off by its own command, only replaced by another.
        if (m_nGroup5Word & bit) return true;
        // Clears all three styles before setting one: 0x25 with 32921 becomes 0x05, then 0x15. The
        // mask also covers 0x2, 0x4 and 0x8, which are passed with their present values.
        SetSimSettingGroup5((m_nGroup5Word & ~kStyleChoice) | bit, kStyleMask);
        RedrawViews();
        return true;
    }
    default:
        break;
    }
    if (const Group5Toggle* t = ToggleOf(id)) {
        if (t->refusedWhileStepping && stepping) return true;
        // The bit is its own mask: 0x104 with bit 0x100 gives 0x4, and only 0x100 is named as
        // changed.
        SetSimSettingGroup5(m_nGroup5Word ^ t->bit, t->bit);
        RedrawViews();
        return true;
    }
    if (const std::uint32_t bit = RenderBit(id)) {
        SetRenderOptions(RenderOptions() ^ bit);
        // Reads the options back after they were set, so the kernel gets the word the frame now
        // holds.
        m_kernel.guiSetVmOptionRender(static_cast<long>(RenderOptions()));
        RedrawViews();
        return true;
    }
    return false;
}

bool CMainFrame::DisplayCommandState(unsigned id, bool& enabled, int& checked) const {
    const FrameRuleWords w = RuleWords();
    const bool locked = (m_nModeFlags & FrameRules::kOutsideProgram) != 0;
    const bool runQuiet = m_nRunFlags < 0x10000 && !locked; // R < 0x10000 and M bit 31 clear
    const bool noDrawRun = (m_nRunFlags & kContinuousRun) && m_bNoRedrawDuringRun;
    // -1 stays for commands that have no check mark, such as 32866 and 32924; the others overwrite
    // it with 0 or 1.
    checked = -1;
    switch (id) {
    case 32861:
    case 32862:
        enabled = m_nRunFlags < 0x10000 && m_nModeFlags < 0x10000;
        // The mode number is tested as a bit: mode 2 checks 32862 alone, and mode 0 checks
        // neither.
        checked = (m_nLineColorMode & (id == 32861 ? 1 : 2)) != 0;
        return true;
    case 32866:
        enabled = FrameRules::Idle(w) && (m_nProductMode & (0x1 | 0x2 | 0x8)) != 0;
        return true;
    case 32996:
        enabled = true;
        checked = m_bNoRedrawDuringRun;
        return true;
    case 32924:
        enabled = FrameRules::Quiet(w);
        return true;
    case 32921:
    case 33219:
        enabled = FrameRules::Drawable(w) &&
                  !((m_nProductMode & 0x2) && (m_nRunFlags & (0x1000000 | kContinuousRun)));
        checked = (m_nGroup5Word & (id == 32921 ? 0x10 : 0x40)) != 0;
        return true;
    default:
        break;
    }
    if (const Group5Toggle* t = ToggleOf(id)) {
        checked = (m_nGroup5Word & t->bit) != 0;
        switch (id) {
        case 33220:
        case 32923:
        case 33221:
            // These three commands own the bits 0x2, 0x4 and 0x8 that SetHoleReportOverride
            // forces, so they are disabled while it is on.
            enabled = !noDrawRun && !m_bHoleReportOverride && !locked;
            break;
        case 32966:
        case 32971:
            enabled = FrameRules::Drawable(w);
            break;
        case 33209:
            enabled = (m_nProductMode & 0x10) && runQuiet;
            break;
        case 33211:
            enabled = FrameRules::Drawable(w) && (m_nProductMode & 0x1) == 0 &&
                      !((m_nProductMode & 0x2) && !m_bVmLoaded);
            break;
        default:
            // Reached by 32973 and 32972, and by any id added to the table without a case of its
            // own.
            enabled = runQuiet;
            break;
        }
        return true;
    }
    if (const std::uint32_t bit = RenderBit(id)) {
        enabled = !noDrawRun && !locked && m_bVmLoaded;
        checked = (RenderOptions() & bit) != 0;
        return true;
    }
    return RunOptionCommandState(id, enabled, checked);
}

// Forces 0x2 and 0x4 on and 0x8 off, and later restores just these three bits, so other switches
// changed meanwhile keep their new state. From 0x109 the word becomes 0x107; if 0x200 is then
// switched on, ending the override turns 0x307 into 0x309.
void CMainFrame::SetHoleReportOverride(bool on) {
    constexpr std::uint32_t kForced = 0x2 | 0x4 | 0x8;
    // A second call with true would otherwise save the forced word over the one to be restored.
    if (on == m_bHoleReportOverride) return;
    if (on) {
        m_nHoleReportSaved = m_nGroup5Word;
        SetSimSettingGroup5((m_nGroup5Word | 0x2 | 0x4) & ~0x8u, kForced);
    } else {
        SetSimSettingGroup5((m_nGroup5Word & ~kForced) | (m_nHoleReportSaved & kForced), kForced);
    }
    m_bHoleReportOverride = on;
    RedrawViews();
}
