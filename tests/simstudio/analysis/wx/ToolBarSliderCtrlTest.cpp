// The slider on two tool bars of one frame: a user's change moves the other slider and reaches the
// frame once per change; the release sends the command once more.
#include "simstudio/support/ToolkitSession.h"

#include "simstudio/analysis/wx/ToolBarSliderCtrl.h"
#include "simstudio/uikit/wx/QxToolBarEx.h"

#include <wx/frame.h>

#include <memory>

namespace toolbar_slider_window_test {

TEST(ToolBarSliderWindow, TwoBarsShowOneSpeed) {
    if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no X display (Xvfb could not start)";
    auto* frame = new wxFrame(nullptr, wxID_ANY, "owner", wxDefaultPosition, wxSize(600, 200));
    int commands = 0;
    // The filter on the id keeps other menu commands of the frame out of the count, so the totals
    // below stand for the slider command alone.
    frame->Bind(wxEVT_MENU, [&](wxCommandEvent& e) {
        if (e.GetId() == CToolBarSliderButton::kAnimationCommand) ++commands;
    });
    // Each slider is given a reference to its button, so the buttons sit behind unique_ptr: when
    // the second one makes the vector grow, the first keeps its address.
    std::vector<std::unique_ptr<CToolBarSliderButton>> buttons;
    std::vector<CSliderCtrlEx*> sliders;
    for (int n = 0; n < 2; ++n) {
        auto* bar = new CQxToolBarEx;
        ASSERT_TRUE(bar->Create(frame, 477 + n));
        bar->SetControlFactory([&](CQxToolBarEx& on, int command) -> wxControl* {
            if (command != CToolBarSliderButton::kAnimationCommand) return nullptr;
            auto& button = buttons.emplace_back(std::make_unique<CToolBarSliderButton>(command, 100, 0x50000001));
            button->SetRange(0, 4);
            auto* slider = new CSliderCtrlEx(&on, *button);
            sliders.push_back(slider);
            return slider;
        });
        ASSERT_TRUE(bar->LoadToolBar(477));
    }
    frame->Show();
    ASSERT_EQ(sliders.size(), 2u);
    EXPECT_EQ(sliders[1]->GetMax(), 4);
    sliders[0]->SetValue(3);
    // The test calls the move handler itself after placing the first slider at 3. The second
    // slider must follow to 3 without sending a command of its own, so the count is 1 and not 2.
    sliders[0]->OnUserMove();
    EXPECT_EQ(sliders[1]->GetValue(), 3);
    EXPECT_EQ(commands, 1);
    EXPECT_EQ(CToolBarSliderButton::GetCurrentValue(), 3);
    // The release counts even on the slider that was only moved by the other one.
    sliders[1]->OnLeftUp();
    EXPECT_EQ(commands, 2);
    frame->Destroy();
    simtest::ToolkitSession::Settle();
    // Destroy on a frame is deferred, so Settle has to run first. The button objects are still
    // alive here: with the sliders gone, the shared value reads -1.
    EXPECT_EQ(CToolBarSliderButton::GetCurrentValue(), -1);
}

} // namespace toolbar_slider_window_test
