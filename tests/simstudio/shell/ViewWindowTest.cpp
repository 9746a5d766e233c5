// The 3-D view window and its child frame on a virtual X display with the real kernel: the frame
// asks the kernel for a view on the window, sizes, planes and shading reach the kernel's view, the
// bindings get the input, and closing gives the slot back. Skips without Xvfb or a GL visual.
#include "simstudio/support/ToolkitSession.h"

#include "ViewKernelSession.h"

#include "cutsolid/slview.h"
#include "nckernel/GuiKernel.h"
#include "nckernel/GuiViewNavigation.h"
#include "nckernel/GuiViews.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/ViewDraw.h"
#include "nckernel/workactions/MachineModelMotion.h"
#include "simstudio/settings/KeyMouseBind.h"
#include "simstudio/shell/QxGraphicEnv.h"
#include "simstudio/shell/SimstudioAppServices.h"
#include "simstudio/shell/ViewHost.h"
#include "simstudio/shell/wx/ChildFrame.h"
#include "simstudio/shell/wx/KeyMouseHostWx.h"
#include "simstudio/shell/wx/SimstudioView.h"

#include <wx/frame.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using simtest::ToolkitSession;

const auto* const g_viewSession = ::testing::AddGlobalTestEnvironment(new ToolkitSession);

// Bindings that record what the view hands them; they take a message when `take` says so.
class RecordingBindings : public CQxKeyMouseBind {
public:
    RecordingBindings() : CQxKeyMouseBind(nullptr, nullptr) {}
    struct Call {
        KeyMouseWindow view;
        KeyMouseMessage msg;
        KeyMouseWindow owner;
        uint32_t flags;
        int viewIndex;
    };
    int Dispatch(KeyMouseWindow view, const KeyMouseMessage& msg, KeyMouseWindow owner, uint32_t flags,
                 int viewIndex) override {
        calls.push_back({view, msg, owner, flags, viewIndex});
        return take ? 0 : -1;
    }
    std::vector<Call> calls;
    bool take = true;
};

class TestViewHost : public IViewHost {
public:
    std::uint32_t RunningJobWord() const override { return running; }
    std::uint32_t InteractionModeWord() const override { return interaction; }
    std::uint32_t ProductMode() const override { return product; }
    std::uint32_t ViewStateWord() const override { return viewState; }
    std::uint32_t DefaultDisplayWord() const override { return defaultDisplay; }
    double RotationStep() const override { return 15.0; }
    bool HasRevolvedStock() const override { return revolved; }
    bool HasMachineModel() const override { return machineModel; }
    void SyncPostureChecks() override { ++postureSyncs; }
    void SelectWorkViewCommand(int command) override { workViewCommands.push_back(command); }
    CQxKeyMouseBind* KeyMouseBindings() override { return &bindings; }
    void RefreshMessages() override { ++refreshes; }
    void PostToMainFrame(std::uint32_t message, std::intptr_t) override { posted.push_back(message); }
    void SendToMainWindow(std::uint32_t message, std::intptr_t wParam) override {
        sent.push_back({message, wParam});
    }
    std::int16_t& KernelRedrawFlag() override { return redraw; }
    void UpdateVisibleViews() override { ++visibleUpdates; }
    ViewFrameList<CChildFrame>& ViewFrames() override { return frames; }
    bool GraphicDumpSwitch() const override { return grdump; }
    bool ControlKeyDown() const override { return ctrl; }
    void DumpGraphicEnvironment() override { ++dumps; }

    std::uint32_t running = 0, interaction = 0, product = ProductMode::kVorn, viewState = 0,
                  defaultDisplay = 0;
    bool revolved = false, machineModel = false, grdump = false, ctrl = false;
    int dumps = 0;
    RecordingBindings bindings;
    int refreshes = 0, visibleUpdates = 0, postureSyncs = 0;
    std::vector<int> workViewCommands;
    std::vector<std::uint32_t> posted;
    std::vector<std::pair<std::uint32_t, std::intptr_t>> sent;
    std::int16_t redraw = 1;
    ViewFrameList<CChildFrame> frames;
};

class ViewWindowTest : public ::testing::Test {
protected:
    explicit ViewWindowTest(int editionField = kFieldVorn) : m_editionField(editionField) {}

    void SetUp() override {
        if (!ToolkitSession::Ready()) GTEST_SKIP() << "no X display (Xvfb could not start)";
        if (!wxGLCanvas::IsDisplaySupported(CSimstudioView::GlAttributes())) GTEST_SKIP() << "no GL visual";
        ASSERT_EQ(simtest::StartViewKernel(m_editionField), 0);
        m_kernelStarted = true;
        parent = new wxFrame(nullptr, wxID_ANY, "main", wxDefaultPosition, wxSize(600, 440));
        area = new CQxViewArea(parent); // the frame's only child: it fills the client area
        parent->Show();
        ToolkitSession::Settle();
    }
    void TearDown() override {
        if (parent) {
            parent->Destroy();
            ToolkitSession::Settle();
        }
        if (m_kernelStarted) simtest::StopViewKernel();
    }

