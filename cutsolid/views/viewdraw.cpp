// Draw and pick brackets of a view, render modes and the point conversions.
#include "cutsolid/slview.h"

#include "cutsolid/views/viewstate.h"
#include "platform/GlSurface.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

int slMakeCurrentView(SLview* view) {
    if (!view) return 0;
    cutsolid::CurrentViewRecord& record = cutsolid::CurrentView();
    if (record.view != view || !record.inUse) {
        if (view->glCurrent) {
            platform::GlReleaseCurrent();
            view->glCurrent = 0;
        }
        record = {};
    }
    if (!view->gl || !view->gl->renderContext || !platform::GlMakeCurrent(view->gl->renderContext)) return 0;
    view->glCurrent = 1;
    slApplyViewProjection(view, cutsolid::kApplyAll);
    glClearColor(view->clearColour[0], view->clearColour[1], view->clearColour[2], view->clearColour[3]);
    record = {view, true};
    return 1;
}

int slBeginDraw(SLview* view, int clear) {
    if (!slMakeCurrentView(view)) return 0;
    if (clear) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (view->backImage && view->backImageMode != 0) slClearViewBackImage(view);
    }
    return 1;
}

void slEndDraw(SLview* view, int swap) {
    if (view) {
        if (swap && view->gl) platform::GlSwapBuffers(view->gl->deviceContext);
        glFlush();
        if (view->glCurrent) {
            platform::GlReleaseCurrent();
            view->glCurrent = 0;
        }
    }
    cutsolid::CurrentView() = {};
}

namespace {

void SetLights(bool light0, bool light1) {
    light0 ? glEnable(GL_LIGHT0) : glDisable(GL_LIGHT0);
    light1 ? glEnable(GL_LIGHT1) : glDisable(GL_LIGHT1);
}

void RenderShaded(bool light0, bool light1) {
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    SetLights(light0, light1);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glShadeModel(GL_SMOOTH);
}

void RenderFlat(GLenum polygonMode) {
    glShadeModel(GL_FLAT);
    glPolygonMode(GL_FRONT_AND_BACK, polygonMode);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    SetLights(false, false);
}

} // namespace

void slRender(long flags) {
    if (flags & 1)
        RenderShaded(true, true);
    else if (flags & 2)
        RenderFlat(GL_LINE);
    else if (flags & 0x2000)
        RenderFlat(GL_FILL);
}

void slRenderLightMode(long flags, wchar_t* lights) {
    if (flags & 1)
        RenderShaded(lights && lights[0] != 0, lights && lights[1] != 0);
    else if (flags & 2)
        RenderFlat(GL_LINE);
}

int slBeginPick(SLview* view, int x, int y) {
    if (!slMakeCurrentView(view)) return -1;
    glClear(GL_DEPTH_BUFFER_BIT);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glSelectBuffer(cutsolid::kPickBufferSize, cutsolid::PickBuffer());
    glEnable(GL_DEPTH_TEST);
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(0xFFFFFFFFu);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    const int glY = viewport[3] - y;
    gluPickMatrix(x, glY, 6.0, 6.0, viewport);
    slApplyViewProjection(view, cutsolid::kApplyPick);
    glMatrixMode(GL_MODELVIEW);
    view->pickPoint[0] = x;
    view->pickPoint[1] = glY;
    return 0;
}

int slPickResultFromBuffer(const uint32_t* buffer, std::size_t bufferSize, int hits) {
    if (hits < 1) return 0;
    const int records = hits < cutsolid::kPickMaxRecords ? hits : cutsolid::kPickMaxRecords;
    std::size_t at = 0;
    bool found = false;
    uint32_t bestDepth = 0, bestName = 0;
    for (int r = 0; r < records; ++r) {
        if (at + 3 > bufferSize) break;
        const uint32_t names = buffer[at];
        const uint32_t minDepth = buffer[at + 1];
        if (at + 3 + names > bufferSize) break;
        if (!found || minDepth < bestDepth) {
            found = true;
            bestDepth = minDepth;
            bestName = names > 0 ? buffer[at + 3] : 0xFFFFFFFFu;
        }
        at += 3 + names;
    }
    return found ? static_cast<int>(bestName) : 0;
}

int slEndPick(SLview* view) {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glFlush();
    const int hits = glRenderMode(GL_RENDER);
    glMatrixMode(GL_MODELVIEW);
    return slPickResultFromBuffer(cutsolid::PickBuffer(), cutsolid::kPickBufferSize, hits);
}

namespace {

// The camera of the context current in the calling thread. Without one GL leaves the arrays as they
// were: the viewport stays empty and every conversion answers the origin.
struct GlTransform {
    GLdouble projection[16] = {};
    GLdouble modelView[16] = {};
    GLint viewport[4] = {};
    bool current = false;

    GlTransform() {
        glGetIntegerv(GL_VIEWPORT, viewport);
        current = viewport[2] > 0 && viewport[3] > 0;
        if (!current) return;
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    }
    qxpos Project(qxpos p) const {
        qxpos w{0, 0, 0};
        if (current) gluProject(p.x, p.y, p.z, modelView, projection, viewport, &w.x, &w.y, &w.z);
        return w;
    }
    qxpos Unproject(double x, double y, double z) const {
        qxpos p{0, 0, 0};
        if (current) gluUnProject(x, y, z, modelView, projection, viewport, &p.x, &p.y, &p.z);
        return p;
    }
};

// Window coordinate (v + 0.5 truncated) of a projected value. Far points and huge zooms project beyond the
// integer range; they are held well inside it, on their own side, so that turning y over cannot overflow
// either. A coordinate that is not a number (a point made of infinities) lands on 0.
int32_t WindowInt(double v) {
    constexpr double kFar = 1 << 30;
    if (std::isnan(v)) return 0;
    return static_cast<int32_t>(std::clamp(v + 0.5, -kFar, kFar));
}

} // namespace

tagSLintpos slGetScreenPoint2i(qxpos p) {
    const GlTransform gl;
    const qxpos w = gl.Project(p);
    return {WindowInt(w.x), gl.viewport[3] - WindowInt(w.y)};
}

qxpos slGetScreenPoint3f(qxpos p) {
    const GlTransform gl;
    const qxpos w = gl.Project(p);
    return {w.x, gl.viewport[3] - w.y, w.z};
}

tagSLintpos slGetGLScreenPoint2i(qxpos p) {
    const qxpos w = GlTransform().Project(p);
    return {WindowInt(w.x), WindowInt(w.y)};
}

qxpos slGetGLScreenPoint3f(qxpos p) {
    return GlTransform().Project(p);
}

qxpos slGetWorldPointFromScreenPoint(int x, int y) {
    const GlTransform gl;
    if (!gl.current) return {0, 0, 0};
    const int glY = gl.viewport[3] - y;
    GLfloat depth = 0.0f;
    glReadPixels(x, glY, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    return gl.Unproject(x, glY, depth);
}

qxpos slGetWorldPoint3f(const qxpos* p) {
    if (!p) return {0, 0, 0};
    const GlTransform gl;
    return gl.Unproject(p->x, gl.viewport[3] - p->y, p->z);
}
