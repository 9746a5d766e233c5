// Drawing a model with OpenGL into the view the host made current: opaque components first, transparent
// ones blended after them, GL names for selection, and the overlays of the render mode.
#include "machmodel/model/vmmodel.h"

#include <GL/gl.h>

#include <cmath>
#include <cwchar>
#include <utility>
#include <vector>

#include "cutsolid/slbass.h"
#include "cutsolid/slbassview.h"
#include "cutsolid/slbrep.h"
#include "cutsolid/slcolor.h"
#include "cutsolid/slfacetdisplay.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/sloverlay.h"
#include "cutsolid/slrevolved.h"
#include "cutsolid/slsolid.h"
#include "cutsolid/slview.h"

namespace {

constexpr long kShaded = 0x1;
constexpr long kWire = 0x2;
constexpr long kTranslucent = 0x40;
constexpr long kSelect = 0x10000000;
constexpr long kStockPolygons = 0x20000;
constexpr long kStockChooseMode = 0x40000000;

const float kHighlightColour[4] = {1, 1, 1, 1};
const float kArrowColour[4] = {1, 1, 0, 1};

void colour(const tagVmMchStructures* m, const tagVmComponents* c, const float* firstOrSecond) {
    float status[4];
    if ((c->status & 0x02) && vmlGetCompStatusColor(0x02, status) == 0)
        glColor4f(status[0], status[1], status[2], m->options.alpha);
    else if ((c->status & 0x04) && vmlGetCompStatusColor(0x04, status) == 0)
        glColor4f(status[0], status[1], status[2], m->options.alpha);
    else
        glColor4f(firstOrSecond[0], firstOrSecond[1], firstOrSecond[2], m->options.alpha);
}

void place(const tagVmComponents* c) {
    glTranslatef(static_cast<float>(c->worldPos.x), static_cast<float>(c->worldPos.y),
                 static_cast<float>(c->worldPos.z));
    glMultMatrixd(&c->orientation.m[0][0]);
}

void showTwoSided(const tagfacets* set, long flags) {
    if (flags & kTranslucent) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
        slShowFacets(set, flags);
        glCullFace(GL_BACK);
        slShowFacets(set, flags);
        glDisable(GL_CULL_FACE);
        return;
    }
    slShowFacets(set, flags);
}

bool report(tagVmMchStructures* m, long id, long kind, const tagVmComponents* c) {
    if (!m->callback) return false;
    m->callback(m->callbackContext, id, kind, static_cast<long>(c->specId));
    return true;
}

void drawFacets(tagVmMchStructures* m, long flags, const tagVmComponents* c, long id) {
    const tagVmCompShape* s = c->shape;
    if (!s || !s->facets) return;
    if (report(m, id, 1, c)) return;
    place(c);
    if (s->part1) {
        colour(m, c, c->colour);
        showTwoSided(s->part1, flags);
        if (s->part2) {
            colour(m, c, c->colour2);
            showTwoSided(s->part2, flags);
        }
        return;
    }
    colour(m, c, c->colour);
    showTwoSided(s->facets, flags);
}

void drawStock(tagVmMchStructures* m, long flags, const tagVmComponents* c, long id) {
    const tagVmCompShape* s = c->shape;
    if (!s || !s->stock || !m->view) return;
    if (flags & kShaded) {
        if ((flags & kStockPolygons) && s->stockPolygons) {
            glTranslated(c->worldPos.x, c->worldPos.y, c->worldPos.z);
            glMultMatrixd(&c->orientation.m[0][0]);
            glTranslated(-s->origin.x, -s->origin.y, -s->origin.z);
            slShowPolygon4(s->stockPolygons, 0);
            return;
        }
        GLint renderMode = GL_RENDER;
        glGetIntegerv(GL_RENDER_MODE, &renderMode);
        if (renderMode == GL_RENDER) slRender(flags);
        long mode = renderMode == GL_SELECT ? 0x10000001 : c->transparent ? 73 : 9;
        mode |= flags & kStockChooseMode;
        slGlLight();
        slShowBassEx(mode, s->stock, m->view, static_cast<long>(c->specId & 0xFFFFF), &c->worldPos, &c->orientation);
        // Drawn and reported: the host may still pick on the stock it sees.
        report(m, id, 2, c);
        return;
    }
    // The stock's own box, turned by the stock's own matrix as the stock is: the collision box (the
    // axis-parallel box around the turned one) is larger than the stock once it is turned.
    colour(m, c, c->colour);
    glPushMatrix();
    glTranslatef(static_cast<float>(c->worldPos.x), static_cast<float>(c->worldPos.y),
                 static_cast<float>(c->worldPos.z));
    const tagSLm4x4s turn = vmMul(s->stock->mRot, c->orientation);
    glMultMatrixd(&turn.m[0][0]);
    qxpos lo{}, hi{};
    slMinMaxBass(&lo, &hi, s->stock);
    slShowAABB(&lo, &hi, 0, 0x102, nullptr);
    glPopMatrix();
}

