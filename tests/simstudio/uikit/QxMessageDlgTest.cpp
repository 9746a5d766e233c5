// The simulation message dialog's logic: the rows it takes from the kernel, what its cells, detail
// edit and status bar say, which buttons it offers and what it answers, with a window and without.
#include "simstudio/uikit/QxMessageDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <functional>
#include <deque>
#include <string>
#include <vector>

namespace {

// The array's length is deduced, so the same helper fits every text field. A text that is too long
// is cut to N - 1 characters: "abcd" in a field of 4 becomes "abc". The last element is set by
// hand because wcsncpy writes no terminator when the text fills the space.
template <std::size_t N> void Put(wchar_t (&field)[N], const wchar_t* text) {
    std::wcsncpy(field, text, N - 1);
    field[N - 1] = 0;
}

tagMessage Message(const wchar_t* text, int category = 2, int kind = 2) {
    // All fields start at zero, so a test sets only what it is about: no tool, code, origin, flags
    // or cause unless it says so.
    tagMessage m{};
    Put(m.text, text);
    m.category = category;
    m.kind = kind;
    return m;
}

// Hands out its queue through one record that it overwrites on every take, as a kernel may.
class FakeErrorQueue final : public IKernelErrorQueue {
public:
    long guiGetErrorCount() override {
        // With reportedCount at -1 the true length is told. Any other value is told instead of it,
        // which lets a test promise more messages than the queue holds.
        return reportedCount >= 0 ? reportedCount : static_cast<long>(queue.size());
    }
    tagMessage* guiGetError() override {
        if (queue.empty()) return nullptr;
        shared = queue.front();
        queue.pop_front();
        if (reportedCount > 0) --reportedCount;
        // The caller gets a pointer to the one shared record, so the next take changes what an
        // earlier pointer shows. Code that wants to keep a message has to copy it first.
        return &shared;
    }
    long guiSetSimErrorDetected(std::int16_t flag) override {
        simErrorCalls.push_back(flag);
        return 0;
    }
    std::deque<tagMessage> queue;
    tagMessage shared{};
    long reportedCount = -1;
    std::vector<int> simErrorCalls;
};

// Records what the dialog showed while it ran and answers as told.
class RecordingView final : public IQxMessageDlgView {
public:
    // The dialog's state is copied while it runs, so the tests can compare it after DoModal has
    // returned. rows starts afresh on every run but buttons is only added to, which is why tests
    // that run the dialog several times clear it themselves.
    int RunModal(CQxMessageDlg& dialog) override {
        ++runs;
        rows.clear();
        for (long r = 0; r < dialog.RowCount(); ++r)
            rows.push_back(dialog.CellText(r, 0) + L"|" + dialog.CellText(r, 1));
        iconKind = dialog.IconKind();
        // The buttons are asked for in this fixed order, so an expected list must name them as OK,
        // Cancel, Close, Detail.
        for (int id : {CQxMessageDlg::kButtonOk, CQxMessageDlg::kButtonCancel, CQxMessageDlg::kButtonClose,
                       CQxMessageDlg::kButtonDetail})
            if (dialog.ShowsButton(id)) buttons.push_back(id);
        focus = dialog.FocusButton();
        escape = dialog.EscapeResult();
        // Called after everything has been recorded, so rows that a test selects in here do not
        // change the recorded values.
        if (onRun) onRun(dialog);
        return answer;
    }
    int answer = kMessageOk;
    int runs = 0;
    std::vector<std::wstring> rows;
    std::vector<int> buttons;
    // A start value that no test expects. -1 would not do, since a text dialog can really have
    // that icon kind.
    int iconKind = -99;
    int focus = 0;
    int escape = 0;
    std::function<void(CQxMessageDlg&)> onRun;
};

class MessageDlgTest : public ::testing::Test {
protected:
    FakeErrorQueue kernel;
    std::vector<std::wstring> sunk;
    // The dialog takes the kernel by reference and its sink writes into sunk, so both have to be
    // declared, and thereby built, before it.
    CQxMessageDlg dialog{kernel, [this](const std::wstring& row) { sunk.push_back(row); }};
    RecordingView view;
    void SetUp() override { dialog.SetView(&view); }
};

// The labels come in the order tool, sequence, program, and " : " is written only if there is at
// least one. The word follows after an arrow. Tool numbers 0 and -1 give no T label.
TEST_F(MessageDlgTest, CellTextPutsTheLabelsBeforeTheTextAndTheWordAfterIt) {
    struct Case {
        const char* what;
        int tool;
        const wchar_t* sequence;
        const wchar_t* program;
        const wchar_t* word;
        const wchar_t* cell;
    } cases[] = {
        {"text only", 0, L"", L"", L"", L"Bad word"},
        {"tool and sequence", 5, L"N10", L"", L"", L"T5 N10 : Bad word"},
        {"program only", 0, L"", L"O100", L"", L"O100 : Bad word"},
        {"all labels and a word", 3, L"N20", L"O7", L"G999", L"T3 N20 O7 : Bad word    ==> G999"},
        {"no tool number below 1", -1, L"", L"", L"X", L"Bad word    ==> X"},
    };
    for (const Case& c : cases) {
        tagMessage m = Message(L"Bad word");
        m.tool = c.tool;
        Put(m.sequence, c.sequence);
        Put(m.program, c.program);
        Put(m.word, c.word);
        // A negative number is not part of the dialog's cell: it shows in the status bar.
        m.code = -12;
        ASSERT_EQ(dialog.DoModalMessage(0, &m), kMessageOk) << c.what;
        ASSERT_EQ(view.rows.size(), 1u) << c.what;
        // Column 0 is the row's number and column 1 the cell text, joined by the view with a bar.
        EXPECT_EQ(view.rows[0], std::wstring(L"1|") + c.cell) << c.what;
    }
}

// offerCancel is only a wish: the category can override it. Category 127 leaves Close alone, and
// category 0 drops Cancel even though it was asked for. Escape answers OK when Cancel is offered,
// so it does not count as pressing that button.
TEST_F(MessageDlgTest, OffersFollowTheCategoryOfTheMessage) {
    struct Case {
        const char* what;
        int category;
        int offerCancel;
        std::vector<int> buttons;
        int focus;
        int escape;
    } cases[] = {
        {"fatal never offers cancel",
         127,
         1,
         {CQxMessageDlg::kButtonClose},
         CQxMessageDlg::kButtonClose,
         kMessageClose},
        {"category 0 clears the offer",
         0,
         1,
         {CQxMessageDlg::kButtonOk},
         CQxMessageDlg::kButtonOk,
         kMessageOk},
        {"an offered cancel",
         2,
         1,
         {CQxMessageDlg::kButtonOk, CQxMessageDlg::kButtonCancel},
         CQxMessageDlg::kButtonOk,
         kMessageOk},
        {"no cancel asked", 2, 0, {CQxMessageDlg::kButtonOk}, CQxMessageDlg::kButtonOk, kMessageOk},
    };
    for (const Case& c : cases) {
        // The view adds to this list on every run, so the buttons of the case before would
        // otherwise be compared too.
        view.buttons.clear();
        const tagMessage m = Message(L"m", c.category);
        dialog.DoModalMessage(c.offerCancel, &m);
        EXPECT_EQ(view.buttons, c.buttons) << c.what;
        EXPECT_EQ(view.focus, c.focus) << c.what;
        EXPECT_EQ(view.escape, c.escape) << c.what;
    }
}

TEST_F(MessageDlgTest, TheWindowsAnswerIsTheResult) {
    const tagMessage m = Message(L"m");
    for (int answer : {kMessageOk, kMessageAgain, kMessageClose}) {
        view.answer = answer;
        // Whatever the view returns must come back unchanged, for each of the three answers.
        EXPECT_EQ(dialog.DoModalMessage(1, &m), answer);
    }
    // A fatal message shown in a window still answers what the user chose there.
    const tagMessage fatal = Message(L"f", 127);
    view.answer = kMessageOk;
    EXPECT_EQ(dialog.DoModalMessage(1, &fatal), kMessageOk);
    // As long as a view is set, the rows go there and the sink stays unused.
    EXPECT_TRUE(sunk.empty());
}

TEST_F(MessageDlgTest, ErrorQueueIsEmptiedIntoNumberedRowsUnderTheAlarmIcon) {
    // The kinds are 0, 1 and 0, so the icon kind 2 checked below cannot come from any of these
    // messages: an error list has its own icon whatever they say.
    kernel.queue = {Message(L"first", 2, 0), Message(L"second", 1, 1), Message(L"third", 3, 0)};
    kernel.queue[0].tool = 4;
    EXPECT_EQ(dialog.DoModalErrors(1), kMessageOk);
    EXPECT_EQ(view.runs, 1);
    EXPECT_TRUE(kernel.queue.empty());
    // Each row keeps its own message although the kernel handed them out in one record.
    EXPECT_EQ(view.rows, (std::vector<std::wstring>{L"1|T4 : first", L"2|second", L"3|third"}));
    EXPECT_EQ(view.iconKind, 2);
    EXPECT_EQ(CQxMessageDlg::IconResource(view.iconKind), 572u);
    // One call with flag 1 for the whole list, not one for each row.
    EXPECT_EQ(kernel.simErrorCalls, std::vector<int>{1});
    EXPECT_EQ(dialog.CurrentRow(), 0);
}

// Both kinds of nothing are covered, a null message and an empty queue. Neither runs the view or
// reports a simulation error to the kernel.
TEST_F(MessageDlgTest, NothingToShowAnswersOkWithoutAWindow) {
    EXPECT_EQ(dialog.DoModalMessage(1, nullptr), kMessageOk);
    EXPECT_EQ(dialog.DoModalErrors(1), kMessageOk);
    EXPECT_EQ(view.runs, 0);
    EXPECT_TRUE(kernel.simErrorCalls.empty());
}

TEST_F(MessageDlgTest, AQueueThatRunsDryEarlyListsWhatItGave) {
    kernel.queue = {Message(L"only", 2)};
    // The queue claims 3 messages but holds one. After the first take it still reports 2 and then
    // hands out null, so the dialog has to stop at the null and not trust the count.
    kernel.reportedCount = 3;
    dialog.DoModalErrors(1);
    EXPECT_EQ(view.rows, std::vector<std::wstring>{L"1|only"});
    EXPECT_TRUE(kernel.simErrorCalls.empty());
}

TEST_F(MessageDlgTest, IconFollowsTheSeverityOfOneMessageAndTheCallerForText) {
    for (int kind : {0, 1, 2}) {
        const tagMessage m = Message(L"m", 2, kind);
        dialog.DoModalMessage(0, &m);
        EXPECT_EQ(view.iconKind, kind);
    }
    // With the 572 for kind 2 checked earlier, each of the kinds 0, 1 and 2 has its own resource.
    // A kind outside them, here 4, falls back to that of kind 0.
    EXPECT_EQ(CQxMessageDlg::IconResource(1), 573u);
    EXPECT_EQ(CQxMessageDlg::IconResource(0), 571u);
    EXPECT_EQ(CQxMessageDlg::IconResource(4), 571u);
    dialog.DoModalText(0, L"plain", -1);
    EXPECT_EQ(view.iconKind, -1);
    EXPECT_EQ(view.rows, std::vector<std::wstring>{L"1|plain"});
    // A text row has no message behind it: no detail and no status.
    EXPECT_EQ(dialog.DetailText(), L"");
    EXPECT_EQ(dialog.StatusText(), L"");
}

TEST_F(MessageDlgTest, AClickedRowShowsItsSourceLineAndOrigin) {
    NcMessageCause cause{};
    Put(cause.text, L"G01 X10 Y");
    Put(cause.savedText, L"Y");
    // An origin packs two numbers: the top byte and the lower 24 bits. (2 << 24) | 77 is shown as
    // "77, 2", the lower part first.
    cause.savedOrigin = (2 << 24) | 77;
    cause.related = 5;
    kernel.queue = {Message(L"no source"), Message(L"with source"), Message(L"bare source")};
    kernel.queue[0].code = 11;
    kernel.queue[0].origin = (3 << 24) | 40;
    kernel.queue[1].code = 12;
    kernel.queue[1].origin = 9;
    // Messages hold only a pointer to their cause, and copying a message copies that pointer.
    // cause and bare must therefore stay alive until the dialog has finished.
    kernel.queue[1].cause = &cause;
    NcMessageCause bare = cause;
    // The copy keeps its related number and saved origin and loses only the saved text. That alone
    // removes the "==>" line from the detail and the second group from the status bar.
    bare.savedText[0] = 0;
    kernel.queue[2].code = 13;
    kernel.queue[2].cause = &bare;

    std::vector<std::wstring> details, status;
    view.onRun = [&](CQxMessageDlg& d) {
        // Rows 7 and -1 do not exist. Selecting them changes nothing, so the last two entries
        // repeat what row 2 showed.
        for (long row : {0L, 1L, 2L, 7L, -1L}) {
            d.SelectRow(row);
            details.push_back(d.DetailText());
            status.push_back(d.StatusText());
        }
    };
    dialog.DoModalErrors(0);
    EXPECT_EQ(details, (std::vector<std::wstring>{L"", L"G01 X10 Y\n==> Y\n", L"G01 X10 Y\n", L"G01 X10 Y\n",
                                                  L"G01 X10 Y\n"}));
    // Each group reads code, lower 24 bits of the origin, top byte. Row 0 with origin (3 << 24) |
    // 40 gives "( 11, 40, 3 )"; row 1 adds its cause's number and saved origin as "( 5, 77, 2 )".
    EXPECT_EQ(status, (std::vector<std::wstring>{L"( 11, 40, 3 )", L"( 12, 9, 0 ), ( 5, 77, 2 )",
                                                 L"( 13, 0, 0 )", L"( 13, 0, 0 )", L"( 13, 0, 0 )"}));
}

TEST_F(MessageDlgTest, WithoutAWindowTheRowsGoToTheSinkAndAFatalMessageCloses) {
    dialog.SetView(nullptr);
    kernel.queue = {Message(L"first", 1), Message(L"fatal", 127)};
    // With nobody to ask, the messages decide: one fatal message among the rows is enough for
    // Close. In a window the same category would return the user's choice.
    EXPECT_EQ(dialog.DoModalErrors(1), kMessageClose);
    EXPECT_EQ(sunk, (std::vector<std::wstring>{L"1 first", L"2 fatal"}));
    sunk.clear();
    EXPECT_EQ(dialog.DoModalText(1, L"plain", 0), kMessageOk);
    // Text rows take the same way to the sink, numbered and parted by a space, and the answer is
    // OK.
    EXPECT_EQ(sunk, std::vector<std::wstring>{L"1 plain"});
    EXPECT_EQ(view.runs, 0);
}

// Four pixels come off the width first, and the scroll bar's width too if the rows exceed the
// page. 420 with a bar leaves 420 - 16 - 4 = 400, split into 40 and 360. 113 leaves 109, so 10 and
// 99: the division rounds down and the message column gets the rest. A width of 3 would turn
// negative and gives 0 and 0.
TEST(MessageDlgColumns, ATenthForTheNumberAndTheRestForTheMessage) {
    struct Case {
        int width, scroll;
        bool exceeds;
        int first, second;
    } cases[] = {
        {404, 16, false, 40, 360},
        {420, 16, true, 40, 360},
        {113, 16, false, 10, 99},
        {3, 16, true, 0, 0},
    };
    for (const Case& c : cases) {
        const auto [first, second] = CQxMessageDlg::ColumnWidths(c.width, c.scroll, c.exceeds);
        EXPECT_EQ(first, c.first) << c.width;
        EXPECT_EQ(second, c.second) << c.width;
    }
}

// The collision-detail button needs both the message's flag (bit 0 of its flags word) and product
// mode 1; other flag bits and other modes never offer it.
TEST_F(MessageDlgTest, CollisionDetailIsOfferedForFlaggedMessagesInProductMode1) {
    struct Case {
        std::int32_t flags;
        std::uint32_t productMode;
        bool offered;
    } cases[] = {
        {1, 1, true}, {3, 1, true}, {0, 1, false}, {2, 1, false}, {1, 0, false}, {1, 2, false}, {1, 3, false},
    };
    for (const Case& c : cases) {
        dialog.SetProductMode(c.productMode);
        tagMessage m = Message(L"collision");
        m.attribute = c.flags;
        view.buttons.clear();
        dialog.DoModalMessage(1, &m);
        const bool shown =
            std::find(view.buttons.begin(), view.buttons.end(), CQxMessageDlg::kButtonDetail) != view.buttons.end();
        EXPECT_EQ(shown, c.offered) << c.flags << " in mode " << c.productMode;
    }
}

TEST_F(MessageDlgTest, OneFlaggedErrorInTheQueueOffersCollisionDetail) {
    dialog.SetProductMode(1);
    tagMessage flagged = Message(L"b");
    flagged.attribute = 1;
    kernel.queue = {Message(L"a"), flagged, Message(L"c")};
    dialog.DoModalErrors(0);
    // The flagged message is the second of three, so neither the first nor the last row alone may
    // decide the offer.
    EXPECT_NE(std::find(view.buttons.begin(), view.buttons.end(), CQxMessageDlg::kButtonDetail), view.buttons.end());
    // The next run starts without the offer.
    view.buttons.clear();
    // The same dialog object runs again, so the offer from the run before must have been cleared
    // and not just added to.
    kernel.queue = {Message(L"d")};
    dialog.DoModalErrors(0);
    EXPECT_EQ(std::find(view.buttons.begin(), view.buttons.end(), CQxMessageDlg::kButtonDetail), view.buttons.end());
}

// The button runs the collision detail with the current message's index, and only for a current
// message that has collision details.
TEST_F(MessageDlgTest, CollisionDetailRunsWithTheCurrentMessagesIndex) {
    dialog.SetProductMode(1);
    std::vector<long> runs;
    dialog.SetColDetailRunner([&runs](long index) { runs.push_back(index); });
    tagMessage first = Message(L"first");
    first.attribute = 1;
    // The index that the runner receives is taken from this field of the message and is not the
    // row number, so 42 must arrive for row 0.
    first.reserved = 42;
    tagMessage second = Message(L"second");
    second.reserved = 43;
    kernel.queue = {first, second};
    std::vector<bool> ran;
    view.onRun = [&ran](CQxMessageDlg& d) {
        // Row 0 is current from the start, so this works without a selection. Row 1 has an index
        // but no flag: the call returns false and the runner is not called, which is why 43 never
        // shows up in runs.
        ran.push_back(d.ShowCollisionDetail());
        d.SelectRow(1);
        ran.push_back(d.ShowCollisionDetail());
        d.SelectRow(0);
        ran.push_back(d.ShowCollisionDetail());
    };
    dialog.DoModalErrors(0);
    EXPECT_EQ(ran, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(runs, (std::vector<long>{42, 42}));
}

TEST_F(MessageDlgTest, CollisionDetailWithoutARunnerOrInTextModeRunsNothing) {
    tagMessage m = Message(L"m");
    m.attribute = 1;
    // Starts as true so that the false checked below can come only from the call itself and not
    // from a callback that never ran.
    bool ran = true;
    view.onRun = [&ran](CQxMessageDlg& d) { ran = d.ShowCollisionDetail(); };
    dialog.DoModalMessage(0, &m);
    EXPECT_FALSE(ran);
    long runs = 0;
    dialog.SetColDetailRunner([&runs](long) { ++runs; });
    ran = true;
    // The dialog has just shown a flagged message and now has a runner. In text mode no message
    // stands behind the row, so the earlier one must not be used.
    dialog.DoModalText(0, L"plain", 1);
    EXPECT_FALSE(ran);
    EXPECT_EQ(runs, 0);
}

} // namespace
