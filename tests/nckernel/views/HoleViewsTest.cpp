// What the views show of the kernel's hole list: the hole-process view's depth marks and box, the
// marks export, the marks of selected holes and the picked-hole line, and the hole report's start,
// end and process selection.

#include "nckernel/views/HoleViews.h"

#include "nckernel/GuiHoles.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/views/HoleCycle.h"
#include "nckernel/views/HoleReport.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/ViewOverlay.h"
#include "nckernel/support/OffscreenKernelView.h"
#include "toolform/qxlholelist.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolform.h"

#include "../support/NcKernelTestSupport.h"

#include <algorithm>
#include <GL/gl.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

tagSLm4x4s Identity() {
    tagSLm4x4s m{};
    for (int i = 0; i < 4; ++i)
        m.m[i][i] = 1;
    return m;
}

tagToolList HoleTool(int number, int32_t type, double diameter) {
    tagToolList t;
    t.kind = L'T';
    t.number = number;
    t.type = type;
    t.diameter = diameter;
    t.shankdia = diameter;
    t.length = 60;
    t.edgelength = 3;
    t.cutcolor = 136;
    return t;
}

// A plunge along -Z at (x, y) from z 5 down to bottom, recorded into the kernel's list.
tagHole* Plunge(tagToolList& tool, double x, double y, double bottom, const tagSLm4x4s& frame = Identity()) {
    tagHole* hole = nullptr;
    qxlAddHoleList(GetKernelHoleList(), {x, y, 5}, {x, y, bottom}, &tool, frame, -1, 3000, 250, L"G81", 5, bottom, 0,
                   0, &hole, 0, 0, 0, 0, 0, 0, 0);
    return hole;
}

class HoleViewsTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        FreeKernelHoleList();
        ResetKernelHoleList();
        ASSERT_NE(GetKernelHoleList(), nullptr);
    }
    void TearDown() override {
        guiTermHoleReport();
        FreeKernelHoleList();
        NcKernelTest::TearDown();
    }
    static HoleReportState& Report() { return GetHoleReportState(); }
};

TEST_F(HoleViewsTest, WithoutAShownHoleNothingIsHandedOut) {
    qxpos lo{-1, -1, -1}, hi{1, 1, 1};
    double marks[kHoleDepthMarks] = {7, 7, 7, 7, 7, 7, 7, 7};
    long count = 9;
    EXPECT_EQ(DrawHoleProcessView(nullptr, &lo, &hi, marks, &count), -1);
    EXPECT_EQ(lo.x, -1.0);
    EXPECT_EQ(hi.z, 1.0);
    EXPECT_EQ(count, 9);
    EXPECT_EQ(marks[0], 7.0);
    FreeKernelHoleList();
    EXPECT_EQ(DrawHoleProcessView(nullptr, &lo, &hi, marks, &count), -1);
    tagGUIPackParams pack{};
    PackIntSlot(pack, 0) = 9;
    pack.dValue[0] = 7;
    EXPECT_EQ(guiGetHoleMarkPoints(&pack), 0);
    EXPECT_EQ(PackIntSlot(pack, 0), 9) << "nothing is written without a display hole";
    EXPECT_EQ(pack.dValue[0], 7.0);
}

