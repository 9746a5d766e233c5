// The main window on a virtual X display: its bars and status panes, messages posted from other
// threads reaching the frame on the UI thread, the frame's timers on the toolkit's timers, the views
// it opens with their kernel views, the layouts of the tile command and the views' end at close.
// Skips without Xvfb or a GL visual.
#include "MainWindowFixture.h"
#include "nckernel/GuiInactive.h"
#include "nckernel/GuiMessages.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/GuiSettings.h"
#include "nckernel/guiapi/ToolChannelParams.h"
#include "nckernel/NcDataManager.h"
#include "simstudio/shell/AboutBox.h"
#include "simstudio/shell/SplashWnd.h"
#include "simstudio/shell/wx/AboutDlg.h"
#include "simstudio/shell/wx/SplashWndWx.h"
#include "simstudiores/StringTable.h"
#include "simstudio/settings/wx/ColorSetting.h"
#include "simstudio/settings/wx/CutColorSetting.h"
#include "simstudio/settings/wx/ShowSetting.h"
#include "simstudio/settings/wx/SimSetting.h"
#include "simstudio/settings/wx/SimSettingsPropSheet.h"
#include "simstudio/nceditor/NcBuffer.h"
#include "simstudio/nceditor/NcEditorFrame.h"
#include "simstudio/nceditor/wx/MdbgVarWnd.h"
#include "simstudio/nceditor/wx/MdbgWatchWnd.h"
#include "simstudio/nceditor/wx/MdbgWnd.h"
#include "simstudio/nceditor/wx/MdbgRecorder.h"
#include "simstudio/nceditor/wx/NcCodeList.h"
#include "nckernel/GuiMacroDebug.h"
#include "simstudio/nceditor/wx/NcFrame.h"
#include "simstudio/nceditor/wx/NcPgnoWnd.h"
#include "simstudio/nceditor/wx/NcStatManager.h"
#include "simstudio/nceditor/wx/NcStatWndWx.h"
#include "simstudio/nceditor/wx/NcPrintFrame.h"
#include "simstudio/nceditor/wx/NcPrintWx.h"
#include "simstudio/nceditor/NcPrint.h"
#include "simstudio/nceditor/NcPrintFrameModel.h"
#include "simstudio/settings/EnvValues.h"
#include "simstudio/uikit/wx/QxFileDialog.h"
#include "simstudio/shell/wx/GatherUserSystemDataDlg.h"
#include "simstudiores/ToolBarsMenus.h"
#include "nckernel/GuiPostures.h"
#include "simstudio/shell/UserViewCombo.h"

#include <wx/combobox.h>
#include "simstudio/analysis/wx/RulerWnd.h"
#include "simstudio/analysis/wx/DxfDisplayDlg.h"
#include "simstudio/analysis/wx/AssemblyDlg.h"
#include "simstudio/workui/wx/ShapeChoiceDlg.h"
#include "simstudio/workui/wx/WCoordSelect.h"
#include "simstudio/workui/wx/WorkPosDlg.h"
#include <wx/app.h>
#include <wx/cmndata.h>
#include <wx/dcps.h>
#include "simstudio/nceditor/wx/NcView.h"
#include "simstudio/shell/wx/PickWnd.h"
#include "simstudio/analysis/wx/HoleReportDialog.h"
#include "nckernel/nctext/NcMessageList.h"
#include "simstudio/shell/ShellMessages.h"
#include "simstudio/batch/QxBatch.h"
#include "simstudio/batch/wx/BatchWnd.h"
#include "simstudio/shell/wx/CoordWatch.h"
#include "simstudio/shell/wx/WorkRecorderWnd.h"
#include "simstudio/tooldlg/ToolDialogLaunch.h"
#include "simstudio/tooldlg/ToolListOpen.h"
#include "simstudio/tooldlg/ToolMillCalls.h"
#include "simstudio/tooldlg/wx/ToolPathWnd.h"
#include "simstudio/tooldlg/wx/ToolListWnd.h"
#include "simstudio/tooldlg/wx/ToolListDialog.h"
#include "simstudio/workui/wx/VmPropertiesWnd.h"
#include "simstudio/workui/wx/VmTreeCtrl.h"
#include "nckernel/GuiMachineModel.h"
#include "simstudio/shell/wx/FileView.h"
#include "simstudio/shell/wx/MessageWnd.h"
#include "simstudio/uikit/wx/QxCutColorControls.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"
#include "simstudio/shell/wx/AppWindowWx.h"
#include "simstudio/tooldlg/ToolCatalog.h"
#include "simstudio/shell/wx/ChildFrame.h"
#include "simstudio/shell/wx/KeyMouseHostWx.h"
#include "simstudio/settings/NcKernelCalls.h"
#include "simstudio/settings/KeyMouseBind.h"
#include "simstudio/shell/wx/MainFrameWnd.h"
#include "simstudio/shell/wx/SimstudioView.h"
#include "simstudio/uikit/wx/QxStatusBarEx.h"
#include "simstudio/uikit/wx/QxToolBarEx.h"
#include "simstudio/uikit/wx/QxToolBarsCustomize.h"
#include "simstudiores/StringTable.h"

#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/gauge.h>
#include <wx/menu.h>
#include <wx/glcanvas.h>
#include <wx/listbox.h>
#include <wx/timer.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <thread>
#include <vector>

