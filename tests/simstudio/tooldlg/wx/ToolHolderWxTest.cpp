// The holder dialog's windows over recording kernels: the ordinary holder page in the dialog, and a
// stored holder reaching the kernel and the notify window.
#include "simstudio/tooldlg/wx/ToolDialogWindows.h"

#include "simstudio/tooldlg/ToolCatalog.h"
#include "simstudio/tooldlg/wx/ToolHolderWx.h"
#include "simstudio/tooldlg/wx/ToolMillUserWx.h"

#include <algorithm>

#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/textctrl.h>

using namespace millfake;

namespace {

// A drawing with a three-point holder outline.
class HolderDrawing : public OutlineDxfCalls {
public:
    // Accepts any path without opening a file, so the name given to the import need not exist.
    long guiReadDxfFile(const wchar_t*) override { return 0; }
    long guiLoadDxfPosForTool(long, long) override { return 0; }
    // The points lie flat, three values each with x and z first: point 2 starts at index 6 and
    // holds 20, 80 and 2.5. The caller's buffer must have room for nine doubles.
    long guiGetDxfPos(double* values, long, long*, long) override {
        const double outline[9] = {30, 0, 0, 30, 45, 0, 20, 80, 2.5};
        std::copy(outline, outline + 9, values);
        return 0;
    }
};

// Answers 0 to every call and keeps what the dialog sent. Stored data, previews and added numbers
// go into separate vectors, so a test can tell a preview from a real store.
class HolderWxKernel : public ToolHolderCalls, public ToolHolderDialogCalls {
public:
    HolderDrawing drawing;
    // The drawing is a member, so the pointer is valid only as long as this kernel.
    OutlineDxfCalls* DxfCalls() override { return &drawing; }
    std::vector<std::vector<double>> previewPoints;
    // The packs are copied at the time of the call; later changes to the caller's pack do not
    // reach the record.
    std::vector<std::pair<unsigned long, tagGUIPackParams>> written, preview;
    std::vector<long> added;
    long guiGetCurHolderlistData(unsigned long, tagGUIPackParams*, double*) override { return 0; }
    long guiSetCurHolderlistData(long, unsigned long flags, tagGUIPackParams* pack, double*) override {
        written.emplace_back(flags, *pack);
        return 0;
    }
    // Points may be null, in which case only the pack is recorded, so preview can grow without
    // previewPoints and the two cannot be matched by index. Non-null points must provide
    // kHolderOutlineDoubles values.
    long guiSetPreviewHolderParam(long, unsigned long flags, tagGUIPackParams* pack, double* points) override {
        preview.emplace_back(flags, *pack);
        if (points != nullptr) previewPoints.emplace_back(points, points + kHolderOutlineDoubles);
        return 0;
    }
    long guiSetPreviewHolder() override { return 0; }
    long guiCheckHolderParams() override { return 0; }
    long guiAddHolderlist(long, long id) override {
        added.push_back(id);
        return 0;
    }
};

class ToolHolderWindows : public tooldlg_wx::ToolDialogWindows<QuietCatalogKernel> {
protected:
    // The launch hooks are program-wide and may point at this fixture's kernel, so they are
    // cleared before it goes. Overriding hides the base version, which must be called here to
    // destroy the frame.
    void TearDown() override {
        SetToolHolderLaunch(nullptr);
        SetToolHolderLaunchKernel(nullptr, nullptr);
        ToolDialogWindows::TearDown();
    }

    HolderWxKernel holder;
};

TEST_F(ToolHolderWindows, NewHolderShowsItsPageAndStoresIntoTheChannel) {
    CToolHolder dialog(env, holder, holder, 0, 1, frame, 0);
    ASSERT_TRUE(dialog.Prepare(0, 100001));
    ASSERT_NE(dialog.ParamPage(), nullptr);
    EXPECT_TRUE(dialog.ParamPage()->IsShown());
    EXPECT_NE(dialog.ParamPage()->FindWindow(1761), nullptr);
    EXPECT_FALSE(holder.preview.empty()) << "the page previews the new holder";
    // Controls 1022 and 1023 supply the number and the text that registering sends on: 5 reaches
    // added, and "arbor" is text 0 of the written pack.
    static_cast<wxTextCtrl*>(dialog.FindWindow(1022))->ChangeValue("5");
    static_cast<wxTextCtrl*>(dialog.FindWindow(1023))->ChangeValue("arbor");
    dialog.Model().OnRegister();
    EXPECT_EQ(holder.added, std::vector<long>{5});
    ASSERT_FALSE(holder.written.empty());
    EXPECT_EQ(holder.written.front().first, 0xAUL);
    EXPECT_EQ(PackIntSlot(holder.written.front().second, 2), 100001);
    EXPECT_EQ(MillPackText(holder.written.front().second, 0), L"arbor");
    EXPECT_EQ(dialog.GetTitle(), wxString(ToolString(533) + L" / 5" + ToolString(40003)));
    // The frame's handler fills stored from the notice, and the list is read only after Settle.
    // The pair is the holder number and the event's extra long.
    simtest::ToolkitSession::Settle();
    EXPECT_EQ(stored, (std::vector<std::pair<int, long>>{{5, 0x4000000}}));
}

TEST_F(ToolHolderWindows, AUserHoldersOutlineIsEditedInItsGridAndImportedFromADrawing) {
    CToolHolder dialog(env, holder, holder, 0, 1, frame, 0);
    ASSERT_TRUE(dialog.Prepare(0, 100005));
    CToolHolderParam* page = dialog.ParamPage();
    ASSERT_NE(page, nullptr);
    wxGrid* grid = page->Grid();
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->IsShown());
    EXPECT_TRUE(page->FindWindow(1775)->IsShown());
    EXPECT_EQ(grid->GetNumberRows(), 40);
    // Column 0 shows a row number counted from 1, so the last of the 40 rows reads 40. Columns 1
    // and 2 hold x and z.
    EXPECT_EQ(grid->GetCellValue(39, 0), "40");