// Each tool's depth is a mark; a drill adds the height of its tip and a tap that of its second
// point; the box spans the widest outline and every mark; the hole's check values are cleared.
TEST_F(HoleViewsTest, ProcessViewMarksEveryToolsDepth) {
    tagToolList drill = HoleTool(1, kToolDrill, 10);
    tagToolList tap = HoleTool(2, kToolTap, 12);
    tap.subvalue1 = 1.5; // pitch
    tagToolList flat = HoleTool(3, kToolFlat, 16);
    flat.edgelength = 20;
    tagHole* hole = Plunge(drill, 10, 20, -30);
    Plunge(tap, 10, 20, -25);
    Plunge(flat, 10, 20, -5);
    ASSERT_NE(hole, nullptr);
    hole->check[0] = 1.5f;
    hole->check[1] = 2.5f;
    Report().shownHole = hole;

    qxpos lo{}, hi{};
    double marks[kHoleDepthMarks] = {};
    long count = 0;
    ASSERT_EQ(DrawHoleProcessView(nullptr, &lo, &hi, marks, &count), 0);
    EXPECT_EQ(hole->check[0], 0.0f);
    EXPECT_EQ(hole->check[1], 0.0f);
    // The tools' own outlines were built for the view.
    ASSERT_NE(drill.shape, nullptr);
    ASSERT_NE(tap.shape, nullptr);
    ASSERT_NE(flat.shape, nullptr);
    std::vector<double> expected;
    double widest = 0;
    for (tagHoleProcess* p = hole->process; p; p = p->next) {
        const double w = qxlGetPointHole(GetKernelHoleList(), hole, p->end).z;
        expected.push_back(w);
        if (p->tool == &drill) expected.push_back(w + drill.shape->ringz[3]);
        if (p->tool == &tap) expected.push_back(w + tap.shape->ringz[2]);
        widest = std::max(widest, p->tool->shape->ringxy[p->tool->shape->ringcount - 1][0]);
    }
    ASSERT_EQ(count, 5);
    ASSERT_EQ(expected.size(), 5u);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_DOUBLE_EQ(marks[i], expected[i]) << i;
    EXPECT_NE(drill.shape->ringz[3], 0.0) << "the drill's tip mark lies above its depth";
    EXPECT_DOUBLE_EQ(hi.x, widest);
    EXPECT_DOUBLE_EQ(lo.x, -widest);
    EXPECT_EQ(lo.y, 0.0);
    EXPECT_EQ(hi.y, 0.0);
    EXPECT_DOUBLE_EQ(lo.z, *std::min_element(expected.begin(), expected.end()));
    EXPECT_DOUBLE_EQ(hi.z, *std::max_element(expected.begin(), expected.end()));

    // The marks export hands out the same values.
    tagGUIPackParams pack{};
    for (double& v : pack.dValue)
        v = 7;
    EXPECT_EQ(guiGetHoleMarkPoints(&pack), 0);
    EXPECT_EQ(PackIntSlot(pack, 0), 5);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_DOUBLE_EQ(pack.dValue[i], expected[i]) << i;
    for (size_t i = expected.size(); i < kHoleDepthMarks; ++i)
        EXPECT_EQ(pack.dValue[i], 0.0) << "unused mark " << i;
}

// A back-boring tool cuts with the far side of its head: its mark lies its offset below the depth,
// the box reaches up to the depth and spans the tool's diameter.
TEST_F(HoleViewsTest, BackBoringToolIsShownByItsHead) {
    tagToolList bore = HoleTool(7, kToolBackBore, 14);
    bore.edgelength = 6;
    bore.shankdia = 8;
    tagHole* hole = Plunge(bore, 0, 0, -20);
    ASSERT_NE(hole, nullptr);
    Report().shownHole = hole;
    qxpos lo{}, hi{};
    double marks[kHoleDepthMarks] = {};
    long count = 0;
    ASSERT_EQ(DrawHoleProcessView(nullptr, &lo, &hi, marks, &count), 0);
    const double depth = qxlGetPointHole(GetKernelHoleList(), hole, hole->process->end).z;
    ASSERT_EQ(count, 1);
    EXPECT_DOUBLE_EQ(marks[0], depth - 6);
    EXPECT_DOUBLE_EQ(hi.x, 7);
    EXPECT_DOUBLE_EQ(lo.x, -7);
    EXPECT_DOUBLE_EQ(lo.z, depth - 6);
    EXPECT_DOUBLE_EQ(hi.z, depth);
}

