// The frame's popup menus drawn by the window: the items the frame gave, numbered as the resource
// menus are, and the picked item's command sent the usual way.
#include "simstudio/shell/wx/MainFrameWnd.h"

#include "simstudio/shell/wx/PickWnd.h"
#include "simstudio/uikit/wx/QxResourceMenu.h"
#include "simstudiores/ToolBarsMenus.h"

#include <wx/button.h>
#include <wx/toolbar.h>

#include <wx/menu.h>

namespace {

// Builds a wxWidgets menu from the frame's items, shows it and turns the pick back into a command.
// Entries get consecutive ids from kFirstItem, and their commands are stored in the same order, so
// an id leads back to its command. PickFromFramePopup only returns the command, while
// ShowFramePopup sends it as a menu event. AddPickPaneCommands works apart from this: its tool bar
// button calls OnCalcCommand directly.
QxResourceMenu MakeFramePopupMenu(const FramePopupMenu& items) {
    QxResourceMenu out;
    out.menu = std::make_unique<wxMenu>();
    for (const FramePopupItem& item : items) {
        if (item.command == 0) {
            out.menu->AppendSeparator();
            continue;
        }
        // Taken before the push, so the id matches the command's index. Separators use none:
        // commands 10, 0, 20 store 10 and 20 under kFirstItem and kFirstItem + 1.
        const int id = QxResourceMenu::kFirstItem + static_cast<int>(out.commands.size());
        out.commands.push_back(static_cast<int>(item.command));
        const wxString label = wxString::FromUTF8(item.label);
        // A negative checked value makes a plain item; only a check item may be given a check
        // state.
        wxMenuItem* added = item.checked >= 0 ? out.menu->AppendCheckItem(id, label) : out.menu->Append(id, label);
        if (item.checked >= 0) added->Check(item.checked != 0);
        added->Enable(item.enabled);
    }
    return out;
}

} // namespace

void CMainFrameWnd::TrackPopupMenu(const FramePopupMenu& items) {
    ShowFramePopup(items, ScreenToClient(wxGetMousePosition()));
}

int CMainFrameWnd::PickFromFramePopup(const FramePopupMenu& items, const wxPoint& at) {
    QxResourceMenu popup = MakeFramePopupMenu(items);
    // A menu of separators alone also ends here, unshown.
    if (popup.commands.empty()) return -1;
    return popup.CommandOf(GetPopupMenuSelectionFromUser(*popup.menu, at));
}

wxPoint CMainFrameWnd::PopupPointUnder(const wxWindow& control) const {
    const wxRect r = control.GetScreenRect();
    return ScreenToClient(wxPoint(r.GetLeft(), r.GetBottom()));
}

void CMainFrameWnd::ShowFramePopup(const FramePopupMenu& items, const wxPoint& at) {
    const int command = PickFromFramePopup(items, at);
    if (command < 0) return;
    wxCommandEvent event(wxEVT_MENU, MenuItemOfCommand(command));
    event.SetEventObject(this);
    ProcessWindowEvent(event);
}

void CMainFrameWnd::AddPickPaneCommands() {
    wxToolBar* bar = m_pPick ? m_pPick->ToolBar() : nullptr;
    if (bar == nullptr) return;
    auto* button = new wxButton(bar, MenuItemOfCommand(kCmdStdPoint),
                                wxString::FromUTF8(simstudiores::CommandTip(kCmdStdPoint)), wxDefaultPosition,
                                wxDefaultSize, wxBU_EXACTFIT);
    button->SetToolTip(wxString::FromUTF8(simstudiores::CommandStatusText(kCmdStdPoint)));
    bar->AddControl(button);
    bar->Realize();
    button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCalcCommand(kCmdStdPoint); });
    button->Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(CalcCommandEnabled(kCmdStdPoint)); });
}