namespace {

using simtest::ToolkitSession;

const auto* const g_mainWindowSession = ::testing::AddGlobalTestEnvironment(new ToolkitSession);

class MainWindowTest : public simtest::MainWindowFixture<FakeKernel> {
protected:
    std::vector<CChildFrame*> Views() const {
        std::vector<CChildFrame*> views;
        for (const auto& entry : window->ViewFrames().Entries())
            views.push_back(entry.frame);
        return views;
    }
    void Tick(unsigned id) {
        wxTimer* timer = window->Timer(id);
        ASSERT_NE(timer, nullptr);
        timer->Notify();
    }
    static int OpenKernelViews() {
        int n = 0;
        for (int slot = 0; slot < 6; ++slot)
            n += GetKernelView(slot) != nullptr;
        return n;
    }
};

TEST_F(MainWindowTest, FrameHasItsStatusPanesAndTwelveToolBars) {
    Open();
    CQxStatusBarEx* status = window->StatusBarEx();
    ASSERT_NE(status, nullptr);
    const std::uint32_t ids[] = {0, 106, 102, 107, 103, 59141, 104, 59137, 59138, 59139};
    ASSERT_EQ(status->PaneCount(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(status->GetPaneInfo(i)->id, ids[i]) << i;
    EXPECT_EQ(status->GetPaneInfo(255), status->GetPaneInfo(1));
    EXPECT_EQ(status->GetPaneInfo(2)->width, 80);
    EXPECT_EQ(status->ClickablePanes(), (std::vector<std::uint32_t>{103, 104}));
    EXPECT_EQ(status->GetTipText(5), "SafeMonitor");
    EXPECT_EQ(status->GetTipText(3), wxString::FromUTF8(std::string(simstudiores::LoadString(754))));
    window->ShowLockKeys();
    EXPECT_EQ(status->GetStatusText(7), wxGetKeyState(WXK_CAPITAL) ? "CAP" : "");
    EXPECT_EQ(status->GetStatusText(8), wxGetKeyState(WXK_NUMLOCK) ? "NUM" : "");
    for (int n = 1; n <= 13; ++n) {
        CQxToolBarEx* bar = window->ToolBar(n);
        if (n == 7) {
            EXPECT_EQ(bar, nullptr);
            continue;
        }
        ASSERT_NE(bar, nullptr) << n;
        EXPECT_TRUE(window->DockManager().GetPane(bar).IsToolbar()) << n;
        EXPECT_GT(bar->GetToolCount(), 0u) << n;
    }
    EXPECT_EQ(window->ToolBar(10)->GetName(), "VirtualMachine");
    // Tool-bar set 1: the macro-debugger, safe-monitor and work-recorder bars start hidden.
    EXPECT_TRUE(window->DockManager().GetPane(window->ToolBar(1)).IsShown());
    EXPECT_FALSE(window->DockManager().GetPane(window->ToolBar(11)).IsShown());
    const int tileItem = CMainFrameWnd::MenuItemOfCommand(CMainFrameWnd::kCmdTileViews);
    EXPECT_LT(tileItem, 0x7FFF);
    EXPECT_EQ(CMainFrameWnd::CommandOfMenuItem(tileItem), CMainFrameWnd::kCmdTileViews);
    EXPECT_NE(window->GetMenuBar()->FindItem(tileItem), nullptr);
    EXPECT_NE(window->GetMenuBar()->FindItem(CMainFrameWnd::MenuItemOfCommand(32832)), nullptr);
    EXPECT_EQ(CMainFrameWnd::MenuItemOfCommand(131), 131);
}

TEST_F(MainWindowTest, InABatchOnlyTheBatchBarIsMade) {
    Open(0x30000);
    for (int n = 1; n <= 13; ++n)
        EXPECT_EQ(window->ToolBar(n) != nullptr, n == 7) << n;
    EXPECT_EQ(window->ToolBar(7)->GetId(), 654);
    EXPECT_TRUE(window->DockManager().GetPane(window->ToolBar(7)).IsShown());
    EXPECT_EQ(window->StatusBarEx()->PaneCount(), 10);
}

TEST_F(MainWindowTest, MessagesFromOtherThreadsAreDispatchedOnTheLoop) {
    Open();
    EXPECT_EQ(frame.NotifySink(), frame.FrameSink());
    std::thread poster([this] { frame.FrameSink()->Post(ShellMessage::kKernelStatus, 0, 0); });
    poster.join();
    // Nothing reaches the frame outside the toolkit's loop.
    EXPECT_EQ(frame.NcPaneRefreshes(), 0);
    ToolkitSession::Settle();
    EXPECT_EQ(frame.NcPaneRefreshes(), 1);

    // A job's worker ends it through the same way: the slot is free once the loop has run.
    std::thread::id worker;
    kernel.runBody = [&worker] {
        worker = std::this_thread::get_id();
        return 0L;
    };
    ASSERT_TRUE(frame.StartSimulation(0x20000));
    for (int i = 0; i < 1000 && frame.Job(); ++i)
        ToolkitSession::SettleFor(10);
    EXPECT_EQ(frame.Job(), nullptr);
    EXPECT_NE(worker, std::thread::id());
    EXPECT_NE(worker, std::this_thread::get_id());
    EXPECT_EQ(frame.RunFlags() & 0xFFFF0000u, 0u);
}

TEST_F(MainWindowTest, AJobOutlivingTheWindowPostsIntoNothing) {
    Open();
    Gate gate;
    kernel.runBody = [&gate] {
        gate.Wait();
        return 0L;
    };
    ASSERT_TRUE(frame.StartSimulation(0x20000));
    window->Destroy();
    window = nullptr;
    ToolkitSession::Settle();
    // The worker's end is posted after the window is gone: it must reach neither freed memory nor
    // the headless queue of a frame whose window took its messages.
    gate.Open();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ToolkitSession::Settle();
    EXPECT_EQ(frame.FrameSink(), &frame.Queue());
}

TEST_F(MainWindowTest, MarqueeTimerRunsTheProgressPaneRound) {
    Open();
    frame.OnThreadStartStop(1, 1);
    EXPECT_TRUE(window->TimerRunning(ShellTimer::kMarquee));
    std::vector<int> shown;
    for (int i = 0; i < 12; ++i) {
        Tick(ShellTimer::kMarquee);
        shown.push_back(window->ProgressGauge()->GetValue());
    }
    EXPECT_EQ(shown, (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 0, 10}));
    EXPECT_TRUE(window->ProgressGauge()->IsShown());
    frame.OnThreadStartStop(1, 0);
    EXPECT_FALSE(window->TimerRunning(ShellTimer::kMarquee));
}

TEST_F(MainWindowTest, CountdownShowsTheSecondsLeftAndEnds) {
    Open();
    frame.SetCountdown(5, 0);
    EXPECT_TRUE(window->TimerRunning(ShellTimer::kCountdown));
    const std::string unit(simstudiores::LoadString(20126));
    std::vector<wxString> texts;
    std::vector<int> ticks;
    for (int i = 0; i < 5; ++i) {
        Tick(ShellTimer::kCountdown);
        texts.push_back(window->StatusBarEx()->GetStatusText(1));
        ticks.push_back(window->ProgressGauge()->GetValue());
    }
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(texts[static_cast<std::size_t>(i)], wxString::FromUTF8(std::to_string(4 - i) + " " + unit)) << i;
    EXPECT_EQ(std::vector<int>(ticks.begin(), ticks.begin() + 4), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_FALSE(window->ProgressGauge()->IsShown());
    // The fifth tick wrote 0 seconds and ended the countdown.
    EXPECT_EQ(out.out.back(), L"0 " + platform::WideFromUtf8(unit));
    EXPECT_TRUE(texts[4].empty());
    EXPECT_FALSE(window->TimerRunning(ShellTimer::kCountdown));
    EXPECT_EQ(frame.RunFlags(), 0u);
}

TEST_F(MainWindowTest, NewViewsGetKernelViewsUpToSix) {
    Open();
    EXPECT_EQ(window->ViewCount(), 0u);
    window->OnCommand(CMainFrameWnd::kCmdFileNew);
    ASSERT_EQ(window->ViewCount(), 1u);
    CChildFrame* first = Views().front();
    EXPECT_TRUE(first->Created());
    EXPECT_NE(GetKernelView(static_cast<int>(first->ViewIndex())), nullptr);
    EXPECT_EQ(first->GetArea(), window->ViewArea());
    for (int i = 0; i < 6; ++i)
        window->OpenNewView();
    ToolkitSession::Settle();
    EXPECT_EQ(window->ViewCount(), 6u);
    EXPECT_EQ(OpenKernelViews(), 6);
    long number = 0;
    for (const auto& entry : window->ViewFrames().Entries())
        EXPECT_EQ(entry.viewIndex, number++);
    // The window list names the views in number order.
    const std::vector<wxString> titles = window->WindowListTitles();
    ASSERT_EQ(titles.size(), 6u);
    EXPECT_EQ(titles.front(), "View: 1");
    EXPECT_EQ(titles.back(), "View: 6");
    // While a single step holds the frame the window list does nothing (no dialog comes up).
    frame.ChangeRunFlags(0, RunBit::kSingleStep);
    window->OnCommand(CMainFrameWnd::kCmdWindowList);
    frame.ChangeRunFlags(RunBit::kSingleStep, 0);
}

// The tile command as the menu sends it.
void MenuCommand(CMainFrameWnd* window, int command) {
    wxCommandEvent event(wxEVT_MENU, CMainFrameWnd::MenuItemOfCommand(command));
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
}

TEST_F(MainWindowTest, TileCommandAppliesTheLayoutForTheViewCount) {
    Open();
    MenuCommand(window, CMainFrameWnd::kCmdTileViews);
    EXPECT_EQ(window->ViewCount(), 0u);
    EXPECT_TRUE(window->LayoutRects().empty());
    for (int n = 0; n < 3; ++n)
        window->OpenNewView();
    ToolkitSession::Settle();
    MenuCommand(window, CMainFrameWnd::kCmdTileViews);
    ToolkitSession::Settle();
    EXPECT_EQ(window->ViewCount(), 3u); // tiling opens or closes nothing
    const wxSize client = window->ViewArea()->GetClientSize();
    const std::vector<ViewLayout::Rect> expected = ViewLayout::Place(3, client.GetWidth(), client.GetHeight(), 3);
    EXPECT_EQ(window->LayoutRects(), expected);
    const int third = client.GetWidth() / 3;
    ASSERT_EQ(window->LayoutRects().size(), 3u);
    EXPECT_EQ(window->LayoutRects()[2].x, 2 * third);
    EXPECT_EQ(window->LayoutRects()[2].width, client.GetWidth() - 2 * third);
    // The views stand side by side at those places, every one of them shown.
    for (std::size_t i = 0; i < 3; ++i) {
        const ViewLayout::Rect& r = window->LayoutRects()[i];
        EXPECT_EQ(Views()[i]->GetRect(), wxRect(r.x, r.y, r.width, r.height)) << i;
        EXPECT_TRUE(Views()[i]->IsShownOnScreen()) << i;
        EXPECT_FALSE(Views()[i]->IsMaximized()) << i;
    }

    // With six views the six-view layout in three columns.
    for (int n = 0; n < 3; ++n)
        window->OpenNewView();
    window->OnCommand(CMainFrameWnd::kCmdTileViews);
    EXPECT_EQ(window->LayoutRects(), ViewLayout::Place(7, client.GetWidth(), client.GetHeight(), 6));

    // While a single step holds the frame the command does nothing.
    frame.ChangeRunFlags(0, RunBit::kSingleStep);
    window->ArrangeViews(33099, 0);
    ToolkitSession::Settle();
    ASSERT_EQ(window->ViewCount(), 2u);
    window->OnCommand(CMainFrameWnd::kCmdTileViews);
    EXPECT_EQ(window->LayoutRects(), ViewLayout::Place(1, client.GetWidth(), client.GetHeight(), 2));
    frame.ChangeRunFlags(RunBit::kSingleStep, 0);
}

TEST_F(MainWindowTest, LayoutOfOneViewClosesTheOthersDownToViewZero) {
    Open();
    window->ArrangeViews(33103, 0);
    ToolkitSession::Settle();
    ASSERT_EQ(window->ViewCount(), 4u);
    EXPECT_EQ(OpenKernelViews(), 4);
    window->ArrangeViews(33098, 0);
    ToolkitSession::Settle();
    ASSERT_EQ(window->ViewCount(), 1u);
    EXPECT_EQ(Views().front()->ViewIndex(), 0);
    EXPECT_EQ(OpenKernelViews(), 1);
    EXPECT_TRUE(Views().front()->IsMaximized());
}

TEST_F(MainWindowTest, ClosingTheWindowEndsEveryKernelView) {
    Open();
    for (int n = 0; n < 3; ++n)
        window->OpenNewView();
    ToolkitSession::Settle();
    ASSERT_EQ(OpenKernelViews(), 3);
    window->Close(true);
    window = nullptr; // the window destroys itself
    ToolkitSession::SettleFor(50);
    EXPECT_TRUE(frame.IsClosed());
    EXPECT_EQ(OpenKernelViews(), 0);
    // The frame's messages go back to its own queue once the window is gone.
    EXPECT_EQ(frame.FrameSink(), &frame.Queue());
}

TEST_F(MainWindowTest, AllViewServicesReachEveryKernelView) {
    Open();
    window->ArrangeViews(33099, 0);
    ToolkitSession::Settle();
    ASSERT_EQ(window->ViewCount(), 2u);
    window->OnCommand(32882); // shade all
    for (CChildFrame* view : Views())
        EXPECT_TRUE(view->GetView()->DisplayWord() & CSimstudioView::kShowShaded);
    window->OnCommand(32883);
    for (CChildFrame* view : Views())
        EXPECT_FALSE(view->GetView()->DisplayWord() & CSimstudioView::kShowShaded);
    // First 2 keeps bit 0x40, second 1 sets bit 0x20.
    Views()[0]->GetView()->SetDisplayBits(0x40, true);
    window->SetToolPathDisplayAll(2, 1);
    EXPECT_EQ(Views()[0]->GetView()->DisplayWord() & 0x60u, 0x60u);
    EXPECT_EQ(Views()[1]->GetView()->DisplayWord() & 0x60u, 0x20u);
    window->SetToolPathDisplayAll(0, 0);
    for (CChildFrame* view : Views())
        EXPECT_EQ(view->GetView()->DisplayWord() & 0x60u, 0u);
    EXPECT_EQ(window->VisibleViewMask() & ~0x3u, 0u);
    window->CloseAllViews();
    EXPECT_EQ(window->ViewCount(), 0u);
    EXPECT_EQ(window->VisibleViewMask(), 0u);
    EXPECT_EQ(window->ViewToolCommand(), 33255u);
}

TEST_F(MainWindowTest, FrameCommandsFollowTheSharedRulesAndReachTheViews) {
    Open();
    window->ArrangeViews(33099, 0);
    ToolkitSession::Settle();
    ASSERT_EQ(window->ViewCount(), 2u);
    const auto query = [this](int id) {
        wxUpdateUIEvent event(id);
        event.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(event);
        EXPECT_TRUE(event.GetSetEnabled()) << id;
        return event;
    };
    EXPECT_TRUE(query(32826).GetEnabled()) << "idle";
    frame.ChangeRunFlags(0, 0x10000);
    EXPECT_FALSE(query(32826).GetEnabled()) << "a job runs";
    EXPECT_FALSE(query(32924).GetEnabled());
    EXPECT_TRUE(query(32885).GetEnabled()) << "fitting needs only the lock off";
    frame.ChangeRunFlags(0x10000, 0);
    frame.SetBatchWord(1);
    EXPECT_FALSE(query(32924).GetEnabled()) << "quiet excludes batch runs";
    EXPECT_TRUE(query(193).GetEnabled()) << "free allows them";
    frame.SetBatchWord(0);

    window->OnCommand(33231);
    for (CChildFrame* view : Views())
        EXPECT_EQ(view->GetView()->DisplayWord() & 0x60u, 0x40u);
    window->OnCommand(33232);
    window->OnCommand(33234);
    for (CChildFrame* view : Views())
        EXPECT_EQ(view->GetView()->DisplayWord() & 0x60u, 0x20u);

    window->OnCommand(33215);
    EXPECT_EQ(window->WorkViewCommand(), 33215);
    EXPECT_TRUE(query(33215).GetChecked());
    EXPECT_FALSE(query(33213).GetChecked());
}

TEST_F(MainWindowTest, ClosingAllViewsKeepsTheirPlacementsForTheNextRun) {
    Open();
    window->ArrangeViews(33104, 0);
    ToolkitSession::Settle();
    ASSERT_EQ(window->ViewCount(), 5u);
    Views()[1]->GetView()->SetDisplayBits(0x01 | 0x04 | 0x20, true);
    Views()[1]->GetView()->StorePlaneCode(3);
    const wxSize second = Views()[1]->GetSize();
    window->CloseAllViews();
    ASSERT_EQ(window->SavedPlacements().size(), 5u);
    const tagWndRegistryVals& kept = window->SavedPlacements()[1];
    EXPECT_EQ(kept.plane, 3);
    EXPECT_EQ(kept.showFlags, 0x21u); // the machine-model bit is not kept
    EXPECT_EQ(kept.placement.right - kept.placement.left, second.GetWidth());
    EXPECT_EQ(kept.placement.bottom - kept.placement.top, second.GetHeight());
    EXPECT_EQ(OpenKernelViews(), 0);
    window->SaveViewPlacements();
    wxConfigBase* config = wxConfigBase::Get();
    EXPECT_EQ(config->ReadLong("/Workspace/QxviewPlacement/Qxview", 0), 5);
    EXPECT_TRUE(config->HasEntry("/Workspace/QxviewPlacement/QxviewPlane_4"));

    // A later run with two views leaves no trace of entries 2 to 4, and none of 5.
    window->SaveCustomState();
    EXPECT_TRUE(window->SavedPlacements().empty());
    window->ArrangeViews(33099, 0);
    ToolkitSession::Settle();
    window->CloseAllViews();
    window->SaveViewPlacements();
    EXPECT_EQ(config->ReadLong("/Workspace/QxviewPlacement/Qxview", 0), 2);
    for (int n = 2; n <= 5; ++n)
        for (const char* stem : {"QxviewPlacement_", "QxviewPlane_", "QxviewShowElm_"})
            EXPECT_FALSE(config->HasEntry(wxString("/Workspace/QxviewPlacement/") + stem + wxString::Format("%d", n)))
                << stem << n;

    // Read back; a missing show-flags value reads 99.
    config->DeleteEntry("/Workspace/QxviewPlacement/QxviewShowElm_1");
    window->LoadCustomState();
    ASSERT_EQ(window->SavedPlacements().size(), 2u);
    EXPECT_EQ(window->SavedPlacements()[1].showFlags, 99u);
    EXPECT_EQ(window->SavedPlacements()[0].placement.length, 44u);
}

TEST_F(MainWindowTest, SavedPlacementsKeepTheNormalPlaceAndComeBackAtStartUp) {
    Open();
    window->ArrangeViews(33101, 0);
    ToolkitSession::Settle();
    ASSERT_EQ(window->ViewCount(), 3u);
    const std::vector<CChildFrame*> before = Views();
    std::vector<wxRect> normal;
    for (CChildFrame* view : before)
        normal.push_back(view->GetRect());
    before[0]->GetView()->SetPlane(3);
    before[1]->GetView()->SetDisplayBits(CSimstudioView::kShowShaded, true);
    before[1]->Maximize();
    before[2]->Iconize();
    ASSERT_EQ(before[1]->GetRect(), wxRect(wxPoint(0, 0), window->ViewArea()->GetClientSize()));
    window->CloseAllViews();
    ASSERT_EQ(window->SavedPlacements().size(), 3u);
    struct Expected {
        std::uint32_t showCmd;
    } expected[] = {{1}, {3}, {2}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const tagWindowPlacement& p = window->SavedPlacements()[i].placement;
        EXPECT_EQ(p.showCmd, expected[i].showCmd);
        // The normal rectangle, not the maximised area or the minimised strip.
        EXPECT_EQ(wxRect(wxPoint(p.left, p.top), wxPoint(p.right - 1, p.bottom - 1)), normal[i]);
    }
    EXPECT_EQ(window->SavedPlacements()[0].plane, 3);

    // The next run reads them back and, at the end of its start-up, opens and places the views.
    window->SaveCustomState();
    window->LoadCustomState();
    ASSERT_EQ(window->SavedPlacements().size(), 3u);
    window->ApplySavedPlacements();
    ToolkitSession::Settle();
    EXPECT_TRUE(window->SavedPlacements().empty());
    ASSERT_EQ(window->ViewCount(), 3u);
    EXPECT_EQ(OpenKernelViews(), 3);
    const std::vector<CChildFrame*> after = Views();
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(after[i]->GetNormalRect(), normal[i]) << i;
    EXPECT_FALSE(after[0]->IsMaximized() || after[0]->IsIconized());
    EXPECT_TRUE(after[1]->IsMaximized());
    EXPECT_TRUE(after[2]->IsIconized());
    EXPECT_EQ(after[0]->GetView()->PlaneCode(), 3);
    EXPECT_TRUE(after[1]->GetView()->DisplayWord() & CSimstudioView::kShowShaded);
    EXPECT_FALSE(after[0]->GetView()->DisplayWord() & CSimstudioView::kShowShaded);
    after[1]->Restore();
    EXPECT_EQ(after[1]->GetRect(), normal[1]);
}

TEST_F(MainWindowTest, MenuCommandsAndViewKeysReachTheActiveView) {
    Open();
    window->ArrangeViews(33103, 0);
    ToolkitSession::Settle();
    ASSERT_EQ(window->ViewCount(), 4u);
    const std::vector<CChildFrame*> views = Views();
    views[2]->Activate();
    ASSERT_EQ(window->ActiveView(), views[2]);
    const long otherPlane = views[1]->GetView()->PlaneCode();
    MenuCommand(window, kCmdPlane3);
    EXPECT_EQ(views[2]->GetView()->PlaneCode(), 3);
    EXPECT_EQ(views[1]->GetView()->PlaneCode(), otherPlane);

    // Ctrl+F6 wherever the focus is in the main window: the next view becomes active.
    const auto press = [this](int key, int modifiers) {
        wxKeyEvent event(wxEVT_CHAR_HOOK);
        event.m_keyCode = key;
        event.m_controlDown = (modifiers & wxMOD_CONTROL) != 0;
        event.m_shiftDown = (modifiers & wxMOD_SHIFT) != 0;
        event.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(event);
    };
    press(WXK_F6, wxMOD_CONTROL);
    EXPECT_EQ(window->ActiveView(), views[3]);
    press(WXK_F6, wxMOD_CONTROL | wxMOD_SHIFT);
    press(WXK_F6, wxMOD_CONTROL | wxMOD_SHIFT);
    EXPECT_EQ(window->ActiveView(), views[1]);

    // Ctrl+F4 closes the active view: its kernel view ends and no list keeps it.
    press(WXK_F4, wxMOD_CONTROL);
    EXPECT_EQ(window->ViewCount(), 3u);
    EXPECT_EQ(window->ViewArea()->Children().size(), 3u);
    EXPECT_EQ(GetKernelView(1), nullptr);
    EXPECT_EQ(OpenKernelViews(), 3);
    for (const auto& entry : window->ViewFrames().Entries())
        EXPECT_NE(entry.viewIndex, 1);
    ASSERT_NE(window->ActiveView(), nullptr);
    EXPECT_NE(window->ActiveView(), views[1]);
    ToolkitSession::Settle();
    // The tile command now lays out the three that are left.
    window->OnCommand(CMainFrameWnd::kCmdTileViews);
    EXPECT_EQ(window->LayoutRects().size(), 3u);
    EXPECT_EQ(window->VisibleViewMask(), 0x1u | 0x4u | 0x8u);
}

TEST_F(MainWindowTest, ClosingSavesTheBarLayoutUnderTheWorkspace) {
    Open();
    window->Close(true);
    window = nullptr;
    ToolkitSession::SettleFor(50);
    wxConfigBase* config = wxConfigBase::Get();
    wxString buttons;
    EXPECT_TRUE(config->Read("/Workspace/QxToolBar-129/Buttons", &buttons));
    EXPECT_TRUE(buttons.StartsWith("32804,"));
    EXPECT_TRUE(config->HasGroup("/Workspace/QxToolBar-2268"));
    EXPECT_FALSE(config->HasGroup("/Workspace/QxToolBar-654"));
}

TEST_F(MainWindowTest, TheViewMenuListsTheToolBarsAndSwitchesThem) {
    Open();
    wxMenuBar* menus = window->GetMenuBar();
    for (int n = 1; n <= 13; ++n)
        EXPECT_EQ(menus->FindItem(CMainFrameWnd::kToolBarListItem + n) != nullptr, n != 7) << n;
    wxAuiPaneInfo& standard = window->DockManager().GetPane(window->ToolBar(1));
    ASSERT_TRUE(standard.IsShown());
    wxCommandEvent toggle(wxEVT_MENU, CMainFrameWnd::kToolBarListItem + 1);
    toggle.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(toggle);
    EXPECT_FALSE(standard.IsShown());
    wxUpdateUIEvent query(CMainFrameWnd::kToolBarListItem + 1);
    window->GetEventHandler()->ProcessEvent(query);
    EXPECT_TRUE(query.GetSetChecked());
    EXPECT_FALSE(query.GetChecked());
    window->GetEventHandler()->ProcessEvent(toggle);
    EXPECT_TRUE(standard.IsShown());
}

TEST_F(MainWindowTest, HidingAllPanesCanKeepTheToolBars) {
    Open();
    window->HideAllPanes(1);
    EXPECT_TRUE(window->DockManager().GetPane(window->ToolBar(1)).IsShown());
    window->HideAllPanes(0);
    for (int n : {1, 2, 13})
        EXPECT_FALSE(window->DockManager().GetPane(window->ToolBar(n)).IsShown()) << n;
    EXPECT_TRUE(window->DockManager().GetPane("views").IsShown());
}

} // namespace

TEST_F(MainWindowTest, InformationPanesAreDockedInOrderAndNamedByTheirIds) {
    Open();
    wxAuiManager& dock = window->DockManager();
    struct Expected {
        wxWindow* pane;
        int id;
        std::uint32_t caption;
        bool shown;
    };
    const Expected panes[] = {{window->MessagePane(), 149, 157, true},
                              {window->FileViewPane(), 133, 155, true},
                              {window->CoordWatchPane(), 32974, 339, false},
                              {window->BatchPane(), 199, 20493, true},
                              {window->WorkRecorderPane(), 204, 787, false},
                              {window->ToolListPane(), 193, 194, true}};
    for (const Expected& e : panes) {
        ASSERT_NE(e.pane, nullptr) << e.id;
        const wxAuiPaneInfo& info = dock.GetPane(CMainFrameWnd::PaneName(e.id));
        ASSERT_TRUE(info.IsOk()) << e.id;
        EXPECT_EQ(info.window, e.pane) << e.id;
        EXPECT_EQ(info.caption, wxString::FromUTF8(std::string(simstudiores::LoadString(e.caption)))) << e.id;
        EXPECT_EQ(info.IsShown(), e.shown) << e.id;
        EXPECT_TRUE(info.IsDockable() && info.IsFloatable()) << e.id;
    }
    // The loaded-files pane sits left of the message pane in the bottom row; the coordinate watch
    // goes left.
    EXPECT_EQ(dock.GetPane("149").dock_direction, wxAUI_DOCK_BOTTOM);
    EXPECT_EQ(dock.GetPane("133").dock_direction, wxAUI_DOCK_BOTTOM);
    EXPECT_EQ(dock.GetPane("133").dock_row, dock.GetPane("149").dock_row);
    EXPECT_EQ(dock.GetPane("32974").dock_direction, wxAUI_DOCK_LEFT);
    EXPECT_EQ(dock.GetPane("32974").best_size, wxSize(260, 200));
    for (const char* right : {"199", "204"})
        EXPECT_EQ(dock.GetPane(right).dock_direction, wxAUI_DOCK_RIGHT) << right;
    EXPECT_EQ(dock.GetPane("193").dock_direction, wxAUI_DOCK_LEFT);
    // The tool-list pane shows one node per tool list of the kernel.
    const wxTreeCtrl* tools = window->ToolListPane()->Tree();
    EXPECT_EQ(tools->GetChildrenCount(tools->GetRootItem(), false), static_cast<std::size_t>(guiGetTUDCnt()));
    const std::vector<wxString> order = window->DockedPaneNames();
    const auto at = [&order](const char* name) { return std::find(order.begin(), order.end(), name) - order.begin(); };
    EXPECT_LT(at("133"), at("149"));
    EXPECT_LT(at("149"), at("32974"));
    EXPECT_LT(at("32974"), static_cast<long>(order.size()));
}

// Each pane's id is the command that shows it; the group button repeats the group's last one. The
// pick pane waits hidden on the right until its command shows it.
TEST_F(MainWindowTest, PaneCommandsShowTheirPanesAndTheGroupButtonRepeatsTheLast) {
    Open();
    wxAuiManager& dock = window->DockManager();
    wxAuiPaneInfo& pick = dock.GetPane(CMainFrameWnd::PaneName(CMainFrameWnd::kPickPaneId));
    ASSERT_TRUE(pick.IsOk());
    EXPECT_EQ(pick.window, static_cast<wxWindow*>(window->PickPane()));
    EXPECT_FALSE(pick.IsShown());
    EXPECT_EQ(pick.dock_direction, wxAUI_DOCK_RIGHT);
    EXPECT_EQ(pick.caption, wxString::FromUTF8(std::string(simstudiores::LoadString(20268))));
    EXPECT_EQ(window->PaneGroupLast(), 193);
    window->OnCommand(CMainFrameWnd::kPickPaneId);
    EXPECT_TRUE(pick.IsShown());
    EXPECT_EQ(window->PaneGroupLast(), CMainFrameWnd::kPickPaneId);
    // Shown again by its command, not switched off.
    window->OnCommand(CMainFrameWnd::kPickPaneId);
    EXPECT_TRUE(pick.IsShown());

    wxAuiPaneInfo& watch = dock.GetPane("32974");
    ASSERT_FALSE(watch.IsShown());
    window->OnCommand(32974);
    EXPECT_TRUE(watch.IsShown());
    EXPECT_EQ(window->PaneGroupLast(), 32974);
    watch.Show(false);
    dock.Update();
    window->OnCommand(CMainFrameWnd::kCmdPaneGroup);
    EXPECT_TRUE(watch.IsShown());

    // A macro-debugger pane belongs to the other group: the first group's last pane stays.
    window->OnCommand(32979);
    EXPECT_TRUE(dock.GetPane("32979").IsShown());
    EXPECT_EQ(window->PaneGroupLast(), 32974);
    // The call stack leads the macro debugger's bottom row, hidden until shown.
    wxAuiPaneInfo& stack = dock.GetPane("32855");
    ASSERT_TRUE(stack.IsOk());
    EXPECT_EQ(stack.window, static_cast<wxWindow*>(window->MacroStackPane()));
    EXPECT_EQ(stack.dock_row, dock.GetPane("32979").dock_row);
    EXPECT_FALSE(stack.IsShown());
    window->OnCommand(CMainFrameWnd::kCmdMacroPaneGroup);
    EXPECT_TRUE(dock.GetPane("32979").IsShown());
    window->OnCommand(32855);
    EXPECT_TRUE(stack.IsShown());
}

TEST_F(MainWindowTest, KernelMessageReachesTheMessagePaneAfterTheFramesRefresh) {
    Open();
    CMessageWnd* pane = window->MessagePane();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->List()->GetItemCount(), 0);
    guiSetMessageStr(L"spindle not started");
    // Nothing shows before the frame refreshes.
    EXPECT_EQ(pane->List()->GetItemCount(), 0);
    frame.Dispatch(ShellMessage::kExecDone, 0, 0);
    ASSERT_EQ(pane->List()->GetItemCount(), 1);
    EXPECT_EQ(pane->List()->GetCellInfo(0, 0)->strText, L"spindle not started");
    // The view's request goes the same way.
    guiSetMessageStr(L"second");
    window->RefreshMessages();
    EXPECT_EQ(pane->List()->GetItemCount(), 2);
    FreeMessageList();
}

namespace {
// The lines channel `channel`'s NC pane shows, joined with LF.
std::wstring MainWindowNcPaneText(CNcStatManager& manager, int channel) {
    CNcStatWndWx* pane = manager.GetPane(channel);
    if (pane == nullptr || pane->GetFileView(0) == nullptr) return L"<no pane>";
    CNcBuffer* buffer = pane->GetFileView(0)->GetBuffer();
    std::wstring all;
    for (std::int64_t i = 0; buffer && i < buffer->GetLineCount(); ++i)
        all += (i > 0 ? L"\n" : L"") + buffer->GetLineText(i);
    return all;
}
} // namespace

TEST_F(MainWindowTest, NcPanesFollowTheFramesLoadsAndShowCommands) {
    CNcDataManager::GetInstance().Initialize();
    Open();
    CNcStatManager* manager = window->NcStatManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_NE(GetNcEditorFrame(), nullptr);
    ASSERT_NE(window->NcPgnoPane(), nullptr);
    EXPECT_EQ(manager->GetPgnoTree(), window->NcPgnoPane()->GetTree());
    wxAuiManager& dock = window->DockManager();
    // Channel 0's pane is made and docked at once, after the program-number pane and before the
    // coordinate watch.
    ASSERT_NE(manager->GetPane(0), nullptr);
    EXPECT_EQ(manager->GetPane(1), nullptr);
    EXPECT_EQ(dock.GetPane("NcPane0").window, manager->GetPane(0));
    EXPECT_EQ(dock.GetPane("197").caption, wxString::FromUTF8(std::string(simstudiores::LoadString(198))));
    const std::vector<wxString> order = window->DockedPaneNames();
    const auto at = [&order](const char* name) { return std::find(order.begin(), order.end(), name) - order.begin(); };
    EXPECT_LT(at("149"), at("197"));
    EXPECT_LT(at("197"), at("NcPane0"));
    EXPECT_LT(at("NcPane0"), at("32974"));
    EXPECT_LT(at("32974"), static_cast<long>(order.size()));

    const auto file = std::filesystem::temp_directory_path() / ("mainwnd-nc-" + std::to_string(::getpid()) + ".nc");
    std::ofstream(file, std::ios::binary) << "O100\nG0 X10\nM30\n";
    EXPECT_EQ(frame.LoadNcFiles(0, {file.wstring()}, 0), 0);
    EXPECT_EQ(MainWindowNcPaneText(*manager, 0), L"O100\nG0 X10\nM30");
    // A load for another channel makes that channel's pane first.
    EXPECT_EQ(frame.LoadNcFiles(1, {file.wstring()}, 0), 0);
    ASSERT_NE(manager->GetPane(1), nullptr);
    EXPECT_EQ(dock.GetPane("NcPane1").window, manager->GetPane(1));
    EXPECT_EQ(MainWindowNcPaneText(*manager, 1), L"O100\nG0 X10\nM30");
    // The show command of channel 2 makes and docks its pane.
    window->OnCommand(CNcStatManager::kFirstPaneId + 2);
    ASSERT_NE(manager->GetPane(2), nullptr);
    EXPECT_TRUE(dock.GetPane("NcPane2").IsOk());
    // The panes' words are the frame's.
    frame.SetRunBits(0x20000);
    EXPECT_EQ(NcRunningJobWord(), 0x20000u);
    frame.ClearRunBits(0x20000);
    manager->GetPane(0)->OpenFiles(CNcStatWnd::kEmpty);
    manager->GetPane(1)->OpenFiles(CNcStatWnd::kEmpty);
    std::filesystem::remove(file);
}

TEST_F(MainWindowTest, ClearNcEmptiesTheActivePanesProgramWhicheverFileTheFrameHeardOfLast) {
    CNcDataManager::GetInstance().Initialize();
    Open();
    CNcStatManager* manager = window->NcStatManager();
    ASSERT_NE(manager, nullptr);
    const auto file = std::filesystem::temp_directory_path() / ("mainwnd-clear-" + std::to_string(::getpid()) + ".nc");
    std::ofstream(file, std::ios::binary) << "O200\nG1 X5\nM30\n";
    // The frame's current file as the pane's focus reports it (0) and as a pick in the
    // program-number tree reports it (-1).
    for (const long current : {0L, -1L}) {
        SCOPED_TRACE(current);
        ASSERT_EQ(frame.LoadNcFiles(0, {file.wstring()}, 0), 0);
        ASSERT_EQ(MainWindowNcPaneText(*manager, 0), L"O200\nG1 X5\nM30");
        manager->SetActivePane(0);
        window->SetCurrentNcChannel(0, current);
        window->OnCommand(CMainFrameWnd::kCmdClearNc);
        EXPECT_EQ(MainWindowNcPaneText(*manager, 0), L"");
    }
    std::filesystem::remove(file);
}

// The frame's data refresh rebuilds the program-number tree for the kernel's channels and renews
// the NC pane labels: a root left from a machine with more channels goes, a stale label is replaced.
TEST_F(MainWindowTest, DataRefreshRebuildsTheProgramTreeForTheKernelsChannelsAndRenewsTheNcLabels) {
    CNcDataManager::GetInstance().Initialize();
    Open();
    CNcStatManager* manager = window->NcStatManager();
    ASSERT_NE(manager, nullptr);
    CNcPgnoTreeCtrl* tree = manager->GetPgnoTree();
    ASSERT_NE(tree, nullptr);
    ASSERT_NE(manager->GetPane(0), nullptr);
    ASSERT_LT(guiGetChCount(), 3);
    // A root of channel 3 as a machine with three channels left it, and a label that is not the store's.
    tree->Fill(2);
    ASSERT_TRUE(tree->GetChannelRoot(2).IsOk());
    CNcTabCtrl* tabs = manager->GetPane(0)->GetTabCtrl();
    ASSERT_NE(tabs, nullptr);
    ASSERT_GT(tabs->GetTabCount(), 0);
    tabs->SetLabel(0, "stale");
    std::wstring stored;
    CNcDataManager::GetInstance().GetLabel(0, 0, stored);
    ASSERT_NE(stored, L"stale");

    frame.Dispatch(ShellMessage::kDataChanged, 0, 0);
    for (int ch = 0; ch < CNcPgnoTreeCtrl::kChannelSlots; ++ch)
        EXPECT_EQ(tree->GetChannelRoot(ch).IsOk(), ch < guiGetChCount()) << "channel " << ch;
    EXPECT_EQ(tabs->GetLabel(0), wxString(stored));
}

namespace {
// The preview's printer as a PostScript device, so that no printer or dialog is needed.
struct PostScriptPreviewHost : QXNCPRINT::CNcPrintHostWx {
    using CNcPrintHostWx::CNcPrintHostWx;
    bool HasCurrentPrinter() override { return true; }
    std::unique_ptr<QXNCPRINT::INcPrintDC> CreateCurrentPrinterDC() override {
        wxPrintData data;
        data.SetPaperId(wxPAPER_A4);
        return std::make_unique<QXNCPRINT::CNcPrintDCWx>(std::make_unique<wxPostScriptDC>(data));
    }
    void ShowError(const std::wstring& text) override { errors.push_back(text); }
    EnvValues& StoredSettings() override { return stored; }
    void SaveStoredSettings() override {}
    EnvValues stored = [] {
        EnvValues v;
        v.NcPrintSpaces = L"20:20:20:20:8:1";
        return v;
    }();
    std::vector<std::wstring> errors;
};
} // namespace

TEST_F(MainWindowTest, NcPreviewCommandReachesTheActivePaneAndThePlacementComesBack) {
    CNcDataManager::GetInstance().Initialize();
    Open();
    CNcStatManager* manager = window->NcStatManager();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(manager->GetPane(0), nullptr);
    PostScriptPreviewHost host(window);
    manager->SetPrintHost(&host);
    manager->SetActivePane(0);
    // The document's preview command posts the preview message with the channel; the main window
    // hands it to the panes' manager.
    window->OnCommand(33027);
    ToolkitSession::SettleFor(50);
    QXNCPRINT::CNcPrintFrame* preview = manager->GetPreviewFrame();
    ASSERT_NE(preview, nullptr) << (host.errors.empty() ? "" : "a layout message");
    EXPECT_EQ(preview->GetPrint()->GetPageCount(), 1);
    // The placement message of a frame closed maximised.
    uintptr_t w = 0;
    intptr_t l = 0;
    QXNCPRINT::NcPreviewEncodePlacement(5, 6, 605, 406, true, w, l);
    window->DeliverMessage(11061, w, l);
    EXPECT_TRUE(manager->IsPreviewMaximised());
    EXPECT_EQ(manager->GetPreviewRect(), (std::array<int, 4>{5, 6, 605, 406}));
    // A print request for a channel without a pane does nothing.
    window->DeliverMessage(11055, 0, 4);
    preview->Close(true);
    ToolkitSession::SettleFor(20);
    EXPECT_EQ(manager->GetPreviewFrame(), nullptr);
    manager->SetPrintHost(nullptr);
}

void SetMainWindowSettingsFolder(const std::wstring& folder);

namespace {
std::unique_ptr<tagGUIPackParams> MainWindowPack() {
    auto pack = std::make_unique<tagGUIPackParams>();
    std::memset(pack.get(), 0, sizeof(tagGUIPackParams));
    return pack;
}
} // namespace

TEST_F(MainWindowTest, SettingsSheetIsFilledFromTheKernelAndAppliedBack) {
    Open();
    const auto folder = std::filesystem::temp_directory_path() / ("mainwnd-env-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    SetMainWindowSettingsFolder(folder.wstring() + L"/");
    // The kernel's background and the frame's words, as the sheet is to show them.
    auto colours = MainWindowPack();
    guiGetSimSetting(7, colours.get());
    const auto kept = *colours;
    colours->bFlag[0] = 1;
    for (int i = 0; i < 3; ++i)
        colours->bFlag[1 + i] = static_cast<std::int16_t>(10 * (i + 1));
    guiSetSimSetting(7, colours.get(), 0);
    frame.TakeSheetGroup5(0x2A);

    CSimSettingsPropSheet sheet(0, window);
    window->FillSettingsSheet(sheet);
    auto shown = MainWindowPack();
    sheet.m_colorSetting->StoreToPack(*shown);
    EXPECT_EQ(shown->bFlag[0], 1);
    EXPECT_EQ(shown->bFlag[1], 10);
    EXPECT_EQ(shown->bFlag[3], 30);
    auto show = MainWindowPack();
    sheet.m_showSetting->StoreToPack(*show);
    EXPECT_EQ(PackIntSlot(*show, 0), 0x2A);

    // The user's edits go back to the kernel and the frame.
    shown->bFlag[2] = 99;
    sheet.m_colorSetting->LoadFromPack(*shown);
    PackIntSlot(*show, 0) = 0x15;
    sheet.m_showSetting->LoadFromPack(*show);
    window->ApplySettingsSheet(sheet);
    auto after = MainWindowPack();
    guiGetSimSetting(7, after.get());
    EXPECT_EQ(after->bFlag[2], 99);
    EXPECT_EQ(after->bFlag[1], 10);
    EXPECT_EQ(frame.Group5Word(), 0x15u);
    window->CloseSettingsSheet(sheet);
    EXPECT_EQ(window->SettingsSheetPage(), sheet.GetActivePageId());

    auto restore = kept;
    guiSetSimSetting(7, &restore, 0);
    SetMainWindowSettingsFolder(L"");
    std::filesystem::remove_all(folder);
}

// A switch changed on the sheet that the run cannot take over (tool compensation) refuses runs until
// a reset; a display switch does not.
TEST_F(MainWindowTest, SettingsSheetSwitchThatNeedsAResetMarksTheSettingsChanged) {
    // The sheet's OK writes the settings file: into a folder of the test's, not the working folder.
    const auto folder = std::filesystem::temp_directory_path() / ("mainwnd-reset-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    SetMainWindowSettingsFolder(folder.wstring() + L"/");
    Open();
    auto before = MainWindowPack();
    guiGetSimSetting(1, before.get());
    const std::uint32_t kept = static_cast<std::uint32_t>(PackIntSlot(*before, 0));
    for (const std::uint32_t bit : {0x1u, 0x10u}) {
        frame.AfterSimulationReset();
        CSimSettingsPropSheet sheet(0, window);
        window->FillSettingsSheet(sheet);
        auto pack = MainWindowPack();
        sheet.m_simSetting->StoreToPack(*pack);
        PackIntSlot(*pack, 0) = static_cast<std::int32_t>(kept ^ bit);
        sheet.m_simSetting->LoadFromPack(*pack);
        window->ApplySettingsSheet(sheet);
        window->CloseSettingsSheet(sheet);
        EXPECT_EQ(frame.SettingsChanged(), bit == 0x10u) << bit;
        auto restore = MainWindowPack();
        PackIntSlot(*restore, 0) = static_cast<std::int32_t>(kept);
        PackIntSlot(*restore, 1) = static_cast<std::int32_t>(bit);
        guiSetSimSetting(1, restore.get(), 0);
    }
    frame.AfterSimulationReset();
    CloseWindow();
    SetMainWindowSettingsFolder(L"");
    std::filesystem::remove_all(folder);
}

void SetMainWindowSettingsValues(EnvValues* values);

TEST_F(MainWindowTest, TheSettingsSheetsOkKeepsTheNcPanesExecutedLineAndCaret) {
    CNcDataManager::GetInstance().Initialize();
    const auto folder = std::filesystem::temp_directory_path() / ("mainwnd-ncexec-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    SetMainWindowSettingsFolder(folder.wstring() + L"/");
    Open();
    CNcStatManager* manager = window->NcStatManager();
    ASSERT_NE(manager, nullptr);
    const auto file = folder / "exec.nc";
    std::ofstream(file, std::ios::binary) << "O100\nG0 X10\nG1 Y5\nM30\n";
    ASSERT_EQ(frame.LoadNcFiles(0, {file.wstring()}, 0), 0);
    CNcStatWndWx* pane = manager->GetPane(0);
    ASSERT_NE(pane, nullptr);
    CNcView* view = pane->GetFileView(0);
    ASSERT_NE(view, nullptr);
    // The run stands at line 2, the user's caret at line 1.
    CNcDataManager& store = CNcDataManager::GetInstance();
    store.SetExecLine(0, 0, 2);
    pane->ShowExecLine();
    long slot = -1;
    long long line = -1;
    store.GetExecLine(0, slot, line);
    ASSERT_EQ(line, 2);
    view->GoToLine(1, false);
    const NcPos caret = view->GetCaretPosition();
    ASSERT_EQ(caret.line, 1);
    {
        CSimSettingsPropSheet sheet(0, window);
        window->FillSettingsSheet(sheet);
        window->ApplySettingsSheet(sheet);
        window->CloseSettingsSheet(sheet);
    }
    slot = line = -1;
    store.GetExecLine(0, slot, line);
    EXPECT_EQ(slot, 0);
    EXPECT_EQ(line, 2);
    EXPECT_EQ(view->GetCaretPosition().line, caret.line);
    EXPECT_EQ(MainWindowNcPaneText(*manager, 0), L"O100\nG0 X10\nG1 Y5\nM30");
    pane->OpenFiles(CNcStatWnd::kEmpty);
    CloseWindow();
    SetMainWindowSettingsFolder(L"");
    std::filesystem::remove_all(folder);
}

TEST_F(MainWindowTest, ProgramNumberPaneMenuIsEnabledOnlyWhileTheFrameIsIdle) {
    Open();
    CNcPgnoWnd* pane = window->NcPgnoPane();
    ASSERT_NE(pane, nullptr);
    // What the pane's menu asks before it opens goes up from the pane to the frame.
    const auto state = [pane](int id) {
        wxUpdateUIEvent event(id);
        event.SetEventObject(pane);
        pane->GetEventHandler()->ProcessEvent(event);
        return event.GetSetEnabled() ? (event.GetEnabled() ? 1 : 0) : -1;
    };
    const struct {
        std::uint32_t run, mode, batch;
        int enabled;
    } cases[] = {{0, 0, 0, 1}, {0x1, 0, 0, 1}, {0x20000, 0, 0, 0}, {0, 0x10000, 0, 0}, {0, 0x80000000u, 0, 0},
                 {0, 0, 0x10000, 0}};
    for (const auto& c : cases) {
        frame.SetRunBits(c.run);
        frame.ChangeModeFlags(0, c.mode);
        frame.SetBatchWord(c.batch);
        for (int id : {kNcPgnoCmdJump, kNcPgnoCmdToggleStart})
            EXPECT_EQ(state(id), c.enabled) << id << " run " << c.run << " mode " << c.mode << " batch " << c.batch;
        frame.ClearRunBits(c.run);
        frame.ChangeModeFlags(c.mode, 0);
        frame.SetBatchWord(0);
    }
}

TEST_F(MainWindowTest, NcEditorViewsTakeTheSettingsAtStartAndAgainAfterTheSheetsOk) {
    const auto folder = std::filesystem::temp_directory_path() / ("mainwnd-nced-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    SetMainWindowSettingsFolder(folder.wstring() + L"/");
    // Outlives the window whatever the test's end.
    static EnvValues values;
    values = EnvValues{};
    values.NcEditorFontSize = 18;
    values.NcEditorShowOption = 3;
    SetMainWindowSettingsValues(&values);
    Open();
    CNcStatManager* manager = window->NcStatManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(&manager->GetSettings(), &values);
    CNcView* first = manager->GetPane(0) ? manager->GetPane(0)->GetFileView(0) : nullptr;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetFontSize(), 18);
    EXPECT_GT(first->GetLineNumberWidth(), 0);
    window->OnCommand(CNcStatManager::kFirstPaneId + 2);
    CNcView* third = manager->GetPane(2) ? manager->GetPane(2)->GetFileView(0) : nullptr;
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->GetFontSize(), 18);
    const int32_t tallLines = first->GetLineHeight();

    // What the editor page leaves in the settings at OK: a smaller font and no line numbers.
    values.NcEditorFontSize = 8;
    values.NcEditorShowOption = 1;
    {
        CSimSettingsPropSheet sheet(0, window);
        window->FillSettingsSheet(sheet);
        window->ApplySettingsSheet(sheet);
        window->CloseSettingsSheet(sheet);
        for (CNcView* view : {first, third}) {
            EXPECT_EQ(view->GetFontSize(), 8);
            EXPECT_EQ(view->GetLineNumberWidth(), 0);
            EXPECT_LT(view->GetLineHeight(), tallLines);
        }
        // And the line numbers back on, measured in the new font.
        values.NcEditorShowOption = 3;
        window->ApplySettingsSheet(sheet);
        EXPECT_EQ(first->GetLineNumberWidth(), first->GetColumnWidth() + 13);
    }
    // A zoom in a view is the application's font size setting.
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.m_wheelRotation = 120;
    wheel.m_wheelDelta = 120;
    wheel.SetControlDown(true);
    first->GetEventHandler()->ProcessEvent(wheel);
    EXPECT_EQ(first->GetFontSize(), 9);
    EXPECT_EQ(values.NcEditorFontSize, 9);
    CloseWindow();
    SetMainWindowSettingsFolder(L"");
    std::filesystem::remove_all(folder);
}

// The environment page's project switches and NC extensions reach the close, the start-up and the
// file dialogs at the sheet's OK; they kept the start-up copy until the program was restarted (a
// project the user asked not to update was still saved at close). The animation switch stays as
// the start-up set it.
TEST_F(MainWindowTest, TheSettingsSheetsOkGivesTheProjectSwitchesAndNcExtensionsToTheirReaders) {
    const auto folder = std::filesystem::temp_directory_path() / ("mainwnd-env-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    SetMainWindowSettingsFolder(folder.wstring() + L"/");
    static EnvValues values;
    values = EnvValues{};
    values.NcExt = L"nc";
    SetMainWindowSettingsValues(&values);
    Open();
    frame.SetCommonFlags(0x80);
    values.CommonFlags = 0x1 | 0x8 | 0x20; // what the page leaves at OK, animation switch cleared
    values.NcExt = L"mpf:spf";
    {
        CSimSettingsPropSheet sheet(0, window);
        window->FillSettingsSheet(sheet);
        window->ApplySettingsSheet(sheet);
        window->CloseSettingsSheet(sheet);
    }
    EXPECT_EQ(frame.CommonFlags(), 0x1u | 0x8u | 0x20u | 0x80u);
    EXPECT_TRUE(frame.NoRedrawDuringRun());
    CQxFileDialog dialog(true, window, 5, 0, false, -1, true);
    EXPECT_NE(dialog.m_strFilter.find(L"*.mpf;*.spf"), std::wstring::npos) << dialog.m_strFilter;
    values.CommonFlags = 0;
    {
        CSimSettingsPropSheet sheet(0, window);
        window->FillSettingsSheet(sheet);
        window->ApplySettingsSheet(sheet);
        window->CloseSettingsSheet(sheet);
    }
    EXPECT_EQ(frame.CommonFlags(), 0x80u);
    CloseWindow();
    SetMainWindowSettingsValues(nullptr);
    SetMainWindowSettingsFolder(L"");
    std::filesystem::remove_all(folder);
}

namespace {
// The catalogue's way to this test's kernel archive.
class ArchiveCatalogKernel : public ToolCatalogKernel {
public:
    long guiGetCutColor(tagGUIPackParams* pack) override { return ::guiGetCutColor(pack); }
    long guiGetToolDefaultParams(long, std::int16_t, double*) override { return -1; }
    double guiUpdateDrillParam(long, double, double, double, double) override { return 0; }
};
} // namespace

TEST_F(MainWindowTest, ToolListRequestsForMillingToolsReachTheLaunchers) {
    Open();
    ArchiveCatalogKernel catalogKernel;
    CToolCatalog catalog(catalogKernel);
    g_pToolCatalog = &catalog;
    ToolMillCalls noTools; // a kernel without tools: every tool to edit is gone
    SetToolDialogLaunchKernel(&noTools);
    ToolDialogRequest request;
    request.kind = ToolDialogKind::kMill;
    request.number = 5;
    request.parent = window;
    request.notify = window;
    EXPECT_EQ(OpenToolDialog(request), 2);
    request.kind = ToolDialogKind::kTurn;
    EXPECT_EQ(OpenToolDialog(request), 2) << "turning tools reach their launchers too";
    request.kind = ToolDialogKind::kHolder;
    EXPECT_EQ(OpenToolDialog(request), 2) << "holders too";
    request.kind = ToolDialogKind::kAttachment;
    EXPECT_EQ(OpenToolDialog(request), 2) << "attachments reach the attachment dialog";
    // The window's services leave with it.
    window->Destroy();
    ToolkitSession::Settle();
    window = nullptr;
    request.kind = ToolDialogKind::kMill;
    EXPECT_EQ(OpenToolDialog(request), -1);
    SetToolDialogLaunchKernel(nullptr);
    g_pToolCatalog = nullptr;
}

TEST_F(MainWindowTest, AppliedCutColoursRedrawTheToolImages) {
    Open();
    const auto folder = std::filesystem::temp_directory_path() / ("mainwnd-tools-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    SetMainWindowSettingsFolder(folder.wstring() + L"/");
    ArchiveCatalogKernel kernel;
    CToolCatalog catalog(kernel);
    g_pToolCatalog = &catalog;
    const ToolRaster rowsBefore = catalog.ColourRowStrip().Raster();
    const ToolRaster columnsBefore = catalog.ColourColumnStrip().Raster();
    ToolRaster art;
    ASSERT_TRUE(LoadToolArt(774, art));
    int inkX = -1, inkY = -1;
    for (int y = 0; y < art.height && inkX < 0; ++y)
        for (int x = 0; x < art.width && inkX < 0; ++x)
            if (art.At(x, y) == 0) inkX = x, inkY = y;
    ASSERT_GE(inkX, 0);

    CSimSettingsPropSheet sheet(0, window);
    window->FillSettingsSheet(sheet);
    ASSERT_NE(sheet.m_cutColorSetting, nullptr);
    auto colours = MainWindowPack();
    sheet.m_cutColorSetting->StoreToPack(*colours);
    const auto kept = *colours;
    colours->crColor[5] = 0x00A0B0;
    sheet.m_cutColorSetting->LoadFromPack(*colours);
    window->ApplySettingsSheet(sheet);
    window->CloseSettingsSheet(sheet);

    const ToolRaster& rows = catalog.ColourRowStrip().Raster();
    const ToolRaster& columns = catalog.ColourColumnStrip().Raster();
    const int h = catalog.RowImageHeight(), w = catalog.ColumnImageWidth();
    EXPECT_EQ(columns.At(5 * w + inkX, inkY), 0x00A0B0u);
    EXPECT_EQ(columns.At(4 * w + inkX, inkY), columnsBefore.At(4 * w + inkX, inkY));
    int changedRows = 0;
    for (int y = 0; y < rows.height; ++y)
        for (int x = 0; x < rows.width; ++x)
            if (rows.At(x, y) != rowsBefore.At(x, y)) {
                EXPECT_EQ(y / h, 5) << "only the row of cut colour 6 changes: " << x << "," << y;
                ++changedRows;
            }
    EXPECT_GT(changedRows, 0);

    g_pToolCatalog = nullptr;
    auto restore = kept;
    guiSetCutColor(&restore);
    SetMainWindowSettingsFolder(L"");
    std::filesystem::remove_all(folder);
}

TEST_F(MainWindowTest, SupportArchiveAsksFirstAndACancelStartsNothing) {
    Open();
    bool asked = false;
    wxTheApp->CallAfter([&asked] {
        for (wxWindow* top : wxTopLevelWindows)
            if (auto* open = dynamic_cast<CQxGatherUserSystemDataDlg*>(top); open && open->IsModal()) {
                asked = open->GetTitle() == wxString::FromUTF8(std::string(simstudiores::LoadString(40118)));
                open->EndModal(wxID_CANCEL);
            }
    });
    EXPECT_EQ(window->StartSupportArchive({5}), 0);
    EXPECT_TRUE(asked);
    EXPECT_EQ(frame.Job(), nullptr);
    EXPECT_EQ(frame.RunFlags() & 0x20u, 0u);
}

// Every combo box of the rotation step on the window's bars.
static void CollectRotationCombos(wxWindow* parent, std::vector<wxComboBox*>& combos) {
    for (wxWindow* child : parent->GetChildren()) {
        if (auto* combo = dynamic_cast<wxComboBox*>(child);
            combo && combo->GetId() == CMainFrameWnd::MenuItemOfCommand(CMainFrameWnd::kCmdRotationStep))
            combos.push_back(combo);
        CollectRotationCombos(child, combos);
    }
}

TEST_F(MainWindowTest, RotationStepChoicesSetTheViewKeysStep) {
    Open();
    EXPECT_EQ(window->RotationStep(), 10.0);
    std::vector<wxComboBox*> combos;
    CollectRotationCombos(window, combos);
    EXPECT_FALSE(combos.empty()) << "the view bar carries the combo box";
    for (wxComboBox* combo : combos) {
        ASSERT_EQ(combo->GetCount(), 8u);
        EXPECT_EQ(combo->GetStringSelection(), "10");
    }
    window->OnCommand(33264);
    EXPECT_EQ(window->RotationStep(), 45.0);
    EXPECT_EQ(window->RotationStepChoice(), 33264);
    for (wxComboBox* combo : combos) EXPECT_EQ(combo->GetStringSelection(), "45");
    // During a continuous run the step stays.
    frame.ChangeRunFlags(0, 0x20000);
    window->OnCommand(33267);
    EXPECT_EQ(window->RotationStep(), 45.0);
    frame.ChangeRunFlags(0x20000, 0);
    window->OnCommand(33267);
    EXPECT_EQ(window->RotationStep(), 180.0);
    // The combo box's own choice.
    if (!combos.empty()) {
        combos.front()->SetSelection(0);
        wxCommandEvent chosen(wxEVT_COMBOBOX, combos.front()->GetId());
        chosen.SetEventObject(combos.front());
        chosen.SetInt(0);
        combos.front()->GetEventHandler()->ProcessEvent(chosen);
        EXPECT_EQ(window->RotationStep(), 1.0);
        EXPECT_EQ(window->RotationStepChoice(), 33260);
    }
}

static void CollectCombos(wxWindow* parent, int id, std::vector<wxComboBox*>& combos) {
    for (wxWindow* child : parent->GetChildren()) {
        if (auto* combo = dynamic_cast<wxComboBox*>(child); combo && combo->GetId() == id) combos.push_back(combo);
        CollectCombos(child, id, combos);
    }
}

TEST_F(MainWindowTest, PointPickShowsThePickPaneAndEndsOnTheSecondCommand) {
    Open();
    wxAuiPaneInfo& pane = window->DockManager().GetPane(CMainFrameWnd::PaneName(CMainFrameWnd::kPickPaneId));
    ASSERT_TRUE(pane.IsOk());
    EXPECT_FALSE(pane.IsShown());
    window->OnCommand(32857);
    EXPECT_EQ(frame.PickMode(), 0x10000u);
    EXPECT_TRUE(pane.IsShown());
    window->OnCommand(32857);
    EXPECT_EQ(frame.PickMode(), 0u);
}

// Without the combo box on a bar a break-point choice is only kept; with it the box shows the
// choice and the kernel is told, also of a choice made in the box.
TEST_F(MainWindowTest, StandardBreakPointComboShowsAndSendsTheChoice) {
    Open();
    // A layout whose simulation bar lost the combo box: the choice is only kept.
    CQxToolBarEx* simulation = window->ToolBar(2);
    ASSERT_NE(simulation, nullptr);
    ASSERT_TRUE(simulation->RemoveButton(simulation->CommandToIndex(CMainFrameWnd::kCmdStdBreakPoint)));
    {
        // The tool bar keeps a removed control's window: it goes here.
        std::vector<wxComboBox*> left;
        CollectCombos(window, CMainFrameWnd::MenuItemOfCommand(CMainFrameWnd::kCmdStdBreakPoint), left);
        for (wxComboBox* combo : left)
            combo->Destroy();
        ToolkitSession::Settle();
    }
    window->OnCommand(32842);
    EXPECT_EQ(frame.StdBreakPointCommand(), 32842u);
    EXPECT_TRUE(kernel.breakPointsSet.empty());
    window->ToolBar(1)->AddButton(CMainFrameWnd::kCmdStdBreakPoint);
    std::vector<wxComboBox*> combos;
    CollectCombos(window, CMainFrameWnd::MenuItemOfCommand(CMainFrameWnd::kCmdStdBreakPoint), combos);
    ASSERT_EQ(combos.size(), 1u);
    ASSERT_EQ(combos[0]->GetCount(), 5u);
    EXPECT_EQ(combos[0]->GetSelection(), 2);
    window->OnCommand(32844);
    EXPECT_EQ(combos[0]->GetSelection(), 4);
    EXPECT_EQ(kernel.breakPointsSet, (std::vector<int>{16}));
    combos[0]->SetSelection(0);
    wxCommandEvent chosen(wxEVT_COMBOBOX, combos[0]->GetId());
    chosen.SetEventObject(combos[0]);
    chosen.SetInt(0);
    combos[0]->GetEventHandler()->ProcessEvent(chosen);
    EXPECT_EQ(frame.StdBreakPointCommand(), 32840u);
    EXPECT_EQ(kernel.breakPointsSet, (std::vector<int>{16, 1}));
}

// The simulation bar carries the break-point choice from the start, one named item per choice.
TEST_F(MainWindowTest, TheSimulationBarCarriesTheBreakPointChoice) {
    Open();
    std::vector<wxComboBox*> combos;
    CollectCombos(window, CMainFrameWnd::MenuItemOfCommand(CMainFrameWnd::kCmdStdBreakPoint), combos);
    ASSERT_EQ(combos.size(), 1u);
    ASSERT_EQ(combos[0]->GetCount(), 5u);
    for (unsigned i = 0; i < combos[0]->GetCount(); ++i)
        EXPECT_FALSE(combos[0]->GetString(i).empty()) << i;
    EXPECT_EQ(combos[0]->GetSelection(), 0) << "the first choice at start";
}

TEST_F(MainWindowTest, WorkSelectorListsAllWorksFirstAndFollowsTheChoice) {
    options.productMode = 0x20;
    Open();
    std::vector<wxComboBox*> combos;
    CollectCombos(window, CMainFrameWnd::MenuItemOfCommand(CMainFrameWnd::kCmdWorkSelector), combos);
    ASSERT_FALSE(combos.empty());
    wxComboBox* combo = combos.front();
    ASSERT_GE(combo->GetCount(), 1u);
    EXPECT_EQ(combo->GetString(0), wxString::FromUTF8(simstudiores::CommandTip(33213)));
    EXPECT_EQ(combo->GetSelection(), 0);
    for (unsigned i = 1; i < combo->GetCount(); ++i)
        EXPECT_TRUE(combo->GetString(i).StartsWith(wxString::Format("%u : ", i))) << combo->GetString(i);
    EXPECT_EQ(window->WorkViewCommand(), 33213);
    if (combo->GetCount() > 1) {
        combo->SetSelection(1);
        wxCommandEvent chosen(wxEVT_COMBOBOX, combo->GetId());
        chosen.SetEventObject(combo);
        combo->GetEventHandler()->ProcessEvent(chosen);
        EXPECT_EQ(window->WorkViewCommand(), 33214);
    }
    // The work-view buttons' choice shows in the selector.
    window->OnCommand(33213);
    window->SyncWorkIdCombos();
    EXPECT_EQ(combo->GetSelection(), 0);
}

TEST_F(MainWindowTest, WorkSelectorIsAPlainButtonOutsideItsEditions) {
    options.productMode = 0x01;
    Open();
    std::vector<wxComboBox*> combos;
    CollectCombos(window, CMainFrameWnd::MenuItemOfCommand(CMainFrameWnd::kCmdWorkSelector), combos);
    EXPECT_TRUE(combos.empty());
}

TEST_F(MainWindowTest, SettingsCommandsOpenTheSheetOnTheirPages) {
    Open();
    struct Case {
        int command;
        int startPage;
    };
    for (const Case& c : {Case{CMainFrameWnd::kCmdSettings, 331}, Case{CMainFrameWnd::kCmdAddInSettings, 658},
                          Case{CMainFrameWnd::kCmdRecorderSettings, 787}}) {
        int seenStart = -1;
        // The sheet is closed as soon as its modal loop runs.
        wxTheApp->CallAfter([&seenStart] {
            for (wxWindow* top : wxTopLevelWindows)
                if (auto* open = dynamic_cast<CSimSettingsPropSheet*>(top); open && open->IsModal()) {
                    seenStart = open->GetStartPageId();
                    open->EndModal(wxID_CANCEL);
                }
        });
        window->OnCommand(c.command);
        EXPECT_EQ(seenStart, c.startPage) << c.command;
    }
}

TEST_F(MainWindowTest, MacroDebuggerPanesFollowInTheirRowAndTheFramesSwitch) {
    Open();
    wxAuiManager& dock = window->DockManager();
    struct Expected {
        int kind;
        const char* name;
        wxString caption;
    };
    const auto text = [](std::uint32_t id) { return wxString::FromUTF8(std::string(simstudiores::LoadString(id))); };
    const Expected panes[] = {{0, "32979", text(191)},
                              {1, "33158", text(183)},
                              {2, "33159", text(184)},
                              {3, "32980", text(192) + "1"},
                              {4, "32981", text(192) + "2"}};
    const std::vector<wxString> order = window->DockedPaneNames();
    const auto at = [&order](const char* name) { return std::find(order.begin(), order.end(), name) - order.begin(); };
    for (std::size_t i = 0; i < std::size(panes); ++i) {
        const Expected& e = panes[i];
        CMdbgBasePane* pane = window->MacroPane(e.kind);
        ASSERT_NE(pane, nullptr) << e.name;
        const wxAuiPaneInfo& info = dock.GetPane(e.name);
        EXPECT_EQ(info.window, pane) << e.name;
        EXPECT_EQ(info.caption, e.caption) << e.name;
        EXPECT_EQ(info.dock_direction, wxAUI_DOCK_BOTTOM) << e.name;
        EXPECT_FALSE(info.IsShown()) << e.name;
        EXPECT_EQ(pane->GetListKind(), e.kind < 3 ? e.kind : e.kind - 3) << e.name;
        if (i > 0) {
            EXPECT_LT(at(panes[i - 1].name), at(e.name));
        }
        EXPECT_LT(at(e.name), static_cast<long>(order.size()));
    }
    // The panes are switched with the frame's machine definition, and are the frame's panes.
    dock.GetPane("32979").Show();
    dock.Update();
    ToolkitSession::SettleFor(50);
    CMdbgBasePane* local = window->MacroPane(0);
    EXPECT_FALSE(local->IsActive());
    frame.EnableMacroPanes(1);
    frame.Dispatch(ShellMessage::kMacroDebugRefresh, 0, 0);
    EXPECT_EQ(frame.MacroPaneRefreshes(), 1);
    EXPECT_TRUE(local->IsActive());
}

TEST_F(MainWindowTest, TheCodeListAndTheMacroRecorderAreSingleWindows) {
    Open();
    // Message 11050 (the NC view's code-list command) and command 33318 open one code list.
    window->DeliverMessage(CMainFrameWnd::kMsgNcCodeList, 0, 0);
    CNcCodeList* list = window->NcCodeListWindow();
    ASSERT_NE(list, nullptr);
    window->OnCommand(CMainFrameWnd::kCmdNcCodeList);
    EXPECT_EQ(window->NcCodeListWindow(), list);
    list->CloseModeless();
    EXPECT_EQ(window->NcCodeListWindow(), nullptr);
    // Not while a single-block step runs.
    frame.ChangeRunFlags(0, RunBit::kSingleStep);
    window->DeliverMessage(CMainFrameWnd::kMsgNcCodeList, 0, 0);
    EXPECT_EQ(window->NcCodeListWindow(), nullptr);
    frame.ChangeRunFlags(RunBit::kSingleStep, 0);
    window->OnCommand(CMainFrameWnd::kCmdNcCodeList);
    ASSERT_NE(window->NcCodeListWindow(), nullptr);
    window->CloseNcCodeList();
    EXPECT_EQ(window->NcCodeListWindow(), nullptr);

    // The call-stack pane's recorder command opens one recorder; closing it lets go of it.
    ASSERT_NE(window->MacroStackPane(), nullptr);
    window->MacroStackPane()->OnOpenRecorder();
    CMdbgRecorder* recorder = window->MacroRecorderWindow();
    ASSERT_NE(recorder, nullptr);
    window->MacroStackPane()->OnOpenRecorder();
    EXPECT_EQ(window->MacroRecorderWindow(), recorder);
    recorder->OnOK();
    EXPECT_EQ(window->MacroRecorderWindow(), nullptr);
    ToolkitSession::Settle();
}

TEST_F(MainWindowTest, TheWatchReloadMessageReloadsThatWatchPane) {
    Open();
    frame.EnableMacroPanes(1);
    frame.Dispatch(ShellMessage::kMacroDebugRefresh, 0, 0);
    CMdbgBasePane* watch = window->MacroPane(4); // watch list 1
    ASSERT_NE(watch, nullptr);
    guiInitMacroWatch(1);
    watch->ReloadList();
    ASSERT_EQ(watch->RowCount(), 1); // the empty row for a new expression
    guiSetValueMacroWatch(1, -1, L"#1");
    EXPECT_EQ(watch->RowCount(), 1);
    window->DeliverMessage(CMainFrameWnd::kMsgReloadWatch, 0, 0); // the other list: nothing here
    EXPECT_EQ(watch->RowCount(), 1);
    window->DeliverMessage(CMainFrameWnd::kMsgReloadWatch, 1, 0);
    EXPECT_EQ(watch->RowCount(), 2);
    guiInitMacroWatch(1);
}

// The panes show coordinates in the program's number format: four decimals unless the settings
// give another count.
TEST_F(MainWindowTest, PanesShowCoordinatesWithTheProgramsDecimals) {
    Open();
    CCoordWatch* watch = window->CoordWatchPane();
    CPickWnd* pick = window->PickPane();
    ASSERT_NE(watch, nullptr);
    ASSERT_NE(pick, nullptr);
    watch->m_arrPoints = {qxpos{1.234567, -0.5, 2}};
    watch->m_arrNames = {L"P"};
    watch->m_arrShow = {1};
    CPickPaneModel& model = pick->Model();
    const auto pickText = [&model] {
        model.Clear();
        model.m_stdPoint[0] = 1.234567;
        model.m_stdPoint[1] = -0.00001;
        model.m_stdPoint[2] = 2;
        model.ShowReferencePoints();
        // After the group's hidden index row: the standard point.
        return model.Groups().empty() || model.Groups().back().rows.size() < 2
                   ? std::wstring()
                   : model.Groups().back().rows[1].value;
    };
    const struct {
        int decimals; // 0: the program's default
        const wchar_t *x, *y, *point;
    } cases[] = {{0, L"1.2346", L"-0.5000", L"1.2346, 0.0000, 2.0000"},
                 {2, L"1.23", L"-0.50", L"1.23, 0.00, 2.00"}};
    for (const auto& c : cases) {
        AppWindowSettings settings;
        if (c.decimals) settings.decimals = c.decimals;
        InstallWindowServices(frame, settings);
        EXPECT_EQ(watch->CellText(0, 1), c.x) << c.decimals;
        EXPECT_EQ(watch->CellText(0, 2), c.y) << c.decimals;
        EXPECT_EQ(pickText(), c.point) << c.decimals;
    }
    InstallWindowServices(frame, AppWindowSettings{});
    model.Clear();
    watch->m_arrPoints.clear();
    watch->m_arrNames.clear();
    watch->m_arrShow.clear();
}

TEST_F(MainWindowTest, CutColourControlsReadTheKernelsCutColours) {
    std::vector<std::uint32_t> colors;
    SetQxCutColorSource(nullptr);
    EXPECT_EQ(GetCutColorList(colors), 0);
    InstallWindowServices(frame, AppWindowSettings{});
    auto pack = MainWindowPack();
    ASSERT_EQ(guiGetCutColor(pack.get()), 0);
    const std::uint32_t before = pack->crColor[5];
    pack->crColor[5] = 0x123456;
    ASSERT_EQ(guiSetCutColor(pack.get()), 0);
    ASSERT_EQ(GetCutColorList(colors), 120);
    EXPECT_EQ(colors[5], 0x123456u);
    EXPECT_EQ(colors[119], pack->crColor[119]);
    pack->crColor[5] = before;
    guiSetCutColor(pack.get());
    SetQxCutColorSource(nullptr);
}

// The batch pane shows the frame's runner: its lines once read, and the row of each step.
TEST_F(MainWindowTest, BatchPaneShowsTheFramesRunnerAndScrollsToTheStep) {
    Open();
    CBatchWnd* pane = window->BatchPane();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetList()->GetItemCount(), 0);
    const std::filesystem::path file =
        std::filesystem::path(testing::TempDir()) / ("mainwnd-batch-" + std::to_string(::getpid()) + ".xbat");
    {
        std::ofstream text(file);
        for (int i = 0; i < 120; ++i)
            text << "LBOX 100 100 50\n";
    }
    CQxBatch* runner = frame.EnsureBatchRunner();
    ASSERT_NE(runner, nullptr);
    runner->SetBatchFile(file.wstring(), file.wstring());
    ASSERT_EQ(runner->ReadFile(), 1);
    // Until the frame refreshes the pane it keeps the rows it had.
    EXPECT_EQ(pane->GetList()->GetItemCount(), 0);
    frame.RefreshBatchPane();
    ToolkitSession::Settle();
    ASSERT_EQ(pane->GetList()->GetItemCount(), 120);
    EXPECT_EQ(pane->GetList()->GetItemText(119, 1), "120");
    ASSERT_LT(pane->GetList()->GetCountPerPage(), 119);
    frame.EnsureVisible(119);
    ToolkitSession::Settle();
    EXPECT_GE(pane->GetList()->GetTopItem() + pane->GetList()->GetCountPerPage(), 119);
    std::filesystem::remove(file);
}

// The recorder pane's tool bar reaches the frame's commands, and the frame's refreshes reach the pane.
TEST_F(MainWindowTest, WorkRecorderPaneAndTheFramesRecorderCommands) {
    kernel.recorderList = {QxWorkRecord{L"01_main_T1", L"main", 5}, QxWorkRecord{L"02_main_T2", L"main", 9}};
    kernel.recorderMax = 40;
    Open();
    CWorkRecorderWnd* pane = window->WorkRecorderPane();
    ASSERT_NE(pane, nullptr);
    wxAuiPaneInfo& info = window->DockManager().GetPane("204");
    EXPECT_FALSE(info.IsShown());
    EXPECT_EQ(pane->List()->GetItemCount(), 2);

    // A stored state: the frame re-reads the recorder and the pane its records.
    kernel.recorderList.push_back(QxWorkRecord{L"03_main_T3", L"main", 12});
    frame.Dispatch(ShellMessage::kWorkRecorderStored, 0, 0);
    EXPECT_EQ(pane->List()->GetItemCount(), 3);
    EXPECT_EQ(frame.WorkRecorderRecords(), 3);
    wxListItem column;
    column.SetMask(wxLIST_MASK_TEXT);
    pane->List()->GetColumn(0, column);
    EXPECT_EQ(column.GetText(), "Work (3/40)");

    // Delete through the pane's tool bar: the frame asks, then deletes the selected record.
    pane->List()->SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    frame.SetBoxAnswer([](std::uint32_t) { return ShellBox::kAnswerYes; });
    wxToolBar* bar = pane->ToolBar();
    wxCommandEvent click(wxEVT_TOOL, ShellMessage::kCmdRecorderDelete);
    click.SetEventObject(bar);
    bar->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(std::count(kernel.calls.begin(), kernel.calls.end(), "recorder delete 2"), 1);
    EXPECT_EQ(pane->List()->GetItemCount(), 2);
    EXPECT_EQ(frame.WorkRecorderRecords(), 2);

    // Load the selected record: its works' entries in the loaded-files pane, then the list again.
    pane->List()->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    kernel.recorderLoadResult = 1;
    wxCommandEvent load(wxEVT_TOOL, ShellMessage::kCmdRecorderLoad);
    load.SetEventObject(bar);
    bar->GetEventHandler()->ProcessEvent(load);
    EXPECT_EQ(std::count(kernel.calls.begin(), kernel.calls.end(), "recorder load 1 keep"), 1);

    // Switching on with a folder set shows the pane.
    const std::filesystem::path folder =
        std::filesystem::path(testing::TempDir()) / ("mainwnd-recorder-" + std::to_string(::getpid()));
    kernel.recorderPath = folder.wstring();
    frame.ReadWorkRecorderSettings(1);
    window->OnCommand(ShellMessage::kCmdRecorderOnOff);
    EXPECT_TRUE(info.IsShown());
    EXPECT_EQ(frame.WorkRecorderOn(), 1);
    wxUpdateUIEvent query(ShellMessage::kCmdRecorderOnOff);
    query.SetEventObject(bar);
    bar->GetEventHandler()->ProcessEvent(query);
    EXPECT_TRUE(query.GetChecked());
    // The window's own recorder bar follows the same rules.
    CQxToolBarEx* recorderBar = window->ToolBar(13);
    ASSERT_NE(recorderBar, nullptr);
    for (bool on : {true, false}) {
        if (!on) window->OnCommand(ShellMessage::kCmdRecorderOnOff);
        wxUpdateUIEvent barQuery(ShellMessage::kCmdRecorderOnOff);
        barQuery.SetEventObject(recorderBar);
        recorderBar->GetEventHandler()->ProcessEvent(barQuery);
        EXPECT_TRUE(barQuery.GetSetChecked()) << on;
        EXPECT_EQ(barQuery.GetChecked(), on);
        EXPECT_TRUE(barQuery.GetEnabled()) << on;
    }
    frame.SetBatchWord(1);
    wxUpdateUIEvent busy(ShellMessage::kCmdRecorderDelete);
    busy.SetEventObject(recorderBar);
    recorderBar->GetEventHandler()->ProcessEvent(busy);
    EXPECT_TRUE(busy.GetSetEnabled());
    EXPECT_FALSE(busy.GetEnabled());
    frame.SetBatchWord(0);
    std::filesystem::remove_all(folder);
}

TEST_F(MainWindowTest, ToolBarsFollowTheProductModeAndTheCustomiseCommandOpensTheDialog) {
    options.productMode = 4;
    // A saved standard bar that still holds commands the edition does not offer.
    wxConfigBase::Get()->Write("/Workspace/QxToolBar-129/Buttons", "32813,32806,0,32814,32832");
    Open();
    // Restored: the unavailable commands are gone, the rest stays as saved.
    EXPECT_EQ(window->ToolBar(1)->ButtonCommands(), (std::vector<int>{32806, 0, 32832}));
    // Reset: the resource buttons less the edition's unavailable ones, 32806 kept but hidden.
    window->ToolBar(1)->ResetButtons();
    const std::vector<int> commands = window->ToolBar(1)->ButtonCommands();
    for (const int removed : {32813, 32814, 32815, 32816, 32817, 32818, 32819})
        EXPECT_EQ(std::count(commands.begin(), commands.end(), removed), 0) << removed;
    EXPECT_NE(window->ToolBar(1)->CommandToIndex(32806), -1);
    EXPECT_EQ(window->ToolBar(1)->FindTool(32806), nullptr);
    for (const int removed : {32813, 32814, 32819})
        EXPECT_EQ(std::count(window->ToolBar(1)->ResetState().begin(), window->ToolBar(1)->ResetState().end(), removed),
                  0)
            << removed;

    window->OnCommand(CMainFrameWnd::kCmdCustomize);
    CQxToolBarsCustomizeDialog* dialog = nullptr;
    for (wxWindow* child : window->GetChildren())
        if (auto* found = dynamic_cast<CQxToolBarsCustomizeDialog*>(child)) dialog = found;
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsShown());
    // The menus' top entries are the categories; the dialog lists the commands under their own ids.
    ASSERT_GT(dialog->CategoryList()->GetCount(), 1u);
    EXPECT_EQ(dialog->CategoryList()->FindString("All Commands"), wxNOT_FOUND);
    bool tile = false;
    for (const QxCommandCategory& category : dialog->Commands().Categories())
        for (const QxCommandButton& button : category.buttons)
            tile = tile || button.id == CMainFrameWnd::kCmdTileViews;
    EXPECT_TRUE(tile);
    dialog->Close(true);
    ToolkitSession::Settle();
}

// The tool-path pane sits on the left, shown; a view's activation shows that view's choices, and the
// pane's rapid-path item is the active view's display bit 0x20.
TEST_F(MainWindowTest, ToolPathPaneFollowsTheActiveViewAndSetsItsRapidPathBit) {
    Open();
    CToolPathWnd* pane = window->ToolPathPane();
    ASSERT_NE(pane, nullptr);
    const wxAuiPaneInfo& info = window->DockManager().GetPane(CMainFrameWnd::PaneName(CToolPathWnd::kPaneId));
    ASSERT_TRUE(info.IsOk());
    EXPECT_EQ(info.window, static_cast<wxWindow*>(pane));
    EXPECT_TRUE(info.IsShown());
    EXPECT_EQ(info.dock_direction, wxAUI_DOCK_LEFT);
    window->ArrangeViews(33099, 0);
    ToolkitSession::Settle();
    ASSERT_EQ(window->ViewCount(), 2u);
    const std::vector<CChildFrame*> views = Views();
    views[1]->Activate();
    ToolkitSession::Settle();
    window->DeliverMessage(CMainFrameWnd::kMsgViewActivated, static_cast<std::uintptr_t>(views[1]->ViewIndex()), 0);
    EXPECT_EQ(pane->Model().CurrentView(), views[1]->ViewIndex());
    EXPECT_TRUE(window->DockManager().GetPane(pane).caption.EndsWith(
        wxString::Format("  View: %ld", views[1]->ViewIndex() + 1)));

    ASSERT_EQ(window->ActiveView(), views[1]);
    CSimstudioView* view = views[1]->GetView();
    CSimstudioView* other = views[0]->GetView();
    view->SetDisplayBits(0x20, true);
    other->SetDisplayBits(0x20, true);
    window->DeliverMessage(CMainFrameWnd::kMsgToolPathRapidShown, 2, 0);
    EXPECT_EQ(view->DisplayWord() & 0x20u, 0u);
    window->DeliverMessage(CMainFrameWnd::kMsgToolPathRapidShown, 2, 1);
    EXPECT_EQ(view->DisplayWord() & 0x20u, 0x20u);
    // Other wParam values leave the view alone.
    window->DeliverMessage(CMainFrameWnd::kMsgToolPathRapidShown, 1, 0);
    EXPECT_EQ(view->DisplayWord() & 0x20u, 0x20u);
    // Only the active view changes.
    window->DeliverMessage(CMainFrameWnd::kMsgToolPathRapidShown, 2, 0);
    EXPECT_EQ(other->DisplayWord() & 0x20u, 0x20u);
}

// The tool lists' requests for offsets reach the offset dialogs: a missing offset opens none; the
// kinds the window does not answer report that nothing was bound. Once the window is gone nothing is.
TEST_F(MainWindowTest, ToolListRequestsForOffsetsOpenTheOffsetDialogs) {
    Open();
    ToolDialogRequest request;
    request.list = 0;
    request.number = 4321;
    request.mode = 0;
    for (ToolDialogKind kind : {ToolDialogKind::kOffsetD, ToolDialogKind::kOffsetH, ToolDialogKind::kOffsetP}) {
        request.kind = kind;
        EXPECT_EQ(OpenToolDialog(request), 2) << static_cast<int>(kind);
    }
    request.kind = ToolDialogKind::kMill;
    EXPECT_EQ(OpenToolDialog(request), -1);
    window->Close(true);
    window = nullptr; // the window destroys itself
    ToolkitSession::SettleFor(50);
    request.kind = ToolDialogKind::kOffsetD;
    EXPECT_EQ(OpenToolDialog(request), -1);
}

// The machine-model pane docks with the window under its id and follows the frame's model load and
// unload: the tree reads the kernel's model, and the frame's reset selects the machine again.
TEST_F(MainWindowTest, MachineModelPaneFollowsTheFramesModel) {
    Open();
    CVmPropertiesWnd* pane = window->MachineModelPane();
    ASSERT_NE(pane, nullptr);
    wxAuiPaneInfo& info = window->DockManager().GetPane(CMainFrameWnd::PaneName(CVmPropertiesWnd::kPaneId));
    ASSERT_TRUE(info.IsOk());
    EXPECT_EQ(info.window, pane);
    const auto rootText = [pane] {
        CVmTreeCtrl* tree = pane->Tree();
        const VmTreeItem root = tree->FirstChild(0);
        return root != 0 ? tree->ItemText(root) : std::wstring();
    };
    EXPECT_EQ(rootText(), L"Unload VirtualMachine");

    const std::wstring model = std::wstring(L"" SIM_SAMPLES_DIR) + L"/machines/vertical_mill_3axis.msfx";
    ASSERT_GE(guiVmLoad(model.c_str()), 0); // the frame's own kernel calls are faked
    ASSERT_EQ(frame.LoadMachineModel(model), 0);
    EXPECT_TRUE(pane->ModelLoadedFlag());
    EXPECT_EQ(rootText(), L"Vertical mill 3 axis");
    ASSERT_GE(pane->AxisCombo()->GetCount(), 3u);
    EXPECT_EQ(pane->AxisCombo()->GetString(0), "1:X");
    EXPECT_TRUE(pane->IsCommandEnabled(vm_command::kMoveAxis));

    // A pick of the table reaches the pane as its selection.
    window->SelectMachineModelComponent(2);
    EXPECT_EQ(pane->Tree()->ItemText(pane->Tree()->Caret()), L"Table");
    EXPECT_EQ(guiGetCurVmCompID(), 2);

    frame.UnloadMachineModel();
    guiVmUnload();
    window->RebuildMachineModelPane();
    EXPECT_FALSE(pane->ModelLoadedFlag());
    EXPECT_EQ(rootText(), L"Unload VirtualMachine");
    EXPECT_FALSE(pane->IsCommandEnabled(vm_command::kMoveAxis));
}

// The machine-model commands: save as and unload need a loaded model, open only an idle frame;
// unload unloads the frame's model once, and no command runs while a job holds the frame.
TEST_F(MainWindowTest, MachineModelFileCommandsFollowTheModelAndTheJob) {
    options.productMode = 0x20; // an edition with machine models
    Open();
    const auto enabled = [this](int id) {
        wxUpdateUIEvent event(id);
        event.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(event);
        EXPECT_TRUE(event.GetSetEnabled()) << id;
        return event.GetEnabled();
    };
    EXPECT_TRUE(enabled(CMainFrameWnd::kCmdVmOpen));
    EXPECT_FALSE(enabled(CMainFrameWnd::kCmdVmSaveAs));
    EXPECT_FALSE(enabled(CMainFrameWnd::kCmdVmUnload));
    ASSERT_EQ(frame.LoadMachineModel(L"/m/a.msfx"), 0);
    EXPECT_TRUE(enabled(CMainFrameWnd::kCmdVmSaveAs));
    EXPECT_TRUE(enabled(CMainFrameWnd::kCmdVmUnload));
    frame.ChangeRunFlags(0, 0x10000);
    EXPECT_FALSE(enabled(CMainFrameWnd::kCmdVmOpen));
    EXPECT_FALSE(enabled(CMainFrameWnd::kCmdVmSaveAs));
    EXPECT_FALSE(enabled(CMainFrameWnd::kCmdVmUnload));
    window->OnCommand(CMainFrameWnd::kCmdVmUnload);
    EXPECT_TRUE(frame.MachineModelLoaded()) << "refused while a job runs";
    frame.ChangeRunFlags(0x10000, 0);
    window->OnCommand(CMainFrameWnd::kCmdVmUnload);
    window->OnCommand(CMainFrameWnd::kCmdVmUnload);
    EXPECT_FALSE(frame.MachineModelLoaded());
    EXPECT_EQ(std::count(kernel.vmCalls.begin(), kernel.vmCalls.end(), L"unload"), 1);
    EXPECT_FALSE(enabled(CMainFrameWnd::kCmdVmUnload));
}

TEST_F(MainWindowTest, RulerCommandKeepsOneWindowWithItsModeBitAndTakesThePick) {
    options.productMode = 0x20; // Vorn
    Open();
    EXPECT_TRUE(window->CalcCommandEnabled(ruler_ids::kCommand));
    EXPECT_FALSE(window->CalcCommandEnabled(33000));
    window->OnCommand(ruler_ids::kCommand);
    CRuler* ruler = window->Ruler();
    ASSERT_NE(ruler, nullptr);
    EXPECT_NE(frame.ModeFlags() & kRulerModeBit, 0u);
    // The command again only activates the open window.
    window->OnCommand(ruler_ids::kCommand);
    EXPECT_EQ(window->Ruler(), ruler);
    // A pick in the ruler's pick mode reaches the window, which ends the pick mode.
    frame.SetPickMode(kRulerPickBit, false);
    frame.Dispatch(ShellMessage::kViewPick, 0, 1);
    EXPECT_EQ(frame.PickMode(), 0u);
    // While a job holds the frame the command is off.
    frame.ChangeRunFlags(0, 0x10000);
    EXPECT_FALSE(window->CalcCommandEnabled(ruler_ids::kCommand));
    EXPECT_FALSE(window->CalcCommandEnabled(33019));
    frame.ChangeRunFlags(0x10000, 0);
    ruler->OnCancel();
    ToolkitSession::Settle();
    EXPECT_EQ(window->Ruler(), nullptr);
    EXPECT_EQ(frame.ModeFlags() & kRulerModeBit, 0u);
}

// The coordinate-watch pane, the ruler and the DXF display take points from the work: their commands
// run the work-position and work-coordinate selections over the main window.
TEST_F(MainWindowTest, PointsFromTheWorkRunTheSelectionDialogs) {
    options.productMode = 0x20; // Vorn: the ruler
    Open();
    std::vector<std::string> opened;
    // Cancels the selection that the next step opens, noting which one it was.
    const auto cancelNextSelection = [&opened] {
        wxTheApp->CallAfter([&opened] {
            for (wxWindow* w : wxTopLevelWindows) {
                auto* dialog = dynamic_cast<wxDialog*>(w);
                if (!dialog || !dialog->IsModal()) continue;
                if (dynamic_cast<CWorkPosSelect*>(dialog))
                    opened.push_back("position");
                else if (dynamic_cast<CWCoordSelect*>(dialog))
                    opened.push_back("coordinate");
                else
                    continue;
                dialog->EndModal(wxID_CANCEL);
                return;
            }
        });
    };
    CCoordWatch* pane = window->CoordWatchPane();
    ASSERT_NE(pane, nullptr);
    cancelNextSelection();
    pane->RunCommand(CoordWatchCmd::kWorkPosition);
    cancelNextSelection();
    pane->RunCommand(CoordWatchCmd::kWorkCoordinate);
    EXPECT_EQ(opened, (std::vector<std::string>{"position", "coordinate"}));

    opened.clear();
    window->OnCommand(ruler_ids::kCommand);
    CRuler* ruler = window->Ruler();
    ASSERT_NE(ruler, nullptr);
    cancelNextSelection();
    ruler->OnCommand(ruler_ids::kCmdWorkPos);
    cancelNextSelection();
    ruler->OnCommand(ruler_ids::kCmdWorkCoord);
    EXPECT_EQ(opened, (std::vector<std::string>{"position", "coordinate"}));
    ruler->OnCancel();
    ToolkitSession::Settle();

    opened.clear();
    window->OpenDxfDisplay();
    CDxfDisplay* dxf = window->DxfDisplayWindow();
    ASSERT_NE(dxf, nullptr);
    DxfPoint offset, rotation;
    ASSERT_TRUE(dxf->Env().selectWorkPosition);
    ASSERT_TRUE(dxf->Env().selectWorkCoordinate);
    cancelNextSelection();
    EXPECT_FALSE(dxf->Env().selectWorkPosition(offset));
    cancelNextSelection();
    EXPECT_FALSE(dxf->Env().selectWorkCoordinate(offset, rotation));
    EXPECT_EQ(opened, (std::vector<std::string>{"position", "coordinate"}));
    EXPECT_TRUE(dxf->CloseDialog());
    ToolkitSession::Settle();
}

// Adding a component in the assembly dialog opens the work and jig shape choice for a component,
// which offers the component's name.
TEST_F(MainWindowTest, AssemblyComponentsAreChosenInTheShapeChoice) {
    Open();
    wxTimer poll;
    bool assemblyOpen = false, choiceOpen = false, nameShown = false;
    wxTheApp->CallAfter([&] {
        for (wxWindow* w : wxTopLevelWindows) {
            auto* assembly = dynamic_cast<CAssem*>(w);
            if (!assembly || !assembly->IsModal()) continue;
            assemblyOpen = true;
            // The choice runs its preview under a progress dialog before it is modal itself: look
            // for it on a timer (a callback queued again at once would keep the loop from the
            // preview's end).
            poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
                for (wxWindow* c : wxTopLevelWindows) {
                    auto* choice = dynamic_cast<CSetWrkJigShape*>(c);
                    if (!choice || !choice->IsModal()) continue;
                    poll.Stop();
                    choiceOpen = true;
                    nameShown = choice->m_nameEdit != nullptr && choice->m_nameEdit->IsShown();
                    choice->EndModal(wxID_CANCEL);
                    return;
                }
            });
            poll.Start(20);
            assembly->Model().EditItem(-1);
            assembly->EndModal(wxID_CANCEL);
            return;
        }
    });
    window->OpenAssembly(1);
    EXPECT_TRUE(assemblyOpen);
    EXPECT_TRUE(choiceOpen);
    EXPECT_TRUE(nameShown);
}

// The menu's switches are check items: their update handlers may check them.
TEST_F(MainWindowTest, MenuSwitchesShowTheirCheckMarks) {
    Open();
    wxMenuBar* bar = window->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    window->OnCommand(32996); // no redraw during runs: on
    bar->UpdateMenus();
    wxMenuItem* noRedraw = bar->FindItem(CMainFrameWnd::MenuItemOfCommand(32996));
    ASSERT_NE(noRedraw, nullptr);
    EXPECT_TRUE(noRedraw->IsCheckable());
    EXPECT_TRUE(noRedraw->IsChecked());
    window->OnCommand(32996);
    bar->UpdateMenus();
    EXPECT_FALSE(noRedraw->IsChecked());
    // A pane command stays a plain item.
    wxMenuItem* watch = bar->FindItem(CMainFrameWnd::MenuItemOfCommand(32974));
    ASSERT_NE(watch, nullptr);
    EXPECT_FALSE(watch->IsCheckable());
}

// The default pane layout docks the panes in their first-start places, shows those a first start
// shows and hides the others; the tool bars stay as they are.
TEST_F(MainWindowTest, DefaultPaneLayoutPutsThePanesBack) {
    Open();
    wxAuiManager& dock = window->DockManager();
    CQxToolBarEx* standard = window->ToolBar(1);
    ASSERT_NE(standard, nullptr);
    dock.GetPane(standard).Hide();
    dock.GetPane(window->MessagePane()).Hide();
    dock.GetPane(window->ToolPathPane()).Float();
    dock.GetPane(window->CoordWatchPane()).Show();
    dock.Update();
    window->OnCommand(CMainFrameWnd::kCmdDefaultPaneLayout);
    const wxAuiPaneInfo& message = dock.GetPane(window->MessagePane());
    EXPECT_TRUE(message.IsShown());
    EXPECT_EQ(message.dock_direction, wxAUI_DOCK_BOTTOM);
    const wxAuiPaneInfo& toolPath = dock.GetPane(window->ToolPathPane());
    EXPECT_TRUE(toolPath.IsShown());
    EXPECT_TRUE(toolPath.IsDocked());
    EXPECT_EQ(toolPath.dock_direction, wxAUI_DOCK_LEFT);
    EXPECT_FALSE(dock.GetPane(window->CoordWatchPane()).IsShown());
    EXPECT_FALSE(dock.GetPane(window->MachineModelPane()).IsShown());
    EXPECT_TRUE(dock.GetPane(window->FileViewPane()).IsShown());
    EXPECT_FALSE(dock.GetPane(standard).IsShown()) << "the tool bars stay as they are";
}

TEST_F(MainWindowTest, RulerIsOnlyForTheKivAndVornEditions) {
    options.productMode = 0x01; // SOLID
    Open();
    window->OnCommand(ruler_ids::kCommand);
    EXPECT_EQ(window->Ruler(), nullptr);
    EXPECT_TRUE(window->CalcCommandEnabled(33019));
    // The assembly is for the base and SOLID editions, and not while a modeless window holds bit 0x1.
    EXPECT_TRUE(window->CalcCommandEnabled(33000));
    EXPECT_TRUE(window->CalcCommandEnabled(33002));
    frame.ChangeModeFlags(0, 0x1);
    EXPECT_FALSE(window->CalcCommandEnabled(33000));
    frame.ChangeModeFlags(0x1, 0);
}

// The hole report command opens the one report in hole-picking mode, only while the hole list is
// recorded; a second command activates it; leaving the mode closes it and frees its slot and bit.
TEST_F(MainWindowTest, HoleReportCommandOpensOneReportThatClosesWithItsPickMode) {
    Open();
    const auto state = [this] {
        wxUpdateUIEvent event(CMainFrameWnd::kCmdHoleReport);
        window->GetEventHandler()->ProcessEvent(event);
        return std::pair<bool, bool>{event.GetEnabled(), event.GetChecked()};
    };
    EXPECT_FALSE(state().first);
    window->OnCommand(CMainFrameWnd::kCmdHoleReport);
    EXPECT_EQ(window->HoleReportWindow(), nullptr) << "the hole list is not recorded";
    frame.SetSimSettingGroup1(0x100, 0x100);
    EXPECT_EQ(state(), std::make_pair(true, false));
    window->OnCommand(CMainFrameWnd::kCmdHoleReport);
    EXPECT_TRUE(state().second);
    CHoleReport* report = window->HoleReportWindow();
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->IsShown());
    EXPECT_EQ(frame.PickMode(), 0x400000u);
    EXPECT_NE(frame.ModeFlags() & 0x10000u, 0u);
    window->OnCommand(CMainFrameWnd::kCmdHoleReport);
    EXPECT_EQ(window->HoleReportWindow(), report);
    // The cycle detail overrides the frame's tool display until the report closes.
    frame.SetSimSettingGroup5(0x8 | 0x10, 126);
    report->OnDetail();
    EXPECT_TRUE(frame.HoleReportOverride());
    EXPECT_EQ(frame.Group5Word(), 0x2u | 0x4u | 0x10u);

