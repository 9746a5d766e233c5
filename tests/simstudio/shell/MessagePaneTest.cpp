// The message pane: its logic against a recorded kernel and frame, and its window on a virtual
// display with the real kernel's message list.
#include "simstudio/support/ToolkitSession.h"

#include "nckernel/GuiMessages.h"
#include "nckernel/NcMessage.h"
#include "nckernel/nctext/NcMessageList.h"
#include "simstudio/shell/wx/MessagePaneModel.h"
#include "simstudio/shell/wx/MessageWnd.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"

#include <wx/frame.h>
#include <wx/toolbar.h>

#include <cwchar>
#include <string>
#include <vector>

namespace {

using simtest::ToolkitSession;

// The one toolkit session of the panes' test program (GTK starts once per process).
const auto* const g_messagePaneSession = ::testing::AddGlobalTestEnvironment(new ToolkitSession);

// Value-initialising the struct leaves tool, sequence, program and word zero or empty, so
// MessagePaneRowText turns such a message into its bare text until a test fills those fields.
tagMessage MakeMessage(int kind, const wchar_t* text, bool position = false) {
    tagMessage m{};
    m.kind = kind;
    std::wcsncpy(m.text, text, 255);
    m.hasPosition = position ? 1 : 0;
    return m;
}

// A message list that filters as the kernel does (bit 1 << kind) and records what the pane asks.
class RecordedMessageKernel : public IMessagePaneKernel {
public:
    // Counts against the mask the caller passes, not against showMask, so a group can be counted
    // while it is filtered out. With kinds 0, 2, 2 and 3, a mask of 0x4 gives 2.
    long GetMessageCount(long kindMask) override {
        long n = 0;
        for (const tagMessage& m : messages)
            if (kindMask & (1L << m.kind)) ++n;
        return n;
    }
    // The total ignores the filter, unlike the rows that GetMessage hands out.
    long GetMessageTotalCount() override { return static_cast<long>(messages.size()); }
    // A row is an index among the shown messages, not into the vector: n++ sits behind the mask
    // test, so a hidden message uses up no row. With kinds 0, 2, 1 and mask 27, row 1 is the third
    // message. The pointer refers into messages and dies when that vector is cleared or
    // reassigned; a row out of range gives null.
    const tagMessage* GetMessage(long row) override {
        long n = 0;
        for (const tagMessage& m : messages)
            if ((showMask & (1L << m.kind)) && n++ == row) return &m;
        return nullptr;
    }
    long SetShowMessMode(long kindMask) override {
        calls.push_back("mode " + std::to_string(kindMask));
        showMask = kindMask;
        return 0;
    }
    // The list is emptied whatever keepMask says; the mask is just recorded, so a test can check
    // what the model asked for.
    long ResetMessage(long keepMask) override {
        calls.push_back("reset " + std::to_string(keepMask));
        messages.clear();
        return 0;
    }
    long SetMessageObj(long row) override {
        calls.push_back("obj " + std::to_string(row));
        return objResult;
    }
    long SetShowMessPos(long row) override {
        calls.push_back("pos " + std::to_string(row));
        return 0;
    }
    long HighlightMessageToolPath(long row) override {
        calls.push_back("highlight " + std::to_string(row));
        return highlightResult;
    }
    std::vector<tagMessage> messages;
    std::vector<std::string> calls;
    // 0x1F lets kinds 0 to 4 through.
    long showMask = 0x1F;
    // With -1 the model goes on to the highlight call; with 0 it sends message 11054 with a first
    // argument of 1 to the main frame and redraws.
    long objResult = -1;
    // Nonzero makes the model redraw the views after a highlight; with 0 a row without a position
    // causes no redraw.
    long highlightResult = 0;
};

// A host that logs the model's requests as strings in call order. The running word is a real
// variable, so what the model writes is what it reads back.
class RecordedMessageHost : public IMessagePaneHost {
public:
    std::uint32_t RunningJobWord() const override { return running; }
    void SetRunningJobWord(std::uint32_t word) override { running = word; }
    std::uint32_t InteractionModeWord() const override { return interaction; }
    void SendToMainFrame(unsigned message, std::uintptr_t w, std::intptr_t l) override {
        calls.push_back("send " + std::to_string(message) + " " + std::to_string(w) + " " + std::to_string(l));
    }
    void RedrawAllViews() override { calls.push_back("redraw"); }
    // The running word has to be sampled here, inside the call, because the model puts it back
    // once the dialog returns. The text is copied so that it can be compared later, whatever
    // becomes of the message.
    int RunMessageDialog(const tagMessage& message, bool jobActive) override {
        dialogText = message.text;
        dialogActive = jobActive;
        runningDuringDialog = running;
        calls.push_back("dialog");
        return dialogAnswer;
    }
    void RequestClose() override { calls.push_back("close"); }
    std::uint32_t running = 0;
    std::uint32_t interaction = 0;
    std::vector<std::string> calls;
    std::wstring dialogText;
    bool dialogActive = false;
    std::uint32_t runningDuringDialog = 0;
    // An answer of 1 leaves the pane open; the test that answers 3 sees a close request.
    int dialogAnswer = 1;
};

class MessagePaneModelTest : public ::testing::Test {
protected:
    RecordedMessageKernel kernel;
    RecordedMessageHost host;
    // Members are constructed in declaration order, so kernel and host must stay above the model
    // that is built from them.
    CMessagePaneModel model{kernel, host};
};

TEST(MessagePaneRowTextTest, LabelsPrecedeTheTextAndTheDetailFollowsIt) {
    struct Case {
        int tool;
        const wchar_t* sequence;
        const wchar_t* program;
        const wchar_t* detail;
        const wchar_t* expected;
    };
    // The " : " appears once there is at least one label, and the arrow when there is a detail. A
    // tool of 0 or below gives no T label, as the -3 row shows.
    const Case cases[] = {
        {12, L"N100", L"", L"detail", L"T12 N100 : text    ==> detail"},
        {0, L"", L"", L"", L"text"},
        {-3, L"", L"O0001", L"", L"O0001 : text"},
        {7, L"", L"", L"", L"T7 : text"},
        {0, L"N5", L"O2", L"X", L"N5 O2 : text    ==> X"},
    };
    for (const Case& c : cases) {
        tagMessage m = MakeMessage(1, L"text");
        m.tool = c.tool;
        std::wcsncpy(m.sequence, c.sequence, 63);
        std::wcsncpy(m.program, c.program, 63);
        std::wcsncpy(m.word, c.detail, 511);
        EXPECT_EQ(MessagePaneRowText(m), c.expected) << c.expected;
    }
}

TEST(MessagePaneRowTextTest, TheTipNamesTheShownGroupsAndStopsAt79Characters) {
    // Labels and counts are indexed by group: A is bits 0x19 (kinds 0, 3 and 4), B is 0x4 and C is
    // 0x2.
    const std::wstring labels[3] = {L"Info", L"Alarms", L"Warnings"};
    const long counts[3] = {3, 2, 1};
    EXPECT_EQ(MessagePaneTip(0x1F, counts, labels), L"Info : 3, Alarms : 2, Warnings : 1");
    // Any of the bits of group A shows it.
    EXPECT_EQ(MessagePaneTip(0x8 | 0x2, counts, labels), L"Info : 3, Warnings : 1");
    // A negative count drops its group from the tip even though the mask shows it; a count of zero
    // is still listed.
    const long negative[3] = {-1, 2, 1};
    EXPECT_EQ(MessagePaneTip(0x1F, negative, labels), L"Alarms : 2, Warnings : 1");
    // The first part takes 40 + 4 = 44 characters and the separator 2, so the second label would
    // run to 86. The tip is therefore cut at 79, inside the b's.
    const std::wstring longLabels[3] = {std::wstring(40, L'a'), std::wstring(40, L'b'), L"c"};
    const std::wstring tip = MessagePaneTip(0x1F, counts, longLabels);
    EXPECT_EQ(tip.size(), 79u);
    EXPECT_EQ(tip.substr(0, 44), std::wstring(40, L'a') + L" : 3");
}

TEST_F(MessagePaneModelTest, RefreshCountsTheGroupsAndReReadsOnlyAChangedList) {
    EXPECT_EQ(model.ButtonText(1), L"0 " + model.Label(1));
    EXPECT_FALSE(model.IsEnabled(MessageCmd::kClear));
    // Kinds 0 and 3 both fall in group A and the two of kind 2 in group B, hence the counts 2, 2
    // and 0.
    kernel.messages = {MakeMessage(0, L"a"), MakeMessage(2, L"b"), MakeMessage(2, L"c"), MakeMessage(3, L"d")};
    auto r = model.RefreshMessages();
    EXPECT_TRUE(r.countsChanged);
    EXPECT_TRUE(r.listChanged);
    EXPECT_EQ(model.m_nGroupCount[0], 2);
    EXPECT_EQ(model.m_nGroupCount[1], 2);
    EXPECT_EQ(model.m_nGroupCount[2], 0);
    EXPECT_EQ(model.m_nListed, 4);
    EXPECT_EQ(model.m_nTotal, 4);
    EXPECT_EQ(model.ButtonText(1), L"2 " + model.Label(1));
    EXPECT_TRUE(model.IsEnabled(MessageCmd::kClear));
    // Nothing changed since the last refresh, so neither flag may be set.
    r = model.RefreshMessages();
    EXPECT_FALSE(r.countsChanged);
    EXPECT_FALSE(r.listChanged);
    // Clearing empties the kernel's list and disables itself.
    const auto a = model.OnCommand(MessageCmd::kClear, -1);
    EXPECT_TRUE(a.refresh.listChanged);
    EXPECT_EQ(kernel.calls.back(), "reset 0");
    EXPECT_EQ(model.m_nListed, 0);
    EXPECT_FALSE(model.IsEnabled(MessageCmd::kClear));
    EXPECT_EQ(model.ButtonText(0), L"0 " + model.Label(0));
}

TEST_F(MessagePaneModelTest, GroupBOffAndOnReReadsTheListAndDropsTheSelection) {
    kernel.messages = {MakeMessage(0, L"a"), MakeMessage(2, L"b"), MakeMessage(1, L"c")};
    model.RefreshMessages();
    model.OnClick(1);
    EXPECT_TRUE(model.m_bSelected);
    EXPECT_TRUE(model.IsChecked(MessageCmd::kFilterB));
    auto a = model.OnCommand(MessageCmd::kFilterB, 1);
    EXPECT_TRUE(a.clearSelection);
    EXPECT_TRUE(a.refresh.listChanged);
    // 27 is 31 with bit 2 (value 4) taken out. The model passes the whole new mask to the kernel,
    // not the bit that changed.
    EXPECT_EQ(kernel.calls.back(), "mode 27");
    EXPECT_EQ(model.m_nListed, 2);
    EXPECT_FALSE(model.IsChecked(MessageCmd::kFilterB));
    EXPECT_FALSE(model.m_bSelected);
    // Rows are renumbered by the filter: the hidden kind 2 message was row 1, and now "c" is.
    ASSERT_NE(kernel.GetMessage(1), nullptr);
    EXPECT_STREQ(kernel.GetMessage(1)->text, L"c");
    a = model.OnCommand(MessageCmd::kFilterB, -1);
    EXPECT_EQ(kernel.calls.back(), "mode 31");
    EXPECT_EQ(model.m_nListed, 3);
    EXPECT_TRUE(a.clearSelection);
    // Group A covers three categories at once.
    model.OnCommand(MessageCmd::kFilterA, -1);
    // Group A takes 0x19 out of 0x1F, which leaves 0x6: kinds 1 and 2, one message of each.
    EXPECT_EQ(model.m_nFilter, 0x6);
    EXPECT_EQ(model.m_nListed, 2);
}

TEST_F(MessagePaneModelTest, SteppingStopsAtBothEndsAndShowsPositions) {
    kernel.messages = {MakeMessage(1, L"a", true), MakeMessage(1, L"b"), MakeMessage(1, L"c")};
    model.RefreshMessages();
    model.OnClick(0);
    EXPECT_TRUE(model.IsEnabled(MessageCmd::kPrevious));
    // Stepping back from the first row stays there, yet the row is deselected and selected again
    // and its position is shown.
    auto a = model.OnCommand(MessageCmd::kPrevious, 0);
    EXPECT_EQ(a.deselectRow, 0);
    EXPECT_EQ(a.selectRow, 0);
    EXPECT_EQ(model.m_nPosMark, 1);
    // A position is shown, so the views redraw without asking the highlight.
    EXPECT_EQ(kernel.calls, (std::vector<std::string>{"pos 0", "obj 0"}));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"redraw"}));
    kernel.calls.clear();
    host.calls.clear();
    // Row 2 is the last, so the step stays on it. It has no position, so the mark falls back to 0
    // and the model asks for the highlight, whose result of 0 means no redraw.
    a = model.OnCommand(MessageCmd::kNext, 2);
    EXPECT_EQ(a.selectRow, 2);
    EXPECT_EQ(model.m_nPosMark, 0);
    EXPECT_EQ(kernel.calls, (std::vector<std::string>{"obj 2", "highlight 2"}));
    EXPECT_TRUE(host.calls.empty());
    kernel.objResult = 0;
    a = model.OnCommand(MessageCmd::kNext, 0);
    EXPECT_EQ(a.selectRow, 1);
    // The 1 after 11054 is not the row: the jump test gets the same message for row 0.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"send 11054 1 2", "redraw"}));
    // No selected row: nothing moves.
    a = model.OnCommand(MessageCmd::kNext, -1);
    EXPECT_EQ(a.selectRow, -1);
}

