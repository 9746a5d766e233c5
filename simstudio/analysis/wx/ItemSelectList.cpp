/*
 * A panel with two lists, available and chosen, and buttons that move items between them or change
 * the order of the chosen ones. The model holds the real state: a button changes the model, and
 * the lists are then refilled from it, so they never hold a change of their own. Construction has
 * two steps, and Create must succeed before SetItems, HideUpDown or a button can work on the
 * controls. The caller passes the items in with SetItems.
 */
#include "simstudio/analysis/wx/ItemSelectList.h"

#include "platform/Utf8.h"
#include "simstudio/uikit/wx/QxImageList.h"
#include "simstudiores/StringTable.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

wxString SelectRes(std::uint32_t id) {
    return wxString(platform::WideFromUtf8(simstudiores::LoadString(id)));
}

constexpr int kButtonBitmap = 472;
constexpr int kButtonImages = 7;
constexpr std::uint32_t kButtonMask = 0xFF00FF;

wxString NameText(const std::u16string& name) {
    return wxString(std::wstring(name.begin(), name.end()));
}

// A freeze that ends with the scope, so every fill and move redraws once.
class FreezeBoth {
public:
    // Both lists must exist, as they are taken by reference and frozen at once. wx counts nested
    // freezes, so each Freeze needs its own Thaw, which the destructor gives on every way out of
    // the scope.
    FreezeBoth(wxWindow& a, wxWindow& b) : m_a(a), m_b(b) {
        m_a.Freeze();
        m_b.Freeze();
    }
    ~FreezeBoth() {
        m_b.Thaw();
        m_a.Thaw();
    }

private:
    wxWindow& m_a;
    wxWindow& m_b;
};

} // namespace

CSelectItem::CSelectItem() = default;
CSelectItem::~CSelectItem() = default;

bool CSelectItem::Create(wxWindow* host) {
    if (!wxPanel::Create(host, kTemplate)) return false;
    // The same number serves as the control's id and as the id of its text.
    auto* availableLabel = new wxStaticText(this, kAvailableLabel, SelectRes(kAvailableLabel));
    auto* chosenLabel = new wxStaticText(this, kChosenLabel, SelectRes(kChosenLabel));
    const long style = wxLC_REPORT | wxLC_NO_HEADER;
    m_pAvailable = new wxListCtrl(this, kAvailableList, wxDefaultPosition, wxSize(180, 220), style);
    m_pChosen = new wxListCtrl(this, kChosenList, wxDefaultPosition, wxSize(180, 220), style);
    // Room for the vertical scroll bar is taken off, so that its appearance does not bring up a
    // horizontal one as well. With a client width of 176 and a bar of 17, the column gets 159.
    // Both lists have the same size and share the result.
    const int width = m_pAvailable->GetClientSize().GetWidth() - wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
    m_pAvailable->AppendColumn(wxString(), wxLIST_FORMAT_LEFT, width);
    m_pChosen->AppendColumn(wxString(), wxLIST_FORMAT_LEFT, width);

    // Icon order of the strip: choose, choose all, back, all back, up, down.
    const int ids[6] = {kChoose, kChooseAll, kBack, kAllBack, kUp, kDown};
    const char* fallback[6] = {">", ">>", "<", "<<", "^", "v"};
    m_pImages = std::make_unique<CQxImageList>();
    // If the strip cannot be loaded, the buttons show the plain texts above instead; the panel
    // works either way.
    const bool icons = m_pImages->CreateFromResource(kButtonBitmap, kButtonImages, kButtonMask);
    for (int i = 0; i < 6; ++i) {
        auto* button = new wxButton(this, ids[i], icons ? wxString() : wxString(fallback[i]), wxDefaultPosition,
                                    wxDefaultSize, wxBU_EXACTFIT);
        if (icons) button->SetBitmap(m_pImages->GetBitmap(i));
        m_pButtons[i] = button;
        button->Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) { OnButton(e.GetId()); });
    }

    auto* across = new wxBoxSizer(wxVERTICAL);
    across->AddStretchSpacer();
    // Positions in m_pButtons follow the icon order: 0 to 3 stand between the lists, 4 and 5
    // beside the chosen list. HideUpDown relies on the last two.
    for (int i = 0; i < 4; ++i)
        across->Add(m_pButtons[i], 0, wxALL, 2);
    across->AddStretchSpacer();
    auto* order = new wxBoxSizer(wxVERTICAL);
    order->AddStretchSpacer();
    order->Add(m_pButtons[4], 0, wxALL, 2);
    order->Add(m_pButtons[5], 0, wxALL, 2);
    order->AddStretchSpacer();
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(availableLabel, 0, wxALL, 2);
    left->Add(m_pAvailable, 1, wxEXPAND | wxALL, 2);
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(chosenLabel, 0, wxALL, 2);
    right->Add(m_pChosen, 1, wxEXPAND | wxALL, 2);
    auto* all = new wxBoxSizer(wxHORIZONTAL);
    all->Add(left, 1, wxEXPAND);
    all->Add(across, 0, wxEXPAND);
    all->Add(right, 1, wxEXPAND);
    all->Add(order, 0, wxEXPAND);
    SetSizerAndFit(all);
    return true;
}

