// The sample job as a person sees it in a main view: the sample mill, its tool file and a 100 x 100
// x 50 box stock, the slot program run through the kernel, then the view drawn headless. With
// SIM_VIEW_PICTURES naming a folder, each frame is also written there as a PNG to look at.
#include "cutsolid/slbass.h"
#include "cutsolid/slcolor.h"
#include "cutsolid/slview.h"
#include "nckernel/GuiFiles.h"
#include "nckernel/GuiKernel.h"
#include "nckernel/GuiMachineModel.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/GuiPostures.h"
#include "nckernel/GuiSettings.h"
#include "nckernel/GuiStatus.h"
#include "nckernel/GuiViewNavigation.h"
#include "nckernel/GuiViews.h"
#include "nckernel/GuiWork.h"
#include "nckernel/guiapi/FrameTestSupport.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/guiapi/ToolListCursor.h"
#include "nckernel/guiapi/ToolChannelParams.h"
#include "nckernel/interp/KernelLibrary.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/ViewCamera.h"
#include "nckernel/views/ViewPick.h"
#include "nckernel/workactions/MachineModel.h"
#include "nckernel/workactions/WorkJigExtents.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "machmodel/machmodel.h"
#include "toolform/toolform.h"
#include "toolform/toolstock.h"
#include "platform/FileSystem.h"
#include "platform/GlSurface.h"
#include "platform/NotificationSink.h"
#include "platform/PngWriter.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 480, kHeight = 360;

std::wstring Sample(const char* path) {
    return platform::WideFromNative(std::string(SIM_SAMPLES_DIR) + "/" + path);
}

class SampleJobPicturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(kernel.initResult, 0);
        // The views fit to the scene box: none from the tests before.
        ClearSceneExtent();
        surface = platform::GlCreateOffscreenSurface(kWidth, kHeight);
        if (surface == nullptr) GTEST_SKIP() << "no offscreen GL available";
        // The library's start hands every motion record to the replay, as the loaded library does.
        ASSERT_EQ(InitKernelLibrary(), 0);
        SetNcTextBufferLines(20000);
        ASSERT_EQ(AllocNcTextBuffer(), 0);
        guiSetFrameHwnd(&frame);
        // The works are built on the coarsest grid: the checked features are millimetres wide.
        CoarseWork();
        ASSERT_EQ(guiFileOpenMch(Sample("machines/vertical_mill_3axis.mch").c_str()), 0);
        ASSERT_EQ(guiLoadTolFile(0, Sample("tools/sample.tol").c_str(), 0, false), 0);
        guiInitStationVm(0, 1);
        // The run cuts the stock, as the program's cutting switch asks.
        tagGUIPackParams pack{};
        pack.lValue[8] = pack.lValue[9] = 0x2;
        ASSERT_EQ(guiSetSimSetting(1, &pack, 0), 0);
    }
    void TearDown() override {
        for (long slot = 0; slot < kKernelViewSlots; ++slot)
            guiTermQxView(slot, 0);
        guiSetFrameHwnd(nullptr);
        SetMotionRecordConsumer(nullptr);
        ClearSceneExtent();
        if (surface) platform::GlDestroySurface(surface);
    }

    // Work 0 of set-up 0 on the coarsest fineness level, so that the machine load and the batch's box
    // build its stock on that grid.
    static void CoarseWork() {
        ASSERT_EQ(CreateWorkJigList(0), 0);
        tagWrkJigInterface record;
        ASSERT_EQ(CopyWorkJigItemToInterface(kKindWork, FindWorkJigItem(kKindWork, 0), &record), 0);
        record.fineness = 1;
        ASSERT_EQ(SetWorkItem(0, &record), 0);
    }

    // The box of the job over X0-100 Y0-100 Z-50-0, then the program from its start to M30; `uncut`
    // takes the stock's volume before the run.
    void RunSlotJob(const char* program = "nc/O0001.nc", double* uncut = nullptr) {
        guiBatchSetLoadBoxMaterial(0, 100, 100, 50, 1, qxpos{0, 0, -50}, 0, qxpos{0, 0, 0});
        ASSERT_EQ(guiFileOpenNc(0, 0, Sample(program).c_str()), 0);
        treset_sw(0);
        ASSERT_NE(GetStockSlot(0), nullptr);
        if (uncut != nullptr) *uncut = StockVolume();
        contexec();
        slBassThreadPoolWait();
        ASSERT_NE(GetStockSlot(0), nullptr);
    }

    // Main view 0 on the surface in the given plane posture, shaded or not, drawn once.
    QxViewCtx* DrawnView(long plane, bool shaded) {
        if (GetKernelView(0) == nullptr) {
            EXPECT_EQ(guiInitQxView(surface, surface, kWidth, kHeight, ""), 0);
        }
        EXPECT_EQ(guiSetActiveQxView(0), 0);
        // Shading first: the plane's fit centres a shaded view on its works.
        EXPECT_EQ(guiSetShadeQxView(0, shaded ? 1 : 0), 0);
        EXPECT_EQ(guiSetPlaneQxView(0, plane), 0);
        EXPECT_EQ(guiDrawQxView(0), 0);
        return GetKernelView(0);
    }

    // The frame left in the view's window; written as a PNG when asked for.
    std::vector<uint8_t> Frame(QxViewCtx* view, const char* name) {
        std::vector<uint8_t> rgb;
        EXPECT_TRUE(slMakeCurrentView(view->slView));
        glFinish();
        // GL rows run bottom-up; the picture's rows top-down.
        std::vector<uint8_t> bottomUp(3u * kWidth * kHeight);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        rgb.resize(bottomUp.size());
        for (int y = 0; y < kHeight; ++y)
            std::copy_n(bottomUp.data() + 3u * kWidth * (kHeight - 1 - y), 3u * kWidth, rgb.data() + 3u * kWidth * y);
        slEndDraw(view->slView, 0);
        if (const char* folder = std::getenv("SIM_VIEW_PICTURES"); folder != nullptr && *folder != 0) {
            EXPECT_TRUE(platform::WritePngRgb(std::filesystem::path(folder) / (std::string(name) + ".png"), kWidth,
                                              kHeight, rgb.data()));
        }
        return rgb;
    }

    // The window point (x right, y up) of a model point under the view's camera.
    static qxpos WindowPoint(QxViewCtx* view, qxpos at) {
        qxpos w{-1, -1, 0};
        if (slMakeCurrentView(view->slView) && SetViewProjection(view, 0x111) == 0) w = slGetGLScreenPoint3f(at);
        slEndDraw(view->slView, 0);
        return w;
    }

    // The colour at a model point of the last frame; {-1} when the point falls outside the window.
    static std::vector<int> ColourAt(QxViewCtx* view, const std::vector<uint8_t>& rgb, qxpos at) {
        const qxpos w = WindowPoint(view, at);
        const int x = static_cast<int>(w.x), y = kHeight - 1 - static_cast<int>(w.y);
        if (w.x < 0 || w.y < 0 || x >= kWidth || y < 0 || rgb.size() != 3u * kWidth * kHeight) return {-1};
        const uint8_t* p = rgb.data() + (static_cast<size_t>(y) * kWidth + x) * 3;
        return {p[0], p[1], p[2]};
    }
    // Main view 0 drawn from above, shaded, without the tool, so that nothing stands over the cuts.
    std::vector<uint8_t> PlanWithoutTool(QxViewCtx*& view, const char* name) {
        view = DrawnView(0, true);
        const int16_t toolShow = guiGetToolShow();
        guiSetToolShow(0);
        EXPECT_EQ(guiDrawQxView(0), 0);
        std::vector<uint8_t> rgb = view != nullptr ? Frame(view, name) : std::vector<uint8_t>{};
        guiSetToolShow(toolShow);
        return rgb;
    }
    // A map colour as the last shaded draw lit a face looking straight up.
    static std::vector<int> LitUp(int colourIndex) {
        qxpos up{0, 0, 1};
        const unsigned long ref = slGlColor(colourIndex, &up);
        return {static_cast<int>(ref & 0xFF), static_cast<int>((ref >> 8) & 0xFF), static_cast<int>((ref >> 16) & 0xFF)};
    }
    static int CutColourOf(long tool) {
        const tagToolList* entry = FindToolEntry(0, L'T', tool, nullptr);
        EXPECT_NE(entry, nullptr) << "T" << tool;
        return entry != nullptr ? entry->cutcolor : -1;
    }
    // Which of the candidates has the pixel's hue: the least angle between the colours as RGB
    // vectors, so that sloped faces, darker or with a highlight, still tell their colour.
    static size_t NearestHue(const std::vector<int>& pixel, const std::vector<std::vector<int>>& candidates) {
        size_t best = candidates.size();
        double bestCos = -2;
        for (size_t i = 0; i < candidates.size() && pixel.size() == 3; ++i) {
            const std::vector<int>& c = candidates[i];
            const double dot = pixel[0] * c[0] + pixel[1] * c[1] + pixel[2] * c[2];
            const double norms = std::hypot(pixel[0], pixel[1], pixel[2]) * std::hypot(c[0], c[1], c[2]);
            const double cosine = norms > 0 ? dot / norms : -1;
            if (cosine > bestCos) bestCos = cosine, best = i;
        }
        return best;
    }
    static std::string Text(const std::vector<int>& c) {
        std::string t;
        for (const int v : c) t += (t.empty() ? "" : " ") + std::to_string(v);
        return t;
    }
    static double StockVolume() {
        slBassThreadPoolWait();
        return slVolumeBass(GetStockSlot(0)->bass);
    }

    FrameKernel kernel{kFieldVorn};
    platform::QueueNotificationSink frame;
    platform::GlSurface* surface = nullptr;
};

