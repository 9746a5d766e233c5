// The compared slot drawn into a headless kernel view after a model comparison: the stock takes the
// colour of the band its deviation from the design reached, and the comparison's pick measures the
// design's thickness under the picked point.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "cutsolid/slcolor.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/slview.h"
#include "nckernel/coords/PickServices.h"
#include "nckernel/guiapi/ModelCompare.h"
#include "nckernel/guiapi/SectionDisplay.h"
#include "nckernel/views/Measure.h"
#include "nckernel/views/PickDetail.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/ViewDraw.h"
#include "nckernel/views/ViewPick.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "platform/GlSurface.h"
#include "StockViewDrawFixture.h"

// Named, not anonymous: the folder's tests share one translation unit.
namespace comparedraw {

using stockslots::DrawnFrame;
using stockslots::Rgb;
using stockslots::kViewHeight;

// Red far above green and blue: the deepest gouge band's colour (255, 0, 0) as lit.
bool Reddish(const Rgb& c) {
    return c.r > 60 && c.r > 3 * c.g && c.r > 3 * c.b;
}

class StockSlotCompareDrawTest : public stockslots::StockViewDrawTest {
protected:
    void SetUp() override {
        StockViewDrawTest::SetUp();
        if (HasFatalFailure()) return;
        GetNcKernelSettings().appDataFolder = m_dir.wstring();
        ResetModelCompSettings();
        ASSERT_EQ(CreateWorkJigList(0), 0);
        view.rotateCentre[0] = 50;
        view.rotateCentre[1] = 50;
        view.rotateCentre[2] = -25;
        view.angle[0] = -30;
        view.angle[2] = -20;
        GetKernelViewTable().slots[0] = &view;
        // The stock X0-100 Y0-100 Z-50-0, and the design the same block.
        ASSERT_EQ(BuildBox(0, 100, 100, 50, 1), 0);
        ASSERT_EQ(stockslots::SetDesignFile(stockslots::WriteBoxStl(m_dir, "design.stl", {0, 0, -50}, {100, 100, 50})),
                  0);
    }
    void TearDown() override {
        FreeCandidates();
        ClearMeasureState();
        GetSectionDisplaySettings() = SectionDisplaySettings{};
        RebuildSectionState();
        GetKernelViewTable().slots[0] = nullptr;
        ResetModelCompSettings();
        FreeWorkJigList(0);
        StockViewDrawTest::TearDown();
    }
    // A slot of the D10 flat end mill 2 below the top along X30-60 at Y45: a gouge of 2 into the
    // design, its floor facing up as the tool leaves it.
    void CutSlot() {
        MountTool("T1 FLAT 10 50 20\r\n", 1);
        stockslots::Cut(30, 45, 5, 30, 45, -2, kStockMoveCut);
        stockslots::Cut(30, 45, -2, 60, 45, -2, kStockMoveCut);
        slBassThreadPoolWait();
    }
    DrawnFrame Draw(long flags) { return StockViewDrawTest::Draw(GetKernelStockHooks().drawSlot, flags); }

