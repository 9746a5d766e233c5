/*
 * Draws marks, labels and the rubber band over a kernel view in window pixels. A model point is
 * first projected through the current GL matrices, then the 2-D bracket replaces those matrices
 * for the drawing and puts them back afterwards. That order matters, because a projection made
 * inside the bracket would use the pixel matrices. The bracket's saved state is one object shared
 * by all views, so a begin that succeeds needs its end before the next begin. User points and the
 * tool point are built from the channel, offset and machine settings before they are projected.
 */
#include "nckernel/views/ViewOverlay.h"

#include "cutsolid/slcolor.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/sloverlay.h"
#include "cutsolid/slview.h"
#include "nckernel/GuiMessages.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/nctext/NcMessageFormat.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/ToolPathSearch.h"
#include "nckernel/views/ViewContext.h"
#include "toolform/toolform.h"

#include <GL/gl.h>

#include <algorithm>
#include <string>

namespace {

// The one save area of the 2-D bracket.
struct OverlaySave {
    GLdouble projection[16] = {};
    GLdouble modelView[16] = {};
    GLint viewport[4] = {};
};
OverlaySave g_overlay;

constexpr int kToolNameChars = 7;
constexpr int kBasePlaneXY = 10;

// X values (work positions, tool offsets) are diameters on a lathe in diameter mode only; a lathe in
// radius mode gives radii.
double RadiusOfX(const NcMachineSettings& machine, double x) {
    // A diameter of 50 becomes 25; with any other lathe value x passes unchanged.
    return machine.lathe == 1 ? x / 2 : x;
}

// p through a row-major 4x4 matrix acting on column vectors.
qxpos Apply(const double m[16], const qxpos& p) {
    // The bottom row is not used and nothing is divided by w, so the matrix has to be affine, with
    // its shift in elements 3, 7 and 11.
    return {m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3], m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7],
            m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]};
}

// The row-vector form (tagSLm4x4s) of a row-major matrix acting on column vectors.
tagSLm4x4s Transposed(const double m[16]) {
    tagSLm4x4s t{};
    // The shift moves from the last column to the last row: m[3], the x shift, lands in t.m[3][0].
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            t.m[c][r] = m[r * 4 + c];
    return t;
}

} // namespace

