// A frame and a pick of a main view walk the view layers: the two sweeps of a frame, the layers that
// take part in a pick, and the early returns of a frame that cannot be drawn.

#include "nckernel/views/ViewDraw.h"
#include "nckernel/coords/ViewFit.h"
#include "nckernel/coords/PickServices.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/GuiViewLayers.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/ViewCamera.h"
#include "nckernel/workactions/MachineModelMotion.h"

#include "nckernel/interp/NcKernelState.h"
#include "nckernel/nctext/NcMessageList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_log;
int g_pickBegin = 0;

template <int N>
void Draw(QxViewCtx*, long flags) {
    g_log.push_back("draw" + std::to_string(N) + ":" + std::to_string(static_cast<unsigned long>(flags) >> 16));
}
template <int N>
int Begin(QxViewCtx*) {
    g_log.push_back("begin" + std::to_string(N));
    return N == 2 ? g_pickBegin : 0;
}
template <int N>
int End(QxViewCtx*) {
    g_log.push_back("end" + std::to_string(N));
    return 0;
}
int First(QxViewCtx*) { return 1; }
int Never(QxViewCtx*) { return 5; }
int Hidden(QxViewCtx*) { return 0; }

TEST(ViewDraw, FrameSweepsAndPickWalkFollowTheLayerHooks) {
    const uint32_t edition = GetNcKernelSettings().productMode;
    GetNcKernelSettings().productMode = kEditionVorn;
    InstallViewLayers(); // the table of the running edition, then the test's hooks on it
    const ViewLayerTable table = GetMainViewLayers();
    ASSERT_GE(table.count, 4);
    auto* layers = const_cast<ViewLayerEntry*>(table.entries);
    static const int16_t on = 1, off = 0;
    for (int i = 0; i < table.count; ++i)
        layers[i] = ViewLayerEntry{};
    layers[0] = {Draw<0>, Begin<0>, End<0>, nullptr, nullptr, &on, 0x10000, 0x2};
    layers[1] = {Draw<1>, nullptr, End<1>, First, nullptr, &on, 0x30000, 0x2};
    layers[2] = {Draw<2>, Begin<2>, End<2>, Never, nullptr, &on, 0x20000, 0x2};
    layers[3] = {Draw<3>, nullptr, nullptr, nullptr, Hidden, &on, 0x10000, 0x2};
    QxViewCtx view;
    view.displayMode = 0x2;

    g_log.clear();
    EXPECT_EQ(DrawViewScene(&view, kDrawFrame), 0);
    // Layer 1 asks for the first sweep, 2 for neither, 3 is not visible.
    EXPECT_EQ(g_log, (std::vector<std::string>{"draw1:32768", "draw0:32768"}));

    g_log.clear();
    g_pickBegin = 0;
    EXPECT_EQ(DrawViewScene(&view, 0x20000), 0) << "nothing became a candidate";
    EXPECT_EQ(g_log, (std::vector<std::string>{"draw1:2", "end1", "begin2", "draw2:2", "end2"}));
    g_log.clear();
    g_pickBegin = 1;
    DrawViewScene(&view, 0x30000);
    EXPECT_EQ(g_log, (std::vector<std::string>{"begin0", "draw0:1", "end0", "draw1:3", "end1", "begin2", "draw3:1"}))
        << "a positive begin skips its layer";
    g_log.clear();
    g_pickBegin = -1;
    DrawViewScene(&view, 0x30000);
    EXPECT_EQ(g_log, (std::vector<std::string>{"begin0", "draw0:1", "end0", "draw1:3", "end1", "begin2"}))
        << "a negative begin ends the walk";

    // Switched off, or for another kind of view, a layer never draws.
    layers[0].enabled = &off;
    layers[1].viewKinds = 0x20;
    g_log.clear();
    DrawViewScene(&view, kDrawFrame);
    EXPECT_TRUE(g_log.empty());
    EXPECT_EQ(DrawViewScene(&view, 0), -1);
    EXPECT_EQ(DrawViewScene(nullptr, kDrawFrame), -1);
    FreeViewLayers();
    ResetPickState();
    GetNcKernelSettings().productMode = edition;
}

