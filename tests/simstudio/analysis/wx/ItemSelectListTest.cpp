// The item selection list's window: the rows follow the model through the buttons, row data is the
// item index, and the host's pack comes back with the shown order.
#include "simstudio/support/ToolkitSession.h"

#include "simstudio/analysis/wx/ItemSelectList.h"

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/listctrl.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Each pair is a shown position and a name, with -1 for an item that isn't chosen. The count goes
// to lValue[0] and the positions start at lValue[8]. The copy writes no terminator, so the names
// rely on the zeroed pack and must be shorter than their slot.
std::unique_ptr<tagGUIPackParams> Pack(const std::vector<std::pair<int32_t, const char16_t*>>& items) {
    auto pack = std::make_unique<tagGUIPackParams>();
    std::memset(pack.get(), 0, sizeof *pack);
    pack->lValue[0] = static_cast<int32_t>(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        pack->lValue[8 + i] = items[i].first;
        pack->bFlag[i] = 1;
        std::u16string name(items[i].second);
        std::copy(name.begin(), name.end(), PackTextSlot(*pack, static_cast<int>(i)));
    }
    return pack;
}

std::vector<wxString> Texts(const wxListCtrl& list) {
    std::vector<wxString> out;
    for (long row = 0; row < list.GetItemCount(); ++row)
        out.push_back(list.GetItemText(row));
    return out;
}

// Clears every row first, so the selection is exactly the given rows; their order in the list
// makes no difference.
void Select(wxListCtrl& list, std::initializer_list<long> rows) {
    for (long row = 0; row < list.GetItemCount(); ++row)
        list.SetItemState(row, 0, wxLIST_STATE_SELECTED);
    for (long row : rows)
        list.SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

class ItemSelectWnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no X display (Xvfb could not start)";
        frame = new wxFrame(nullptr, wxID_ANY, "host");
        // Built in two steps, construction and then Create. As a child of the frame it is deleted
        // along with it, so TearDown destroys only the frame.
        list = new CSelectItem;
        ASSERT_TRUE(list->Create(frame));
        frame->Show();
    }
    void TearDown() override {
        if (!frame) return;
        frame->Destroy();
        simtest::ToolkitSession::Settle();
    }
    wxFrame* frame = nullptr;
    CSelectItem* list = nullptr;
};

TEST_F(ItemSelectWnd, ButtonsMoveRowsAndThePackComesBackInShownOrder) {
    // Positions may have gaps: Line has 0 and Tool 2, so Line is shown first. Tool in row 1 still
    // carries item index 0, its place in the pack.
    auto pack = Pack({{2, u"Tool"}, {-1, u"Time"}, {0, u"Line"}, {-1, u"Feed"}});
    ASSERT_EQ(list->SetItems(pack.get()), 0);
    EXPECT_EQ(Texts(*list->m_pChosen), (std::vector<wxString>{"Line", "Tool"}));
    EXPECT_EQ(Texts(*list->m_pAvailable), (std::vector<wxString>{"Time", "Feed"}));
    EXPECT_EQ(list->m_pChosen->GetItemData(1), 0u);

    Select(*list->m_pAvailable, {1});
    list->OnButton(CSelectItem::kChoose);
    EXPECT_EQ(Texts(*list->m_pChosen), (std::vector<wxString>{"Line", "Tool", "Feed"}));
    Select(*list->m_pChosen, {2});
    // Feed goes from row 2 to row 1 and stays selected, so the button can be pressed again for the
    // same item.
    list->OnButton(CSelectItem::kUp);
    EXPECT_EQ(Texts(*list->m_pChosen), (std::vector<wxString>{"Line", "Feed", "Tool"}));
    EXPECT_EQ(list->m_pChosen->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 1);
    // Two rows selected: no reordering.
    Select(*list->m_pChosen, {0, 1});
    list->OnButton(CSelectItem::kDown);
    EXPECT_EQ(Texts(*list->m_pChosen), (std::vector<wxString>{"Line", "Feed", "Tool"}));

    auto back = std::make_unique<tagGUIPackParams>();
    std::memset(back.get(), 0, sizeof *back);
    ASSERT_EQ(list->GetItems(back.get()), 0);
    EXPECT_EQ(back->lValue[8 + 0], 2);
    EXPECT_EQ(back->lValue[8 + 1], -1);
    EXPECT_EQ(back->lValue[8 + 2], 0);
    EXPECT_EQ(back->lValue[8 + 3], 1);

    // The available list returns to the pack's order, whatever order the items were chosen in.
    list->OnButton(CSelectItem::kAllBack);
    EXPECT_TRUE(Texts(*list->m_pChosen).empty());
    EXPECT_EQ(Texts(*list->m_pAvailable), (std::vector<wxString>{"Tool", "Time", "Line", "Feed"}));
}

TEST_F(ItemSelectWnd, HoleReportOptionsKeepTheFirstItemAndTheOrder) {
    // The options are set before SetItems. Item 0 can't be sent back, and chosen items keep the
    // pack's order.
    list->FixedItem() = 0;
    list->KeepSorted() = 1;
    list->HideUpDown();
    auto pack = Pack({{0, u"No."}, {-1, u"X"}, {-1, u"Y"}, {1, u"Depth"}});
    ASSERT_EQ(list->SetItems(pack.get()), 0);
    EXPECT_FALSE(list->m_pButtons[4]->IsShown());
    EXPECT_FALSE(list->m_pButtons[5]->IsShown());
    list->OnButton(CSelectItem::kAllBack);
    EXPECT_EQ(Texts(*list->m_pChosen), (std::vector<wxString>{"No."}));
    // The available rows are now X, Y and Depth, so rows 2 and 0 are Depth and X. They land behind
    // the fixed item as X, then Depth.
    Select(*list->m_pAvailable, {2, 0});
    list->OnButton(CSelectItem::kChoose);
    EXPECT_EQ(Texts(*list->m_pChosen), (std::vector<wxString>{"No.", "X", "Depth"}));
    // A null pack is refused with -1 and the rows already shown stay.
    EXPECT_EQ(list->SetItems(nullptr), -1);
    EXPECT_EQ(list->m_pChosen->GetItemCount(), 3);
}

} // namespace
