// The cutting graph's and the distribution dialogs' windows over kernels kept in memory: what the
// controls show, that the controls reach the kernel, the pick message, the CSV output and closing.
#include "simstudio/support/ToolkitSession.h"

#include "nckernel/GuiPackParams.h"
#include "simstudio/analysis/wx/CutGraphDlg.h"
#include "simstudio/analysis/wx/DistributionDlg.h"
#include "simstudio/uikit/wx/QxControls.h"
#include "simstudio/uikit/wx/QxPreview.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include <optional>
#include <utility>
#include <vector>

namespace cutgraph_window_test {

// Supplies one load and one tool, and records what the window sends back, so a test can follow
// each control to the call it causes.
class GraphKernel : public CutGraphCalls {
public:
    long guiGetLoadSetting(tagGUIPackParams* pack) override {
        PackIntSlot(*pack, 1) = 1;
        return 0;
    }
    // Only the number 1 as mode has a tool to report, number 4 named T4; other modes return 0,
    // which means none. The name is copied without a terminator, so the pack must come in cleared.
    long guiGetToolInfoLoad(long, wchar_t mode, long, tagGUIPackParams* pack) override {
        if (mode != 1) return 0;
        pack->bFlag[0] = 1;
        PackIntSlot(*pack, 0) = 4;
        std::u16string(u"T4").copy(pack->szText[0], 2);
        return 1;
    }
    void guiSetToolNumGraph(long tool) override { toolFilter = tool; }
    void guiGetUnitGraph(long* h, long* q) override {
        *h = 2;
        *q = 3;
    }
    // Either pointer may be null, meaning that unit stays as it is. This lets a test see that a
    // choice changes just its own unit.
    void guiSetUnitGraph(const long* h, const long* q) override {
        if (h) horizontal = *h;
        if (q) quantity = *q;
    }
    long guiGetTotalValueGraph(double* volume, double* minutes) override {
        *volume = 10;
        *minutes = 1;
        return 0;
    }
    // Keeps only the switch and the upper value of the band, which is all the tests compare.
    void guiShowUserRectGraph(const tagGUIPackParams* pack) override {
        bands.emplace_back(pack->bFlag[0], pack->dValue[1]);
    }
    // Works as a toggle: asking for the mode already active switches it off and returns 0, another
    // mode becomes active and returns 1. The buttons take their state from this answer.
    long guiSetPickModeGraph(std::int16_t range) override {
        if (mode == range) {
            mode = -1;
            return 0;
        }
        mode = range;
        return 1;
    }
    // Returns -1 and leaves the pack alone as long as no pick has been set.
    long guiGetPickResultGraph(tagGUIPackParams* pack) override {
        if (!pick) return -1;
        *pack = *pick;
        return 0;
    }
    // Minus one says the list is too long for one file, which makes the window warn before saving.
    long guiCheckListCntGraph() override { return split ? -1 : 0; }
    long guiFileSaveCsvGraph(const wchar_t* path) override {
        // The path is logged even when the save is set to fail, so attempts can be counted.
        saved.emplace_back(path);
        return saveResult;
    }
    // Minus one means never set; the values the window sends in these tests are zero or more.
    long toolFilter = -1, horizontal = -1, quantity = -1;
    std::vector<std::pair<int, double>> bands;
    int mode = -1;
    std::optional<tagGUIPackParams> pick;
    bool split = false;
    std::vector<std::wstring> saved;
    long saveResult = 0;
};

// Besides the frame and the kernel it counts the window's callbacks. It must outlive the graph
// window, because the callbacks hold a pointer to it.
class CutGraphWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no X display (Xvfb could not start)";
        frame = new wxFrame(nullptr, wxID_ANY, "owner", wxDefaultPosition, wxSize(800, 700));
        frame->Show();
    }
    void TearDown() override {
        if (!frame) return;
        frame->Destroy();
        simtest::ToolkitSession::Settle();
    }
    // Returns a fresh set of callbacks, so a test can change a field, such as the message type,
    // before it opens the window.
    CutGraphEnv Env() {
        CutGraphEnv env;
        env.kernel = &kernel;
        env.modeless = true;
        env.showMessages = [this] { ++messages; };
        env.redrawViews = [this] { ++redraws; };
        env.showSource = [this](std::uintptr_t w, std::intptr_t l) { sources.emplace_back(w, l); };
        env.closed = [this] { ++closed; };
        return env;
    }
    // SetSelection sends no event, so the one a user's choice would cause is built here, with the
    // index the handler may read.
    static void Choose(wxChoice* choice, int index) {
        choice->SetSelection(index);
        wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
        event.SetEventObject(choice);
        event.SetInt(index);
        choice->GetEventHandler()->ProcessEvent(event);
    }
    // The button is flipped before the event goes out, as in a real click; the handler then finds
    // the new state and may correct it.
    static void Toggle(wxToggleButton* button) {
        button->SetValue(!button->GetValue());
        wxCommandEvent event(wxEVT_TOGGLEBUTTON, button->GetId());
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }

    wxFrame* frame = nullptr;
    GraphKernel kernel;
    int messages = 0, redraws = 0, closed = 0;
    std::vector<std::pair<std::uintptr_t, std::intptr_t>> sources;
};

