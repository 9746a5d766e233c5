#include "nckernel/views/ViewPick.h"

#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/ViewContext.h"

#include <GL/gl.h>

#include <cmath>

namespace {

constexpr long kBufferOverflow = -9998;
constexpr long kBufferOverflowOrigin = 0x01000169;
constexpr long kMaxHits = 16;
constexpr double kPickRegion = 6.0;

GLint g_pickViewport[4] = {};

// An extent that is not finite (NaN, infinite) is no extent either: GL would take it.
bool Degenerate(const double* box) {
    for (int axis = 0; axis < 3; ++axis) {
        const double extent = std::fabs(box[3 + axis] - box[axis]);
        if (!(extent > 1e-10) || !std::isfinite(extent)) return true;
    }
    return false;
}

// The model-view rotations of the view's rotation order (a Y angle of 0 issues none, but in order 50).
void RotateModelView(const QxViewCtx* view) {
    const double* a = view->angle;
    const auto rx = [&] { glRotatef(static_cast<GLfloat>(a[0]), 1.0f, 0.0f, 0.0f); };
    const auto ry = [&] { glRotatef(static_cast<GLfloat>(a[1]), 0.0f, 1.0f, 0.0f); };
    const auto rz = [&] { glRotatef(static_cast<GLfloat>(a[2]), 0.0f, 0.0f, 1.0f); };
    if (view->rotationOrder == 50) {
        ry();
        rz();
        rx();
        return;
    }
    rx();
    if (a[1] != 0.0) ry();
    rz();
}

} // namespace

long SetViewProjection(QxViewCtx* view, int32_t flags) {
    if (view == nullptr || Degenerate(view->currentBox)) return -1;
    const double* b = view->currentBox;
    if (flags & 0x1000) {
        glOrtho(b[0], b[3], b[1], b[4], b[2], b[5]);
        return 0;
    }
    if (flags & 0x1) {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(b[0], b[3], b[1], b[4], b[2], b[5]);
    }
    if (flags & 0x100) glViewport(0, 0, view->windowWidth, view->windowHeight);
    glMatrixMode(GL_MODELVIEW);
    if (flags & 0x10) {
        glLoadIdentity();
        // The rotation centre goes to the middle of the depth range.
        glTranslatef(0.0f, 0.0f, static_cast<GLfloat>((b[2] - b[5]) / 2 - b[2]));
        RotateModelView(view);
        glTranslatef(static_cast<GLfloat>(-view->rotateCentre[0]), static_cast<GLfloat>(-view->rotateCentre[1]),
                     static_cast<GLfloat>(-view->rotateCentre[2]));
    }
    glFlush();
    UpdateSLviewCamera(view);
    return 0;
}

long BeginViewPick(QxViewCtx* view) {
    if (view == nullptr) return -1;
    glClear(GL_DEPTH_BUFFER_BIT);
    glGetIntegerv(GL_VIEWPORT, g_pickViewport);
    glSelectBuffer(static_cast<GLsizei>(kSelectionBufferSize), KernelSelectionBuffer());
    glEnable(GL_DEPTH_TEST);
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(0xFFFFFFFFu);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    const double x = view->pickPoint[0];
    const double y = g_pickViewport[3] - view->pickPoint[1];
    // The pick matrix (as gluPickMatrix): the region around (x, y) fills the clip volume.
    const GLint* vp = g_pickViewport;
    glTranslated((vp[2] - 2 * (x - vp[0])) / kPickRegion, (vp[3] - 2 * (y - vp[1])) / kPickRegion, 0.0);
    glScaled(vp[2] / kPickRegion, vp[3] / kPickRegion, 1.0);
    SetViewProjection(view, 0x1000);
    glMatrixMode(GL_MODELVIEW);
    return 0;
}

long EndViewPick(QxViewCtx* view, std::vector<PickHit>* hits) {
    if (view == nullptr) return -1;
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glFlush();
    long n = glRenderMode(GL_RENDER);
    glMatrixMode(GL_MODELVIEW);
    if (view->displayMode & kViewWire) glDisable(GL_DEPTH_TEST);
    if (n == 0) return 0;
    if (n < 0) {
        // The overflow becomes the cause of the message the caller posts, with the pending text.
        SetMessageOrigin(kBufferOverflowOrigin);
        return kBufferOverflow;
    }
    std::vector<PickHit> local;
    std::vector<PickHit>& list = hits ? *hits : local;
    BuildPickHitList(list, n > kMaxHits ? kMaxHits : n);
    // The dexel editions picked with the stock's matrices: the view's own camera goes back.
    if (IsDexelEdition()) SetViewProjection(view, 0x111);
    return !list.empty() && list.front().count > 0 ? 1 : 0;
}