    frame.SetPickMode(0x10000, false);
    EXPECT_EQ(window->HoleReportWindow(), nullptr);
    EXPECT_EQ(frame.ModeFlags() & 0x10000u, 0u);
    EXPECT_FALSE(frame.HoleReportOverride());
    EXPECT_EQ(frame.Group5Word(), 0x8u | 0x10u);
    ToolkitSession::Settle();
}

TEST_F(MainWindowTest, TraceLevelComboFollowsTheFrameAndIsRefusedWhileATraceRuns) {
    Open();
    std::vector<wxComboBox*> combos;
    CollectCombos(window, CMainFrameWnd::MenuItemOfCommand(33089), combos);
    ASSERT_FALSE(combos.empty()) << "the macro-debugger bar carries the combo box";
    wxComboBox* combo = combos.front();
    ASSERT_EQ(combo->GetCount(), 4u);
    for (unsigned i = 0; i < 4; ++i)
        EXPECT_EQ(reinterpret_cast<std::intptr_t>(combo->GetClientData(i)), 33154 + static_cast<std::intptr_t>(i));
    EXPECT_EQ(combo->GetSelection(), 0) << "level 1 at the start";

    window->OnCommand(33156);
    EXPECT_EQ(frame.TraceLevelCommand(), 33156u);
    EXPECT_EQ(combo->GetSelection(), 2);

    const auto choose = [combo](int item) {
        combo->SetSelection(item);
        wxCommandEvent chosen(wxEVT_COMBOBOX, combo->GetId());
        chosen.SetEventObject(combo);
        chosen.SetInt(item);
        combo->GetEventHandler()->ProcessEvent(chosen);
    };
    choose(3);
    EXPECT_EQ(frame.TraceLevelCommand(), 33157u);
    // With the trace on the level stays, and the combo box shows it again.
    window->OnCommand(33090);
    ASSERT_EQ(frame.TraceState(), 0x1u);
    choose(0);
    EXPECT_EQ(frame.TraceLevelCommand(), 33157u);
    EXPECT_EQ(combo->GetSelection(), 3);
    window->OnCommand(33090);
    EXPECT_EQ(frame.TraceState(), 0u);
    ToolkitSession::Settle();
}

