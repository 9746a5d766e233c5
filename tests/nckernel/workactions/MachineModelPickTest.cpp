// Picking machine-model components in a kernel view on an offscreen GL context: the pick ray against
// each shown component at its place, the nearest naming a pick of kind 0x40.
#include "../guiapi/BoxStock.h"

#include "cutsolid/slbass.h"
#include "cutsolid/slbrep.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slrevolved.h"
#include "cutsolid/slview.h"
#include "cutsolid/stock/bassext.h"
#include "machmodel/machmodel.h"
#include "nckernel/coords/PickServices.h"
#include "nckernel/coords/ViewFit.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/GuiViewLayers.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/PickDetail.h"
#include "nckernel/views/ViewCamera.h"
#include "nckernel/views/ViewDraw.h"
#include "nckernel/views/ViewPick.h"
#include "nckernel/workactions/MachineModel.h"
#include "nckernel/workactions/MachineModelView.h"
#include "platform/GlSurface.h"
#include "toolform/toolstock.h"

#include "nckernel/support/NcKernelTestSupport.h"

#include <cwchar>

namespace {

// Box 1 (20 x 20 x 10) left, box 2 right, and box 3 standing on box 1; box 3 comes first in the
// file, so the farther box 1 is tested after it.
const char* kPickModel = "MSFVER 2.0\n"
                         "COMP_START\nCOMP_ID 3\nPARENT_ID ROOT\nCOMP_NAME top\nCOMP_PRIMTYPE BOX 6 6 6\n"
                         "COMP_OFFSET -20 0 20\nCOMP_END\n"
                         "COMP_START\nCOMP_ID 1\nPARENT_ID ROOT\nCOMP_NAME left\nCOMP_PRIMTYPE BOX 20 20 10\n"
                         "COMP_OFFSET -20 0 0\nCOMP_COLOR 1 0 0\nCOMP_END\n"
                         "COMP_START\nCOMP_ID 2\nPARENT_ID ROOT\nCOMP_NAME right\nCOMP_PRIMTYPE BOX 20 20 10\n"
                         "COMP_OFFSET 20 0 0\nCOMP_COLOR 0 0 1\nCOMP_SETPOINT WORK 0 0 0 10\nCOMP_END\n";

class MachineModelPick : public NcKernelTest {
protected:
    platform::GlSurface* surface = nullptr;
    platform::GlContext* context = nullptr;
    QxViewCtx* view = nullptr;
    uint32_t keptEdition = 0;

