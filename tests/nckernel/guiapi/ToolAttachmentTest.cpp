// An attachment on the current tool station: where its parts are placed for a move, the tool-tip
// offset it adds, the sweep of its parts against the stock in the cutting hook, and the drawing of
// the tool with the colours of the collision latches.
#include "StockSlotFixture.h"

#include <GL/gl.h>

#include "cutsolid/slcollision.h"
#include "cutsolid/slgeometry.h"
#include "machmodel/machmodel.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/guiapi/ToolChannelDraw.h"
#include "nckernel/guiapi/ToolChannelMount.h"
#include "nckernel/guiapi/ToolChannelTipOffset.h"
#include "nckernel/views/ViewDraw.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/workactions/JigInterference.h"
#include "nckernel/workactions/MachineModel.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "platform/GlSurface.h"
#include "platform/FileSystem.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolform.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

using namespace stockslots;

namespace {

// T1: diameter 10, length 50, in the magazine's holder 0.
constexpr const char* kAttachFlat10 = "T1 FLAT 10 50 20\r\n";

// How far the mounted tool reaches below the spindle: tool and holder.
double Reach() {
    const ToolStationRecord& s = GetToolChannel(0)->current;
    return s.tool->length + (s.holder != nullptr ? s.holder->length : 0.0);
}

// Row-vector matrix with the given upper 3x3 rows and translation.
tagSLm4x4s Matrix(const double rows[3][3], qxpos move = {0, 0, 0}) {
    tagSLm4x4s m;
    slM4x4pReset(&m);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m.m[r][c] = rows[r][c];
    m.m[3][0] = move.x, m.m[3][1] = move.y, m.m[3][2] = move.z;
    return m;
}

// The spindle axis turned onto +Y: (x, y, z) -> (x, -z, y).
constexpr double kTiltX[3][3] = {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}};
constexpr double kUnit[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

} // namespace

class ToolAttachmentTest : public StockSlotTest {
protected:
    void TearDown() override {
        Detach();
        GetGuiSimSettings() = GuiSimSettings{};
        GetNcMachineSettings().controlPoint = 0;
        StockSlotTest::TearDown();
    }

    // An attachment with a 20 x 20 box as part 0, hanging from its origin down to 30 below the mounted
    // tool's tip, put on channel 0's current station.
    tagAttachment* Attach(const double seat[3][3], qxpos base) {
        attachment = qxlCreateAttachment();
        const double height = Reach() + 30;
        slSetPrimitiveAttr(-10, -10, -height, 0);
        attachment->parts[0] = slBoxFacets(20, 20, height);
        slSetPrimitiveAttr(0, 0, 0, 0);
        attachment->definition->kind = 1;
        tagAttachPlace& p = *attachment->placement;
        p.orientation = Matrix(seat);
        slM4x4pReset(&p.turnMatrix);
        for (int i = 0; i < 3; ++i) {
            slM4x4pReset(&p.partTransforms[i]);
            slM4x4pReset(&p.partRotations[i]);
        }
        p.resultPoint = base;
        entry = tagAttachList{nullptr, 1, attachment};
        GetToolChannel(0)->current.attachment = &entry;
        UpdateToolTipOffset(0);
        return attachment;
    }

    void Detach() {
        if (attachment == nullptr) return;
        if (GetToolChannel(0) != nullptr) GetToolChannel(0)->current.attachment = nullptr;
        qxlDestroyAttachment(attachment);
        attachment = nullptr;
    }

    tagAttachment* attachment = nullptr;
    tagAttachList entry{};
};