// The splash on the display: the drawn pictures of the editions, its window centred and shown, the
// progress step, and its end at the frame's first job; the about box's lines.
TEST_F(MainWindowTest, TheSplashWindowShowsItsPictureUntilTheFirstJobEnds) {
    EXPECT_TRUE(SplashPicture(474).IsOk());
    EXPECT_EQ(SplashPicture(475).GetWidth(), 576);
    EXPECT_EQ(SplashPicture(480).GetHeight(), 192);
    EXPECT_FALSE(SplashPicture(1).IsOk());

    std::unique_ptr<ISplashSurface> surface = MakeSplashSurfaceWx();
    auto splash = std::make_unique<CQxSplashWnd>(0x04u, 0u, true);
    ASSERT_EQ(splash->CreateSplash(surface.get(), 0), 1);
    splash->ShowSplash();
    splash->SetProgress(40057);
    ToolkitSession::SettleFor(50);
    EXPECT_TRUE(surface->IsShown());
    EXPECT_EQ(splash->PaintLayout().progress, (SplashRect{12, 158, 564, 182}));
    EXPECT_GE(splash->PaintLayout().titlePoints, 6);
    EXPECT_TRUE(splash->HideForDialog());
    EXPECT_FALSE(surface->IsShown());
    splash->RestoreAfterDialog(true);
    EXPECT_TRUE(surface->IsShown());

    Open();
    frame.SetStartupSplash(splash.get());
    ASSERT_TRUE(frame.StartReset());
    for (int i = 0; i < 200 && frame.Job(); ++i)
        ToolkitSession::SettleFor(10);
    EXPECT_EQ(frame.StartupSplash(), nullptr);
    EXPECT_FALSE(splash->HasWindow());
    EXPECT_FALSE(surface->IsShown());
    splash.reset();
    surface.reset();
    ToolkitSession::Settle();

    CAboutDlg about(window, MakeAboutBoxTexts(L"MILVOX Vorn 2025 R0.3 x64", 0x20u));
    EXPECT_EQ(about.m_productLine->GetLabel(), "MILVOX Vorn 2025 R0.3 x64");
    EXPECT_EQ(about.m_versionLine->GetLabel(), "Version 7.0.3");
    EXPECT_EQ(about.GetTitle(), wxString::FromUTF8(std::string(simstudiores::LoadString(101))));
}

