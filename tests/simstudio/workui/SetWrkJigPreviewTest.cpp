// The set-up preview's objects: slots per item kind, what an item's build and placement send to the
// kernel, and the marks of the selected item.
#include "simstudio/workui/SetWrkJigPreview.h"
#include "simstudio/workui/SetWrkJigFakes.h"

#include <gtest/gtest.h>

#include <cwchar>

using namespace wjfake;

namespace {

std::unique_ptr<FakeJigPage> Item(bool chuck, WjPoint pos = {0, 0, 0}) {
    auto page = std::make_unique<FakeJigPage>();
    page->m_bChuck = chuck ? 1 : 0;
    page->m_nShapeKind = static_cast<std::int32_t>(chuck ? wj_shape::kBar : wj_shape::kBox);
    page->m_dShapeParam[0] = 40;
    page->m_pos = pos;
    page->m_color = 0x00FF8040;
    page->window = true;
    return page;
}

struct PreviewFixture {
    explicit PreviewFixture(std::uint32_t mode = work_mode::kKiv) : preview(kernel, mode) { preview.SetPreview(7); }
    CWrkJigChuckDlg& Add(std::unique_ptr<CWrkJigChuckDlg> page) {
        entry.m_pages.push_back(std::move(page));
        return *entry.m_pages.back();
    }
    FakeSetupKernel kernel;
    CWudData entry;
    SetWrkJigPreview preview;
};

TEST(SetWrkJigPreview, ChucksTakeTwoSlotsAndTheSlotsRunOut) {
    PreviewFixture f;
    CWrkJigChuckDlg& jig = f.Add(Item(false));
    CWrkJigChuckDlg& chuck = f.Add(Item(true));
    CWrkJigChuckDlg& other = f.Add(Item(false));
    EXPECT_EQ(f.preview.AllocPreviewSlots(f.entry, jig), 0);
    EXPECT_EQ(f.preview.AllocPreviewSlots(f.entry, chuck), 2);
    EXPECT_EQ(chuck.m_nJawPreview, 1);
    EXPECT_EQ(chuck.m_nShapePreview, 2);
    f.preview.FreePreviewSlots(f.entry, jig);
    EXPECT_EQ(jig.m_nShapePreview, -1);
    EXPECT_EQ(f.preview.AllocPreviewSlots(f.entry, other), 0) << "a freed slot is taken again";
    for (std::size_t k = 0; k < f.entry.m_previewSlots.size(); ++k)
        f.entry.m_previewSlots[k] = 1;
    f.entry.m_previewSlots[55] = 0;
    EXPECT_EQ(f.preview.AllocPreviewSlots(f.entry, chuck), -1) << "a chuck needs two free slots";
}

TEST(SetWrkJigPreview, BuildingAJigSendsItsShapePlacementAndColour) {
    PreviewFixture f;
    CWrkJigChuckDlg& jig = f.Add(Item(false, {1, 2, 3}));
    jig.m_rot = {0, 0, 90};
    f.preview.UpdateItemPreview(f.entry, jig, true);
    EXPECT_EQ(f.kernel.preview, (std::vector<std::string>{"facet 7 0 kind 8451", "offset 0 1,2,3", "matrix 0 0,0,90",
                                                           "colour 0 64,128,255"}));
    ASSERT_EQ(f.kernel.facetPacks.size(), 1u);
    EXPECT_EQ(f.kernel.facetPacks[0].dValue[0], 40);
    f.kernel.preview.clear();
    jig.m_pos = {5, 5, 5};
    f.preview.UpdateItemPreview(f.entry, jig, false);
    EXPECT_EQ(f.kernel.preview, (std::vector<std::string>{"offset 0 5,5,5", "matrix 0 0,0,90", "colour 0 64,128,255"}));
    f.kernel.preview.clear();
    f.preview.UpdateItemPreview(f.entry, jig, true);
    EXPECT_EQ(f.kernel.preview.front(), "no box 0") << "a rebuild reuses the item's slot";
    EXPECT_EQ(f.kernel.preview[1], "facet 7 0 kind 8451");
}

TEST(SetWrkJigPreview, ChuckJawsCarryTheClampValue) {
    struct Case {
        const char* what;
        long jaw;
        std::uint32_t clamp;
        std::size_t facets;
        double slot4;
    };
    const Case cases[] = {
        {"clamped", wj_jaw::kBlock, 1, 2, 6.5},
        {"not clamped", wj_jaw::kBlock, 0, 2, 0},
        {"no jaws", 0, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PreviewFixture f;
        CWrkJigChuckDlg& chuck = f.Add(Item(true));
        chuck.m_nJawKind = static_cast<std::int32_t>(c.jaw);
        chuck.m_dJawParam[4] = 99;
        chuck.m_bClamp = c.clamp;
        chuck.m_dClampValue = 6.5;
        f.preview.UpdateItemPreview(f.entry, chuck, true);
        ASSERT_EQ(f.kernel.facetPacks.size(), c.facets);
        if (c.facets == 2) {
            EXPECT_EQ(PackIntSlot(f.kernel.facetPacks[1], 0), c.jaw);
            EXPECT_EQ(f.kernel.facetPacks[1].dValue[4], c.slot4);
        }
    }
}

TEST(SetWrkJigPreview, WorksKeepTheKernelsColourUnlessTheModeOrCheckBoxSaysOtherwise) {
    struct Case {
        const char* what;
        std::uint32_t mode;
        bool ownColour;
        bool coloured;
    };
    const Case cases[] = {
        {"Kiv", work_mode::kKiv, false, false},
        {"Tool", work_mode::kTool, false, true},
        {"Tirso", work_mode::kTirso, false, false},
        {"Tirso with own colours", work_mode::kTirso, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PreviewFixture f(c.mode);
        f.preview.SetWorksOwnColour(c.ownColour);
        FakeSetupKernel kernel;
        FakeWorkPage& work = static_cast<FakeWorkPage&>(
            f.Add(std::make_unique<FakeWorkPage>(kernel, c.mode, std::make_unique<FakeWorkPageView>())));
        work.m_nShapeKind = static_cast<std::int32_t>(wj_shape::kBox);
        f.preview.UpdateItemPreview(f.entry, work, true);
        EXPECT_EQ(Has(f.kernel.preview, "colour 0 0,0,0"), c.coloured);
    }
}

TEST(SetWrkJigPreview, StockFromAFileShowsAsItsBox) {
    PreviewFixture f;
    FakeSetupKernel kernel;
    auto owned = std::make_unique<FakeWorkPage>(kernel, work_mode::kKiv, std::make_unique<FakeWorkPageView>());
    owned->m_bFromFile = 1;
    owned->m_strStockFile = L"/s/a.wrk";
    owned->m_boxMin = {-1, -1, -1};
    owned->m_boxMax = {1, 1, 1};
    owned->m_pos = {0, 0, 4};
    CWrkJigChuckDlg& work = f.Add(std::move(owned));
    f.preview.UpdateItemPreview(f.entry, work, true);
    EXPECT_EQ(f.kernel.preview,
              (std::vector<std::string>{"box 0 -1,-1,-1 1,1,1", "box offset 0 0,0,4", "box matrix 0 0,0,0"}));
    f.kernel.preview.clear();
    f.preview.RemoveItem(f.entry, work);
    EXPECT_EQ(f.kernel.preview, (std::vector<std::string>{"no box 0"})) << "no facets to destroy";
    EXPECT_EQ(work.m_nShapePreview, -1);
    EXPECT_EQ(f.entry.m_previewSlots[0], 0);
}

TEST(SetWrkJigPreview, RemovingAChuckDestroysBodyAndJaws) {
    PreviewFixture f;
    CWrkJigChuckDlg& chuck = f.Add(Item(true));
    chuck.m_nJawKind = static_cast<std::int32_t>(wj_jaw::kBlock);
    f.preview.UpdateItemPreview(f.entry, chuck, true);
    f.kernel.preview.clear();
    f.preview.RemoveItem(f.entry, chuck);
    EXPECT_EQ(f.kernel.preview, (std::vector<std::string>{"destroy 1", "no box 1", "destroy 0"}));
    EXPECT_EQ(f.entry.m_previewSlots[0], 0);
    EXPECT_EQ(f.entry.m_previewSlots[1], 0);
}

TEST(SetWrkJigPreview, OnlyASelectedItemAmongSeveralGetsABoxAndOnlyOffTheOriginAnAxis) {
    PreviewFixture single;
    CWrkJigChuckDlg& alone = single.Add(Item(false, {0, 0, 1e-11}));
    single.preview.UpdateItemPreview(single.entry, alone, true);
    single.kernel.preview.clear();
    single.preview.UpdateSelectionMarks(single.entry, 0);
    EXPECT_EQ(single.kernel.preview, (std::vector<std::string>{"no axis 0", "no box 0"}));

    PreviewFixture two;
    CWrkJigChuckDlg& a = two.Add(Item(false, {0, 0, 1}));
    CWrkJigChuckDlg& b = two.Add(Item(false));
    two.kernel.facetBoxes[0] = {{0, 0, 0}, {10, 10, 10}}; // the built box becomes the item's
    two.preview.UpdateItemPreview(two.entry, a, true);
    two.preview.UpdateItemPreview(two.entry, b, true);
    two.kernel.preview.clear();
    two.preview.UpdateSelectionMarks(two.entry, 0);
    EXPECT_EQ(two.kernel.preview,
              (std::vector<std::string>{"no axis 0", "box 0 0,0,0 10,10,10", "highlight 0 1", "box offset 0 0,0,1",
                                        "box matrix 0 0,0,0", "axis 0", "axis origin 0 0,0,1", "axis work 0",
                                        "no box 1"}));
}

TEST(SetWrkJigPreview, ABuiltItemTakesItsBoxFromTheKernelAndAChuckTheUnionWithItsJaws) {
    PreviewFixture f;
    CWrkJigChuckDlg& jig = f.Add(Item(false));
    CWrkJigChuckDlg& chuck = f.Add(Item(true));
    chuck.m_nJawKind = static_cast<std::int32_t>(wj_jaw::kBlock);
    // Slots: jig 0, chuck jaws 1 and body 2.
    f.kernel.facetBoxes[0] = {{-20, -10, 0}, {20, 10, 5}};
    f.kernel.facetBoxes[1] = {{-60, -8, 30}, {60, 8, 45}};
    f.kernel.facetBoxes[2] = {{-50, -50, 0}, {50, 50, 40}};
    f.preview.UpdateItemPreview(f.entry, jig, true);
    EXPECT_EQ(jig.m_boxMin, (WjPoint{-20, -10, 0}));
    EXPECT_EQ(jig.m_boxMax, (WjPoint{20, 10, 5}));
    f.preview.UpdateItemPreview(f.entry, chuck, true);
    EXPECT_EQ(f.kernel.boxQueries, (std::vector<long>{0, 2, 1}));
    EXPECT_EQ(chuck.m_boxMin, (WjPoint{-60, -50, 0}));
    EXPECT_EQ(chuck.m_boxMax, (WjPoint{60, 50, 45}));

    // Only placing asks for no box; a stock from a work file keeps the box its page holds.
    f.kernel.boxQueries.clear();
    f.preview.UpdateItemPreview(f.entry, jig, false);
    EXPECT_TRUE(f.kernel.boxQueries.empty());
    FakeSetupKernel pageKernel;
    auto work = std::make_unique<FakeWorkPage>(pageKernel, work_mode::kKiv, std::make_unique<FakeWorkPageView>());
    work->m_bFromFile = 1;
    work->m_boxMin = {1, 2, 3};
    work->m_boxMax = {4, 5, 6};
    CWrkJigChuckDlg& fileWork = f.Add(std::move(work));
    f.preview.UpdateItemPreview(f.entry, fileWork, true);
    EXPECT_TRUE(f.kernel.boxQueries.empty());
    EXPECT_EQ(fileWork.m_boxMax, (WjPoint{4, 5, 6}));
}

std::wstring Res(std::uint32_t id) {
    return platform::WideFromUtf8(simstudiores::LoadString(id));
}

TEST(SetWrkJigPreview, TheSizeTextGivesTheBoxSizeAndThePlacedTurnedExtent) {
    PreviewFixture f;
    CWrkJigChuckDlg& jig = f.Add(Item(false, {100, 0, -5}));
    f.kernel.facetBoxes[0] = {{-20, -10, 0}, {20, 10, 5}};
    f.preview.UpdateItemPreview(f.entry, jig, true);
    const std::wstring size = Res(20150) + L" :    40.0000,    20.0000,     5.0000\r\n";
    EXPECT_EQ(f.preview.ItemInfoText(jig), size + Res(20572) + L" :    80.0000,   -10.0000,    -5.0000\r\n" +
                                               Res(20571) + L" :   120.0000,    10.0000,     0.0000\r\n");
    EXPECT_TRUE(f.kernel.turnedBoxes.empty()) << "an unturned item's box is not turned";

    // A quarter turn about Z: the size stays the unturned box's, the extent is the turned one's.
    jig.m_rot = {0, 0, 90};
    EXPECT_EQ(f.preview.ItemInfoText(jig), size + Res(20572) + L" :    90.0000,   -20.0000,    -5.0000\r\n" +
                                               Res(20571) + L" :   110.0000,    20.0000,     0.0000\r\n");
    EXPECT_EQ(f.kernel.turnedBoxes, (std::vector<std::string>{"-20,-10,0 20,10,5 rot 0,0,90"}));

    // The selection marks write the selected item's text.
    f.preview.UpdateSelectionMarks(f.entry, 0);
    EXPECT_EQ(f.preview.ItemInfo(), f.preview.ItemInfoText(jig));
    EXPECT_NE(f.preview.ItemInfo().find(L"   110.0000"), std::wstring::npos);
}

TEST(SetWrkJigPreview, TheSizeTextHoldsPlacementsOfAnyMagnitude) {
    PreviewFixture f;
    CWrkJigChuckDlg& jig = f.Add(Item(false, {1e80, 0, -1.7976931348623157e308}));
    f.kernel.facetBoxes[0] = {{0, 0, 0}, {1, 1, 1}};
    f.preview.UpdateItemPreview(f.entry, jig, true);
    const std::wstring text = f.preview.ItemInfoText(jig);
    const std::wstring minLine = Res(20572) + L" : ";
    const std::size_t at = text.find(minLine);
    ASSERT_NE(at, std::wstring::npos);
    wchar_t* end = nullptr;
    const wchar_t* x = text.c_str() + at + minLine.size();
    EXPECT_EQ(std::wcstod(x, &end), 1e80);
    ASSERT_EQ(std::wstring(end, 2), L", ");
    EXPECT_EQ(std::wcstod(end + 2, &end), 0.0);
    ASSERT_EQ(std::wstring(end, 2), L", ");
    EXPECT_EQ(std::wcstod(end + 2, &end), -1.7976931348623157e308);
    EXPECT_EQ(std::wstring(end, 2), L"\r\n");
}

TEST(SetWrkJigPreview, TheStationComponentGoesToObject56WithTheEntrysOrigin) {
    PreviewFixture f;
    f.preview.ShowStationComponent(2, 1, {10, 20, 30});
    EXPECT_EQ(f.kernel.preview, (std::vector<std::string>{"station 56 entry 2 kind 1 10,20,30"}));
}

TEST(SetWrkJigPreview, NothingReachesTheKernelWithoutAPreviewView) {
    PreviewFixture f;
    f.preview.SetPreview(-1);
    CWrkJigChuckDlg& jig = f.Add(Item(false));
    f.preview.UpdateItemPreview(f.entry, jig, true);
    f.preview.UpdateSelectionMarks(f.entry, 0);
    f.preview.ShowSettingOrigin();
    f.preview.ShowStationComponent(0, 1, {1, 2, 3});
    EXPECT_TRUE(f.kernel.preview.empty());
    f.preview.SetPreview(6);
    f.preview.ShowSettingOrigin();
    EXPECT_EQ(f.kernel.preview, (std::vector<std::string>{"point 0 1,2,3 O"}));
}

TEST(SetWrkJigPreview, WorkCoordMarkerFollowsTheSelectionAndGoesOnOtherTabs) {
    PreviewFixture f;
    FakeSetupView view(f.kernel, work_mode::kKiv);
    SetWrkJigModel model(f.kernel, view, work_mode::kKiv);
    f.entry.m_nOriginKind = 1;
    f.entry.m_origin = {10, 20, 30};
    f.kernel.workCoordShift = {1, 0, 0};
    WCoordSelection selection;
    selection.position = {100, 200, 300};
    selection.second = {0, 0, 90};
    selection.name = L"G54";
    f.preview.UpdateWorkCoordMarker(true, selection, f.entry, model);
    // Made on first use, then placed: turned by the table, relative to the entry's origin.
    EXPECT_EQ(f.kernel.preview, (std::vector<std::string>{"point 1 0,0,0 ", "point colour 1 255,0,0", "axis 1",
                                                           "work coord 100,200,300 rot 0,0,90",
                                                           "axis origin 1 91,180,270", "axis rotate 1 0,0,90",
                                                           "point 1 91,180,270 G54"}));
    EXPECT_TRUE(f.preview.HasWorkCoordMarker());

    // Another selection moves the marker made before; the entry's origin kind counts.
    f.kernel.preview.clear();
    f.entry.m_nOriginKind = 0;
    selection.position = {1, 2, 3};
    selection.second = {0, 0, 0};
    selection.name = L"G55";
    f.preview.UpdateWorkCoordMarker(true, selection, f.entry, model);
    EXPECT_EQ(f.kernel.preview, (std::vector<std::string>{"work coord 1,2,3 rot 0,0,0", "axis origin 1 2,2,3",
                                                           "axis rotate 1 0,0,0", "point 1 2,2,3 G55"}));

    // Another tab: the marker goes from the preview it was made in, once.
    f.kernel.preview.clear();
    f.preview.UpdateWorkCoordMarker(false, selection, f.entry, model);
    EXPECT_EQ(f.kernel.preview, (std::vector<std::string>{"no point 7 1", "no axis 1"}));
    EXPECT_FALSE(f.preview.HasWorkCoordMarker());
    f.kernel.preview.clear();
    f.preview.UpdateWorkCoordMarker(false, selection, f.entry, model);
    f.preview.DestroyWorkCoordMarker();
    EXPECT_TRUE(f.kernel.preview.empty());

    // Without a preview view nothing is made.
    f.preview.SetPreview(-1);
    f.preview.UpdateWorkCoordMarker(true, selection, f.entry, model);
    EXPECT_TRUE(f.kernel.preview.empty());
    EXPECT_FALSE(f.preview.HasWorkCoordMarker());
}

} // namespace