const std::vector<int> kBackground{0, 0, 0};

// The shaded view centres on the stock: the whole block is in the window, and the slot the program
// cut at Y50 shows in the cut colour across the top face.
TEST_F(SampleJobPicturesTest, ShadedViewCentresOnTheStockAndShowsTheSlot) {
    double uncut = 0;
    RunSlotJob("nc/O0001.nc", &uncut);
    // The slot is 10 x 5 x 100; its walls and ends lie on the grid to a pitch.
    const double pitch = GetStockSlot(0)->bass->dTileSize;
    EXPECT_NEAR(uncut, 500000, 2 * 100 * 50 * pitch) << "the box";
    EXPECT_NEAR(uncut - StockVolume(), 5000, (2 * 5 * 100 + 2 * 10 * 5) * pitch) << "the slot";
    QxViewCtx* view = DrawnView(0, true);
    ASSERT_NE(view, nullptr);
    const std::vector<uint8_t> plan = Frame(view, "slot-plan-shaded");
    EXPECT_NEAR(view->rotateCentre[0], 50, 0.5);
    EXPECT_NEAR(view->rotateCentre[1], 50, 0.5);
    EXPECT_NEAR(view->rotateCentre[2], -25, 0.5);
    const std::vector<int> top = ColourAt(view, plan, qxpos{30, 20, 0});
    EXPECT_NE(top, kBackground);
    for (const qxpos corner : {qxpos{2, 2, 0}, qxpos{98, 2, 0}, qxpos{2, 98, 0}, qxpos{98, 98, 0}})
        EXPECT_EQ(ColourAt(view, plan, corner), top) << corner.x << ", " << corner.y;
    const std::vector<int> floor = ColourAt(view, plan, qxpos{30, 50, -5});
    EXPECT_NE(floor, top) << "the slot's floor is drawn in the cut colour";
    EXPECT_NE(floor, kBackground);
    EXPECT_EQ(ColourAt(view, plan, qxpos{70, 50, -5}), floor);
    EXPECT_EQ(ColourAt(view, plan, qxpos{30, 80, 0}), top);

    DrawnView(3, true);
    Frame(view, "slot-oblique-shaded");
    DrawnView(1, true);
    Frame(view, "slot-front-shaded");
    DrawnView(3, false);
    Frame(view, "slot-oblique-lines");
}

