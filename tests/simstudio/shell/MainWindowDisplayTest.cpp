// The main window's views and display commands on a virtual X display over the real kernel's views:
// a view that takes no plane from the last run is fitted to the works the project brought; the
// display switches, the tool-path commands and the render options are reached from the menu.
#include "MainWindowFixture.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/workactions/WorkJigExtents.h"
#include "simstudio/shell/wx/ChildFrame.h"
#include "simstudio/shell/wx/MainFrameWnd.h"
#include "simstudio/shell/wx/SimstudioView.h"
#include "simstudiores/ToolBarsMenus.h"

#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/glcanvas.h>
#include <wx/menu.h>

#include <cstdio>

namespace main_window_display_test {

using simtest::ToolkitSession;

class MainWindowDisplay : public simtest::MainWindowFixture<FakeKernel> {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        if (Unready()) return;
        ClearSceneExtent();
        ASSERT_TRUE(Open()->Created());
    }
    void TearDown() override {
        CloseWindow();
        ClearSceneExtent();
        MainWindowFixture::TearDown();
    }
    QxViewCtx* FirstKernelView() const {
        if (window->ViewFrames().Entries().empty()) return nullptr;
        return GetKernelView(static_cast<int>(window->ViewFrames().Entries()[0].frame->ViewIndex()));
    }

};

// The first view is made with the window, before any project; the project's works (here a scene
// box away from the origin) come later. At the end of the start-up a first run, which has no saved
// view placements, finds the view centred on the works and sized to them.
TEST_F(MainWindowDisplay, AtTheEndOfTheStartUpTheFirstViewShowsTheProjectsWorks) {
    window->OpenNewView(); // as the program's start does
    ToolkitSession::Settle();
    QxViewCtx* view = FirstKernelView();
    ASSERT_NE(view, nullptr);
    const double lo[3] = {200, 100, 0}, hi[3] = {500, 160, 40};
    WidenSceneExtent(lo, hi);
    ASSERT_TRUE(window->SavedPlacements().empty());
    window->ApplySavedPlacements();
    ToolkitSession::Settle();
    ASSERT_EQ(FirstKernelView(), view);
    EXPECT_NEAR(view->rotateCentre[0], 350.0, 1e-6);
    EXPECT_NEAR(view->rotateCentre[1], 130.0, 1e-6);
    EXPECT_NEAR(view->rotateCentre[2], 20.0, 1e-6);
    // The picture's width holds the works' 300 with the fit's margin.
    EXPECT_GT(view->currentBox[3] - view->currentBox[0], 300.0);
}

// Each command has a labelled item in the window's menu, a switch shows a check mark, and the item's
// menu event runs the command: the frame sends the group-5 bit or the render options, or every view
// takes the tool-path bit.
TEST_F(MainWindowDisplay, DisplaySwitchesToolPathAndRenderCommandsRunFromTheMenu) {
    window->OpenNewView();
    ToolkitSession::Settle();
    ASSERT_EQ(window->ViewFrames().Entries().size(), 1u);
    CSimstudioView* view = window->ViewFrames().Entries()[0].frame->GetView();
    ASSERT_NE(view, nullptr);
    wxMenuBar* bar = window->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    const auto item = [&](int command) -> wxMenuItem* {
        wxMenuItem* found = bar->FindItem(CMainFrameWnd::MenuItemOfCommand(command));
        EXPECT_NE(found, nullptr) << command << " has no menu item";
        if (found) {
            EXPECT_EQ(found->GetItemLabelText().ToStdString(), simstudiores::CommandTip(command));
        }
        return found;
    };
    const auto choose = [&](int command) {
        wxCommandEvent event(wxEVT_MENU, CMainFrameWnd::MenuItemOfCommand(command));
        event.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(event);
    };

    const struct {
        int command;
        std::uint32_t bit;
    } switches[] = {{33220, 0x2},   {32923, 0x4},   {33221, 0x8},    {32971, 0x200},
                    {32973, 0x100}, {32972, 0x400}, {33209, 0x8000}, {33211, 0x10000}};
    for (const auto& s : switches) {
        SCOPED_TRACE(s.command);
        wxMenuItem* entry = item(s.command);
        if (entry) {
            EXPECT_TRUE(entry->IsCheckable());
        }
        const std::size_t before = kernel.group5Sends.size();
        const std::uint32_t word = frame.Group5Word();
        choose(s.command);
        ASSERT_EQ(kernel.group5Sends.size(), before + 1);
        EXPECT_EQ(kernel.group5Sends.back().second, s.bit);
        EXPECT_EQ(frame.Group5Word(), word ^ s.bit);
    }

    // "No tool" shares its id with an item of the work selector's popup: it still reaches the frame.
    item(33219);
    choose(33219);
    ASSERT_FALSE(kernel.group5Sends.empty());
    EXPECT_EQ(kernel.group5Sends.back().second, 0x7Eu);
    EXPECT_EQ(frame.Group5Word() & 0x70u, 0x40u);

    const struct {
        int command;
        long bits;
    } render[] = {{33226, 0x8}, {33227, 0x8 | 0x2}, {33228, 0x8 | 0x2 | 0x10}, {33229, 0x8 | 0x2 | 0x10 | 0x20}};
    for (const auto& r : render) {
        SCOPED_TRACE(r.command);
        item(r.command);
        choose(r.command);
        ASSERT_FALSE(kernel.renderOptions.empty());
        EXPECT_EQ(kernel.renderOptions.back(), r.bits);
    }

    const struct {
        int command;
        std::uint32_t shown;
    } paths[] = {{33234, 0x20}, {33233, 0x0}, {33231, 0x40}, {33232, 0x60}};
    view->SetDisplayBits(0x60, true);
    for (const auto& p : paths) {
        SCOPED_TRACE(p.command);
        item(p.command);
        choose(p.command);
        EXPECT_EQ(view->DisplayWord() & 0x60u, p.shown);
        EXPECT_EQ(FirstKernelView()->toolPathShow & 0x60, static_cast<int>(p.shown));
    }

    for (const int colouring : {32861, 32862}) {
        wxMenuItem* entry = item(colouring);
        if (entry) {
            EXPECT_TRUE(entry->IsCheckable());
        }
    }
    choose(32862);
    EXPECT_EQ(kernel.lineColorMode, 2);
    for (int capture = 33249; capture <= 33254; ++capture)
        item(capture);
}

} // namespace main_window_display_test
