// What the work set-up's build leaves beside each work's stock: the display solid of its placing
// (from its shape while the work is its shape, a box of its extent when it comes from a user's
// work file), and the turning division of revolved stock forms from the chord tolerance.
#include "SolidExtent.h"
#include "StockSlotFixture.h"

#include "cutsolid/slrevolved.h"
#include "cutsolid/stock/bassext.h"
#include "cutsolid/slsolid.h"
#include "nckernel/GuiWorkSetup.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/guiapi/StockSlotWorkSolids.h"
#include "nckernel/workactions/WorkJigExtents.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "nckernel/GuiWork.h"
#include "nckernel/views/KernelView.h"

#include <algorithm>
#include <cwchar>

namespace {

using stockslots::ExpectExtent;
using stockslots::ExtentOfSolid;
using stockslots::SolidExtent;

class WorkSetUpBuildTest : public stockslots::StockSlotTest {
protected:
    void SetUp() override {
        stockslots::StockSlotTest::SetUp();
        GetNcKernelSettings().appDataFolder = m_dir.wstring();
        ASSERT_EQ(guiCreateWUD(0), 0);
    }
    void TearDown() override {
        for (int slot = 0; slot < kWudCount; ++slot)
            FreeWorkJigList(slot);
        ClearSceneExtent();
        stockslots::StockSlotTest::TearDown();
    }

    // A box work x by y by z standing on its position, on the coarsest stock grid.
    static tagWrkJigInterface BoxWork(int32_t id, double x, double y, double z, qxpos at) {
        tagWrkJigInterface r{};
        r.id = id;
        guiGetDefaultParamWJ(kKindWork, &r);
        r.form = kShapeBox;
        r.param[0] = x, r.param[1] = y, r.param[4] = z;
        r.pos[0] = at.x, r.pos[1] = at.y, r.pos[2] = at.z;
        r.fineness = 1;
        return r;
    }
};

} // namespace

TEST_F(WorkSetUpBuildTest, ParametricWorksGetTheirShapeAtTheirPlace) {
    tagWrkJigInterface work = BoxWork(0, 40, 30, 20, qxpos{5, 6, -20});
    ASSERT_EQ(guiSetWorkParamsWJ(0, &work), 0);
    ASSERT_EQ(guiReBuildWJ(), 0);
    ASSERT_NE(GetWorkSolid(0), nullptr);
    ExpectExtent(ExtentOfSolid(GetWorkSolid(0)), {5, 6, -20}, {45, 36, 0}, 1e-6);

    // Turned a quarter about Z, the solid turns with the work: X and Y exchange their sizes.
    work.rot[2] = 90;
    ASSERT_EQ(guiSetWorkParamsWJ(0, &work), 0);
    ASSERT_EQ(guiReBuildWJ(), 0);
    ASSERT_NE(GetWorkSolid(0), nullptr);
    const SolidExtent turned = ExtentOfSolid(GetWorkSolid(0));
    EXPECT_NEAR(turned.max.x - turned.min.x, 30, 1e-6);
    EXPECT_NEAR(turned.max.y - turned.min.y, 40, 1e-6);
    EXPECT_NEAR(turned.max.z - turned.min.z, 20, 1e-6);
}

TEST_F(WorkSetUpBuildTest, WorkFromAUserFileGetsABoxOfItsExtent) {
    tagWrkJigInterface work = BoxWork(0, 40, 30, 20, qxpos{0, 0, 0});
    ASSERT_EQ(guiSetWorkParamsWJ(0, &work), 0);
    ASSERT_EQ(guiReBuildWJ(), 0);
    const std::wstring path = (m_dir / "user.wrk").wstring();
    ASSERT_EQ(SaveStockToFile(0, path.c_str()), 0);
    const double pitch = GetStockSlot(0)->bass->dTileSize;

    // The same work read from the user's file elsewhere: its shape's sizes no longer count.
    work.param[0] = work.param[1] = work.param[4] = 5;
    work.pos[0] = 100, work.pos[1] = 10, work.pos[2] = -20;
    work.hasWrkfile = 1;
    std::wcsncpy(work.wrkfile, path.c_str(), kWorkPathLen - 1);
    ASSERT_EQ(guiSetWorkParamsWJ(0, &work), 0);
    ASSERT_EQ(guiReBuildWJ(), 0);
    ASSERT_NE(GetWorkSolid(0), nullptr);
    ExpectExtent(ExtentOfSolid(GetWorkSolid(0)), {100, 10, -20}, {140, 40, 0}, pitch + 1e-6);
}

