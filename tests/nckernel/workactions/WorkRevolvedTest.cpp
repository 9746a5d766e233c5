// Revolved forms of set-up items: a shape's revolved solid, the jaw profiles and bodies, and chucks
// built with their jaws in their clamping state.
#include "cutsolid/slfacets.h"
#include "cutsolid/slrevolved.h"
#include "cutsolid/sltypes.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/guiapi/StockSlotWorkSolids.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/motion/MachineHandlers.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "nckernel/workactions/WorkModels.h"
#include "nckernel/workactions/WorkRevolved.h"
#include "toolform/toolstock.h"

#include "nckernel/support/NcKernelTestSupport.h"

#include <algorithm>
#include <cwchar>
#include <utility>
#include <cmath>
#include <string>
#include <vector>

namespace {

// One corner of an expected jaw profile: u runs along the chuck's axis, v is the distance from it.
// It takes the values straight from the tables below, without building kernel points.
struct Pt {
    double u, v;
};

// Corners are compared index by index, so the walking order and the starting corner count as well
// as the shape. A size mismatch returns before any indexing, but only from this helper: the
// calling test runs on.
void ExpectPoints(const std::vector<tagfposuv>& got, const std::vector<Pt>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].u, want[i].u, 1e-9) << i;
        EXPECT_NEAR(got[i].v, want[i].v, 1e-9) << i;
    }
}

// Sample jaw whose values tell the parameters apart in a result. For the outer form the stroke 5
// comes off each radius: 30 - 5 = 25 for the inner edge, 50 - 5 = 45 for the step, and 45 + 10 =
// 55 for the top. Along the axis, 40 is the full length and 15 the length of the raised part.
tagWrkJigShape Jaw(int32_t form) {
    tagWrkJigShape s;
    s.form = form;
    s.param[0] = 20; // width
    s.param[1] = 10;
    s.param[2] = 30;
    s.param[3] = 50;
    s.param[4] = 5; // clamping stroke
    s.param[5] = 40;
    s.param[6] = 15;
    return s;
}

// Largest distance of a vertex from the Z axis.
double MaxRadius(const tagfacets* f) {
    double r = 0;
    // blockSizes counts coordinates, not vertices: each vertex is three values in a row, x, y, z.
    // The test on i + 2 keeps an incomplete last triple from being read.
    for (int32_t b = 0; b < f->blockCount; ++b)
        for (int32_t i = 0; i + 2 < f->blockSizes[b]; i += 3)
            r = std::max(r, std::hypot(f->vtxBlocks[b][i], f->vtxBlocks[b][i + 1]));
    return r;
}