    void SetUp() override {
        NcKernelTest::SetUp();
        surface = platform::GlCreateOffscreenSurface(100, 100);
        if (!surface) GTEST_SKIP() << "no offscreen GL available";
        context = platform::GlCreateContext(surface);
        ASSERT_NE(context, nullptr);
        ASSERT_TRUE(platform::GlMakeCurrent(context));
        ASSERT_GE(LoadMachineModel(WriteFile("pick.msfx", kPickModel).c_str()), 0);
        keptEdition = GetNcKernelSettings().productMode;
        GetNcKernelSettings().productMode = kEditionVorn;
        InstallViewLayers();
        DestroyAllKernelViews();
        SetViewSceneSource(ViewSceneSource{});
        view = GetKernelView(CreateKernelView(false));
        view->displayMode = kViewMachineModel;
        view->slView = slCreateView(); // the model draws into the current context
        SetViewSize(view, 100, 100);
        ASSERT_EQ(ResetViewTransform(view), 0);
        ASSERT_EQ(SetViewProjection(view, 0x111), 0);
    }
    void TearDown() override {
        if (surface) {
            FreePickList();
            if (view) view->slView = slDestroyView(view->slView);
            DestroyAllKernelViews();
            GetNcKernelSettings().productMode = keptEdition;
            InstallViewLayers();
            UnloadMachineModel();
            platform::GlDeleteContext(context);
            platform::GlDestroySurface(surface);
        }
        NcKernelTest::TearDown();
    }
    // The window point (y from the top) where a point of the top of a component's box appears: at
    // the fraction f of its width and depth.
    void AimAt(long id, double f = 0.5) {
        tagVmComponents c{};
        ASSERT_EQ(vmlGetVmComp(GetKernelMachineModel().slot, id, &c), 0);
        const qxpos top{c.worldBox.xmin + f * (c.worldBox.xmax - c.worldBox.xmin),
                        c.worldBox.ymin + f * (c.worldBox.ymax - c.worldBox.ymin), c.worldBox.zmax};
        const qxpos w = slGetGLScreenPoint3f(top);
        view->pickPoint[0] = static_cast<int32_t>(w.x);
        view->pickPoint[1] = 100 - static_cast<int32_t>(w.y);
    }
};

TEST_F(MachineModelPick, TheNearestComponentUnderThePointerIsPickedThroughTheLayerWalk) {
    const struct {
        long aim;
        double at;
        long picked;
        const wchar_t* name;
    } cases[] = {
        {3, 0.5, 3, L"top"}, // above the left box: the nearer one
        {1, 0.9, 1, L"left"}, // beside the top box
        {2, 0.5, 2, L"right"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.aim);
        FreePickList();
        AimAt(c.aim, c.at);
        EXPECT_EQ(DrawViewScene(view, 0x10000), 1);
        const KernelPickState& picks = GetKernelPickState();
        ASSERT_NE(picks.last, nullptr);
        EXPECT_EQ(picks.last->kind, 0x40);
        EXPECT_EQ(picks.last->objectIndex, c.picked);
        EXPECT_STREQ(picks.last->text, c.name);
        EXPECT_LT(picks.last->depth, 1.0);
    }
    // Between the boxes nothing is hit.
    FreePickList();
    view->pickPoint[0] = 50;
    view->pickPoint[1] = 2;
    EXPECT_EQ(DrawViewScene(view, 0x10000), 0);
    EXPECT_EQ(GetKernelPickState().last, nullptr);
}

TEST_F(MachineModelPick, ThePickHooksNeedAViewAndTheLayersCarryThem) {
    EXPECT_EQ(BeginMachineModelPick(nullptr), -1);
    EXPECT_EQ(EndMachineModelPick(nullptr), -1);
    // An end without its begin keeps no hit.
    AimAt(2);
    EXPECT_EQ(EndMachineModelPick(view), 0);
    const ViewLayerTable table = GetMainViewLayers();
    ASSERT_GE(table.count, 3);
    const ViewLayerEntry& model = table.entries[2];
    EXPECT_EQ(model.pickBegin, BeginMachineModelPick);
    EXPECT_EQ(model.pickEnd, EndMachineModelPick);
    ASSERT_EQ(model.passTest, MachineModelPassOrder);
    view->modelOptions[0] = 1;
    EXPECT_EQ(model.passTest(view), 1) << "a shaded model goes to the first sweep";
    view->modelOptions[0] = 0;
    EXPECT_EQ(model.passTest(view), 0);
    InstallOstrelViewLayers();
    ASSERT_EQ(GetMainViewLayers().count, 1);
    EXPECT_EQ(GetMainViewLayers().entries[0].pickEnd, EndMachineModelPick);
}

TEST_F(MachineModelPick, RevolvedAndBrepComponentsAreHitAsFacets) {
    const long slot = GetKernelMachineModel().slot;
    for (const int32_t kind : {3, 4}) {
        SCOPED_TRACE(kind);
        tagRvls* rvl = nullptr;
        tagBreps* brep = nullptr;
        tagSpecCompInterfaces record{};
        if (kind == 3) {
            rvl = slCreateRvl();
            ASSERT_EQ(slCylinderRvl(rvl, 8, 6), 0);
            record.rvl = rvl;
        } else {
            SLfacet* mesh = slCreateFacet();
            ASSERT_EQ(slBuildFacetBox(mesh, 8, 8, 6, 1, {0, 0, 3}), 0);
            brep = slCreateBrep();
            ASSERT_EQ(slCnvFacetToBrep(brep, mesh), 0);
            slDestroyFacet(mesh);
            record.brep = brep;
        }
        record.shapeKind = kind;
        record.setSpecKind = VM_SETSPEC_WORK;
        record.specId = static_cast<uint32_t>(VM_SETSPEC_WORK) | 0x10u;
        std::wcscpy(record.name, L"held");
        record.show = 1;
        ASSERT_EQ(vmlAttachSpecComponet(slot, &record), 0);
        const long id = vmlGetSpecCompID(slot, record.specId);
        ASSERT_GT(id, 0);
        // Straight down onto the middle of the held part, which stands on the right box.
        qxpos at{};
        ASSERT_EQ(vmlGetVmCompGravPos(slot, id, &at, nullptr), 0);
        const qxpos w = slGetGLScreenPoint3f(qxpos{at.x, at.y, at.z + 100});
        view->pickPoint[0] = static_cast<int32_t>(w.x);
        view->pickPoint[1] = 100 - static_cast<int32_t>(w.y);
        FreePickList();
        EXPECT_EQ(DrawViewScene(view, 0x10000), 1);
        const KernelPickState& picks = GetKernelPickState();
        ASSERT_NE(picks.last, nullptr);
        EXPECT_EQ(picks.last->objectIndex, id);
        EXPECT_STREQ(picks.last->text, L"held");
        EXPECT_EQ(vmlDettachSpecComponet(slot, record.specId), 0);
        slDestroyRvl(rvl);
        slDestroyBrep(brep);
    }
}

// A work's dexel stock carried by the model is picked where the model draws it: standing on the right
// box at the work point, the stock is hit on its top there (not where the stock lies in its own
// frame), nearer than the box under it; beside the stock the box is hit. The pick needs no frame drawn
// before it: right after the set-up it hits the stock as it does after a shaded frame.
TEST_F(MachineModelPick, AStockOnTheModelIsHitAtItsPlace) {
    InstallKernelStockHooks(kEditionVorn);
    slBassThreadPoolInit(1);
    ASSERT_EQ(stockslots::BuildBoxAt(0, {-4, -4, 0}, 8, 8, 6, 5), 0);
    const long slot = GetKernelMachineModel().slot;
    tagSpecCompInterfaces record{};
    record.stock = GetStockSlot(0)->bass;
    record.shapeKind = 2;
    record.setSpecKind = VM_SETSPEC_WORK;
    record.specId = 0x80000000u;
    std::wcscpy(record.name, L"stock");
    record.show = 1;
    ASSERT_EQ(vmlAttachSpecComponet(slot, &record), 0);
    const long id = vmlGetSpecCompID(slot, record.specId);
    ASSERT_GT(id, 0);
    tagVmComponents c{};
    ASSERT_EQ(vmlGetVmComp(slot, id, &c), 0);
    const struct {
        double x, y; // aimed at, from above
        long picked;
    } cases[] = {
        {0.5 * (c.worldBox.xmin + c.worldBox.xmax), 0.5 * (c.worldBox.ymin + c.worldBox.ymax), id},
        {c.worldBox.xmax + 3, 0.5 * (c.worldBox.ymin + c.worldBox.ymax), 2},
    };
    for (const bool drawn : {false, true}) {
        if (drawn) {
            view->modelOptions[0] = 1; // shaded
            EXPECT_EQ(DrawViewScene(view, 0x80000000u), 0);
        }
        for (const auto& k : cases) {
            SCOPED_TRACE(k.picked);
            SCOPED_TRACE(drawn ? "after a frame" : "before any frame");
            const qxpos w = slGetGLScreenPoint3f(qxpos{k.x, k.y, c.worldBox.zmax + 100});
            view->pickPoint[0] = static_cast<int32_t>(w.x);
            view->pickPoint[1] = 100 - static_cast<int32_t>(w.y);
            FreePickList();
            EXPECT_EQ(DrawViewScene(view, 0x10000), 1);
            const KernelPickState& picks = GetKernelPickState();
            ASSERT_NE(picks.last, nullptr);
            EXPECT_EQ(picks.last->objectIndex, k.picked);
            // The hit served this pick: no later pick or erase on the stock takes its tile.
            EXPECT_EQ(GetStockSlot(0)->bass->pExt->bPickHit, 0);
            if (k.picked != id) continue;
            EXPECT_STREQ(picks.last->text, L"stock");
            EXPECT_NEAR(picks.last->point.z, c.worldBox.zmax, 0.5);
            EXPECT_GE(picks.last->point.x, c.worldBox.xmin - 0.5);
            EXPECT_LE(picks.last->point.x, c.worldBox.xmax + 0.5);
            EXPECT_GT(picks.last->normal.z, 0.9);
        }
    }
    EXPECT_EQ(vmlDettachSpecComponet(slot, record.specId), 0);
    FreeStockSlots();
}

} // namespace
