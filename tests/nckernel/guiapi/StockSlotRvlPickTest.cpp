// Picking a turning stock's revolved form through the work layer's pick hooks: the shaded form hit by
// the pick ray (the nearest element, not the first in the profile), and an element of its contour
// picked by name, with the side of the turning axis it was picked on, read back through the pick
// exports.
#include "StockSlotFixture.h"

#include "cutsolid/slrevolved.h"
#include "cutsolid/slview.h"
#include "nckernel/GuiPick.h"
#include "nckernel/guiapi/GuiViewLayers.h"
#include "nckernel/guiapi/SectionDisplay.h"
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/workactions/MachineModelMotion.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "nckernel/coords/PickServices.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/guiapi/StockSlotRvlPick.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/support/OffscreenKernelView.h"
#include "nckernel/views/PickDetail.h"
#include "nckernel/views/ViewOverlay.h"

#include <cmath>
#include <memory>
#include <vector>

using namespace stockslots;

namespace {

constexpr int32_t kRvlShaded = 0x100;
constexpr int32_t kRvlLines = 0x1;
constexpr long kRvlPickPass = 0x10000;

// A cap over a narrower neck over a wide foot, turned about Z, in (radius, z):
// (0,-40) (30,-40) (30,-30) (16,-30) (16,-10) (30,-10) (30,0) (0,0). The foot's top face (element 3)
// faces the viewer from above but lies under the cap (element 7). Element n is cut by the block at
// text position 100 n.
const qxpos kCapProfile[] = {{0, 0, -40},  {30, 0, -40}, {30, 0, -30}, {16, 0, -30},
                             {16, 0, -10}, {30, 0, -10}, {30, 0, 0},   {0, 0, 0}};

tagRvls* CapForm() {
    tagRvls* rvl = slCreateRvl();
    const int n = static_cast<int>(std::size(kCapProfile));
    for (int i = 0; i < n; ++i)
        slPutRvlForm(&rvl->forms, RVL_LINE, kCapProfile[i], kCapProfile[(i + 1) % n], qxpos{0, 0, 0}, 0,
                     100 * (i + 1), tagRvlAux{}, 1);
    return rvl;
}

class RvlStockPick : public StockSlotTest, protected OffscreenKernelView {
protected:
    QXLstock* stock = nullptr;