long solidMode(long flags) {
    return ((flags & kShaded) ? 9 : 10) | (flags & kSelect);
}

// A host that takes over the drawing gets the revolved section or B-rep reported; without one the model
// draws it (a turned work or tool would otherwise not be seen at all).
void drawRvl(tagVmMchStructures* m, long flags, const tagVmComponents* c, long id) {
    if (report(m, id, 3, c)) return;
    const tagVmCompShape* s = c->shape;
    if (!s || !s->rvl) return;
    glTranslatef(static_cast<float>(c->worldPos.x), static_cast<float>(c->worldPos.y),
                 static_cast<float>(c->worldPos.z));
    if (c->initPlaced) glMultMatrixd(&c->orientation.m[0][0]);
    slShowRvlSection(solidMode(flags), s->rvl);
}

void drawBrep(tagVmMchStructures* m, long flags, const tagVmComponents* c, long id) {
    if (report(m, id, 4, c)) return;
    const tagVmCompShape* s = c->shape;
    if (!s || !s->brep) return;
    place(c);
    glTranslated(-s->origin.x, -s->origin.y, -s->origin.z);
    slShowBrep(solidMode(flags), s->brep);
}

void drawWith(tagVmMchStructures* m, long kind, long flags, const tagVmComponents* c, long id) {
    switch (kind) {
    case 1:
        drawFacets(m, flags, c, id);
        break;
    case 2:
        drawStock(m, flags, c, id);
        break;
    case 3:
        drawRvl(m, flags, c, id);
        break;
    case 4:
        drawBrep(m, flags, c, id);
        break;
    default:
        break;
    }
}

void highlightBox(tagVmMchStructures* m, const tagVmComponents* c) {
    (void)m;
    GLfloat width = 1;
    glGetFloatv(GL_LINE_WIDTH, &width);
    glColor4fv(kHighlightColour);
    glLineWidth(2);
    glPushMatrix();
    place(c);
    qxpos lo{c->localBox.xmin, c->localBox.ymin, c->localBox.zmin};
    qxpos hi{c->localBox.xmax, c->localBox.ymax, c->localBox.zmax};
    slShowAABB(&lo, &hi, 0, 0x102, nullptr);
    glPopMatrix();
    glLineWidth(width);
}