// Five drill processes give ten marks, of which the first eight remain.
TEST_F(HoleViewsTest, DepthMarksStopAtEight) {
    std::vector<std::unique_ptr<tagToolList>> drills;
    tagHole* hole = nullptr;
    for (int i = 0; i < 5; ++i) {
        drills.push_back(std::make_unique<tagToolList>(HoleTool(i + 1, kToolDrill, 10 - i)));
        hole = Plunge(*drills.back(), 0, 0, -10 - 5 * i);
    }
    Report().shownHole = hole;
    double marks[kHoleDepthMarks] = {};
    long count = 0;
    qxpos lo{}, hi{};
    ASSERT_EQ(DrawHoleProcessView(nullptr, &lo, &hi, marks, &count), 0);
    EXPECT_EQ(count, 8);
    std::vector<double> all;
    for (tagHoleProcess* p = hole->process; p; p = p->next) {
        const double w = qxlGetPointHole(GetKernelHoleList(), hole, p->end).z;
        all.push_back(w);
        all.push_back(w + p->tool->shape->ringz[3]);
    }
    ASSERT_EQ(all.size(), 10u);
    for (int i = 0; i < 8; ++i)
        EXPECT_DOUBLE_EQ(marks[i], all[static_cast<size_t>(i)]) << i;
    // The fifth depth still widens the box; its dropped tip mark does not.
    EXPECT_DOUBLE_EQ(lo.z, all[8]);
    EXPECT_DOUBLE_EQ(hi.z, *std::max_element(all.begin(), all.begin() + 8));
}

TEST_F(HoleViewsTest, SelectingAProcessTurnsTheHeadIntoItsFrame) {
    tagSLm4x4s frame = Identity();
    frame.m[0][1] = 0.25; // an asymmetric frame shows whether it was transposed
    frame.m[2][0] = -0.5;
    tagToolList drill = HoleTool(4, kToolDrill, 10);
    tagHole* hole = Plunge(drill, 0, 0, -10, frame);
    ASSERT_NE(hole, nullptr);
    tagHoleProcess* process = hole->process;
    ASSERT_NE(process, nullptr);

    double* head = CurrentChannelState().headOrientation;
    // The head's orientation is channel state that later tests cut with: put it back afterwards.
    struct RestoreHead {
        double* head;
        double saved[16];
        ~RestoreHead() { std::copy_n(saved, 16, head); }
    } restore{head, {}};
    std::copy_n(head, 16, restore.saved);
    const ToolSelectionState selection = GetToolSelectionState();
    std::fill_n(head, 16, 9.0);
    EXPECT_EQ(SelectHoleProcess(process, 0), 0);
    EXPECT_EQ(Report().currentProcess, process);
    EXPECT_FALSE(Report().indexHeadDisplay);
    EXPECT_EQ(head[1], 9.0) << "without the flag the machine model stays";

    EXPECT_EQ(SelectHoleProcess(process, 1), 0);
    EXPECT_TRUE(Report().indexHeadDisplay);
    EXPECT_EQ(GetToolSelectionState().ToolNumber, 4);
    EXPECT_EQ(GetToolSelectionState().SelectedToolNumber, -1);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(head[r * 4 + c], process->posture.m[c][r]) << r << "," << c;
    EXPECT_EQ(head[4], 0.25);

    EXPECT_EQ(SelectHoleProcess(nullptr, 1), 0);
    EXPECT_EQ(Report().currentProcess, nullptr);
    GetToolSelectionState() = selection;
}

// With the report's cycle object the selection builds the process's cycle steps, rewound; a
// back-boring tool's steps lie its offset further down the hole axis than a drill's.
TEST_F(HoleViewsTest, SelectingAProcessBuildsItsCycle) {
    auto bottomOf = [&](int32_t type) {
        FreeKernelHoleList();
        ResetKernelHoleList();
        tagToolList tool = HoleTool(4, type, 10);
        Plunge(tool, 0, 0, -10);
        guiInitHoleReport();
        EXPECT_EQ(guiSetCurHole(0, 0), 0);
        EXPECT_EQ(SelectHoleProcess(Report().reportHole->process, 1), 0);
        const CHoleCycleMove* cycle = KernelHoleCycle();
        double bottom = 1e9;
        if (cycle) {
            EXPECT_FALSE(cycle->steps.empty());
            EXPECT_EQ(cycle->current, 0);
            for (const HoleCycleStep& step : cycle->steps)
                if (step.marks & kCycleBottom) bottom = step.position.z;
        }
        EXPECT_EQ(guiTermHoleReport(), 0);
        return bottom;
    };
    const double drill = bottomOf(kToolDrill);
    const double back = bottomOf(kToolBackBore);
    EXPECT_DOUBLE_EQ(drill, -10);
    EXPECT_DOUBLE_EQ(back, drill - 3);
}