    // SetCellValue changes the cell without sending a changed event, so the event is built and
    // sent by hand to make the page take over the edit.
    grid->SetCellValue(0, 1, "12.3456");
    wxGridEvent changed(grid->GetId(), wxEVT_GRID_CELL_CHANGED, grid, 0, 1);
    grid->GetEventHandler()->ProcessEvent(changed);
    ASSERT_FALSE(holder.previewPoints.empty());
    // The preview is compared with the model's row and not with 12.3456, so the check does not
    // depend on how the page rounds the text.
    EXPECT_DOUBLE_EQ(holder.previewPoints.back()[0], page->Model().OutlineRows().Rows()[0].x)
        << "an edited row reaches the preview";

    EXPECT_TRUE(page->ImportDxfFile(L"holder.dxf", false));
    EXPECT_EQ(grid->GetCellValue(2, 2), wxString(ToolNumberText(80, env.decimals)));
    // Index 8 is the third value of the third point, 2 * 3 + 2.
    EXPECT_EQ(holder.previewPoints.back()[8], 2.5);
    EXPECT_EQ(holder.previewPoints.back()[0], 30) << "the drawing replaced the edited row";

    // The row menu: deleting the first row pulls the others up; a paste writes from the selected row.
    COutlineGridMenu* menu = page->Menu();
    ASSERT_NE(menu, nullptr);
    grid->SelectRow(0);
    EXPECT_TRUE(menu->Enabled(outline_cmd::kInsert));
    // Counted before the command, so the check below needs a preview that the deletion itself
    // caused.
    const std::size_t previews = holder.previewPoints.size();
    // With row 0 gone the drawing's second point, 30 and 45, is first; its z appears in cell (0,
    // 2) and at index 1 of the preview.
    menu->Run(outline_cmd::kDelete);
    EXPECT_EQ(grid->GetCellValue(0, 2), wxString(ToolNumberText(45, env.decimals)));
    simtest::ToolkitSession::Settle();
    ASSERT_GT(holder.previewPoints.size(), previews) << "a menu command reaches the preview";
    EXPECT_EQ(holder.previewPoints.back()[1], 45);
    grid->SelectRow(39);
    EXPECT_FALSE(menu->Enabled(outline_cmd::kInsert)) << "the last row cannot take an inserted row";
    grid->SelectRow(1);
    // Tabs separate the values and the line end closes the row: 11 goes to x and 22 to z of the
    // selected row 1.
    const std::wstring text = L"11\t22\t0\r\n";
    menu->Run(outline_cmd::kPaste, &text);
    EXPECT_EQ(grid->GetCellValue(1, 1), wxString(ToolNumberText(11, env.decimals)));
    EXPECT_EQ(page->Model().OutlineRows().Rows()[1].z, 22);

    // The ordinary kinds show no outline.
    CToolHolder plain(env, holder, holder, 0, 1, frame, 0);
    ASSERT_TRUE(plain.Prepare(0, 100002));
    EXPECT_FALSE(plain.ParamPage()->Grid()->IsShown());
}

TEST_F(ToolHolderWindows, InstalledLaunchersOpenNothingForAMissingHolder) {
    // The kernels are set before the launchers are installed and used. Asking for holder 42, which
    // no step here creates, gives 2 and opens no dialog.
    SetToolDialogLaunchKernel(&kernel);
    SetToolHolderLaunchKernel(&holder, &holder);
    InstallToolHolderDialogs(env);
    EXPECT_EQ(catalog.OpenHolder(0, 42, frame, 0), 2);
    // TearDown clears only the holder's own hooks, so this one has to be reset here.
    SetToolDialogLaunchKernel(nullptr);
}

} // namespace
