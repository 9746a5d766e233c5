// The tool-trace circles drawn into a kernel view: the milling tool's edge circle at each point, in
// the colour that reads against the view, and left out where the view's hide lists name its tool.
#include "nckernel/views/ToolTraceCircles.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/support/OffscreenKernelView.h"
#include "toolform/toolform.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

class ToolTraceCircles : public ::testing::Test, protected OffscreenKernelView {
protected:
    void SetUp() override {
        OpenView();
        if (!surface || HasFatalFailure()) return;
        UseCentredBox();
        // The circles take the colour that reads against the active view's black.
        GetKernelViewTable().active = 0;
        view->contrastColour = 0x00FF00;
        GetNcChannelTable().current = 0;
        record = GetToolChannel(CurrentToolChannel());
        ASSERT_NE(record, nullptr);
        saved = record->current;
        tool.number = 7, tool.type = kToolFlat, tool.diameter = 48; // radius 24: 20 pixels at 120 units over 100
        record->current.tool = &tool;
        CurrentChannelState().ResetTransforms();
        GetGuiSimSettings().radiusShow = 1;
        ResetToolTraceCircles();
    }
    void TearDown() override {
        if (record != nullptr) record->current = saved;
        GetGuiSimSettings().radiusShow = 0;
        FreeToolTraceCircles();
        CloseView();
    }
    // Green within a pixel of (x, y).
    static bool LitAt(const std::vector<uint8_t>& rgb, int x, int y) {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const std::vector<int> p = PixelAt(rgb, x + dx, y + dy);
                if (p[1] > 200 && p[0] < 40 && p[2] < 40) return true;
            }
        return false;
    }
    tagToolList tool;
    ToolChannelRecord* record = nullptr;
    ToolStationRecord saved;
};

TEST_F(ToolTraceCircles, TheEdgeCircleIsDrawnUnlessTheViewHidesItsTool) {
    const double at[3] = {0, 0, 0};
    AddToolTraceCircle(at);
    DrawToolTraceCircles(view);
    std::vector<uint8_t> rgb = WindowPixels();
    EXPECT_TRUE(LitAt(rgb, 69, 50));
    EXPECT_TRUE(LitAt(rgb, 50, 30));
    EXPECT_FALSE(LitAt(rgb, 50, 50)) << "a circle, not a disc";

    view->hideLists[0] = {7};
    glClear(GL_COLOR_BUFFER_BIT);
    DrawToolTraceCircles(view);
    rgb = WindowPixels();
    EXPECT_FALSE(LitAt(rgb, 69, 50)) << "the view leaves tool 7 out";
    glClear(GL_COLOR_BUFFER_BIT);
    DrawToolTraceCircles(nullptr);
    EXPECT_TRUE(LitAt(WindowPixels(), 69, 50)) << "without a view every circle is drawn";
    view->hideLists[0].clear();

    // Not a milling tool: no circle is laid down.
    ResetToolTraceCircles();
    tool.type = 80001;
    AddToolTraceCircle(at);
    glClear(GL_COLOR_BUFFER_BIT);
    DrawToolTraceCircles(view);
    EXPECT_FALSE(LitAt(WindowPixels(), 69, 50));
}

} // namespace