// Until something widens the kernel's scene box (a batch's box stock does not), a line view fits
// about the works, with the whole block in the window, not about the origin.
TEST_F(SampleJobPicturesTest, ALineViewWithoutASceneBoxCentresOnTheWorks) {
    RunSlotJob();
    QxViewCtx* view = DrawnView(0, false);
    ASSERT_NE(view, nullptr);
    const std::vector<uint8_t> plan = Frame(view, "lines-plan");
    EXPECT_NEAR(view->rotateCentre[0], 50, 0.5);
    EXPECT_NEAR(view->rotateCentre[1], 50, 0.5);
    for (const qxpos corner : {qxpos{0, 0, 0}, qxpos{100, 0, 0}, qxpos{0, 100, 0}, qxpos{100, 100, 0}})
        EXPECT_EQ(ColourAt(view, plan, corner).size(), 3u) << corner.x << ", " << corner.y << " is in the window";
    // Once the scene box is known, it decides.
    const double lo[3] = {-100, -100, -50}, hi[3] = {0, 0, 0};
    WidenSceneExtent(lo, hi);
    DrawnView(0, false);
    EXPECT_NEAR(view->rotateCentre[0], -50, 0.5);
    EXPECT_NEAR(view->rotateCentre[1], -50, 0.5);
}

// After the run the tool stands where the program left it, X110 Y50 Z50, not at the origin.
TEST_F(SampleJobPicturesTest, TheToolIsDrawnWhereTheProgramLeftIt) {
    RunSlotJob();
    const double* shown = CurrentChannelState().toolPosition;
    EXPECT_NEAR(shown[0], 110, 1e-6);
    EXPECT_NEAR(shown[1], 50, 1e-6);
    EXPECT_NEAR(shown[2], 50, 1e-6);
    QxViewCtx* view = DrawnView(0, true);
    ASSERT_NE(view, nullptr);
    const std::vector<uint8_t> with = Frame(view, "tool-plan");
    const int16_t toolShow = guiGetToolShow();
    guiSetToolShow(0);
    ASSERT_EQ(guiDrawQxView(0), 0);
    const std::vector<uint8_t> without = Frame(view, "tool-plan-hidden");
    guiSetToolShow(toolShow);
    // From above, the pixels the tool changes lie around X110 Y50, within its holder's reach.
    const qxpos at = WindowPoint(view, qxpos{110, 50, 50});
    int changed = 0, far = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const size_t i = (static_cast<size_t>(y) * kWidth + x) * 3;
            if (std::equal(with.begin() + i, with.begin() + i + 3, without.begin() + i)) continue;
            ++changed;
            const double dx = x - at.x, dy = (kHeight - 1 - y) - at.y;
            if (std::hypot(dx, dy) > 25 * view->windowWidth / (view->currentBox[3] - view->currentBox[0])) ++far;
        }
    EXPECT_GT(changed, 0);
    EXPECT_EQ(far, 0) << "of " << changed << " changed pixels";
}

// A section across X at X50 keeps the stock on the low side: from above, the top face shows
// left of the plane and the window's background right of it.
TEST_F(SampleJobPicturesTest, SectionAcrossXCutsAwayTheStockBeyondThePlane) {
    RunSlotJob();
    QxViewCtx* view = DrawnView(0, true);
    ASSERT_NE(view, nullptr);
    const std::vector<uint8_t> whole = Frame(view, "section-before");
    const std::vector<int> top = ColourAt(view, whole, qxpos{25, 25, 0});
    ASSERT_NE(top, kBackground);
    ASSERT_EQ(ColourAt(view, whole, qxpos{75, 25, 0}), top);

    const int16_t on = 1;
    const qxpos at{50, 50, -25};
    const int32_t acrossX = 56;
    ASSERT_EQ(guiSetSolidDisp(&on, &on, &at, &acrossX, nullptr, nullptr), 0);
    ASSERT_EQ(guiDrawQxView(0), 0);
    const std::vector<uint8_t> cut = Frame(view, "section-x-plan");
    EXPECT_EQ(ColourAt(view, cut, qxpos{25, 25, 0}), top);
    EXPECT_NE(ColourAt(view, cut, qxpos{75, 25, 0}), top);
    DrawnView(3, true);
    Frame(view, "section-x-oblique");

    // Both switches off: the whole block again.
    const int16_t off = 0;
    ASSERT_EQ(guiSetSolidDisp(&off, &off, nullptr, nullptr, nullptr, nullptr), 0);
    DrawnView(0, true);
    const std::vector<uint8_t> back = Frame(view, "section-off");
    EXPECT_EQ(ColourAt(view, back, qxpos{75, 25, 0}), top);
}

