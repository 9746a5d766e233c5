#include "nckernel/views/DxfViewDraw.h"

#include "nckernel/coords/PickServices.h"
#include "nckernel/dxf/DxfAdjust.h"
#include "nckernel/dxf/DxfCtrl.h"
#include "nckernel/dxf/DxfDisplay.h"
#include "nckernel/dxf/DxfDisplayList.h"
#include "nckernel/guiapi/GuiViewLayers.h"
#include "nckernel/GuiHoles.h"
#include "nckernel/HoleCompare.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/PickDetail.h"
#include "nckernel/views/PointMarker.h"
#include "nckernel/views/ViewDraw.h"
#include "nckernel/views/ViewOverlay.h"
#include "nckernel/views/ViewPick.h"

#include "cutsolid/slgeometry.h"
#include "cutsolid/sloverlay.h"
#include "cutsolid/slview.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace {

constexpr double kTiny = 1e-10;
constexpr double kTwoPi = 6.283185307179586;
constexpr int16_t kAdjustMarker = 17;

bool ListExists(const qxDxfDisplayList* lists, int index) {
    return lists != nullptr && lists->first != 0 && index >= 0 && index < lists->count &&
           glIsList(static_cast<GLuint>(lists->first + index)) == GL_TRUE;
}

// A block asked to be rebuilt is deleted first, so that the view's context keeps no stale lists.
void RefreshLists(CQxDxf& d) {
    qxDxfDisplayList* lists = d.lists;
    if (lists == nullptr || lists->rebuild == 0) return;
    if (lists->first != 0 && glIsList(static_cast<GLuint>(lists->first)) == GL_TRUE)
        glDeleteLists(static_cast<GLuint>(lists->first), lists->count);
    lists->first = lists->count = 0;
    d.RebuildDisplayLists();
}

void DrawShapes(const CDxfLayer& layer) {
    for (const auto& s : layer.shapes)
        s->Draw();
}

// The shapes of layer record `layer`: with pick names (`list` + 1 for the layer, each shape its pick
// number) in a pick pass, else through list `list` of the current block, or directly without one.
void DrawLayerBody(CQxDxf& d, int layer, int list) {
    const CDxfLayer* shapes = d.GetLayer(layer);
    if (d.picking) {
        if (shapes == nullptr) return;
        const GLuint name = static_cast<GLuint>(list + 1);
        glLoadName(name);
        glPushName(name);
        DxfPickCounter() = 0;
        for (const auto& s : shapes->shapes)
            s->DrawPick();
        glPopName();
        return;
    }
    if (d.lists != nullptr) {
        if (!ListExists(d.lists, list)) d.RebuildDisplayLists();
        if (ListExists(d.lists, list)) {
            glCallList(static_cast<GLuint>(d.lists->first + list));
            return;
        }
    }
    if (shapes != nullptr) DrawShapes(*shapes);
}

void BeginDash() {
    glLineStipple(2, 0xAAAA);
    glEnable(GL_LINE_STIPPLE);
}

void MultMatrix(const tagSLm4x4s& m) {
    // Row vectors with the translation in the fourth row: the same sixteen numbers OpenGL reads.
    glMultMatrixd(&m.m[0][0]);
}

void DrawThreeView(CQxDxf& d) {
    const qxDxf3ViewDraw* view = d.threeView.get();
    if (view == nullptr) return;
    for (int i = 0; i < qxDxf3ViewDraw::kPlaneCount; ++i) {
        const qxDxfPlaneDraw& plane = view->planes[i];
        if (plane.show != 1 || plane.layer < 0 || static_cast<size_t>(plane.layer) >= d.layers.size()) continue;
        // In three-view mode the current layer number is the plane chosen in the plane list.
        const bool dashed = i == d.currentLayer;
        glPushMatrix();
        glColor3ubv(d.layers[static_cast<size_t>(plane.layer)].color);
        if (dashed) BeginDash();
        MultMatrix(plane.offset);
        MultMatrix(plane.placement);
        DrawLayerBody(d, plane.layer, i);
        if (dashed) glDisable(GL_LINE_STIPPLE);
        glPopMatrix();
    }
}

void Put(double* out, const qxpos& p) {
    out[0] = p.x, out[1] = p.y, out[2] = p.z;
}