void blendOn() {
    glEnable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void blendOff() {
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void drawAxisMarker(tagVmMchStructures* m) {
    const int shown = m->options.shownAxis;
    if (shown < 0 || shown >= VM_AXIS_COUNT || !m->view) return;
    const VmAxis& a = m->axes[shown];
    if (a.direction < 1 || a.direction > 12) return;
    const bool rotary = a.direction >= 7;
    const double zoom = m->view->pixelsPerUnitX > 0 ? m->view->pixelsPerUnitX : 1;
    const double s = 100 / zoom, r = 10 / zoom;
    glColor4f(1, 0.5f, 0, 1);
    for (const VmAxisComp* e = a.comps; e; e = e->next) {
        if (!e->node || !e->node->comp) continue;
        const tagVmComponents* c = e->node->comp;
        glPushMatrix();
        glMultMatrixd(&c->worldMatrix.m[0][0]);
        const qxpos at = rotary ? e->centre : c->boxCentre;
        glTranslated(at.x, at.y, at.z);
        glMultMatrixd(&a.frameInv.m[0][0]);
        switch (a.direction) {
        case 1:
        case 7:
            glRotated(90, 0, 1, 0);
            break;
        case 2:
        case 8:
            glRotated(-90, 0, 1, 0);
            break;
        case 3:
        case 9:
            glRotated(-90, 1, 0, 0);
            break;
        case 4:
        case 10:
            glRotated(90, 1, 0, 0);
            break;
        case 6:
        case 12:
            glRotated(180, 1, 0, 0);
            break;
        default:
            break;
        }
        if (rotary) {
            glLineWidth(2);
            slDrawInstantCircle(r);
            slDrawInstantCircle(r / 2);
            glBegin(GL_LINES);
            glVertex3d(-r, 0, 0);
            glVertex3d(r, 0, 0);
            glVertex3d(0, -r, 0);
            glVertex3d(0, r, 0);
            glVertex3d(0, 0, -s);
            glVertex3d(0, 0, s);
            glEnd();
        } else {
            slDrawArrowGL({0, 0, 0}, {0, 0, 1}, s, 3);
        }
        glPopMatrix();
    }
}

void drawTriad(tagVmMchStructures* m, SLglaxis* triad, qxpos at) {
    if (!triad || !m->view) return;
    slSetPosWorldGLAxis(triad, m->view, at);
    if (slInit2DGL() == 0) {
        slShowGLAxis(triad, m->view);
        slTerm2DGL();
    }
}

// The labels "SP1", "SP2", ... of a component's set points, each at its point as the current GL frame
// and `frame` place it (an absent set point keeps its number).
void drawSetPointLabels(tagVmMchStructures* m, const tagVmComponents* c, const tagSLm4x4s& frame) {
    if (!m->view || !c->setPoints || c->setPointCount <= 0) return;
    std::vector<std::pair<long, tagSLintpos>> labels;
    for (int i = 0; i < c->setPointCount; ++i)
        if (const VmSetPoint* sp = c->setPoints[i])
            labels.emplace_back(i + 1, slGetGLScreenPoint2i(vmPoint(sp->position, frame)));
    if (labels.empty() || slInit2DGL() != 0) return;
    GLfloat pointSize = 1;
    glGetFloatv(GL_POINT_SIZE, &pointSize);
    glColor3f(1, 0, 0);
    glPointSize(4);
    tagSLintpos offset{0, 5};
    for (auto& [number, at] : labels) {
        wchar_t text[8];
        std::swprintf(text, 8, L"SP%ld", number);
        slDrawPointStringGL(text, m->view, &at, &offset);
    }
    glPointSize(pointSize);
    slTerm2DGL();
}

void drawOverlays(tagVmMchStructures* m, GLfloat lineWidth) {
    const long mode = vmlGetOptionRenderMode();
    if ((mode & 0x40) && m->arrowLength > 1e-10) {
        if (VmCompNode* node = vmFindComp(m->list, m->arrowId)) {
            // Re-anchoring puts every component back at its initial placement, which drops what the
            // axes (and a stock touch) did: the records are kept as they are and put back afterwards.
            std::vector<std::pair<tagVmComponents*, tagVmComponents>> kept;
            for (VmCompNode* n = m->list; n; n = n->next)
                if (n->comp) kept.emplace_back(n->comp, *n->comp);
            const qxpos worldMin = m->worldMin, worldMax = m->worldMax, worldCentre = m->worldCentre;
            const double worldRadius = m->worldRadius;
            node->comp->offset = vmAdd(node->comp->offset, m->arrowDir);
            vmWalkComponents(13, m, nullptr);
            blendOn();
            vmWalkComponents(33, m, node);
            blendOff();
            for (auto& [comp, record] : kept)
                *comp = record;
            m->worldMin = worldMin;
            m->worldMax = worldMax;
            m->worldCentre = worldCentre;
            m->worldRadius = worldRadius;
            slRender(2);
            glColor4fv(kArrowColour);
            slDrawArrowGL(m->arrowStart, m->arrowDir, m->arrowLength, 3);
        }
    }
    const tagVmComponents* lit = m->highlighted ? m->highlighted->comp : nullptr;
    if ((mode & 0x1) && lit) {
        slRender(2);
        highlightBox(m, lit);
    }
    if ((mode & 0x2) && lit && m->triads[2]) {
        tagSLm4x4s o = lit->orientation;
        slSetMatrixGLAxis(m->triads[2], &o);
        drawTriad(m, m->triads[2], lit->worldPos);
    }
    if (mode & 0x4) drawAxisMarker(m);
    glLineWidth(lineWidth);
    if (mode & 0x10) drawTriad(m, m->triads[0], {0, 0, 0});
    if (mode & 0x8) drawTriad(m, m->triads[1], {0, 0, 0});
    if ((mode & 0x20) && lit) drawSetPointLabels(m, lit, lit->worldMatrix);
}

// Offscreen surfaces are single-buffered: they have no back buffer to select.
void drawToBack() {
    GLboolean doubleBuffered = GL_FALSE;
    glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffered);
    if (doubleBuffered) glDrawBuffer(GL_BACK);
}

void setContext(tagVmMchStructures* m, SLview* view, long flags, long value, long pick, VmDrawCallback cb,
                void* context) {
    m->view = view;
    m->drawFlags = flags | 0x100;
    m->drawValue = value;
    m->pickFilter = pick < 0 ? -1 : (pick | static_cast<long>(0x80000000u));
    m->callback = cb;
    m->callbackContext = context;
}

} // namespace