// On a lathe in diameters the built stocks carry revolved forms; with the tolerance setting on, each
// build divides them by the chord tolerance, raised to 0.01 at least.
TEST_F(WorkSetUpBuildTest, RevolvedFormsTakeTheDivisionOfTheTolerance) {
    struct Restore {
        ~Restore() {
            GetNcMachineSettings().lathe = 0;
            GetCoordinateState().DiameterProgramming = 0;
            GetParamFields().flags[kFieldStockRevolvedForm] = 0;
            GetGuiSimSettings() = GuiSimSettings{};
        }
    } restore;
    GetNcMachineSettings().lathe = 1;
    GetCoordinateState().DiameterProgramming = 1;
    GetParamFields().flags[kFieldStockRevolvedForm] = 1;
    tagWrkJigInterface bar = BoxWork(0, 0, 0, 0, qxpos{0, 0, 0});
    bar.form = kShapeCylinder;
    bar.param[1] = 200, bar.param[5] = 30; // radius 100
    struct Case {
        int16_t on;
        double tolerance;
        double stored;  // the tolerance afterwards
        int32_t count;  // the form's division, 0: the one the stock came with
    };
    // R = 100: 0.02 gives 157 steps, 0.01 gives 222; 0.005 (314 steps) is raised to 0.01.
    for (const Case c : {Case{0, 0.02, 0.02, 0}, Case{1, 0.02, 0.02, 157}, Case{1, 0.005, 0.01, 222}}) {
        SCOPED_TRACE(c.tolerance);
        GetGuiSimSettings().specRvlTolerance = c.on;
        GetGuiSimSettings().rvlTolerance = c.tolerance;
        bar.param[5] += 1; // a changed work is built again
        ASSERT_EQ(guiSetWorkParamsWJ(0, &bar), 0);
        ASSERT_EQ(guiReBuildWJ(), 0);
        const QXLstock* stock = GetStockSlot(0);
        ASSERT_NE(stock, nullptr);
        ASSERT_NE(stock->rvl, nullptr);
        if (c.count == 0) {
            EXPECT_NE(stock->rvl->stepCount, 157);
        } else {
            EXPECT_EQ(stock->rvl->stepCount, c.count);
        }
        EXPECT_EQ(GetGuiSimSettings().rvlTolerance, c.stored);
    }
}

// Every stock the set-up leaves has the box tree the touch tests search and, with asynchronous
// subtraction, the pipeline of the queued cuts: a standard stock read back after its build, and a
// work whose file does not load, rebuilt from its shape.
TEST_F(WorkSetUpBuildTest, StocksLeftBySetUpHaveTreeAndPipeline) {
    SetTempEnvFlag(kTempEnvAsyncCutting, 1);
    auto ready = [] {
        const QXLstock* stock = GetStockSlot(0);
        return stock != nullptr && stock->bass != nullptr && stock->bass->pExt != nullptr &&
               stock->bass->pExt->pAabbTree != nullptr && stock->bass->pExt->pSubtract != nullptr;
    };
    tagWrkJigInterface work = BoxWork(0, 40, 30, 20, qxpos{0, 0, 0});
    ASSERT_EQ(guiSetWorkParamsWJ(0, &work), 0);
    ASSERT_EQ(guiReBuildWJ(), 0);
    EXPECT_TRUE(ready());

    work.hasWrkfile = 1;
    const std::wstring missing = (m_dir / "missing.wrk").wstring();
    std::wcsncpy(work.wrkfile, missing.c_str(), kWorkPathLen - 1);
    ASSERT_EQ(guiSetWorkParamsWJ(0, &work), 0);
    guiReBuildWJ();
    EXPECT_TRUE(ready());
}

// The stock hook builds a work's missing facets with circles of 36 pieces, or 180 with the start
// option of fine work facets; the set-up leaves that to it.
TEST_F(WorkSetUpBuildTest, WorkFacetsTakeTheCircleDivisionOfTheStartOption) {
    struct Restore {
        ~Restore() { GetParamFields().flags[kFieldFineWorkFacets] = 0; }
    } restore;
    auto cylinderTriangles = [](long pieces) {
        slSetPrimitiveCircleSplit(pieces);
        tagfacets* f = slCylinderFacets(40, 30);
        slResetPrimitiveCircleSplit();
        const int32_t n = f != nullptr ? f->triCount : -1;
        slDestroyFacets(f);
        return n;
    };
    ASSERT_GT(cylinderTriangles(36), 0);
    ASSERT_NE(cylinderTriangles(36), cylinderTriangles(96)); // the primitives' own division
    ASSERT_NE(cylinderTriangles(36), cylinderTriangles(180));
    tagWrkJigInterface bar = BoxWork(0, 0, 0, 0, qxpos{0, 0, 0});
    bar.form = kShapeCylinder;
    bar.param[1] = 40, bar.param[5] = 30;
    for (const bool fine : {false, true}) {
        SCOPED_TRACE(fine ? "fine" : "plain");
        GetParamFields().flags[kFieldFineWorkFacets] = fine ? 1 : 0;
        bar.pos[0] += 1; // a changed work is built again
        ASSERT_EQ(guiSetWorkParamsWJ(0, &bar), 0);
        ASSERT_EQ(guiReBuildWJ(), 0);
        const tagWrkJigItem* work = FindWorkJigItem(kKindWork, 0);
        ASSERT_NE(work, nullptr);
        ASSERT_NE(work->shape.facets, nullptr);
        EXPECT_EQ(work->shape.facets->triCount, cylinderTriangles(fine ? 180 : 36));
    }
}