double Distance(const qxpos& a, const qxpos& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

qxpos Mean(const qxpos& a, const qxpos& b) {
    return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
}

struct WindowPoint {
    double p[2];
};

WindowPoint WindowOf(QxViewCtx* view, const qxpos& p) {
    const ViewWindowPoint w = ProjectToWindow2(view, p);
    return {{w.x, w.y}};
}

double MouseDistance(const int mouse[2], const WindowPoint& w) {
    return std::hypot(mouse[0] - w.p[0], mouse[1] - w.p[1]);
}

qxpos OnSegment(QxViewCtx* view, const int mouse[2], const qxpos& a, const qxpos& b) {
    const WindowPoint sa = WindowOf(view, a), sb = WindowOf(view, b);
    return InterpolatePickPoint(mouse, sa.p, sb.p, a, b);
}

// The outline segment under the mouse: the one on the side of the nearest vertex that the mouse is
// nearer to; a circle's outline wraps around, an arc's ends keep their own segment.
void ChooseSegment(QxViewCtx* view, const int mouse[2], const std::vector<qxpos>& points, bool closed, qxpos& from,
                   qxpos& to) {
    size_t n = points.size();
    // A circle's outline ends on its first point again; the wrap-around neighbour of the first point
    // is the one before that.
    if (closed && n > 2 && Distance(points.front(), points.back()) < kTiny) --n;
    std::vector<WindowPoint> window(n);
    size_t nearest = 0;
    double best = 0.0;
    for (size_t i = 0; i < n; ++i) {
        window[i] = WindowOf(view, points[i]);
        const double dist = MouseDistance(mouse, window[i]);
        if (i == 0 || dist < best) best = dist, nearest = i;
    }
    if (n < 2) {
        from = to = points[nearest];
        return;
    }
    size_t previous, next;
    if (closed) {
        previous = (nearest + n - 1) % n;
        next = (nearest + 1) % n;
    } else if (nearest == 0) {
        from = points[0], to = points[1];
        return;
    } else if (nearest == n - 1) {
        from = points[n - 2], to = points[n - 1];
        return;
    } else {
        previous = nearest - 1;
        next = nearest + 1;
    }
    if (MouseDistance(mouse, window[next]) > MouseDistance(mouse, window[previous]))
        from = points[previous], to = points[nearest];
    else
        from = points[nearest], to = points[next];
}

double OutlineLength(const std::vector<qxpos>& points) {
    double length = 0.0;
    for (size_t i = 1; i < points.size(); ++i)
        length += Distance(points[i - 1], points[i]);
    return length;
}

} // namespace

// ---------------------------------------------------------------- lists and drawing

void CQxDxf::RebuildDisplayLists() {
    if (lists == nullptr) return;
    if (lists->first != 0 && glIsList(static_cast<GLuint>(lists->first)) == GL_TRUE)
        glDeleteLists(static_cast<GLuint>(lists->first), lists->count);
    lists->first = lists->count = 0;
    if (!files.empty()) {
        size_t count = 0;
        for (const auto& f : files)
            count += f->layers.size();
        // Three-view mode keeps planes 0 to 4 in the first five lists, whatever the layer count.
        if (DxfThreeViewMode()) count = std::max<size_t>(count, qxDxf3ViewDraw::kPlaneCount);
        const GLuint first = glGenLists(static_cast<GLsizei>(count));
        if (first != 0) {
            lists->first = static_cast<int32_t>(first);
            lists->count = static_cast<int32_t>(count);
            BuildDisplayList(true);
        }
    }
    lists->rebuild = 0;
}

void CQxDxf::BuildDisplayList(bool compile) {
    if (compile && lists == nullptr) return;
    // Every list of the block is defined, an empty one for a plane or layer without shapes, so that
    // no draw finds a list missing and rebuilds the block again.
    const auto build = [&](int list, const CDxfLayer* layer) {
        if (compile && list >= lists->count) return;
        if (compile) glNewList(static_cast<GLuint>(lists->first + list), GL_COMPILE);
        if (layer != nullptr) DrawShapes(*layer);
        if (compile) glEndList();
    };
    if (DxfThreeViewMode()) {
        for (int k = 0; k < qxDxf3ViewDraw::kPlaneCount; ++k)
            build(k, threeView ? GetLayer(threeView->planes[k].layer) : nullptr);
        return;
    }
    for (size_t j = 0; j < layers.size(); ++j)
        build(static_cast<int>(j), GetLayer(static_cast<int>(j)));
}

void CQxDxf::Draw() {
    if (DxfThreeViewMode()) {
        DrawThreeView(*this);
        return;
    }
    glPushMatrix();
    MultMatrix(adjustOn ? slM4x4Concate(display, adjust) : display);
    for (size_t j = 0; j < layers.size(); ++j) {
        const qxDxfLayerDraw& layer = layers[j];
        if (layer.show != 1) continue;
        const bool displaced = adjustPreview != nullptr;
        if (displaced && static_cast<int32_t>(j) != adjustPreview->layer) continue;
        const bool dashed = static_cast<int32_t>(j) == currentLayer || displaced;
        glPushMatrix();
        glColor3ubv(layer.color);
        if (dashed) BeginDash();
        if (displaced) {
            const qxpos& t = adjustPreview->translation;
            glTranslated(t.x, t.y, t.z);
        }
        MultMatrix(layer.matrix);
        DrawLayerBody(*this, static_cast<int>(j), static_cast<int>(j));
        if (dashed) glDisable(GL_LINE_STIPPLE);
        glPopMatrix();
    }
    glPopMatrix();
}