TEST_F(MessagePaneModelTest, ClicksSetTheJumpAndPositionFlagsOnlyWhileUnlocked) {
    kernel.messages = {MakeMessage(1, L"a", true), MakeMessage(1, L"b")};
    model.RefreshMessages();
    // A row without a position can be jumped to and opened; a row with one offers its position
    // instead, and the two sets of flags exclude each other.
    model.OnClick(1);
    EXPECT_TRUE(model.m_bJump);
    EXPECT_TRUE(model.m_bSelected);
    EXPECT_EQ(model.m_nPosMark, 0);
    EXPECT_TRUE(model.IsEnabled(MessageCmd::kJump));
    EXPECT_TRUE(model.IsEnabled(MessageCmd::kOpen));
    model.OnClick(0);
    EXPECT_FALSE(model.m_bJump);
    EXPECT_EQ(model.m_nPosMark, 1);
    EXPECT_TRUE(model.IsEnabled(MessageCmd::kShowPosition));
    EXPECT_FALSE(model.IsEnabled(MessageCmd::kOpen));
    // A row the kernel no longer has only clears the flags.
    model.OnClick(5);
    EXPECT_FALSE(model.m_bSelected);
    // Zero is the locked state. The selection is already false from the click on row 5, so this
    // click on a valid row shows that the flags are left alone.
    model.m_bLock = 0;
    model.OnClick(1);
    EXPECT_FALSE(model.m_bSelected);
    model.OnDoubleClick(1);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_FALSE(model.IsEnabled(MessageCmd::kClear));
    model.m_bLock = 1;
    // The top bit of the interaction word disables stepping and filtering, but hiding a position
    // must stay possible.
    host.interaction = 0x80000000u;
    model.OnClick(1);
    EXPECT_FALSE(model.IsEnabled(MessageCmd::kPrevious));
    EXPECT_FALSE(model.IsEnabled(MessageCmd::kFilterB));
    EXPECT_TRUE(model.IsEnabled(MessageCmd::kHidePosition));
}