// Takes over the place and size of another control. If that control has a different parent, its
// position is converted through screen coordinates: a placeholder at screen (300, 200), with this
// panel's parent starting at (100, 50), gives (200, 150).
void CSelectItem::PlaceOn(wxWindow* placeholder) {
    if (placeholder == nullptr || GetParent() == nullptr) return;
    wxRect rect = placeholder->GetRect();
    if (placeholder->GetParent() != GetParent())
        rect.SetPosition(GetParent()->ScreenToClient(placeholder->GetScreenPosition()));
    SetSize(rect);
}

void CSelectItem::HideUpDown() {
    m_pButtons[4]->Hide();
    m_pButtons[5]->Hide();
    Layout();
}

// Returns 0, or -1 when the model refuses the pack; the lists then keep showing what they had.
int CSelectItem::SetItems(const tagGUIPackParams* pack) {
    if (m_model.SetItems(pack) != 0) return -1;
    FillBoth();
    return 0;
}

// Rebuilds one list in the order of the given items, with the item number kept as row data.
// Deleting the rows drops the old selection, so selectRow names the row to select again; a
// negative or too large value, or an empty list, selects nothing.
void CSelectItem::Fill(wxListCtrl& list, const std::vector<int>& items, int selectRow) {
    list.DeleteAllItems();
    for (std::size_t row = 0; row < items.size(); ++row) {
        const long at = list.InsertItem(static_cast<long>(row), NameText(m_model.Name(items[row])));
        list.SetItemData(at, items[row]);
    }
    if (selectRow >= 0 && selectRow < list.GetItemCount()) {
        list.SetItemState(selectRow, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                          wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        list.EnsureVisible(selectRow);
    }
}

void CSelectItem::FillBoth() {
    FreezeBoth freeze(*m_pAvailable, *m_pChosen);
    Fill(*m_pAvailable, m_model.Available());
    Fill(*m_pChosen, m_model.Chosen());
}

// Rows come back in ascending order, and there may be several, as the lists allow multiple
// selection. No selection gives an empty vector.
std::vector<int> CSelectItem::SelectedRows(const wxListCtrl& list) {
    std::vector<int> rows;
    for (long row = list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row != -1;
         row = list.GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        rows.push_back(static_cast<int>(row));
    return rows;
}

void CSelectItem::OnButton(int id) {
    switch (id) {
    case kChoose:
        // The model gets row positions, not item numbers. This works because Fill shows the items
        // in exactly the model's order.
        m_model.MoveSelectedToChosen(SelectedRows(*m_pAvailable));
        break;
    case kChooseAll:
        m_model.MoveAllToChosen();
        break;
    case kBack:
        m_model.MoveSelectedToAvailable(SelectedRows(*m_pChosen));
        break;
    case kAllBack:
        m_model.MoveAllToAvailable();
        break;
    case kUp:
    case kDown: {
        const std::vector<int> rows = SelectedRows(*m_pChosen);
        // Only a single item can be moved up or down; with none or several selected nothing
        // happens.
        if (rows.size() != 1) return;
        const int moved = m_model.MoveChosen(rows.front(), id == kUp ? -1 : +1);
        if (moved >= 0) {
            FreezeBoth freeze(*m_pAvailable, *m_pChosen);
            // The moved item is selected at its new row, so that repeated clicks carry the same
            // item on: if row 3 moves up and the model answers 2, row 2 is selected for the next
            // click. A negative answer leaves the list as it is.
            Fill(*m_pChosen, m_model.Chosen(), moved);
        }
        m_pChosen->SetFocus();
        // Leaves before the common refill below, which would lose the selection just made.
        return;
    }
    default:
        return;
    }
    // Reached by the four moves between the lists, which change both sides.
    FillBoth();
}