TEST(WorkRevolved, JawProfilesFlatAndRevolved) {
    // A flat jaw top at height 55 reaches furthest from the axis at its side edges, sqrt(55^2 +
    // 10^2) = 55.9. The revolved profile has to use that radius to enclose the jaw. Only the top
    // edge is raised so: the tables keep 45 for the inner edge and for the step.
    const double corner = std::sqrt(55.0 * 55.0 + 10.0 * 10.0); // radius 55 at half the width 20
    const tagWrkJigShape block = [] {
        tagWrkJigShape s = Jaw(kShapeJawBlock);
        s.param[2] = 50; // radial start 50 - 5, height 10
        return s;
    }();
    struct Case {
        const char* name;
        tagWrkJigShape shape;
        bool revolved;
        std::vector<Pt> want;
    } cases[] = {
        {"block", block, false, {{0, 45}, {40, 45}, {40, 55}, {0, 55}}},
        {"block revolved", block, true, {{0, 45}, {40, 45}, {40, corner}, {0, corner}}},
        {"outer", Jaw(kShapeJawOuter), false, {{0, 25}, {40, 25}, {40, 45}, {15, 45}, {15, 55}, {0, 55}}},
        {"outer revolved", Jaw(kShapeJawOuter), true,
         {{0, 25}, {40, 25}, {40, 45}, {15, 45}, {15, corner}, {0, corner}}},
        {"inner", Jaw(kShapeJawInner), false, {{0, 25}, {15, 25}, {15, 45}, {40, 45}, {40, 55}, {0, 55}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<tagfposuv> pts;
        ASSERT_EQ(BuildJawProfile(&c.shape, &pts, c.revolved), 0);
        ExpectPoints(pts, c.want);
    }
    // The list starts with a point in it, so finding it empty shows that the call cleared it. A
    // form that is no jaw is not an error: it gives 0 and no points, while a null shape or list
    // gives -1.
    std::vector<tagfposuv> pts{{1, 1}};
    const tagWrkJigShape box = [] {
        tagWrkJigShape s;
        s.form = kShapeBox;
        return s;
    }();
    EXPECT_EQ(BuildJawProfile(&box, &pts, false), 0);
    EXPECT_TRUE(pts.empty());
    EXPECT_EQ(BuildJawProfile(nullptr, &pts, false), -1);
    EXPECT_EQ(BuildJawProfile(&box, nullptr, false), -1);
}

// The flat profile is built once and swept again for each jaw count, since the count and the width
// come in with the sweep and not with the profile.
TEST(WorkRevolved, JawBodiesAreRepeatedRoundTheAxis) {
    tagWrkJigShape s = Jaw(kShapeJawBlock);
    s.param[2] = 50;
    std::vector<tagfposuv> pts;
    ASSERT_EQ(BuildJawProfile(&s, &pts, false), 0);
    // Captures the shape by reference and leaves the last jaw count in it. The triangle count and
    // radius are copied out before the facets are destroyed, and the null case returns zeros
    // because ASSERT macros cannot be used in a lambda that returns a value.
    auto count = [&](double jaws, bool half) {
        s.param[8] = jaws;
        tagfacets* f = SweepJawProfile(&s, pts, half);
        EXPECT_NE(f, nullptr);
        if (f == nullptr) return std::pair<long, double>{0, 0};
        const std::pair<long, double> r{f->triCount, MaxRadius(f)};
        EXPECT_EQ(slSetMinMaxFacets(f), 0);
        EXPECT_NEAR(f->max.z - f->min.z, 40, 1e-9); // the jaw's axial length
        slDestroyFacets(f);
        return r;
    };
    const auto one = count(1, false);
    ASSERT_GT(one.first, 0);
    // The body spans the profile's radii over the full width: its corners reach the revolved radius.
    EXPECT_NEAR(one.second, std::sqrt(55.0 * 55.0 + 10.0 * 10.0), 1e-9);
    // The fraction is dropped, not rounded: 3.7 makes three bodies, so three times the triangles
    // of one.
    EXPECT_EQ(count(3.7, false).first, 3 * one.first);
    EXPECT_EQ(count(0, false).first, one.first); // no jaw count still makes one jaw
    // The half sweep ignores the jaw count: 3 is passed, yet the triangles equal those of a single
    // jaw. The radius is unchanged because the half body still includes one side edge, where the
    // corner at 55.9 lies.
    const auto half = count(3, true); // one body of half the width, from its side to its centre line
    EXPECT_EQ(half.first, one.first);
    EXPECT_NEAR(half.second, one.second, 1e-9);
}

TEST(WorkRevolved, ShapeRevolvedSolids) {
    tagWrkJigShape s;
    s.form = kShapeChuckBar;
    s.param[1] = 20;
    s.param[5] = 50;
    ASSERT_EQ(BuildShapeRevolvedSolid(&s, 8), 0);
    ASSERT_NE(s.rvl, nullptr);
    EXPECT_EQ(s.rvl->stepCount, 8);
    EXPECT_EQ(slCountRvlForm(s.rvl), 4);

    // A jaw's profile turned about the axis and moved by its axial offset.
    tagWrkJigShape jaw = Jaw(kShapeJawBlock);
    // With the radial start 50 the solid should span radii 45 to 55.9. The axial offset 7 moves
    // the length 0 to 40 to Z7 to Z47.
    jaw.param[2] = 50;
    jaw.param[7] = 7;
    ASSERT_EQ(BuildShapeRevolvedSolid(&jaw, 0), 0);
    ASSERT_EQ(slCountRvlForm(jaw.rvl), 4); // three sides walked backwards and the closing side
    // In a solid's profile x is the radius and z the axis. Looking at start points alone is enough
    // here, because the profile is closed and each corner starts one side.
    double minX = 1e9, maxX = -1e9, minZ = 1e9, maxZ = -1e9;
    for (const tagRvlForms* f = jaw.rvl->forms; f != nullptr; f = f->next) {
        minX = std::min(minX, f->start.x);
        maxX = std::max(maxX, f->start.x);
        minZ = std::min(minZ, f->start.z);
        maxZ = std::max(maxZ, f->start.z);
    }
    EXPECT_NEAR(minX, 45, 1e-9);
    EXPECT_NEAR(maxX, std::sqrt(55.0 * 55.0 + 10.0 * 10.0), 1e-9);
    EXPECT_NEAR(minZ, 7, 1e-9);
    EXPECT_NEAR(maxZ, 47, 1e-9);
    slDestroyRvl(jaw.rvl);

    // No revolved form: the old solid is gone, not left half-built.
    s.form = kShapeBox;
    // s still holds the bar's solid from the first build, so this call has to release it and clear
    // the pointer as well as report the failure.
    EXPECT_EQ(BuildShapeRevolvedSolid(&s, 0), -9998);
    EXPECT_EQ(s.rvl, nullptr);
    s.form = kShapeChuckStl;
    std::wcscpy(s.path, L"/nonexistent/chuck.stl");
    EXPECT_LT(BuildShapeRevolvedSolid(&s, 0), 0);
    EXPECT_EQ(s.rvl, nullptr);
    EXPECT_EQ(BuildShapeRevolvedSolid(nullptr, 0), -1);
}

// Count parameters (sides, divisions) come from set-up and project files: one that is no number, or
// no count at all, builds no facets and no revolved solid instead of a shape of some other count.
TEST(WorkRevolved, ShapeCountsThatAreNoCountBuildNothing) {
    // Each row names a form and the index of the parameter that this form reads as a count. A form
    // with two counts has two rows, so each is spoiled while the other stays good.
    const struct {
        int32_t form;
        int count;
    } counted[] = {{0x2304, 10}, {0x2506, 10}, {0x2604, 8}, {0x2707, 8}, {0x2707, 10},
                   {0x2805, 8},  {0x2908, 8},  {0x2908, 10}, {0x2b05, 10}};
    // None of these fits an integer. Converting such a double to an integer type is undefined in
    // C++, so the value has to be rejected before any conversion.
    const double bad[] = {std::nan(""), HUGE_VAL, 1e20, -1e20};
    for (const auto& c : counted) {
        tagWrkJigShape shape;
        shape.form = c.form;
        shape.param[1] = 40, shape.param[2] = 20, shape.param[3] = 10, shape.param[5] = 30;
        shape.param[8] = 6, shape.param[10] = 8, shape.param[12] = 5;
        SCOPED_TRACE(testing::Message() << std::hex << c.form << std::dec << " parameter " << c.count);
        // Both builds must first succeed with good values. That ties the later failures to the
        // spoiled count alone, and it leaves facets and a solid in place which the first bad value
        // must clear.
        ASSERT_EQ(LoadWorkModelFacets(&shape, 0, 0), 0);
        ASSERT_EQ(BuildShapeRevolvedSolid(&shape, 0), 0);
        for (const double v : bad) {
            shape.param[c.count] = v;
            EXPECT_NE(LoadWorkModelFacets(&shape, 0, 0), 0) << v;
            EXPECT_EQ(shape.facets, nullptr) << v;
            EXPECT_NE(BuildShapeRevolvedSolid(&shape, 0), 0) << v;
            EXPECT_EQ(shape.rvl, nullptr) << v;
        }
        shape.facets = slDestroyFacets(shape.facets);
        if (shape.rvl != nullptr) shape.rvl = slDestroyRvl(shape.rvl);
    }
}

// The set-up lists and machine settings are global to the kernel, so each test starts by emptying
// all set-up slots and creating slot 0 alone. Tests may rely on any other slot having no list.
class ChuckJawTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        GetNcKernelSettings().productMode = 0x04;
        InstallKernelStockHooks(0);
        ClearKernelPathTable();
        for (int s = 0; s < kWudCount; ++s)
            FreeWorkJigList(s);
        ASSERT_EQ(CreateWorkJigList(0), 0);
        GetNcMachineSettings().lathe = 1;
    }
    // A default chuck 1 in set-up 0.
    static tagWrkJigItem* AddChuck() {
        // Returns the head of the chuck list, which is the new chuck because SetUp left the list
        // empty. The item belongs to the set-up and goes with it in TearDown, so tests must not
        // delete it. Null means the chuck was refused.
        tagWrkJigInterface record;
        record.id = 1;
        SetDefaultWorkInterface(&record);
        if (SetChuckItem(0, &record) != 0) return nullptr;
        return GetWorkJigList(0)->chucks;
    }
    void TearDown() override {
        for (int s = 0; s < kWudCount; ++s)
            FreeWorkJigList(s);
        NcKernelTest::TearDown();
    }
};

