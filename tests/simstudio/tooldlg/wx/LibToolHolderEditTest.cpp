// The holder-selection edit: the typed number and the mode go to the selection dialog, a choice is
// shown and told to the owner, Cancel changes nothing.
#include "simstudio/support/ToolkitSession.h"

#include "simstudio/tooldlg/wx/LibToolHolderEdit.h"

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <gtest/gtest.h>

#ifndef REQUIRE_TOOLKIT
// The browse edit is run with a replaced selector that records its arguments and gives a prepared
// answer, so no selection dialog appears. Presses of the button are made by calling OnBrowse
// directly.
#define REQUIRE_TOOLKIT()                                                                                    \
    if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no virtual display"
#endif

TEST(HolderBrowseEdit, ChoiceIsShownAndToldCancelChangesNothing) {
    REQUIRE_TOOLKIT();
    struct Call {
        long channel, current;
        int mode;
    };
    std::vector<Call> calls;
    std::optional<long> answer = 17;
    // Reads answer at the time of the call, so changing the variable later switches from a choice
    // to Cancel. The captured locals are the reason why the selector is removed at the end.
    SetHolderSelector([&](wxWindow*, long channel, long current, int mode) {
        calls.push_back({channel, current, mode});
        return answer;
    });
    auto* frame = new wxFrame(nullptr, wxID_ANY, "t");
    auto* edit = new CToolSelectHolderBrowseEdit(frame, 1025);
    edit->SetChannel(3);
    edit->SetMode(CToolSelectHolderBrowseEdit::kStdAttachments);
    std::vector<int> told;
    edit->SetChosenHandler([&](int id) { told.push_back(id); });

    // Without an enabled button the call must stop before it reaches the selector.
    edit->OnBrowse(); // the button is not enabled yet
    EXPECT_TRUE(calls.empty());
    edit->EnableBrowseButton(true);
    edit->Edit()->ChangeValue("abc");
    edit->OnBrowse();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].channel, 3);
    EXPECT_EQ(calls[0].current, 0); // no number: 0
    EXPECT_EQ(calls[0].mode, 0x20002);
    EXPECT_EQ(edit->Edit()->GetValue(), "17");
    EXPECT_EQ(told, std::vector<int>{1025});
    // The id given to the constructor belongs to the inner text control, so the owner finds that
    // one.
    EXPECT_EQ(frame->FindWindow(1025), edit->Edit());

    // An empty answer means Cancel: the selector is offered the 17 chosen before, and neither the
    // text nor the count of notifications changes.
    answer.reset();
    edit->OnBrowse();
    EXPECT_EQ(calls.back().current, 17);
    EXPECT_EQ(edit->Edit()->GetValue(), "17");
    EXPECT_EQ(told.size(), 1u);
    SetHolderSelector(nullptr);
    frame->Destroy();
}