void DrawDxfDisplay() {
    CQxDxf& d = GetDxfDisplay();
    if (d.files.empty()) return;
    GLfloat lineWidth = 1.0f, pointSize = 1.0f;
    glGetFloatv(GL_LINE_WIDTH, &lineWidth);
    glGetFloatv(GL_POINT_SIZE, &pointSize);
    const auto width = static_cast<GLfloat>(GetDxfDisplaySettings().lineWidth);
    glLineWidth(width);
    glPointSize(width);
    d.Draw();
    glLineWidth(lineWidth);
    glPointSize(pointSize);
}

// The axis mark of the current layer, when it is switched on.
static void DrawDxfAxisMark(QxViewCtx* view, CQxDxf& d) {
    if (!d.axisMark || d.axis == nullptr || d.currentLayer < 0 || static_cast<size_t>(d.currentLayer) >= d.layers.size() ||
        view == nullptr || view->slView == nullptr)
        return;
    tagSLm4x4s m = d.adjustOn ? slM4x4Concate(d.display, d.adjust) : d.display;
    slSetMatrixGLAxis(d.axis, &m);
    const qxDxfLayerDraw& layer = d.layers[static_cast<size_t>(d.currentLayer)];
    const qxpos turned = slMultiM3x3(qxpos{layer.posX, layer.posY, layer.posZ}, &m);
    const qxpos& shift = GetDxfDisplaySettings().translation;
    const qxpos base = d.adjustOn ? slMultiM3x3(shift, &d.adjust) : shift;
    slSetPosWorldGLAxis(d.axis, view->slView, {turned.x + base.x, turned.y + base.y, turned.z + base.z});
    if (slInit2DGL() == 0) {
        slShowGLAxis(d.axis, view->slView);
        slTerm2DGL();
    }
}

void DrawDxfDisplayLayer(QxViewCtx* view, long drawFlags) {
    SetLineRenderState();
    CQxDxf& d = GetDxfDisplay();
    if (static_cast<uint32_t>(drawFlags) & kDrawPickBits) {
        d.picking = true;
        d.lists = nullptr;
        DrawDxfDisplay();
        d.picking = false;
        return;
    }
    d.picking = false;
    d.lists = view != nullptr ? &view->dxfLists : nullptr;
    RefreshLists(d);
    DrawDxfDisplay();
    d.lists = nullptr;
    DrawDxfAxisMark(view, d);
    // The hole check's selected row belongs to the drawing it was checked against, and only while
    // the holes are shown (the check's dialog shows them while it is open).
    if (GetViewLayerSwitches().holes != 0) guiGetHoleCompareInstance()->DrawComparePos(view);
}

// ---------------------------------------------------------------- picking

qxpos InterpolatePickPoint(const int mouse[2], const double s0[2], const double s1[2], const qxpos& p0,
                           const qxpos& p1) {
    const double d = std::hypot(s1[0] - s0[0], s1[1] - s0[1]);
    if (d < kTiny) return p0;
    const double t = std::hypot(mouse[0] - s0[0], mouse[1] - s0[1]) / d;
    return {p0.x + t * (p1.x - p0.x), p0.y + t * (p1.y - p0.y), p0.z + t * (p1.z - p0.z)};
}

bool GetPickedDxfShape(DxfShapeInfo& info, int layerName, int shapeName) {
    const CQxDxf& d = GetDxfDisplay();
    const int layer = d.GetViewLayer(layerName);
    if (layer < 0) return false;
    const CDxfLayer* shapes = d.GetLayer(layer);
    if (shapes == nullptr || !FindSelectedDxfShape(*shapes, shapeName, info)) return false;
    tagSLm4x4s placement;
    if (!d.GetLayerPlacement(layer, placement)) return false;
    for (qxpos& p : info.points)
        p = slMultiM4x4(p, &placement);
    info.centre = slMultiM4x4(info.centre, &placement);
    return true;
}

