// The image list cut from one strip or a grid: image sizes, icons by position, the mask colour and
// the bitmaps the application registers for resource ids.
#include "simstudio/support/ToolkitSession.h"

#include "simstudio/uikit/wx/QxImageList.h"

#include <wx/artprov.h>
#include <wx/image.h>

namespace {

// Image i of a strip (or tile i of a grid, row by row) is filled with a colour of its own; pixel
// (1, 1) of each image is white, the list's mask colour for grids.
wxColour ImageListTileColour(int i) {
    // Tile 1 is (30, 190, 77) and tile 11 is (230, 90, 77). Red would pass 255 from tile 13 on and
    // wrap, so strips should stay at 13 tiles or fewer. No tile is white, so a white mask touches
    // only the marker pixel.
    return wxColour(static_cast<unsigned char>(10 + 20 * i), static_cast<unsigned char>(200 - 10 * i), 77);
}

// Tiles are numbered row by row, so tile (2, 1) of a grid with 4 columns is 9. They must be at
// least 2 by 2 for the white pixel, and 4 by 4 if ExpectTile is to sample (3, 3).
wxBitmap ImageListTestStrip(int rows, int columns, int w, int h) {
    wxImage image(columns * w, rows * h);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const wxColour colour = ImageListTileColour(r * columns + c);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    image.SetRGB(c * w + x, r * h + y, colour.Red(), colour.Green(), colour.Blue());
            image.SetRGB(c * w + 1, r * h + 1, 255, 255, 255);
        }
    // The image has no alpha and no mask of its own, so transparency in a cut icon comes from the
    // list's mask colour.
    return wxBitmap(image, 24);
}

class ImageListFixture : public ::testing::Test {
protected:
    void SetUp() override {
        if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no X display (Xvfb could not start)";
    }
    // The loader is global; clearing it keeps it out of later tests, one of which expects that
    // none is registered.
    void TearDown() override { SetQxBitmapLoader({}); }
    // Pixel (3, 3) stands for the tile's colour and must stay opaque, while the white pixel (1, 1)
    // shows whether the mask was applied. The assertion leaves only this helper when it fails, so
    // the test goes on.
    static void ExpectTile(const wxIcon& icon, const wxColour& colour, bool whiteMasked) {
        ASSERT_TRUE(icon.IsOk());
        const wxImage image = icon.ConvertToImage();
        EXPECT_EQ(image.GetRed(3, 3), colour.Red());
        EXPECT_EQ(image.GetGreen(3, 3), colour.Green());
        EXPECT_EQ(image.GetBlue(3, 3), colour.Blue());
        EXPECT_EQ(image.IsTransparent(1, 1), whiteMasked);
        EXPECT_FALSE(image.IsTransparent(3, 3));
    }
};

TEST_F(ImageListFixture, StripOfTwelveGivesSixteenPixelImages) {
    CQxImageList list;
    ASSERT_TRUE(list.CreateFromBitmap(ImageListTestStrip(1, 12, 16, 16), 12, 0xFFFFFF));
    EXPECT_EQ(list.GetImageCount(), 12);
    EXPECT_EQ(list.m_nRows, 1);
    EXPECT_EQ(list.m_nColumns, 12);
    EXPECT_EQ(list.m_nImageWidth, 16);
    EXPECT_EQ(list.m_nImageHeight, 16);
    EXPECT_EQ(list.GetSize(), wxSize(16, 16));
    // First, middle and last image, so a cutting offset that grows along the strip would show.
    for (int i : {0, 5, 11})
        ExpectTile(list.ExtractImage(0, i), ImageListTileColour(i), true);
}

TEST_F(ImageListFixture, PositionsOutsideTheListGiveNoIcon) {
    CQxImageList empty;
    EXPECT_FALSE(empty.ExtractImage(0, 0).IsOk());
    CQxImageList strip;
    ASSERT_TRUE(strip.CreateFromBitmap(ImageListTestStrip(1, 4, 8, 8), 4, 0xFFFFFF));
    // A strip has only row 0, and with 4 images its last column is 3; each bad position gives an
    // invalid icon and not a neighbouring tile.
    EXPECT_FALSE(strip.ExtractImage(1, 0).IsOk());
    EXPECT_FALSE(strip.ExtractImage(0, 4).IsOk());
    EXPECT_FALSE(strip.ExtractImage(0, -1).IsOk());
    CQxImageList grid;
    ASSERT_TRUE(grid.CreateFromBitmapGrid(ImageListTestStrip(3, 4, 8, 8), 3, 4));
    EXPECT_FALSE(grid.ExtractImage(3, 0).IsOk());
    EXPECT_FALSE(grid.ExtractImage(0, 4).IsOk());
}

TEST_F(ImageListFixture, GridKeepsOneImageAndCutsTilesByRowAndColumn) {
    CQxImageList grid;
    // Width and height differ so that swapping them would be noticed: 4 columns of 10 and 3 rows
    // of 12 make the 40 by 36 checked below. The count is 1 because the grid is held as one image
    // and cut only when a tile is asked for.
    ASSERT_TRUE(grid.CreateFromBitmapGrid(ImageListTestStrip(3, 4, 10, 12), 3, 4));
    EXPECT_EQ(grid.GetImageCount(), 1);
    EXPECT_EQ(grid.m_nImageWidth, 10);
    EXPECT_EQ(grid.m_nImageHeight, 12);
    EXPECT_EQ(grid.m_clrMask, 0xFFFFFFu);
    EXPECT_EQ(grid.GetSize(), wxSize(40, 36));
    const wxIcon tile = grid.ExtractImage(2, 1);
    ASSERT_TRUE(tile.IsOk());
    EXPECT_EQ(tile.GetWidth(), 10);
    EXPECT_EQ(tile.GetHeight(), 12);
    ExpectTile(tile, ImageListTileColour(2 * 4 + 1), true);
    ExpectTile(grid.ExtractImage(0, 3), ImageListTileColour(3), true);
}

