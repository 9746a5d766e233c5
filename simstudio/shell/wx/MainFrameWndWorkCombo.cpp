// The work selector on the tool bars (command 33212, editions TOOL, Kiv and Vorn): which work item
// the active view shows, "all works" or one work of the kernel's list.
#include "simstudio/shell/wx/MainFrameWnd.h"

#include "simstudio/shell/FrameCommandRules.h"
#include "simstudio/shell/ShellMessages.h"
#include "simstudio/shell/wx/ChildFrame.h"
#include "simstudio/shell/wx/SimstudioView.h"
#include "simstudio/uikit/wx/QxToolBarEx.h"
#include "simstudiores/ToolBarsMenus.h"

#include "common/QxFormat.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/GuiViews.h"
#include "nckernel/GuiWorkSetup.h"
#include "nckernel/WrkJigInterface.h"

#include <wx/combobox.h>
#include <wx/menu.h>

#include <memory>
#include <vector>

namespace {

constexpr int kAllWorks = 33213, kFirstWork = 33214, kPopupLastItem = 33221;
constexpr std::uint32_t kWorkSelectorMenu = 747;
constexpr std::uint32_t kComboEditions = 0x4 | 0x10 | 0x20;

bool WorkComboEdition(std::uint32_t mode) {
    return mode == 0x4 || mode == 0x10 || mode == 0x20;
}

// The view's work-item value of a selection: -1 for all works and for items past the eighth.
int ShownWork(int selection) {
    if (selection == kAllWorks) return -1;
    const int work = selection - kFirstWork;
    return work >= 0 && work < 8 ? work : -1;
}

void* Data(int value) {
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(value));
}

int DataOf(const wxComboBox& combo, unsigned item) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(combo.GetClientData(item)));
}

} // namespace

wxControl* CMainFrameWnd::MakeWorkIdCombo(CQxToolBarEx& bar) {
    if (!WorkComboEdition(ProductMode())) return nullptr;
    const int windowId = MenuItemOfCommand(kCmdWorkSelector);
    if (wxWindow* old = bar.FindWindow(windowId)) old->Destroy();
    auto* combo = new wxComboBox(&bar, windowId, wxString(), wxDefaultPosition, FromDIP(wxSize(150, -1)), 0, nullptr,
                                 wxCB_READONLY);
    FillWorkIdCombo(*combo);
    combo->Bind(wxEVT_COMBOBOX, [this, combo](wxCommandEvent&) {
        const int item = combo->GetSelection();
        if (item < 0 || (m_frame.RunFlags() & RunBit::kSingleStep)) return;
        m_nWorkViewCommand = DataOf(*combo, static_cast<unsigned>(item));
        ShowWorkInActiveView();
    });
    return combo;
}

void CMainFrameWnd::FillWorkIdCombo(wxComboBox& combo) {
    combo.Clear();
    combo.Append(wxString::FromUTF8(simstudiores::CommandTip(kAllWorks)), Data(kAllWorks));
    auto pack = std::make_unique<tagGUIPackParams>();
    long count = 0;
    if (guiGetWUDParamsWJ(0, pack.get()) == 0) count = PackIntSlot(*pack, 0);
    if (count > 0) {
        std::vector<tagWrkJigInterface> works(static_cast<std::size_t>(count));
        const long got = guiGetWorkParamsWJ(0, count, works.data());
        const long n = got < 0 ? count : std::min(got, count);
        for (long i = 0; i < n; ++i) {
            wchar_t text[64] = {};
            FormatWideString(text, 64, L"%ld : %s", i + 1, works[static_cast<std::size_t>(i)].name);
            combo.Append(wxString(text), Data(kFirstWork + static_cast<int>(i)));
        }
    }
    int selected = -1;
    for (unsigned i = 0; i < combo.GetCount(); ++i)
        if (DataOf(combo, i) == m_nWorkViewCommand) selected = static_cast<int>(i);
    // A work that left the list is no longer the selection.
    if (selected < 0) {
        m_nWorkViewCommand = kAllWorks;
        selected = 0;
    }
    combo.SetSelection(selected);
}

