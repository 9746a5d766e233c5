// The rotation step of the view keys: a combo box on the tool bars (command 33259) and its eight
// choices 33260..33267, whose texts are the angles in degrees.
#include "simstudio/shell/wx/MainFrameWnd.h"

#include "simstudio/shell/ShellMessages.h"
#include "simstudio/uikit/wx/QxToolBarEx.h"

#include <wx/combobox.h>
#include <wx/menu.h>

#include <string>
#include <vector>

namespace {

const char* const kAngles[] = {"1", "5", "10", "30", "45", "60", "90", "180"};
constexpr int kChoices = 8;
constexpr std::uint32_t kRotationStepMenu = 757;

bool RotationStepEnabled(std::uint32_t runFlags) {
    return (runFlags & RunBit::kContinuousRun) == 0;
}

double AngleOf(const wxString& text) {
    double value = 0;
    return text.ToCDouble(&value) ? value : 0.0;
}

} // namespace

wxControl* CMainFrameWnd::MakeRotationStepCombo(CQxToolBarEx& bar) {
    // The bar's rebuild keeps the old window: it goes before the new one comes.
    // Window ids stay below 0x7FFF: the command's menu-item id names the window.
    const int windowId = MenuItemOfCommand(kCmdRotationStep);
    if (wxWindow* old = bar.FindWindow(windowId)) old->Destroy();
    wxArrayString texts;
    for (const char* angle : kAngles) texts.Add(angle);
    auto* combo = new wxComboBox(&bar, windowId, wxString(), wxDefaultPosition, FromDIP(wxSize(50, -1)), texts,
                                 wxCB_READONLY);
    for (int i = 0; i < kChoices; ++i)
        combo->SetClientData(static_cast<unsigned>(i), reinterpret_cast<void*>(static_cast<std::intptr_t>(kCmdFirstRotationChoice + i)));
    combo->SetSelection(m_nRotationChoice - kCmdFirstRotationChoice);
    combo->Bind(wxEVT_COMBOBOX, [this, combo](wxCommandEvent&) {
        const int item = combo->GetSelection();
        if (item < 0 || !RotationStepEnabled(m_frame.RunFlags())) return;
        m_dRotationStep = AngleOf(combo->GetString(static_cast<unsigned>(item)));
        m_nRotationChoice = static_cast<int>(reinterpret_cast<std::intptr_t>(combo->GetClientData(static_cast<unsigned>(item))));
        OnRotationStepCommand(m_nRotationChoice);
    });
    return combo;
}

bool CMainFrameWnd::OnRotationStepCommand(int id) {
    if (id == kCmdRotationStep) {
        if (!RotationStepEnabled(m_frame.RunFlags())) return true;
        // From a menu: the choices as a popup under the combo box, each with the combo box's text.
        wxComboBox* combo = nullptr;
        for (CQxToolBarEx* bar : m_toolBars)
            if (bar && !combo) combo = dynamic_cast<wxComboBox*>(bar->FindWindow(MenuItemOfCommand(kCmdRotationStep)));
        std::vector<std::wstring> texts;
        if (combo)
            for (unsigned i = 0; i < combo->GetCount(); ++i) texts.push_back(combo->GetString(i).ToStdWstring());
        else
            for (const char* angle : kAngles) texts.push_back(wxString(angle).ToStdWstring());
        FramePopupMenu items = ComboPopup(kRotationStepMenu, texts);
        for (FramePopupItem& item : items) item.checked = static_cast<int>(item.command) == m_nRotationChoice ? 1 : 0;
        const int picked = PickFromFramePopup(items, combo ? PopupPointUnder(*combo) : ScreenToClient(wxGetMousePosition()));
        if (picked >= kCmdFirstRotationChoice && picked <= kCmdLastRotationChoice) OnRotationStepCommand(picked);
        return true;
    }
    if (id < kCmdFirstRotationChoice || id > kCmdLastRotationChoice) return false;
    if (!RotationStepEnabled(m_frame.RunFlags())) return true;
    m_nRotationChoice = id;
    m_dRotationStep = AngleOf(kAngles[id - kCmdFirstRotationChoice]);
    // Every bar's combo box shows the choice.
    for (CQxToolBarEx* bar : m_toolBars)
        if (bar)
            if (auto* combo = dynamic_cast<wxComboBox*>(bar->FindWindow(MenuItemOfCommand(kCmdRotationStep))))
                combo->SetSelection(id - kCmdFirstRotationChoice);
    return true;
}

void CMainFrameWnd::BindRotationStepUpdates() {
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(RotationStepEnabled(m_frame.RunFlags())); },
        kCmdRotationStep);
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& event) {
            event.Check(event.GetId() == m_nRotationChoice);
            event.Enable(RotationStepEnabled(m_frame.RunFlags()));
        },
        kCmdFirstRotationChoice, kCmdLastRotationChoice);
}