TEST(ViewDraw, FramesThatCannotBeDrawnReturnEarly) {
    QxViewCtx view;
    view.displayMode = 0x2;
    SetViewSize(&view, 100, 100);
    ASSERT_EQ(ResetViewTransform(&view), 0);
    int32_t& redraws = GetMachineAnimationState().redrawCounter;
    const int32_t saved = redraws;
    redraws = 0;
    EXPECT_EQ(DrawView(&view, kDrawFrame), 0) << "drawing suspended";
    redraws = 1;
    EXPECT_EQ(DrawView(&view, kDrawMachineModelOnly), 0) << "not a machine-model view";
    // A view with no GL context to make current: -9997, its background image off, and the failure
    // with the pending text is the cause the next message reports.
    FreeMessageList();
    ASSERT_EQ(InitMessageList(), 0);
    for (const uint32_t flags : {kDrawFrame, kDrawPrint, 0x10000u}) {
        view.backgroundMode = 1;
        SetMessageWordText(L"pending");
        EXPECT_EQ(DrawView(&view, flags), -9997) << flags;
        EXPECT_EQ(view.backgroundMode, 0) << flags;
        EXPECT_EQ(GetMessageWordText(), L"") << flags;
        PostNcMessage(-1984, -3, 0, 1);
        const NcMessageNode* posted = GetLastPostedMessage();
        ASSERT_NE(posted, nullptr);
        ASSERT_NE(posted->msg.cause, nullptr);
        EXPECT_EQ(posted->msg.cause->savedOrigin, 0x0100016A) << flags;
        EXPECT_EQ(std::wstring(posted->msg.cause->savedText), L"pending") << flags;
    }
    FreeMessageList();
    view.windowHeight = 0;
    EXPECT_EQ(DrawView(&view, kDrawFrame), 0);
    redraws = saved;
}

// The box a view fits to over a scene of the given corners (none: no scene box at all).
std::vector<double> FittedBox(const double* lo, const double* hi) {
    static const double* s_lo = nullptr;
    static const double* s_hi = nullptr;
    s_lo = lo, s_hi = hi;
    const ViewSceneSource saved = GetViewSceneSource();
    ViewSceneSource source;
    source.sceneBox = [](double min[3], double max[3]) {
        if (s_lo == nullptr) return false;
        std::copy(s_lo, s_lo + 3, min);
        std::copy(s_hi, s_hi + 3, max);
        return true;
    };
    SetViewSceneSource(source);
    QxViewCtx view;
    SetViewSize(&view, 100, 100);
    EXPECT_EQ(ResetViewTransform(&view), 0);
    SetViewSceneSource(saved);
    return {view.currentBox, view.currentBox + 6};
}

TEST(ViewFit, ASceneWithoutWidthFitsAsTheSceneOfNoBox) {
    // A point, or a line along the line of sight, has no width to fit: the box would have none and
    // every frame of the view would be refused as degenerate.
    const std::vector<double> none = FittedBox(nullptr, nullptr);
    const double point[3] = {5, -6, 7};
    const double top[3] = {5, -6, 40};
    for (const double* hi : {point, top}) {
        const std::vector<double> box = FittedBox(point, hi);
        for (int axis = 0; axis < 2; ++axis)
            EXPECT_DOUBLE_EQ(box[3 + axis] - box[axis], none[3 + axis] - none[axis]) << axis;
        EXPECT_GT(box[5] - box[2], 1e-10);
    }
    // A scene with a width keeps it.
    const double wide[3] = {25, -6, 7};
    const std::vector<double> box = FittedBox(point, wide);
    EXPECT_DOUBLE_EQ(box[3] - box[0], 1.2 * 20);
}

TEST(ViewFit, ASceneTooLargeForAnExtentFitsAsTheSceneOfNoBox) {
    // Finite corners (a drawing's line from -1e308 to 1e308) whose extent overflows: a box of
    // infinite size, or of no number at all, would refuse every frame of the view for good.
    const std::vector<double> none = FittedBox(nullptr, nullptr);
    const double lo[3] = {-1e308, -5, -5}, hi[3] = {1e308, 5, 5};
    const double flatLo[3] = {-5, -5, -1e308}, flatHi[3] = {5, 5, 1e308};
    const double deepLo[3] = {-5, -5, -5}, deepHi[3] = {5, 5, 1.7e308};
    struct Case {
        const double *lo, *hi;
    } cases[] = {{lo, hi}, {flatLo, flatHi}, {deepLo, deepHi}};
    for (const Case& c : cases) {
        const std::vector<double> box = FittedBox(c.lo, c.hi);
        for (int axis = 0; axis < 3; ++axis) {
            const double extent = box[3 + axis] - box[axis];
            EXPECT_TRUE(std::isfinite(extent) && extent > 1e-10) << c.hi[2] << " axis " << axis;
        }
        if (c.lo == lo) {
            EXPECT_DOUBLE_EQ(box[3] - box[0], none[3] - none[0]);
        }
    }
    // A box given for the fit (a preview's content, a drawing's layer) whose corners are too large
    // to be added keeps a centre that is a number.
    const double distant[6] = {1e308, 0, 0, 1.6e308, 10, 10};
    const ViewFitBoxScope scope(distant);
    QxViewCtx view;
    SetViewSize(&view, 100, 100);
    ASSERT_EQ(ResetViewTransform(&view), 0);
    EXPECT_DOUBLE_EQ(view.rotateCentre[0], 1.3e308);
    EXPECT_DOUBLE_EQ(view.rotateCentre[1], 5);
}

} // namespace