TEST_F(ImageListFixture, OneRowGridIsAStripMaskedWhite) {
    CQxImageList grid;
    // With a single row the grid is stored like a strip, so it counts 3 images and not 1; the
    // white mask of grids still applies.
    ASSERT_TRUE(grid.CreateFromBitmapGrid(ImageListTestStrip(1, 3, 8, 8), 1, 3));
    EXPECT_EQ(grid.GetImageCount(), 3);
    EXPECT_EQ(grid.m_clrMask, 0xFFFFFFu);
    ExpectTile(grid.ExtractImage(0, 2), ImageListTileColour(2), true);
}

TEST_F(ImageListFixture, MaskColourDecidesWhichPixelsAreTransparent) {
    // COLORREF order: 0x00BBGGRR. Tile 1's own colour as the mask makes all but its white pixel clear.
    const wxColour c = ImageListTileColour(1);
    // Red goes into the lowest byte: (30, 190, 77) becomes 0x4DBE1E.
    const std::uint32_t ref = c.Red() | c.Green() << 8 | c.Blue() << 16;
    CQxImageList list;
    ASSERT_TRUE(list.CreateFromBitmap(ImageListTestStrip(1, 2, 8, 8), 2, ref));
    const wxImage masked = list.ExtractImage(0, 1).ConvertToImage();
    EXPECT_TRUE(masked.IsTransparent(3, 3));
    EXPECT_FALSE(masked.IsTransparent(1, 1));
    CQxImageList unmasked;
    // The set top byte makes this no colour of the 0x00BBGGRR form; it means no mask, so even the
    // white pixel stays opaque.
    ASSERT_TRUE(unmasked.CreateFromBitmap(ImageListTestStrip(1, 2, 8, 8), 2, 0xFFFFFFFFu));
    ExpectTile(unmasked.ExtractImage(0, 0), ImageListTileColour(0), false);
}

TEST_F(ImageListFixture, UnreadableBitmapsFail) {
    CQxImageList list;
    EXPECT_FALSE(list.CreateFromBitmap(wxNullBitmap, 4, 0xFFFFFF));
    // The bitmap is fine here, but a strip cannot be divided into zero images.
    EXPECT_FALSE(list.CreateFromBitmap(ImageListTestStrip(1, 1, 4, 4), 0, 0xFFFFFF));
    EXPECT_FALSE(list.CreateFromBitmapGrid(wxNullBitmap, 2, 2));
    EXPECT_FALSE(list.CreateFromResource(123, 4, 0xFFFFFF)) << "no loader registered";
}

TEST_F(ImageListFixture, ResourcesComeFromTheRegisteredLoader) {
    // Id 311 gets a null bitmap from the loader and must fail like any other unreadable one,
    // leaving the list usable for the next call.
    SetQxBitmapLoader([](int id) { return id == 310 ? ImageListTestStrip(1, 6, 16, 16) : wxNullBitmap; });
    CQxImageList list;
    EXPECT_FALSE(list.CreateFromResource(311, 6, 0xFFFFFF));
    ASSERT_TRUE(list.CreateFromResource(310, 6, 0xFFFFFF));
    EXPECT_EQ(list.GetImageCount(), 6);
    ExpectTile(list.ExtractImage(0, 4), ImageListTileColour(4), true);
}

TEST_F(ImageListFixture, CreationFlagsFollowTheColourDepth) {
    // The flags are the depth with 1 added: 8 gives 9 and 24 gives 25. A depth of 1 is not used as
    // it is but treated as 4, giving 5.
    EXPECT_EQ(CQxImageList::FlagsForDepth(8), 9);
    EXPECT_EQ(CQxImageList::FlagsForDepth(16), 17);
    EXPECT_EQ(CQxImageList::FlagsForDepth(24), 25);
    EXPECT_EQ(CQxImageList::FlagsForDepth(32), 33);
    EXPECT_EQ(CQxImageList::FlagsForDepth(1), 5);
    CQxImageList list;
    const wxBitmap strip = ImageListTestStrip(1, 2, 8, 8);
    ASSERT_TRUE(list.CreateFromBitmap(strip, 2, 0xFFFFFF));
    // Uses the depth the bitmap reports, because the platform may store it with another depth than
    // the 24 requested.
    EXPECT_EQ(list.m_nFlags, CQxImageList::FlagsForDepth(strip.GetDepth()));
}

TEST_F(ImageListFixture, ArtStripPlacesEachArtImageInItsCell) {
    wxArrayString ids;
    ids.Add(wxART_FOLDER);
    // An id that no art provider knows still takes up its cell, so the images after it would keep
    // their positions.
    ids.Add("no-such-art");
    const wxBitmap strip = MakeArtStrip(ids, 16, *wxWHITE);
    ASSERT_TRUE(strip.IsOk());
    EXPECT_EQ(strip.GetWidth(), 32);
    EXPECT_EQ(strip.GetHeight(), 16);
    // The missing image keeps the background throughout.
    const wxImage image = strip.ConvertToImage();
    // Samples every fifth pixel of the second cell, x from 16 to 31. The sum reaches 765 only if
    // all three channels are 255, the white background.
    for (int y = 0; y < 16; y += 5)
        for (int x = 16; x < 32; x += 5)
            EXPECT_EQ(image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y), 3 * 255);
    // Without ids there is no width to draw, so the result is an invalid bitmap.
    EXPECT_FALSE(MakeArtStrip(wxArrayString(), 16).IsOk());
}

} // namespace
