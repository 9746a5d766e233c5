// The main window's feed-optimisation commands on a virtual X display, over the real kernel: their
// enable rules by edition, Cancel leaving the kernel alone, and OK storing the sheet and asking for
// a reset when the kernel reports a change.
#include "MainWindowFixture.h"
#include "nckernel/GuiSettings.h"
#include "simstudio/settings/wx/LoadAnalysis.h"
#include "simstudio/settings/wx/OptimPropSheet.h"
#include "simstudio/settings/wx/OptimSetting.h"
#include "simstudio/shell/wx/MainFrameWnd.h"
#include "simstudio/shell/wx/SimstudioView.h"

#include <wx/checkbox.h>
#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/glcanvas.h>

#include <cstdint>
#include <cstdio>
#include <functional>

// Drives commands 33007 and 32997 through the window's own handlers, then compares what the kernel
// and the frame report. The edition is set in two separate places, the settings pages' environment
// and the frame's product mode, and the fixture sets both after the window is open. Sheet tests go
// through RunCommand, which plays the user inside the modal loop; results are read from setting
// group 10 and the frame's changed flag.
void SetMainWindowPageEdition(std::uint32_t edition);

namespace main_window_optim_test {

using simtest::ToolkitSession;

class MainWindowOptim : public simtest::MainWindowFixture<FakeKernel> {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        if (Unready()) return;
        ASSERT_TRUE(Open()->Created());
        SetMainWindowPageEdition(0x1);
        frame.SetProductMode(0x1);
    }
    void TearDown() override {
        // The page edition lives in a global environment that outlasts the fixture, so it is
        // cleared for the tests that follow.
        SetMainWindowPageEdition(0);
        MainWindowFixture::TearDown();
    }
    bool Enabled(int command) {
        wxUpdateUIEvent event(command);
        window->GetEventHandler()->ProcessEvent(event);
        return event.GetEnabled();
    }
    static int32_t KernelSwitches() {
        tagGUIPackParams pack{};
        ::guiGetSimSetting(10, &pack);
        return PackIntSlot(pack, 0);
    }
    // Runs the command; `act` gets the sheet once its modal loop runs and answers how it closes.
    int RunCommand(int command, const std::function<int(COptimPropSheet&)>& act) {
        int start = -1;
        // Queued before the command is sent, because OnCommand blocks in the sheet's modal loop
        // and that loop runs the callback. If no modal sheet is found, start stays -1.
        wxTheApp->CallAfter([&] {
            for (wxWindow* top : wxTopLevelWindows)
                if (auto* open = dynamic_cast<COptimPropSheet*>(top); open && open->IsModal()) {
                    start = open->GetStartPageId();
                    const int result = act(*open);
                    if (result == wxID_OK) {
                        // OK goes through the sheet's button handler so that its storing code
                        // runs; EndModal alone would only close it.
                        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
                        open->GetEventHandler()->ProcessEvent(ok);
                    } else {
                        open->EndModal(result);
                    }
                }
        });
        window->OnCommand(command);
        return start;
    }
};

TEST_F(MainWindowOptim, TheCommandsFollowTheEdition) {
    struct Case {
        uint32_t product;
        bool sheet, loadPage;
    };
    // Edition 0x8 tells the two rules apart: it enables 32997 but not 33007.
    for (const Case c : {Case{0x1, true, true}, Case{0x8, false, true}, Case{0x10, true, true}, Case{0x20, true, true},
                         Case{0x4, false, false}, Case{0x0, false, false}}) {
        frame.SetProductMode(c.product);
        EXPECT_EQ(Enabled(33007), c.sheet) << c.product;
        EXPECT_EQ(Enabled(32997), c.loadPage) << c.product;
    }
    // Back to an edition that enabled 33007 above, so only the busy bit can turn it off.
    frame.SetProductMode(0x1);
    frame.ChangeModeFlags(0, 0x10000); // busy
    EXPECT_FALSE(Enabled(33007));
}

TEST_F(MainWindowOptim, CancelLeavesTheKernelAndOkStoresTheSheet) {
    const int32_t before = KernelSwitches();
    // Bit 0x8 must start clear, or finding it set after OK would prove nothing.
    ASSERT_EQ(before & 0x8, 0);
    EXPECT_EQ(RunCommand(32997, [](COptimPropSheet& sheet) {
                  EXPECT_EQ(sheet.GetActivePage(), &sheet.LoadPage());
                  return wxID_CANCEL;
              }),
              582);
    EXPECT_EQ(KernelSwitches(), before);
    EXPECT_FALSE(frame.SettingsChanged());

    EXPECT_EQ(RunCommand(33007,
                         [](COptimPropSheet& sheet) {
                             auto* f = dynamic_cast<wxCheckBox*>(sheet.MainPage().FindWindow(1195));
                             // ASSERT_NE cannot be used in a lambda that returns a value, hence
                             // the explicit null check.
                             EXPECT_NE(f, nullptr);
                             if (f != nullptr) f->SetValue(true);
                             return wxID_OK;
                         }),
              0);
    EXPECT_EQ(KernelSwitches() & 0x8, 0x8);
    EXPECT_TRUE(frame.SettingsChanged());
}

} // namespace main_window_optim_test