// Opening a work file for a work that already has a longer one names the new file alone: nothing of
// the former path may stand behind the new one.
TEST_F(WorkSetUpBuildTest, OpeningAShorterWorkFileReplacesTheWholePath) {
    tagWrkJigInterface work = BoxWork(0, 40, 30, 20, qxpos{0, 0, -20});
    ASSERT_EQ(guiSetWorkParamsWJ(0, &work), 0);
    ASSERT_EQ(guiReBuildWJ(), 0);
    const std::wstring longer = (m_dir / "a_work_file_with_a_long_name.wrk").wstring();
    const std::wstring shorter = (m_dir / "b.wrk").wstring();
    for (const std::wstring& file : {longer, shorter})
        ASSERT_EQ(guiFileSaveWrk(0, -1, file.c_str()), 0);
    for (const std::wstring& file : {longer, shorter}) {
        ASSERT_EQ(guiFileOpenWrk(0, file.c_str()), 0);
        EXPECT_EQ(GetKernelPath(4, 0), file);
        tagWrkJigInterface record{};
        ASSERT_EQ(CopyWorkJigItemToInterface(kKindWork, FindWorkJigItem(kKindWork, 0), &record), 0);
        EXPECT_EQ(std::wstring(record.wrkfile), file);
    }
}

// A work file opened for a work that has no record yet refits the active view and the scene box takes
// its stock; opened for a work that exists, the view keeps its camera and only the scene box widens.
TEST_F(WorkSetUpBuildTest, OpeningAWorkFileWidensTheSceneAndRefitsForANewWork) {
    tagWrkJigInterface work = BoxWork(0, 40, 30, 20, qxpos{0, 0, -20});
    ASSERT_EQ(guiSetWorkParamsWJ(0, &work), 0);
    ASSERT_EQ(guiReBuildWJ(), 0);
    const std::wstring file = (m_dir / "box.wrk").wstring();
    ASSERT_EQ(guiFileSaveWrk(0, -1, file.c_str()), 0);

    const int slot = CreateKernelView(false);
    ASSERT_GE(slot, 0);
    KernelViewTable& table = GetKernelViewTable();
    const int32_t activeBefore = table.active;
    table.active = slot;
    QxViewCtx* view = GetKernelView(slot);
    const double sentinel[6] = {7, 7, 7, 8, 8, 8};
    const auto keptSentinel = [&] { return std::equal(sentinel, sentinel + 6, view->currentBox); };

    for (const int32_t id : {0, 5}) {
        SCOPED_TRACE(id);
        const bool isNew = FindWorkJigItem(kKindWork, id) == nullptr;
        std::copy(sentinel, sentinel + 6, view->currentBox);
        ClearSceneExtent();
        ASSERT_EQ(guiFileOpenWrk(id, file.c_str()), 0);
        double lo[3], hi[3];
        ASSERT_TRUE(GetSceneExtent(lo, hi));
        EXPECT_NEAR(hi[0] - lo[0], 40, 1.0);
        EXPECT_NEAR(hi[1] - lo[1], 30, 1.0);
        EXPECT_NEAR(hi[2] - lo[2], 20, 1.0);
        EXPECT_EQ(keptSentinel(), !isNew);
        if (isNew) {
            // The fit covers the scene box it was just given.
            EXPECT_GE(view->currentBox[3] - view->currentBox[0], 40);
        }
    }
    table.active = activeBefore;
    DestroyKernelView(slot);
}

