// The milling-tool preview's box: the tool hung from the spindle by its length offset and holder,
// turned by its magazine's orientation setting.

#include "nckernel/views/MillToolPreview.h"

#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/slprimitives.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolform.h"

#include "nckernel/support/OffscreenKernelView.h"

#include "../support/NcKernelTestSupport.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace {

// Fixture for the box tests: SetUp builds one flat tool, keeps its unmoved box in m_box and points
// the shared preview state at the tool and magazine 2. A test then changes only the setting it is
// about, calls GetMillToolPreviewBounds and compares the corners with m_box shifted, turned or
// widened by hand.
class MillToolPreviewTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        m_tool.kind = L'T';
        m_tool.number = 1;
        m_tool.type = kToolFlat;
        m_tool.diameter = 10;
        m_tool.shankdia = 10;
        m_tool.length = 50;
        m_tool.edgelength = 20;
        // The dimensions above have to be set before this call, because the shape is built from
        // them; a result of 0 means success.
        ASSERT_EQ(qxlBuildToolShape(&m_tool, nullptr, 1, 0, 36), 0);
        ASSERT_TRUE(m_tool.IsMillShapeBuilt());
        m_box = m_tool.GetMinMax();
        // The preview state is shared and outlives a test, so it starts from defaults: no holder,
        // length offset or attachment carries over from an earlier one.
        GetMillToolPreview() = MillToolPreview{};
        GetMillToolPreview().tool = &m_tool;
        GetMillToolPreview().magazine = 2;
    }
    void TearDown() override {
        // The preview points at m_tool, a member of this fixture, so the pointer is dropped before
        // the fixture goes away.
        GetMillToolPreview() = MillToolPreview{};
        DestroyToolMagazines(0);
        // The tests write an orientation and an attachment into channel 2's record, which also
        // outlives them; both are cleared here.
        if (ToolChannelRecord* c = GetToolChannel(2)) {
            c->frame = ToolSettingFrame{};
            qxlAllDeleteAttachList(&c->attachments);
        }
        NcKernelTest::TearDown();
    }

    static void ExpectBox(const qxpos& lo, const qxpos& hi, const tagMinMax3& want) {
        EXPECT_NEAR(lo.x, want.xmin, 1e-9);
        EXPECT_NEAR(lo.y, want.ymin, 1e-9);
        EXPECT_NEAR(lo.z, want.zmin, 1e-9);
        EXPECT_NEAR(hi.x, want.xmax, 1e-9);
        EXPECT_NEAR(hi.y, want.ymax, 1e-9);
        EXPECT_NEAR(hi.z, want.zmax, 1e-9);
    }

    tagToolList m_tool;
    tagMinMax3 m_box{};
};

TEST_F(MillToolPreviewTest, RefusedWithoutCornersShapeOrKnownSubMode) {
    // The corners start at 7 so that the last two checks can show that a refused call writes
    // nothing into them.
    qxpos lo{7, 7, 7}, hi{7, 7, 7};
    EXPECT_EQ(GetMillToolPreviewBounds(0, nullptr, &hi), -1);
    EXPECT_EQ(GetMillToolPreviewBounds(0, &lo, nullptr), -1);
    // A built tool is still set here, so the sub-mode alone causes the refusal; 0 and 1 are the
    // values the other tests use.
    EXPECT_EQ(GetMillToolPreviewBounds(2, &lo, &hi), -1);
    EXPECT_EQ(GetMillToolPreviewBounds(-1, &lo, &hi), -1);
    // This tool has a type but never went through qxlBuildToolShape, so a non-null tool pointer is
    // not enough.
    tagToolList bare;
    bare.type = kToolFlat;
    GetMillToolPreview().tool = &bare;
    EXPECT_EQ(GetMillToolPreviewBounds(0, &lo, &hi), -1);
    GetMillToolPreview().tool = nullptr;
    EXPECT_EQ(GetMillToolPreviewBounds(0, &lo, &hi), -1);
    EXPECT_EQ(lo.x, 7.0);
    EXPECT_EQ(hi.z, 7.0);
}

