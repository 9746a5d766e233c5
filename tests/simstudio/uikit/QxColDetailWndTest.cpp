// The collision-detail window opened from the message dialog's detail button: the collision it is
// opened for, the values it shows from this kernel, and the preview view it frees on OK and on
// closing; the detail button's presence in the message window.
#include "simstudio/support/ToolkitSession.h"

#include "simstudio/settings/KernelCalls.h"
#include "simstudio/uikit/wx/QxColDetailWnd.h"
#include "simstudio/uikit/wx/QxMessageDlgWnd.h"
#include "simstudio/uikit/wx/QxPreview.h"

#include <wx/app.h>
#include <wx/button.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace {

// An error queue with nothing in it: the count is 0 and the message null, so the one message the
// dialog shows is the one Run passes to DoModalMessage.
class ColQueue final : public IKernelErrorQueue {
public:
    long guiGetErrorCount() override { return 0; }
    tagMessage* guiGetError() override { return nullptr; }
    long guiSetSimErrorDetected(std::int16_t) override { return 0; }
};

// The kernel's collision-detail exports as this kernel has them: nothing is filled.
class ColStubKernel final : public IQxColDetailKernel {
public:
    long guiGetColDetail(long index, tagGUIPackParams*) override {
        // The index is noted before the call reports failure, so a test can tell which collision
        // was asked for although no values come back.
        indices.push_back(index);
        return -1;
    }
    long guiSetColPreviewData(long) override { return 0; }
    void guiClearColDetailTool() override {}
    long guiSetColDetailTool(long) override { return -1; }
    long guiTermPreview(long view, long kind) override {
        // Each free is kept as a {view, kind} pair in call order, so freeing the same view twice
        // would show up as two entries.
        freed.push_back({view, kind});
        return 0;
    }
    std::vector<long> indices;
    std::vector<std::vector<long>> freed;
};

// Gives every preview view 7.
class ColPreviewKernel final : public KernelCalls {
public:
    long guiInitPreview(platform::GlSurface*, platform::GlSurface*, long kind, int32_t, int32_t) override {
        kinds.push_back(kind);
        // The fixed 7 lets a test follow the view from here to guiTermPreview, where {7, 0x10000}
        // is expected back.
        return 7;
    }
    std::vector<long> kinds;
};

// The message window and the detail window can be open at the same time, so the type picks between
// them and IsModal skips a window that is not in its modal loop. Null when there is none; the
// callers assert on that.
template <class T> T* OpenColModal() {
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<T*>(w); dialog && dialog->IsModal()) return dialog;
    return nullptr;
}

void ColPress(wxWindow& window, int id) {
    auto* button = dynamic_cast<wxButton*>(window.FindWindow(id));
    ASSERT_NE(button, nullptr) << id;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    // ProcessEvent runs the handlers before it returns instead of queueing the click, so code
    // after ColPress sees their effect.
    button->GetEventHandler()->ProcessEvent(click);
}

// The index travels in `reserved`: ColMessage(12) must end in guiGetColDetail(12). The
// value-initialised struct leaves the text terminated after its single letter. An attribute of 1
// is what lets the detail button show; the last test sets it to 0.
tagMessage ColMessage(long index) {
    tagMessage m{};
    m.text[0] = L'c';
    m.category = 1;
    m.kind = 2;
    m.attribute = 1;
    m.reserved = static_cast<std::int32_t>(index);
    return m;
}

class ColDetailWndTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no X display (Xvfb could not start)";
        // The services are set globally but point to a member of this fixture, so TearDown has to
        // clear them before the fixture is destroyed.
        SetQxPreviewServices(&previews, nullptr);
        view.SetColDetail(&colKernel, 3, {[this] { ++messagesShown; }, [this] { ++redraws; }});
        dialog.SetView(&view);
    }
    void TearDown() override { SetQxPreviewServices(nullptr, nullptr); }

    // Runs the message dialog for `message`; `act` runs inside its modal loop.
    int Run(const tagMessage& message, std::function<void(CQxMessageDlgWnd&)> act) {
        // Queued before DoModalMessage because that call blocks until the dialog ends; the
        // dialog's own loop then runs the queued call.
        wxTheApp->CallAfter([act] {
            CQxMessageDlgWnd* window = OpenColModal<CQxMessageDlgWnd>();
            ASSERT_NE(window, nullptr);
            act(*window);
        });
        return dialog.DoModalMessage(0, &message);
    }
    // Presses the detail button; `inDetail` runs inside the collision-detail window's modal loop.
    static void OpenDetail(CQxMessageDlgWnd& window, std::function<void(CQxColDetailWnd&)> inDetail) {
        // The same order one level deeper: the press below blocks while the detail window is
        // modal, so `inDetail` has to be waiting already.
        wxTheApp->CallAfter([inDetail] {
            CQxColDetailWnd* detail = OpenColModal<CQxColDetailWnd>();
            ASSERT_NE(detail, nullptr);
            inDetail(*detail);
        });
        ColPress(window, CQxMessageDlg::kButtonDetail);
    }

    // Declared before the dialog, which is constructed with it; members are initialised in the
    // order of declaration.
    ColQueue queue;
    CQxMessageDlg dialog{queue, [](const std::wstring&) {}};
    CQxMessageDlgWxView view{[] { return static_cast<wxWindow*>(nullptr); }};
    ColStubKernel colKernel;
    ColPreviewKernel previews;
    int messagesShown = 0;
    int redraws = 0;
};