    // A shown child frame with its kernel view; fails the test when the view was not made.
    CChildFrame* NewFrame() {
        auto* frame = new CChildFrame(area, &host);
        frame->Show();
        ToolkitSession::Settle();
        EXPECT_TRUE(frame->Created());
        return frame;
    }
    static QxViewCtx* KernelViewOf(const CChildFrame* frame) {
        return GetKernelView(static_cast<int>(frame->ViewIndex()));
    }
    static bool Command(CChildFrame* frame, int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(frame);
        return frame->GetEventHandler()->ProcessEvent(event);
    }
    static wxUpdateUIEvent CommandState(CChildFrame* frame, int id) {
        wxUpdateUIEvent event(id);
        event.SetEventObject(frame);
        frame->GetEventHandler()->ProcessEvent(event);
        return event;
    }

    TestViewHost host;
    wxFrame* parent = nullptr;
    CQxViewArea* area = nullptr;

private:
    int m_editionField;
    bool m_kernelStarted = false;
};

TEST_F(ViewWindowTest, TheFrameMakesAKernelViewOnItsWindowAtTheWindowsSize) {
    CChildFrame* frame = NewFrame();
    ASSERT_TRUE(frame->Created());
    EXPECT_EQ(frame->ViewIndex(), 0);
    EXPECT_EQ(frame->GetView()->KernelView(), 0);
    EXPECT_EQ(frame->GetTitle(), "View: 1");
    QxViewCtx* view = KernelViewOf(frame);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->slView, nullptr);
    // The kernel drew into the canvas's own context: its glyph lists were built on it.
    EXPECT_EQ(view->slView->glyphsReady, 1);
    ASSERT_EQ(host.frames.Count(), 1u);
    EXPECT_EQ(host.frames.Entries()[0].frame, frame);

    // The size that the toolkit gave the view reached the kernel; a new size follows.
    const wxSize before = frame->GetView()->GetClientSize();
    ASSERT_GT(before.x, 0);
    EXPECT_EQ(view->windowWidth, before.x);
    EXPECT_EQ(view->windowHeight, before.y);
    parent->SetSize(wxSize(520, 380));
    ToolkitSession::SettleFor(300);
    const wxSize after = frame->GetView()->GetClientSize();
    ASSERT_NE(after, before);
    EXPECT_EQ(view->windowWidth, after.x);
    EXPECT_EQ(view->windowHeight, after.y);

    // The second view takes the next slot and its own number in the title.
    CChildFrame* second = NewFrame();
    EXPECT_EQ(second->ViewIndex(), 1);
    EXPECT_EQ(second->GetTitle(), "View: 2");
    EXPECT_NE(KernelViewOf(second), view);
}