// The reset takes back the selected process's tool once: a second reset (the report's end after its
// start) leaves the tool request alone.
TEST_F(HoleViewsTest, ResetTakesBackTheProcessOnce) {
    tagToolList drill = HoleTool(4, kToolDrill, 10);
    tagHole* hole = Plunge(drill, 0, 0, -10);
    guiInitHoleReport();
    ASSERT_NE(KernelHoleCycle(), nullptr);
    ASSERT_EQ(SelectHoleProcess(hole->process, 1), 0);
    ResetHoleReportState();
    EXPECT_FALSE(Report().indexHeadDisplay);
    EXPECT_EQ(GetToolSelectionState().ToolNumber, 0);
    EXPECT_EQ(KernelHoleCycle(), nullptr);
    GetToolSelectionState().ToolNumber = 7;
    ResetHoleReportState();
    EXPECT_EQ(GetToolSelectionState().ToolNumber, 7);
    EXPECT_EQ(guiTermHoleReport(), 0);
    EXPECT_EQ(GetToolSelectionState().ToolNumber, 7);
}

// The report's start numbers the holes and forgets what the report held; the current hole is the
// one of the hole-process view; a process is chosen by its place on the hole.
TEST_F(HoleViewsTest, ReportStartCurrentHoleAndProcess) {
    tagToolList drill = HoleTool(1, kToolDrill, 10);
    tagToolList tap = HoleTool(2, kToolTap, 12);
    tagHole* a = Plunge(drill, 10, 0, -10);
    Plunge(tap, 10, 0, -10);
    tagHole* b = Plunge(drill, 300, 0, -10);
    Report().pickedHole = b;
    Report().pickedOnce = Report().pickedTwice = 1;
    guiInitHoleReport();
    EXPECT_EQ(Report().pickedHole, nullptr);
    EXPECT_EQ(Report().pickedTwice, 0);
    EXPECT_NE(a->index, b->index);
    EXPECT_GT(a->index, 0);
    EXPECT_GT(b->index, 0);
    CHoleCycleMove* first = KernelHoleCycle();
    ASSERT_NE(first, nullptr);

    Report().currentProcess = a->process;
    EXPECT_EQ(guiSetCurProcess(0, 0), 0);
    EXPECT_EQ(Report().currentProcess, nullptr) << "no current hole yet: no process";
    tagHole* second = nullptr;
    GetHoleListEntry(1, 0, nullptr, &second);
    ASSERT_EQ(guiSetCurHole(1, 0), 0);
    EXPECT_EQ(Report().shownHole, second);
    EXPECT_EQ(Report().reportHole, second);
    EXPECT_EQ(second->state, 3);
    tagHole* other = second == a ? b : a;
    EXPECT_EQ(other->state, 1);

    ASSERT_EQ(guiSetCurHole(a == second ? 1 : 0, 0), 0);
    ASSERT_EQ(Report().shownHole, a);
    EXPECT_EQ(guiSetCurProcess(1, 0), 0);
    ASSERT_NE(Report().currentProcess, nullptr);
    EXPECT_EQ(Report().currentProcess, a->process->next);
    EXPECT_EQ(guiSetCurProcess(2, 0), 0);
    EXPECT_EQ(Report().currentProcess, nullptr) << "past the last process";

    EXPECT_EQ(guiTermHoleReport(), 0);
    EXPECT_EQ(KernelHoleCycle(), nullptr);
    EXPECT_EQ(Report().shownHole, nullptr);
    FreeKernelHoleList();
    EXPECT_EQ(guiSetCurHole(0, 0), -1);
}

// Selecting a hole for the views ORs its mark bit in; the holes are counted in the list's walk order.
TEST_F(HoleViewsTest, HoleStateMarksOneHoleOfTheSelection) {
    tagToolList drill = HoleTool(1, kToolDrill, 10);
    Plunge(drill, 10, 0, -10);
    Plunge(drill, 300, 0, -10);
    guiInitHoleReport();
    std::vector<tagHole*> walk;
    ForEachHole(GetKernelHoleList(), [&](tagHole* h) { walk.push_back(h); });
    ASSERT_EQ(walk.size(), 2u);
    tagHole* first = walk[0];
    tagHole* second = walk[1];
    second->state = 2;
    EXPECT_EQ(guiSetHoleState(1, 0, 1), 0);
    EXPECT_EQ(second->state, 3);
    EXPECT_EQ(first->state, 0);
    EXPECT_EQ(guiSetHoleState(1, 0, 0), 0);
    EXPECT_EQ(second->state, 3) << "a flag other than 1 takes nothing away";
    EXPECT_EQ(guiSetHoleState(5, 0, 1), 0) << "past the selection nothing changes";
    EXPECT_EQ(guiSetHoleState(-1, 0, 1), 0);
    EXPECT_EQ(guiSetHoleState(0, 5, 1), 0) << "kind 5 selects no hole";
    EXPECT_EQ(first->state, 0);
    FreeKernelHoleList();
    EXPECT_EQ(guiSetHoleState(0, 0, 1), -1);
}

