// The catalogue's strips as the toolkit's bitmaps and its texts on the toolkit's clipboard.
#include "simstudio/support/ToolkitSession.h"

#include "nckernel/GuiPackParams.h"
#include "simstudio/tooldlg/ToolCatalog.h"
#include "simstudio/tooldlg/wx/ToolCatalogWx.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/image.h>

namespace {

// Registering during static initialisation puts the environment in place before RUN_ALL_TESTS
// starts the tests. GoogleTest takes ownership of the object, so nothing here deletes it.
const auto* const g_session = ::testing::AddGlobalTestEnvironment(new simtest::ToolkitSession);

// Gives the catalogue a palette in which only columns 3 and 4 differ from black, so a sampled
// pixel tells which column it came from.
class PlainKernel : public ToolCatalogKernel {
public:
    // The first 128 entries are cleared before the two colours go in; in the other order the loop
    // would wipe them.
    long guiGetCutColor(tagGUIPackParams* pack) override {
        for (int i = 0; i < 128; ++i)
            pack->crColor[i] = 0;
        pack->crColor[3] = 0x0000FF; // red in the kernel's byte order
        pack->crColor[4] = 0xFF0000; // blue
        return 0;
    }
    long guiGetToolDefaultParams(long, std::int16_t, double*) override { return -1; }
    double guiUpdateDrillParam(long, double, double, double, double) override { return 0; }
};

// A macro and not a helper function, because GTEST_SKIP returns from the function it stands in and
// has to leave the test body itself.
#define REQUIRE_TOOLKIT()                                                                                    \
    if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no virtual display"

TEST(ToolStripBitmap, KeepsThePixelsWithRedInTheLowByte) {
    REQUIRE_TOOLKIT();
    PlainKernel kernel;
    CToolCatalog catalog(kernel);
    // The raster is a reference into the catalogue's strip, so the catalogue has to stay alive
    // while it is read.
    const ToolRaster& raster = catalog.ColourColumnStrip().Raster();
    const wxBitmap bitmap = ToolStripBitmap(catalog.ColourColumnStrip());
    ASSERT_TRUE(bitmap.IsOk());
    EXPECT_EQ(bitmap.GetWidth(), raster.width);
    EXPECT_EQ(bitmap.GetHeight(), raster.height);
    const wxImage image = bitmap.ConvertToImage();
    const int w = catalog.ColumnImageWidth();
    // The first ink pixel of the picture: black, so it takes the column's colour.
    int inkX = -1, inkY = -1;
    // Only column 0 is searched, row by row. Testing inkX in both loop conditions ends both loops
    // at the first hit, and -1 remains if the picture is blank.
    for (int y = 0; y < raster.height && inkX < 0; ++y)
        for (int x = 0; x < w && inkX < 0; ++x)
            if (raster.At(x, y) != 0xFFFFFF) inkX = x, inkY = y;
    ASSERT_GE(inkX, 0);
    // The same picture position is read one column width further per column: with w = 16 and inkX
    // = 2, column 3 is sampled at x = 50 and column 4 at x = 66.
    EXPECT_EQ(image.GetRed(3 * w + inkX, inkY), 255);
    EXPECT_EQ(image.GetBlue(3 * w + inkX, inkY), 0);
    EXPECT_EQ(image.GetRed(4 * w + inkX, inkY), 0);
    EXPECT_EQ(image.GetBlue(4 * w + inkX, inkY), 255);
    EXPECT_EQ(image.GetGreen(0, 0), 255) << "white background";
    EXPECT_FALSE(ToolStripBitmap(CToolBitmap()).IsOk()) << "an empty strip has no bitmap";
}

TEST(InstallToolClipboard, PutsTheTextOnTheClipboard) {
    REQUIRE_TOOLKIT();
    PlainKernel kernel;
    CToolCatalog catalog(kernel);
    InstallToolClipboard();
    ASSERT_NE(catalog.CopyToClipboard(nullptr, L"T7 D12.5"), 0);
    // Keeps the clipboard open until the test ends, which GetData needs. The locker offers only
    // operator!, hence the double negation below.
    wxClipboardLocker locker;
    ASSERT_TRUE(!!locker);
    ASSERT_TRUE(wxTheClipboard->IsSupported(wxDF_UNICODETEXT));
    wxTextDataObject data;
    ASSERT_TRUE(wxTheClipboard->GetData(data));
    EXPECT_EQ(data.GetText().ToStdWstring(), L"T7 D12.5");
    // The writer is shared by the whole program, so an empty one is put back for the tests that
    // follow.
    SetToolClipboardWriter({});
}

} // namespace