TEST_F(ToolAttachmentTest, PartMatrixHangsThePartBackFromTheToolPoint) {
    MountTool(kAttachFlat10, 1);
    tagAttachment* a = Attach(kUnit, qxpos{5, 0, 10});
    a->placement->partTransforms[0] = Matrix(kTiltX, qxpos{1, 2, 3});
    const double tip[3] = {0, 0, -50};
    const int record = ChannelStateIndexOf(CurrentChannel());

    struct Case {
        long part;
        long result;
    };
    for (const Case c : {Case{1, -1}, Case{2, -1}, Case{3, -1}, Case{-1, -1}}) {
        SCOPED_TRACE(c.part);
        tagSLm4x4s out;
        out.m[0][0] = 7.0;
        EXPECT_EQ(GetAttachmentPartMatrix(&out, 0, record, c.part, tip), c.result);
        EXPECT_EQ(out.m[0][0], 7.0); // left as given
    }

    // Part point (1, 1, 1): its own transform turns it to (1, -1, 1) and adds (1, 2, 3); then the
    // base and the tool point pull it back by (5, 0, 10) + (0, 0, -50).
    tagSLm4x4s out;
    ASSERT_EQ(GetAttachmentPartMatrix(&out, 0, record, 0, tip), 0);
    qxpos p = slMultiM4x4(qxpos{1, 1, 1}, &out);
    EXPECT_NEAR(p.x, 2 - 5, 1e-12);
    EXPECT_NEAR(p.y, 1 - 0, 1e-12);
    EXPECT_NEAR(p.z, 4 + 40, 1e-12);

    // The head's placement acts last: a quarter turn about Z takes (x, y) to (-y, x).
    ChannelState& k = GetChannelState(record);
    const double quarter[16] = {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::copy(quarter, quarter + 16, k.headOrientation);
    ASSERT_EQ(GetAttachmentPartMatrix(&out, 0, record, 0, tip), 0);
    p = slMultiM4x4(qxpos{1, 1, 1}, &out);
    k.ResetTransforms();
    EXPECT_NEAR(p.x, -1, 1e-12);
    EXPECT_NEAR(p.y, -3, 1e-12);
    EXPECT_NEAR(p.z, 44, 1e-12);

    // A turning head whose tool is set from the turret's origin in an enabled frame: the origin seen
    // in the frame, F (1, 2, 3) = (1, -3, 2), comes off the hanging point.
    ToolChannelRecord& rec = *GetToolChannel(0);
    rec.frame.enabled = 1;
    rec.frame.matrix = Matrix(kTiltX);
    rec.toolOffsetOrigin[0] = 1, rec.toolOffsetOrigin[1] = 2, rec.toolOffsetOrigin[2] = 3;
    rec.current.tool->usecutterxyz = 1;
    ASSERT_EQ(GetAttachmentPartMatrix(&out, 0, record, 0, tip), 0);
    p = slMultiM4x4(qxpos{1, 1, 1}, &out);
    EXPECT_NEAR(p.z, 44, 1e-12) << "a milling head keeps the point";
    a->definition->kind = 0x10000001;
    ASSERT_EQ(GetAttachmentPartMatrix(&out, 0, record, 0, tip), 0);
    p = slMultiM4x4(qxpos{1, 1, 1}, &out);
    EXPECT_NEAR(p.x, 2 - 5 + 1, 1e-12);
    EXPECT_NEAR(p.y, 1 - 0 - 3, 1e-12);
    EXPECT_NEAR(p.z, 4 + 40 + 2, 1e-12);
    rec.frame = ToolSettingFrame{};
    rec.toolOffsetOrigin[0] = rec.toolOffsetOrigin[1] = rec.toolOffsetOrigin[2] = 0;
    rec.current.tool->usecutterxyz = 0;

    // No attachment on the station.
    Detach();
    EXPECT_EQ(GetAttachmentPartMatrix(&out, 0, record, 0, tip), -1);
}

// The tool sits in the attachment's seat: the tip lies where the seat turns the tool's reach, moved
// by the base point; the tip vector is turned but not moved.
TEST_F(ToolAttachmentTest, SeatTurnsAndBaseMovesTheToolTip) {
    MountTool(kAttachFlat10, 1);
    EXPECT_EQ(GetToolTipOffsets().toolTip[2], 0); // tool tip programmed, no attachment
    Attach(kTiltX, qxpos{5, 0, 10});
    const double reach = Reach();
    ASSERT_GT(reach, 0);
    const double* v = GetToolTipOffsets().toolTip;
    EXPECT_NEAR(v[0], 5, 1e-12);
    EXPECT_NEAR(v[1], reach, 1e-12);
    EXPECT_NEAR(v[2], 10, 1e-12);
    double tip[3];
    GetToolTipVector(tip, 0);
    EXPECT_NEAR(tip[0], 0, 1e-12);
    EXPECT_NEAR(tip[1], reach, 1e-12);
    EXPECT_NEAR(tip[2], 0, 1e-12);
}

// A rapid above the stock whose attachment part reaches into it: nothing is cut, the part's latch is
// raised once in the block and becomes one message.
TEST_F(ToolAttachmentTest, AttachmentPartSweptThroughTheStockIsLatchedOncePerBlock) {
    MountTool(kAttachFlat10, 1);
    ASSERT_EQ(BuildBox(0, 100, 100, 50, 1), 0);
    Attach(kUnit, qxpos{0, 0, 0});
    const double before = Volume(0);
    // With the tip at z the part covers z - 30 up to the spindle.
    struct Case {
        bool holderCheck;
        double tipZ;
        int16_t latch;
    };
    for (const Case c : {Case{true, 20, 1}, Case{true, 40, 0}, Case{false, 20, 0}}) {
        SCOPED_TRACE(testing::Message() << c.holderCheck << " " << c.tipZ);
        GetStockCutOptions().holderCheck = c.holderCheck;
        ResetBlockStockLatches();
        Cut(30, 50, c.tipZ, 70, 50, c.tipZ, kStockMoveRapid);
        EXPECT_EQ(GetStockCutLatches().attachmentPart[0], c.latch);
        EXPECT_EQ(GetStockCutLatches().toolRapid[0], 0);
    }
    EXPECT_DOUBLE_EQ(Volume(0), before);

    GetStockCutOptions().holderCheck = true;
    ResetBlockStockLatches();
    Cut(30, 50, 20, 70, 50, 20, kStockMoveRapid);
    PostPendingCutMessages(0, nullptr);
    Cut(30, 40, 20, 70, 40, 20, kStockMoveRapid);
    PostPendingCutMessages(0, nullptr);
    EXPECT_EQ(CountMessages(-5003), 1);
    ResetBlockStockLatches();
    Cut(30, 60, 20, 70, 60, 20, kStockMoveRapid);
    PostPendingCutMessages(0, nullptr);
    EXPECT_EQ(CountMessages(-5003), 2);
}

// A jig beside the path that only the attachment reaches: -5008 once per block and item, the tool
// itself passes above it; the drawing shows the attachment in the collision colour.
TEST_F(ToolAttachmentTest, AttachmentPartTouchingAJigIsReportedOncePerBlock) {
    MountTool(kAttachFlat10, 1);
    Attach(kUnit, qxpos{0, 0, 0});
    GetGuiSimSettings().jigCollision = 1;
    ASSERT_EQ(CreateWorkJigList(0), 0);
    auto* jig = new tagWrkJigItem;
    jig->id = 0;
    std::wcscpy(jig->name, L"VICE");
    slSetPrimitiveAttr(40, 40, -10, 0);
    jig->shape.facets = slBoxFacets(20, 20, 20); // 40..60 in X and Y, -10..10 in Z
    slSetPrimitiveAttr(0, 0, 0, 0);
    slBuildAABBTreeModelFacets(jig->shape.facets); // as the set-up builds it
    GetWorkJigList(0)->jigs = jig;
    ResetBlockMachineModelStatus();

    // With the tip at z the part covers z - 30 upwards, the tool z and above.
    struct Case {
        double tipZ;
        int messages;
    };
    for (const Case c : {Case{50, 0}, Case{20, 1}, Case{25, 1}}) {
        SCOPED_TRACE(c.tipZ);
        CheckToolJigInterferenceAlongMove(qxpos{30, 50, c.tipZ}, qxpos{70, 50, c.tipZ});
        EXPECT_EQ(CountMessages(-5008), c.messages);
    }
    EXPECT_EQ(CountMessages(-5006), 0);
    EXPECT_TRUE(JigContactRaised(2));
    EXPECT_FALSE(JigContactRaised(0));
    EXPECT_EQ(CurrentToolDrawStyle(0x4, 7, 9).attachment, kCollisionColour);

    ResetBlockMachineModelStatus();
    EXPECT_FALSE(JigContactRaised(2));
    CheckToolJigInterferenceAlongMove(qxpos{30, 50, 20}, qxpos{70, 50, 20});
    EXPECT_EQ(CountMessages(-5008), 2);
    ResetBlockMachineModelStatus();
    FreeWorkJigList(0);
}

TEST_F(ToolAttachmentTest, DrawStyleFollowsFlagsOverrideAndLatches) {
    struct Case {
        const char* name;
        uint16_t flags;
        bool override;
        int latch; // 0 none, 1 tool cut, 2 tool rapid, 3 holder, 4 attachment part
        ToolDrawStyle style;
    };
    const Case cases[] = {
        {"tool", 0x1, false, 0, {7, 0, 2, 9, 1, 0}},
        {"tool and holder, second mode", 0x3 | 0x8, false, 0, {7, 0, 2, 9, 19, 0}},
        {"attachment alone", 0x4, false, 0, {7, 0, 2, 9, 0, 4}},
        {"attachment, second mode", 0x4 | 0x20, false, 0, {7, 0, 2, 9, 0, 20}},
        {"override", 0x1, true, 0, {31, 30, 32, 9, 1, 0}},
        {"cutting collision marks the edge", 0x1, false, 1, {7, 25, 2, 9, 1, 0}},
        {"rapid collision marks the tool", 0x1, false, 2, {25, 25, 2, 9, 1, 0}},
        {"holder collision", 0x2, false, 3, {7, 0, 25, 9, 2, 0}},
        {"attachment collision", 0x4, false, 4, {7, 0, 2, 25, 0, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GetStockCutLatches() = StockCutLatches{};
        GetGuiSimSettings().toolColorType = c.override ? 1 : 0;
        GetGuiSimSettings().toolColorEdge = 30;
        GetGuiSimSettings().toolColorShank = 31;
        GetGuiSimSettings().toolColorHolder = 32;
        StockCutLatches& l = GetStockCutLatches();
        if (c.latch == 1) l.toolCut[5] = 2;
        if (c.latch == 2) l.toolRapid[7] = 1;
        if (c.latch == 3) l.holder[0] = 1;
        if (c.latch == 4) l.attachmentPart[3] = 2;
        const ToolDrawStyle s = CurrentToolDrawStyle(c.flags, 7, 9);
        EXPECT_EQ(s.tool, c.style.tool);
        EXPECT_EQ(s.edge, c.style.edge);
        EXPECT_EQ(s.holder, c.style.holder);
        EXPECT_EQ(s.attachment, c.style.attachment);
        EXPECT_EQ(s.toolMode, c.style.toolMode);
        EXPECT_EQ(s.attachmentMode, c.style.attachmentMode);
    }
}

// The drawing captured in GL feedback mode: the window coordinates of every vertex, one pixel per
// unit, x right and z up.
class ToolDrawingTest : public ToolAttachmentTest {
protected:
    void SetUp() override {
        ToolAttachmentTest::SetUp();
        surface = platform::GlCreateOffscreenSurface(200, 400);
        ASSERT_NE(surface, nullptr) << "no offscreen GL available";
        context = platform::GlCreateContext(surface);
        ASSERT_NE(context, nullptr);
        ASSERT_TRUE(platform::GlMakeCurrent(context));
        glViewport(0, 0, 200, 400);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-100, 100, -100, 300, -1000, 1000);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotated(-90, 1, 0, 0);
    }
    void TearDown() override {
        platform::GlMakeCurrent(nullptr);
        if (context) platform::GlDeleteContext(context);
        if (surface) platform::GlDestroySurface(surface);
        ToolAttachmentTest::TearDown();
    }

    struct Extent {
        int vertices = 0;
        double xmin = 1e9, xmax = -1e9, zmin = 1e9, zmax = -1e9;
    };

    Extent Capture(const std::function<void()>& draw) {
        std::vector<GLfloat> buffer(1 << 20);
        glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_2D, buffer.data());
        glRenderMode(GL_FEEDBACK);
        draw();
        const GLint n = glRenderMode(GL_RENDER);
        Extent e;
        auto add = [&](GLint& i) {
            const double x = buffer[i] - 100.0, z = buffer[i + 1] - 100.0;
            i += 2;
            ++e.vertices;
            e.xmin = std::min(e.xmin, x), e.xmax = std::max(e.xmax, x);
            e.zmin = std::min(e.zmin, z), e.zmax = std::max(e.zmax, z);
        };
        for (GLint i = 0; i < n;) {
            const GLfloat token = buffer[i++];
            if (token == GL_POLYGON_TOKEN) {
                const GLint count = static_cast<GLint>(buffer[i++]);
                for (GLint k = 0; k < count; ++k)
                    add(i);
            } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
                add(i), add(i);
            } else if (token == GL_POINT_TOKEN || token == GL_BITMAP_TOKEN || token == GL_DRAW_PIXEL_TOKEN ||
                       token == GL_COPY_PIXEL_TOKEN) {
                add(i);
            } else if (token == GL_PASS_THROUGH_TOKEN) {
                ++i;
            }
        }
        return e;
    }

    static GLint StackDepth() {
        GLint depth = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
        return depth;
    }

    platform::GlSurface* surface = nullptr;
    platform::GlContext* context = nullptr;
};