class HoleMarksView : public ::testing::Test, protected OffscreenKernelView {
protected:
    void SetUp() override {
        FreeKernelHoleList();
        ResetKernelHoleList();
        OpenView();
        if (!surface || HasFatalFailure()) return;
        UseCentredBox();
    }
    void TearDown() override {
        FreeKernelHoleList();
        CloseView();
    }
};

// Only holes whose state selects them are marked; each keeps the window position of its mark.
TEST_F(HoleMarksView, SelectedHolesKeepTheirWindowPosition) {
    tagToolList drill = HoleTool(1, kToolDrill, 10);
    tagHole* shown = Plunge(drill, 30, 30, -10);
    tagHole* hidden = Plunge(drill, -30, -30, -10);
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(hidden, nullptr);
    shown->state = 3;
    hidden->state = 2; // current, but not selected
    hidden->screen[0] = hidden->screen[1] = -5;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawHoleMarks(view);
    glFinish();
    const ViewWindowPoint w = ProjectToWindow(view, qxlGetShowPointHole(shown));
    EXPECT_NEAR(w.x, 75, 1e-4);
    EXPECT_NEAR(w.y, 75, 1e-4);
    EXPECT_EQ(shown->screen[0], 75);
    EXPECT_EQ(shown->screen[1], 75);
    EXPECT_EQ(hidden->screen[0], -5);
    const std::vector<uint8_t> rgb = WindowPixels();
    const std::vector<int> at = PixelAt(rgb, 75, 75);
    EXPECT_GT(at[0] + at[1] + at[2], 0) << "the mark is drawn at the hole";
    const std::vector<int> off = PixelAt(rgb, 25, 25);
    EXPECT_EQ(off[0] + off[1] + off[2], 0) << "no mark at the hole that is not selected";
}

// A hole far outside a zoomed-in view has a window position beyond what 16 bits hold. Its mark is not
// drawn wrapped round into the window (65611 pixels across became 75), and the position it keeps
// stops at the 16-bit limit.
TEST_F(HoleMarksView, AHoleFarOutsideTheWindowLeavesNoMarkInIt) {
    tagToolList drill = HoleTool(1, kToolDrill, 10);
    const struct Case {
        const char* what;
        double x, y;
        int16_t screenX, screenY;
    } cases[] = {
        {"far right", (65611 - 50) * 1.2, 30, 32767, 75},
        {"far left", (-65461 - 50) * 1.2, 30, -32768, 75},
        {"far above", 30, (65611 - 50) * 1.2, 75, 32767},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreeKernelHoleList();
        ResetKernelHoleList();
        tagHole* far = Plunge(drill, c.x, c.y, -10);
        ASSERT_NE(far, nullptr);
        far->state = 1;
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        DrawHoleMarks(view);
        EXPECT_EQ(far->screen[0], c.screenX);
        EXPECT_EQ(far->screen[1], c.screenY);
        const std::vector<uint8_t> rgb = WindowPixels();
        for (int y = 70; y <= 80; ++y)
            for (int x = 70; x <= 80; ++x) {
                const std::vector<int> at = PixelAt(rgb, x, y);
                ASSERT_EQ(at[0] + at[1] + at[2], 0) << "a mark at " << x << ", " << y;
            }
    }
}