    static void FreeCandidates() {
        KernelPickState& s = GetKernelPickState();
        while (s.candidates) {
            PickRecord* next = s.candidates->next;
            FreePickRecord(s.candidates);
            s.candidates = next;
        }
    }
    // The work layer's pick at a window point (GL window coordinates) as the view drawing runs it;
    // the only candidate it made.
    const PickRecord* PickAt(const qxpos& window) {
        FreeCandidates();
        view.pickPoint[0] = static_cast<int32_t>(window.x);
        view.pickPoint[1] = kViewHeight - static_cast<int32_t>(window.y);
        EXPECT_EQ(slMakeCurrentView(view.slView), 1);
        EXPECT_EQ(SetViewProjection(&view, 0x111), 0);
        EXPECT_EQ(BeginWorkLayerPick(&view), 0);
        EXPECT_EQ(GetKernelStockHooks().drawSlot(0, &view, 0x10000), 0);
        const int ended = EndWorkLayerPick(&view);
        slEndDraw(view.slView, 0);
        const PickRecord* c = GetKernelPickState().candidates;
        EXPECT_EQ(ended, 1);
        return ended == 1 && c != nullptr && c->next == nullptr ? c : nullptr;
    }

};

TEST_F(StockSlotCompareDrawTest, GougeShowsItsBandColourOnlyWhereTheCutWentTooDeep) {
    probes = {{{45, 45, -2}, {}}, {{80, 80, 0}, {}}, {{15, 70, 0}, {}}};
    // The view's stock display exists once the view has drawn.
    Draw(static_cast<long>(kDrawFrame));
    CutSlot();
    ASSERT_EQ(guiDoModelComp(), 0);
    long gouge = -2, uncut = -2;
    ASSERT_EQ(guiGetResultModelComp(&gouge, &uncut), 1);
    ASSERT_EQ(gouge, 2);

    guiSetShowElmModelComp(1);
    const DrawnFrame shown = Draw(static_cast<long>(kDrawFrame));
    const Rgb floor = shown.At(probes[0].second);
    EXPECT_TRUE(Reddish(floor)) << floor.r << " " << floor.g << " " << floor.b;
    for (int k = 1; k < 3; ++k) {
        const Rgb top = shown.At(probes[k].second);
        EXPECT_FALSE(Reddish(top)) << k << ": " << top.r << " " << top.g << " " << top.b;
        EXPECT_LT(std::abs(top.r - top.b), 40) << k;
    }

    // With the comparison hidden, or drawn with its gouge bands off, the floor keeps the stock's colour.
    guiSetShowElmModelComp(0);
    const DrawnFrame hidden = Draw(static_cast<long>(kDrawFrame));
    EXPECT_FALSE(Reddish(hidden.At(probes[0].second)));
    guiSetShowElmModelComp(1);
    GetModelCompSettings().gouge[0] = 0;
    const DrawnFrame noBands = Draw(static_cast<long>(kDrawFrame));
    EXPECT_FALSE(Reddish(noBands.At(probes[0].second)));
}

// A comparison switches the views' stock displays to comparison display; whatever drops the run
// takes them out of it again, and the stock is drawn plain.
TEST_F(StockSlotCompareDrawTest, DroppingTheRunEndsTheViewsComparisonDisplay) {
    probes = {{{45, 45, -2}, {}}};
    Draw(static_cast<long>(kDrawFrame));
    CutSlot();
    guiSetShowElmModelComp(1);
    const std::wstring design = stockslots::WriteBoxStl(m_dir, "again.stl", {0, 0, -50}, {100, 100, 50});
    struct Case {
        const char* what;
        void (*drop)(const std::wstring&);
    };
    const Case cases[] = {
        {"a new area", [](const std::wstring&) { guiSetAreaModelComp(0, 3, nullptr, nullptr); }},
        {"a new design", [](const std::wstring& path) { ASSERT_EQ(stockslots::SetDesignFile(path), 0); }},
        {"the end of the comparison", [](const std::wstring&) { guiTermModelComp(); }},
    };
    for (const Case& c : cases) {
        if (GetModelCompSettings().compStock == nullptr) ASSERT_EQ(stockslots::SetDesignFile(design), 0);
        guiSetShowElmModelComp(1);
        ASSERT_EQ(guiDoModelComp(), 0) << c.what;
        const SLview* display = view.dexelView;
        EXPECT_EQ(display->buildMdlCmpBuf, 1) << c.what;
        EXPECT_NE(display->mdlCmpBuf[0], nullptr) << c.what;
        EXPECT_TRUE(Reddish(Draw(static_cast<long>(kDrawFrame)).At(probes[0].second))) << c.what;
        c.drop(design);
        EXPECT_EQ(display->buildMdlCmpBuf, 0) << c.what;
        EXPECT_EQ(display->mdlCmpBuf[0], nullptr) << c.what;
        EXPECT_EQ(display->mdlCmpBuf[1], nullptr) << c.what;
        EXPECT_FALSE(Reddish(Draw(static_cast<long>(kDrawFrame)).At(probes[0].second))) << c.what;
    }
}

int CountNear(const DrawnFrame& f, const Rgb& colour, int tolerance) {
    int n = 0;
    for (std::size_t i = 0; i + 3 < f.rgba.size(); i += 4)
        if (std::abs(f.rgba[i] - colour.r) <= tolerance && std::abs(f.rgba[i + 1] - colour.g) <= tolerance &&
            std::abs(f.rgba[i + 2] - colour.b) <= tolerance)
            ++n;
    return n;
}

// Show flag 2 lays the design over the stock, blended, and outlines the design box; flags 4 and 8
// draw the area grid and the cells whose gouge reached a band, over everything in the grid colour.
TEST_F(StockSlotCompareDrawTest, DesignOutlineAndAreaGridFollowTheShowFlags) {
    probes = {{{45, 45, -2}, {}}, {{100, 50, 0}, {}}, {{0, 50, -50}, {}}};
    Draw(static_cast<long>(kDrawFrame));
    CutSlot();
    guiSetAreaModelComp(0, 4, nullptr, nullptr);
    ASSERT_EQ(guiDoModelComp(), 0);
    const Rgb outline{173, 132, 118};
    const Rgb white{255, 255, 255};
    std::vector<std::pair<int, DrawnFrame>> frames;
    for (const int show : {1, 3, 5, 9}) {
        guiSetShowElmModelComp(show);
        frames.emplace_back(show, Draw(static_cast<long>(kDrawFrame)));
    }
    const DrawnFrame& bands = frames[0].second;
    const DrawnFrame& design = frames[1].second;
    const DrawnFrame& grid = frames[2].second;
    const DrawnFrame& cells = frames[3].second;
    // The design's top face lies in front of the slot's floor: blended over its band colour.
    const Rgb under = bands.At(probes[0].second), over = design.At(probes[0].second);
    EXPECT_TRUE(Reddish(under));
    EXPECT_NE(under.g + under.b, over.g + over.b) << over.r << " " << over.g << " " << over.b;
    // The outline's colour along the box edges only with show flag 2.
    EXPECT_EQ(CountNear(bands, outline, 2), 0);
    EXPECT_GT(CountNear(design, outline, 2), 100);
    auto outlined = [&](const DrawnFrame& f, int k) {
        const qxpos edge = probes[static_cast<std::size_t>(k)].second;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const Rgb c = f.At({edge.x + dx, edge.y + dy, 0});
                if (std::abs(c.r - outline.r) <= 2 && std::abs(c.g - outline.g) <= 2 && std::abs(c.b - outline.b) <= 2)
                    return true;
            }
        return false;
    };
    EXPECT_TRUE(outlined(design, 1));
    EXPECT_TRUE(outlined(design, 2));
    // A section that clips the views (keeping X up to 50) clips the outline too.
    GetSectionDisplaySettings() = SectionDisplaySettings{0, 1, {50, 0, 0}, 56, 0, 0};
    RebuildSectionState();
    guiSetShowElmModelComp(3);
    const DrawnFrame clipped = Draw(static_cast<long>(kDrawFrame));
    EXPECT_FALSE(outlined(clipped, 1)) << "beyond the section";
    EXPECT_TRUE(outlined(clipped, 2));
    // The grid's contours and the gouged cells come in white; the gouge lies in a few cells only.
    const int plain = CountNear(bands, white, 0);
    EXPECT_GT(CountNear(grid, white, 0), plain + 200);
    const int gouged = CountNear(cells, white, 0);
    EXPECT_GT(gouged, plain + 20);
    EXPECT_LT(gouged, CountNear(grid, white, 0) + 2000);
}