TEST_F(ToolDrawingTest, ToolIsDrawnAtTheDisplayPointOnlyWhenAsked) {
    MountTool(kAttachFlat10, 1);
    QxViewCtx* view = reinterpret_cast<QxViewCtx*>(this); // only its presence is read
    ChannelState& k = CurrentChannelState();
    k.toolPosition[0] = 20, k.toolPosition[2] = -30;
    const GLint depth = StackDepth();

    GetGuiSimSettings().toolShow = 0x1;
    const Extent drawn = Capture([&] { EXPECT_EQ(DrawCurrentTool(view, 0), 0); });
    EXPECT_EQ(StackDepth(), depth);
    ASSERT_GT(drawn.vertices, 0);
    // A flat end mill of diameter 10 and length 50 standing on its tip.
    EXPECT_NEAR(drawn.xmin, 20 - 5, 1.0);
    EXPECT_NEAR(drawn.xmax, 20 + 5, 1.0);
    EXPECT_NEAR(drawn.zmin, -30, 1.0);
    EXPECT_NEAR(drawn.zmax, -30 + 50, 1.0);
    // With the holder as well the drawing reaches up to the spindle.
    GetGuiSimSettings().toolShow = 0x3;
    const Extent withHolder = Capture([&] { EXPECT_EQ(DrawCurrentTool(view, 0), 0); });
    EXPECT_NEAR(withHolder.zmax, -30 + Reach(), 1.0);

    struct Case {
        const char* name;
        uint16_t flags;
        bool nullView;
    };
    for (const Case c : {Case{"no flags", 0x10, false}, Case{"attachment without one", 0x4, false},
                         Case{"null view", 0x1, true}}) {
        SCOPED_TRACE(c.name);
        GetGuiSimSettings().toolShow = c.flags;
        const Extent e = Capture([&] { EXPECT_EQ(DrawCurrentTool(c.nullView ? nullptr : view, 0), 0); });
        EXPECT_EQ(e.vertices, 0);
        EXPECT_EQ(StackDepth(), depth);
    }
    k.ResetTransforms();
}

