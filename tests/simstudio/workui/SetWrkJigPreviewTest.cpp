// The set-up preview's objects: slots per item kind, what an item's build and placement send to the
// kernel, and the marks of the selected item.
#include "simstudio/workui/SetWrkJigPreview.h"
#include "simstudio/workui/SetWrkJigFakes.h"

#include <gtest/gtest.h>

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
    a.m_boxMax = {10, 10, 10};
    two.preview.UpdateItemPreview(two.entry, a, true);
    two.preview.UpdateItemPreview(two.entry, b, true);
    two.kernel.preview.clear();
    two.preview.UpdateSelectionMarks(two.entry, 0);
    EXPECT_EQ(two.kernel.preview,
              (std::vector<std::string>{"no axis 0", "box 0 0,0,0 10,10,10", "highlight 0 1", "box offset 0 0,0,1",
                                        "box matrix 0 0,0,0", "axis 0", "axis origin 0 0,0,1", "no box 1"}));
}

TEST(SetWrkJigPreview, NothingReachesTheKernelWithoutAPreviewView) {
    PreviewFixture f;
    f.preview.SetPreview(-1);
    CWrkJigChuckDlg& jig = f.Add(Item(false));
    f.preview.UpdateItemPreview(f.entry, jig, true);
    f.preview.UpdateSelectionMarks(f.entry, 0);
    f.preview.ShowSettingOrigin();
    EXPECT_TRUE(f.kernel.preview.empty());
    f.preview.SetPreview(6);
    f.preview.ShowSettingOrigin();
    EXPECT_EQ(f.kernel.preview, (std::vector<std::string>{"point 0 1,2,3 O"}));
}

} // namespace