// The area grid shown before a comparison makes the run record the comparison then takes over: the
// comparison still saves the stock and reports.
TEST_F(StockSlotCompareDrawTest, AreaGridShownBeforeTheComparisonLetsItRun) {
    Draw(static_cast<long>(kDrawFrame));
    CutSlot();
    guiSetAreaModelComp(0, 4, nullptr, nullptr);
    guiSetShowElmModelComp(4);
    const DrawnFrame grid = Draw(static_cast<long>(kDrawFrame));
    EXPECT_GT(CountNear(grid, Rgb{255, 255, 255}, 0), 200);
    ASSERT_TRUE(GetModelCompSettings().run);
    ASSERT_EQ(guiDoModelComp(), 0);
    long gouge = -2, uncut = -2;
    ASSERT_EQ(guiGetResultModelComp(&gouge, &uncut), 1);
    EXPECT_EQ(gouge, 2);
}

// A work file as the design is drawn over the stock as a translucent stock, only while work files may
// be designs: over the slot its top face hides the floor.
TEST_F(StockSlotCompareDrawTest, WorkFileDesignIsDrawnAsATranslucentStock) {
    const std::wstring work = (m_dir / "design.wrk").wstring();
    ASSERT_EQ(SaveStockToFile(0, work.c_str()), 0);
    CutSlot();
    GetParamFields().flags[58] = 1;
    ASSERT_EQ(stockslots::SetDesignFile(work), 0);
    ASSERT_EQ(GetModelCompSettings().designKind, 3);
    probes = {{{45, 45, 0}, {}}};
    guiSetShowElmModelComp(0);
    const DrawnFrame plain = Draw(static_cast<long>(kDrawFrame));
    // Where the slot's opening lies, the view looks down into the slot.
    const qxpos top = probes[0].second;
    EXPECT_GT(plain.DepthAt(top), top.z + 0.001);
    guiSetShowElmModelComp(2);
    const DrawnFrame design = Draw(static_cast<long>(kDrawFrame));
    EXPECT_NEAR(design.DepthAt(top), top.z, 0.001) << "the design's top in front of the floor";
    GetParamFields().flags[58] = 0;
    const DrawnFrame refused = Draw(static_cast<long>(kDrawFrame));
    EXPECT_GT(refused.DepthAt(top), top.z + 0.001);
}