    void SetUp() override {
        StockSlotTest::SetUp();
        if (HasFatalFailure()) return;
        OpenView();
        if (!surface || HasFatalFailure()) return;
        // The picks go to the revolved form: the dexel model under it may be the coarsest.
        ASSERT_EQ(BuildBox(0, 20, 20, 10, 1), 0);
        stock = GetStockSlot(0);
        ASSERT_NE(stock, nullptr);
        qxlDestroyStockRvl(stock);
        stock->rvl = CapForm();
        ASSERT_EQ(slCountRvlForm(stock->rvl), 8);
        view->rvlStockDisplay = 1;
        ResetPickState();
        GetPickedRvlForm() = PickedRvlForm{};
    }
    void TearDown() override {
        KernelPickState& s = GetKernelPickState();
        while (s.candidates) {
            PickRecord* next = s.candidates->next;
            FreePickRecord(s.candidates);
            s.candidates = next;
        }
        FreePickList();
        CloseView();
        StockSlotTest::TearDown();
    }
    // Plan (looking down Z) or front (looking along Y, the profile's plane facing the viewer).
    void LookFrom(int posture, int32_t displayMode) {
        view->posture = posture;
        ASSERT_EQ(ResetViewTransform(view), 0);
        UseCentredBox();
        view->displayMode = displayMode;
    }
    // The window pixel of a model point, y from the top.
    void PickAt(const qxpos& p) {
        ASSERT_EQ(SetViewProjection(view, 0x111), 0);
        const ViewWindowPoint w = ProjectToWindow2(view, p);
        view->pickPoint[0] = static_cast<int32_t>(std::lround(w.x));
        view->pickPoint[1] = static_cast<int32_t>(std::lround(w.y));
    }
    // One pass of the work layer as the view drawing runs it; the result of the pick end.
    int PickPass() {
        EXPECT_EQ(SetViewProjection(view, 0x111), 0);
        const int begin = BeginWorkLayerPick(view);
        if (begin != 0) return 100 + begin;
        const KernelStockHooks& hooks = GetKernelStockHooks();
        const DrawStockHookFn draw = (view->displayMode & kRvlShaded) ? hooks.drawSlot : hooks.drawContour;
        EXPECT_EQ(draw(0, view, kRvlPickPass), 0);
        return EndWorkLayerPick(view);
    }
    static const PickRecord* OnlyCandidate() {
        const PickRecord* c = GetKernelPickState().candidates;
        return c != nullptr && c->next == nullptr ? c : nullptr;
    }
};

TEST_F(RvlStockPick, TheShadedFormGivesTheNearestElementItsSlotAndBlock) {
    LookFrom(0, kRvlShaded);
    struct Case {
        const char* what;
        qxpos at;
        qxpos offset;
        double topZ; // of the face hit
        int element; // of the profile, from 1
    };
    const Case cases[] = {
        {"the cap's top over the foot's top", {23, 0, 0}, {0, 0, 0}, 0.0, 7},
        {"the cap's top near the axis", {5, 5, 0}, {0, 0, 0}, 0.0, 7},
        {"the stock moved by its setting position", {-20, 12, 5}, {0, 0, 5}, 5.0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stock->settingPos = c.offset;
        PickAt(c.at);
        ASSERT_EQ(PickPass(), 1);
        const PickedRvlForm& picked = GetPickedRvlForm();
        ASSERT_TRUE(picked.valid);
        EXPECT_EQ(picked.slot, 0);
        EXPECT_EQ(picked.programPosition, 100 * c.element);
        EXPECT_EQ(picked.form.start.z, kCapProfile[c.element - 1].z);
        const PickRecord* r = OnlyCandidate();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->kind, 128);
        EXPECT_EQ(r->objectIndex, 0);
        EXPECT_EQ(r->blockText, 100 * c.element);
        EXPECT_NEAR(r->point.z, c.topZ, 1e-6);
        EXPECT_NEAR(r->point.x, c.at.x, 1.5);
        EXPECT_NEAR(r->point.y, c.at.y, 1.5);
        EXPECT_GT(r->normal.z, 0.99);
        EXPECT_LT(r->depth, 1.0) << "the candidate competes by its depth";
        ASSERT_EQ(AcceptPickCandidate(false), 1);
        ASSERT_EQ(GetKernelPickState().count, 1);
        EXPECT_EQ(GetKernelPickState().records->kind, 128);
        FreePickList();
    }
    stock->settingPos = {0, 0, 0};

    // Beside the stock, or with another work shown, nothing is picked and no candidate is left.
    PickAt({50, 50, 0});
    EXPECT_EQ(PickPass(), 0);
    EXPECT_EQ(GetKernelPickState().candidates, nullptr);
    view->shownWork = 3;
    PickAt({23, 0, 0});
    EXPECT_EQ(PickPass(), 0);
    EXPECT_EQ(GetKernelPickState().candidates, nullptr);
}

TEST_F(RvlStockPick, TheViewSectionCutsThePickRay) {
    LookFrom(0, kRvlShaded);
    struct Case {
        const char* what;
        int16_t stockSection, clipSection;
        int element;
        double z;
    };
    // Z code 58 at z -5 keeps what lies below: the cap's top is cut away, its underside faces away
    // from the viewer, and the foot's top under it is what the ray meets.
    const Case cases[] = {
        {"the views clipped", 0, 1, 3, -30.0},
        {"only the stock sectioned", 1, 0, 7, 0.0},
        {"no section", 0, 0, 7, 0.0},
    };
    struct Restore {
        ~Restore() {
            GetSectionDisplaySettings() = SectionDisplaySettings{};
            RebuildSectionState();
        }
    } restore;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SectionDisplaySettings& section = GetSectionDisplaySettings();
        section.stockSection = c.stockSection;
        section.clipSection = c.clipSection;
        section.axisCode = 58;
        section.point = {0, 0, -5};
        RebuildSectionState();
        PickAt({23, 0, 0});
        ASSERT_EQ(PickPass(), 1);
        EXPECT_EQ(GetPickedRvlForm().programPosition, 100 * c.element);
        ASSERT_NE(OnlyCandidate(), nullptr);
        EXPECT_NEAR(OnlyCandidate()->point.z, c.z, 1e-6);
        FreePickRecord(GetKernelPickState().candidates);
        GetKernelPickState().candidates = nullptr;
    }
}

