// The offset dialogs' windows over a faked kernel: the controls the kinds have, the number edit's
// limit, the tip picture, apply by button and by Enter, and message 11040 to the parent.
#include "simstudio/support/ToolkitSession.h"
#include "simstudio/tooldlg/ToolOffsetFakes.h"

#include "simstudio/tooldlg/wx/ToolOffsetDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>

#include <cstring>
#include <memory>

namespace {

using namespace offsetfake;

// Opens one offset dialog at a time over a fake kernel and records what leaves it: the kernel's
// packs, the message to the parent, the continuous flag and the count of list changes.
class ToolOffsetDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no X display (Xvfb could not start)";
        frame = new wxFrame(nullptr, wxID_ANY, "owner", wxDefaultPosition, wxSize(400, 300));
        // Each message is kept as a pair of the stored number and the extra long that came with
        // it.
        frame->Bind(EVT_TOOL_OFFSET_STORED, [this](wxCommandEvent& e) {
            stored.push_back({e.GetInt(), e.GetExtraLong()});
        });
        frame->Show();
    }
    void TearDown() override {
        // The dialog goes before the frame. As a child window it would otherwise be deleted along
        // with its parent, and the unique_ptr would delete it a second time.
        dialog.reset();
        // The frame is null when SetUp skipped the test.
        if (!frame) return;
        frame->Destroy();
        simtest::ToolkitSession::Settle();
    }
    // Number mode 1 lets the user type the number, 0 fixes it. A second call destroys the dialog
    // of the first, so a reference returned earlier must not be used after it.
    CToolOffsetDlg& Open(ToolOffsetKind kind, int numberMode, bool withParent = true) {
        ToolOffsetEnv env;
        env.kernel = &kernel;
        env.toolNotCont = [this] { return toolNotCont; };
        // The flag is the reverse of the check box: 0 means continuous input is on, 1 means it is
        // off.
        env.saveToolNotCont = [this](std::int16_t f) { toolNotCont = f; };
        env.setToolListModified = [this] { ++modified; };
        dialog = std::make_unique<CToolOffsetDlg>(kind, 1, numberMode, withParent ? frame : nullptr, env);
        return *dialog;
    }
    // Sends the event straight to the dialog's handler, so the dialog need not be shown for a
    // click to work.
    void Click(int id) {
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(dialog->FindWindow(id));
        dialog->GetEventHandler()->ProcessEvent(event);
    }

    FakeOffsetKernel kernel;
    std::int16_t toolNotCont = 0;
    int modified = 0;
    std::vector<std::pair<int, long>> stored;
    wxFrame* frame = nullptr;
    std::unique_ptr<CToolOffsetDlg> dialog;
};

TEST_F(ToolOffsetDlgTest, ADOffsetAppliedByTheButtonReachesKernelAndParent) {
    CToolOffsetDlg& d = Open(ToolOffsetKind::kD, 1);
    ASSERT_TRUE(d.CreateDialog());
    EXPECT_NE(d.ValueCombo(0), nullptr);
    EXPECT_EQ(d.ValueCombo(0)->GetId(), CToolOffsetDlg::kValueCombo);
    EXPECT_EQ(d.ValueCombo(0)->GetValue(), "0.0000"); // the program's number format
    EXPECT_EQ(d.TipCombo(), nullptr);
    EXPECT_TRUE(d.ContinuousBox()->GetValue());
    EXPECT_TRUE(d.ContinuousBox()->IsShown());
    d.NumberEdit()->ChangeValue("42");
    d.ValueCombo(0)->ChangeValue("3.5");
    Click(CToolOffsetDlg::kApplyButton);
    // One apply sends two packs to the kernel, so the counts in these tests go up by two for each
    // store.
    ASSERT_EQ(kernel.packs.size(), 2u);
    EXPECT_EQ(kernel.packs[0].dValue[37], 3.5);
    EXPECT_EQ(stored, (std::vector<std::pair<int, long>>{{42, 0x8000000L}}));
    // The change is counted once for the store, not once for each pack.
    EXPECT_EQ(modified, 1);
    EXPECT_FALSE(d.Ended()) << "continuous input keeps the dialog open";
    EXPECT_TRUE(d.GetTitle().Contains(" / 42"));
    Click(CToolOffsetDlg::kCloseButton);
    EXPECT_TRUE(d.Ended());
}