TEST_F(MessagePaneModelTest, OpeningAPositionNoteShowsItWithoutTheDialog) {
    kernel.messages = {MakeMessage(3, L"note", true), MakeMessage(2, L"alarm")};
    model.RefreshMessages();
    model.OnDoubleClick(0);
    // The order differs from stepping: the object is tried first, then the position is shown, and
    // the highlight is asked as well.
    EXPECT_EQ(kernel.calls, (std::vector<std::string>{"obj 0", "pos 0", "highlight 0"}));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"send 11054 0 2", "redraw"}));
    kernel.calls.clear();
    host.calls.clear();
    // Other messages open the dialog with the job bits above the low word cleared while it is open.
    host.running = 0x20000u | 0x4u;
    host.dialogAnswer = 3;
    kernel.objResult = 0;
    model.OnDoubleClick(1);
    EXPECT_EQ(host.dialogText, L"alarm");
    EXPECT_TRUE(host.dialogActive);
    EXPECT_EQ(host.runningDuringDialog, 0x4u);
    EXPECT_EQ(host.running, 0x20004u);
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"send 11054 1 2", "dialog", "close", "send 11054 0 2", "redraw"}));
    host.calls.clear();
    // 0x2 is within the low word, so the dialog is told that no job is active.
    host.running = 0x2u;
    host.dialogAnswer = 1;
    model.OnCommand(MessageCmd::kOpen, 1);
    EXPECT_FALSE(host.dialogActive);
    EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "close"), 0);
}