// The machine-model view fitted to its scene centres on the machine model's box.
TEST_F(SampleJobPicturesTest, MachineModelViewFitsTheMachineModel) {
    ASSERT_GE(guiVmLoad(Sample("machines/vertical_mill_3axis.msfx").c_str()), 0);
    RunSlotJob();
    QxViewCtx* view = DrawnView(3, true);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(guiSetVmShowMode(0, 5), 0);
    ASSERT_EQ(guiZoomKeyQxView(0, 0), 0);
    EXPECT_EQ(guiDrawQxView(0), 0);
    Frame(view, "machine-oblique");
    qxpos lo{}, hi{}, centre{};
    double size = 0;
    ASSERT_EQ(vmlGetWorldMinMax(GetKernelMachineModel().slot, &lo, &hi, &centre, &size), 0);
    EXPECT_NEAR(view->rotateCentre[0], (lo.x + hi.x) / 2, 1e-6);
    EXPECT_NEAR(view->rotateCentre[1], (lo.y + hi.y) / 2, 1e-6);
    EXPECT_NEAR(view->rotateCentre[2], (lo.z + hi.z) / 2, 1e-6);
}

// The program with three tools, run on past its M00: each tool's cut in the tool's cut colour. The
// cut colours are told apart by hue, the faces' slope only changes how bright they are; the flat
// floor of the end mill's cut is its colour exactly as lit from above.
TEST_F(SampleJobPicturesTest, ThreeToolsCutInTheirOwnColours) {
    RunSlotJob("nc/O2000.nc");
    contexec(); // on from the M00
    QxViewCtx* view = nullptr;
    const std::vector<uint8_t> plan = PlanWithoutTool(view, "o2000-plan-shaded");
    ASSERT_NE(view, nullptr);
    const std::vector<int> top = ColourAt(view, plan, qxpos{80, 80, 0});
    const int colours[3] = {CutColourOf(1), CutColourOf(10), CutColourOf(2)};
    ASSERT_NE(colours[0], colours[1]);
    ASSERT_NE(colours[1], colours[2]);
    ASSERT_NE(colours[0], colours[2]);
    const std::vector<std::vector<int>> candidates{LitUp(colours[0]), LitUp(colours[1]), LitUp(colours[2]), top};
    EXPECT_EQ(NearestHue(top, candidates), 3u) << Text(top);
    // T1 (10 flat) along Y0 at Z-1: a flat floor from Y0 to Y5. T10 (8 drill) at X20 Y20 to Z-10: its
    // cone, r up to 4. T2 (6 ball) from X0 Y0 to X30 Y10 at Z-0.5: a groove 2 sqrt(3^2 - 2.5^2) = 3.3
    // wide, sampled 1 either side of its path line, which the path display draws in another colour.
    struct Sample {
        qxpos at;
        size_t tool;
    };
    const double across[2] = {-1 / std::sqrt(10.0), 3 / std::sqrt(10.0)};
    const Sample samples[] = {
        {{10, 2.5, -1}, 0}, {{20, 2.5, -1}, 0}, {{30, 1.5, -1}, 0}, {{18, 20, -10}, 1}, {{22.5, 20, -10}, 1},
        {{20, 18, -10}, 1}, {{15 + across[0], 5 + across[1], -0.5}, 2}, {{21 - across[0], 7 - across[1], -0.5}, 2},
        {{27 + across[0], 9 + across[1], -0.5}, 2},
    };
    for (const Sample& sample : samples) {
        const std::vector<int> pixel = ColourAt(view, plan, sample.at);
        EXPECT_EQ(NearestHue(pixel, candidates), sample.tool)
            << sample.at.x << ", " << sample.at.y << ": " << Text(pixel);
    }
    for (const qxpos floor : {qxpos{10, 2.5, -1}, qxpos{20, 2.5, -1}})
        EXPECT_EQ(ColourAt(view, plan, floor), candidates[0]) << floor.x << ", " << floor.y << " is flat";
    DrawnView(3, true);
    Frame(view, "o2000-oblique-shaded");
}

