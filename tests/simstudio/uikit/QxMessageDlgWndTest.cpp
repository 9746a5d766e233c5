// The simulation message dialog's window run modally: the buttons it shows, what Escape and the
// buttons answer, the rows and the current message's source line and origin.
#include "simstudio/support/ToolkitSession.h"

#include "simstudio/uikit/wx/QxListCtrlEx.h"
#include "simstudio/uikit/wx/QxMessageDlgWnd.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include <cwchar>
#include <deque>
#include <functional>

namespace {

// Copies at most N - 1 characters and then ends the field by hand, because wcsncpy writes no
// terminator when the text fills the space it is given. N comes from the array type, so a plain
// pointer does not compile here.
template <std::size_t N> void Put(wchar_t (&field)[N], const wchar_t* text) {
    std::wcsncpy(field, text, N - 1);
    field[N - 1] = 0;
}

// Starts from a zeroed message, so the code, the cause and the numbers stay zero unless a test
// sets them. The zeros in the expected status text rest on this.
tagMessage Message(const wchar_t* text, int category) {
    tagMessage m{};
    Put(m.text, text);
    m.category = category;
    m.kind = 2;
    return m;
}

class Queue final : public IKernelErrorQueue {
public:
    long guiGetErrorCount() override { return static_cast<long>(queue.size()); }
    // Moves the front message into `taken` and returns its address there. A deque keeps references
    // to its elements valid when it grows at the end, so pointers handed out earlier live as long
    // as the queue object; a vector could move them.
    tagMessage* guiGetError() override {
        if (queue.empty()) return nullptr;
        taken.push_back(queue.front());
        queue.pop_front();
        return &taken.back();
    }
    long guiSetSimErrorDetected(std::int16_t) override { return 0; }
    std::deque<tagMessage> queue, taken;
};

// Finds the open message window and acts on it once the modal loop runs.
CQxMessageDlgWnd* OpenWindow() {
    // The IsModal check passes over a message window that exists but is not running its loop yet.
    // The first match wins.
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<CQxMessageDlgWnd*>(w); dialog && dialog->IsModal()) return dialog;
    return nullptr;
}

class MessageDlgWndTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no X display (Xvfb could not start)";
    }
    // Runs the dialog's entry point with the window; `act` runs inside the modal loop.
    int Run(const std::function<int(CQxMessageDlg&)>& entry, std::function<void(CQxMessageDlgWnd&)> act) {
        CQxMessageDlgWxView view([] { return static_cast<wxWindow*>(nullptr); });
        CQxMessageDlg dialog(kernel, [](const std::wstring&) {});
        dialog.SetView(&view);
        // The action is queued before `entry` is called, because `entry` blocks until the dialog
        // closes. The modal loop then runs it. Each `act` must therefore end by closing the
        // dialog, or Run does not return.
        wxTheApp->CallAfter([act] {
            CQxMessageDlgWnd* window = OpenWindow();
            ASSERT_NE(window, nullptr);
            act(*window);
        });
        return entry(dialog);
    }
    // Sends the click straight to the button's handler, so no mouse or focus is needed. A command
    // event that the button does not handle travels up to the dialog. The function returns void
    // because ASSERT_NE needs that.
    static void Press(CQxMessageDlgWnd& window, int id) {
        wxButton* button = window.Button(id);
        ASSERT_NE(button, nullptr);
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    }
    static void PressEscape(CQxMessageDlgWnd& window) {
        wxKeyEvent escape(wxEVT_CHAR_HOOK);
        // The constructor takes only the event type, so the key is filled in by hand.
        escape.m_keyCode = WXK_ESCAPE;
        window.GetEventHandler()->ProcessEvent(escape);
    }
    Queue kernel;
};

