// The batch pane's window on a virtual X display: its list asks the pane, the pane asks the runner.
// The program starts its own Xvfb and skips when it cannot.
#include "BatchTestSupport.h"

#include "simstudio/batch/wx/BatchWnd.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A private X server: Xvfb picks a free display and writes its number to a pipe (-displayfd).
class XvfbServer {
public:
    bool Start() {
        int fds[2];
        if (pipe(fds) != 0) return false;
        const std::string fd = std::to_string(fds[1]);
        m_pid = fork();
        if (m_pid == 0) {
            // The server goes with this program, also when a test crashes.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            close(fds[0]);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (m_pid < 0) {
            close(fds[0]);
            return false;
        }
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c;
        while (poll(&p, 1, 5000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty()) return false;
        m_display = ":" + number;
        return true;
    }
    ~XvfbServer() {
        if (m_pid <= 0) return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    const std::string& Display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

// One toolkit session for the whole program: GTK cannot be started twice in a process.
class ToolkitSession : public ::testing::Environment {
public:
    void SetUp() override {
        if (!m_server.Start()) return;
        setenv("DISPLAY", m_server.Display().c_str(), 1);
        setenv("GDK_BACKEND", "x11", 1);
        setenv("NO_AT_BRIDGE", "1", 1);
        static char name[] = "simstudio_batchwnd_tests";
        static char* argv[] = {name, nullptr};
        int argc = 1;
        // A GUI application object: without one the toolkit starts as a console program.
        wxApp::SetInstance(new wxApp);
        s_ready = wxEntryStart(argc, argv);
    }
    void TearDown() override {
        if (s_ready) wxEntryCleanup();
        s_ready = false;
    }
    static bool s_ready;

private:
    XvfbServer m_server;
};
bool ToolkitSession::s_ready = false;

const auto* const g_session = ::testing::AddGlobalTestEnvironment(new ToolkitSession);

class BatchWnd : public BatchTest {
protected:
    void SetUp() override {
        if (!ToolkitSession::s_ready) GTEST_SKIP() << "no X display (Xvfb could not start)";
        BatchTest::SetUp();
        frame = new wxFrame(nullptr, wxID_ANY, "batch", wxDefaultPosition, wxSize(400, 300));
        pane = new CBatchWnd(frame);
        frame->Show();
        Settle();
    }
    void TearDown() override {
        if (!frame) return;
        frame->Destroy();
        Settle();
        BatchTest::TearDown();
    }
    static void Settle() {
        for (int i = 0; i < 5; ++i)
            wxTheApp->Yield(true);
    }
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
    EXPECT_EQ(List().GetColumnWidth(2), width - 40);
    // The same before a runner exists and with an empty one.
    pane->SetBatch(&Batch());
    EXPECT_EQ(List().GetItemCount(), 0);
}

TEST_F(BatchWnd, CellsComeFromTheRunnerAtEveryAsk) {
    ASSERT_EQ(Load("LBOX\t100 100\t50\nLBOX 100 abc 50\n"), 0); // the second line is refused
    pane->SetBatch(&Batch());
    Settle();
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
    ASSERT_LT(List().GetCountPerPage(), 200);
    EXPECT_EQ(List().GetTopItem(), 0);
    pane->EnsureVisible(199);
    Settle();
    EXPECT_GE(List().GetTopItem() + List().GetCountPerPage(), 199);
    EXPECT_EQ(List().GetItemText(199, 1), "200");
}

TEST(ListExTip, LongTextsKeepTheirFirst76Characters) {
    const std::wstring hundred(100, L'x');
    EXPECT_EQ(ListExTipText(hundred), std::wstring(76, L'x') + L"...");
    EXPECT_EQ(ListExTipText(std::wstring(78, L'y')), std::wstring(78, L'y'));
    EXPECT_EQ(ListExTipText(std::wstring(79, L'y')).size(), 79u);
    EXPECT_EQ(ListExTipText(std::wstring(79, L'y')).substr(76), L"...");
    EXPECT_EQ(ListExTipText(L""), L"");
}

} // namespace
