// The tree's icons from the program's image list: the placeholder it reserves room with, the tile an
// item's image picks (its selected image while selected, tile 0 outside the grid) and the lists that
// are not program lists.
#include "simstudio/uikit/UikitFrameFixture.h"

#include "simstudio/uikit/wx/QxControls.h"
#include "simstudio/uikit/wx/QxImageList.h"

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>

namespace {

// Tile i of a rows x columns grid of 16x16 tiles is filled with a colour of its own.
wxColour TreeTileColour(int i) {
    return wxColour(static_cast<unsigned char>(30 + 25 * i), 60, static_cast<unsigned char>(220 - 25 * i));
}

wxBitmap TreeTileGrid(int rows, int columns) {
    wxImage image(columns * 16, rows * 16);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const wxColour colour = TreeTileColour(r * columns + c);
            image.SetRGB(wxRect(c * 16, r * 16, 16, 16), colour.Red(), colour.Green(), colour.Blue());
        }
    return wxBitmap(image, 24);
}

class TreeIconFixture : public simtest::UikitFrameFixture {
protected:
    void SetUp() override {
        if (!OpenFrame("tree", wxSize(300, 300))) GTEST_SKIP() << "no X display (Xvfb could not start)";
        tree = new CQxTreeCtrlEx(frame, 760, wxPoint(0, 0), wxSize(300, 300));
        frame->Show();
        simtest::ToolkitSession::Settle();
    }
    // Draws the item's icon for a text rectangle at (40, 10) and reads the icon's middle pixel.
    wxColour DrawnIcon(const wxTreeItemId& item) {
        wxBitmap canvas(80, 40, 24);
        {
            wxMemoryDC dc(canvas);
            dc.SetBackground(*wxBLACK_BRUSH);
            dc.Clear();
            tree->DrawItemIcon(dc, item, wxRect(40, 10, 30, 20));
        }
        const wxImage image = canvas.ConvertToImage();
        // Icon at x = 40 - 19, y = 10 + (20 - 16) / 2.
        return wxColour(image.GetRed(29, 20), image.GetGreen(29, 20), image.GetBlue(29, 20));
    }
    // The tree does not own its program list: the lists outlive the window.
    CQxImageList grid;
    CQxImageList strip;
    CQxTreeCtrlEx* tree = nullptr;
};

TEST_F(TreeIconFixture, IconSitsLeftOfTheText) {
    EXPECT_EQ(CQxTreeCtrlEx::IconRect(wxRect(40, 10, 30, 20)), wxRect(21, 10, 16, 20));
}

TEST_F(TreeIconFixture, PlaceholderReservesATileForEveryImage) {
    ASSERT_TRUE(grid.CreateFromBitmapGrid(TreeTileGrid(2, 3), 2, 3));
    wxImageList own(16, 16);
    tree->SetImageList(&own);
    EXPECT_EQ(tree->AttachImageList(&grid), &own);
    EXPECT_EQ(tree->GetProgramImageList(), &grid);
    wxImageList* placeholder = tree->GetImageList();
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->GetImageCount(), 6);
    EXPECT_TRUE(placeholder->GetBitmap(5).ConvertToImage().IsTransparent(3, 3));
    EXPECT_EQ(placeholder->GetSize(), wxSize(16, 16));
    // Not a program list: no program list and no placeholder.
    wxImageList plain(16, 16);
    EXPECT_EQ(tree->AttachImageList(&plain), nullptr);
    EXPECT_EQ(tree->GetProgramImageList(), nullptr);
    EXPECT_EQ(tree->GetImageList(), nullptr);
}

TEST_F(TreeIconFixture, ItemsDrawTheirTileAndTheSelectedImageWhileSelected) {
    ASSERT_TRUE(grid.CreateFromBitmapGrid(TreeTileGrid(2, 3), 2, 3));
    tree->AttachImageList(&grid);
    const wxTreeItemId root = tree->AddRoot("root");
    const wxTreeItemId item = tree->AppendItem(root, "tool", 4, 2);
    const wxTreeItemId outside = tree->AppendItem(root, "far", 6, 6);
    tree->Expand(root);
    EXPECT_EQ(DrawnIcon(item), TreeTileColour(4)) << "row 1, column 1 of the grid";
    tree->SelectItem(item);
    EXPECT_EQ(DrawnIcon(item), TreeTileColour(2));
    EXPECT_EQ(DrawnIcon(outside), TreeTileColour(0));
    // The tree's own painting copes with an image beyond the program list.
    tree->Refresh();
    tree->Update();
    simtest::ToolkitSession::SettleFor(30);
    EXPECT_GE(tree->GetImageList()->GetImageCount(), 7);
}

TEST_F(TreeIconFixture, StripListsDrawTheirImageAndPaintingKeepsWorking) {
    ASSERT_TRUE(strip.CreateFromBitmap(TreeTileGrid(1, 4), 4, 0xFFFFFFFFu));
    tree->AttachImageList(&strip);
    const wxTreeItemId root = tree->AddRoot("root", 3, 3);
    EXPECT_EQ(DrawnIcon(root), TreeTileColour(3));
    tree->Refresh();
    tree->Update();
    simtest::ToolkitSession::Settle();
    tree->m_bSkipIcons = true;
    tree->Refresh();
    simtest::ToolkitSession::Settle();
}

} // namespace
