// The user-defined milling tool's page over a recording window and kernels: its value and outline
// rows loaded, stored, previewed and turned into the library's value vector.
#include "simstudio/tooldlg/ToolMillUserParam.h"

#include "simstudio/tooldlg/ToolCatalog.h"
#include "simstudio/tooldlg/ToolKindTables.h"
#include "simstudio/tooldlg/ToolTurnModel.h"
#include "ToolMillViewFakes.h"

#include <gtest/gtest.h>

using namespace millfake;

namespace {

// Stands in for the kernel calls that carry an outline, a flat array with three doubles per row:
// x, z, r. Calls are recorded as copies, so later edits on the page do not change what a test
// compares.
class PointKernel : public ToolTurnCalls {
public:
    std::vector<double> stored; // the tool's outline as the kernel keeps it
    double storedValue = 0;
    struct Call {
        unsigned long flags;
        tagGUIPackParams pack;
        std::vector<double> points;
    };
    std::vector<Call> set, preview;
    std::vector<double> library;
    long libraryId = 0;
    long guiGetCurToollistData(unsigned long, tagGUIPackParams* pack, double* points) override {
        pack->dValue[6] = storedValue;
        // Only the stored doubles are written; the rest of the caller's buffer keeps its content.
        // Twelve values therefore fill rows 0 to 3.
        std::copy(stored.begin(), stored.end(), points);
        return 0;
    }
    long guiSetCurToollistData(unsigned long flags, tagGUIPackParams* pack, double* points) override {
        // Copies kMillOutlineDoubles values whatever the outline's real length, so the caller has
        // to pass a full-size buffer.
        set.push_back({flags, *pack, std::vector<double>(points, points + kMillOutlineDoubles)});
        return 0;
    }
    long guiSetPreviewToolParam(unsigned long flags, tagGUIPackParams* pack, double* points) override {
        preview.push_back({flags, *pack, std::vector<double>(points, points + kMillOutlineDoubles)});
        return 0;
    }
    long guiAddToolLibList(long, long id, tagGUIPackParams*, double* points, long count) override {
        libraryId = id;
        library.assign(points, points + count);
        return 0;
    }
    // A drawing whose outline is `drawing`; refused when readable is false.
    std::vector<double> drawing;
    bool readable = true;
    long dxfElements = 0, dxfKind = 0, dxfCount = 0;
    long guiBeginGetPosDXF(long n) override {
        dxfElements = n;
        return 0;
    }
    long guiReadDxfFile(const wchar_t*) override { return readable ? 0 : -1; }
    long guiLoadDxfPosForTool(long kind, long) override {
        dxfKind = kind;
        return 0;
    }
    long guiGetDxfPos(double* values, long count, long*, long) override {
        dxfCount = count;
        // Copies the whole drawing without regard to count, so a test's drawing has to fit the
        // page's buffer.
        std::copy(drawing.begin(), drawing.end(), values);
        return 0;
    }
};

// The page uses two fakes: kernel finds tools, presets and rebuilds the preview, while points
// carries the outline. It is declared last because it refers to the others, and its 2 gives two
// decimals. Each test starts with a page of kind 90012 on channel 1.
class ToolMillUserParamTest : public ::testing::Test {
protected:
    ToolMillUserParamTest() { page.CreatePage(1, 90012, false, false); }
    QuietCatalogKernel catalogKernel;
    CToolCatalog catalog{catalogKernel, NoArt};
    FakeMillKernel kernel;
    PointKernel points;
    FakeParamWindow window;
    ToolMillUserParamModel page{window, kernel, points, catalog, 2};
};

TEST_F(ToolMillUserParamTest, ANewToolHasAnEmptyOutlineAndNoLength) {
    page.InitNewTool();
    EXPECT_EQ(window[kMillUserValueCombo].text, L"0.00");
    EXPECT_EQ(window.picture, MillKindRow(90012));
    double length = 0;
    page.GetToolLength(length);
    EXPECT_EQ(length, 0);
    for (const QXTOOLUDEFDATA& row : page.Rows().Rows())
        EXPECT_EQ(row.x + row.z + row.r, 0);
}

TEST_F(ToolMillUserParamTest, LoadedOutlineGivesTheLengthAndIsStoredAsEdited) {
    kernel.AddTool(1, 8, 90012);
    // Four rows of x, z, r: (0, 0, 0), (5, 0, 0), (5, 75, 2) and (3, 60, 0). The length is the
    // largest z, 75, and not the 60 of the last row.
    points.stored = {0, 0, 0, 5, 0, 0, 5, 75, 2, 3, 60, 0};
    points.storedValue = 12;
    page.LoadFromToolList(8, nullptr);
    EXPECT_EQ(window[kMillUserValueCombo].text, L"12.00");
    EXPECT_EQ(page.Rows().Rows()[2].r, 2);
    double length = 0;
    page.GetToolLength(length);
    EXPECT_EQ(length, 75);
    // GetToolLength only raises the number passed in, so a caller has to start from 0 to get this
    // tool's own length.
    length = 100;
    page.GetToolLength(length);
    EXPECT_EQ(length, 100) << "only raised";

    // Rows count from 0 but the x column is 1, so this edit lands at index 3 * 3 + 0 = 9 of the
    // stored outline. Index 7, the z of row 2, has to stay 75.
    page.Rows().EditCell(3, 1, L"4", 2);
    window[kMillUserValueCombo].text = L"14.5";
    ASSERT_EQ(page.StoreToToolList(), 0);
    ASSERT_EQ(points.set.size(), 1u);
    EXPECT_EQ(points.set[0].flags, 0x10UL);
    EXPECT_EQ(PackIntSlot(points.set[0].pack, 4), 90012);
    EXPECT_EQ(points.set[0].pack.dValue[6], 14.5);
    EXPECT_EQ(points.set[0].points[9], 4);
    EXPECT_EQ(points.set[0].points[7], 75);

    // A missing tool leaves the page as it was shown.
    page.LoadFromToolList(99, nullptr);
    EXPECT_EQ(page.Rows().Rows()[3].x, 4);
}

TEST_F(ToolMillUserParamTest, LibraryVectorAndPreview) {
    page.InitNewTool();
    page.Rows().EditCell(0, 1, L"6", 2);
    page.Rows().EditCell(0, 2, L"1", 2);
    window[kMillUserValueCombo].text = L"3";
    EXPECT_EQ(page.StoreToLibrary(nullptr), -1);
    tagGUIPackParams pack{};
    PackIntSlot(pack, 1) = 17;
    ASSERT_EQ(page.StoreToLibrary(&pack), 0);
    EXPECT_EQ(points.libraryId, 17);
    ASSERT_EQ(points.library.size(), 133u);
    // In the library vector the value box lands at index 2 and the outline starts at index 4, so
    // row 0 appears there as 6 and 1. The preview below gets the bare outline, with x at index 0.
    EXPECT_EQ((std::vector<double>(points.library.begin(), points.library.begin() + 6)),
              (std::vector<double>{0, 0, 3, 0, 6, 1}));

    page.SendToPreview(true);
    // A preview takes two steps: the outline goes through the points kernel, then the milling
    // kernel rebuilds the picture.
    ASSERT_EQ(points.preview.size(), 1u);
    EXPECT_EQ(points.preview[0].points[0], 6);
    EXPECT_EQ(kernel.CountCalls("previewtool"), 1);
    ASSERT_FALSE(window.sent.empty());
    EXPECT_EQ(window.sent.back(), (std::tuple<int, long, long>{11034, 0, 1}));
}

TEST_F(ToolMillUserParamTest, ADrawingsOutlineIsImportedForTheKindAndPreviewedWithAFit) {
    page.InitNewTool();
    // Three rows of x, z, r; the z of the last one, 40, is index 2 * 3 + 1 = 7 in the previewed
    // outline.
    points.drawing = {0, 0, 0, 6, 0, 0, 6, 40, 0};
    EXPECT_TRUE(page.ImportDxf(L"tool.dxf", {}));
    EXPECT_EQ(points.dxfKind, 90012);
    EXPECT_EQ(points.dxfElements, 45);
    EXPECT_EQ(points.dxfCount, kMillOutlineDoubles);
    EXPECT_EQ(page.Rows().Rows()[2].z, 40);
    ASSERT_FALSE(points.preview.empty());
    EXPECT_EQ(points.preview.back().points[7], 40) << "the preview has the imported outline";
    ASSERT_FALSE(window.sent.empty());
    EXPECT_EQ(window.sent.back(), std::make_tuple(static_cast<int>(tool_msg::kPreviewRebuilt), 0L, 1L));
    EXPECT_EQ(window.messageLists, 0);

    points.readable = false;
    points.drawing = {9, 9, 0};
    const std::size_t previews = points.preview.size();
    EXPECT_FALSE(page.ImportDxf(L"none.dxf", {}));
    EXPECT_EQ(window.messageLists, 1);
    EXPECT_EQ(page.Rows().Rows()[2].z, 40) << "a refused drawing leaves the rows";
    // Even a refused drawing sends the preview once more, built from the rows that were kept.
    EXPECT_EQ(points.preview.size(), previews + 1);
}

TEST_F(ToolMillUserParamTest, PresetListLoadsOnceUntilReset) {
    kernel.presets[3] = {1, ToolPresetValues{5, 10}};
    page.OnDropDown();
    page.OnDropDown();
    EXPECT_EQ(kernel.CountCalls("presets 3"), 1);
    // The value box uses preset list 3, so resetting list 4 must not cause a reload.
    page.ResetPresetList(4);
    page.OnDropDown();
    EXPECT_EQ(kernel.CountCalls("presets 3"), 1);
    page.ResetPresetList(3);
    page.OnDropDown();
    EXPECT_EQ(kernel.CountCalls("presets 3"), 2);
    page.OnFocus();
    EXPECT_EQ(window.sent.back(), (std::tuple<int, long, long>{11036, 3, 1}));
}

} // namespace
