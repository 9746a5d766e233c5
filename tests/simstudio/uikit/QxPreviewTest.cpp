// The preview window: registration with the kernel, painting through the kernel, the fit operation
// through the binding object, and input offered to the binding object.
#include "simstudio/uikit/UikitFrameFixture.h"

#include "simstudio/uikit/wx/QxCaptionWnd.h"
#include "simstudio/uikit/wx/QxPreview.h"

#include "simstudio/settings/KernelCalls.h"
#include "simstudio/settings/KeyMouseBind.h"

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include <array>

#include <string>
#include <vector>

namespace {

// Stands in for the kernel: each override records its arguments and returns a fixed answer, so the
// tests read what the preview asked for and nothing is drawn.
class PreviewKernel : public KernelCalls {
public:
    // Records whether both surface arguments are the same non-null object, then returns `answer`,
    // which the preview takes as its view index.
    long guiInitPreview(platform::GlSurface* window, platform::GlSurface* dc, long kind, int32_t width,
                        int32_t height) override {
        initCalls.push_back({window != nullptr && window == dc, kind, width, height});
        return answer;
    }
    long guiDrawQxView(long view) override {
        drawn.push_back(view);
        return 0;
    }
    long guiRotateKeyQxView(long view, long a, long b) override { return Note("rotate", view, a, b); }
    long guiScrollKeyQxView(long view, long dx, long dy) override { return Note("scroll", view, dx, dy); }
    long guiZoomKeyQxView(long view, long key) override { return Note("zoom", view, key, 0); }
    long guiSwitchQxView(long view, long direction) override { return Note("switch", view, direction, 0); }
    // Writes a call as one line of name, view and two numbers, for example "rotate 7 10 0". Zoom
    // and switch have a single argument and fill the last place with 0.
    long Note(const char* what, long view, long a, long b) {
        viewCalls.push_back(std::string(what) + " " + std::to_string(view) + " " + std::to_string(a) + " " +
                            std::to_string(b));
        return 0;
    }
    std::vector<std::string> viewCalls;
    long guiSetMinMaxPreview(long view, long mode, long kind, long fit) override {
        fits.push_back({view, mode, kind, fit});
        return 0;
    }
    struct Init {
        bool sameSurface;
        long kind;
        int32_t width, height;
    };
    std::vector<Init> initCalls;
    std::vector<long> drawn;
    std::vector<std::vector<long>> fits;
    // The view number the kernel hands out. It comes back as the first number in the recorded
    // calls, which shows that the preview passes on the index it was given.
    long answer = 7;
};

// Records each offered message; answers -1 (not taken) for mouse moves.
class PreviewBinding : public CKeyMouseBind {
public:
    explicit PreviewBinding(KernelCalls* kernel) : CKeyMouseBind(kernel, nullptr) {}
    // Does not call the base class, so offered input is only recorded and starts no kernel
    // operation. An answer of 0 means taken and -1 refused.
    int Dispatch(KeyMouseWindow view, const KeyMouseMessage& msg, KeyMouseWindow owner, uint32_t flags,
                 int viewIndex) override {
        offered.push_back({msg.message, flags, static_cast<std::uint32_t>(viewIndex)});
        lastView = view;
        lastOwner = owner;
        return msg.message == kMsgMouseMove ? -1 : 0;
    }
    std::vector<std::vector<std::uint32_t>> offered;
    KeyMouseWindow lastView = nullptr;
    KeyMouseWindow lastOwner = nullptr;
};

class PreviewFixture : public simtest::UikitFrameFixture {
protected:
    void SetUp() override {
        if (!OpenFrame("preview", wxSize(300, 300))) GTEST_SKIP() << "no X display (Xvfb could not start)";
        // The services point at members of this fixture, so they have to be withdrawn before the
        // fixture is destroyed.
        SetQxPreviewServices(&kernel, &binding);
        preview = new CQxPreview(frame, 960, wxPoint(0, 0), wxSize(160, 120), "Tool");
        frame->Show();
        simtest::ToolkitSession::Settle();
    }
    void TearDown() override {
        // Cleared before the base class tears down. GoogleTest calls TearDown even when SetUp
        // skipped, and clearing pointers that were not set does no harm.
        SetQxPreviewServices(nullptr, nullptr);
        UikitFrameFixture::TearDown();
    }
    // Returns true when the handler skipped the event and so left it to the toolkit, and false
    // when the event was consumed.
    bool Mouse(wxEventType type) {
        wxMouseEvent mouse(type);
        mouse.SetPosition(wxPoint(20, 30));
        mouse.SetEventObject(preview);
        preview->GetEventHandler()->ProcessEvent(mouse);
        return mouse.GetSkipped();
    }
    PreviewKernel kernel;
    // Declared after `kernel`, whose address it takes, so the kernel is built first and destroyed
    // last.
    PreviewBinding binding{&kernel};
    CQxPreview* preview = nullptr;
};

TEST_F(PreviewFixture, RegistersWithTheKernelAndRemembersTheView) {
    EXPECT_EQ(preview->InitPreview(64), 0);
    ASSERT_EQ(kernel.initCalls.size(), 1u);
    EXPECT_TRUE(kernel.initCalls[0].sameSurface);
    EXPECT_EQ(kernel.initCalls[0].kind, 64);
    // The kernel is given the client size, which is the area it can draw on, and not the outer
    // window size.
    EXPECT_EQ(kernel.initCalls[0].width, preview->GetClientSize().x);
    EXPECT_EQ(kernel.initCalls[0].height, preview->GetClientSize().y);
    EXPECT_EQ(preview->m_nViewIndex, 7);
    EXPECT_EQ(preview->m_bCreated, 1);
}

TEST_F(PreviewFixture, NoViewFromTheKernelLeavesEveryViewCommandIdle) {
    // This answer counts as a failure: InitPreview returns -1 and the index stays -1, which the
    // commands below must treat as having no view.
    kernel.answer = -9996;
    EXPECT_EQ(preview->InitPreview(16), -1);
    EXPECT_EQ(preview->m_nViewIndex, -1);
    EXPECT_EQ(preview->RunViewOperation(1, true), 0);
    preview->OnCaptionCommand(12);
    EXPECT_TRUE(kernel.fits.empty());
    preview->Refresh();
    preview->Update();
    // Lets pending paint events run first; without the wait an empty `drawn` would prove nothing.
    simtest::ToolkitSession::SettleFor(30);
    EXPECT_TRUE(kernel.drawn.empty());
}

TEST_F(PreviewFixture, FitGoesThroughTheBindingObjectWithTheKind) {
    ASSERT_EQ(preview->InitPreview(64), 0);
    // The recorded row reads view 7, mode 1, kind 64, fit 1. By the split described below, an
    // operation value of 65 gives mode 1 and kind 64.
    preview->RunViewOperation(1, false);
    ASSERT_EQ(kernel.fits.size(), 1u);
    // The low four bits are the sub-mode, the rest the kind; the posture is kept.
    EXPECT_EQ(kernel.fits[0], (std::vector<long>{7, 1, 64, 1}));
    // The fit button of a general scene (kind 16) uses the view index as its operation.
    preview->m_nKind = 16;
    preview->OnCaptionCommand(12);
    ASSERT_EQ(kernel.fits.size(), 2u);
    EXPECT_EQ(kernel.fits[1], (std::vector<long>{7, 7, 16, 1}));
}

TEST_F(PreviewFixture, ViewButtonsRunTheBindingsOperations) {
    ASSERT_EQ(preview->InitPreview(64), 0);
    // Ten codes give ten calls in the same order: 2 to 5 rotate, 6 and 7 zoom, 8 to 11 scroll.
    // Reordering the codes would make a button run another button's operation.
    for (int code = 2; code <= 11; ++code)
        preview->OnCaptionCommand(code);
    EXPECT_EQ(kernel.viewCalls,
              (std::vector<std::string>{"rotate 7 10 0", "rotate 7 -10 0", "rotate 7 0 10", "rotate 7 0 -10",
                                        "zoom 7 8 0", "zoom 7 12 0", "scroll 7 -1 0", "scroll 7 1 0",
                                        "scroll 7 0 -1", "scroll 7 0 1"}));
    // The switch hands the kind with its extra value on and refits without moving the posture.
    kernel.viewCalls.clear();
    preview->OnCaptionCommand(1);
    EXPECT_EQ(kernel.viewCalls, std::vector<std::string>{"switch 7 0 0"});
    ASSERT_FALSE(kernel.fits.empty());
    // The last number is 0 here, where the fit commands send 1; that is the part that keeps the
    // posture.
    EXPECT_EQ(kernel.fits.back(), (std::vector<long>{7, 1, 64, 0}));
    // Rotation forbidden by the preview's flags.
    kernel.viewCalls.clear();
    // Code 2 produced a rotation above, so an empty record now shows that the flag stopped it.
    preview->m_nFlags = 0x10000000;
    preview->OnCaptionCommand(2);
    EXPECT_TRUE(kernel.viewCalls.empty());
}

TEST_F(PreviewFixture, OperationValuesFollowTheKind) {
    const struct {
        long kind;
        // The second argument, 5, plays the view index. Only kind 16 hands it back; the other
        // kinds give fixed values. Kinds 256 and 0x80000 differ between the two functions: fit 0,
        // extra 1.
        long fit, extra;
    } cases[] = {{16, 5, 5}, {64, 1, 1}, {128, 1, 1}, {256, 0, 1}, {512, 1, 1}, {8192, 0, 0}, {0x80000, 0, 1},
                 {0x10000, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(CQxPreview::FitOperation(c.kind, 5), c.fit) << c.kind;
        EXPECT_EQ(CQxPreview::SwitchExtra(c.kind, 5), c.extra) << c.kind;
    }
}

TEST_F(PreviewFixture, InputGoesToTheBindingObjectWhileEnabled) {
    ASSERT_EQ(preview->InitPreview(128), 0);
    preview->m_nFlags = 0x10000000;
    // The binding answers 0 for the button press, so the event is not skipped. The move is
    // answered with -1 and goes on to the toolkit. Both are still recorded as offered.
    EXPECT_FALSE(Mouse(wxEVT_LEFT_DOWN)) << "taken by the binding object";
    EXPECT_TRUE(Mouse(wxEVT_MOTION)) << "refused: left to the toolkit";
    ASSERT_EQ(binding.offered.size(), 2u);
    // Message, the preview's flags and the view index. The flags are passed on unchanged, so the
    // binding can apply the same restrictions as the buttons.
    EXPECT_EQ(binding.offered[0], (std::vector<std::uint32_t>{kMsgLeftDown, 0x10000000, 7}));
    EXPECT_EQ(binding.lastView, static_cast<KeyMouseWindow>(preview));
    EXPECT_EQ(binding.lastOwner, static_cast<KeyMouseWindow>(frame));
    preview->m_bEnableInput = false;
    // With input disabled the press is skipped without being offered, so the count stays at 2.
    EXPECT_TRUE(Mouse(wxEVT_LEFT_DOWN));
    EXPECT_EQ(binding.offered.size(), 2u);
}

TEST_F(PreviewFixture, PaintingDrawsTheKernelView) {
    ASSERT_EQ(preview->InitPreview(256), 0);
    preview->Refresh();
    preview->Update();
    // The paint may arrive through the event queue, so the loop gets time to run before the record
    // is read.
    simtest::ToolkitSession::SettleFor(50);
    ASSERT_FALSE(kernel.drawn.empty());
    EXPECT_EQ(kernel.drawn.back(), 7);
}

} // namespace

namespace {

std::array<bool, CQxCaptionWnd::kViewButtons> AllVisible() {
    std::array<bool, CQxCaptionWnd::kViewButtons> visible{};
    visible.fill(true);
    return visible;
}

TEST(CaptionLayout, ButtonsRunFromTheRightEdgeAndHiddenOnesLeaveNoGap) {
    const wxSize image(16, 16);
    auto places = CQxCaptionWnd::Layout(300, 28, image, AllVisible(), false);
    ASSERT_EQ(places.size(), 12u);
    EXPECT_EQ(places.front().order, 0);
    EXPECT_STREQ(CQxCaptionWnd::Buttons()[0].tip, "Fit");
    // The right margin is 4 and a button is 22 wide for a 16 pixel image, so the first one starts
    // at 300 - 4 - 22 = 274. Each further button lies 23 to the left, which puts the twelfth at
    // 274 - 253 = 21.
    EXPECT_EQ(places.front().rect, wxRect(300 - 4 - 22, 4, 22, 22));
    EXPECT_EQ(places.back().order, 11);
    EXPECT_STREQ(CQxCaptionWnd::Buttons()[11].tip, "Switch View");
    EXPECT_EQ(places.back().rect.x, 300 - 4 - 22 - 11 * 23);
    // Without the rotations Zoom Out sits directly right of Switch View.
    auto visible = AllVisible();
    for (const int order : {7, 8, 9, 10})
        visible[static_cast<std::size_t>(order)] = false;
    places = CQxCaptionWnd::Layout(300, 28, image, visible, true);
    // Twelve buttons less four hidden ones, plus the menu button, make nine. `order` still names
    // the original button, so it no longer matches the position in the result.
    ASSERT_EQ(places.size(), 9u);
    EXPECT_EQ(places[6].order, 6);
    EXPECT_STREQ(CQxCaptionWnd::Buttons()[6].tip, "Zoom Out");
    EXPECT_EQ(places[7].order, 11);
    EXPECT_EQ(places[6].rect.x - places[7].rect.x, 23);
    // The menu button comes last, further left.
    EXPECT_EQ(places[8].order, -1);
    EXPECT_EQ(places[7].rect.x - places[8].rect.x, 23);
    // A low caption puts the buttons at the margin.
    EXPECT_EQ(CQxCaptionWnd::Layout(300, 20, image, AllVisible(), false).front().rect.y, 2);
    // Codes run 12 (Fit) down to 1 (Switch View), images 11 down to 0.
    for (int order = 0; order < 12; ++order) {
        EXPECT_EQ(CQxCaptionWnd::Buttons()[static_cast<std::size_t>(order)].code, 12 - order);
        EXPECT_EQ(CQxCaptionWnd::Buttons()[static_cast<std::size_t>(order)].image, 11 - order);
    }
}

class MenuCaption : public CQxCaptionWnd {
public:
    using CQxCaptionWnd::CQxCaptionWnd;
    // Must be set before the menu button is pressed, because ShowMenu reads through it.
    std::uint32_t* flag = nullptr;
    std::uint32_t flagDuringMenu = 0;

protected:
    // Replaces the popup, which would wait for a user, and answers as if item 4242 had been
    // chosen. It also notes the flag's value at the moment the menu would be open.
    int ShowMenu(wxMenu&, const wxPoint&) override {
        flagDuringMenu = *flag;
        return 4242;
    }
};

TEST_F(PreviewFixture, HoverOverTheTopEdgeShowsTheCaptionWithTheFlagsButtons) {
    auto move = [this](wxPoint at) {
        wxMouseEvent mouse(wxEVT_MOTION);
        mouse.SetPosition(at);
        mouse.SetEventObject(preview);
        preview->GetEventHandler()->ProcessEvent(mouse);
    };
    // At y = 40 the cursor is too far down to open the caption; at y = 5 it is within the top
    // strip.
    move({20, 40});
    EXPECT_EQ(preview->m_pCaption, nullptr);
    move({20, 5});
    ASSERT_NE(preview->m_pCaption, nullptr);
    CQxCaptionWnd* caption = preview->m_pCaption;
    for (int order = 0; order < 12; ++order)
        EXPECT_NE(caption->ViewButton(order), nullptr) << order;
    EXPECT_EQ(caption->MenuButton() != nullptr, preview->m_menu != nullptr);
    EXPECT_EQ(caption->GetTitle(), "Tool");
    EXPECT_EQ(caption->GetSize().x, preview->GetClientSize().x);
    // Another move within the strip must keep the same window and not build a second one.
    move({30, 6});
    EXPECT_EQ(preview->m_pCaption, caption);

    // Leaving the bar closes it; the preview gets code 0 and drops it.
    caption->CheckActivity(caption->GetScreenRect().GetBottomRight() + wxPoint(50, 50));
    EXPECT_TRUE(caption->IsClosing());
    simtest::ToolkitSession::Settle();
    EXPECT_EQ(preview->m_pCaption, nullptr);

    preview->m_nFlags = CQxPreview::kNoRotateButtons | CQxPreview::kNoSwitchButton;
    move({21, 5});
    ASSERT_NE(preview->m_pCaption, nullptr);
    for (int order = 0; order < 12; ++order)
        EXPECT_EQ(preview->m_pCaption->ViewButton(order) != nullptr, order < 7) << order;
    // Closing through the preview clears the pointer at once, with no Settle in between.
    preview->CloseCaptionWnd();
    EXPECT_EQ(preview->m_pCaption, nullptr);
    preview->m_bEnableCaption = 0;
    move({22, 5});
    EXPECT_EQ(preview->m_pCaption, nullptr);
}

TEST_F(PreviewFixture, CaptionButtonsSendTheirCodesAndAnOpenMenuKeepsTheBar) {
    std::vector<int> codes;
    std::uint32_t menuOpen = 0;
    wxMenu menu;
    menu.Append(4242, "choice");
    std::vector<int> commands;
    preview->Bind(wxEVT_MENU, [&](wxCommandEvent& e) { commands.push_back(e.GetId()); });
    // The caption gets the address of the same counter that the test reads and changes, so both
    // sides see whether a menu is open.
    auto* caption = new MenuCaption([&](int code) { codes.push_back(code); }, &menuOpen);
    caption->flag = &menuOpen;
    ASSERT_TRUE(caption->Create(preview, &menu, preview->ClientToScreen(wxPoint(0, 0))));
    simtest::ToolkitSession::Settle();
    for (int order = 0; order < 12; ++order) {
        wxCommandEvent click(wxEVT_BUTTON, caption->ViewButton(order)->GetId());
        click.SetEventObject(caption->ViewButton(order));
        caption->ViewButton(order)->GetEventHandler()->ProcessEvent(click);
    }
    // Clicking in order 0 to 11 yields 12 down to 1, because the code is 12 minus the order.
    EXPECT_EQ(codes, (std::vector<int>{12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));

    ASSERT_NE(caption->MenuButton(), nullptr);
    wxCommandEvent click(wxEVT_BUTTON, caption->MenuButton()->GetId());
    click.SetEventObject(caption->MenuButton());
    caption->MenuButton()->GetEventHandler()->ProcessEvent(click);
    // The flag was 1 inside ShowMenu and is 0 again afterwards; if it stayed set, the bar would
    // not close when the cursor leaves.
    EXPECT_EQ(caption->flagDuringMenu, 1u);
    EXPECT_EQ(menuOpen, 0u);
    simtest::ToolkitSession::Settle();
    // The chosen id reaches the preview as a menu event, checked after the queue has run.
    EXPECT_EQ(commands, std::vector<int>{4242});

    // While the owner's menu is open the cursor may leave the bar.
    const wxPoint outside = caption->GetScreenRect().GetBottomRight() + wxPoint(40, 40);
    // Set by hand to play a menu that the owner opened, without pressing the caption's own button.
    menuOpen = 1;
    caption->CheckActivity(outside);
    EXPECT_FALSE(caption->IsClosing());
    menuOpen = 0;
    caption->CheckActivity(caption->GetScreenRect().GetPosition() + wxPoint(10, 10));
    EXPECT_FALSE(caption->IsClosing());
    caption->CheckActivity(outside);
    EXPECT_TRUE(caption->IsClosing());
    EXPECT_FALSE(caption->IsShown());
    simtest::ToolkitSession::Settle();
    // Code 0 reports the close and arrives through the event queue, after the bar is already
    // hidden.
    EXPECT_EQ(codes.back(), 0);
    // This caption is not the preview's own, so the test deletes it, after the last event that
    // could use it.
    delete caption;
}

} // namespace
