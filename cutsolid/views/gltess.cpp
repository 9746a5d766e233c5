// GLU tessellator wrapper: the tessellator's triangles, fans and strips go straight to immediate mode.
#include "cutsolid/slgltess.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <array>
#include <cmath>
#include <deque>

namespace {

using Vertex = std::array<GLdouble, 3>;

// Vertex records of the polygon in progress and those made by the combine callback. GLU keeps pointers
// to them until the polygon ends, so they live in deques, whose elements never move.
struct TessVertices {
    std::deque<Vertex> pushed;
    std::deque<Vertex> combined;
};

TessVertices& Vertices() {
    thread_local TessVertices vertices;
    return vertices;
}

void GLAPIENTRY OnBegin(GLenum type) {
    glBegin(type);
}
void GLAPIENTRY OnVertex(void* data) {
    glVertex3dv(static_cast<const GLdouble*>(data));
}
void GLAPIENTRY OnEnd() {
    glEnd();
}

// A new vertex where edges cross: drawn at exactly the coordinates GLU computed.
void GLAPIENTRY OnCombine(GLdouble coords[3], void* /*sources*/[4], GLfloat /*weights*/[4], void** out) {
    Vertices().combined.push_back({coords[0], coords[1], coords[2]});
    *out = Vertices().combined.back().data();
}

} // namespace

GLUtesselator* slCreateGLTess() {
    GLUtesselator* t = gluNewTess();
    if (!t) return nullptr;
    gluTessCallback(t, GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(&OnBegin));
    gluTessCallback(t, GLU_TESS_VERTEX, reinterpret_cast<_GLUfuncptr>(&OnVertex));
    gluTessCallback(t, GLU_TESS_END, reinterpret_cast<_GLUfuncptr>(&OnEnd));
    gluTessCallback(t, GLU_TESS_COMBINE, reinterpret_cast<_GLUfuncptr>(&OnCombine));
    return t;
}

GLUtesselator* slDestroyGLTess(GLUtesselator* t) {
    if (t) gluDeleteTess(t);
    return nullptr;
}

int slBeginPolygonGLTess(GLUtesselator* t) {
    if (!t) return -1;
    gluTessBeginPolygon(t, nullptr);
    gluTessBeginContour(t);
    return 0;
}

int slPushVertexGLTess(GLUtesselator* t, qxpos p) {
    if (!t) return -1;
    std::deque<Vertex>& pushed = Vertices().pushed;
    if (!pushed.empty()) {
        const Vertex& last = pushed.back();
        if (std::fabs(last[0] - p.x) < 1e-10 && std::fabs(last[1] - p.y) < 1e-10 &&
            std::fabs(last[2] - p.z) < 1e-10)
            return 0;
    }
    pushed.push_back({p.x, p.y, p.z});
    gluTessVertex(t, pushed.back().data(), pushed.back().data());
    return 0;
}

int slEndPolygonGLTess(GLUtesselator* t) {
    if (!t) return -1;
    gluTessEndContour(t);
    gluTessEndPolygon(t);
    TessVertices& v = Vertices();
    v.pushed.clear();
    v.combined.clear();
    return 0;
}