int PickDxfDisplayLayer(QxViewCtx* view) {
    std::vector<PickHit> hits;
    const long ended = EndViewPick(view, &hits);
    if (ended != 1) return static_cast<int>(ended);
    const PickHit& hit = hits.front();
    const int layerName = hit.count > 0 ? static_cast<int>(hit.names[0]) : 0;
    const int shapeName = hit.count > 1 ? static_cast<int>(hit.names[1]) : 0;
    DxfShapeInfo info;
    if (!GetPickedDxfShape(info, layerName, shapeName)) return 0;
    PickedElementRecord& scene = GetPickedElementRecord();
    scene.filled = 1;
    const std::vector<qxpos>& points = info.points;
    const int mouse[2] = {view->pickPoint[0], view->pickPoint[1]};
    qxpos start = info.centre, end = info.centre, middle = info.centre, picked = info.centre;
    double length = 0.0, radius = 0.0;
    int32_t kind = 0;
    switch (info.kind) {
    case 0:
        if (points.size() < 2) return 0;
        start = points[0], end = points[1];
        middle = Mean(start, end);
        length = Distance(start, end);
        picked = OnSegment(view, mouse, start, end);
        kind = kDxfPickLine;
        break;
    case 1: {
        if (points.empty()) return 0;
        const size_t n = points.size();
        start = points.front(), end = points.back();
        middle = n % 2 == 1 ? points[n / 2] : Mean(points[n / 2 - 1], points[n / 2]);
        radius = info.radius;
        // An arc's length is that of its outline.
        length = OutlineLength(points);
        qxpos from, to;
        ChooseSegment(view, mouse, points, false, from, to);
        picked = OnSegment(view, mouse, from, to);
        kind = kDxfPickArc;
        break;
    }
    case 2: {
        if (points.empty()) return 0;
        ChooseSegment(view, mouse, points, true, start, end);
        middle = info.centre;
        radius = info.radius;
        length = info.radius * kTwoPi;
        picked = OnSegment(view, mouse, start, end);
        kind = kDxfPickCircle;
        break;
    }
    case 3:
        if (!points.empty()) start = end = middle = picked = points.front();
        radius = info.radius;
        kind = kDxfPickPoint;
        break;
    default: return 0;
    }
    Put(scene.start, start);
    Put(scene.end, end);
    Put(scene.snap, middle);
    Put(scene.hit, picked);
    Put(scene.centre, info.centre);
    scene.normal[0] = scene.normal[1] = scene.normal[2] = 0.0;
    scene.length = length;
    scene.radius = radius;
    scene.textPosition = -1;
    scene.lineNumber = 0;
    // The candidate competes with those of the other passes by the depth of the picked point.
    scene.depth = ProjectToWindow(view, picked).depth;
    if (PickRecord* r = CreatePickRecord(kind, 1)) {
        r->elementCode = 2;
        r->count = static_cast<int32_t>(points.size());
        try {
            r->points.reserve(points.size() * 3);
            for (const qxpos& p : points)
                r->points.insert(r->points.end(), {p.x, p.y, p.z});
        } catch (const std::bad_alloc&) {
            r->points.clear();
        }
        r->segmentStart = start;
        r->segmentEnd = end;
        r->length = length;
        r->radius = radius;
        r->centre = info.centre;
        r->dxfLayer = GetDxfDisplay().GetViewLayer(layerName);
        r->dxfShape = shapeName;
    }
    return 1;
}

// ---------------------------------------------------------------- adjust preview

long DrawDxfAdjustPreview(QxViewCtx* view) {
    const DxfAdjustInfo& a = GetDxfAdjustInfo();
    if (!a.startSet || view == nullptr) return 0;
    CQxDxf& d = GetDxfDisplay();
    d.adjustPreview = &a;
    d.lists = &view->dxfLists;
    d.picking = false;
    RefreshLists(d);
    DrawDxfDisplay();
    d.lists = nullptr;
    d.adjustPreview = nullptr;
    qxpos start = a.start, end = a.end;
    if (d.adjustOn) {
        start = slMultiM4x4(start, &d.adjust);
        end = slMultiM4x4(end, &d.adjust);
    }
    GLfloat lineWidth = 1.0f;
    glGetFloatv(GL_LINE_WIDTH, &lineWidth);
    glPushMatrix();
    glLineWidth(3.0f);
    glDisable(GL_DEPTH_TEST);
    glColor3ubv(GetPickOverlayColours().line);
    glLineStipple(1, 0xAAAA);
    glEnable(GL_LINE_STIPPLE);
    glBegin(GL_LINE_STRIP);
    glVertex3d(start.x, start.y, start.z);
    glVertex3d(end.x, end.y, end.z);
    glEnd();
    glLineWidth(lineWidth);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_LINE_STIPPLE);
    glPopMatrix();
    const ViewWindowPoint w = ProjectToWindow(view, end);
    const auto x = static_cast<int32_t>(w.x + 0.5), y = static_cast<int32_t>(w.y + 0.5);
    if (BeginViewOverlay2D() == 0) {
        DrawPointMarker(view, x, y, kAdjustMarker, GetPickOverlayColours().marker);
        EndViewOverlay2D();
    }
    return 0;
}