TEST_F(ViewWindowTest, PlaneCommandsReachTheKernelThroughTheFrame) {
    CChildFrame* frame = NewFrame();
    ASSERT_TRUE(frame->Created());
    QxViewCtx* view = KernelViewOf(frame);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(frame->GetView()->PlaneCode(), guiGetDefaultPlaneQxView(0));

    struct Case {
        int command;
        long plane;
    };
    const Case cases[] = {
        {kCmdPlane3, 3}, {kCmdPlane1, 1}, {kCmdPlane5, 5}, {kCmdPlane8, 8}, {kCmdPlane2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_TRUE(Command(frame, c.command));
        EXPECT_EQ(view->posture, c.plane);
        EXPECT_EQ(frame->GetView()->PlaneCode(), c.plane);
    }
    EXPECT_EQ(host.refreshes, 0);

    // A stored view that does not exist is refused: the plane stays and the messages are re-read.
    frame->GetView()->SetPlane(20);
    EXPECT_EQ(frame->GetView()->PlaneCode(), 2);
    EXPECT_EQ(view->posture, 2);
    EXPECT_EQ(host.refreshes, 1);

    // Zoom and rotation steps move the kernel's camera.
    const double box = view->currentBox[3] - view->currentBox[0];
    EXPECT_TRUE(Command(frame, kCmdZoomIn));
    EXPECT_NE(view->currentBox[3] - view->currentBox[0], box);
    const double angle[3] = {view->angle[0], view->angle[1], view->angle[2]};
    EXPECT_TRUE(Command(frame, kCmdRotateRight));
    EXPECT_TRUE(angle[0] != view->angle[0] || angle[1] != view->angle[1] || angle[2] != view->angle[2]);

    // The frame is the area's active child (the main window routes its menu commands to it).
    frame->Activate();
    ToolkitSession::Settle();
    ASSERT_EQ(area->GetActiveChild(), frame);

    // A command that is not the view's goes on to the frame's own routing.
    EXPECT_FALSE(frame->OnCmdMsg(*std::make_unique<wxCommandEvent>(wxEVT_MENU, 12345)));
}

TEST_F(ViewWindowTest, ViewCommandsLockWhileALockableJobRuns) {
    CChildFrame* frame = NewFrame();
    ASSERT_TRUE(frame->Created());
    EXPECT_TRUE(CommandState(frame, kCmdPlane3).GetEnabled());
    frame->GetView()->SetLockWord(0x10000000);
    EXPECT_TRUE(CommandState(frame, kCmdPlane3).GetEnabled()); // no lockable job
    host.running = RunningJob::kLockable;
    EXPECT_FALSE(CommandState(frame, kCmdPlane3).GetEnabled());
    EXPECT_FALSE(CommandState(frame, kCmdZoomIn).GetEnabled());
    EXPECT_FALSE(CommandState(frame, kCmdShade).GetEnabled());
    // Tool-path display waits for any job, not for the lock.
    EXPECT_FALSE(CommandState(frame, kCmdToolPathShowA).GetEnabled());
    host.running = 0;
    host.interaction = InteractionMode::kModal;
    EXPECT_TRUE(CommandState(frame, kCmdPlane3).GetEnabled());
    EXPECT_FALSE(CommandState(frame, kCmdShade).GetEnabled());
}

TEST_F(ViewWindowTest, ShadingFollowsTheDisplayWordBothWays) {
    CChildFrame* frame = NewFrame();
    ASSERT_TRUE(frame->Created());
    CSimstudioView* view = frame->GetView();
    ASSERT_EQ(guiGetShadeQxView(0), 0);
    EXPECT_EQ(view->DisplayWord() & CSimstudioView::kShowShaded, 0u);

    EXPECT_TRUE(Command(frame, kCmdShade));
    EXPECT_EQ(view->DisplayWord() & CSimstudioView::kShowShaded, CSimstudioView::kShowShaded);
    EXPECT_EQ(guiGetShadeQxView(0), 1);
    EXPECT_EQ(KernelViewOf(frame)->displayMode, kViewShadedDexel);
    EXPECT_TRUE(CommandState(frame, kCmdShade).GetChecked());

    // The bindings' shading message takes the same way, queued to the view.
    CKeyMouseHostWx bindHost;
    bindHost.PostMessage(static_cast<const wxWindow*>(view), kMsgToggleShading, 0, 0);
    EXPECT_EQ(guiGetShadeQxView(0), 1); // not before the queue is handled
    ToolkitSession::Settle();
    EXPECT_EQ(guiGetShadeQxView(0), 0);
    EXPECT_EQ(view->DisplayWord() & CSimstudioView::kShowShaded, 0u);

    frame->SetShaded();
    EXPECT_EQ(guiGetShadeQxView(0), 1);
    EXPECT_EQ(view->DisplayWord() & CSimstudioView::kShowShaded, CSimstudioView::kShowShaded);
}

TEST_F(ViewWindowTest, CtrlShadingRunsTheGraphicDumpOnlyUnderTheDumpSwitch) {
    CChildFrame* frame = NewFrame();
    ASSERT_TRUE(frame->Created());
    CSimstudioView* view = frame->GetView();
    struct Step {
        bool grdump, ctrl;
        int dumps;   // dumps run after the step
        long shaded; // kernel shading after the step
    } steps[] = {
        {false, true, 0, 1}, // Ctrl without the switch only toggles
        {true, true, 0, 0},  // switching shading off with Ctrl is no dump
        {true, false, 0, 1}, // the switch without Ctrl only toggles
        {false, false, 0, 0},
        {true, true, 1, 0},  // shading on with Ctrl under the switch: the dump instead of the kernel call
    };
    for (const Step& step : steps) {
        host.grdump = step.grdump;
        host.ctrl = step.ctrl;
        EXPECT_TRUE(Command(frame, kCmdShade));
        EXPECT_EQ(host.dumps, step.dumps) << step.grdump << step.ctrl;
        EXPECT_EQ(guiGetShadeQxView(0), step.shaded) << step.grdump << step.ctrl;
    }
    EXPECT_EQ(view->DisplayWord() & CSimstudioView::kShowShaded, CSimstudioView::kShowShaded);
}

TEST_F(ViewWindowTest, GraphicEnvironmentLogOfTheViewWindowNamesItsWindowFormat) {
    CChildFrame* frame = NewFrame();
    ASSERT_TRUE(frame->Created());
    ASSERT_NE(frame->GetSurface(), nullptr);
    std::string pattern = (std::filesystem::temp_directory_path() / "viewenvXXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path log = std::filesystem::path(pattern) / "QxGraphicEnv.txt";
    {
        CQxGraphicEnv env(frame->GetSurface(), {1920, 1080, 32, -1, false});
        ASSERT_EQ(env.WriteLog(log.wstring().c_str()), 1);
    }
    std::ifstream in(log, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    std::filesystem::remove_all(pattern);
    EXPECT_EQ(text.rfind("GLVND : ", 0), 0u) << text;
    EXPECT_EQ(text.find(" : Error"), std::string::npos) << "the canvas's context gives its strings: " << text;
    EXPECT_NE(text.find("\r\n\r\nDisplay 1920 x 1080 : color 32 bits\r\n\r\nPixelFormat [1]\r\nRGBA bits : "),
              std::string::npos)
        << text;
    // The canvas is double-buffered (its attributes ask for it) and draws to its window.
    EXPECT_NE(text.find("\r\nPFDFLAG : DoubleBuffer, Window, SupportGL,\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

TEST_F(ViewWindowTest, ShadeStateSetsTheBusyStateBitByTheStateWordsMode) {
    struct Case {
        std::uint32_t state, display;
        bool shade, busy;
    };
    const Case cases[] = {
        {0x100000, 0x00, true, false}, // shaded without revolved or model display: cleared
        {0x100000, 0x04, true, true},  // the model display keeps it set
        {0x100000, 0x00, false, true}, // line display sets it
        {0x800000, 0x04, false, true}, // follows the model display
        {0x800000, 0x00, true, false}, {0x000000, 0x00, true, false}, // neither mode: untouched
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.state << " " << c.display << " " << c.shade);
        host.viewState = c.state;
        auto* frame = new CChildFrame(area, &host);
        ASSERT_TRUE(frame->Created());
        CSimstudioView* view = frame->GetView();
        view->SetDisplayBits(0xFF, false);
        view->SetDisplayBits(c.display, true);
        guiSetShadeQxView(frame->ViewIndex(), c.shade ? 1 : 0);
        view->UpdateShadeState();
        EXPECT_EQ((view->DisplayWord() & CSimstudioView::kShowShaded) != 0, c.shade);
        EXPECT_EQ((view->StateWord() & CSimstudioView::kStateBusy) != 0, c.busy);
        frame->Close(true);
        ToolkitSession::Settle();
    }
}

TEST_F(ViewWindowTest, DisplayFlagsKeepOnlyWhatTheEditionShows) {
    struct Case {
        std::uint32_t product;
        bool revolved;
        std::uint32_t flags, expected;
    };
    const Case cases[] = {
        {ProductMode::kVorn, false, 0x0B, 0x09}, // fine display kept, revolved mode needs a revolved stock
        {ProductMode::kVorn, true, 0x0B, 0x0B},
        {ProductMode::kVorn, true, 0x60, 0x60},
        {ProductMode::kTool, true, 0x0A, 0x00}, // neither fine nor revolved display in other editions
    };
    CChildFrame* frame = NewFrame();
    ASSERT_TRUE(frame->Created());
    CSimstudioView* view = frame->GetView();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.flags);
        host.product = c.product;
        host.revolved = c.revolved;
        view->SetDisplayFlags(c.flags);
        EXPECT_EQ(view->DisplayWord(), c.expected);
        EXPECT_EQ(guiGetShadeQxView(0), static_cast<long>(c.expected & 1));
        EXPECT_EQ(KernelViewOf(frame)->toolPathShow, static_cast<int32_t>(c.flags & 0x60));
        if (c.product == ProductMode::kVorn) {
            EXPECT_EQ(guiGetShowRvlMode(0), (c.expected & 0x02) ? 1 : 0);
            EXPECT_EQ(KernelViewOf(frame)->fineDisplay != 0, (c.expected & 0x08) != 0);
        }
    }
    // The machine-model bit is not the display word's to set.
    view->SetDisplayBits(CSimstudioView::kShowMachineModel, true);
    view->SetDisplayFlags(0x01);
    EXPECT_EQ(view->DisplayWord(), 0x05u);
}

// The machine-model command turns the kernel view into a machine-model view and back, shaded as the
// display word says, and the tool-path pane re-reads its checks. Without a machine model it is off.
TEST_F(ViewWindowTest, TheMachineModelCommandSwitchesTheKernelViewsModelMode) {
    CChildFrame* frame = NewFrame();
    ASSERT_TRUE(frame->Created());
    CSimstudioView* view = frame->GetView();
    EXPECT_FALSE(CommandState(frame, kCmdMachineModel).GetEnabled());

    host.machineModel = true;
    EXPECT_TRUE(CommandState(frame, kCmdMachineModel).GetEnabled());
    EXPECT_FALSE(CommandState(frame, kCmdMachineModel).GetChecked());
    ASSERT_TRUE(Command(frame, kCmdShade));
    ASSERT_TRUE(Command(frame, kCmdZoomIn));
    const auto Width = [&] { return KernelViewOf(frame)->currentBox[3] - KernelViewOf(frame)->currentBox[0]; };
    const double zoomed = Width();
    EXPECT_TRUE(Command(frame, kCmdMachineModel));
    EXPECT_NE(Width(), zoomed) << "the switch fits the view";
    EXPECT_EQ(view->DisplayWord() & CSimstudioView::kShowMachineModel, CSimstudioView::kShowMachineModel);
    EXPECT_EQ(guiGetVmShowMode(0), 1);
    EXPECT_EQ(KernelViewOf(frame)->modelOptions[0], 1); // shaded, as the display word
    EXPECT_EQ(guiGetShadeQxView(0), 1);
    EXPECT_EQ(host.postureSyncs, 1);
    EXPECT_TRUE(CommandState(frame, kCmdMachineModel).GetChecked());
    // The tool-path options wait while the model shows.
    EXPECT_FALSE(CommandState(frame, kCmdToolPathShowA).GetEnabled());

    EXPECT_TRUE(Command(frame, kCmdMachineModel));
    EXPECT_EQ(view->DisplayWord() & CSimstudioView::kShowMachineModel, 0u);
    EXPECT_EQ(guiGetVmShowMode(0), 0);
    EXPECT_EQ(KernelViewOf(frame)->displayMode, kViewShadedDexel);
    EXPECT_EQ(host.postureSyncs, 2);

    host.running = RunningJob::kLockable;
    view->SetLockWord(0x10000000);
    EXPECT_FALSE(CommandState(frame, kCmdMachineModel).GetEnabled());
    host.running = 0;
    host.interaction = InteractionMode::kModal;
    EXPECT_FALSE(CommandState(frame, kCmdMachineModel).GetEnabled());
}

// The tool-path options hand the whole display word to the kernel and let the tool-path pane re-read
// its checks; while a step runs they wait.
TEST_F(ViewWindowTest, ToolPathOptionsReachTheKernelAndThePane) {
    CChildFrame* frame = NewFrame();
    ASSERT_TRUE(frame->Created());
    CSimstudioView* view = frame->GetView();
    view->SetDisplayFlags(0x60);
    EXPECT_TRUE(Command(frame, kCmdToolPathShowA));
    EXPECT_EQ(view->DisplayWord() & 0x60u, 0x20u);
    EXPECT_EQ(KernelViewOf(frame)->toolPathShow, 0x20);
    EXPECT_EQ(host.postureSyncs, 1);
    EXPECT_TRUE(Command(frame, kCmdToolPathShowB));
    EXPECT_EQ(KernelViewOf(frame)->toolPathShow, 0);
    EXPECT_EQ(host.postureSyncs, 2);
    host.running = RunningJob::kSingleStep;
    EXPECT_TRUE(Command(frame, kCmdToolPathShowA));
    EXPECT_EQ(KernelViewOf(frame)->toolPathShow, 0);
    EXPECT_EQ(host.postureSyncs, 2);
}

// Hiding the machine model of a SOLID view on a machine posture (5-8) puts it on plane 3 first; other
// editions keep the posture. In model-lock mode the model display opens the view's lock.
TEST_F(ViewWindowTest, HidingTheModelLeavesMachinePosturesInSolidAndSetsTheLock) {
    CChildFrame* frame = NewFrame();
    ASSERT_TRUE(frame->Created());
    CSimstudioView* view = frame->GetView();
    struct Case {
        std::uint32_t product;
        long plane, after;
    };
    const Case cases[] = {
        {ProductMode::kSolid, 6, 3}, {ProductMode::kTirso, 8, 3}, {ProductMode::kSolid, 2, 2}, {ProductMode::kVorn, 6, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.product << " " << c.plane);
        host.product = c.product;
        view->SetMachineModelShow(true);
        view->SetPlane(c.plane);
        ASSERT_EQ(view->PlaneCode(), c.plane);
        view->SetMachineModelShow(false);
        EXPECT_EQ(view->PlaneCode(), c.after);
        EXPECT_EQ(KernelViewOf(frame)->posture, c.after);
    }

    host.interaction = InteractionMode::kModelLock;
    view->SetLockWord(0);
    view->SetMachineModelShow(false);
    EXPECT_EQ(view->LockWord(), CSimstudioView::kLockBits);
    view->SetMachineModelShow(true);
    EXPECT_EQ(view->LockWord(), 0u);
    host.interaction = 0;
    view->SetMachineModelShow(false);
    EXPECT_EQ(view->LockWord(), 0u); // outside that mode the lock is left alone
}

// The revolved-stock command toggles the kernel's revolved display; once the revolved stock is gone,
// the command's state switches the mode off.
TEST_F(ViewWindowTest, TheRevolvedCommandTogglesTheKernelsRevolvedDisplay) {
    CChildFrame* frame = NewFrame();
    ASSERT_TRUE(frame->Created());
    CSimstudioView* view = frame->GetView();
    EXPECT_FALSE(CommandState(frame, kCmdRevolvedStock).GetEnabled());
    host.revolved = true;
    EXPECT_TRUE(CommandState(frame, kCmdRevolvedStock).GetEnabled());

    EXPECT_TRUE(Command(frame, kCmdRevolvedStock));
    EXPECT_EQ(view->DisplayWord() & CSimstudioView::kShowRevolved, CSimstudioView::kShowRevolved);
    EXPECT_EQ(guiGetShowRvlMode(0), 1);
    EXPECT_TRUE(CommandState(frame, kCmdRevolvedStock).GetChecked());
    EXPECT_TRUE(Command(frame, kCmdRevolvedStock));
    EXPECT_EQ(view->DisplayWord() & CSimstudioView::kShowRevolved, 0u);
    EXPECT_EQ(guiGetShowRvlMode(0), 0);

    EXPECT_TRUE(Command(frame, kCmdRevolvedStock));
    host.revolved = false;
    const wxUpdateUIEvent state = CommandState(frame, kCmdRevolvedStock);
    EXPECT_FALSE(state.GetEnabled());
    EXPECT_FALSE(state.GetChecked());
    EXPECT_EQ(view->DisplayWord() & CSimstudioView::kShowRevolved, 0u);
    EXPECT_EQ(guiGetShowRvlMode(0), 0);

    host.revolved = true;
    host.interaction = InteractionMode::kModal;
    EXPECT_FALSE(CommandState(frame, kCmdRevolvedStock).GetEnabled());
}

// The fine display command toggles the display word's bit and the kernel view's fine switch; it is
// offered only in shaded Kiv and Vorn views outside jobs and modal modes, and waits while a single
// step runs. The bindings' message toggles it in any shaded view, single step or not.
TEST_F(ViewWindowTest, TheFineCommandAndMessageToggleTheKernelsFineDisplay) {
    CChildFrame* frame = NewFrame();
    ASSERT_TRUE(frame->Created());
    CSimstudioView* view = frame->GetView();
    const auto Fine = [&] { return (view->DisplayWord() & CSimstudioView::kShowFine) != 0; };
    const auto KernelFine = [&] { return KernelViewOf(frame)->fineDisplay != 0; };
    ASSERT_FALSE(Fine());
    ASSERT_FALSE(KernelFine());
    EXPECT_FALSE(CommandState(frame, kCmdFineDisplay).GetEnabled()); // not shaded

    ASSERT_TRUE(Command(frame, kCmdShade));
    wxUpdateUIEvent state = CommandState(frame, kCmdFineDisplay);
    EXPECT_TRUE(state.GetEnabled());
    EXPECT_FALSE(state.GetChecked());

    EXPECT_TRUE(Command(frame, kCmdFineDisplay));
    EXPECT_TRUE(Fine());
    EXPECT_TRUE(KernelFine());
    EXPECT_TRUE(CommandState(frame, kCmdFineDisplay).GetChecked());

    host.running = RunningJob::kSingleStep;
    EXPECT_TRUE(Command(frame, kCmdFineDisplay)); // taken, but waits for the step
    EXPECT_TRUE(Fine());
    EXPECT_TRUE(KernelFine());
    host.running = 0;
    EXPECT_TRUE(Command(frame, kCmdFineDisplay));
    EXPECT_FALSE(Fine());
    EXPECT_FALSE(KernelFine());

    struct Case {
        std::uint32_t product, running, interaction;
        bool enabled;
    };
    const Case cases[] = {
        {ProductMode::kKiv, 0, 0, true},
        {ProductMode::kTool, 0, 0, false},
        {ProductMode::kSolid, 0, 0, false},
        {ProductMode::kVorn, 0x10000, 0, false},
        {ProductMode::kVorn, 0, InteractionMode::kModal, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.product << " " << c.running << " " << c.interaction);
        host.product = c.product;
        host.running = c.running;
        host.interaction = c.interaction;
        EXPECT_EQ(CommandState(frame, kCmdFineDisplay).GetEnabled(), c.enabled);
    }
    host.product = ProductMode::kVorn;
    host.interaction = 0;

    // The bindings' message, queued to the view, has no single-step guard but needs shading.
    host.running = RunningJob::kSingleStep;
    CKeyMouseHostWx bindHost;
    bindHost.PostMessage(static_cast<const wxWindow*>(view), kMsgToggleFineDisplay, 0, 0);
    ToolkitSession::Settle();
    EXPECT_TRUE(Fine());
    EXPECT_TRUE(KernelFine());
    host.running = 0;
    ASSERT_TRUE(Command(frame, kCmdShade));
    bindHost.PostMessage(static_cast<const wxWindow*>(view), kMsgToggleFineDisplay, 0, 0);
    ToolkitSession::Settle();
    EXPECT_TRUE(Fine());
    EXPECT_TRUE(KernelFine());
    EXPECT_TRUE(CommandState(frame, kCmdFineDisplay).GetChecked());
    EXPECT_FALSE(CommandState(frame, kCmdFineDisplay).GetEnabled());
}

// Taking the focus, a view of the TOOL, Kiv or Vorn edition makes the main frame's work-view command
// the one of the work its kernel view shows.
TEST_F(ViewWindowTest, FocusSelectsTheWorkViewOfTheShownWork) {
    CChildFrame* frame = NewFrame();
    ASSERT_TRUE(frame->Created());
    CSimstudioView* view = frame->GetView();
    const auto Focused = [&] {
        host.workViewCommands.clear();
        wxFocusEvent focus(wxEVT_SET_FOCUS, view->GetId());
        focus.SetEventObject(view);
        view->GetEventHandler()->ProcessEvent(focus);
        return host.workViewCommands;
    };
    struct Case {
        std::uint32_t product;
        int32_t work;
        std::vector<int> commands;
    };
    const Case cases[] = {
        {ProductMode::kVorn, -1, {33213}}, {ProductMode::kVorn, 0, {33214}}, {ProductMode::kKiv, 2, {33216}},
        {ProductMode::kTool, 3, {33217}},  {ProductMode::kVorn, 4, {33213}}, {ProductMode::kSolid, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.product << " " << c.work);
        host.product = c.product;
        guiSetShowWorkID(0, c.work);
        EXPECT_EQ(Focused(), c.commands);
    }
}

// The TOOL edition's kernel shades with its own layer; the display word is the same.
class ToolViewWindowTest : public ViewWindowTest {
protected:
    ToolViewWindowTest() : ViewWindowTest(kFieldTool) {}
};

TEST_F(ToolViewWindowTest, DisplayFlagsOfAToolViewDropFineAndRevolvedBits) {
    host.product = ProductMode::kTool;
    host.revolved = true;
    CChildFrame* frame = NewFrame();
    ASSERT_TRUE(frame->Created());
    frame->GetView()->SetDisplayFlags(0x0B);
    EXPECT_EQ(frame->GetView()->DisplayWord(), 0x01u);
    EXPECT_EQ(KernelViewOf(frame)->displayMode, kViewShadedTool);
    EXPECT_EQ(KernelViewOf(frame)->fineDisplay, 0);
}

// Frames the kernel finished, counted by its after-draw hook.
int g_viewFramesDrawn = 0;
long CountViewFrame(QxViewCtx*) {
    ++g_viewFramesDrawn;
    return 0;
}

TEST_F(ViewWindowTest, PaintingDrawsTheKernelViewUnlessAJobHoldsTheKernel) {
    CChildFrame* frame = NewFrame();
    ASSERT_TRUE(frame->Created());
    PickAfterDrawFn saved = PickAfterDrawHook();
    PickAfterDrawHook() = CountViewFrame;
    const auto Painted = [&] {
        g_viewFramesDrawn = 0;
        frame->GetView()->Refresh(false);
        frame->GetView()->Update();
        ToolkitSession::SettleFor(100);
        return g_viewFramesDrawn;
    };
    EXPECT_GT(Painted(), 0);
    host.running = 0x10000; // a job of the kernel's worker
    EXPECT_EQ(Painted(), 0);
    host.running = 0x1; // a single step
    EXPECT_EQ(Painted(), 0);
    host.running = 0;
    EXPECT_GT(Painted(), 0);
    // A view that lost its kernel view does not call the kernel.
    frame->GetView()->SetKernelView(-1);
    EXPECT_EQ(Painted(), 0);
    frame->GetView()->SetKernelView(frame->ViewIndex());
    PickAfterDrawHook() = saved;
}

TEST_F(ViewWindowTest, InputGoesToTheBindingsWithTheViewsFlags) {
    host.viewState = 0x100;
    CChildFrame* frame = NewFrame();
    ASSERT_TRUE(frame->Created());
    CSimstudioView* view = frame->GetView();
    view->SetLockWord(0x30000000);

    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = WXK_LEFT;
    key.SetEventObject(view);
    view->GetEventHandler()->ProcessEvent(key);
    ASSERT_EQ(host.bindings.calls.size(), 1u);
    const RecordingBindings::Call& call = host.bindings.calls[0];
    EXPECT_EQ(call.view, static_cast<const wxWindow*>(view));
    EXPECT_EQ(call.owner, static_cast<const wxWindow*>(parent));
    EXPECT_EQ(call.msg.message, kMsgKeyDown);
    EXPECT_EQ(call.msg.virtualKey, 0x25u);
    EXPECT_EQ(call.viewIndex, 0);
    EXPECT_EQ(call.flags, 0x100u); // idle: neither busy nor locked

    struct Case {
        std::uint32_t running, interaction, flags;
    };
    const Case cases[] = {
        {0x1, 0, 0x30000110},      // a single step: busy and the lock word
        {0x20000, 0, 0x30000110},  // a lockable job: both as well
        {0x40000, 0, 0x110},       // another job: busy only
        {0, 0x400000, 0x30000100}, // model-lock mode: the lock word only
        {0, 0x2000000, 0x30000100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.running << " " << c.interaction);
        host.running = c.running;
        host.interaction = c.interaction;
        host.bindings.calls.clear();
        wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
        wheel.m_x = 7;
        wheel.m_y = 9;
        wheel.m_wheelRotation = -120;
        wheel.m_wheelDelta = 120;
        wheel.SetEventObject(view);
        view->GetEventHandler()->ProcessEvent(wheel);
        ASSERT_EQ(host.bindings.calls.size(), 1u);
        EXPECT_EQ(host.bindings.calls[0].flags, c.flags);
        EXPECT_EQ(host.bindings.calls[0].msg.message, kMsgMouseWheel);
        EXPECT_EQ(host.bindings.calls[0].msg.wheelDelta, -120);
        EXPECT_EQ(host.bindings.calls[0].msg.x, 7);
        EXPECT_EQ(host.bindings.calls[0].msg.y, 9);
    }
}

TEST_F(ViewWindowTest, ActivateViewClicksTheViewAndMakesItTheFramesFocus) {
    CChildFrame* frame = NewFrame();
    ASSERT_TRUE(frame->Created());
    EXPECT_EQ(frame->FocusWindow(), nullptr);
    frame->ActivateView();
    ASSERT_EQ(host.bindings.calls.size(), 2u);
    EXPECT_EQ(host.bindings.calls[0].msg.message, kMsgLeftDown);
    EXPECT_EQ(host.bindings.calls[1].msg.message, kMsgLeftUp);
    EXPECT_EQ(host.bindings.calls[0].msg.x, 1);
    EXPECT_EQ(host.bindings.calls[0].msg.y, 1);
    EXPECT_EQ(frame->FocusWindow(), frame->GetView());
    ToolkitSession::Settle();
    EXPECT_EQ(wxWindow::FindFocus(), frame->GetView());
}

TEST_F(ViewWindowTest, WithoutAMainWindowNoViewIsMade) {
    auto* frame = new CChildFrame(area, nullptr);
    EXPECT_FALSE(frame->Created());
    EXPECT_EQ(frame->GetView(), nullptr);
    EXPECT_EQ(GetKernelView(0), nullptr);
    frame->Destroy();
    ToolkitSession::Settle();
}

TEST_F(ViewWindowTest, ClosingGivesTheKernelSlotBackAndLeavesTheOthers) {
    std::vector<CChildFrame*> frames;
    for (int i = 0; i < 6; ++i) {
        frames.push_back(NewFrame());
        ASSERT_EQ(frames.back()->ViewIndex(), i);
    }
    // No seventh view: the kernel says so, the six stay.
    auto* seventh = new CChildFrame(area, &host);
    EXPECT_FALSE(seventh->Created());
    EXPECT_EQ(seventh->ViewIndex(), -1);
    seventh->Destroy();
    ToolkitSession::Settle();
    EXPECT_EQ(host.frames.Count(), 6u);
    for (long slot = 0; slot < 6; ++slot)
        EXPECT_NE(GetKernelView(static_cast<int>(slot)), nullptr);

    ASSERT_TRUE(frames[3]->Close(true));
    ToolkitSession::Settle();
    EXPECT_EQ(GetKernelView(3), nullptr);
    EXPECT_EQ(host.visibleUpdates, 1);
    std::vector<long> left;
    for (const auto& entry : host.frames.Entries())
        left.push_back(entry.viewIndex);
    EXPECT_EQ(left, (std::vector<long>{0, 1, 2, 4, 5}));

    // The freed slot serves the next frame; the others are still theirs.
    CChildFrame* again = NewFrame();
    EXPECT_EQ(again->ViewIndex(), 3);
    EXPECT_NE(GetKernelView(5), nullptr);
}

TEST_F(ViewWindowTest, DestroyingAFrameWithoutClosingAlsoEndsItsKernelView) {
    CChildFrame* frame = NewFrame();
    ASSERT_TRUE(frame->Created());
    delete frame;
    ToolkitSession::Settle();
    EXPECT_EQ(GetKernelView(0), nullptr);
    EXPECT_EQ(host.frames.Count(), 0u);
}

TEST_F(ViewWindowTest, ActivationTellsTheKernelAndTheMainWindowExceptDuringAProjectLoad) {
    CChildFrame* frame = NewFrame();
    CChildFrame* second = NewFrame();
    ASSERT_TRUE(second->Created());
    host.sent.clear();
    wxActivateEvent on(wxEVT_ACTIVATE, true);
    on.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(on);
    EXPECT_EQ(GetKernelViewTable().active, 0);
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.sent[0].first, 0xC38u);
    EXPECT_EQ(host.sent[0].second, 0);

    host.running = RunningJob::kProjectLoad;
    wxActivateEvent onSecond(wxEVT_ACTIVATE, true);
    onSecond.SetEventObject(second);
    second->GetEventHandler()->ProcessEvent(onSecond);
    EXPECT_EQ(GetKernelViewTable().active, 1);
    EXPECT_EQ(host.sent.size(), 1u);
}

// The bindings' window services: a sent message is handled before the call returns, the capture
// is the toolkit's.
TEST_F(ViewWindowTest, TheBindingsHostSendsToTheViewAndCapturesTheMouse) {
    CChildFrame* frame = NewFrame();
    ASSERT_TRUE(frame->Created());
    CSimstudioView* view = frame->GetView();
    CKeyMouseHostWx bindHost;
    const KeyMouseWindow window = static_cast<const wxWindow*>(view);
    bindHost.SendMessage(window, kMsgToggleShading, 0, 0);
    EXPECT_EQ(guiGetShadeQxView(0), 1);
    bindHost.SendMessage(window, 4711, 0, 0); // not the view's: nothing changes
    EXPECT_EQ(guiGetShadeQxView(0), 1);

    EXPECT_FALSE(bindHost.HasCapture(window));
    bindHost.SetCapture(window);
    EXPECT_TRUE(bindHost.HasCapture(window));
    EXPECT_FALSE(bindHost.HasCapture(static_cast<const wxWindow*>(parent)));
    bindHost.ReleaseCapture();
    EXPECT_FALSE(bindHost.HasCapture(window));
    EXPECT_EQ(bindHost.ModifierSlot(), 0);
}

// The kernel draws while a view window shows in the main frame's client area; its counted switch is
// turned once per change of that state, and turning it on asks the main frame to redraw.
TEST_F(ViewWindowTest, SizeChangesSwitchTheKernelsDrawingOncePerVisibilityChange) {
    CChildFrame* frame = NewFrame();
    ASSERT_TRUE(frame->Created());
    EXPECT_EQ(host.redraw, 1); // visible from the start: nothing to switch
    EXPECT_TRUE(host.posted.empty());
    const auto Resized = [&] {
        wxSizeEvent size(frame->GetSize(), frame->GetId());
        size.SetEventObject(frame);
        frame->GetEventHandler()->ProcessEvent(size);
    };
    const int counter = GetMachineAnimationState().redrawCounter;

    frame->GetView()->Hide();
    Resized();
    EXPECT_EQ(host.redraw, 0);
    EXPECT_EQ(GetMachineAnimationState().redrawCounter, counter - 1);
    Resized();
    EXPECT_EQ(GetMachineAnimationState().redrawCounter, counter - 1);

    frame->GetView()->Show();
    Resized();
    EXPECT_EQ(host.redraw, 1);
    EXPECT_EQ(GetMachineAnimationState().redrawCounter, counter);
    EXPECT_EQ(host.posted, (std::vector<std::uint32_t>{0x2B60}));
    Resized();
    EXPECT_EQ(GetMachineAnimationState().redrawCounter, counter);
    EXPECT_EQ(host.posted.size(), 1u);
}

TEST(ViewWindowKeys, ToolkitKeysBecomeWindowsVirtualKeys) {
    struct Case {
        int key;
        std::uint32_t vk;
    };
    const Case cases[] = {
        {'a', 'A'},
        {'Z', 'Z'},
        {'7', '7'},
        {WXK_F1, 0x70},
        {WXK_F12, 0x7B},
        {WXK_NUMPAD0, 0x60},
        {WXK_NUMPAD9, 0x69},
        {WXK_LEFT, 0x25},
        {WXK_DOWN, 0x28},
        {WXK_PAGEUP, 0x21},
        {WXK_ESCAPE, 0x1B},
        {WXK_RETURN, 0x0D},
        {WXK_NUMPAD_ADD, 0x6B},
        {'+', 0xBB},
        {'-', 0xBD},
        {WXK_CONTROL, 0x11},
        {'~', 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(CSimstudioView::VirtualKeyOf(c.key), c.vk);
    }
}

} // namespace