TEST_F(RvlStockPick, TheDexelDisplayDoesNotPickTheForm) {
    LookFrom(0, kRvlShaded);
    view->rvlStockDisplay = 0;
    PickAt({23, 0, 0});
    PickPass();
    EXPECT_FALSE(GetPickedRvlForm().valid);
    for (const PickRecord* c = GetKernelPickState().candidates; c != nullptr; c = c->next)
        EXPECT_NE(c->kind, 128);
}

TEST_F(RvlStockPick, AContourElementIsPickedOnItsSideOfTheAxis) {
    LookFrom(1, kRvlLines);
    struct Case {
        const char* what;
        qxpos at;    // where the pick is made
        bool mirror; // the element's mirror image about the axis
        int element;
        qxpos offset;
    };
    const Case cases[] = {
        {"the neck", {16, 0, -20}, false, 4, {0, 0, 0}},
        {"the neck's mirror image", {-16, 0, -20}, true, 4, {0, 0, 0}},
        {"the cap's rim", {30, 0, -5}, false, 6, {0, 0, 0}},
        {"the foot's mirror image, moved", {-30 + 4, 0, -35 + 2}, true, 2, {4, 0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stock->settingPos = c.offset;
        PickAt(c.at);
        ASSERT_EQ(PickPass(), 1);
        const PickRecord* r = OnlyCandidate();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->kind, 0x10008);
        EXPECT_EQ(r->objectIndex, 0);
        EXPECT_EQ(r->blockText, 100 * c.element);
        EXPECT_EQ(r->lineNumber, 0);
        const qxpos& a = kCapProfile[c.element - 1];
        const qxpos& b = kCapProfile[c.element % 8];
        const double sx = c.mirror ? -1.0 : 1.0;
        const qxpos S{c.offset.x + sx * a.x, c.offset.y + a.y, c.offset.z + a.z};
        const qxpos E{c.offset.x + sx * b.x, c.offset.y + b.y, c.offset.z + b.z};
        EXPECT_NEAR(r->segmentStart.x, S.x, 1e-9);
        EXPECT_NEAR(r->segmentStart.z, S.z, 1e-9);
        EXPECT_NEAR(r->segmentEnd.x, E.x, 1e-9);
        EXPECT_NEAR(r->segmentEnd.z, E.z, 1e-9);
        EXPECT_NEAR(r->length, std::hypot(E.x - S.x, E.z - S.z), 1e-9);
        EXPECT_EQ(r->radius, 0.0);
        ASSERT_EQ(r->count, 2);
        ASSERT_EQ(r->points.size(), 6u);
        EXPECT_EQ(r->points[0], S.x);
        EXPECT_EQ(r->points[5], E.z);
        // The point on the element under the cursor.
        EXPECT_NEAR(r->point.x, c.at.x, 1.5);
        EXPECT_NEAR(r->point.z, c.at.z, 1.5);
        EXPECT_LT(r->depth, 1.0);
        EXPECT_EQ(GetPickedRvlForm().programPosition, 100 * c.element);
        FreePickList();
        ASSERT_EQ(AcceptPickCandidate(false), 1);
    }
    stock->settingPos = {0, 0, 0};

    // The pick pane reads the element: its kind, the slot, the pick point, both ends and its length,
    // and the block that cut it.
    auto pack = std::make_unique<tagGUIPackParams>();
    ASSERT_EQ(guiGetPickElm(0, pack.get()), 0);
    EXPECT_EQ(pack->lValue[8], 0x10008);
    EXPECT_EQ(pack->lValue[9], 0);
    EXPECT_NEAR(pack->dValueEx[3], -30 + 4, 1e-6) << "start in work coordinates";
    EXPECT_NEAR(pack->dValueEx[6], -30 + 4, 1e-6) << "end";
    EXPECT_NEAR(pack->dValueEx[8], -30 + 2, 1e-6);
    EXPECT_NEAR(pack->dValue[0], 10.0, 1e-9) << "length";
    long number = -5;
    EXPECT_EQ(guiGetPickedObj(&number), GetNcTextBuffer().Data() + 200);
    EXPECT_EQ(number, 0);

    // Nothing under the cursor, or a pick in the outline of the dexel display: no candidate.
    FreePickList();
    PickAt({50, 0, 50});
    EXPECT_EQ(PickPass(), 0);
    EXPECT_EQ(GetKernelPickState().candidates, nullptr);
    view->rvlStockDisplay = 0;
    EXPECT_EQ(PickPass(), 101) << "the layer is left out";
}

TEST_F(RvlStockPick, ContourPickOfAStockWithoutItsForm) {
    LookFrom(1, kRvlLines);
    PickAt({16, 0, -20});
    ASSERT_EQ(SetViewProjection(view, 0x111), 0);
    ASSERT_EQ(BeginWorkLayerPick(view), 0);
    GetKernelStockHooks().drawContour(0, view, kRvlPickPass);
    // The form goes between the drawing and the end of the pick.
    tagRvls* form = stock->rvl;
    stock->rvl = nullptr;
    EXPECT_EQ(EndWorkLayerPick(view), -1);
    EXPECT_EQ(GetKernelPickState().candidates, nullptr);
    stock->rvl = form;
}

TEST_F(RvlStockPick, CandidateOfEachElementKind) {
    LookFrom(1, kRvlLines);
    tagRvls* rvl = slCreateRvl();
    // A quarter arc about (0,0,-10) of radius 10 from (10,0,-10) to (0,0,0), and a line.
    tagRvlForms* arc = slGetRvlFormHeap();
    tagRvlForms* line = slGetRvlFormHeap();
    tagRvlForms* other = slGetRvlFormHeap();
    arc->next = line;
    line->next = other;
    other->next = nullptr;
    *arc = tagRvlForms{line, {10, 0, -10}, {0, 0, 0},   {},          {},   0, 0, 55,
                       {},   nullptr,      RVL_ARC_CCW, {0, 0, -10}, 10.0, 0, 1};
    *line =
        tagRvlForms{other, {0, 0, -40}, {20, 0, -40}, {}, {}, 0, 0, 0, {}, nullptr, RVL_LINE, {}, 0.0, 0, 2};
    *other = tagRvlForms{nullptr, {0, 0, 0}, {5, 0, 0}, {}, {}, 0, 0, 9, {}, nullptr, 7, {}, 0.0, 0, 3};
    rvl->forms = arc;
    ASSERT_EQ(SetViewProjection(view, 0x111), 0);

    struct Case {
        const char* what;
        long id, side;
        qxpos cursor;
        long made;
        int32_t kind;
        qxpos S, E, centre;
        double radius;
        int64_t block;
    };
    const Case cases[] = {
        {"arc", 1, 1, {5, 0, -5}, 1, 0x20008, {10, 0, -10}, {0, 0, 0}, {0, 0, -10}, 10.0, 55},
        {"arc mirrored", 1, 0, {-5, 0, -5}, 1, 0x20008, {-10, 0, -10}, {0, 0, 0}, {0, 0, -10}, 10.0, 55},
        {"line never cut", 2, 1, {10, 0, -40}, 1, 0x10008, {0, 0, -40}, {20, 0, -40}, {0, 0, 0}, 0.0, -1},
        {"no such element", 9, 1, {10, 0, -40}, 0, 0, {}, {}, {}, 0.0, 4242},
        {"another kind", 3, 1, {2, 0, 0}, 0, 0, {}, {}, {}, 0.0, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GetPickedElementRecord().textPosition = 4242;
        PickAt(c.cursor);
        EXPECT_EQ(AddRvlFormPickCandidate(view, rvl, 6, c.id, c.side, {0, 0, 0}), c.made);
        EXPECT_EQ(GetPickedElementRecord().textPosition, c.block);
        const PickRecord* r = OnlyCandidate();
        if (c.made == 0) {
            EXPECT_EQ(r, nullptr);
            continue;
        }
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->kind, c.kind);
        EXPECT_EQ(r->objectIndex, 6);
        EXPECT_EQ(r->blockText, c.block);
        EXPECT_NEAR(r->segmentStart.x, c.S.x, 1e-9);
        EXPECT_NEAR(r->segmentEnd.x, c.E.x, 1e-9);
        EXPECT_NEAR(r->segmentEnd.z, c.E.z, 1e-9);
        EXPECT_NEAR(r->centre.x, c.centre.x, 1e-9);
        EXPECT_NEAR(r->centre.z, c.centre.z, 1e-9);
        EXPECT_EQ(r->radius, c.radius);
        EXPECT_NEAR(r->length, std::hypot(c.E.x - c.S.x, c.E.z - c.S.z), 1e-9);
        FreePickRecord(GetKernelPickState().candidates);
        GetKernelPickState().candidates = nullptr;
    }

    // A cursor past the line's end picks that end, not its start; a shaded view makes no candidate.
    PickAt({35, 0, -40});
    ASSERT_EQ(AddRvlFormPickCandidate(view, rvl, 6, 2, 1, {0, 0, 0}), 1);
    ASSERT_NE(OnlyCandidate(), nullptr);
    EXPECT_NEAR(OnlyCandidate()->point.x, 20.0, 1e-6);
    FreePickRecord(GetKernelPickState().candidates);
    GetKernelPickState().candidates = nullptr;
    view->displayMode = kRvlShaded;
    EXPECT_EQ(AddRvlFormPickCandidate(view, rvl, 6, 2, 1, {0, 0, 0}), 0);
    EXPECT_EQ(GetKernelPickState().candidates, nullptr);
    slDestroyRvl(rvl);
}

// The whole pick of a main view: the export runs the work layer, whose contour hook names the elements
// of the stock of the work shown, and the candidate becomes the picked element the pick pane reads.
TEST_F(RvlStockPick, APickInTheMainViewTakesTheContourElement) {
    LookFrom(1, kRvlLines);
    int index = -1;
    for (int i = 0; i < kKernelViewSlots; ++i)
        if (GetKernelView(i) == view) index = i;
    ASSERT_GE(index, 0);
    InstallViewLayers();
    const int32_t savedRedraws = GetMachineAnimationState().redrawCounter;
    GetMachineAnimationState().redrawCounter = 1;
    view->slView = slCreateView();
    ASSERT_NE(view->slView, nullptr);
    ASSERT_EQ(slBuildView(view->slView, surface, nullptr), 0);
    GetNcChannelTable().records[0].pathListIndex = 1;
    ASSERT_EQ(CreateWorkJigList(1), 0);
    auto* work = new tagWrkJigItem;
    work->id = 0; // the work of stock slot 0
    GetWorkJigList(1)->works = work;

    ASSERT_EQ(guiInitPickQxView(0x10000), 0);
    PickAt({16, 0, -20});
    const long x = view->pickPoint[0], y = view->pickPoint[1];
    EXPECT_EQ(guiPickQxView(index, 0x10000, x, y), 1);
    const KernelPickState& s = GetKernelPickState();
    ASSERT_EQ(s.count, 1);
    EXPECT_EQ(s.records->kind, 0x10008);
    EXPECT_EQ(s.records->blockText, 400) << "the neck";
    EXPECT_NEAR(s.records->segmentStart.x, 16.0, 1e-9);
    EXPECT_NEAR(s.records->segmentEnd.z, -10.0, 1e-9);
    long number = -1;
    EXPECT_EQ(guiGetPickedObj(&number), GetNcTextBuffer().Data() + 400);

    // Another work shown: the stock is not drawn, nothing is picked.
    view->shownWork = 5;
    EXPECT_EQ(guiPickQxView(index, 0x10000, x, y), 0);
    EXPECT_EQ(s.count, 0);

    guiTermPickQxView();
    FreeWorkJigList(1);
    GetNcChannelTable().records[0].pathListIndex = 0;
    view->slView = slDestroyView(view->slView);
    ASSERT_TRUE(platform::GlMakeCurrent(context));
    FreeViewLayers();
    GetMachineAnimationState().redrawCounter = savedRedraws;
}

} // namespace