TEST_F(ToolOffsetDlgTest, ThePDialogsTipListPictureAndValues) {
    CToolOffsetDlg& d = Open(ToolOffsetKind::kP, 1);
    // The tip is set in the model before CreateDialog, which fills the combo from it; the
    // selection checked below comes from here.
    d.Model().SetTip(2);
    ASSERT_TRUE(d.CreateDialog());
    ASSERT_NE(d.TipCombo(), nullptr);
    EXPECT_EQ(d.TipCombo()->GetCount(), 10u);
    EXPECT_EQ(d.TipCombo()->GetSelection(), 2);
    for (int i = 0; i < 8; ++i) {
        ASSERT_NE(d.ValueCombo(i), nullptr) << i;
        EXPECT_EQ(d.ValueCombo(i)->GetId(), CToolOffsetDlg::kFirstPValue + i);
    }
    // SetSelection sends no event, so the choice has to be announced by hand for the model and the
    // picture to follow.
    d.TipCombo()->SetSelection(7);
    wxCommandEvent choose(wxEVT_COMBOBOX, CToolOffsetDlg::kTipCombo);
    choose.SetEventObject(d.TipCombo());
    d.TipCombo()->GetEventHandler()->ProcessEvent(choose);
    EXPECT_EQ(d.Model().Tip(), 7);
    // The picture shows the chosen tip: its image differs from tip 2's.
    const wxImage shown = d.TipPictureCtrl()->GetBitmap().ConvertToImage();
    // The pictures are 48 by 48 pixels with three bytes each. Comparing 7 with 2 as well proves
    // that the first match means something: equal pictures would pass it for the wrong tip.
    const wxImage seven = ToolTipPicture(7).ConvertToImage(), two = ToolTipPicture(2).ConvertToImage();
    ASSERT_TRUE(shown.IsOk());
    EXPECT_EQ(std::memcmp(shown.GetData(), seven.GetData(), 3u * 48 * 48), 0);
    EXPECT_NE(std::memcmp(seven.GetData(), two.GetData(), 3u * 48 * 48), 0);
    d.NumberEdit()->ChangeValue("512");
    d.ValueCombo(7)->ChangeValue("0.1");
    Click(CToolOffsetDlg::kApplyButton);
    ASSERT_FALSE(kernel.packs.empty());
    EXPECT_EQ(PackIntSlot(kernel.packs[0], 19), 7);
    float v = 0;
    // The int slot holds the bits of a float, so they are copied, not converted. The value comes
    // back as exactly 0.1f, which is not the double 0.1.
    std::memcpy(&v, &PackIntSlot(kernel.packs[0], 48), sizeof v);
    EXPECT_EQ(v, 0.1f);
}

TEST_F(ToolOffsetDlgTest, TheNumberEditTakesFourCharactersForDAndHAndThreeForP) {
    const struct {
        ToolOffsetKind kind;
        std::size_t chars;
    } cases[] = {{ToolOffsetKind::kD, 4}, {ToolOffsetKind::kH, 4}, {ToolOffsetKind::kP, 3}};
    // Six digits are offered for each kind, more than either limit: D and H keep four of them, P
    // keeps three.
    for (const auto& c : cases) {
        CToolOffsetDlg& d = Open(c.kind, 1);
        ASSERT_TRUE(d.CreateDialog());
        d.Show();
        // The dialog is shown and the edit focused first, because the digits are to go in as
        // typing does and not as one set text.
        d.NumberEdit()->SetFocus();
        d.NumberEdit()->SetValue("");
        // Typed one character at a time: the edit takes no more than its limit.
        for (const char* digit : {"1", "2", "3", "4", "5", "6"})
            d.NumberEdit()->WriteText(digit);
        EXPECT_EQ(d.NumberEdit()->GetValue().size(), c.chars) << static_cast<int>(c.kind);
        d.Hide();
        dialog.reset();
    }
}

TEST_F(ToolOffsetDlgTest, FixedNumberWithContinuousOnTheButtonClosesTheEnterKeyDoesNot) {
    // Continuous input is on, yet the apply button below closes the dialog, because the number is
    // fixed and there is no next one to enter.
    toolNotCont = 0;
    CToolOffsetDlg& d = Open(ToolOffsetKind::kH, 0, false);
    d.Model().SetNumber(8);
    ASSERT_TRUE(d.CreateDialog());
    EXPECT_EQ(d.GetTitle(), "H8");
    EXPECT_FALSE(d.NumberEdit()->IsEditable());
    EXPECT_FALSE(d.ContinuousBox()->IsShown());
    // Enter stores just as the button does, hence the two packs, but leaves the dialog open.
    d.PressEnter();
    EXPECT_EQ(kernel.packs.size(), 2u);
    EXPECT_FALSE(d.Ended());
    Click(CToolOffsetDlg::kApplyButton);
    EXPECT_EQ(kernel.packs.size(), 4u);
    EXPECT_TRUE(d.Ended());
    // No parent: no message, but the lists are marked changed.
    EXPECT_TRUE(stored.empty());
    // Two stores, one by Enter and one by the button.
    EXPECT_EQ(modified, 2);
}

TEST_F(ToolOffsetDlgTest, AnOutOfRangeNumberShowsTheErrorAndTheContinuousBoxWritesTheFlag) {
    CToolOffsetDlg& d = Open(ToolOffsetKind::kD, 1);
    std::vector<std::wstring> boxes;
    // Collects the message texts in place of a box that would wait for an answer, and answers
    // false.
    d.SetBoxHandler([&boxes](const std::wstring& text, bool) {
        boxes.push_back(text);
        return false;
    });
    ASSERT_TRUE(d.CreateDialog());
    d.NumberEdit()->ChangeValue("0");
    Click(CToolOffsetDlg::kApplyButton);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(L"[1 - 9999]"), std::wstring::npos);
    // The range is checked before anything is sent, so a refused number leaves no call in the
    // kernel.
    EXPECT_TRUE(kernel.calls.empty());
    // SetValue sends no event; the flag is written only when the check box event below arrives.
    d.ContinuousBox()->SetValue(false);
    wxCommandEvent toggle(wxEVT_CHECKBOX, CToolOffsetDlg::kContinuousCheck);
    toggle.SetEventObject(d.ContinuousBox());
    d.ContinuousBox()->GetEventHandler()->ProcessEvent(toggle);
    EXPECT_EQ(toolNotCont, 1);
}

TEST_F(ToolOffsetDlgTest, AMissingOffsetOpensNoDialog) {
    ToolOffsetEnv env;
    env.kernel = &kernel;
    // The fake kernel has been given no offset 5. The answer is 2, and no call is recorded.
    EXPECT_EQ(OpenToolOffsetDialog(ToolOffsetKind::kD, 0, 0, frame, true, 5, env), 2);
    EXPECT_TRUE(kernel.calls.empty());
}

} // namespace