// The pick pane's tool bar carries the standard-point command, enabled while the frame is free.
TEST_F(MainWindowTest, PickPaneBarHoldsTheStandardPointCommand) {
    Open();
    ASSERT_NE(window->PickPane(), nullptr);
    wxToolBar* bar = window->PickPane()->ToolBar();
    ASSERT_NE(bar, nullptr);
    wxControl* button = bar->FindControl(CMainFrameWnd::MenuItemOfCommand(CMainFrameWnd::kCmdStdPoint));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetLabel(), wxString::FromUTF8(simstudiores::CommandTip(CMainFrameWnd::kCmdStdPoint)));
    button->UpdateWindowUI();
    EXPECT_TRUE(button->IsEnabled());
    frame.ChangeRunFlags(0, 0x20000);
    button->UpdateWindowUI();
    EXPECT_FALSE(button->IsEnabled()) << "not while a run goes";
    frame.ChangeRunFlags(0x20000, 0);
    frame.ChangeModeFlags(0, 0x80000000u);
    button->UpdateWindowUI();
    EXPECT_FALSE(button->IsEnabled()) << "not while an outside program runs";
    frame.ChangeModeFlags(0x80000000u, 0);
}

// The display bar's stored-views combo box lists the kernel's stored views in their order; a
// stored-view command selects its entry and shows that view in the active view.
TEST_F(MainWindowTest, StoredViewsComboFollowsTheKernelAndItsEntriesShowTheViews) {
    Open();
    window->OnCommand(CMainFrameWnd::kCmdFileNew);
    ASSERT_EQ(window->ViewCount(), 1u);
    CChildFrame* view = Views().front();
    ASSERT_NE(view->GetView(), nullptr);
    std::vector<wxComboBox*> combos = window->UserViewCombos();
    ASSERT_FALSE(combos.empty());
    EXPECT_EQ(combos.front()->GetCount(), 0u);

    auto table = std::make_unique<tagGUIPstInfoNames>();
    guiGetPstInfoName(table.get());
    table->entry[3].number = static_cast<std::int32_t>(0x80000000u | 0);
    std::wcsncpy(table->entry[3].name, L"Front", 127);
    table->entry[1].number = static_cast<std::int32_t>(0x80000000u | 1);
    std::wcsncpy(table->entry[1].name, L"Top", 127);
    ASSERT_EQ(guiSetPstInfoName(static_cast<long>(view->ViewIndex()), table.get()), 0);
    window->DeliverMessage(CMainFrameWnd::kMsgRefreshViewCombos, 0, 0);
    combos = window->UserViewCombos();
    ASSERT_EQ(combos.front()->GetCount(), 2u);
    EXPECT_EQ(combos.front()->GetString(0), "Front");
    EXPECT_EQ(combos.front()->GetString(1), "Top");
    EXPECT_EQ(combos.front()->GetSelection(), 0);
    EXPECT_EQ(window->UserViewSelection(), 3);

    window->OnCommand(33144);
    EXPECT_EQ(combos.front()->GetSelection(), 1);
    EXPECT_EQ(window->UserViewSelection(), 1);
    EXPECT_EQ(view->GetView()->PlaneCode(), 1 + 14);
    window->OnCommand(33145); // no third entry
    EXPECT_EQ(view->GetView()->PlaneCode(), 1 + 14);

    // Gone from the kernel: the combo empties.
    guiGetPstInfoName(table.get());
    table->entry[3].number = 0;
    table->entry[1].number = 0;
    guiSetPstInfoName(0, table.get());
    window->DeliverMessage(CMainFrameWnd::kMsgRefreshViewCombos, 0, 0);
    EXPECT_EQ(window->UserViewCombos().front()->GetCount(), 0u);
    EXPECT_EQ(window->UserViewSelection(), -1);
}

