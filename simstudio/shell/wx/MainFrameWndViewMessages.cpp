// What the views' key and mouse bindings send to the main window: a stored view that a plane
// switch showed is selected on the stored-views combo box, and picks and the pick toggle go on to
// the frame as its own messages.
#include "simstudio/shell/wx/MainFrameWnd.h"

#include "simstudio/settings/KeyMouseBind.h"
#include "simstudio/shell/ShellMessages.h"
#include "simstudio/shell/UserViewCombo.h"
#include "simstudio/shell/wx/SimstudioView.h"

#include <wx/combobox.h>

void CMainFrameWnd::BindViewMessages() {
    Bind(EVT_SIM_WINDOW_MESSAGE, &CMainFrameWnd::OnViewMessage, this);
}

void CMainFrameWnd::OnViewMessage(wxThreadEvent& event) {
    const auto message = static_cast<unsigned>(event.GetInt());
    const auto wparam = static_cast<std::uintptr_t>(event.GetExtraLong());
    const std::intptr_t lparam = WindowMessageLParam(event);
    switch (message) {
    case kMsgUserViewShown:
        OnUserViewShown(lparam);
        return;
    case ShellMessage::kViewPick:
    case ShellMessage::kViewPickToggle:
        DeliverMessage(message, wparam, lparam);
        AfterFrameWork();
        return;
    default:
        event.Skip();
    }
}

void CMainFrameWnd::OnUserViewShown(std::intptr_t planeCode) {
    // Codes below the stored views' base are the fixed planes: no entry stands for them.
    if (planeCode < kUserViewPlaneBase) return;
    const std::vector<wxComboBox*> combos = UserViewCombos();
    if (combos.empty()) return;
    wxComboBox* combo = combos.front();
    for (unsigned item = 0; item < combo->GetCount(); ++item) {
        const auto slot = static_cast<int>(reinterpret_cast<std::intptr_t>(combo->GetClientData(item)));
        if (slot + kUserViewPlaneBase != planeCode) continue;
        m_nUserViewSelection = slot;
        combo->SetSelection(static_cast<int>(item));
        // As a choice in the box: its handler runs too.
        wxCommandEvent chosen(wxEVT_COMBOBOX, combo->GetId());
        chosen.SetEventObject(combo);
        chosen.SetInt(static_cast<int>(item));
        chosen.SetString(combo->GetString(item));
        combo->GetEventHandler()->ProcessEvent(chosen);
        return;
    }
}