// In the thickness mode a pick on the compared stock measures the design from the picked point:
// along the picked normal out of a gouge, against it where the design lies behind the surface.
TEST_F(StockSlotCompareDrawTest, ThicknessPickMeasuresTheDesignUnderThePickedPoint) {
    probes = {{{45, 45, -2}, {}}};
    Draw(static_cast<long>(kDrawFrame));
    CutSlot();
    ASSERT_EQ(guiDoModelComp(), 0);
    guiSetShowElmModelComp(1);
    Draw(static_cast<long>(kDrawFrame));
    const qxpos floor = probes[0].second;

    // Outside the thickness mode the hit is an ordinary stock point.
    const PickRecord* plain = PickAt(floor);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->kind, kPickStock);
    EXPECT_EQ(plain->objectIndex, 0);

    // The thickness measurement set up, but the view's pick is not measuring: still a stock point.
    GetMeasureState().Type = 2;
    const PickRecord* other = PickAt(floor);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->kind, kPickStock);

    view.pickFlags = static_cast<int32_t>(kPickModeMeasure);
    const PickRecord* gouge = PickAt(floor);
    ASSERT_NE(gouge, nullptr);
    EXPECT_EQ(gouge->kind, 0x200000 | 0x100);
    EXPECT_EQ(gouge->objectIndex, 0);
    EXPECT_NEAR(gouge->segmentStart.z, -2, 0.05);
    EXPECT_NEAR(gouge->segmentEnd.z, 0, 0.05) << "out of the gouge to the design's top";
    EXPECT_NEAR(gouge->segmentEnd.x, gouge->segmentStart.x, 1e-6);
    EXPECT_NEAR(gouge->length, 2, 0.05);

    // A design 3 below the stock's top: the design lies behind the picked top face.
    ASSERT_EQ(stockslots::SetDesignFile(stockslots::WriteBoxStl(m_dir, "low.stl", {0, 0, -50}, {100, 100, 47})), 0);
    ASSERT_EQ(guiDoModelComp(), 0);
    probes = {{{80, 80, 0}, {}}};
    Draw(static_cast<long>(kDrawFrame));
    const PickRecord* uncut = PickAt(probes[0].second);
    ASSERT_NE(uncut, nullptr);
    EXPECT_EQ(uncut->kind, 0x400000 | 0x100);
    EXPECT_NEAR(uncut->segmentStart.z, 0, 0.05);
    EXPECT_NEAR(uncut->segmentEnd.z, -3, 0.05) << "against the normal down to the design";
    EXPECT_NEAR(uncut->segmentEnd.y, uncut->segmentStart.y, 1e-6);
    EXPECT_NEAR(uncut->length, 3, 0.05);

    // Where the design meets the stock's surface the thickness is below the smallest tolerance.
    ASSERT_EQ(stockslots::SetDesignFile(stockslots::WriteBoxStl(m_dir, "same.stl", {0, 0, -50}, {100, 100, 50})), 0);
    ASSERT_EQ(guiDoModelComp(), 0);
    Draw(static_cast<long>(kDrawFrame));
    const PickRecord* flush = PickAt(probes[0].second);
    ASSERT_NE(flush, nullptr);
    EXPECT_EQ(flush->kind, 0x100);
    EXPECT_LT(flush->length, 0.01);
}

} // namespace comparedraw
