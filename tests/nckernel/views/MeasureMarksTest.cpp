// The measurement marks drawn after a frame: element 1 in green, element 2 in red, the measured
// span in white; nothing without marks or in a machine-model view.

#include "cutsolid/slview.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/Measure.h"
#include "nckernel/views/ViewPick.h"
#include "nckernel/support/OffscreenKernelView.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

class MeasureMarks : public ::testing::Test, protected OffscreenKernelView {
protected:
    void SetUp() override {
        OpenView();
        if (!surface || HasFatalFailure()) return;
        // The marks need the window height of the view's GL view.
        slView = slCreateView();
        ASSERT_NE(slView, nullptr);
        slView->width = slView->height = 100;
        view->slView = slView;
        glClearColor(0, 0, 0, 1);
        ClearMeasureState();
    }
    void TearDown() override {
        ClearMeasureState();
        if (view) view->slView = nullptr;
        if (slView) slDestroyView(slView);
        CloseView();
    }
    // Pixels of the colour (each channel 0 or 255, within 60) in the window rectangle, y from the top.
    static int Count(const std::vector<uint8_t>& rgb, int x0, int y0, int x1, int y1, int r, int g, int b) {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const uint8_t* p = rgb.data() + (static_cast<size_t>(y) * 100 + x) * 3;
                if (std::abs(p[0] - r) < 60 && std::abs(p[1] - g) < 60 && std::abs(p[2] - b) < 60) ++n;
            }
        return n;
    }
    std::vector<uint8_t> Frame() {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SetViewProjection(view, 0x111);
        EXPECT_EQ(DrawMeasureMarks(view), 0);
        glFinish();
        std::vector<uint8_t> rgb;
        platform::GlReadPixelsRgb(100, 100, rgb);
        return rgb;
    }
    static int Ink(const std::vector<uint8_t>& rgb) {
        int n = 0;
        for (size_t i = 0; i + 2 < rgb.size(); i += 3)
            if (rgb[i] > 40 || rgb[i + 1] > 40 || rgb[i + 2] > 40) ++n;
        return n;
    }
    SLview* slView = nullptr;
};

TEST_F(MeasureMarks, ElementsAndResultPointsInTheirColours) {
    if (!surface) return;
    // 120 units over 100 pixels, the origin at the window's centre.
    MeasureState& s = GetMeasureState();
    s.MarkSize = 40;
    // Element 1: a line along X through the origin (48 units each way: pixels 17 to 83 of row 50).
    s.Element1 = {{0, 0, 0}, {1, 0, 0}, kMeasureLine};
    s.Marks1 = kMeasureMarkLine | kMeasureMarkPoint;
    // Element 2: a plane whose normal points down from (0, -30): an arrow of 20 units below row 75.
    s.Element2 = {{0, -30, 0}, {0, -1, 0}, kMeasurePlane};
    s.Marks2 = kMeasureMarkNormal | kMeasureMarkPoint;
    s.ResultPointA = {-30, 30, 0}; // window (25, 25)
    s.ResultPointB = {30, 30, 0};  // window (75, 25)
    const std::vector<uint8_t> rgb = Frame();
    ASSERT_EQ(rgb.size(), 100u * 100u * 3u);

    EXPECT_GT(Count(rgb, 20, 48, 80, 52, 0, 255, 0), 20) << "element 1's line";
    EXPECT_EQ(Count(rgb, 0, 48, 12, 52, 0, 255, 0), 0) << "the line ends at the mark size";
    EXPECT_GT(Count(rgb, 48, 77, 52, 90, 255, 0, 0), 8) << "element 2's normal arrow";
    EXPECT_EQ(Count(rgb, 48, 55, 52, 72, 255, 0, 0), 0) << "the arrow starts at the element's point";
    EXPECT_GT(Count(rgb, 15, 15, 35, 35, 0, 255, 0), 3) << "the mark at A";
    EXPECT_GT(Count(rgb, 65, 15, 85, 35, 255, 0, 0), 3) << "the mark at B";
    EXPECT_GT(Count(rgb, 35, 23, 65, 27, 255, 255, 255), 5) << "the span from A to B";

    // Only element 1's point mark: no span and nothing red.
    s.Marks2 = 0;
    s.Marks1 = kMeasureMarkPoint;
    const std::vector<uint8_t> one = Frame();
    EXPECT_GT(Count(one, 15, 15, 35, 35, 0, 255, 0), 3);
    EXPECT_EQ(Count(one, 0, 0, 99, 99, 255, 255, 255), 0);
    EXPECT_EQ(Count(one, 0, 0, 99, 99, 255, 0, 0), 0);
    EXPECT_EQ(Count(one, 20, 48, 80, 52, 0, 255, 0), 0);
}

TEST_F(MeasureMarks, NothingWithoutMarksOrInAMachineModelView) {
    if (!surface) return;
    MeasureState& s = GetMeasureState();
    s.MarkSize = 40;
    s.Element1 = {{0, 0, 0}, {1, 0, 0}, kMeasureLine};
    s.Marks1 = kMeasureMarkLine;
    EXPECT_GT(Ink(Frame()), 20);
    view->displayMode = kViewMachineModel;
    EXPECT_EQ(Ink(Frame()), 0);
    view->displayMode = kViewWire;
    ClearMeasureState();
    EXPECT_EQ(Ink(Frame()), 0);
    EXPECT_EQ(DrawMeasureMarks(nullptr), 0);
}

} // namespace
