// The display attributes of a tool-path segment: taken from the motion record being carried out and
// kept in the display group's header as six little-endian fields.
#include "nckernel/interp/MotionStream.h"
#include "nckernel/workactions/ToolPathSegments.h"

#include "nckernel/support/NcKernelTestSupport.h"

namespace {

ToolPathAttributes g_seen;

void Capture(int, int, int) {
    g_seen = FillToolPathAttributes();
}

class ToolPathAttributesTest : public NcKernelTest {
protected:
    void TearDown() override {
        SetMotionRecordConsumer(nullptr);
        NcKernelTest::TearDown();
    }
};

TEST_F(ToolPathAttributesTest, ModalAndDisplayClassesFollowTheRecordHead) {
    SetMotionRecordConsumer(Capture);
    GetNcRunState().RunMode = 1205; // carried out, not written to a motion file
    const PathClassSettings& c = GetPathClassSettings();
    const struct {
        int kind, motionKind, pathClass;
        int32_t modal, displayFlags;
    } cases[] = {
        {4, 5, c.rapid, 1, 0x200},     // rapid
        {4, 3, c.feed, 2, 0x200},      // linear cut
        {5, 3, c.feed, 4, 0x200},      // arc
        {9, 3, c.cycle, 8, 0x40},      // cycle record
        {6, 2, c.auxCircle, 4, 0x200}, // auxiliary circle: its class counts as a cut's
        {4, 5, c.auxCircle, 3, 0x200}, // ... and a rapid one as both
        {4, 2, c.feed, 0, 0x200},      // neither
    };
    const double values[3] = {1, 2, 3};
    for (const auto& t : cases) {
        SCOPED_TRACE(t.kind * 100 + t.motionKind);
        g_seen = ToolPathAttributes{};
        PutMotionRecord(t.kind * 100 + 3, values, t.motionKind, t.pathClass);
        EXPECT_EQ(g_seen.modal, t.modal);
        EXPECT_EQ(g_seen.displayFlags, t.displayFlags);
        EXPECT_EQ(g_seen.displayClass, 0x10);
        EXPECT_EQ(g_seen.toolNo, 0); // no tool mounted
    }
    GetNcRunState().RunMode = 0;
}

TEST_F(ToolPathAttributesTest, HeaderKeepsTheSixFieldsLittleEndianAfterKindAndColour) {
    uint8_t header[40] = {};
    header[4] = 3;
    header[5] = 7;
    PutToolPathAttributes(header, ToolPathAttributes{12, -1, 2, 0x0102, 0x20, 0x200});
    const uint8_t expected[24] = {12, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0,
                                  2,  1, 0, 0, 0x20, 0,    0,    0,    0, 2, 0, 0};
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(header[8 + i], expected[i]) << i;
    EXPECT_EQ(header[4], 3);
    EXPECT_EQ(header[5], 7);
    const ToolPathAttributes back = GetToolPathAttributes(header);
    EXPECT_EQ(back.workCoord, -1);
    EXPECT_EQ(back.modal, 0x0102);
    EXPECT_EQ(back.displayFlags, 0x200);
}

} // namespace