long BeginViewOverlay2D() {
    glGetDoublev(GL_PROJECTION_MATRIX, g_overlay.projection);
    glGetDoublev(GL_MODELVIEW_MATRIX, g_overlay.modelView);
    glGetIntegerv(GL_VIEWPORT, g_overlay.viewport);
    // This return comes before anything is pushed or replaced, so a failed begin must not be
    // followed by an end, whose pop would have no matching push.
    if (g_overlay.viewport[2] <= 0 || g_overlay.viewport[3] <= 0) return -1;
    glMatrixMode(GL_PROJECTION);
    // Only the projection is pushed. The model-view matrix is overwritten in place and comes back
    // from the saved copy.
    glPushMatrix();
    glLoadIdentity();
    // One unit is one pixel, so the callers can pass whole window coordinates to glVertex2i.
    glOrtho(0.0, g_overlay.viewport[2], 0.0, g_overlay.viewport[3], -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    slRender(0x2000);
    return 0;
}

long EndViewOverlay2D() {
    glMatrixMode(GL_PROJECTION);
    // The pop balances the push in the begin; the saved matrix is then loaded over whatever the
    // stack held. The model-view mode is left selected for the code that follows.
    glPopMatrix();
    glLoadIdentity();
    glMultMatrixd(g_overlay.projection);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMultMatrixd(g_overlay.modelView);
    glViewport(g_overlay.viewport[0], g_overlay.viewport[1], g_overlay.viewport[2], g_overlay.viewport[3]);
    return 0;
}

void EndViewOverlay2DIfActive(bool active) {
    if (active) EndViewOverlay2D();
}

ViewWindowPoint ProjectToWindow(QxViewCtx* view, const qxpos& point) {
    // Without a view or a GL view, the point goes through the matrices of whichever context is
    // current.
    if (view != nullptr && view->slView != nullptr && !view->slView->glCurrent) slMakeCurrentView(view->slView);
    // The GL view's own conversion reads the current matrices and viewport.
    const qxpos w = slGetGLScreenPoint3f(point);
    return {w.x, w.y, w.z};
}

ViewWindowPoint ProjectToWindow2(QxViewCtx* view, const qxpos& point) {
    ViewWindowPoint w = ProjectToWindow(view, point);
    // Without a context GL leaves the viewport empty, and the point stays the origin.
    GLint viewport[4] = {};
    // Read only after the projection, which may have made another context current. In a viewport
    // 600 high, y = 150 from the bottom becomes 450 from the top.
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (viewport[2] > 0 && viewport[3] > 0) w.y = viewport[3] - w.y;
    return w;
}

qxpos UnprojectWindowPoint(int x, int y) {
    // The GL view's own conversion reads the same matrices and the depth under the pixel.
    return slGetWorldPointFromScreenPoint(x, y);
}

long DrawViewRubberBand(QxViewCtx* view, long x, long y) {
    if (view == nullptr) return -1;
    // Negative coordinates leave the corner alone; guiEndRubberBandQxView passes them to erase the
    // band and keep its size.
    const auto moveCorner = [view, x, y] {
        if (x < 0 || y < 0) return;
        view->bandCorner[0] = static_cast<int32_t>(x);
        view->bandCorner[1] = view->windowHeight - static_cast<int32_t>(y);
    };
    // A view made without a window has nothing to draw into; its band still follows the pointer.
    if (view->slView == nullptr) {
        moveCorner();
        return 0;
    }
    if (const long made = MakeViewContextCurrent(view); made != 0) return made;
    // The draw buffer is remembered because the band goes to the front buffer, and later drawing
    // must go back to where it went before.
    GLint drawBuffer = GL_BACK;
    glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
    glDrawBuffer(GL_FRONT);
    glEnable(GL_COLOR_LOGIC_OP);
    glLogicOp(GL_INVERT);
    const long result = BeginViewOverlay2D();
    if (result == 0) {
        const auto loop = [view] {
            glBegin(GL_LINE_LOOP);
            glVertex2i(view->bandStart[0], view->bandStart[1]);
            glVertex2i(view->bandStart[0], view->bandCorner[1]);
            glVertex2i(view->bandCorner[0], view->bandCorner[1]);
            glVertex2i(view->bandCorner[0], view->bandStart[1]);
            glEnd();
        };
        // The first loop still uses the old corner and so inverts the last rectangle away. Moving
        // the corner before it would leave that rectangle on the screen.
        loop();
        if (x >= 0 && y >= 0) {
            moveCorner();
            loop();
        }
        EndViewOverlay2D();
    }
    // This runs even when the bracket could not be entered, since the inversion was switched on
    // before it and would otherwise affect later drawing.
    glLogicOp(GL_COPY);
    glDisable(GL_COLOR_LOGIC_OP);
    glDrawBuffer(static_cast<GLenum>(drawBuffer));
    glFlush();
    slEndDraw(view->slView, 0);
    return result;
}

void DrawViewAxisTriad(QxViewCtx* view) {
    if (view == nullptr || view->axisMarks[0] == nullptr || view->slView == nullptr) return;
    constexpr int32_t kScenePreview = 0x10;
    glLineWidth(1.0f);
    tagSLm4x4s orientation{};
    slM4x4pReset(&orientation);
    // The mark stays unturned on the XY plane, and also in previews whose display mode lacks the
    // scene preview bit.
    const bool turned = GetNcMachineSettings().workTablePlane != kBasePlaneXY &&
                        (view->previewKind < 0 || (view->displayMode & kScenePreview) != 0);
    if (turned) {
        // The machine's working plane, not the programmed transforms within it.
        orientation = Transposed(CurrentChannelState().angleMatrix);
        // Only the rotation is kept; the shift is cleared because the mark's place is set
        // separately, at the origin.
        for (int r = 0; r < 3; ++r)
            orientation.m[3][r] = orientation.m[r][3] = 0.0;
    }
    slSetMatrixGLAxis(view->axisMarks[0], &orientation);
    slSetPosWorldGLAxis(view->axisMarks[0], view->slView, {0, 0, 0});
    if (slInit2DGL() != 0) return;
    slShowGLAxis(view->axisMarks[0], view->slView);
    slTerm2DGL();
}

void DrawPointMarks(QxViewCtx* view) {
    if (view == nullptr) return;
    const auto mark = [view](const qxpos& point, const std::wstring& label) {
        const ViewWindowPoint w = ProjectToWindow(view, point);
        // Adding 0.5 before the cut rounds to the nearest pixel: 10.6 becomes 11, 10.4 stays 10.
        const int x = static_cast<int>(w.x + 0.5);
        const int y = static_cast<int>(w.y + 0.5);
        if (BeginViewOverlay2D() != 0) return;
        slSetColorRGB(1.0f, 0.5f, 0.0f);
        glPointSize(3.0f);
        glBegin(GL_POINTS);
        glVertex2i(x, y);
        glEnd();
        if (view->slView != nullptr) slDrawStringGL(view->slView, label.c_str(), x, y + 5);
        EndViewOverlay2D();
    };
    const MessageMarker& message = GetMessageMarker();
    if (message.on && (static_cast<long>(view->displayMode) & message.value) != 0)
        mark({message.point[0], message.point[1], message.point[2]}, L"TP");
    const ToolPathHighlight& path = GetToolPathHighlight();
    if (path.active && (view->displayMode & kViewMachineModel) == 0)
        mark({path.position[0], path.position[1], path.position[2]}, L"FP");

    const GuiSimSettings& settings = GetGuiSimSettings();
    if (settings.userPointShow != 1) return;
    // User points are work positions (X a diameter on a lathe in diameter mode): moved by the work
    // origin and, off the XY table, turned into the model by the channel's table chain.
    const CoordinateState& cs = GetCoordinateState();
    const NcMachineSettings& machine = GetNcMachineSettings();
    // The count comes from the settings, so it is held to 0 to 15 before it is used to index the
    // point arrays.
    const int count = std::clamp<int>(settings.userPointCount, 0, 15);
    for (int i = 0; i < count; ++i) {
        if (settings.userPointOn[i] != 1) continue;
        const double* p = settings.userPoints[i];
        // X is halved before the offsets are added, and the offsets go in as they are: 50 on a
        // lathe in diameter mode counts as 25 plus the four offsets.
        double at[3] = {RadiusOfX(machine, p[0]), p[1], p[2]};
        for (int k = 0; k < 3; ++k)
            at[k] += cs.WorkOffset[k] + cs.OriginShift[k] + cs.LocalOffset[k] + cs.MachineOriginShift[k];
        qxpos point{at[0], at[1], at[2]};
        if (machine.workTablePlane != kBasePlaneXY) point = Apply(CurrentChannelState().tableChain, point);
        // The number is the point's place in the settings, not a count of the marks drawn: with
        // the second point off, the third still gets 3.
        const NcMessageArg number(static_cast<long>(i + 1));
        // The search stops after 64 characters, so a name that fills its array without a
        // terminator is not read past its end. The string made from it supplies the terminator
        // that the formatting needs.
        const size_t n = std::find(settings.userPointNames[i], settings.userPointNames[i] + 64, L'\0') -
                         settings.userPointNames[i];
        const std::wstring format(settings.userPointNames[i], n);
        std::wstring label = FormatNcMessage(format.c_str(), &number, 1);
        if (label.size() > 64) label.resize(64);
        mark(point, label);
    }
}

void DrawToolPointMark(QxViewCtx* view) {
    if (view == nullptr) return;
    const ToolChannelRecord* channel = GetToolChannel(CurrentToolChannel());
    if (channel == nullptr || channel->current.number < 0 || channel->current.tool == nullptr) return;
    const tagToolList& tool = *channel->current.tool;
    // One element more than is copied, all zero at first, so a name cut at seven characters is
    // still terminated.
    wchar_t name[kToolNameChars + 1] = {};
    for (int i = 0; i < kToolNameChars && tool.name[i] != L'\0'; ++i)
        name[i] = tool.name[i];

    // The control point: the tool's offsets (X a diameter on a lathe in diameter mode) in the tool's
    // machine frame, which stands at the channel's tool position turned by the head.
    const ChannelState& state = CurrentChannelState();
    const NcMachineSettings& machine = GetNcMachineSettings();
    const bool plainPlane = machine.workTablePlane == kBasePlaneXY;
    double m1[16];
    // The tool position is added to the shift that the head matrix already has, not put in its
    // place.
    for (int i = 0; i < 16; ++i)
        m1[i] = state.headOrientation[i];
    for (int r = 0; r < 3; ++r)
        m1[r * 4 + 3] += state.toolPosition[r];
    // The offsets go through the head frame first and the table chain second. The two matrices
    // cannot change places, since the chain acts on the point the head has already placed.
    qxpos point{RadiusOfX(machine, tool.cutterxyz[0]), tool.cutterxyz[1], tool.cutterxyz[2]};
    point = Apply(m1, point);
    if (!plainPlane) point = Apply(state.tableChain, point);

    const ViewWindowPoint w = ProjectToWindow(view, point);
    const int x = static_cast<int>(w.x + 0.5);
    const int y = static_cast<int>(w.y + 0.5);
    if (BeginViewOverlay2D() == 0) {
        slSetColorRGB(1.0f, 1.0f, 0.0f);
        glPointSize(3.0f);
        glBegin(GL_POINTS);
        glVertex2i(x, y);
        glEnd();
        if (view->slView != nullptr) slDrawStringGL(view->slView, name, x, y + 5);
        EndViewOverlay2D();
    }

    // The yellow point above needs no axis mark; without one, only the turned axes are left out.
    SLglaxis* mark = view->axisMarks[2];
    if (mark == nullptr || view->slView == nullptr) return;
    tagSLm4x4s orientation = Transposed(m1);
    for (int r = 0; r < 3; ++r)
        orientation.m[3][r] = 0.0;
    // The head frame is passed before the table chain, the same order in which the point was
    // transformed, so the axes agree with its position.
    if (!plainPlane) orientation = slM4x4Concate(orientation, Transposed(state.tableChain));
    slSetMatrixGLAxis(mark, &orientation);
    slSetPosWorldGLAxis(mark, view->slView, point);
    slInit2DGL();
    slShowGLAxis(mark, view->slView);
    slTerm2DGL();
}