// A plane switch of the bindings that shows a stored view (plane code slot + 14) selects that view's
// entry on the combo box as a choice would, so the active view shows it; fixed planes and views
// without an entry leave the box as it was.
TEST_F(MainWindowTest, StoredViewShownByTheBindingsBecomesTheComboChoice) {
    Open();
    window->OnCommand(CMainFrameWnd::kCmdFileNew);
    ASSERT_EQ(window->ViewCount(), 1u);
    CChildFrame* view = Views().front();
    ASSERT_NE(view->GetView(), nullptr);
    auto table = std::make_unique<tagGUIPstInfoNames>();
    guiGetPstInfoName(table.get());
    table->entry[3].number = static_cast<std::int32_t>(0x80000000u | 0);
    std::wcsncpy(table->entry[3].name, L"Front", 127);
    table->entry[1].number = static_cast<std::int32_t>(0x80000000u | 1);
    std::wcsncpy(table->entry[1].name, L"Top", 127);
    ASSERT_EQ(guiSetPstInfoName(static_cast<long>(view->ViewIndex()), table.get()), 0);
    window->DeliverMessage(CMainFrameWnd::kMsgRefreshViewCombos, 0, 0);
    wxComboBox* combo = window->UserViewCombos().front();
    ASSERT_EQ(combo->GetCount(), 2u);

    struct Case {
        long planeCode;
        int item;       // the combo's entry afterwards
        long selection; // the frame's stored-view selection afterwards
        long plane;     // the active view's plane afterwards
    } cases[] = {
        {1 + 14, 1, 1, 1 + 14},
        {3 + 14, 0, 3, 3 + 14},
        {13, 0, 3, 0},     // a fixed plane: nothing is selected
        {5 + 14, 0, 3, 0}, // a slot with no entry
        {1 + 14, 1, 1, 1 + 14},
    };
    CKeyMouseHostWx host;
    for (const Case& c : cases) {
        view->GetView()->SetPlane(0);
        host.SendMessage(static_cast<wxWindow*>(window), kMsgUserViewShown, 0, c.planeCode);
        EXPECT_EQ(combo->GetSelection(), c.item) << c.planeCode;
        EXPECT_EQ(window->UserViewSelection(), c.selection) << c.planeCode;
        EXPECT_EQ(view->GetView()->PlaneCode(), c.plane) << c.planeCode;
    }
    guiGetPstInfoName(table.get());
    table->entry[3].number = 0;
    table->entry[1].number = 0;
    guiSetPstInfoName(0, table.get());
}

