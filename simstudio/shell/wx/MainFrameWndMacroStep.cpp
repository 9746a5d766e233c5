// The macro debugger's trace level on the tool bars (combo box 33089, items 33154..33157), the
// update-UI of the step and trace commands, and the save dialog of the partial trace file. The
// commands themselves are the frame's (CMainFrame::OnMacroStepCommand).
#include "simstudio/shell/wx/MainFrameWnd.h"

#include "simstudio/shell/MacroStepCommands.h"
#include "simstudio/uikit/wx/QxFileDialog.h"
#include "simstudio/uikit/wx/QxToolBarEx.h"
#include "simstudiores/ToolBarsMenus.h"

#include <wx/combobox.h>
#include <wx/menu.h>

namespace {

// Treats each trace level as a command of its own, with consecutive ids, so that combo box, popup
// menu and update-UI all speak in command ids. A choice goes to the frame, which may refuse it;
// the combo boxes are then set again from the frame's level, which is the one source of truth. The
// count takes in both ends: 33154 to 33157 gives four levels.
constexpr int kLevels = static_cast<int>(MacroStepCmd::kLastLevel - MacroStepCmd::kFirstLevel) + 1;

// The client data is the command id itself stored in the pointer, not an address, so there is
// nothing to allocate or free.
int LevelOf(const wxComboBox& combo, unsigned item) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(combo.GetClientData(item)));
}

} // namespace

wxControl* CMainFrameWnd::MakeTraceLevelCombo(CQxToolBarEx& bar) {
    const int windowId = MenuItemOfCommand(static_cast<int>(MacroStepCmd::kTraceLevel));
    // The bar's rebuild keeps the old window: it goes before the new one comes.
    if (wxWindow* old = bar.FindWindow(windowId)) old->Destroy();
    auto* combo = new wxComboBox(&bar, windowId, wxString(), wxDefaultPosition, FromDIP(wxSize(150, -1)), 0,
                                 nullptr, wxCB_READONLY);
    for (int i = 0; i < kLevels; ++i) {
        const unsigned command = MacroStepCmd::kFirstLevel + static_cast<unsigned>(i);
        combo->Append(wxString::FromUTF8(simstudiores::CommandTip(command)),
                      reinterpret_cast<void*>(static_cast<std::intptr_t>(command)));
    }
    // Items were appended in id order, so the index is the distance from the first level: 33156
    // selects item 2.
    combo->SetSelection(static_cast<int>(m_frame.TraceLevelCommand() - MacroStepCmd::kFirstLevel));
    combo->Bind(wxEVT_COMBOBOX, [this, combo](wxCommandEvent&) {
        // The selection is negative when nothing is chosen, so it is tested before the cast to
        // unsigned.
        const int item = combo->GetSelection();
        if (item >= 0)
            m_frame.OnMacroStepCommand(static_cast<unsigned>(LevelOf(*combo, static_cast<unsigned>(item))));
        // A refused choice shows the frame's level again; a taken one shows on every bar.
        SyncTraceLevelCombos();
    });
    return combo;
}

// Finds the item by its stored command and sets it where it differs. SetSelection sends no combo
// box event, so this does not call the handler again. Bars that are null or have no such combo box
// are passed over.
void CMainFrameWnd::SyncTraceLevelCombos() {
    const int windowId = MenuItemOfCommand(static_cast<int>(MacroStepCmd::kTraceLevel));
    for (CQxToolBarEx* bar : m_toolBars)
        if (bar)
            if (auto* combo = dynamic_cast<wxComboBox*>(bar->FindWindow(windowId)))
                for (unsigned i = 0; i < combo->GetCount(); ++i)
                    if (LevelOf(*combo, i) == static_cast<int>(m_frame.TraceLevelCommand()) &&
                        combo->GetSelection() != static_cast<int>(i))
                        combo->SetSelection(static_cast<int>(i));
}

// True means the id belongs here, even if the command is disabled and nothing happens; false
// leaves it to other handlers.
bool CMainFrameWnd::OnTraceLevelCommand(int id) {
    const unsigned command = static_cast<unsigned>(id);
    if (command >= MacroStepCmd::kFirstLevel && command <= MacroStepCmd::kLastLevel) {
        m_frame.OnMacroStepCommand(command);
        SyncTraceLevelCombos();
        return true;
    }
    if (command != MacroStepCmd::kTraceLevel) return false;
    bool enabled = false;
    int checked = -1;
    m_frame.MacroStepCommandState(command, enabled, checked);
    if (!enabled) return true;
    // Not from the combo box itself: the levels as a popup under it (or where the mouse is).
    wxMenu popup;
    for (const simstudiores::MenuEntry& entry : simstudiores::SubMenuEntries(MacroStepCmd::kLevelMenu, 0)) {
        if (entry.IsSeparator()) {
            popup.AppendSeparator();
            continue;
        }
        const int item = MenuItemOfCommand(entry.command);
        popup.AppendRadioItem(item, wxString::FromUTF8(simstudiores::CommandTip(entry.command)),
                              wxString::FromUTF8(simstudiores::CommandStatusText(entry.command)));
        // Checking one radio item unchecks the others of its group, so just the current level
        // needs this.
        if (entry.command == m_frame.TraceLevelCommand()) popup.Check(item, true);
    }
    const int windowId = MenuItemOfCommand(id);
    for (CQxToolBarEx* bar : m_toolBars)
        if (bar)
            if (wxWindow* combo = bar->FindWindow(windowId); combo && combo->IsShownOnScreen()) {
                const wxRect r = combo->GetScreenRect();
                // PopupMenu expects client coordinates, so the combo box's lower left screen
                // corner is converted. The first bar whose combo box is visible takes the popup.
                PopupMenu(&popup, ScreenToClient(wxPoint(r.GetLeft(), r.GetBottom())));
                return true;
            }
    PopupMenu(&popup);
    return true;
}

void CMainFrameWnd::BindMacroStepUpdates() {
    // One handler serves both id ranges below. The frame leaves checked at -1 for a command
    // without a check mark, and then the mark is not touched. An id the frame does not know is
    // skipped, so other handlers still get the event.
    const auto update = [this](wxUpdateUIEvent& event) {
        bool enabled = false;
        int checked = -1;
        if (!m_frame.MacroStepCommandState(static_cast<unsigned>(event.GetId()), enabled, checked)) {
            event.Skip();
            return;
        }
        event.Enable(enabled);
        if (checked >= 0) event.Check(checked != 0);
    };
    // Bind takes both ends of an id range as included.
    Bind(wxEVT_UPDATE_UI, update, static_cast<int>(MacroStepCmd::kStepOver),
         static_cast<int>(MacroStepCmd::kOpenTraceFile));
    Bind(wxEVT_UPDATE_UI, update, static_cast<int>(MacroStepCmd::kFirstLevel),
         static_cast<int>(MacroStepCmd::kLastLevel));
}

// False when the dialog is cancelled, comes back without a path, or the kernel does not take the
// name. The start folder has to be set before the dialog is shown.
bool CMainFrameWnd::ChooseKernelSaveFile(long kind, long channel) {
    CQxFileDialog dialog(false, this, static_cast<int>(kind), static_cast<int>(channel), false, -1, false);
    dialog.InitFolderFromKernel();
    if (dialog.DoModal() != wxID_OK || dialog.m_aPaths.empty()) return false;
    return dialog.SetKernelPathName() != 0;
}
