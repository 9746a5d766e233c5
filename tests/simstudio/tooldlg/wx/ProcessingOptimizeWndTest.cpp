// The processing optimisation's window over its model: the controls through the states, and the
// model going with the window when it is closed or its owner goes.
#include "simstudio/support/ToolkitSession.h"
#include "simstudio/tooldlg/ProcessingOptimizeFakes.h"

#include "simstudio/tooldlg/wx/ProcessingOptimizeWnd.h"

#include "simstudiores/StringTable.h"

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/stattext.h>

namespace {

struct PoWndHost final : ProcessingOptimizeHost {
    // The model owns the host and takes it along when it goes, so the count is kept outside, in a
    // variable that outlives both.
    explicit PoWndHost(int& destroyed) : destroyed(destroyed) {}
    long LoadToolFile(int, const std::wstring&, int) override { return 0; }
    void RefreshDataPanes() override {}
    void PostReset() override {}
    void ChangeModeFlags(std::uint32_t, std::uint32_t) override {}
    void RedrawViews() override {}
    std::wstring UserFolder() override { return L"/nonexistent/"; }
    std::wstring EditionWord() override { return L""; }
    std::wstring ProjectPath() override { return L""; }
    std::uint32_t RunningJobWord() override { return 0; }
    std::atomic<std::int16_t>* StopCell() override { return nullptr; }
    // This and the next answer are fixed to yes, so neither the dialog nor a question holds up a
    // test.
    bool HoldsDialog() override { return true; }
    bool AskOkCancel(std::uint32_t) override { return true; }
    void DialogDestroyed(CProcessingOptimize*) override { ++destroyed; }
    int& destroyed;
};

// The table's text is converted as UTF-8 explicitly; wxString's plain constructor would read it in
// the current locale.
wxString PoWndText(std::uint32_t id) {
    return wxString::FromUTF8(std::string(simstudiores::LoadString(id)));
}

class ProcessingOptimizeWndTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no X display (Xvfb could not start)";
        frame = new wxFrame(nullptr, wxID_ANY, "owner", wxDefaultPosition, wxSize(400, 300));
        frame->Show();
    }
    void TearDown() override {
        if (frame) frame->Destroy();
        // Settling while the fixture still lives matters: models that go with their windows use
        // the kernel and the counter.
        simtest::ToolkitSession::Settle();
    }
    // The window is built over the model and then handed back to it by Create, and only after that
    // is the model activated. Nothing here deletes either one: closing the window or destroying
    // its owner takes the model along, after which the dialog pointer must not be used.
    CProcessingOptimizeWnd* Open() {
        auto* model = new CProcessingOptimize(kernel, std::make_unique<PoWndHost>(destroyed));
        auto* wnd = new CProcessingOptimizeWnd(frame, *model);
        model->Create(wnd);
        model->Activate();
        dialog = model;
        return wnd;
    }
    wxWindow* Control(wxWindow* wnd, int id) { return wnd->FindWindow(id); }

    RecordingOptimizeCalls kernel;
    int destroyed = 0;
    CProcessingOptimize* dialog = nullptr;
    wxFrame* frame = nullptr;
};

TEST_F(ProcessingOptimizeWndTest, ControlsFollowTheModel) {
    CProcessingOptimizeWnd* wnd = Open();
    EXPECT_EQ(wnd->GetTitle(), PoWndText(828));
    ASSERT_NE(Control(wnd, CProcessingOptimize::kIdState), nullptr);
    EXPECT_EQ(Control(wnd, CProcessingOptimize::kIdState)->GetLabel(), PoWndText(45059));
    EXPECT_EQ(Control(wnd, CProcessingOptimize::kIdInterrupt)->GetLabel(), PoWndText(2749));
    EXPECT_EQ(Control(wnd, CProcessingOptimize::kIdSaveTools)->GetLabel(), PoWndText(1074));
    // While the procedure runs it can be interrupted, but neither the report nor OK is available
    // yet.
    EXPECT_TRUE(Control(wnd, CProcessingOptimize::kIdInterrupt)->IsEnabled());
    EXPECT_FALSE(Control(wnd, CProcessingOptimize::kIdSaveReport)->IsEnabled());
    EXPECT_FALSE(Control(wnd, wxID_OK)->IsEnabled());
    // Sets the state directly instead of running an optimisation. The title and state text change,
    // the interrupt button goes off, and saving the tools and OK come on.
    dialog->SetState(3);
    EXPECT_EQ(wnd->GetTitle(), PoWndText(829));
    EXPECT_EQ(Control(wnd, CProcessingOptimize::kIdState)->GetLabel(), PoWndText(2747));
    EXPECT_FALSE(Control(wnd, CProcessingOptimize::kIdInterrupt)->IsEnabled());
    EXPECT_TRUE(Control(wnd, CProcessingOptimize::kIdSaveTools)->IsEnabled());
    EXPECT_TRUE(Control(wnd, wxID_OK)->IsEnabled());

    // OK ends the procedure and the window.
    wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
    click.SetEventObject(Control(wnd, wxID_OK));
    Control(wnd, wxID_OK)->GetEventHandler()->ProcessEvent(click);
    // The count is already 1 when the click returns, so the model is gone here; wnd and dialog are
    // not touched again.
    EXPECT_EQ(destroyed, 1);
    // The kernel belongs to the fixture and outlives the model, so the last call made can still be
    // read.
    EXPECT_EQ(kernel.calls.back(), "optT 1");
}

TEST_F(ProcessingOptimizeWndTest, ClosingTheWindowOrItsOwnerDestroysTheDialog) {
    CProcessingOptimizeWnd* wnd = Open();
    wnd->Close();
    // Checked before settling: the model goes during Close() itself and does not wait for the
    // event loop.
    EXPECT_EQ(destroyed, 1);
    simtest::ToolkitSession::Settle();
    // A second window and model on the same frame and the same counter, so the total below is 2.
    Open();
    frame->Destroy();
    // Cleared so that TearDown does not destroy the frame a second time.
    frame = nullptr;
    simtest::ToolkitSession::Settle();
    // Unlike Close() above, destroying the owner is only queued, so the count is read after
    // settling, when the frame has taken its child windows along.
    EXPECT_EQ(destroyed, 2);
}

} // namespace
