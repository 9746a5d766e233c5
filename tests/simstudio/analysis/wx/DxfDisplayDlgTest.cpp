/*
 * Runs the DXF display dialog with real wx controls over an in-memory kernel and checks both ends:
 * what the controls show and what reaches the kernel's records. The fixture supplies the
 * environment callbacks, so the job state, the file dialog and the point pick are plain members or
 * canned answers, and a test plays the part of the load job itself. Handlers are mostly called
 * directly, because setting a control's value from code raises no event. Dialogs live on the heap
 * and are closed through their own methods, after which an idle pass lets wx delete what is
 * waiting.
 */
#include "simstudio/analysis/wx/Dxf3ViewDlg.h"
#include "simstudio/analysis/wx/DxfAdjustDlg.h"
#include "simstudio/analysis/wx/DxfDisplayDlg.h"
#include "simstudio/support/ToolkitSession.h"
#include "simstudio/uikit/wx/QxControls.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include <array>
#include <vector>

namespace {

// Two files with three layers and the placement of the whole drawing, held here.
class SmallDxfKernel : public DxfDisplayCalls {
public:
    bool ShowSwitch() override { return show; }
    void SetShowSwitch(bool on) override { show = on; }
    void SetDisplayMode(int m) override { mode = m; }
    int FileCount() override { return static_cast<int>(files.size()); }
    std::wstring FilePath(int f) override { return f >= 0 && f < FileCount() ? files[static_cast<size_t>(f)] : L""; }
    // Agrees with the file numbers in layers at the start: A belongs to file 0, B and C to file 1.
    int FileLayerCount(int f) override { return f == 0 ? 1 : 2; }
    int LayerRecordCount() override { return static_cast<int>(layers.size()); }
    int LayerCount() override { return static_cast<int>(layers.size()); }
    bool GetLayer(int n, DxfLayerRecord& out) override {
        if (n < 0 || n >= LayerCount()) return false;
        out = layers[static_cast<size_t>(n)];
        return true;
    }
    // The whole record is copied in, then the old name and file are put back, so a caller can
    // change placement, colour and visibility but can't rename a layer or move it to another file.
    // An index out of range returns false and changes nothing.
    bool SetLayer(int n, const DxfLayerRecord& in) override {
        if (n < 0 || n >= LayerCount()) return false;
        const std::wstring name = layers[static_cast<size_t>(n)].name;
        const int file = layers[static_cast<size_t>(n)].file;
        layers[static_cast<size_t>(n)] = in;
        layers[static_cast<size_t>(n)].name = name;
        layers[static_cast<size_t>(n)].file = file;
        return true;
    }
    void SetCurrentLayer(int n) override { current = n; }
    DxfPoint DisplayTranslation() override { return t; }
    DxfPoint DisplayRotation() override { return r; }
    void BuildDisplayMc(const DxfPoint& nt, const DxfPoint& nr) override { t = nt, r = nr; }
    // The three coordinates differ, so a test can tell which one an edit shows: SourceEdit(1) must
    // read 5.0000, the y value.
    long GetAdjustInfo(int, DxfPoint& p, int& layer) override {
        p = {4, 5, 6};
        layer = 1;
        return 0;
    }
    void Init3View() override { ++threeViewInits; }

