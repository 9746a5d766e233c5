// The batch pane's window on a virtual X display: its list asks the pane, the pane asks the runner.
// The program starts its own Xvfb and skips when it cannot.
#include "BatchTestSupport.h"

#include "simstudio/batch/wx/BatchWnd.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"

#include "simstudio/support/ToolkitSession.h"

#include <wx/frame.h>
#include <wx/toolbar.h>

namespace {

using ToolkitSession = simtest::ToolkitSession;

// Registered during static initialisation, so the environment is in place before the first test
// runs. The test framework owns the object and deletes it; the pointer kept here must not be
// freed.
const auto* const g_session = ::testing::AddGlobalTestEnvironment(new ToolkitSession);

// Gives each test a shown 400 by 300 frame with a fresh pane in it, on top of the scratch folder
// and recording host of BatchTest. The pane has no runner until a test calls SetBatch.
class BatchWnd : public BatchTest {
protected:
    void SetUp() override {
        // The skip returns from SetUp at once, so without a display there is neither a scratch
        // folder nor a frame.
        if (!ToolkitSession::Ready()) GTEST_SKIP() << "no X display (Xvfb could not start)";
        BatchTest::SetUp();
        frame = new wxFrame(nullptr, wxID_ANY, "batch", wxDefaultPosition, wxSize(400, 300));
        pane = new CBatchWnd(frame);
        frame->Show();
        Settle();
    }
    void TearDown() override {
        // TearDown also runs after a skipped SetUp. The null frame marks that case and keeps the
        // base class from removing a folder that was never made.
        if (!frame) return;
        // Destroy only queues a top-level window for deletion, so pending events are worked off
        // before the next test builds its own frame. The pane is a child and goes with the frame.
        frame->Destroy();
        Settle();
        BatchTest::TearDown();
    }
    static void Settle() { ToolkitSession::Settle(); }
    CQxListCtrlEx& List() { return *pane->GetList(); }