// A work file that does not load is reported and leaves an existing work on the file it had, holding
// that file's stock: the build's fallback to the work's shape under a standard-stock file would
// drop the user's file from the work (and from the next project save).
TEST_F(WorkSetUpBuildTest, OpeningAWorkFileThatDoesNotLoadKeepsTheFormerFile) {
    tagWrkJigInterface work = BoxWork(0, 40, 30, 20, qxpos{0, 0, -20});
    ASSERT_EQ(guiSetWorkParamsWJ(0, &work), 0);
    tagWrkJigInterface other = BoxWork(1, 60, 50, 10, qxpos{0, 0, -10});
    ASSERT_EQ(guiSetWorkParamsWJ(0, &other), 0);
    ASSERT_EQ(guiReBuildWJ(), 0);
    // Work 0's own file holds the other box, so that its stock is told from its shape.
    const std::wstring own = (m_dir / "own.wrk").wstring();
    ASSERT_EQ(guiFileSaveWrk(1, -1, own.c_str()), 0);
    ASSERT_EQ(guiFileOpenWrk(0, own.c_str()), 0);
    ASSERT_EQ(GetKernelPath(4, 0), own);
    const double held = Volume(0);
    ASSERT_NEAR(held, 60.0 * 50 * 10, 0.02 * held);

    const std::wstring broken = WriteFile("broken.wrk", "no stock in here");
    const int before = stockslots::CountMessages(-3909);
    EXPECT_EQ(guiFileOpenWrk(0, broken.c_str()), 0);
    EXPECT_EQ(stockslots::CountMessages(-3909), before + 1);
    EXPECT_EQ(GetKernelPath(4, 0), own);
    tagWrkJigInterface record{};
    ASSERT_EQ(CopyWorkJigItemToInterface(kKindWork, FindWorkJigItem(kKindWork, 0), &record), 0);
    EXPECT_EQ(std::wstring(record.wrkfile), own);
    EXPECT_NEAR(Volume(0), held, 1e-6 * held);
}

// A rebuild of the set-ups keeps the cut of a work whose settings did not change, whether the cut
// ran on the calling thread or on the cutting pool and was collected after the block.
TEST_F(WorkSetUpBuildTest, RebuildKeepsTheCutOfAnUnchangedWork) {
    for (const bool async : {false, true}) {
        SCOPED_TRACE(async ? "asynchronous" : "synchronous");
        SetTempEnvFlag(kTempEnvAsyncCutting, async ? 1 : 0);
        MountTool("T1 FLAT 10 50 20\r\n", 1);
        tagWrkJigInterface work = BoxWork(0, 40, 30, 20, qxpos{0, 0, -20});
        work.pos[0] += async ? 1 : 0; // a changed work is built again
        ASSERT_EQ(guiSetWorkParamsWJ(0, &work), 0);
        ASSERT_EQ(guiReBuildWJ(), 0);
        const double uncut = Volume(0);
        ASSERT_GT(uncut, 0);
        using stockslots::Cut;
        Cut(-10, 15, 5, -10, 15, -5, kStockMoveCut);
        Cut(-10, 15, -5, 60, 15, -5, kStockMoveCut);
        CollectStockCutResults();
        const double cut = Volume(0);
        ASSERT_LT(cut, uncut - 500);
        ASSERT_EQ(guiReBuildWJ(), 0);
        EXPECT_NEAR(Volume(0), cut, 1e-6 * cut);
        EXPECT_EQ(guiIsModifiedStock(0), 1);
    }
}

// A work file that does not load leaves a work that was cut with its cut, whether the work stands on
// its own file or only on its standard stock: the failed load's fallbacks rebuild the stock from one
// of those files, which hold the stock as it was before the cut.
TEST_F(WorkSetUpBuildTest, OpeningAWorkFileThatDoesNotLoadKeepsTheCut) {
    for (const bool ownFile : {false, true}) {
        SCOPED_TRACE(ownFile ? "own work file" : "standard stock only");
        MountTool("T1 FLAT 10 50 20\r\n", 1);
        tagWrkJigInterface work = BoxWork(0, 40, 30, 20, qxpos{0, 0, -20});
        work.pos[0] += ownFile ? 1 : 0; // a changed work is built again
        ASSERT_EQ(guiSetWorkParamsWJ(0, &work), 0);
        ASSERT_EQ(guiReBuildWJ(), 0);
        if (ownFile) {
            const std::wstring own = (m_dir / "own.wrk").wstring();
            ASSERT_EQ(guiFileSaveWrk(0, -1, own.c_str()), 0);
            ASSERT_EQ(guiFileOpenWrk(0, own.c_str()), 0);
        }
        const std::wstring former = GetKernelPath(4, 0);
        ASSERT_EQ(guiCheckStdWrk(former.c_str()), ownFile ? 0 : 1);
        const double uncut = Volume(0);
        using stockslots::Cut;
        Cut(-10, 15, 5, -10, 15, -5, kStockMoveCut);
        Cut(-10, 15, -5, 60, 15, -5, kStockMoveCut);
        CollectStockCutResults();
        const double cut = Volume(0);
        ASSERT_LT(cut, uncut - 500);

        const std::wstring broken = WriteFile("broken.wrk", "no stock in here");
        const int before = stockslots::CountMessages(-3909);
        EXPECT_EQ(guiFileOpenWrk(0, broken.c_str()), 0);
        EXPECT_EQ(stockslots::CountMessages(-3909), before + 1);
        EXPECT_EQ(GetKernelPath(4, 0), former);
        EXPECT_NEAR(Volume(0), cut, 1e-6 * cut);
        EXPECT_EQ(guiIsModifiedStock(0), 1);
    }
}