// The tool hangs by its length offset plus its holder's length; sub-mode 1 keeps the origin inside.
TEST_F(MillToolPreviewTest, ToolHangsByItsLengthAndHolder) {
    ASSERT_EQ(CreateToolMagazine(2), 0);
    tagToolMagazine* magazine = ToolChannelMagazine(2);
    ASSERT_NE(magazine, nullptr);
    tagHolderList* holder = qxlMallocNewHolderList();
    ASSERT_NE(holder, nullptr);
    holder->id = 4;
    holder->length = 40;
    // The holder goes in at the head and keeps the previous list behind it.
    holder->next = magazine->holders;
    magazine->holders = holder;
    ASSERT_EQ(qxlGetHolderList(magazine, 4), holder);

    // The hang is the length offset plus the length of the holder found by number: 30 + 40 = 70
    // for holder 4. Number 9 is not in the magazine, so it adds nothing and the call still
    // succeeds with 30.
    const struct {
        const char* what;
        long holderNumber;
        double offset;
        double hang;
    } cases[] = {
        {"length offset only", 0, 30, 30},
        {"with the holder", 4, 30, 70},
        {"a holder the magazine lacks", 9, 30, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GetMillToolPreview().holder = c.holderNumber;
        GetMillToolPreview().lengthOffset = c.offset;
        qxpos lo{}, hi{};
        ASSERT_EQ(GetMillToolPreviewBounds(0, &lo, &hi), 0);
        ExpectBox(lo, hi,
                  {m_box.xmin, m_box.ymin, m_box.zmin - c.hang, m_box.xmax, m_box.ymax, m_box.zmax - c.hang});
        ASSERT_EQ(GetMillToolPreviewBounds(1, &lo, &hi), 0);
        // Sub-mode 1 joins the origin to the box, so no lower corner value exceeds 0 and no upper
        // one is below it. When the hang puts the tool's top at a negative z, the upper corner's z
        // becomes 0.
        ExpectBox(lo, hi,
                  {std::min(m_box.xmin, 0.0), std::min(m_box.ymin, 0.0), std::min(m_box.zmin - c.hang, 0.0),
                   std::max(m_box.xmax, 0.0), std::max(m_box.ymax, 0.0), std::max(m_box.zmax - c.hang, 0.0)});
    }
}

// With the magazine's orientation setting on, the tool's point and box turn with it.
TEST_F(MillToolPreviewTest, OrientationSettingTurnsTheTool) {
    ToolChannelRecord* channel = GetToolChannel(2);
    ASSERT_NE(channel, nullptr);
    GetMillToolPreview().lengthOffset = 100;
    // A quarter turn that takes z to x (row vectors): the tool lies along -x.
    tagSLm4x4s turn{};
    slM4x4pReset(&turn);
    // A row vector (x, y, z) becomes (z, y, -x), so the tool's offset (0, 0, -100) turns into
    // (-100, 0, 0).
    turn.m[0][0] = 0, turn.m[0][2] = -1, turn.m[2][0] = 1, turn.m[2][2] = 0;
    channel->frame.matrix = turn;
    // The matrix is already loaded while the flag is off, so the first check shows that the flag
    // decides whether it is used.
    channel->frame.enabled = 0;
    qxpos lo{}, hi{};
    ASSERT_EQ(GetMillToolPreviewBounds(0, &lo, &hi), 0);
    EXPECT_NEAR(hi.z, m_box.zmax - 100, 1e-9) << "switched off, the setting is not used";
    channel->frame.enabled = 1;
    ASSERT_EQ(GetMillToolPreviewBounds(0, &lo, &hi), 0);
    tagMinMax3 turned = m_box;
    slRotate3DMinMaxD(&turned, &turn);
    // Box and offset are turned separately and then added, which equals turning the hung tool as a
    // whole because a rotation is linear.
    const qxpos p = slMultiM3x3(qxpos{0, 0, -100}, &turn);
    EXPECT_NEAR(p.x, -100, 1e-9);
    ExpectBox(lo, hi,
              {turned.xmin + p.x, turned.ymin + p.y, turned.zmin + p.z, turned.xmax + p.x, turned.ymax + p.y,
               turned.zmax + p.z});
    EXPECT_LT(hi.x, -40) << "the tool lies along -x";
}

// An attachment's part turned by its placement is boxed by all eight turned corners: a part standing
// off the spindle axis and turned by 45 degrees about z reaches out past its own two corners.
TEST_F(MillToolPreviewTest, AttachmentPartsWidenTheBoxByAllTheirTurnedCorners) {
    ToolChannelRecord* channel = GetToolChannel(2);
    ASSERT_NE(channel, nullptr);
    tagAttachList* entry = qxlAddAttachList(&channel->attachments, 0);
    ASSERT_NE(entry, nullptr);
    entry->attachment = qxlCreateAttachment();
    tagAttachment* a = entry->attachment;
    ASSERT_NE(a, nullptr);
    a->parts[0] = slBoxFacets(40, 40, 10);
    ASSERT_NE(a->parts[0], nullptr);
    tagAttachPlace& place = *a->placement;
    slM4x4pReset(&place.orientation);
    // Row vectors: a 45 degree turn about z, then 100 along x.
    tagSLm4x4s& m = place.partTransforms[0];
    slM4x4pReset(&m);
    const double r = std::sqrt(0.5);
    // r is both the sine and the cosine of 45 degrees, about 0.7071. The point (40, 0) lands at
    // (100 + 40r, 40r), about (128.3, 28.3).
    m.m[0][0] = r, m.m[0][1] = r, m.m[1][0] = -r, m.m[1][1] = r;
    m.m[3][0] = 100;
    GetMillToolPreview().attachment = 1;
    GetMillToolPreview().lengthOffset = 30;

    qxpos lo{}, hi{};
    ASSERT_EQ(slGetMinMaxFacets(&lo, &hi, a->parts[0]), 0);
    tagMinMax3 want{0, 0, 0, 0, 0, 0};
    // The three bits of the index choose low or high for x, y and z: corner 5 is high x, low y,
    // high z.
    for (int corner = 0; corner < 8; ++corner) {
        const double x = corner & 1 ? hi.x : lo.x, y = corner & 2 ? hi.y : lo.y, z = corner & 4 ? hi.z : lo.z;
        const double tx = x * r - y * r + 100, ty = x * r + y * r;
        want.xmin = std::min(want.xmin, tx), want.xmax = std::max(want.xmax, tx);
        want.ymin = std::min(want.ymin, ty), want.ymax = std::max(want.ymax, ty);
        want.zmin = std::min(want.zmin, z), want.zmax = std::max(want.zmax, z);
    }
    // The tool hangs 30 down the untouched spindle axis.
    want.xmin = std::min(want.xmin, m_box.xmin), want.xmax = std::max(want.xmax, m_box.xmax);
    want.ymin = std::min(want.ymin, m_box.ymin), want.ymax = std::max(want.ymax, m_box.ymax);
    want.zmin = std::min(want.zmin, m_box.zmin - 30), want.zmax = std::max(want.zmax, m_box.zmax - 30);
    qxpos got0{}, got1{};
    ASSERT_EQ(GetMillToolPreviewBounds(1, &got0, &got1), 0);
    ExpectBox(got0, got1, want);
    // Corners with equal x and y turn to x = 100, while a side corner reaches about 128.3. A box
    // made from the low and high corners alone would be too narrow.
    EXPECT_GT(got1.x - got0.x, 100 + 40 * r) << "the part's side corners are inside";
}

class MillToolPreviewView : public ::testing::Test, protected OffscreenKernelView {
protected:
    void SetUp() override {
        OpenView();
        // A fatal failure inside OpenView only leaves OpenView, so it has to be tested here before
        // the set-up goes on.
        if (!surface || HasFatalFailure()) return;
        UseCentredBox();
        m_tool.kind = L'T';
        m_tool.number = 1;
        m_tool.type = kToolFlat;
        m_tool.diameter = 20;
        m_tool.shankdia = 20;
        m_tool.length = 40;
        m_tool.edgelength = 20;
        m_tool.cutcolor = 137;
        ASSERT_EQ(qxlBuildToolShape(&m_tool, nullptr, 1, 0, 36), 0);
        GetMillToolPreview() = MillToolPreview{};
        GetMillToolPreview().magazine = 0;
    }
    void TearDown() override {
        GetMillToolPreview() = MillToolPreview{};
        CloseView();
    }
    tagToolList m_tool;
};

// The drawing leaves the matrix stack as it found it, with and without the magazine's orientation
// setting and for a tool whose shape is not built.
TEST_F(MillToolPreviewView, DrawingRestoresTheMatrixStack) {
    tagToolList bare;
    bare.type = kToolFlat;
    GetMillToolPreview().tool = &bare;
    DrawMillToolPreview();
    GetMillToolPreview().tool = &m_tool;
    GetMillToolPreview().lengthOffset = 10;
    GetMillToolPreview().magazine = 5;
    DrawMillToolPreview();
    // With a shape and the magazine's orientation setting on, every push is popped again.
    ToolChannelRecord* channel = GetToolChannel(5);
    ASSERT_NE(channel, nullptr);
    channel->frame.enabled = 1;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawMillToolPreview();
    glFinish();
    // TearDown does not touch channel 5, so the test puts its frame back itself.
    channel->frame = ToolSettingFrame{};
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    // Only the base matrix may remain. A push left behind by any of the three draws would raise
    // the depth, while a pop too many would leave it at 1 and show up as a GL error below.
    EXPECT_EQ(depth, 1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