    wxFrame* frame = nullptr;
    CBatchWnd* pane = nullptr;
};

TEST_F(BatchWnd, WithoutBatchTheListIsEmptyAndColumnTwoFillsThePane) {
    EXPECT_EQ(CBatchWnd::Caption(), "Batch");
    EXPECT_EQ(List().GetItemCount(), 0);
    EXPECT_EQ(List().GetColumnWidth(0), 20);
    EXPECT_EQ(List().GetColumnWidth(1), 20);
    const int width = List().GetClientSize().GetWidth();
    ASSERT_GT(width, 40);
    // Columns 0 and 1 take 20 pixels each, so a client width of 380 would leave 340 for column 2.
    EXPECT_EQ(List().GetColumnWidth(2), width - 40);
    // The same before a runner exists and with an empty one.
    pane->SetBatch(&Batch());
    EXPECT_EQ(List().GetItemCount(), 0);
}

TEST_F(BatchWnd, CellsComeFromTheRunnerAtEveryAsk) {
    ASSERT_EQ(Load("LBOX\t100 100\t50\nLBOX 100 abc 50\n"), 0); // the second line is refused
    pane->SetBatch(&Batch());
    Settle();
    // The refused line keeps its row, so its message can be shown beside it.
    ASSERT_EQ(List().GetItemCount(), 2);
    // Through the toolkit's own text request, the list's cell request and the pane's answer.
    EXPECT_EQ(List().GetItemText(0, 2), "LBOX 100 100 50");
    EXPECT_EQ(List().GetItemText(1, 1), "2");
    EXPECT_EQ(List().GetItemText(1, 0), "");
    EXPECT_GT(List().GetColumnWidth(2), 20);

    const LISTEXCELLINFO* state = List().GetCellInfo(1, 0);
    EXPECT_EQ(state->nImage, Cmd(1).DisplayState());
    EXPECT_EQ(state->strTip, Cmd(1).MessageText());
    EXPECT_EQ(state->nRow, 1);
    EXPECT_EQ(state->bEnabled, 1);

    // The runner changes here without a new SetBatch or a refresh. The next request must already
    // see state 9 and the new text, which fails if the pane keeps copies.
    Cmd(0).SetDisplayState(9);
    Cmd(0).SetMessageText(L"failed here");
    EXPECT_EQ(List().GetCellInfo(0, 0)->nImage, 9);
    EXPECT_EQ(List().GetCellInfo(0, 0)->strTip, L"failed here");

    List().m_bReadOnly = 1;
    EXPECT_EQ(List().GetCellInfo(0, 2)->bEnabled, 0);
}

TEST_F(BatchWnd, ThePaneAnswersOnlyItsOwnList) {
    ASSERT_EQ(Load("LBOX 100 100 50\n"), 1);
    pane->SetBatch(&Batch());
    // The second list is a child of the same pane and has a row 0 and a column 2 as well, so only
    // a check of which list asks can keep the batch text out of it.
    auto* other = new CQxListCtrlEx(pane, wxID_ANY, 0);
    other->AppendColumn("", wxLIST_FORMAT_LEFT, 50);
    other->AppendColumn("", wxLIST_FORMAT_LEFT, 50);
    other->AppendColumn("", wxLIST_FORMAT_LEFT, 50);
    other->SetItemCount(1);
    const LISTEXCELLINFO* info = other->GetCellInfo(0, 2);
    EXPECT_TRUE(info->strText.empty());
    EXPECT_EQ(info->nImage, -1);
    EXPECT_EQ(List().GetCellInfo(0, 2)->strText, L"LBOX 100 100 50");
    other->Destroy();
}

TEST_F(BatchWnd, TipOfTheCellUnderThePointer) {
    ASSERT_EQ(Load("LBOX\t100 100 50\n"), 1);
    pane->SetBatch(&Batch());
    Settle();
    wxRect row;
    ASSERT_TRUE(List().GetItemRect(0, row));
    const int y = row.y + row.height / 2;
    // Four pixels into column 2: with two columns of 20 before it, x is 44.
    const int textX = List().GetColumnWidth(0) + List().GetColumnWidth(1) + 4;
    EXPECT_EQ(List().GetCellTipAt(wxPoint(textX, y)), L"LBOX 100 100 50");
    EXPECT_EQ(List().GetCellTipAt(wxPoint(List().GetColumnWidth(0) + 2, y)), L""); // the number has none
    EXPECT_EQ(List().GetCellTipAt(wxPoint(textX, row.y + 10 * row.height)), L"");  // below the rows
}

TEST_F(BatchWnd, EnsureVisibleScrollsToTheRow) {
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "LBOX 100 100 50\n";
    ASSERT_EQ(Load(text), 1);
    pane->SetBatch(&Batch());
    Settle();
    ASSERT_EQ(List().GetItemCount(), 200);
    // If all rows fitted on one page, nothing would have to scroll and the checks below would
    // prove nothing.
    ASSERT_LT(List().GetCountPerPage(), 200);
    EXPECT_EQ(List().GetTopItem(), 0);
    pane->EnsureVisible(199);
    Settle();
    EXPECT_GE(List().GetTopItem() + List().GetCountPerPage(), 199);
    EXPECT_EQ(List().GetItemText(199, 1), "200");
}

// The pane's bar is its resource less the first two entries; a click goes on to the pane's parent.
TEST_F(BatchWnd, ToolBarDropsItsFirstTwoButtonsAndPassesItsCommandsOn) {
    wxToolBar* bar = pane->GetToolBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->FindById(33225), nullptr);
    std::vector<int> ids;
    // Separators are passed over, since they carry no command and would add ids of their own to
    // the list.
    for (std::size_t i = 0; i < bar->GetToolsCount(); ++i)
        if (const wxToolBarToolBase* tool = bar->GetToolByPos(static_cast<int>(i)); !tool->IsSeparator())
            ids.push_back(tool->GetId());
    EXPECT_EQ(ids, (std::vector<int>{32832, 32833, 32856}));
    EXPECT_FALSE(bar->FindById(32832)->GetLabel().empty());
    // Below the bar, the list fills the pane.
    EXPECT_GE(List().GetPosition().y, bar->GetSize().GetHeight());
    int heard = 0;
    // Command events climb from a window to its parents until one handles them. The click starts
    // at the bar and is heard here only if the pane lets it pass.
    frame->Bind(wxEVT_TOOL, [&](wxCommandEvent& event) { heard = event.GetId(); });
    wxCommandEvent click(wxEVT_TOOL, 32833);
    click.SetEventObject(bar);
    bar->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(heard, 32833);
}

// The cut starts at 79 characters: 78 stay whole, while 79 become 76 plus three dots, which is 79
// again. Hence the check of the tail as well as of the size.
TEST(ListExTip, LongTextsKeepTheirFirst76Characters) {
    const std::wstring hundred(100, L'x');
    EXPECT_EQ(ListExTipText(hundred), std::wstring(76, L'x') + L"...");
    EXPECT_EQ(ListExTipText(std::wstring(78, L'y')), std::wstring(78, L'y'));
    EXPECT_EQ(ListExTipText(std::wstring(79, L'y')).size(), 79u);
    EXPECT_EQ(ListExTipText(std::wstring(79, L'y')).substr(76), L"...");
    EXPECT_EQ(ListExTipText(L""), L"");
}

} // namespace