long vmDrawCompNode(tagVmMchStructures* m, long code, VmCompNode* node) {
    if (!m || !node || !node->comp) return -200;
    const tagVmComponents* c = node->comp;
    switch (m->options.showMode) {
    case 0:
        if (!c->show) return 0;
        break;
    case 2:
        if (c->colCheck != 1) return 0;
        break;
    default:
        break;
    }
    long flags = m->drawFlags;
    if (code == 30 && c->transparent && (flags & kShaded)) return 1;
    if (code == 31) {
        if (!c->transparent) return 0;
        flags |= kTranslucent;
    }
    if (code == 33) flags |= kTranslucent;
    long kind = c->drawKind;
    if (static_cast<int32_t>(c->specId) < 0) {
        if (m->pickFilter != -1 && static_cast<uint32_t>(m->pickFilter) != c->specId) return 0;
        if (m->drawValue == 3) kind = 3;
        if (m->drawValue == 2) kind = 2;
    }
    if (code == 32) {
        glLoadName(static_cast<GLuint>(node->id));
        glPushName(static_cast<GLuint>(node->id));
    }
    glPushMatrix();
    drawWith(m, kind, flags, c, node->id);
    glPopMatrix();
    if (code == 32) glPopName();
    return 0;
}

void vmlDrawVM(long slot, SLview* view, long flags, long value, long pick, VmDrawCallback callback,
               void* context) {
    tagVmMchStructures* m = vmGetModel(slot);
    if (!m || !view) return;
    setContext(m, view, flags, value, pick, callback, context);
    GLfloat lineWidth = 1;
    if (flags & kWire) {
        slRender(2);
        drawToBack();
        glGetFloatv(GL_LINE_WIDTH, &lineWidth);
        if (flags & kSelect) {
            vmWalkComponents(30, m, nullptr);
            return;
        }
    } else {
        glDisable(GL_CULL_FACE);
        slRender(1);
        drawToBack();
        glGetFloatv(GL_LINE_WIDTH, &lineWidth);
        if (flags & kSelect) {
            vmWalkComponents(32, m, nullptr);
            return;
        }
    }
    if (vmWalkComponents(30, m, nullptr)) return;
    if ((flags & kShaded) && m->drawPass) {
        blendOn();
        vmWalkComponents(31, m, nullptr);
        blendOff();
        m->drawPass = 0;
    }
    drawOverlays(m, lineWidth);
}

long vmlDrawComponentVM(long slot, long id, SLview* view, long flags) {
    tagVmMchStructures* m;
    if (id == 0 || !view) return -200;
    if (long r = vmCheckSlot(slot, m)) return r;
    VmCompNode* node = vmFindComp(m->list, id);
    if (!node) return -22003;
    setContext(m, view, flags, 0, -1, nullptr, nullptr);
    return vmDrawCompNode(m, node->comp->transparent ? 31 : 30, node);
}