TEST_F(MessagePaneModelTest, JumpWaitsForARunningStep) {
    kernel.messages = {MakeMessage(1, L"a")};
    model.RefreshMessages();
    model.OnClick(0);
    // With a step running the command returns before it asks the kernel anything.
    host.running = 1;
    model.OnCommand(MessageCmd::kJump, 0);
    EXPECT_TRUE(kernel.calls.empty());
    host.running = 0;
    kernel.objResult = 0;
    model.OnCommand(MessageCmd::kJump, 0);
    EXPECT_FALSE(model.m_bJump);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"send 11054 1 2", "redraw"}));
    kernel.calls.clear();
    host.calls.clear();
    // The object is not found now, so the jump falls back to the highlight, and its result of 1
    // brings the redraw without a message to the main frame. The command runs although m_bJump is
    // already false.
    kernel.objResult = -1;
    kernel.highlightResult = 1;
    model.OnCommand(MessageCmd::kJump, 0);
    EXPECT_EQ(kernel.calls, (std::vector<std::string>{"obj 0", "highlight 0"}));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"redraw"}));
}

// The window with the real kernel's message list.
class MessageWndTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ToolkitSession::Ready()) GTEST_SKIP() << "no virtual display";
        // The kernel's message list is global to the process, so it is freed and set up afresh for
        // each test before the pane first reads it.
        FreeMessageList();
        ASSERT_EQ(InitMessageList(), 0);
        frame = new wxFrame(nullptr, wxID_ANY, "messages", wxDefaultPosition, wxSize(600, 300));
        pane = new CMessageWnd(host);
        ASSERT_TRUE(pane->Create(frame, "Messages"));
        frame->Show();
        ToolkitSession::Settle();
    }
    void TearDown() override {
        // The frame is null when the set-up was skipped. Destroying a wx frame is deferred, so the
        // events must be settled before the list is freed; otherwise the pane could still draw
        // from it. The pane goes with its parent frame.
        if (frame) frame->Destroy();
        ToolkitSession::Settle();
        FreeMessageList();
    }
    wxString ButtonLabel(int id) const { return pane->ToolBar()->FindById(id)->GetLabel(); }
    RecordedMessageHost host;
    wxFrame* frame = nullptr;
    CMessageWnd* pane = nullptr;
};

