// The animation-speed slider on the tool bars (command 32927, positions 0 to 4) and the slower and
// faster commands that move it.
#include "simstudio/shell/wx/MainFrameWnd.h"

#include "simstudio/analysis/ToolBarSliderButton.h"
#include "simstudio/analysis/wx/ToolBarSliderCtrl.h"
#include "simstudio/shell/MacroStepCommands.h"
#include "simstudio/shell/ShellKernel.h"
#include "simstudio/shell/ShellMessages.h"
#include "simstudio/shell/UserViewCombo.h"
#include "simstudio/uikit/wx/QxToolBarEx.h"

#include <map>
#include <memory>

namespace {
constexpr std::uint32_t kFrameSliderStyle = 0x50000001; // child, visible, automatic ticks
constexpr int kSlowest = 0, kFastest = 4;
} // namespace

// One slider button per bar that carries the command, and its current slider window.
struct ToolBarSliders {
    struct Entry {
        Entry() = default;
        // The destructor destroys a window, so a copied entry would destroy the same one twice.
        // The map builds its entries in place and needs no copy.
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;
        // The window goes with the frame's members, before the bars: its button must outlive it.
        ~Entry() {
            if (slider) slider->Destroy();
        }
        std::unique_ptr<CToolBarSliderButton> button;
        CSliderCtrlEx* slider = nullptr;
    };
    std::map<const CQxToolBarEx*, Entry> bars;
};

void CMainFrameWnd::UseToolBarSliders(CQxToolBarEx& bar) {
    if (!m_pToolBarSliders) m_pToolBarSliders = std::make_shared<ToolBarSliders>();
    // The factory stays with the bar, so a shared pointer here would keep the sliders alive as
    // long as the bar does and break the order the entry's destructor relies on. Once the frame
    // has released them, lock() yields null and the slider command gets no control.
    std::weak_ptr<ToolBarSliders> sliders = m_pToolBarSliders;
    bar.SetControlFactory([this, sliders](CQxToolBarEx& on, int command) -> wxControl* {
        auto all = sliders.lock();
        if (command == kCmdRotationStep) return MakeRotationStepCombo(on);
        if (command == kCmdWorkSelector) return MakeWorkIdCombo(on);
        if (command == kCmdStdBreakPoint) return MakeStdBreakPointCombo(on);
        if (command == static_cast<int>(kCmdStoredViews)) return MakeUserViewCombo(on);
        if (command == static_cast<int>(MacroStepCmd::kTraceLevel)) return MakeTraceLevelCombo(on);
        if (!all || command != CToolBarSliderButton::kAnimationCommand) return nullptr;
        ToolBarSliders::Entry& entry = all->bars[&on];
        // The bar's rebuild drops its items, not their windows: the old slider goes here.
        if (entry.slider) {
            entry.slider->Destroy();
            entry.slider = nullptr;
        }
        // The button outlives a rebuild of its bar and only the window is made anew, so range and
        // position carry over. The frame's stored position is read just once, for a new button.
        if (!entry.button) {
            const double scale = GetDPIScaleFactor();
            // At a scale of 1.5 the width is 150, at 1.25 it is 125; the fallback of 150 applies
            // only when the product truncates to 0.
            const int width = static_cast<int>(100 * scale) != 0 ? static_cast<int>(100 * scale) : 150;
            entry.button = std::make_unique<CToolBarSliderButton>(command, width, kFrameSliderStyle);
            entry.button->height = CToolBarSliderButton::kDefaultHeight;
            entry.button->SetRange(kSlowest, kFastest);
            entry.button->SetValue(static_cast<int>(m_frame.AnimationSlider()), false);
        }
        entry.slider = new CSliderCtrlEx(&on, *entry.button);
        // The kernel takes the position once the bar is in place.
        CallAfter([this] { OnToolBarSliderCommand(CToolBarSliderButton::kAnimationCommand); });
        return entry.slider;
    });
}

bool CMainFrameWnd::OnToolBarSliderCommand(int id) {
    switch (id) {
    case kCmdAnimationSlower:
    case kCmdAnimationFaster: {
        // A negative result means there is no position to move to; the command still counts as
        // handled.
        const int next = SteppedAnimationPosition(CToolBarSliderButton::GetCurrentValue(), id == kCmdAnimationFaster);
        if (next < 0) return true;
        const auto buttons = CToolBarSliderButton::ButtonsOf(CToolBarSliderButton::kAnimationCommand);
        // Stops at the first button that has a slider window; buttons without one are passed over.
        for (CToolBarSliderButton* button : buttons)
            if (button->Slider()) {
                button->SetValue(next, true);
                break;
            }
        return true;
    }
    case CToolBarSliderButton::kAnimationCommand: {
        // A slider event or the call queued by the factory can still arrive while the window is
        // closing; the kernel is left alone then.
        if (m_bDestroying) return true;
        // The kernel call goes in as a function, and the frame stores the step that comes back
        // rather than the raw slider value.
        const long step = ApplyAnimationStep(CToolBarSliderButton::GetCurrentValue(),
                                             [this](long s) { return m_frame.Kernel().guiSetAnimSlider(s); });
        m_frame.SetAnimationSlider(step);
        return true;
    }
    default:
        return false;
    }
}

void CMainFrameWnd::SetToolBarSliderPosition(int position) {
    // Takes the first button whether or not it has a window, unlike the slower and faster
    // commands; with no button nothing happens.
    for (CToolBarSliderButton* button : CToolBarSliderButton::ButtonsOf(CToolBarSliderButton::kAnimationCommand)) {
        button->SetValue(position, false);
        break;
    }
}

bool CMainFrameWnd::ToolBarSliderCommandEnabled() const {
    // Disabled only when both hold, a continuous run and redraw switched off for runs. Either one
    // alone leaves the slider usable.
    return !((m_frame.RunFlags() & RunBit::kContinuousRun) && m_frame.NoRedrawDuringRun());
}