// A mark sits where its hole's circle is drawn, also for a hole that does not run along Z: the
// window position comes from the hole's place in the model, not from its own hole frame.
TEST_F(HoleMarksView, AMarkSitsAtItsHolesCircleWhateverTheHolesDirection) {
    tagToolList drill = HoleTool(1, kToolDrill, 10);
    const struct Case {
        const char* what;
        qxpos start, end;
        int x, y; // window pixel of the start point in the plan view
    } cases[] = {
        {"along -Z", {30, 30, 5}, {30, 30, -10}, 75, 75},
        {"along -X", {40, -30, 0}, {10, -30, 0}, 83, 25},
        {"along +Y", {-30, -40, 0}, {-30, -10, 0}, 25, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreeKernelHoleList();
        ResetKernelHoleList();
        tagHole* hole = nullptr;
        qxlAddHoleList(GetKernelHoleList(), c.start, c.end, &drill, Identity(), -1, 3000, 250, L"G81", 0, 0, 0, 0,
                       &hole, 0, 0, 0, 0, 0, 0, 0);
        ASSERT_NE(hole, nullptr);
        hole->state = 1;
        hole->screen[0] = hole->screen[1] = -5;
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        DrawHoleMarks(view);
        EXPECT_EQ(hole->screen[0], c.x);
        EXPECT_EQ(hole->screen[1], c.y);
    }
}

// The process view draws each tool's outline at its depth and a labelled line per depth mark; it
// hands out the same box and marks as without a view.
TEST_F(HoleMarksView, ProcessViewDrawsTheToolsAtTheirDepth) {
    tagToolList drill = HoleTool(1, kToolDrill, 10);
    tagHole* hole = Plunge(drill, 0, 0, -20);
    ASSERT_NE(hole, nullptr);
    GetHoleReportState().shownHole = hole;
    GetHoleReportState().currentProcess = hole->process;
    qxpos lo0{}, hi0{}, lo{}, hi{};
    double marks0[kHoleDepthMarks] = {}, marks[kHoleDepthMarks] = {};
    long count0 = 0, count = 0;
    ASSERT_EQ(DrawHoleProcessView(nullptr, &lo0, &hi0, marks0, &count0), 0);
    // The view looks down z; the hole's plane (x across, z along) is turned to face it.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glRotated(90, 1, 0, 0);
    EXPECT_EQ(DrawHoleProcessView(view, &lo, &hi, marks, &count), 0);
    glPopMatrix();
    glFinish();
    EXPECT_EQ(count, count0);
    EXPECT_EQ(count, 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(marks[i], marks0[i]);
    EXPECT_EQ(hi.x, hi0.x);
    EXPECT_EQ(lo.z, lo0.z);
    // The current process is drawn in red.
    const std::vector<uint8_t> rgb = WindowPixels();
    int red = 0;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        if (rgb[i] > 200 && rgb[i + 1] < 60 && rgb[i + 2] < 60) ++red;
    EXPECT_GT(red, 0);
    GetHoleReportState().shownHole = nullptr;
    GetHoleReportState().currentProcess = nullptr;
}

// The line between the two last picked holes needs both picks and a view that is not a
// machine-model view, and leaves the view's display mode as it was.
TEST_F(HoleMarksView, PickedHoleLineNeedsTwoPicks) {
    HoleReportState& report = GetHoleReportState();
    report.pickedPositions[0] = {-50, 0, 0};
    report.pickedPositions[1] = {50, 0, 0};
    const struct {
        int16_t once, twice;
        int32_t mode;
        bool drawn;
    } cases[] = {{1, 1, 0x101, true}, {1, 0, 0x101, false}, {0, 1, 0x101, false}, {1, 1, kViewMachineModel, false}};
    for (const auto& c : cases) {
        report.pickedOnce = c.once;
        report.pickedTwice = c.twice;
        view->displayMode = c.mode;
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        EXPECT_EQ(DrawPickedHoleLine(view), 0);
        glFinish();
        EXPECT_EQ(view->displayMode, c.mode);
        int yellow = 0;
        const std::vector<uint8_t> rgb = WindowPixels();
        for (int y = 47; y <= 53; ++y)
            for (int x = 10; x < 90; ++x) {
                const std::vector<int> p = PixelAt(rgb, x, y);
                if (p[0] > 200 && p[1] > 200 && p[2] < 50) ++yellow;
            }
        EXPECT_EQ(yellow > 0, c.drawn) << c.once << c.twice << " " << c.mode;
    }
    report.pickedOnce = report.pickedTwice = 0;
}

} // namespace
