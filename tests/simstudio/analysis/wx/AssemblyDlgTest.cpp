// The assembly dialog's window over a small list kernel: the tree it fills, the selected item's
// edits, the context menu's items and greying, and the kernel's end when the window goes.
#include "simstudio/support/ToolkitSession.h"

#include "simstudio/analysis/wx/AssemblyAppendSample.h"
#include "simstudio/analysis/wx/AssemblyDlg.h"
#include "simstudio/analysis/wx/CalcDialogControls.h"

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include <string>
#include <vector>

namespace assembly_dlg_test {

using namespace assembly_ids;

// Holds the assembly list in memory and notes what the dialog tells it: the last selected index
// and how often the work was ended.
struct ListKernel : AssemblyCalls {
    struct Item {
        long kind;
        std::u16string name;
        double x, angle;
    };
    long guiInitAssem(tagGUIPackParams*) override { return 0; }
    void guiResetListAssem() override { cursor = 0; }
    // lValue[8] chooses the way of reading: -1 takes the next item and moves the cursor on, any
    // other value reads that index and leaves the cursor alone. Zero means there is no such item.
    long guiGetListAssem(tagGUIPackParams* pack) override {
        long index = pack->lValue[8];
        if (index == -1) {
            if (cursor >= items.size()) return 0;
            index = static_cast<long>(cursor++);
        }
        if (index < 0 || index >= static_cast<long>(items.size())) return 0;
        const Item& item = items[static_cast<std::size_t>(index)];
        pack->lValue[9] = item.kind;
        // Only the characters are copied, without a terminator, and an empty name copies nothing,
        // so the caller's text slot has to be cleared beforehand.
        std::copy(item.name.begin(), item.name.end(), pack->szText[0]);
        pack->dValueEx[0] = item.x;
        pack->dValue[0] = item.angle;
        return 1;
    }
    // Only a call with bFlag[0] at 1 counts as a selection; others leave the last index standing.
    void guiSelectedListAssem(tagGUIPackParams* pack) override {
        if (pack->bFlag[0] == 1) selected = pack->lValue[8];
    }
    long guiTermAssem() override {
        ++terms;
        return 0;
    }
    std::vector<Item> items;
    // Place of the next item in a sequential read; only guiResetListAssem sets it back, so a
    // second pass must reset first.
    std::size_t cursor = 0;
    long selected = -1;
    int terms = 0;
};

// Declines whatever the dialog asks of its surroundings, so no shape, file or add-in step can open
// a window during a test.
struct NoHost : AssemblyHost {
    void ShowMessageDialog() override {}
    bool RunShapeDialog(tagGUIPackParams&) override { return false; }
    bool ChooseWorkFile(std::wstring&) override { return false; }
    std::uint32_t TakeAddInSaveWord() override { return 0; }
    bool SaveFileByAddIn(const std::wstring&, std::wstring&) override { return false; }
    bool BatchMode() override { return false; }
    void RedrawViews() override {}
    std::wstring StartFolder() override { return L"/"; }
};

// Owns the parent frame, the list and the host. The dialogs are local to the tests and so are gone
// before the frame is destroyed.
class AssemblyWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip leaves SetUp at once with frame still null. TearDown runs all the same, which
        // is why it tests the pointer first.
        if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no X display (Xvfb could not start)";
        frame = new wxFrame(nullptr, wxID_ANY, "owner");
        frame->Show();
        // The two items differ where the dialog does: the first has no name and an angle that
        // cannot be edited, the second has a name, a negative x and an angle of 45.
        kernel.items = {{0x2103, u"", 5, 0}, {0x2E80, u"Clamp", -7.5, 45}};
    }
    void TearDown() override {
        if (!frame) return;
        frame->Destroy();
        // Destroy only queues a top-level window for deletion, so pending events are run before
        // the next test starts.
        simtest::ToolkitSession::Settle();
    }
    wxFrame* frame = nullptr;
    ListKernel kernel;
    NoHost host;
};

