// The frame's update-UI rules and the display commands that act on the views.
#include "simstudio/shell/wx/MainFrameWnd.h"

#include "simstudio/shell/FrameCommandRules.h"
#include "simstudio/shell/ShellMessages.h"
#include "simstudio/shell/wx/ChildFrame.h"
#include "simstudio/shell/wx/SimstudioView.h"

#include <cstdint>

#include "nckernel/GuiViews.h"

// Three sources are asked in turn and the first that knows the id decides: the frame's display
// state, the work view range, then the shared rules. A checked value of -1 means the command has
// no check mark, so Check is not called.
void CMainFrameWnd::OnFrameUpdateUI(wxUpdateUIEvent& event) {
    const unsigned id = static_cast<unsigned>(event.GetId());
    bool enabled = false;
    int checked = -1;
    if (m_frame.DisplayCommandState(id, enabled, checked)) {
        event.Enable(enabled);
        if (checked >= 0) event.Check(checked != 0);
        return;
    }
    const FrameRuleWords words = m_frame.RuleWords();
    if (id >= 33213 && id <= 33217) {
        const std::uint32_t p = words.product;
        // No product bit other than 0x10 and 0x20 may be set: 0x30 passes, 0x11 fails, and a word
        // of 0 passes too.
        event.Enable(FrameRules::Quiet(words) && (p & ~(0x10u | 0x20u)) == 0);
        event.Check(m_nWorkViewCommand == static_cast<int>(id));
        return;
    }
    const int rule = FrameRules::SharedEnable(id, words);
    // Negative means no rule exists, and Skip leaves the event to other handlers; 0 is a real
    // answer and disables the command.
    if (rule < 0) {
        event.Skip();
        return;
    }
    event.Enable(rule != 0);
}

bool CMainFrameWnd::OnViewDisplayCommand(int id) {
    const bool stepping = (m_frame.RunFlags() & RunBit::kSingleStep) != 0;
    if (id >= 33231 && id <= 33234) {
        // 33231 and 33232 set the first and second tool-path bits, 33233 and 33234 clear the second
        // and the first.
        static constexpr std::int16_t kFirst[] = {1, 2, 2, 0}, kSecond[] = {2, 1, 0, 2};
        // A table value of 1 sets a bit, 0 clears it and 2 leaves it alone. Id 33233 has index 2
        // and gives 2 and 0: the first bit stays, the second is cleared.
        if (!stepping) SetToolPathDisplayAll(kFirst[id - 33231], kSecond[id - 33231]);
        return true;
    }
    if (id >= 33213 && id <= 33217) {
        if (stepping) return true;
        // Stored before the view is looked up, so the check mark moves even when no view is
        // active.
        m_nWorkViewCommand = id;
        CChildFrame* active = ActiveView();
        if (active == nullptr || active->GetView() == nullptr) return true;
        // 33213 gives -1, 33214 gives 0 and 33217 gives 3.
        const int work = id == 33213 ? -1 : id - 33214;
        guiSetShowWorkID(active->GetView()->KernelView(), work < 8 ? work : -1);
        active->GetView()->Refresh(false);
        active->GetView()->Update();
        return true;
    }
    return false;
}