    bool show = false;
    int mode = 0, current = -2, threeViewInits = 0;
    std::vector<std::wstring> files{L"/d/a.dxf", L"/d/b.dxf"};
    std::vector<DxfLayerRecord> layers{{{}, {}, 1, 255, 255, 255, 0, L"A"},
                                       {{}, {}, 1, 255, 255, 255, 1, L"B"},
                                       {{}, {}, 1, 255, 255, 255, 1, L"C"}};
    DxfPoint t, r;
};

class DxfDisplayDlgTest : public ::testing::Test {
protected:
    // The lambdas capture the fixture, so the dialog sees a new job state as soon as a test
    // assigns runWord. GTEST_SKIP returns before the frame exists, which is why TearDown tests the
    // pointer.
    void SetUp() override {
        if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no X display (Xvfb could not start)";
        frame = new wxFrame(nullptr, wxID_ANY, "frame");
        env.kernel = &kernel;
        env.runningJobWord = [this] { return runWord; };
        env.startLoadJob = [this](const std::wstring& path, bool) {
            jobs.push_back(path);
            return true;
        };
        // Answers at once with a fixed path, so Load can run without a user; the same path must
        // then turn up in jobs.
        env.runFileDialog = [](std::wstring& path, bool& all) {
            path = L"/d/c.dxf";
            all = false;
            return true;
        };
        env.startPointPick = [this] { ++pickStarts; };
        env.closed = [this] { ++closed; };
    }
    // Destroying a top-level window only schedules its deletion, and the idle pass carries it out.
    // The kernel and env are fixture members and so still exist at that point.
    void TearDown() override {
        if (frame) frame->Destroy();
        wxTheApp->ProcessIdle();
    }
    wxFrame* frame = nullptr;
    SmallDxfKernel kernel;
    DxfWindowEnv env;
    std::uint32_t runWord = 0;
    std::vector<std::wstring> jobs;
    int pickStarts = 0, closed = 0;
};

TEST_F(DxfDisplayDlgTest, OpensShownAndTheShowSwitchDisablesBothPages) {
    // The kernel starts with show off, so the first expectation proves that opening the dialog
    // turns the drawing on.
    auto* dialog = new CDxfDisplay(frame, env);
    EXPECT_TRUE(kernel.show);
    EXPECT_TRUE(dialog->ShowCheck()->GetValue());
    EXPECT_EQ(dialog->FileList()->GetItemCount(), 2);
    EXPECT_EQ(dialog->LayerPage()->List()->GetItemCount(), 3);
    EXPECT_FALSE(dialog->Progress()->IsShown());
    EXPECT_TRUE(dialog->GeneralPage()->Edit(3)->IsEnabled());

    dialog->ShowCheck()->SetValue(false);
    // SetValue raises no checkbox event, so the handler has to be called by hand.
    dialog->ShowToggled();
    EXPECT_FALSE(kernel.show);
    EXPECT_FALSE(dialog->LayerPage()->List()->IsEnabled());
    EXPECT_FALSE(dialog->GeneralPage()->Edit(3)->IsEnabled());
    EXPECT_FALSE(dialog->FileList()->IsEnabled());
    EXPECT_TRUE(dialog->ShowCheck()->IsEnabled());

    // Load only starts the job. The file list stays as it is until the kernel has the new file and
    // OnLoadDone is called.
    dialog->Load();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0], L"/d/c.dxf");
    dialog->OnBusy(true);
    EXPECT_TRUE(dialog->Progress()->IsShown());
    EXPECT_FALSE(dialog->ShowCheck()->IsEnabled());
    // With a job under way the dialog refuses to close, and the closed callback must not run
    // either.
    runWord = 0x80004000u;
    EXPECT_FALSE(dialog->CloseDialog());
    EXPECT_EQ(closed, 0);
    // The path is added before OnLoadDone because the list is filled again from the kernel: two
    // files plus this one give three rows.
    kernel.files.push_back(L"/d/c.dxf");
    runWord = 0;
    dialog->OnBusy(false);
    dialog->OnLoadDone(0);
    EXPECT_EQ(dialog->FileList()->GetItemCount(), 3);
    // The show switch was last turned off, yet the edits are usable again: a finished load leaves
    // the drawing shown.
    EXPECT_TRUE(dialog->GeneralPage()->Edit(3)->IsEnabled());
    EXPECT_TRUE(dialog->CloseDialog());
    EXPECT_EQ(closed, 1);
    wxTheApp->ProcessIdle();
}

TEST_F(DxfDisplayDlgTest, GeneralPageStepsTheChosenValueAndWritesItBack) {
    auto* dialog = new CDxfDisplay(frame, env);
    CDxfDisplayGeneral* general = dialog->GeneralPage();
    // A tiny negative value that has to come back as 0.0000, without a minus sign, once the page
    // rewrites its edits.
    general->Edit(0)->ChangeValue("-0.00001");
    // Choice 3 selects the value in Edit(3), the rotation's x. With a step of 10 it goes from 0 to
    // 10 and the kernel gets {10, 0, 0}; stepping back returns it to zero.
    general->StepChoice()->SetSelection(3);
    general->StepEdit()->ChangeValue("10");
    general->StepBy(true);
    EXPECT_EQ(kernel.r, (DxfPoint{10, 0, 0}));
    EXPECT_EQ(general->Edit(3)->GetValue(), "10.0000");
    EXPECT_EQ(general->Edit(0)->GetValue(), "0.0000");
    general->StepBy(false);
    EXPECT_EQ(kernel.r, DxfPoint{});
    dialog->CloseDialog();
    wxTheApp->ProcessIdle();
}

TEST_F(DxfDisplayDlgTest, ThePointAdjustmentHidesTheDialogUntilItsChildrenClose) {
    auto* dialog = new CDxfDisplay(frame, env);
    dialog->Show();
    dialog->OpenPlacementTool(false);
    ASSERT_NE(dialog->AdjustDialog(), nullptr);
    EXPECT_FALSE(dialog->IsShown());
    CDxfAdjust* adjust = dialog->AdjustDialog();
    EXPECT_EQ(pickStarts, 1);
    EXPECT_TRUE(adjust->SourceButton()->GetValue());
    EXPECT_FALSE(adjust->TargetEdit(0)->IsEnabled());
    // Takes the point 4, 5, 6 from the kernel into the source edits and then moves on to the
    // target, so the toggle buttons swap and the target edits open.
    adjust->OnPick();
    EXPECT_EQ(adjust->SourceEdit(1)->GetValue(), "5.0000");
    EXPECT_TRUE(adjust->TargetButton()->GetValue());
    EXPECT_FALSE(adjust->SourceButton()->GetValue());
    EXPECT_TRUE(adjust->TargetEdit(0)->IsEnabled());
    dialog->OpenPlacementTool(false);
    EXPECT_EQ(dialog->AdjustDialog(), adjust); // activated, not a second one
    // A value the dialog doesn't set in this test, so reading 1 afterwards proves that closing the
    // children wrote the mode again.
    kernel.mode = 7;
    dialog->CloseChildDialogs();
    EXPECT_EQ(dialog->AdjustDialog(), nullptr);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(kernel.mode, 1);
    wxTheApp->ProcessIdle();

    dialog->OpenPlacementTool(true);
    ASSERT_NE(dialog->ThreeViewDialog(), nullptr);
    EXPECT_EQ(kernel.mode, 2);
    EXPECT_EQ(kernel.threeViewInits, 1);
    EXPECT_EQ(dialog->ThreeViewDialog()->List()->GetItemCount(), 0);
    dialog->ThreeViewDialog()->OnCancel();
    // The child is checked only after queued events and idle work have run, whereas
    // CloseChildDialogs above had cleared its pointer by the time it returned.
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
    EXPECT_EQ(dialog->ThreeViewDialog(), nullptr);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(kernel.mode, 1);
    dialog->CloseDialog();
    wxTheApp->ProcessIdle();
}