// The smallest radius in the jaw's solid shows how far the jaw is closed. The solid must have been
// built before: the pointer is not checked.
double JawInnerRadius(const tagWrkJigItem* chuck) {
    double r = 1e9;
    for (const tagRvlForms* f = chuck->jaw.rvl->forms; f != nullptr; f = f->next)
        r = std::min(r, f->start.x);
    return r;
}

TEST_F(ChuckJawTest, ChuckBuildsWithItsJawsInTheClampingState) {
    tagWrkJigItem* chuck = AddChuck();
    ASSERT_NE(chuck, nullptr);
    // The default chuck comes with facets of its own. They are released before the shape is
    // overwritten, since the assignment would lose the only pointer to them.
    slDestroyFacets(chuck->shape.facets);
    chuck->shape = tagWrkJigShape{};
    chuck->shape.form = kShapeChuckBar;
    chuck->shape.param[1] = 80;
    chuck->shape.param[5] = 30;
    chuck->jaw = Jaw(kShapeJawBlock);
    chuck->jaw.param[2] = 50;
    chuck->jaw.param[8] = 3;
    // Differs on purpose from the stroke 5 that Jaw() sets, so the test can tell which is used.
    // Closing copies the clamping value into parameter 4, and the inner radius becomes 50 - 4 =
    // 46. Opening writes 0 there, which gives 50.
    chuck->clampval = 4;

    ASSERT_EQ(SetChuckingOnWorkList(0, 1), 0);
    ASSERT_NE(chuck->shape.facets, nullptr);
    ASSERT_NE(chuck->jaw.facets, nullptr);
    ASSERT_NE(chuck->shape.turnFacets, nullptr);
    EXPECT_EQ(chuck->jaw.param[4], 4);
    // The chuck's facets carry the bar and the three jaws.
    tagfacets* bar = nullptr;
    {
        // The copy supplies the bar's parameters only. Its geometry pointers are cleared before
        // loading, so that building the bare bar cannot release or replace what the chuck still
        // holds.
        tagWrkJigShape b = chuck->shape;
        b.facets = b.turnFacets = nullptr;
        b.rvl = nullptr;
        ASSERT_EQ(LoadWorkModelFacets(&b, 0, 0), 0);
        bar = b.facets;
    }
    // The jaw's own facets already hold all three bodies, so they are added once and not three
    // times.
    EXPECT_EQ(chuck->shape.facets->triCount, bar->triCount + chuck->jaw.facets->triCount);
    slDestroyFacets(bar);
    ASSERT_NE(chuck->jaw.rvl, nullptr);
    EXPECT_NEAR(JawInnerRadius(chuck), 46, 1e-9); // closed by the clamping value

    ASSERT_EQ(SetChuckingOnWorkList(0, 0), 0);
    EXPECT_EQ(chuck->jaw.param[4], 0);
    EXPECT_NEAR(JawInnerRadius(chuck), 50, 1e-9); // open again
}