TEST_F(ToolDrawingTest, AttachmentIsDrawnBackFromTheToolTip) {
    MountTool(kAttachFlat10, 1);
    QxViewCtx* view = reinterpret_cast<QxViewCtx*>(this);
    Attach(kUnit, qxpos{0, 0, 0});
    const GLint depth = StackDepth();
    GetGuiSimSettings().toolShow = 0x4;
    const Extent e = Capture([&] { EXPECT_EQ(DrawCurrentTool(view, 0), 0); });
    EXPECT_EQ(StackDepth(), depth);
    ASSERT_GT(e.vertices, 0);
    // The part box spans from the spindle, above the tip at the origin, to 30 below the tip.
    EXPECT_NEAR(e.xmin, -10, 1.0);
    EXPECT_NEAR(e.xmax, 10, 1.0);
    EXPECT_NEAR(e.zmin, -30, 1.0);
    EXPECT_NEAR(e.zmax, Reach(), 1.0);

    // A tool set from the turret's tool-offset origin moves the attachment back by that origin, taken
    // into the enabled tool-setting frame; a tool without a setting offset ignores the origin.
    struct Case {
        const char* name;
        int16_t settingOffset;
        qxpos origin;
        bool frame;
        double dx, dz;
    };
    ToolChannelRecord& rec = *GetToolChannel(0);
    for (const Case c : {Case{"no setting offset", 0, {7, 0, 0}, false, 0, 0},
                         Case{"setting offset", 1, {7, 0, 0}, false, -7, 0},
                         Case{"setting offset in the frame", 1, {0, 7, 0}, true, 0, 7}}) {
        SCOPED_TRACE(c.name);
        rec.current.tool->usecutterxyz = c.settingOffset;
        rec.toolOffsetOrigin[0] = c.origin.x, rec.toolOffsetOrigin[1] = c.origin.y;
        rec.toolOffsetOrigin[2] = c.origin.z;
        rec.frame.enabled = c.frame ? 1 : 0;
        rec.frame.matrix = Matrix(c.frame ? kTiltX : kUnit);
        const Extent moved = Capture([&] { EXPECT_EQ(DrawCurrentTool(view, 0), 0); });
        EXPECT_NEAR(moved.xmin, e.xmin + c.dx, 1e-3);
        EXPECT_NEAR(moved.xmax, e.xmax + c.dx, 1e-3);
        EXPECT_NEAR(moved.zmin, e.zmin + c.dz, 1e-3);
        EXPECT_NEAR(moved.zmax, e.zmax + c.dz, 1e-3);
    }
    rec.current.tool->usecutterxyz = 0;
    rec.toolOffsetOrigin[0] = rec.toolOffsetOrigin[1] = rec.toolOffsetOrigin[2] = 0;
    rec.frame.enabled = 0;
    rec.frame.matrix = Matrix(kUnit);
}

