// The holder optimisation dialogs' windows over a recording kernel: the rows and candidate columns
// in the controls, an apply button reaching the tool, the empty kernel's disabled candidate area,
// the report selection's switches and read-back, and its first item kept chosen.
#include "simstudio/analysis/wx/ItemSelectList.h"
#include "simstudio/support/ToolkitSession.h"
#include "simstudio/tooldlg/OptHolderFakes.h"
#include "simstudio/tooldlg/ToolCatalog.h"
#include "simstudio/tooldlg/wx/OptHolderWx.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

using namespace optholderfake;

namespace {

class OptHolderWindows : public ::testing::Test {
protected:
    void SetUp() override {
        // Returns before the frame is made, which is why TearDown checks it for null.
        if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no X display (Xvfb could not start)";
        frame = new wxFrame(nullptr, wxID_ANY, "owner", wxDefaultPosition, wxSize(900, 700));
        frame->Show();
        kernel.tools = {{5, 90001, L"rough", 3, 7, 60}};
        // Tool 5 gets two candidates, {12, 40, 3.5, H12} and {15, 30, 2, H15}; the values expected
        // in the tests below come from these numbers.
        kernel.entries = {{1, 5, {{12, 40, 3.5, L"H12"}, {15, 30, 2, L"H15"}}}};
        // The environment points at members of the fixture, so dialogs made on a test's stack are
        // gone before what they use.
        env.kernel = &kernel;
        env.catalog = &catalog;
        env.decimals = 2;
        env.showMessages = [this] { ++messageLists; };
        env.inform = [this](const std::wstring& text) { informed.push_back(text); };
    }
    void TearDown() override {
        if (!frame) return;
        frame->Destroy();
        // Lets the queued deletion of the frame happen before the fixture's members are destroyed.
        simtest::ToolkitSession::Settle();
    }
    static wxString Text(wxWindow* root, int id) {
        wxWindow* w = root->FindWindow(id);
        // Text controls and combo boxes both derive from wxTextEntry, so one cast reads the value
        // of either. Other windows give their label.
        if (auto* entry = dynamic_cast<wxTextEntry*>(w)) return entry->GetValue();
        return w ? w->GetLabel() : wxString("<none>");
    }
    static void Click(wxWindow* root, int id) {
        wxWindow* w = root->FindWindow(id);
        ASSERT_NE(w, nullptr) << id;
        // Sends only the event and leaves a check box's state alone, so a test that wants it
        // ticked calls SetValue first.
        wxCommandEvent e(dynamic_cast<wxCheckBox*>(w) ? wxEVT_CHECKBOX : wxEVT_BUTTON, id);
        e.SetEventObject(w);
        w->GetEventHandler()->ProcessEvent(e);
    }

