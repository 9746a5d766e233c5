// The standard break point's combo box on the tool bars (command 32920) and its five choices
// 32840..32844; from a menu the command shows the choices as a popup.
#include "simstudio/shell/wx/MainFrameWnd.h"

#include "simstudio/shell/FrameCommandRules.h"
#include "simstudio/shell/ShellMessages.h"
#include "simstudio/uikit/wx/QxToolBarEx.h"
#include "simstudiores/ToolBarsMenus.h"

#include <wx/combobox.h>
#include <wx/menu.h>

namespace {
constexpr unsigned kFirstBreakPointChoice = 32840;
constexpr int kBreakPointChoices = 5;

wxString BreakPointChoiceText(unsigned id) {
    const std::string tip = simstudiores::CommandTip(id);
    return wxString::FromUTF8(tip.empty() ? std::to_string(id) : tip);
}
} // namespace

wxControl* CMainFrameWnd::MakeStdBreakPointCombo(CQxToolBarEx& bar) {
    // Window ids stay below 0x7FFF: the command's menu-item id names the window.
    const int windowId = MenuItemOfCommand(kCmdStdBreakPoint);
    if (wxWindow* old = bar.FindWindow(windowId)) old->Destroy();
    wxArrayString texts;
    for (int i = 0; i < kBreakPointChoices; ++i)
        texts.Add(BreakPointChoiceText(kFirstBreakPointChoice + i));
    auto* combo = new wxComboBox(&bar, windowId, wxString(), wxDefaultPosition, FromDIP(wxSize(120, -1)),
                                 texts, wxCB_READONLY);
    for (int i = 0; i < kBreakPointChoices; ++i)
        combo->SetClientData(static_cast<unsigned>(i),
                             reinterpret_cast<void*>(static_cast<std::intptr_t>(kFirstBreakPointChoice + i)));
    const unsigned current = m_frame.StdBreakPointCommand();
    if (current >= kFirstBreakPointChoice && current < kFirstBreakPointChoice + kBreakPointChoices)
        combo->SetSelection(static_cast<int>(current - kFirstBreakPointChoice));
    // A choice in the box itself: the command of its item, which the kernel is told.
    combo->Bind(wxEVT_COMBOBOX, [this, combo](wxCommandEvent&) {
        const int item = combo->GetSelection();
        if (item < 0 || !FrameRules::Idle(m_frame.RuleWords())) return;
        const auto id = reinterpret_cast<std::intptr_t>(combo->GetClientData(static_cast<unsigned>(item)));
        m_frame.Dispatch(ShellMessage::kCommand, static_cast<std::uintptr_t>(id), 0);
    });
    return combo;
}

bool CMainFrameWnd::SelectStdBreakPointCombo(unsigned id) {
    bool shown = false;
    for (CQxToolBarEx* bar : m_toolBars) {
        auto* combo =
            bar ? dynamic_cast<wxComboBox*>(bar->FindWindow(MenuItemOfCommand(kCmdStdBreakPoint))) : nullptr;
        if (combo == nullptr) continue;
        shown = true;
        for (unsigned i = 0; i < combo->GetCount(); ++i)
            if (reinterpret_cast<std::intptr_t>(combo->GetClientData(i)) == static_cast<std::intptr_t>(id))
                combo->SetSelection(static_cast<int>(i));
    }
    return shown;
}

bool CMainFrameWnd::OnStdBreakPointCommand(int id) {
    if (id != kCmdStdBreakPoint) return false;
    if (!FrameRules::Idle(m_frame.RuleWords())) return true;
    // From a menu or a button: the choices as a popup, under the box when a bar shows one.
    wxMenu popup;
    for (int i = 0; i < kBreakPointChoices; ++i) {
        const unsigned choice = kFirstBreakPointChoice + static_cast<unsigned>(i);
        popup.AppendRadioItem(MenuItemOfCommand(static_cast<int>(choice)), BreakPointChoiceText(choice));
    }
    const unsigned current = m_frame.StdBreakPointCommand();
    if (current >= kFirstBreakPointChoice && current < kFirstBreakPointChoice + kBreakPointChoices)
        popup.Check(MenuItemOfCommand(static_cast<int>(current)), true);
    for (CQxToolBarEx* bar : m_toolBars)
        if (wxWindow* combo = bar ? bar->FindWindow(MenuItemOfCommand(kCmdStdBreakPoint)) : nullptr) {
            if (!combo->IsShownOnScreen()) continue;
            const wxPoint below =
                ScreenToClient(combo->ClientToScreen(wxPoint(0, combo->GetSize().GetHeight())));
            PopupMenu(&popup, below);
            return true;
        }
    PopupMenu(&popup);
    return true;
}