// Started for the tool settings only, the main window stays hidden whatever asks to show it.
TEST_F(MainWindowTest, ToolSettingStartNeverShowsTheMainWindow) {
    frame.SetToolSettingStart(true);
    Open(); // shows the window as the start-up does
    EXPECT_FALSE(window->IsShown());
    window->BringToForeground();
    ToolkitSession::SettleFor(20);
    EXPECT_FALSE(window->IsShown());
    EXPECT_FALSE(window->Show(true));
    EXPECT_FALSE(window->IsShown());
    // An ordinary start shows it.
    frame.SetToolSettingStart(false);
    window->Show(true);
    EXPECT_TRUE(window->IsShown());
}

// The start-up's end in the tool-setting mode: the tool setting dialog over the hidden window, and
// its close closes the program.
TEST_F(MainWindowTest, ToolSettingStartEndsInTheToolSettingDialogThenTheWindowCloses) {
    frame.SetToolSettingStart(true);
    Open();
    bool toolSetting = false, hiddenBehind = false;
    wxTheApp->CallAfter([&] {
        for (wxWindow* top : wxTopLevelWindows)
            if (auto* open = dynamic_cast<wxDialog*>(top); open && open->IsModal()) {
                toolSetting = dynamic_cast<CToolListDialog*>(open) != nullptr;
                hiddenBehind = open->GetParent() == window && !window->IsShown();
                open->EndModal(wxID_CANCEL);
            }
    });
    window->DeliverMessage(ShellMessage::kToolSettingOnly, 0, 0);
    EXPECT_TRUE(toolSetting);
    EXPECT_TRUE(hiddenBehind);
    window = nullptr; // the frame's close destroys the window
    ToolkitSession::SettleFor(50);
    EXPECT_TRUE(frame.IsClosed());
}