TEST_F(MessageWndTest, KernelMessagesAreListedAndFilteredByGroup) {
    EXPECT_EQ(pane->GetId(), CMessageWnd::kPaneId);
    EXPECT_EQ(pane->List()->GetItemCount(), 0);
    EXPECT_EQ(ButtonLabel(MessageCmd::kFilterB), wxString(L"0 " + pane->Model().Label(1)));
    guiSetMessageStr(L"a note");
    PostNcMessage(-1004, 0, 0, 1);
    guiSetMessage(0, 0, 0, 0, 1 | 0x20, L"min max");
    // Posting to the kernel does not touch the pane; the rows and button labels follow at this
    // call.
    pane->RefreshMessages();
    ASSERT_EQ(pane->List()->GetItemCount(), 3);
    EXPECT_EQ(ButtonLabel(MessageCmd::kFilterA), wxString(L"2 " + pane->Model().Label(0)));
    EXPECT_EQ(ButtonLabel(MessageCmd::kFilterB), wxString(L"1 " + pane->Model().Label(1)));
    EXPECT_EQ(pane->List()->GetCellInfo(0, 0)->strText, L"a note");
    EXPECT_EQ(pane->List()->GetCellInfo(2, 0)->nImage, 3);
    EXPECT_EQ(pane->List()->GetCellInfo(1, 0)->clrBack, 0x000000u);
    EXPECT_EQ(pane->List()->GetCellInfo(1, 0)->clrText, 0xFFFFFFu);
    // The expected text is taken while all groups are shown and the alarm is row 1; once group A
    // is off it is row 0.
    const std::wstring alarm = MessagePaneRowText(*guiGetMessage(1));
    EXPECT_EQ(pane->List()->GetCellInfo(1, 0)->nImage, 2);

    // Group A off: only the alarm is left, in the kernel's list as in the pane's.
    pane->RunCommand(MessageCmd::kFilterA);
    ASSERT_EQ(pane->List()->GetItemCount(), 1);
    EXPECT_EQ(pane->List()->GetCellInfo(0, 0)->strText, alarm);
    // Group A is left out because it is filtered, while the warnings stay with their zero count.
    EXPECT_EQ(pane->List()->GetToolTipText(), wxString(L"Alarms : 1, Warnings : 0"));
    pane->RunCommand(MessageCmd::kFilterA);
    EXPECT_EQ(pane->List()->GetItemCount(), 3);

    // A row the kernel no longer has is drawn empty until the pane re-reads the list.
    guiResetMessage(0);
    // The list still holds three rows here, so a cell is looked up in the kernel when it is asked
    // for and has to cope with a missing message.
    EXPECT_EQ(pane->List()->GetCellInfo(0, 0)->strText, L"");
    EXPECT_EQ(pane->List()->GetCellInfo(0, 0)->nImage, -1);
    guiSetMessageStr(L"again");
    pane->RefreshMessages();
    ASSERT_EQ(pane->List()->GetItemCount(), 1);
    pane->RunCommand(MessageCmd::kClear);
    EXPECT_EQ(pane->List()->GetItemCount(), 0);
    EXPECT_EQ(guiGetMessageTotalCount(), 0);
    EXPECT_EQ(ButtonLabel(MessageCmd::kFilterB), wxString(L"0 " + pane->Model().Label(1)));
}