namespace {

void drawLocalTree(tagVmMchStructures* m, long flags, VmCompNode* node, const qxpos* position,
                   bool children) {
    const tagVmComponents* c = node ? node->comp : nullptr;
    if (!c || !c->shape || !c->shape->facets) return;
    slRender((flags & kShaded) ? 1 : 2);
    glPushMatrix();
    const qxpos at = position ? *position : c->basePos;
    glTranslatef(static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(at.z));
    glMultMatrixd(&c->baseRot.m[0][0]);
    glColor4f(c->colour[0], c->colour[1], c->colour[2], m->options.alpha);
    if (flags & kTranslucent) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
        slShowFacets(c->shape->facets, flags);
        glCullFace(GL_BACK);
        slShowFacets(c->shape->facets, flags);
        glDisable(GL_CULL_FACE);
    }
    slShowFacets(c->shape->facets, flags);
    // The GL frame already holds the base rotation: the set points are projected from it as they are.
    if (vmlGetOptionRenderMode() & 0x20) drawSetPointLabels(m, c, vmIdentity());
    if (children) {
        drawLocalTree(m, flags, node->child, nullptr, true);
        drawLocalTree(m, flags, node->sibling, nullptr, true);
        if (node->specChildren)
            for (int i = 0; i < c->setPointCount; ++i)
                drawLocalTree(m, flags, node->specChildren[i], nullptr, true);
    }
    glPopMatrix();
}

} // namespace

long vmlDrawLocalComponent(long slot, long id, SLview* view, long flags, const qxpos* position,
                           int16_t children) {
    tagVmMchStructures* m;
    if (id == 0 || !view) return -200;
    if (long r = vmCheckSlot(slot, m)) return r;
    VmCompNode* node = vmFindComp(m->list, id);
    if (!node) return -22003;
    setContext(m, view, flags, 0, -1, nullptr, nullptr);
    long local;
    if (flags & kShaded) {
        slRender(1);
        local = (flags & kTranslucent) + 0x101;
    } else {
        slRender(2);
        local = 0x102;
    }
    drawLocalTree(m, local, node, position, children != 0);
    return 0;
}

long vmSetDrawKind(tagVmComponents* c, long kind) {
    if (!c) return -200;
    if (kind >= 1 && kind <= 4) {
        c->drawKind = static_cast<int32_t>(kind);
        return 0;
    }
    if (kind == 0) return 0;
    const long found = vmGetShapeKind(c->shape);
    if (found < 0) return found;
    if (found > 0) c->drawKind = static_cast<int32_t>(found);
    return 0;
}

long vmlSetShowCompShape(long slot, long id, long kind) {
    tagVmMchStructures* m;
    if (id == 0) return -200;
    if (long r = vmCheckSlot(slot, m)) return r;
    VmCompNode* node = vmFindComp(m->list, id);
    return node ? vmSetDrawKind(node->comp, kind) : -22003;
}

long vmlSetShowSpecCompShape(long slot, uint32_t specId, long kind) {
    tagVmMchStructures* m;
    if (specId == 0) return -200;
    if (long r = vmCheckSlot(slot, m)) return r;
    VmCompNode* node = vmFindSpecComp(m->list, specId);
    return node ? vmSetDrawKind(node->comp, kind) : -22003;
}

long vmCreateTriads(tagVmMchStructures* m) {
    struct Spec {
        int r, g, b;
        const wchar_t *x, *y, *z;
        int size;
    } specs[4] = {{204, 51, 51, L"GX", L"GY", L"GZ", 100},
                  {255, 255, 255, L"mchX", L"mchY", L"mchZ", 200},
                  {255, 0, 0, L"cmpX", L"cmpY", L"cmpZ", 0},
                  {255, 255, 0, L"setX", L"setY", L"setZ", 0}};
    for (int i = 0; i < 4; ++i) {
        SLglaxis* t = slCreateGLAxis();
        if (!t) return -100;
        m->triads[i] = t;
        const Spec& s = specs[i];
        slSetColorGLAxis(t, s.r, s.g, s.b, s.r, s.g, s.b, s.r, s.g, s.b);
        slSetAxisCharGLAxis(t, s.x, s.y, s.z);
        if (s.size) slSetSizeGLAxis(t, s.size);
    }
    return 0;
}

void vmDestroyTriads(tagVmMchStructures* m) {
    for (SLglaxis*& t : m->triads)
        t = slDestroyGLAxis(t);
}

long vmlGetVmAxis(long slot, long flags, SLglaxis* out) {
    tagVmMchStructures* m;
    if (!out) return -200;
    if (long r = vmCheckSlot(slot, m)) return r;
    const SLglaxis* t = (flags & 0x08) ? m->triads[1] : ((flags & 0x10) ? m->triads[0] : nullptr);
    if (!t) return -1;
    *out = *t;
    return 0;
}