TEST_F(ColDetailWndTest, DetailButtonOpensTheCollisionAndOkFreesItsPreview) {
    dialog.SetProductMode(1);
    bool buttonShown = false;
    wxString first, second, summary;
    wxWindow* detailParent = nullptr;
    wxWindow* messageWindow = nullptr;
    std::vector<std::vector<long>> freedWhileOpen;
    const int result = Run(ColMessage(12), [&](CQxMessageDlgWnd& w) {
        messageWindow = &w;
        buttonShown = w.Button(CQxMessageDlg::kButtonDetail)->IsShown();
        OpenDetail(w, [&](CQxColDetailWnd& d) {
            // Everything is copied into the test's locals here, while the detail window is sure to
            // exist, and checked after both loops have ended.
            detailParent = d.GetParent();
            first = d.ControlText(CQxColDetail::kFirstValue);
            second = d.ControlText(CQxColDetail::kSecondValue);
            summary = d.ControlText(CQxColDetail::kSummary);
            // A snapshot taken just before OK. That it is empty and the final list has one entry
            // shows that OK, and nothing earlier, frees the preview.
            freedWhileOpen = colKernel.freed;
            ColPress(d, wxID_OK);
        });
        ColPress(w, CQxMessageDlg::kButtonOk);
    });
    EXPECT_EQ(result, kMessageOk);
    EXPECT_TRUE(buttonShown);
    EXPECT_EQ(detailParent, messageWindow);
    // One entry only: the message's index reached the kernel unchanged, and the kernel was asked
    // once.
    EXPECT_EQ(colKernel.indices, (std::vector<long>{12}));
    EXPECT_EQ(previews.kinds, (std::vector<long>{0x10000}));
    // This kernel fills no collision values: the dialog shows zeros.
    EXPECT_EQ(first, "0.000");
    EXPECT_EQ(second, "0.000");
    EXPECT_NE(summary.Find(" :  0\n"), wxNOT_FOUND);
    EXPECT_EQ(summary.Freq('\n'), 3u);
    EXPECT_TRUE(freedWhileOpen.empty());
    EXPECT_EQ(colKernel.freed, (std::vector<std::vector<long>>{{7, 0x10000}}));
    EXPECT_EQ(messagesShown, 0);
    EXPECT_EQ(redraws, 1);
}

TEST_F(ColDetailWndTest, ClosingTheDetailFreesThePreviewOnce) {
    dialog.SetProductMode(1);
    Run(ColMessage(3), [&](CQxMessageDlgWnd& w) {
        // Close takes the place of the OK press. The check below compares the whole list, so a
        // second free while the window is destroyed would fail the test.
        OpenDetail(w, [](CQxColDetailWnd& d) { d.Close(); });
        ColPress(w, CQxMessageDlg::kButtonOk);
    });
    EXPECT_EQ(colKernel.freed, (std::vector<std::vector<long>>{{7, 0x10000}}));
}

TEST_F(ColDetailWndTest, DetailButtonIsHiddenOutsideProductMode1AndForUnflaggedMessages) {
    // Only mode 1 together with flag 1 shows the button. The {2, 1} row rules out a test for any
    // nonzero mode, and {1, 0} shows that the mode alone is not enough.
    struct Case {
        std::uint32_t productMode;
        std::int32_t flags;
        bool shown;
    } cases[] = {{1, 1, true}, {0, 1, false}, {2, 1, false}, {1, 0, false}};
    for (const Case& c : cases) {
        dialog.SetProductMode(c.productMode);
        tagMessage m = ColMessage(1);
        m.attribute = c.flags;
        // Starts as the opposite of the expected value, so a round in which the inner function
        // never ran cannot pass.
        bool shown = !c.shown;
        Run(m, [&](CQxMessageDlgWnd& w) {
            shown = w.Button(CQxMessageDlg::kButtonDetail)->IsShown();
            ColPress(w, CQxMessageDlg::kButtonOk);
        });
        EXPECT_EQ(shown, c.shown) << c.productMode << " " << c.flags;
    }
    // No round opened the detail, so deciding whether to show the button must not ask the kernel
    // for a collision.
    EXPECT_TRUE(colKernel.indices.empty());
}

} // namespace