TEST_F(ChuckJawTest, ChucksWithoutATurnedStockLeaveWorksAlone) {
    // SetUp creates set-up 0 only, so slot 2 has no list and is refused. A set-up that exists but
    // has nothing to turn is a success with nothing done.
    EXPECT_EQ(ApplyChucksToTurningStocks(2, nullptr), -1); // no such set-up
    EXPECT_EQ(ApplyChucksToTurningStocks(0, nullptr), 0);
    EXPECT_EQ(ApplyChucksToTurningStock(GetWorkJigList(0)->works, nullptr), 0);
}

// Builds a command with just its first option filled. The rest is zeroed, so a handler finds no
// further options.
NcCommandDef Command(const wchar_t* option) {
    NcCommandDef def{};
    std::wcscpy(def.options[0], option);
    return def;
}

TEST_F(ChuckJawTest, ChuckingCommandsCloseAndOpenTheNumberedList) {
    tagWrkJigItem* chuck = AddChuck();
    ASSERT_NE(chuck, nullptr);
    NcCommandDef none = Command(L""), four = Command(L"4"), zero = Command(L"0");
    EXPECT_EQ(OnCmd_CHUCKING_ON(nullptr, &four), -1);
    EXPECT_EQ(chuck->chucking, 0);
    // An empty option stands for list 0, the one holding the chuck. The 4 before it names a set-up
    // that was not created, so it is refused and the chuck stays open.
    EXPECT_EQ(OnCmd_CHUCKING_ON(nullptr, &none), 0);
    EXPECT_EQ(chuck->chucking, 1);
    EXPECT_NE(chuck->shape.facets, nullptr);
    const int saved = GetNcRunState().RunMode;
    // Here the return values differ from a normal run: closing list 4 gives 0 and opening list 0
    // gives -1. Neither may touch the chuck, which stays closed from the call before.
    GetNcRunState().RunMode = 1204; // look-ahead stacking
    EXPECT_EQ(OnCmd_CHUCKING_OFF(nullptr, &zero), -1);
    EXPECT_EQ(OnCmd_CHUCKING_ON(nullptr, &four), 0);
    EXPECT_EQ(chuck->chucking, 1);
    GetNcRunState().RunMode = 1205; // totals pre-run: accepted, the chucks stay
    EXPECT_EQ(OnCmd_CHUCKING_OFF(nullptr, &zero), 0);
    EXPECT_EQ(chuck->chucking, 1);
    // Must come back before the last opening, which only takes effect in a normal run. The checks
    // since the mode was saved are EXPECTs, so a failed one cannot leave the test with the mode
    // still changed.
    GetNcRunState().RunMode = saved;
    EXPECT_EQ(OnCmd_CHUCKING_OFF(nullptr, &zero), 0);
    EXPECT_EQ(chuck->chucking, 0);
}

