// The outline grid of the turning tool dialog over a recording kernel: its columns by kind, the cells
// with the mark's check box, editing only while idle, the context menu and its commands, and the
// import from a drawing with the layer asked.
#include "simstudio/support/ToolkitSession.h"
#include "simstudio/tooldlg/ToolMillFakes.h"

#include "simstudio/tooldlg/ToolCatalog.h"
#include "simstudio/tooldlg/wx/ToolTurnOutlineWx.h"
#include "simstudio/tooldlg/wx/ToolTurnWx.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include <cwchar>

using namespace millfake;
using namespace turn_id;

namespace {

// Stands in for the turning kernel. It copies the outlines sent for preview and logs the import
// calls in order, and its fixed answers let the tests below predict each row after an import.
class OlWxKernel : public ToolTurnCalls {
public:
    std::vector<std::vector<double>> previewPoints;
    std::vector<std::string> calls;
    long guiSetPreviewToolParam(unsigned long, tagGUIPackParams*, double* points) override {
        // The points belong to the caller, so all kTurnOutlineDoubles values are copied. A call
        // with a null pointer leaves no entry, which means a non-empty previewPoints proves that
        // an outline was really sent.
        if (points != nullptr) previewPoints.emplace_back(points, points + kTurnOutlineDoubles);
        return 0;
    }
    long guiSetPreviewBite() override { return 0; }
    long guiBeginGetPosDXF(long max) override {
        calls.push_back("begin " + std::to_string(max));
        return 0;
    }
    long guiReadDxfFile(const wchar_t*) override { return 0; }
    long guiGetMaxLayerCnt() override { return 2; }
    bool layerFails = false;
    // Answers 1 once a name is written and -1 on failure. With layerFails set, index 0 still
    // succeeds, so a listing that stops at the first failure holds just L"0".
    long guiGetLayerName(long index, wchar_t* name) override {
        if (layerFails && index == 1) return -1;
        std::wcscpy(name, index == 0 ? L"0" : L"TOOL");
        return 1;
    }
    long guiLoadDxfPosForTool(long kind, long layer) override {
        calls.push_back("load " + std::to_string(kind) + " " + std::to_string(layer));
        return 0;
    }
    // Values are laid out in threes, so slots 3 and 4 are the first two values of row 1. The
    // import test therefore finds x = 8 in Outline()[1], and the index answered here is the row it
    // expects to carry the mark.
    long guiGetDxfPos(double* values, long, long* index, long) override {
        values[3] = 8, values[4] = 3;
        *index = 1;
        return 0;
    }
    long guiEndGetPosDXF() override {
        calls.push_back("end");
        return 0;
    }
};

class ToolTurnOutlineWindows : public ::testing::Test {
protected:
    // A skip leaves frame null, and TearDown relies on that to know that nothing was set up. The
    // environment is filled here, before a test builds a dialog from it.
    void SetUp() override {
        if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no X display (Xvfb could not start)";
        catalog.BuildParameterLabels();
        frame = new wxFrame(nullptr, wxID_ANY, "owner", wxDefaultPosition, wxSize(900, 700));
        frame->Show();
        env.kernel = &kernel;
        env.catalog = &catalog;
        env.decimals = 2;
        env.toolNotCont = [] { return std::int16_t{0}; };
        // The lambda reads the member at each call, so a test can switch idle while its dialog is
        // already open.
        env.isInteractiveIdle = [this] { return idle; };
        env.showMessages = [this] { ++messageLists; };
    }
    void TearDown() override {
        if (!frame) return;
        frame->Destroy();
        // wxWidgets deletes a destroyed top-level window later, from its idle processing, so the
        // session is settled before the next test starts.
        simtest::ToolkitSession::Settle();
    }
    // Builds a turning dialog as if a stored tool had been read: the pack gives the kind and
    // whether the outline came from a drawing, and the points give the rows. The dialog refers to
    // fixture members and has the frame as its parent, so it must be gone before TearDown. Tests
    // hold it in a local for that reason.
    std::unique_ptr<CToolBite> Dialog(long kind, long fromDxf) {
        auto dialog = std::make_unique<CToolBite>(env, turn, 0, 1, frame, 0);
        auto pack = std::make_unique<tagGUIPackParams>();
        PackIntSlot(*pack, 2) = static_cast<int32_t>(kind);
        PackIntSlot(*pack, 14) = 1;
        PackIntSlot(*pack, 6) = static_cast<int32_t>(fromDxf);
        // Puts the mark on row index 1; the tests expect to find it there before they move it.
        PackIntSlot(*pack, 5) = 1;
        std::vector<double> points(kTurnOutlineDoubles, 0);
        // Only six rows get values, with x = k + 1 first and z = 10 * k second. Row index 2 is
        // thus x 3, z 20, and the remaining rows stay at zero.
        for (int k = 0; k < 6; ++k)
            points[3 * k] = k + 1.0, points[3 * k + 1] = 10.0 * k;
        // The pack and the points die when this helper returns, so whatever the dialog needs later
        // must be in its own model by then.
        dialog->LoadFromPack(0x10012, *pack, points.data());
        dialog->Prepare();
        return dialog;
    }
    // Plays the list control's part by sending its notification straight to the dialog.
    // ProcessEvent runs the handlers before it returns, so the answer can be read at once. A null
    // text stands for a cancelled edit, and a text that is passed must live until the call ends.
    static int Answer(CToolBite& dialog, wxEventType type, long row, long column,
                      std::wstring* text = nullptr) {
        CQxListNotifyEvent event(type, dialog.OutlineGrid()->List(), row, column);
        event.SetText(text);
        dialog.GetEventHandler()->ProcessEvent(event);
        return event.GetAnswer();
    }