// An insert's tip turns with the channel's tool orientation before the attachment hangs back from
// it; the drawing turns by the same orientation, so a quarter turn about Z moves the (square) part by
// the tip turned a half turn, where the unturned drawing moves it by the tip itself.
TEST_F(ToolDrawingTest, AttachmentHangsBackFromTheTurnedInsertTip) {
    MountTool("T1  0 4 RIGHTBITE OUTERCUT 4 50 58 19 11 35 9 S 2 0.4\r\n", 1);
    ASSERT_NE(GetToolChannel(0)->current.tool->biteshape, nullptr);
    const qxpos tip = GetToolChannel(0)->current.tool->biteshape->tipOffset;
    ASSERT_GT(std::fabs(tip.x), 0.1) << "the insert's tip has to lie off the axis";
    QxViewCtx* view = reinterpret_cast<QxViewCtx*>(this);
    Attach(kUnit, qxpos{0, 0, 0});
    GetGuiSimSettings().toolShow = 0x4;
    const Extent straight = Capture([&] { EXPECT_EQ(DrawCurrentTool(view, 0), 0); });
    ASSERT_GT(straight.vertices, 0);
    EXPECT_NEAR((straight.xmin + straight.xmax) / 2, tip.x, 1e-3);
    ChannelState& state = CurrentChannelState();
    const double quarter[16] = {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::copy(quarter, quarter + 16, state.headOrientation);
    const Extent turned = Capture([&] { EXPECT_EQ(DrawCurrentTool(view, 0), 0); });
    state.ResetTransforms();
    EXPECT_NEAR((turned.xmin + turned.xmax) / 2, -tip.x, 1e-3);
    EXPECT_NEAR(turned.xmax - turned.xmin, straight.xmax - straight.xmin, 1e-3);
    EXPECT_NEAR(turned.zmin, straight.zmin, 1e-3);
}

// Drawing hook 6 draws a stock's drag mesh shaded (filled, lit, depth-tested) outside a pick and gives
// the view its state back; inside a pick it leaves the state alone.
TEST_F(ToolDrawingTest, DragMeshIsDrawnShadedOutsideAPick) {
    ASSERT_EQ(BuildBox(0, 100, 100, 50, 1), 0);
    QxViewCtx view;
    ASSERT_EQ(BuildStockDragMeshes(&view), 0);
    ASSERT_NE(GetStockDragMesh(0), nullptr);
    struct Tokens {
        int polygons = 0, lines = 0;
    };
    const auto capture = [&](long flags) {
        std::vector<GLfloat> buffer(1 << 22);
        glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_2D, buffer.data());
        glRenderMode(GL_FEEDBACK);
        EXPECT_EQ(GetKernelStockHooks().drawDragMesh(0, &view, flags), 0);
        const GLint n = glRenderMode(GL_RENDER);
        Tokens t;
        for (GLint i = 0; i < n;) {
            const GLfloat token = buffer[i++];
            if (token == GL_POLYGON_TOKEN) {
                ++t.polygons;
                i += 2 * static_cast<GLint>(buffer[i]) + 1;
            } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
                ++t.lines;
                i += 4;
            } else if (token == GL_PASS_THROUGH_TOKEN || token == GL_POINT_TOKEN) {
                i += token == GL_POINT_TOKEN ? 2 : 1;
            }
        }
        return t;
    };
    // The view draws lines, without depth test.
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glDisable(GL_DEPTH_TEST);
    const Tokens shaded = capture(0);
    EXPECT_GT(shaded.polygons, 0);
    EXPECT_EQ(shaded.lines, 0);
    GLint mode[2] = {};
    glGetIntegerv(GL_POLYGON_MODE, mode);
    EXPECT_EQ(mode[0], GL_LINE) << "the view's state is given back";
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    const Tokens picked = capture(0x10000);
    EXPECT_EQ(picked.polygons, 0);
    EXPECT_GT(picked.lines, 0);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    // The state itself.
    SetSolidRenderState(&view);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT1));
    GLint shade = 0;
    glGetIntegerv(GL_SHADE_MODEL, &shade);
    EXPECT_EQ(shade, GL_SMOOTH);
}