// The layer list's in-place edits and show checks reach the layer records; an edit begins only while
// the program allows editing, and a cancelled one changes nothing.
TEST_F(DxfDisplayDlgTest, LayerEditsAndShowChecksReachTheLayers) {
    auto* dialog = new CDxfDisplay(frame, env);
    CDxfDisplay3D* page = dialog->LayerPage();
    CQxListCtrlEx* list = page->List();
    // Sends a list notification as the control would. ProcessEvent is synchronous, so the page's
    // answer can be read as soon as it returns: 1 lets an edit begin, 0 refuses it. A null text
    // stands for a cancelled edit.
    auto notify = [&](wxEventType type, long row, long column, std::wstring* text) {
        CQxListNotifyEvent event(type, list, row, column);
        event.SetText(text);
        page->GetEventHandler()->ProcessEvent(event);
        return event.GetAnswer();
    };
    std::wstring typed = L"12.5";
    EXPECT_EQ(notify(wxEVT_LISTEX_BEGINEDIT, 1, 2, &typed), 1);
    runWord = 1;
    EXPECT_EQ(notify(wxEVT_LISTEX_BEGINEDIT, 1, 2, &typed), 0);
    runWord = 0;
    // Row 1, column 2 is the y translation of layer B: the typed 12.5 is stored as a number and
    // the cell then shows it with four decimals.
    notify(wxEVT_LISTEX_ENDEDIT, 1, 2, &typed);
    EXPECT_DOUBLE_EQ(kernel.layers[1].translation.y, 12.5);
    EXPECT_EQ(list->GetCellInfo(1, 2)->strText, L"12.5000");
    notify(wxEVT_LISTEX_ENDEDIT, 2, 1, nullptr);
    EXPECT_DOUBLE_EQ(kernel.layers[2].translation.x, 0);

    // The page finds the layer by the event's index, so unchecking row 0 must clear layer 0 and
    // leave layer 1 shown.
    wxListEvent uncheck(wxEVT_LIST_ITEM_UNCHECKED, list->GetId());
    uncheck.SetEventObject(list);
    uncheck.SetIndex(0);
    list->GetEventHandler()->ProcessEvent(uncheck);
    EXPECT_EQ(kernel.layers[0].shown, 0);
    EXPECT_EQ(kernel.layers[1].shown, 1);
    dialog->CloseDialog();
    wxTheApp->ProcessIdle();
}

TEST_F(DxfDisplayDlgTest, LayerCellsAndTheLayerInformation) {
    auto* dialog = new CDxfDisplay(frame, env);
    CQxListCtrlEx* list = dialog->LayerPage()->List();
    const LISTEXCELLINFO* cell = list->GetCellInfo(1, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->strText, L"B");
    EXPECT_EQ(cell->nCheckState, 0x400u);
    cell = list->GetCellInfo(1, 2);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->strText, L"0.0000");
    EXPECT_EQ(cell->nKind, LISTEX_CELL_EDIT);
    runWord = 1; // a single-block step: nothing may be edited
    // Nothing was refreshed after runWord changed, so the different kind shows that the cell is
    // worked out when it is asked for.
    cell = list->GetCellInfo(1, 2);
    EXPECT_EQ(cell->nKind, LISTEX_CELL_NONE);
    runWord = 0;
    // Only row 2 is selected, so the command must hide layer 0 and keep layer 2 shown.
    list->SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    dialog->LayerPage()->OnContextCommand(DxfCommand::kShowSelectedOnly);
    EXPECT_EQ(kernel.layers[0].shown, 0);
    EXPECT_EQ(kernel.layers[2].shown, 1);
    {
        // A stack object with the dialog as its parent: the block must end it before the dialog
        // goes, since a wx parent deletes the children it still has.
        CDxfLayerInfo info(dialog, kernel);
        EXPECT_EQ(info.List()->GetItemCount(), 3);
    }
    dialog->CloseDialog();
    wxTheApp->ProcessIdle();
}

} // namespace