    QuietCatalogKernel catalogKernel;
    CToolCatalog catalog{catalogKernel, NoArt};
    FakeMillKernel kernel;
    OlWxKernel turn;
    ToolMillEnv env;
    bool idle = true;
    int messageLists = 0;
    wxFrame* frame = nullptr;
};

TEST_F(ToolTurnOutlineWindows, TheGridShowsTheOutlineKindsPointsWithTheirMark) {
    auto dialog = Dialog(80011, 0);
    CQxListCtrlEx* list = dialog->OutlineGrid()->List();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(dialog->FindWindow(kOutlineList), list);
    EXPECT_TRUE(list->IsShown());
    EXPECT_TRUE(dialog->FindWindow(kOutlineButton)->IsShown());
    // The grid has all 45 rows even though only six were given values.
    EXPECT_EQ(list->GetItemCount(), 45);
    EXPECT_EQ(list->GetColumnCount(), 4);
    EXPECT_EQ(list->GetColumnWidth(0), 34);
    // The first column counts from 1, so row index 2 reads 3. The other cells use the two decimals
    // set in the environment: z 20 becomes 20.00 and x 3 becomes 3.00.
    EXPECT_EQ(list->GetCellInfo(2, 0)->strText, L"3");
    EXPECT_EQ(list->GetCellInfo(2, 1)->strText, L"20.00") << "Z comes first";
    EXPECT_EQ(list->GetCellInfo(2, 2)->strText, L"3.00");
    // Bit 0x400 of the check state is set on the marked row and clear on its neighbour.
    EXPECT_NE(list->GetCellInfo(1, 0)->nCheckState & 0x400, 0u);
    EXPECT_EQ(list->GetCellInfo(2, 0)->nCheckState & 0x400, 0u);
    EXPECT_EQ(list->GetCellInfo(0, 1)->nKind, LISTEX_CELL_EDIT);
    EXPECT_NE(list->GetCellInfo(0, 1)->bEnabled, 0);
}

TEST_F(ToolTurnOutlineWindows, KindsWithAStandardShapeHideTheGrid) {
    auto dialog = Dialog(80000, 0);
    EXPECT_FALSE(dialog->FindWindow(kOutlineList)->IsShown());
    EXPECT_FALSE(dialog->FindWindow(kOutlineButton)->IsShown());
}

TEST_F(ToolTurnOutlineWindows, ADrawingsOutlineHasNoRColumnAndAFixedFirstPoint) {
    auto dialog = Dialog(80111, 1);
    CQxListCtrlEx* list = dialog->OutlineGrid()->List();
    EXPECT_EQ(list->GetColumnCount(), 3);
    EXPECT_EQ(list->GetCellInfo(0, 1)->bEnabled, 0);
    // The first row refuses an edit while the next one accepts it, so the lock belongs to the row
    // and not to the whole grid.
    EXPECT_EQ(Answer(*dialog, wxEVT_LISTEX_BEGINEDIT, 0, 1), 0);
    EXPECT_EQ(Answer(*dialog, wxEVT_LISTEX_BEGINEDIT, 1, 1), 1);
    // A click on the box of the fixed first point must leave the mark on row 1, in the model as
    // well.
    dialog->OutlineGrid()->ClickCheck(0, 0, true);
    EXPECT_EQ(dialog->Model().Outline()[0].mark, 0);
    EXPECT_EQ(dialog->Model().Outline()[1].mark, 1);
}

TEST_F(ToolTurnOutlineWindows, CellsAreEditedOnlyWhileIdleAndAnEditReachesThePreview) {
    auto dialog = Dialog(80011, 0);
    idle = false;
    EXPECT_EQ(Answer(*dialog, wxEVT_LISTEX_BEGINEDIT, 3, 2), 0) << "a job runs";
    idle = true;
    EXPECT_EQ(Answer(*dialog, wxEVT_LISTEX_BEGINEDIT, 3, 2), 1);
    // Building the dialog may already have sent outlines. Clearing them makes sure that whatever
    // is found below comes from the edit.
    turn.previewPoints.clear();
    std::wstring typed = L"4.567";
    Answer(*dialog, wxEVT_LISTEX_ENDEDIT, 3, 2, &typed);
    // The typed 4.567 is rounded to the two decimals of the environment before it is kept, which
    // gives 4.57.
    EXPECT_DOUBLE_EQ(dialog->Model().Outline()[3].x, 4.57);
    // Pending events are run before looking, so a rebuild that the edit has only queued counts
    // too. The check-box test looks without this step and so demands an immediate rebuild.
    wxTheApp->ProcessPendingEvents();
    ASSERT_FALSE(turn.previewPoints.empty()) << "the edit rebuilds the preview";
    // Row 3 starts at 3 * 3 = 9 in the flat array, and x is the first value of its three.
    EXPECT_DOUBLE_EQ(turn.previewPoints.back()[9], 4.57);
    Answer(*dialog, wxEVT_LISTEX_ENDEDIT, 3, 2, nullptr);
    EXPECT_DOUBLE_EQ(dialog->Model().Outline()[3].x, 4.57) << "a cancelled edit changes nothing";
}

TEST_F(ToolTurnOutlineWindows, ACheckBoxClickMovesTheMarkAndRebuildsThePreview) {
    auto dialog = Dialog(80011, 0);
    CQxListCtrlEx* list = dialog->OutlineGrid()->List();
    turn.previewPoints.clear();
    // The last argument tells whether the click hit the box itself. A hit on row 5 has to take the
    // mark away from row 1, because only one row carries it.
    dialog->OutlineGrid()->ClickCheck(5, 0, true);
    EXPECT_EQ(dialog->Model().Outline()[5].mark, 1);
    EXPECT_EQ(dialog->Model().Outline()[1].mark, 0);
    EXPECT_NE(list->GetCellInfo(5, 0)->nCheckState & 0x400, 0u);
    EXPECT_EQ(list->GetCellInfo(1, 0)->nCheckState & 0x400, 0u);
    EXPECT_FALSE(turn.previewPoints.empty());
    turn.previewPoints.clear();
    dialog->OutlineGrid()->ClickCheck(7, 0, false);
    EXPECT_EQ(dialog->Model().Outline()[5].mark, 1) << "a click beside the box";
    EXPECT_TRUE(turn.previewPoints.empty());
}

TEST_F(ToolTurnOutlineWindows, TheContextMenuOffersItsCommandsForTheSelection) {
    auto dialog = Dialog(80011, 0);
    CToolTurnOutlineGrid& grid = *dialog->OutlineGrid();
    // Selections count from 0, so {2, 4} are the rows shown as 3 and 5.
    grid.SelectRows({2, 4});
    std::vector<int> commands;
    // The caller owns the returned menu. The commands vector gives the command behind each menu
    // position, and both are needed to look an item up.
    std::unique_ptr<wxMenu> menu(grid.BuildMenu(commands));
    const std::vector<int> expected = {33191, 33192, 33193, 33190, 33189, 33194, 33316, 33317};
    ASSERT_EQ(commands, expected);
    // Menu ids are 1000 plus the position in commands, so 33193 at position 2 has id 1002. Both
    // variables are captured by reference, which lets the lambda serve the second menu as well.
    auto enabled = [&](int command) {
        const auto at = std::find(commands.begin(), commands.end(), command) - commands.begin();
        return menu->IsEnabled(1000 + static_cast<int>(at));
    };
    EXPECT_FALSE(enabled(33192)) << "rows 3 and 5 are not contiguous";
    EXPECT_FALSE(enabled(33191));
    EXPECT_TRUE(enabled(33190));
    EXPECT_TRUE(enabled(33189));
    EXPECT_FALSE(enabled(33316));
    // These two rows adjoin, so 33192 becomes available, but they include the last row, which
    // rules out 33189.
    grid.SelectRows({43, 44});
    commands.clear();
    menu.reset(grid.BuildMenu(commands));
    EXPECT_FALSE(enabled(33189)) << "row 45 selected";
    EXPECT_TRUE(enabled(33192));
}

TEST_F(ToolTurnOutlineWindows, CommandsChangeTheRowsAndRebuildThePreview) {
    auto dialog = Dialog(80011, 0);
    CToolTurnOutlineGrid& grid = *dialog->OutlineGrid();
    grid.SelectRows({4});
    const std::wstring text = L"1\t9\t-3\t0.5\r\n";
    turn.previewPoints.clear();
    // The second tab-separated field, 9, becomes the x of the selected row index 4, and the mark
    // moves there from row 1.
    grid.RunCommand(outline_cmd::kPaste, &text);
    EXPECT_EQ(dialog->Model().Outline()[4].x, 9);
    EXPECT_EQ(dialog->Model().Outline()[4].mark, 1);
    EXPECT_EQ(dialog->Model().Outline()[1].mark, 0);
    wxTheApp->ProcessPendingEvents();
    EXPECT_FALSE(turn.previewPoints.empty());

    grid.SelectRows({1, 2});
    grid.RunCommand(outline_cmd::kDelete);
    // Rows 1 and 2 held x = 2 and 3. With both gone, the row with x = 4 moves up to index 1.
    EXPECT_EQ(dialog->Model().Outline()[1].x, 4);
    EXPECT_EQ(grid.SelectedRows(), std::vector<int>{1}) << "the first deleted row is selected again";
    grid.SelectRows({0});
    grid.RunCommand(outline_cmd::kInsert);
    // The new row goes in before the selected one and is empty, which pushes the old first row
    // with x = 1 down to index 1.
    EXPECT_EQ(dialog->Model().Outline()[0].x, 0);
    EXPECT_EQ(dialog->Model().Outline()[1].x, 1);
}

TEST_F(ToolTurnOutlineWindows, AnImportWithShiftTakesTheChosenLayer) {
    auto dialog = Dialog(80011, 0);
    CToolTurnOutlineGrid& grid = *dialog->OutlineGrid();
    messageLists = 0;
    std::vector<std::wstring> offered;
    // Replaces the layer question, so that no window opens. It keeps the names offered and picks
    // index 1, which must come back as the layer in the "load" call.
    grid.chooseLayer = [&](const std::vector<std::wstring>& layers, long& layer) {
        offered = layers;
        layer = 1;
        return true;
    };
    EXPECT_TRUE(grid.ImportDxfFile(L"/tmp/x.dxf", true));
    EXPECT_EQ(offered, (std::vector<std::wstring>{L"0", L"TOOL"}));
    // The import is bracketed by begin and end, and begin is given the full 45 rows as its limit.
    EXPECT_EQ(turn.calls, (std::vector<std::string>{"begin 45", "load 80011 1", "end"}));
    EXPECT_EQ(dialog->Model().Outline()[1].x, 8);
    EXPECT_EQ(dialog->Model().Outline()[1].mark, 1);
    // Row 2 had x = 3 before. The zero shows that the import replaces the outline instead of
    // merging into it.
    EXPECT_EQ(dialog->Model().Outline()[2].x, 0);
    turn.calls.clear();
    offered.clear();
    EXPECT_TRUE(grid.ImportDxfFile(L"/tmp/x.dxf", false));
    EXPECT_TRUE(offered.empty()) << "without Shift no layer is asked";
    EXPECT_EQ(turn.calls[1], "load 80011 0");
    EXPECT_EQ(messageLists, 0);

    turn.layerFails = true;
    // A failing layer name does not abort the import: it still returns true, after the shortened
    // list was offered.
    EXPECT_TRUE(grid.ImportDxfFile(L"/tmp/x.dxf", true));
    EXPECT_EQ(offered, std::vector<std::wstring>{L"0"}) << "the listing ends at the kernel's failure";
    EXPECT_EQ(messageLists, 1) << "and its messages are shown";
}

} // namespace
