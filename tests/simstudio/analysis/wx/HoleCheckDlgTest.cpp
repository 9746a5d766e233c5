/*
 * Takes the hole comparison dialog through one full session over a kernel with fixed answers:
 * open, compare, try a new tolerance, close. The kernel records the layers it was given, the
 * current result and the number of terminations, while the host collects message boxes instead of
 * showing them. The result list opens on the errors, and its first row also decides what the step
 * list holds.
 */
#include "simstudio/analysis/wx/HoleCheckDlg.h"
#include "simstudio/support/ToolkitSession.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// Two directions, one shown layer and, once compared, a matched hole, a hole without centre and a
// centre without hole.
class TwoHoleKernel : public HoleCheckCalls {
public:
    void Init(int) override { results.clear(); }
    std::vector<HoleCheckDirection> HoleDirections() override { return {{0, 0, 1, 3}, {1, 0, 0, 1}}; }
    long SetCurrentHoleDir(long d, long) override { return d; }
    // Result 0 is a match, 1 a hole alone and 2 a centre alone, so two of the three are errors,
    // the number GetErrorCount reports.
    long Exec(const std::vector<long>& layers) override {
        lastLayers = layers;
        HoleCheckResult matched, hole, centre;
        matched.match = true, matched.hole = 0, matched.dxf = 0;
        hole.hole = 1;
        centre.dxf = 1, centre.x = -0.00001;
        results = {matched, hole, centre};
        return 0;
    }
    bool GetResult(std::vector<HoleCheckResult>& out) override {
        out = results;
        return !out.empty();
    }
    void SetCurrentResult(long r) override { current = r; }
    // Only result 1 has a tool, so a filled step list proves that the dialog made that result
    // current first. The output is cleared even when the call fails.
    bool GetCurrentProcessParam(std::vector<long>& tools) override {
        tools.clear();
        if (current != 1) return false;
        tools = {12};
        return true;
    }
    // Gives -1 until a comparison has stored results, which keeps "not compared" apart from "no
    // errors".
    long GetErrorCount() override { return results.empty() ? -1 : 2; }
    // The hidden layer comes first on purpose: the list shows one row, but the number passed to
    // Exec must be 1, the layer's place in this vector, not its row.
    std::vector<HoleCheckLayer> DxfLayers() override { return {{L"HIDDEN", false}, {L"HOLES", true}}; }
    long TermHoleReport() override {
        ++terms;
        return 0;
    }

    std::vector<HoleCheckResult> results;
    std::vector<long> lastLayers;
    long current = -1;
    int terms = 0;
};

class SilentHost : public HoleCheckHost {
public:
    void InformationBox(const std::wstring& text) override { boxes.push_back(text); }
    void ShowStepSource() override { ++sources; }
    std::vector<std::wstring> boxes;
    int sources = 0;
};

class HoleCheckDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no X display (Xvfb could not start)";
        frame = new wxFrame(nullptr, wxID_ANY, "frame");
    }
    void TearDown() override {
        if (frame) frame->Destroy();
        wxTheApp->ProcessIdle();
    }
    wxFrame* frame = nullptr;
    TwoHoleKernel kernel;
    SilentHost host;
};

TEST_F(HoleCheckDlgTest, ComparingFillsTheListsAndClosingTellsTheFrameOnce) {
    int closed = 0;
    auto* dialog = new CHoleComp(frame, kernel, host, 4, [&closed] { ++closed; });
    EXPECT_EQ(dialog->DirectionList()->GetItemCount(), 2);
    EXPECT_EQ(dialog->LayerList()->GetItemCount(), 1);
    EXPECT_EQ(dialog->ToleranceEdit()->GetValue(), "0.01");
    EXPECT_FALSE(dialog->ShowLineButton()->IsEnabled());
    EXPECT_EQ(dialog->FilterChoice()->GetCount(), 5u);

    dialog->Compare();
    EXPECT_EQ(kernel.lastLayers, std::vector<long>{1});
    EXPECT_EQ(dialog->ResultList()->GetItemCount(), 2); // the errors
    // Entry 0 counts the two errors and entry 4 all three results.
    EXPECT_TRUE(dialog->FilterChoice()->GetString(0).EndsWith(" : 2"));
    EXPECT_TRUE(dialog->FilterChoice()->GetString(4).EndsWith(" : 3"));
    ASSERT_EQ(host.boxes.size(), 1u);
    // The first error row is the hole without centre: its step list has the tool.
    EXPECT_EQ(dialog->StepList()->GetItemCount(), 1);
    EXPECT_TRUE(dialog->ShowLineButton()->IsEnabled());
    // Row 1 of the errors is the centre without hole, result 2, because the matched pair is
    // filtered out.
    const LISTEXCELLINFO* cell = dialog->ResultList()->GetCellInfo(1, 2);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->strText, L"0.0000");
    EXPECT_EQ(cell->clrBack, 0xCCCCFFu);

    // 0.05 is turned down, and the edit goes back to the old tolerance, now written with four
    // decimals where it opened as 0.01.
    dialog->ToleranceEdit()->ChangeValue("0.0500");
    dialog->CommitTolerance();
    EXPECT_EQ(dialog->ToleranceEdit()->GetValue(), "0.0100"); // refused: the tolerance in force

    dialog->CloseCheck();
    // The second call must do nothing: the callback and the kernel's termination each ran once.
    // Closing also puts the current result back to -1 from the selected row.
    dialog->CloseCheck();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(kernel.terms, 1);
    EXPECT_EQ(kernel.current, -1);
    wxTheApp->ProcessIdle();
}

} // namespace
