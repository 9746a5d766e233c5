// The measuring ruler's window: its grid rows and presets from the kernel's record, grid edits that
// reach the kernel with their row's mask, the placement menu and the close during a pick.
#include "simstudio/support/ToolkitSession.h"

#include "simstudio/analysis/wx/RulerWnd.h"
#include "simstudio/uikit/wx/QxPropertyGrid.h"

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/tglbtn.h>

#include <cstring>
#include <string>
#include <vector>

namespace ruler_wnd_test {

using namespace ruler_ids;

// Shows the ruler window on a kernel that hands out one prepared record and keeps a copy of each
// record sent back. The record is filled before Create, whose rows and preset buttons have to
// reflect it. Edits then go in through the property grid, as if typed, or through OnCommand, and
// the tests look at the mask and values that arrive in `sent`. The host keeps the pick words and
// the mode bits, which show whether a pick that was started is also ended on closing.
struct Kernel : RulerCalls {
    // Zeroing by memset requires the record to be plain data; a member with a constructor would be
    // overwritten.
    Kernel() { std::memset(&state, 0, sizeof state); }
    long guiInitRuler() override { return 0; }
    long guiGetRulerInfo(tagGUIPackParams* pack) override {
        *pack = state;
        return 0;
    }
    long guiSetRulerInfo(tagGUIPackParams* pack) override {
        // Stored by value, so changes that the window makes to its pack later do not alter what
        // was recorded.
        sent.push_back(*pack);
        return 0;
    }
    long guiTermRuler() override {
        ++terms;
        return 0;
    }
    tagGUIPackParams state;
    std::vector<tagGUIPackParams> sent;
    int terms = 0;
};

struct Host : RulerHost {
    void RedrawViews() override {}
    void SetPickMode(std::uint32_t word, int) override { pick.push_back(word); }
    // Clears first and sets afterwards, so a bit named in both arguments ends up set.
    void ChangeModeFlags(std::uint32_t clear, std::uint32_t set) override { mode = (mode & ~clear) | set; }
    long ActiveViewNumber() override { return -1; }
    bool SelectWorkCoord(qxpos&) override { return false; }
    bool SelectWorkPosition(qxpos&) override { return false; }
    void RulerClosed() override { closed = true; }
    std::vector<std::uint32_t> pick;
    // Starts with the ruler's bit set, as if the mode were already on, so that a final value of 0
    // proves that closing cleared it.
    std::uint32_t mode = kRulerModeBit;
    bool closed = false;
};

class RulerWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no X display (Xvfb could not start)";
        frame = new wxFrame(nullptr, wxID_ANY, "owner");
        frame->Show();
    }
    void TearDown() override {
        if (!frame) return;
        frame->Destroy();
        simtest::ToolkitSession::Settle();
    }
    wxFrame* frame = nullptr;
    Kernel kernel;
    Host host;
};

TEST_F(RulerWindow, RowsFollowTheRecordAndEditsReachTheKernel) {
    // The fraction shows that the row truncates: 12.7 appears as "12", where rounding would give
    // 13.
    kernel.state.dValue[1] = 12.7;
    kernel.state.dValueEx[5] = 1;
    kernel.state.lValue[8] = 1;
    kernel.state.lValue[10] = 1;
    auto* ruler = new CRuler(frame, kernel, host);
    ASSERT_EQ(ruler->Create(), 1);
    EXPECT_TRUE(static_cast<wxToggleButton*>(ruler->m_buttons[kPresetPolar])->GetValue());
    EXPECT_FALSE(static_cast<wxToggleButton*>(ruler->m_buttons[kPresetRect])->GetValue());
    EXPECT_EQ(ruler->RowText(RulerRow::kMajor), L"12");
    EXPECT_EQ(ruler->StepText(), L"10.0");

    // ChangePropertyValue acts like an edit by the user and sends the grid's change event; merely
    // setting the value would not reach the kernel.
    ruler->m_pGrid->ChangePropertyValue(ruler->m_rows[RulerRow::kMinor], wxVariant(3L));
    // The row's own mask first; its value list may follow with a mask that reads nothing.
    ASSERT_FALSE(kernel.sent.empty());
    EXPECT_EQ(kernel.sent[0].bFlag[0], kRulerSteps);
    EXPECT_EQ(kernel.sent[0].dValue[0], 3.0);
    // The untouched major step is sent along as 12.0, the row's whole number, and no longer as the
    // 12.7 of the record.
    EXPECT_EQ(kernel.sent[0].dValue[1], 12.0);
    // Emptied so that sent[0] is again the first record of the next edit.
    kernel.sent.clear();
    ruler->m_pGrid->ChangePropertyValue(ruler->m_rows[RulerRow::kY], wxVariant(-4.5));
    ASSERT_FALSE(kernel.sent.empty());
    EXPECT_EQ(kernel.sent[0].bFlag[0], kRulerPlacement);
    EXPECT_EQ(kernel.sent[0].dValueEx[1], -4.5);
    // Changing Y sends the whole placement, so the direction value loaded at the start must come
    // along unchanged.
    EXPECT_EQ(kernel.sent[0].dValueEx[5], 1.0);

    // A preset clicked becomes the only one checked.
    static_cast<wxToggleButton*>(ruler->m_buttons[kPresetRect])->SetValue(true);
    // The button was set from code, which sends no event, so the command is passed on by hand.
    ruler->OnCommand(kPresetRect);
    EXPECT_FALSE(static_cast<wxToggleButton*>(ruler->m_buttons[kPresetPolar])->GetValue());
    EXPECT_EQ(kernel.sent.back().bFlag[0], kRulerStyles);
    EXPECT_EQ(kernel.sent.back().lValue[8], 0);

    std::unique_ptr<wxMenu> menu = ruler->CreatePlacementMenu();
    // Menu entries carry the command number less a fixed offset, which has to be taken off before
    // looking one up.
    for (int command : {kCmdOrigin, kCmdWorkCoord, kCmdWorkPos, kCmdDirZ, kCmdDirY, kCmdDirX})
        EXPECT_NE(menu->FindItem(command - CRuler::kMenuIdOffset), nullptr) << command;
    ruler->OnCommand(kCmdDirY);
    EXPECT_EQ(kernel.sent.back().dValueEx[4], 1.0);
    // The new direction replaces the old one: slot 4 becomes 1 and the 1 loaded into slot 5 goes
    // back to 0.
    EXPECT_EQ(kernel.sent.back().dValueEx[5], 0.0);

    ruler->OnCancel();
    simtest::ToolkitSession::Settle();
    EXPECT_EQ(kernel.terms, 1);
}

TEST_F(RulerWindow, ClosingWhilePickingEndsThePick) {
    auto* ruler = new CRuler(frame, kernel, host);
    ASSERT_EQ(ruler->Create(), 1);
    static_cast<wxToggleButton*>(ruler->m_buttons[kPick])->SetValue(true);
    ruler->OnCommand(kPick);
    ASSERT_EQ(host.pick.back(), kRulerPickBit);
    ruler->OnCancel();
    // Checked before Settle: the pick, the mode bit and the host's notice have to be dealt with
    // inside OnCancel itself, while the kernel's release is read only after the events have run.
    EXPECT_EQ(host.pick.back(), 0u);
    EXPECT_EQ(host.mode, 0u);
    EXPECT_TRUE(host.closed);
    simtest::ToolkitSession::Settle();
    EXPECT_EQ(kernel.terms, 1);
}

} // namespace ruler_wnd_test