TEST_F(MessageWndTest, SteppingMovesTheListSelection) {
    guiSetMessageStr(L"one");
    guiSetMessageStr(L"two");
    pane->RefreshMessages();
    pane->List()->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    ToolkitSession::Settle();
    // The selection was set from code, so the model is told of the row as a click would tell it.
    pane->Model().OnClick(1);
    pane->RunCommand(MessageCmd::kPrevious);
    EXPECT_EQ(pane->SelectedRow(), 0);
    // A second step back at row 0 must not move; likewise the second of the two steps forward
    // below ends on row 1, the last.
    pane->RunCommand(MessageCmd::kPrevious);
    EXPECT_EQ(pane->SelectedRow(), 0);
    pane->RunCommand(MessageCmd::kNext);
    pane->RunCommand(MessageCmd::kNext);
    EXPECT_EQ(pane->SelectedRow(), 1);
}

// The one column spans the list, so that a row shows its text beside its icon.
TEST_F(MessageWndTest, TheMessageColumnSpansTheList) {
    guiSetMessageStr(L"spindle not started");
    pane->RefreshMessages();
    ToolkitSession::Settle();
    const int listWidth = pane->List()->GetClientSize().GetWidth();
    // Without this the next check could pass on a very narrow list; above 200 the column has to be
    // wider than 160.
    ASSERT_GT(listWidth, 200);
    EXPECT_GE(pane->List()->GetColumnWidth(0), listWidth - 40) << "list " << listWidth;
    // No refresh follows the resize, so the column has to follow the list's width by itself.
    frame->SetSize(wxSize(800, 300));
    ToolkitSession::Settle();
    EXPECT_GE(pane->List()->GetColumnWidth(0), pane->List()->GetClientSize().GetWidth() - 40);
}

// The rows are drawn in the pane's colours, white text on black: with the toolkit's own text
// colour the messages would be black on the black list.
TEST_F(MessageWndTest, RowsAreDrawnWhiteOnBlack) {
    guiSetMessageStr(L"spindle not started");
    pane->RefreshMessages();
    ASSERT_EQ(pane->List()->GetItemCount(), 1);
    // This asks the list control for the row's colours, where the earlier test reads them from the
    // cell info that the pane supplies.
    EXPECT_EQ(pane->List()->GetItemTextColour(0), *wxWHITE);
    EXPECT_EQ(pane->List()->GetItemBackgroundColour(0), *wxBLACK);
}

} // namespace