    millfake::QuietCatalogKernel catalogKernel;
    // Built from catalogKernel, which therefore has to be declared above it: members are
    // initialised in the order of their declaration.
    CToolCatalog catalog{catalogKernel, millfake::NoArt};
    FakeOptHolderKernel kernel;
    OptHolderDialogEnv env;
    wxFrame* frame = nullptr;
    int messageLists = 0;
    std::vector<std::wstring> informed;
};

TEST_F(OptHolderWindows, RowsAndCandidatesReachTheControlsAndApplyWritesTheTool) {
    COptHolder dialog(frame, env);
    // The dialog is never shown, so its initialisation is called by hand.
    dialog.OnInitDialog();
    ASSERT_EQ(dialog.ToolList()->GetItemCount(), 1);
    EXPECT_EQ(dialog.ToolList()->GetItemText(0, 0), "5");
    // The two decimals come from env.decimals: 60 is shown as 60.00.
    EXPECT_EQ(dialog.ToolList()->GetItemText(0, 2), "60.00");
    EXPECT_EQ(dialog.ToolList()->GetItemText(0, 4), "rough");
    // Searching from -1 includes row 0, so this shows that initialising selected the first tool.
    // The candidate fields below belong to that selection.
    EXPECT_EQ(dialog.ToolList()->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 0);
    auto* third = static_cast<wxComboBox*>(dialog.FindWindow(1925));
    EXPECT_EQ(third->GetCount(), 2u);
    EXPECT_EQ(Text(&dialog, 1925), "12") << "two candidates: the third column starts with the first";
    // This field and the next show the second candidate, {15, 30, 2, H15}, with its 30 in two
    // decimals.
    EXPECT_EQ(Text(&dialog, 1023), "30.00");
    EXPECT_EQ(Text(&dialog, 1005), "H15");
    EXPECT_EQ(Text(&dialog, 1912), wxString(ToolString(1912) + L"(mm)"));
    EXPECT_TRUE(dialog.FindWindow(1897)->IsEnabled());

    // ChangeValue sends no text event, so the dialog takes the 5 only when the click on 1495 makes
    // it read the field.
    static_cast<wxTextCtrl*>(dialog.FindWindow(1844))->ChangeValue("5");
    Click(&dialog, 1495);
    EXPECT_EQ(Text(&dialog, 1022), "45.00");
    // Overwrites the candidate's 30. The pack written on apply has to carry the edited 31.5
    // together with the candidate's 15.
    static_cast<wxTextCtrl*>(dialog.FindWindow(1023))->ChangeValue("31.5");
    Click(&dialog, 1922);
    ASSERT_EQ(kernel.written.size(), 1u);
    EXPECT_EQ(PackIntSlot(kernel.written[0].second, 7), 15);
    EXPECT_DOUBLE_EQ(kernel.written[0].second.dValue[39], 31.5);
    ASSERT_EQ(informed.size(), 1u);
    // rfind with position 0 can match only at the start, so this checks that the message begins
    // with the tool's number and a blank line, whatever follows.
    EXPECT_EQ(informed[0].rfind(L"T5\r\n\r\n", 0), 0u);
    EXPECT_EQ(dialog.ToolList()->GetItemText(0, 3), "15");
    Click(&dialog, wxID_OK);
}

TEST_F(OptHolderWindows, EmptyKernelLeavesTheCandidateAreaDisabled) {
    // Has to be set before OnInitDialog, which is where the dialog reads the kernel.
    kernel.emptyKernel = true;
    COptHolder dialog(frame, env);
    dialog.OnInitDialog();
    EXPECT_FALSE(kernel.runaway);
    EXPECT_EQ(dialog.ToolList()->GetItemCount(), 0);
    // With no tool selected these controls have nothing to act on, while the ones in the next loop
    // stay usable.
    for (int id : {1927, 1924, 1925, 1921, 1922, 1923, 1022, 1844, 1495, 1897, 1086, 1900, 1901, 1906, 1920})
        EXPECT_FALSE(dialog.FindWindow(id)->IsEnabled()) << id;
    for (int id : {1739, 1025, 1475, 2229, 1893})
        EXPECT_TRUE(dialog.FindWindow(id)->IsEnabled()) << id;
    // OK still works with no tools and must not write any.
    Click(&dialog, wxID_OK);
    EXPECT_TRUE(kernel.written.empty());
}

TEST_F(OptHolderWindows, ReportSelectionEnablesByItsSwitchesAndHandsTheChoiceOn) {
    kernel.holders = {3, 8};
    COptHolderSelect select(frame, kernel);
    select.OnInitDialog();
    EXPECT_TRUE(static_cast<wxCheckBox*>(select.FindWindow(2191))->GetValue());
    auto* check = static_cast<wxCheckBox*>(select.FindWindow(2193));
    // Click does not flip the box, so its state is set here and the event then makes the dialog
    // read it.
    check->SetValue(true);
    Click(&select, 2193);
    // The same expression checks both sides: of these four controls 2197 must be enabled and the
    // other three disabled.
    for (int id : {2196, 2197, 2198, 2199})
        EXPECT_EQ(select.FindWindow(id)->IsEnabled(), id == 2197) << id;
    // Index 1 is the second of the holders {3, 8}, so slot 1 of the report info must carry the
    // holder's number 8 and not the index.
    static_cast<wxComboBox*>(select.FindWindow(2197))->SetSelection(1);
    Click(&select, wxID_OK);
    ASSERT_EQ(kernel.reportInfoSet.size(), 1u);
    EXPECT_EQ(kernel.reportInfoSet[0].bFlag[0], 1);
    EXPECT_EQ(kernel.reportInfoSet[0].bFlag[2], 1);
    EXPECT_EQ(PackIntSlot(kernel.reportInfoSet[0], 1), 8);
    // The report items are handed over by the same OK, although the test did not touch them.
    EXPECT_EQ(kernel.reportItemsSet.size(), 1u);
}

TEST_F(OptHolderWindows, ReportSelectionKeepsItsFirstItemChosen) {
    // Three report items, the first and the third chosen.
    const char16_t* names[3] = {u"Tool", u"Holder", u"Length"};
    // An item's place in the chosen list, or -1 when it is not chosen: {0, -1, 1} puts item 0
    // first and item 2 second, so Chosen() reads {0, 2}.
    const int orders[3] = {0, -1, 1};
    for (int i = 0; i < 3; ++i) {
        // Copies the letters without a terminator, so the name ends where the zeroed slot begins.
        std::char_traits<char16_t>::copy(PackTextSlot(kernel.reportItems, i), names[i],
                                         std::char_traits<char16_t>::length(names[i]));
        kernel.reportItems.lValue[8 + i] = orders[i];
        kernel.reportItems.bFlag[i] = 1;
    }
    kernel.reportItems.lValue[0] = kernel.reportItems.lValue[3] = kernel.reportItems.lValue[5] = 3;
    COptHolderSelect select(frame, kernel);
    select.OnInitDialog();
    CSelectItem* child = select.ItemSelection();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->Model().Chosen(), (std::vector<int>{0, 2}));
    // Neither move-back button takes the first item out of the chosen list.
    for (const int button : {CSelectItem::kBack, CSelectItem::kAllBack}) {
        // Choosing everything at the start of a pass gives both buttons the same full list {0, 1,
        // 2}, whatever the previous pass left.
        child->OnButton(CSelectItem::kChooseAll);
        EXPECT_EQ(child->Model().Chosen(), (std::vector<int>{0, 1, 2})) << button << ": kept in item order";
        // Selects the first row, so that the single move-back is aimed at the very item that must
        // stay.
        child->m_pChosen->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        child->OnButton(button);
        // Stops here on an empty list, because front() on an empty vector is undefined.
        ASSERT_FALSE(child->Model().Chosen().empty()) << button;
        EXPECT_EQ(child->Model().Chosen().front(), 0) << button;
    }
    // The last pass pressed kAllBack, which moved items 1 and 2 back and left only item 0.
    EXPECT_EQ(child->Model().Chosen(), (std::vector<int>{0}));
    Click(&select, wxID_OK);
    ASSERT_EQ(kernel.reportItemsSet.size(), 1u);
    // The same coding as on the way in: item 0 has place 0, and the two items moved back have -1.
    EXPECT_EQ(kernel.reportItemsSet[0].lValue[8], 0);
    EXPECT_EQ(kernel.reportItemsSet[0].lValue[9], -1);
    EXPECT_EQ(kernel.reportItemsSet[0].lValue[10], -1);
}

} // namespace
