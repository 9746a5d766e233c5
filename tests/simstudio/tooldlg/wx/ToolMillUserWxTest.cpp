// The milling tool dialog with the user-defined tool's page: the outline grid edited cell by cell,
// rounded, and the edit reaching the preview.
#include "simstudio/support/ToolkitSession.h"
#include "simstudio/tooldlg/ToolMillFakes.h"

#include "simstudio/tooldlg/ToolCatalog.h"
#include "simstudio/tooldlg/ToolTurnLaunch.h"
#include "simstudio/tooldlg/ToolTurnModel.h"
#include "simstudio/tooldlg/wx/ToolMillUserWx.h"

#include <algorithm>

#include <wx/frame.h>
#include <wx/grid.h>

using namespace millfake;

namespace {

class UserWxPoints : public ToolTurnCalls {
public:
    std::vector<std::vector<double>> previews;
    long guiSetPreviewToolParam(unsigned long, tagGUIPackParams*, double* points) override {
        // Copies the whole outline out of the caller's buffer, so each entry keeps the state at
        // its call. The buffer must hold at least kMillOutlineDoubles values.
        previews.emplace_back(points, points + kMillOutlineDoubles);
        return 0;
    }
    // A drawing with a two-point outline.
    long guiReadDxfFile(const wchar_t*) override { return 0; }
    long guiLoadDxfPosForTool(long, long) override { return 0; }
    long guiGetDxfPos(double* values, long, long*, long) override {
        // Each point takes three doubles, which the grid shows in columns 1 to 3. The second point
        // is 8, 55, 1.5 and lands in grid row 1.
        const double outline[6] = {8, 0, 0, 8, 55, 1.5};
        std::copy(outline, outline + 6, values);
        return 0;
    }
};

TEST(ToolMillUserWindows, OutlineCellsEditedInTheGridReachThePreview) {
    if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no X display (Xvfb could not start)";
    QuietCatalogKernel catalogKernel;
    CToolCatalog catalog(catalogKernel, NoArt);
    catalog.BuildParameterLabels();
    FakeMillKernel kernel;
    UserWxPoints points;
    // Registers the address of a local, so it is reset to null at the end, before points goes out
    // of scope.
    SetToolTurnLaunchKernel(&points);
    ToolMillEnv env;
    env.kernel = &kernel;
    env.catalog = &catalog;
    env.decimals = 2;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "owner");
    {
        // The inner block ends the dialog's life before its kernel is unregistered and its owner
        // frame destroyed.
        CToolMill dialog(env, 0, 1, frame, 0);
        ASSERT_TRUE(dialog.Prepare(0, 90012, nullptr));
        auto* page = dynamic_cast<CToolMillUserParam*>(dialog.FindWindow(1774)->GetParent());
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->IsShown());
        wxGrid* grid = page->Grid();
        EXPECT_EQ(grid->GetNumberRows(), 43);
        EXPECT_EQ(grid->GetCellValue(0, 0), "1");
        EXPECT_EQ(grid->GetCellValue(0, 1), "0.00");
        // SetCellValue sends no event, so the change event a user's edit would cause is made by
        // hand below.
        grid->SetCellValue(1, 1, "7.456");
        wxGridEvent changed(grid->GetId(), wxEVT_GRID_CELL_CHANGED, grid, 1, 1);
        grid->GetEventHandler()->ProcessEvent(changed);
        // The model itself holds the rounded number, not just the cell: with two decimals 7.456
        // becomes 7.46.
        EXPECT_DOUBLE_EQ(page->Model().Rows().Rows()[1].x, 7.46);
        EXPECT_EQ(grid->GetCellValue(1, 1), "7.46");
        ASSERT_FALSE(points.previews.empty());
        // Index 3 is row 1 times three doubles plus 0, the row's x. Index 4, used further down, is
        // the same row's second value.
        EXPECT_DOUBLE_EQ(points.previews.back()[3], 7.46) << "the dialog previewed the edited outline";

        // The drawing import replaces the rows, the grid shows them and the preview gets them.
        EXPECT_TRUE(dialog.FindWindow(1775)->IsEnabled());
        EXPECT_TRUE(page->ImportDxfFile(L"tool.dxf", false));
        EXPECT_EQ(grid->GetCellValue(1, 2), "55.00");
        EXPECT_EQ(grid->GetCellValue(1, 3), "1.50");
        // The import previews by itself; no cell event is sent for it here.
        EXPECT_EQ(points.previews.back()[4], 55);

        // The row menu clears the selected row and the preview follows.
        ASSERT_NE(page->Menu(), nullptr);
        // The command works on the selection, so the row is selected first. Clearing sets the
        // row's values to zero.
        grid->SelectRow(1);
        page->Menu()->Run(outline_cmd::kClear);
        EXPECT_EQ(grid->GetCellValue(1, 2), "0.00");
        EXPECT_EQ(points.previews.back()[4], 0);
    }
    SetToolTurnLaunchKernel(nullptr);
    frame->Destroy();
    simtest::ToolkitSession::Settle();
}

} // namespace