// Goes from the opening state through choices, band and pick buttons to closing, and checks after
// each what the kernel was told.
TEST_F(CutGraphWindow, OpensWithTheKernelsChoicesAndDrivesTheGraph) {
    auto* graph = new CGraph(frame, Env());
    graph->CreateModeless();
    EXPECT_EQ(messages, 1); // no kernel view could be registered here
    EXPECT_EQ(graph->m_load->GetCount(), 1u);
    EXPECT_EQ(graph->m_load->GetString(0), "TUD1");
    // One tool gives two rows: row 0 stands before the tools, and T4 follows in row 1.
    ASSERT_EQ(graph->m_tool->GetCount(), 2u);
    EXPECT_EQ(graph->m_tool->GetString(1), "T4");
    EXPECT_EQ(graph->m_horizontal->GetStringSelection(), "(mm)");
    // The kernel's quantity unit 3 is row 0 of this list, so row and unit differ by three.
    EXPECT_EQ(graph->m_quantity->GetSelection(), 0);
    EXPECT_NE(graph->m_totals->GetLabel().Find("10.0000"), wxNOT_FOUND);
    Choose(graph->m_tool, 1);
    // The filter gets the tool's number 4 and not the row 1.
    EXPECT_EQ(kernel.toolFilter, 4);
    Choose(graph->m_horizontal, 0);
    // The horizontal unit is the row itself, without a shift.
    EXPECT_EQ(kernel.horizontal, 0);
    Choose(graph->m_quantity, 2);
    // Row 2 plus three gives unit 5.
    EXPECT_EQ(kernel.quantity, 5);

    // Band values reach the graph only while the band is switched on.
    graph->m_bandHigh->ChangeValue("7.5");
    graph->OnBandValueCommitted();
    // The value was committed while the band was off, so no call may have been made.
    EXPECT_TRUE(kernel.bands.empty());
    graph->m_band->SetValue(true);
    graph->ApplyBand();
    graph->OnBandValueCommitted();
    // Two equal entries: one from switching the band on, one from the commit after it.
    EXPECT_EQ(kernel.bands, (std::vector<std::pair<int, double>>{{1, 7.5}, {1, 7.5}}));

    Toggle(graph->m_point);
    // The kernel accepted the mode, so the button stays down and the view gets its pick flag.
    EXPECT_TRUE(graph->m_point->GetValue());
    EXPECT_EQ(graph->m_view->m_nFlags & 0x10000u, 0x10000u);
    EXPECT_NE(graph->m_view->m_nFlags & 0x10000000u, 0u); // rotation stays blocked
    Toggle(graph->m_point);
    EXPECT_FALSE(graph->m_point->GetValue());
    EXPECT_FALSE(graph->m_range->GetValue());
    // The second click made the kernel return 0, so both buttons are up and the view's pick bits
    // are cleared.
    EXPECT_EQ(graph->m_view->m_nFlags & 0x03FF0000u, 0u);
    graph->CloseWindow();
    simtest::ToolkitSession::Settle();
    EXPECT_EQ(closed, 1);
    // Closing sends a last message with 0 as its first value; a pick sends 1 there.
    EXPECT_EQ(sources.back(), (std::pair<std::uintptr_t, std::intptr_t>{0, 0x10}));
}

// Follows a pick from the queued message to the record's text, the source line and the redraw.
TEST_F(CutGraphWindow, APickShowsTheRecordAndItsNcLine) {
    CutGraphEnv env = Env();
    // The event type must be in place before the window is created, since the window gets its own
    // copy of env.
    env.windowMessageType = wxNewEventType();
    auto* graph = new CGraph(frame, env);
    graph->CreateModeless();
    Toggle(graph->m_point);
    tagGUIPackParams pick{};
    pick.dValue[0] = 12.5;
    pick.dValue[4] = 4;
    kernel.pick = pick;
    // The binding's pick message reaches the window as a queued event.
    auto* message = new wxThreadEvent(wxEventTypeTag<wxThreadEvent>(env.windowMessageType));
    message->SetInt(CGraph::kMsgPick);
    graph->GetEventHandler()->QueueEvent(message);
    // The event is only queued so far; running the pending events delivers it.
    simtest::ToolkitSession::Settle();
    EXPECT_NE(graph->m_result->GetValue().Find("12.5000"), wxNOT_FOUND);
    EXPECT_EQ(sources, (std::vector<std::pair<std::uintptr_t, std::intptr_t>>{{1, 0x10}}));
    EXPECT_EQ(redraws, 1);
    // Without a pick the text is emptied and no second source message goes out, so the count stays
    // at 1.
    kernel.pick.reset();
    graph->ShowPickResult();
    EXPECT_TRUE(graph->m_result->GetValue().empty());
    EXPECT_EQ(sources.size(), 1u);
    graph->CloseWindow();
    simtest::ToolkitSession::Settle();
}