// The whole road of a plane key: the bindings switch the kernel view on into the stored views, and
// each stored view they reach becomes the combo box's choice.
TEST_F(MainWindowTest, PlaneKeysWalkIntoTheStoredViewsAndTheComboFollows) {
    Open();
    window->OnCommand(CMainFrameWnd::kCmdFileNew);
    ASSERT_EQ(window->ViewCount(), 1u);
    CChildFrame* view = Views().front();
    ASSERT_NE(view->GetView(), nullptr);
    auto table = std::make_unique<tagGUIPstInfoNames>();
    guiGetPstInfoName(table.get());
    table->entry[3].number = static_cast<std::int32_t>(0x80000000u | 0);
    std::wcsncpy(table->entry[3].name, L"Front", 127);
    table->entry[1].number = static_cast<std::int32_t>(0x80000000u | 1);
    std::wcsncpy(table->entry[1].name, L"Top", 127);
    ASSERT_EQ(guiSetPstInfoName(static_cast<long>(view->ViewIndex()), table.get()), 0);
    window->DeliverMessage(CMainFrameWnd::kMsgRefreshViewCombos, 0, 0);
    wxComboBox* combo = window->UserViewCombos().front();
    ASSERT_EQ(combo->GetCount(), 2u);
    ASSERT_EQ(window->UserViewSelection(), 3);

    // Shift held: the arrow keys switch the plane.
    class ShiftHeld : public CKeyMouseHostWx {
    public:
        int ModifierSlot() override { return 2; }
    } host;
    NcKernelCalls calls;
    CKeyMouseBind bindings(&calls, &host);
    bindings.KeyDefaults(1, -1, -1);
    KeyMouseMessage key;
    key.message = kMsgKeyDown;
    key.virtualKey = 0x27; // right arrow: the next plane
    const wxWindow* canvas = view->GetView();
    const wxWindow* owner = window;
    // The fixed planes first (the combo keeps its choice), then the stored views by slot.
    std::vector<long> reached;
    for (int press = 0; press < 12 && reached.size() < 2; ++press) {
        const long before = window->UserViewSelection();
        ASSERT_EQ(bindings.Dispatch(canvas, key, owner, 0, static_cast<int>(view->ViewIndex())), 0) << press;
        if (window->UserViewSelection() != before) reached.push_back(window->UserViewSelection());
    }
    EXPECT_EQ(reached, (std::vector<long>{1, 3}));
    EXPECT_EQ(combo->GetSelection(), 0) << "the entry of slot 3";

    guiGetPstInfoName(table.get());
    table->entry[3].number = 0;
    table->entry[1].number = 0;
    guiSetPstInfoName(0, table.get());
}

// Picks that the bindings post to the main window reach the frame with their result: a hit ends a
// pick mode that ends with its pick, a miss (result 0) does not.
TEST_F(MainWindowTest, PicksPostedByTheBindingsReachTheFrameWithTheirResult) {
    constexpr std::uint32_t kPickModeEndedByPick = 0x80000u;
    Open();
    CKeyMouseHostWx host;
    frame.SetPickMode(kPickModeEndedByPick, false);
    host.PostMessage(static_cast<wxWindow*>(window), kMsgPickHit, 0, 0);
    ToolkitSession::SettleFor(20);
    EXPECT_EQ(frame.PickMode(), kPickModeEndedByPick);
    host.PostMessage(static_cast<wxWindow*>(window), kMsgPickHit, 0, 1);
    ToolkitSession::SettleFor(20);
    EXPECT_EQ(frame.PickMode(), 0u);
}