TEST_F(ChuckJawTest, ClampCommandsNeedADefinedAxis) {
    NcMachineAxes& axes = GetNcMachineAxes();
    const NcMachineAxes saved = axes;
    // With all letters cleared and one set again, axis 3 is the only defined axis. Options count
    // from 1, so "3" means index 2, while "2" is a valid number that names an axis without a
    // letter and is refused.
    for (NcAxisRecord& a : axes.axes)
        a.letter = 0;
    axes.axes[2].letter = L'Z';
    // Starting from a state other than 0 makes the release visible. After clamping, the test asks
    // only for a state that is not 0, not for this value.
    axes.axes[2].clampState = 2; // clamped from the start
    for (const wchar_t* bad : {L"0", L"16", L"2", L""}) {
        NcCommandDef def = Command(bad);
        EXPECT_EQ(OnCmd_CLAMP_ON(nullptr, &def), -1) << bad;
        EXPECT_EQ(OnCmd_CLAMP_OFF(nullptr, &def), -1) << bad;
    }
    NcCommandDef z = Command(L"3");
    EXPECT_EQ(OnCmd_CLAMP_OFF(nullptr, &z), 0);
    EXPECT_EQ(axes.axes[2].clampState, 0);
    EXPECT_EQ(OnCmd_CLAMP_ON(nullptr, &z), 0);
    EXPECT_NE(axes.axes[2].clampState, 0);
    axes = saved;
}

} // namespace