// Saves three times: within the limit, above it with a failing kernel, and cancelled.
TEST_F(CutGraphWindow, CsvOutputWarnsAboveTheLimitAndReportsFailures) {
    auto* graph = new CGraph(frame, Env());
    graph->CreateModeless();
    int warnings = 0;
    std::wstring path = L"/tmp/graph.csv";
    // Both hooks replace windows that would wait for a user, so the test can run through.
    graph->warnSplit = [&] { ++warnings; };
    graph->chooseCsvPath = [&] { return path; };
    graph->OnSaveCsv();
    EXPECT_EQ(warnings, 0);
    kernel.split = true;
    kernel.saveResult = -1;
    // Opening the window has already reported a message, so the count is compared with the state
    // just before the save.
    const int before = messages;
    graph->OnSaveCsv();
    // The warning does not stop the save: the kernel was still called, and its failure gave one
    // more message.
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(messages, before + 1);
    path.clear(); // cancelled: nothing is written
    graph->OnSaveCsv();
    EXPECT_EQ(kernel.saved, (std::vector<std::wstring>{L"/tmp/graph.csv", L"/tmp/graph.csv"}));
    graph->CloseWindow();
    simtest::ToolkitSession::Settle();
}

// Offers a range from 100 to 600 and six colours, and records what OK hands back.
class DistKernel : public DistributionCalls {
public:
    void guiGetDistributionF(tagGUIPackParams* pack) override {
        pack->dValue[4] = 100;
        pack->dValue[5] = 600;
    }
    // Keeps only the fourth limit, the one the test changes.
    void guiSetDistributionF(tagGUIPackParams* pack) override { set.push_back(pack->dValue[3]); }
    void guiGetDistributionColorF(std::uint32_t* c) override {
        // The colours have red in the low byte and differ in blue only, so entry 1 is 0x0100FF:
        // red 255, green 0, blue 1.
        for (int i = 0; i < 6; ++i)
            c[i] = 0x0000FF + static_cast<std::uint32_t>(i) * 0x010000;
    }
    void guiSetLineColorMode(long bits) override { modes.push_back(bits); }
    void guiUpdateLineColor() override { ++updates; }
    std::vector<double> set;
    std::vector<long> modes;
    int updates = 0;
};

// Runs the command twice, once ended with OK and once with Cancel, and compares what reached the
// kernel.
TEST_F(CutGraphWindow, FeedDistributionShowsBandsAndHandsThemBackOnOk) {
    DistKernel kernel;
    long mode = 1;
    int repaints = 0;
    // The last argument runs the dialog in place of a modal loop. The command acts on the value it
    // returns, so this call has to open, edit and confirm the dialog itself.
    RunDistributionCommand(frame, DistributionKind::Feed, kernel, mode, 4, [&] { ++repaints; },
                           [](CDistributionDlg& dialog) {
                               dialog.OnInitDialog();
                               // The range is divided into five equal steps of (600 - 100) / 5 =
                               // 100: the first limit is 100 + 100 = 200, the fourth 100 + 4 * 100
                               // = 500.
                               EXPECT_EQ(dialog.m_edits[0]->GetValue(), "200.0000");
                               EXPECT_EQ(dialog.m_edits[3]->GetValue(), "500.0000");
                               auto* maximum = dynamic_cast<wxStaticText*>(dialog.FindWindow(1005));
                               EXPECT_TRUE(maximum && maximum->GetLabel() == "600.0000");
                               wxWindow* swatch = dialog.FindWindow(1014);
                               // This swatch shows colour entry 1, whose blue part is 1.
                               EXPECT_TRUE(swatch && swatch->GetBackgroundColour() == wxColour(255, 0, 1));
                               dialog.m_edits[3]->ChangeValue("550");
                               dialog.OnOK();
                               return static_cast<int>(wxID_OK);
                           });
    // The caller's mode goes from 1 to the requested 4 only because the dialog returned OK.
    EXPECT_EQ(mode, 4);
    EXPECT_EQ(kernel.modes, (std::vector<long>{4}));
    EXPECT_EQ(kernel.set, (std::vector<double>{550}));
    EXPECT_EQ(kernel.updates, 1);
    EXPECT_EQ(repaints, 1);
    // Cancel hands nothing back; the mode stays.
    RunDistributionCommand(frame, DistributionKind::Feed, kernel, mode, 4, [&] { ++repaints; },
                           [](CDistributionDlg&) { return static_cast<int>(wxID_CANCEL); });
    // Each count is still the one from the first run.
    EXPECT_EQ(kernel.set.size(), 1u);
    EXPECT_EQ(kernel.modes.size(), 1u);
    EXPECT_EQ(mode, 4);
}

} // namespace