// The six holes of the drilling cycles: five by T10 (8 drill, a point 2.4037 long) to Z-5 (three) and
// Z-8 (two), each a cylinder of radius 4 and its cone, 16 pi (d - 2/3 2.4037); one by T9 (20 bore, a flat
// bottom of radius 10) to Z-10, 1000 pi. Together 16 pi (3 3.3975 + 2 6.3975) + 1000 pi = 1367.8 pi =
// 4297 mm3, their walls and cones on the grid to a quarter of a pitch (a millimetre of the bore's depth
// is more). The drills' cones in the drill's cut colour, the bore's flat floor in the bore's, the top
// face between them.
TEST_F(SampleJobPicturesTest, DrillingCyclesLeaveSixHoles) {
    double uncut = 0;
    const long before = GetMessageTotalCount();
    RunSlotJob("nc/O3000.nc", &uncut);
    // Drills and a boring tool, no end mill plunging into the work; coolant on while cutting, spindle
    // and coolant off for the tool change: the run raises no alarm and no warning.
    for (long serial = before + 1; serial <= GetMessageTotalCount(); ++serial)
        if (const NcMessageNode* n = FindMessageBySerial(serial))
            EXPECT_GT(n->msg.code, 0) << "message " << n->msg.code;
    const double pitch = GetStockSlot(0)->bass->dTileSize;
    const double point = 2.403701, drilled = 16 * M_PI * (3 * (5 - 2 * point / 3) + 2 * (8 - 2 * point / 3));
    const double cone = M_PI * 4 * std::hypot(4, point);
    EXPECT_NEAR(uncut - StockVolume(), drilled + 1000 * M_PI,
                (2 * M_PI * (4 * (3 * 5 + 2 * 8) + 10 * 10) + 5 * cone) * pitch / 4)
        << "the holes";
    QxViewCtx* view = nullptr;
    const std::vector<uint8_t> plan = PlanWithoutTool(view, "o3000-plan-shaded");
    ASSERT_NE(view, nullptr);
    const std::vector<int> top = ColourAt(view, plan, qxpos{80, 80, 0});
    const int drill = CutColourOf(10), bore = CutColourOf(9);
    ASSERT_NE(drill, bore);
    const std::vector<std::vector<int>> candidates{LitUp(drill), LitUp(bore), top};
    ASSERT_NE(candidates[0], top);
    ASSERT_NE(candidates[1], top);
    // Off the centres, which the cycles' path lines pass through.
    for (const qxpos hole : {qxpos{10, 10, -5}, qxpos{25, 10, -5}, qxpos{40, 10, -5}, qxpos{10, 20, -8},
                             qxpos{25, 20, -8}})
        for (const qxpos off : {qxpos{2.5, -2.5, 0}, qxpos{-2.5, 2.5, 0}}) {
            const std::vector<int> pixel = ColourAt(view, plan, qxpos{hole.x + off.x, hole.y + off.y, hole.z});
            EXPECT_EQ(NearestHue(pixel, candidates), 0u)
                << hole.x + off.x << ", " << hole.y + off.y << ": " << Text(pixel);
        }
    for (const qxpos off : {qxpos{5, -5, 0}, qxpos{-5, 5, 0}})
        EXPECT_EQ(ColourAt(view, plan, qxpos{60 + off.x, 20 + off.y, -10}), candidates[1])
            << 60 + off.x << ", " << 20 + off.y << " is the bore's flat floor";
    for (const qxpos between :
         {qxpos{17.5, 15, 0}, qxpos{32.5, 5, 0}, qxpos{25, 27, 0}, qxpos{47, 15, 0}, qxpos{60, 32, 0}})
        EXPECT_EQ(ColourAt(view, plan, between), top) << between.x << ", " << between.y << " between the holes";
    DrawnView(3, true);
    Frame(view, "o3000-oblique-shaded");
}

} // namespace