namespace {

// A drawing of one closed rectangle: X from x0 to x1 along the axis, Y from y0 to y1 the radius.
std::string RectangleDxf(double x0, double x1, double y0, double y1) {
    // Corners in walking order. The index modulo 4 joins the last corner to the first, so the four
    // lines form a closed outline.
    const double pts[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    std::string text = "0\r\nSECTION\r\n2\r\nENTITIES\r\n";
    for (int i = 0; i < 4; ++i) {
        const double* a = pts[i];
        const double* b = pts[(i + 1) % 4];
        text += "0\r\nLINE\r\n8\r\n0\r\n10\r\n" + std::to_string(a[0]) + "\r\n20\r\n" + std::to_string(a[1]) +
                "\r\n11\r\n" + std::to_string(b[0]) + "\r\n21\r\n" + std::to_string(b[1]) + "\r\n";
    }
    return text + "0\r\nENDSEC\r\n0\r\nEOF\r\n";
}

// The limits start reversed, so the first point replaces both. A profile without points would
// leave each minimum above its maximum and fail the comparisons.
struct Range {
    double xmin = 1e9, xmax = -1e9, zmin = 1e9, zmax = -1e9;
};

Range ProfileRange(const tagRvls* rvl) {
    Range r;
    for (const tagRvlForms* f = rvl->forms; f != nullptr; f = f->next) {
        r.xmin = std::min(r.xmin, f->start.x);
        r.xmax = std::max(r.xmax, f->start.x);
        r.zmin = std::min(r.zmin, f->start.z);
        r.zmax = std::max(r.zmax, f->start.z);
    }
    return r;
}

TEST_F(ChuckJawTest, DrawnChuckIsTurnedFromItsOutlineLaidAgainstTheAxisEnd) {
    tagWrkJigShape s;
    s.form = kShapeChuckDxf;
    // The outline is drawn away from the origin, at X10 to X50, to show that the axial position is
    // not kept: the length 40 ends up at Z-40 to Z0. The radii 30 to 80 are taken as drawn.
    std::wcsncpy(s.path, WriteFile("chuck.dxf", RectangleDxf(10, 50, 30, 80)).c_str(), kWorkPathLen - 1);
    ASSERT_EQ(BuildShapeRevolvedSolid(&s, 0), 0);
    const Range r = ProfileRange(s.rvl);
    EXPECT_NEAR(r.xmin, 30, 1e-9);
    EXPECT_NEAR(r.xmax, 80, 1e-9);
    EXPECT_NEAR(r.zmin, -40, 1e-9);
    EXPECT_NEAR(r.zmax, 0, 1e-9);
    // Mode 0 fills facets and mode 1 fills turnFacets, so one shape can hold both bodies at once
    // and both have to be released.
    for (const int mode : {0, 1}) {
        ASSERT_EQ(LoadWorkModelFacets(&s, 0, mode), 0) << mode;
        EXPECT_NE(mode == 0 ? s.facets : s.turnFacets, nullptr) << mode;
    }
    // A drawing that is not there fails like a missing file and leaves no solid.
    std::wcscat(s.path, L".none");
    EXPECT_LT(BuildShapeRevolvedSolid(&s, 0), 0);
    EXPECT_EQ(s.rvl, nullptr);
    EXPECT_LT(LoadWorkModelFacets(&s, 0, 0), 0);
    EXPECT_EQ(s.facets, nullptr);
    s.facets = slDestroyFacets(s.facets);
    s.turnFacets = slDestroyFacets(s.turnFacets);
}

TEST_F(ChuckJawTest, DrawnJawTakesItsProfileWhereItIsDrawnLessTheClampingStroke) {
    // The radial parameters of Jaw() do not show in the result: the radii 25 and 75 come from the
    // drawing and only the stroke 5 is taken off. The axial offset 7 is not part of the profile
    // either, which stays at 0 to 40, and appears only in the solid below.
    tagWrkJigShape jaw = Jaw(kShapeJawDxf);
    jaw.param[7] = 7;
    jaw.param[8] = 3;
    std::wcsncpy(jaw.path, WriteFile("jaw.dxf", RectangleDxf(0, 40, 25, 75)).c_str(), kWorkPathLen - 1);
    std::vector<tagfposuv> pts;
    ASSERT_EQ(BuildJawProfile(&jaw, &pts, false), 0);
    ASSERT_EQ(pts.size(), 4u);
    double umin = 1e9, umax = -1e9, vmin = 1e9, vmax = -1e9;
    for (const tagfposuv& p : pts) {
        umin = std::min(umin, p.u);
        umax = std::max(umax, p.u);
        vmin = std::min(vmin, p.v);
        vmax = std::max(vmax, p.v);
    }
    EXPECT_NEAR(umin, 0, 1e-9);
    EXPECT_NEAR(umax, 40, 1e-9);
    EXPECT_NEAR(vmin, 20, 1e-9); // 25 less the stroke 5
    EXPECT_NEAR(vmax, 70, 1e-9);
    // The three jaw bodies, and the solid of revolution enclosing one, moved by the axial offset.
    ASSERT_EQ(LoadWorkModelFacets(&jaw, 0, 0), 0);
    ASSERT_NE(jaw.facets, nullptr);
    ASSERT_EQ(BuildShapeRevolvedSolid(&jaw, 0), 0);
    const Range r = ProfileRange(jaw.rvl);
    EXPECT_NEAR(r.zmin, 7, 1e-6);
    EXPECT_NEAR(r.zmax, 47, 1e-6);
    // A body 20 wide whose top lies at 70 has its corners at sqrt(70^2 + 10^2) = 70.7, so an
    // enclosing solid must go beyond 70.
    EXPECT_GT(r.xmax, 70) << "the body's corners reach beyond its centre line";
    jaw.facets = slDestroyFacets(jaw.facets);
    jaw.rvl = slDestroyRvl(jaw.rvl);
}

} // namespace

namespace {

// A revolved-solid profile file gives the work its facets: the turned body of its profile.
TEST_F(ChuckJawTest, ProfileFileWorkIsTurnedIntoFacets) {
    tagWrkJigShape s;
    s.form = kShapeRvl;
    // The file gives radius and Z: from radius 50 at Z0 along to Z-100, then in to the axis.
    // Turned, this is a bar of radius 50 and length 100 below Z0, which the three limits check.
    std::wcsncpy(s.path, WriteFile("bar.rvl", "xzplane\nfrom 50 0\nline 50 -100\nline 0 -100\n").c_str(),
                 kWorkPathLen - 1);
    ASSERT_EQ(LoadWorkModelFacets(&s, 0, 0), 0);
    ASSERT_NE(s.facets, nullptr);
    ASSERT_EQ(slSetMinMaxFacets(s.facets), 0);
    EXPECT_NEAR(s.facets->max.x, 50, 1e-6);
    EXPECT_NEAR(s.facets->min.z, -100, 1e-6);
    EXPECT_NEAR(s.facets->max.z, 0, 1e-6);
    s.facets = slDestroyFacets(s.facets);
    std::wcscat(s.path, L".none");
    EXPECT_LT(LoadWorkModelFacets(&s, 0, 0), 0);
    EXPECT_EQ(s.facets, nullptr);
}

} // namespace

namespace {

// A model file that cannot be read fails with the kernel's code for it, whatever reader failed.
TEST_F(ChuckJawTest, UnreadableModelFileGivesTheKernelsCode) {
    // A name next to a file that was really written, so the folder exists and only the file itself
    // is absent.
    const std::wstring missing = WriteFile("gone", "") + L".none";
    const struct {
        int32_t form;
        long code;
    } cases[] = {
        {kShapeStl, -3}, {kShapeJigStl, -3}, {kShapeChuckStl, -3}, {kShapeJawStl, -3},
        {kShapeRvl, -3}, {kShapeDxf, -3},    {kShapeIges, -9998},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.form);
        // A new shape for each row, so null facets cannot be left over from the row before.
        tagWrkJigShape s;
        s.form = c.form;
        std::wcsncpy(s.path, missing.c_str(), kWorkPathLen - 1);
        EXPECT_EQ(LoadWorkModelFacets(&s, 0, 0), c.code);
        EXPECT_EQ(s.facets, nullptr);
    }
}

} // namespace