TEST_F(MessageDlgWndTest, AFatalMessageOffersOnlyCloseAndEscapeCloses) {
    // Category 127 is what sets this message apart; the tests with an ordinary message use 2.
    const tagMessage fatal = Message(L"fatal", 127);
    bool shown[3] = {};
    const int result = Run([&](CQxMessageDlg& d) { return d.DoModalMessage(1, &fatal); },
                           [&](CQxMessageDlgWnd& w) {
                               // Visibility is read inside the modal loop and before Escape, while
                               // the window is still up; the checks run after it has closed.
                               shown[0] = w.Button(CQxMessageDlg::kButtonClose)->IsShown();
                               shown[1] = w.Button(CQxMessageDlg::kButtonOk)->IsShown();
                               shown[2] = w.Button(CQxMessageDlg::kButtonCancel)->IsShown();
                               PressEscape(w);
                           });
    EXPECT_EQ(result, kMessageClose);
    EXPECT_TRUE(shown[0]);
    EXPECT_FALSE(shown[1]);
    EXPECT_FALSE(shown[2]);
}

TEST_F(MessageDlgWndTest, EachButtonAnswersItsResult) {
    struct Case {
        int button;
        // Cancel answers kMessageAgain, not a close result, so callers must not read it as Close.
        int result;
    } cases[] = {{CQxMessageDlg::kButtonOk, kMessageOk}, {CQxMessageDlg::kButtonCancel, kMessageAgain}};
    for (const Case& c : cases) {
        const tagMessage m = Message(L"m", 2);
        EXPECT_EQ(Run([&](CQxMessageDlg& d) { return d.DoModalMessage(1, &m); },
                      [&](CQxMessageDlgWnd& w) { Press(w, c.button); }),
                  c.result)
            << c.button;
    }
    // Escape from a message that is not fatal answers OK.
    const tagMessage m = Message(L"m", 2);
    EXPECT_EQ(Run([&](CQxMessageDlg& d) { return d.DoModalMessage(1, &m); },
                  [](CQxMessageDlgWnd& w) { PressEscape(w); }),
              kMessageOk);
}

TEST_F(MessageDlgWndTest, RowsAndTheSelectedMessagesSourceLine) {
    // `cause` must outlive Run, since the queued message holds only its address.
    NcMessageCause cause{};
    Put(cause.text, L"G01 X10 Y");
    Put(cause.savedText, L"Y");
    cause.related = 5;
    kernel.queue = {Message(L"first", 2), Message(L"second", 2)};
    kernel.queue[1].code = 12;
    kernel.queue[1].cause = &cause;
    long rows = 0;
    wxString cell, detailBefore, detailAfter, status;
    wxSize minimum, size;
    const int result = Run([](CQxMessageDlg& d) { return d.DoModalErrors(0); },
                           [&](CQxMessageDlgWnd& w) {
                               rows = w.List()->GetItemCount();
                               // Row and column count from zero, so this is the text column of the
                               // second row.
                               cell = w.List()->GetItemText(1, 1);
                               detailBefore = w.DetailEdit()->GetValue();
                               // The event is built by hand, and m_itemIndex is what tells the
                               // handler which row to show.
                               wxListEvent select(wxEVT_LIST_ITEM_SELECTED, w.List()->GetId());
                               select.m_itemIndex = 1;
                               select.SetEventObject(w.List());
                               w.List()->GetEventHandler()->ProcessEvent(select);
                               detailAfter = w.DetailEdit()->GetValue();
                               status = w.StatusBar()->GetStatusText(0);
                               minimum = w.GetMinSize();
                               size = w.GetSize();
                               Press(w, CQxMessageDlg::kButtonOk);
                           });
    EXPECT_EQ(result, kMessageOk);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(cell, "second");
    EXPECT_EQ(detailBefore, "");
    // The cause's full line comes first, then "==> " with its saved text, each ended by a newline.
    // The status pairs the message's code 12 with the cause's related number 5.
    EXPECT_EQ(detailAfter, "G01 X10 Y\n==> Y\n");
    EXPECT_EQ(status, "( 12, 0, 0 ), ( 5, 0, 0 )");
    // The window opens at its minimum size, so it can grow but not shrink.
    EXPECT_EQ(minimum, size);
    EXPECT_TRUE(kernel.queue.empty());
}

} // namespace