void CMainFrameWnd::RefreshWorkIdCombos() {
    if (!WorkComboEdition(ProductMode())) return;
    bool refilled = false;
    for (CQxToolBarEx* bar : m_toolBars)
        if (bar)
            if (auto* combo = dynamic_cast<wxComboBox*>(bar->FindWindow(MenuItemOfCommand(kCmdWorkSelector)))) {
                FillWorkIdCombo(*combo);
                bar->Refresh();
                refilled = true;
            }
    if (!refilled) return;
    // Views that show a work no longer in the list show all works again.
    long works = 0, jigs = 0, chucks = 0;
    guiGetAllItemCntWJ(&works, &jigs, &chucks);
    for (const auto& entry : m_views.Entries())
        if (const CSimstudioView* view = entry.frame->GetView())
            if (guiGetShowWorkID(view->KernelView()) >= works) guiSetShowWorkID(view->KernelView(), -1);
}

void CMainFrameWnd::ShowWorkInActiveView() {
    CChildFrame* active = ActiveView();
    if (active == nullptr || active->GetView() == nullptr) return;
    guiSetShowWorkID(active->GetView()->KernelView(), ShownWork(m_nWorkViewCommand));
    active->GetView()->Refresh(false);
    active->GetView()->Update();
}

bool CMainFrameWnd::OnWorkSelectorCommand(int id) {
    // The popup's items past the work-view bar's five buttons are picked below, never run as
    // commands: their ids are the display switches "No tool", "Tool" and "Attachment".
    if (id != kCmdWorkSelector) return false;
    if ((m_frame.RunFlags() & RunBit::kSingleStep) || !WorkComboEdition(ProductMode())) return true;
    // From a menu: a popup with the combo box's texts, one item per entry up to nine.
    wxComboBox* combo = nullptr;
    for (CQxToolBarEx* bar : m_toolBars)
        if (bar && !combo) combo = dynamic_cast<wxComboBox*>(bar->FindWindow(MenuItemOfCommand(kCmdWorkSelector)));
    if (combo == nullptr) return true;
    std::vector<std::wstring> texts;
    for (unsigned i = 0; i < combo->GetCount(); ++i) texts.push_back(combo->GetString(i).ToStdWstring());
    FramePopupMenu items = ComboPopup(kWorkSelectorMenu, texts);
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i].checked = DataOf(*combo, static_cast<unsigned>(i)) == m_nWorkViewCommand ? 1 : 0;
    // The items stand for the combo box's entries: some of their ids are display commands too, so
    // the pick selects the entry here instead of running the id.
    const int picked = PickFromFramePopup(items, PopupPointUnder(*combo));
    if (picked < kAllWorks || picked > kPopupLastItem) return true;
    const unsigned entry = static_cast<unsigned>(picked - kAllWorks);
    if (entry >= combo->GetCount()) return true;
    m_nWorkViewCommand = DataOf(*combo, entry);
    SyncWorkIdCombos();
    ShowWorkInActiveView();
    return true;
}

void CMainFrameWnd::SyncWorkIdCombos() {
    for (CQxToolBarEx* bar : m_toolBars)
        if (bar)
            if (auto* combo = dynamic_cast<wxComboBox*>(bar->FindWindow(MenuItemOfCommand(kCmdWorkSelector))))
                for (unsigned i = 0; i < combo->GetCount(); ++i)
                    if (DataOf(*combo, i) == m_nWorkViewCommand && combo->GetSelection() != static_cast<int>(i))
                        combo->SetSelection(static_cast<int>(i));
}

bool CMainFrameWnd::WorkSelectorEnabled() const {
    const FrameRuleWords words = const_cast<CMainFrameWnd*>(this)->Frame().RuleWords();
    return FrameRules::Idle(words) && (words.product & ~kComboEditions) == 0;
}