TEST_F(AssemblyWindow, TreeEditsAndMenuFollowTheList) {
    {
        // The inner block ends the dialog's life before the last check of the test, which looks at
        // what its destruction did.
        CAssem dialog(frame, kernel, host, 2, 3);
        ASSERT_TRUE(dialog.OnInitDialog());
        EXPECT_EQ(dialog.GetTitle(), CalcText(20489));
        ASSERT_EQ(dialog.m_rows.size(), 2u);
        // The text is made of the caption with the row's number counted from 1, the name and the
        // kind, joined by slashes.
        EXPECT_EQ(dialog.m_pTree->GetItemText(dialog.m_rows[1]), CalcText(20325) + "2 / Clamp / STL");
        EXPECT_EQ(dialog.m_pTree->GetSelection(), dialog.m_rows[0]);
        EXPECT_FALSE(dialog.FindWindow(kAngle)->IsEnabled());
        // Opening selects the first row and reports it to the kernel as well; without that report
        // selected would still be -1.
        EXPECT_EQ(kernel.selected, 0);

        // Selecting in the tree must do two things: tell the kernel the index and load the item's
        // values into the edit fields.
        dialog.m_pTree->SelectItem(dialog.m_rows[1]);
        EXPECT_EQ(kernel.selected, 1);
        EXPECT_EQ(static_cast<wxTextCtrl*>(dialog.FindWindow(kX))->GetValue(), "-7.500");
        EXPECT_EQ(static_cast<wxTextCtrl*>(dialog.FindWindow(kAngle))->GetValue(), "45.000");
        EXPECT_TRUE(dialog.FindWindow(kAngle)->IsEnabled());

        std::unique_ptr<wxMenu> menu = dialog.CreateContextMenu(false);
        // Menu items carry the command number less kMenuIdOffset, so each lookup has to subtract
        // it.
        ASSERT_NE(menu->FindItem(kCmdPaste - CAssem::kMenuIdOffset), nullptr);
        // Nothing has been copied yet, so Paste is there but greyed.
        EXPECT_FALSE(menu->IsEnabled(kCmdPaste - CAssem::kMenuIdOffset));
        EXPECT_TRUE(menu->IsEnabled(kCmdCopy - CAssem::kMenuIdOffset));
        EXPECT_EQ(menu->FindItem(kCmdFourJigs - CAssem::kMenuIdOffset), nullptr);
        dialog.OnCommand(kCmdCopy);
        // The greying is settled when a menu is built, so a new one is needed to see the effect of
        // the copy.
        menu = dialog.CreateContextMenu(true);
        EXPECT_TRUE(menu->IsEnabled(kCmdPaste - CAssem::kMenuIdOffset));
        // The four-jigs item appears only when the menu is asked for with true, as the lookup on
        // the first menu shows.
        EXPECT_NE(menu->FindItem(kCmdFourJigs - CAssem::kMenuIdOffset), nullptr);
        dialog.OnCancelButton();
        // Cancel alone does not end the kernel's work; the count rises once the dialog object is
        // destroyed.
        EXPECT_EQ(kernel.terms, 0);
    }
    // The kernel's assembly work ends with the window.
    EXPECT_EQ(kernel.terms, 1);
}

// The same menu request that offers the four-jigs item in mode 2 must leave it out in mode 1.
TEST_F(AssemblyWindow, ModeOneOffersNoFourJigs) {
    CAssem dialog(frame, kernel, host, 1);
    ASSERT_TRUE(dialog.OnInitDialog());
    EXPECT_EQ(dialog.GetTitle(), CalcText(599));
    // An item without a name has only two parts, with no empty place between the slashes, and mode
    // 1 uses another caption.
    EXPECT_EQ(dialog.m_pTree->GetItemText(dialog.m_rows[0]), CalcText(1274) + "1 / " + CalcText(20155));
    EXPECT_EQ(dialog.CreateContextMenu(true)->FindItem(kCmdFourJigs - CAssem::kMenuIdOffset), nullptr);
}

} // namespace assembly_dlg_test

namespace assembly_dlg_test {

// Runs the exchange in both directions: OnInitDialog fills the fields from the strings,
// TransferDataFromWindow brings number and name back.
TEST(AppendSampleWindow, ShowsTheThreeFieldsAndReadsBackNumberAndName) {
    if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no X display (Xvfb could not start)";
    auto* owner = new wxFrame(nullptr, wxID_ANY, "owner");
    {
        CAppendSample dialog(owner);
        dialog.m_strNumber = "3";
        dialog.m_strShapeName = "Vice";
        ASSERT_TRUE(dialog.OnInitDialog());
        EXPECT_EQ(dialog.GetTitle(), CalcText(568));
        EXPECT_EQ(dialog.m_pShapeName->GetValue(), "Vice");
        dialog.m_pNumber->ChangeValue("4");
        // Longer than the limit on purpose: ChangeValue lets all 80 characters in, and the cut
        // shows in the string read back.
        dialog.m_pName->ChangeValue(wxString('n', 80));
        dialog.m_pShapeName->ChangeValue("changed");
        ASSERT_TRUE(dialog.TransferDataFromWindow());
        EXPECT_EQ(dialog.m_strNumber, "4");
        EXPECT_EQ(dialog.m_strName.length(), CAppendSample::kNameLimit);
        // The shape's name is shown only.
        EXPECT_EQ(dialog.m_strShapeName, "Vice");
    }
    // The dialog is a local object and a child of this frame. It must be gone first, since a
    // window deletes its children when it is destroyed.
    owner->Destroy();
    simtest::ToolkitSession::Settle();
}

} // namespace assembly_dlg_test