// On the sample mill's model the attachment's part hangs on the spindle's set point by its offset, the
// holder below the part by what is left of the attachment's offset less the tool's tip vector turned
// by the seat; the short form leaves the part off; a detach takes the part off with the tool.
TEST_F(ToolAttachmentTest, AttachmentPartsAreCarriedOnTheMachineModel) {
    MountTool(kAttachFlat10, 1);
    ASSERT_EQ(SetToolStationMounted(0, 1, 1), 0);
    Attach(kTiltX, qxpos{5, 0, -40});
    attachment->placement->partOrigins[0] = qxpos{0, 0, -10};
    const std::wstring file =
        platform::WideFromNative(std::string(SIM_SAMPLES_DIR) + "/machines/vertical_mill_3axis.msfx");
    const long slot = LoadMachineModel(file.c_str());
    ASSERT_GE(slot, 0);
    const uint32_t part0 = static_cast<uint32_t>(ToolSpecCompId(0, 0, kSpecAttachmentPart, 0, false));
    const uint32_t part1 = static_cast<uint32_t>(ToolSpecCompId(0, 0, kSpecAttachmentPart, 1, false));
    const uint32_t holderId = static_cast<uint32_t>(ToolSpecCompId(0, 0, kSpecHolder, 0, false));
    const tagToolList* tool = GetToolChannel(0)->current.tool;
    // The tip vector of the mounted tool: its length and its station's holder's.
    const tagHolderList* holderRecord = GetToolChannel(0)->current.holder;
    const double reach = tool->length + (holderRecord != nullptr ? holderRecord->length : 0.0);
    qxpos mount{}, point{}, at{};
    tagSLm4x4s ignored;
    ASSERT_EQ(vmlGetVmCompMchPos(slot, vmlGetVmSetSpecCompID(slot, VM_SETSPEC_TOOL, 0), &mount, &ignored), 0);
    ASSERT_EQ(vmlGetSetSpecPoint(slot, VM_SETSPEC_TOOL, 0, 0, &point, &ignored), 0);
    const qxpos spindle{mount.x + point.x, mount.y + point.y, mount.z + point.z};

    for (const bool shortForm : {false, true}) {
        SCOPED_TRACE(shortForm);
        ASSERT_EQ(AttachToolToMachineModel(0, 0, &GetToolChannel(0)->current, shortForm, VM_SETSPEC_TOOL), 0);
        const long part = vmlGetSpecCompID(slot, part0);
        EXPECT_LT(vmlGetSpecCompID(slot, part1), 0) << "the attachment has no part 1";
        const long holder = vmlGetSpecCompID(slot, holderId);
        ASSERT_GT(holder, 0);
        ASSERT_EQ(vmlGetVmCompMchPos(slot, holder, &at, &ignored), 0);
        // The seat turns the spindle axis onto +Y: the tip vector (0, 0, reach) becomes (0, -reach, 0).
        const double partZ = shortForm ? 0 : -10;
        EXPECT_NEAR(at.x, spindle.x + 5, 1e-9);
        EXPECT_NEAR(at.y, spindle.y + reach, 1e-9);
        EXPECT_NEAR(at.z, spindle.z + partZ - 30, 1e-9);
        if (shortForm) {
            EXPECT_LT(part, 0) << "the short form leaves the parts off";
            continue;
        }
        ASSERT_GT(part, 0);
        wchar_t name[VM_NAME_LENGTH] = {};
        ASSERT_EQ(vmlGetCompName(slot, part, name), 0);
        EXPECT_EQ(std::wstring(name), L"ATTACHMENT-1-1");
        ASSERT_EQ(vmlGetVmCompMchPos(slot, part, &at, &ignored), 0);
        EXPECT_NEAR(at.z, spindle.z - 10, 1e-9);
        ASSERT_EQ(DetachToolSpecComps(0, 0, false, VM_SETSPEC_TOOL), 0);
        EXPECT_LT(vmlGetSpecCompID(slot, part0), 0);
        EXPECT_LT(vmlGetSpecCompID(slot, holderId), 0);
    }
    UnloadMachineModel();
}
