/*
 * Marks picked elements over a view and shows or removes the highlight of the hovered one. Both
 * work from the shared pick state: the pick list is redrawn by walking its records and skipping
 * those whose layer the view does not show, while the hover mark is toggled straight in the front
 * buffer. A hovered record must therefore be toggled off before it is deleted.
 */
#include "nckernel/views/PickedElements.h"

#include "nckernel/coords/PickServices.h"
#include "nckernel/guiapi/GuiViewLayers.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/PickDetail.h"
#include "nckernel/views/HoleCircles.h"
#include "nckernel/views/HoleReport.h"
#include "nckernel/views/PointMarker.h"
#include "nckernel/views/ViewOverlay.h"
#include "toolform/qxlholelist.h"

#include <GL/gl.h>

namespace {

constexpr int16_t kPickMarker = 17;
constexpr uint16_t kHighlightStipple = 0xAAAA;

// Points are flat x, y, z triples, so a count of 4 needs 12 values; this keeps the vertex loops
// inside the vector.
bool HasPolyline(const PickRecord& r) {
    return r.count > 1 && r.points.size() >= static_cast<size_t>(r.count) * 3;
}

// Line width 3 above everything, dashed, in the highlight colour; the state is put back afterwards.
template <class Draw> void HighlightLines(Draw draw) {
    GLfloat width = 1.0f;
    glGetFloatv(GL_LINE_WIDTH, &width);
    const GLboolean depth = glIsEnabled(GL_DEPTH_TEST);
    const GLboolean stipple = glIsEnabled(GL_LINE_STIPPLE);
    glLineWidth(3.0f);
    glDisable(GL_DEPTH_TEST);
    glColor3ubv(GetPickOverlayColours().line);
    glLineStipple(1, kHighlightStipple);
    glEnable(GL_LINE_STIPPLE);
    draw();
    glLineWidth(width);
    if (depth) glEnable(GL_DEPTH_TEST);
    if (!stipple) glDisable(GL_LINE_STIPPLE);
}

void DrawMarker(QxViewCtx* view, const qxpos& point) {
    const ViewWindowPoint w = ProjectToWindow(view, point);
    // Adding 0.5 before the cut to an integer rounds to the nearest pixel: 10.6 becomes 11.
    const auto x = static_cast<int32_t>(w.x + 0.5), y = static_cast<int32_t>(w.y + 0.5);
    if (BeginViewOverlay2D() != 0) return;
    DrawPointMarker(view, x, y, kPickMarker, GetPickOverlayColours().marker);
    EndViewOverlay2D();
}

constexpr long kDrawHoverHole = 0x100;

} // namespace

// The first group of kind bits that matches decides, so the order of the tests matters for a
// record with several bits. A kind that matches none stays hidden. Callers compare with 0, so the
// -1 for a null argument also counts as not shown.
long IsPickElementHidden(const QxViewCtx* view, const PickRecord* element) {
    if (view == nullptr || element == nullptr) return -1;
    const int32_t kind = element->kind;
    const int32_t mode = view->displayMode;
    const bool modelView = (mode & kViewMachineModel) != 0;
    const ViewLayerSwitches& switches = GetViewLayerSwitches();
    bool shown = false;
    if (kind & 0x202)
        shown = !modelView && (view->toolPathShow & 0x60) != 0;
    else if (kind & 0x184)
        shown = (mode & 0x10E) != 0;
    else if (kind & kPickTurnProfile)
        shown = (mode & kViewWire) != 0 && !modelView && view->rvlStockDisplay == 1;
    else if (kind & kPickHole)
        shown = !modelView && switches.holes != 0;
    else if (kind & kPickDxf)
        shown = !modelView && switches.dxf != 0;
    else if (kind & kPickMachine)
        shown = modelView;
    else if (kind & kPickItem)
        shown = !modelView && switches.work != 0;
    return shown ? 0 : 1;
}

long DrawPickedElements(QxViewCtx* view) {
    if (view == nullptr) return -1;
    const KernelPickState& s = GetKernelPickState();
    for (const PickRecord* r = s.records; r; r = r->next) {
        if (IsPickElementHidden(view, r) != 0) continue;
        if (HasPolyline(*r))
            HighlightLines([r] {
                glBegin(GL_LINE_STRIP);
                for (int32_t i = 0; i < r->count; ++i)
                    glVertex3dv(r->points.data() + 3 * i);
                glEnd();
            });
        if (r->value & 1) DrawMarker(view, r->point);
    }
    // The two points of a two-point pick are joined.
    const PickRecord* a = s.records;
    const PickRecord* b = a ? a->next : nullptr;
    if ((s.attributes & kPickModeTwoPoints) && s.count == 2 && b && IsPickElementHidden(view, a) == 0 &&
        IsPickElementHidden(view, b) == 0)
        HighlightLines([a, b] {
            glBegin(GL_LINES);
            glVertex3d(a->point.x, a->point.y, a->point.z);
            glVertex3d(b->point.x, b->point.y, b->point.z);
            glEnd();
        });
    return 0;
}

// Inverting the same pixels twice restores them, so for a polyline one call shows the highlight
// and the next removes it: FF0000 turns to 00FFFF and back. This holds only while the record, the
// camera and the front buffer stay as they were. The line colour has no effect under GL_INVERT.
void ToggleHoverHighlight(const PickRecord* record) {
    if (record == nullptr) return;
    if ((record->kind & 0x22) && (record->elementCode & 0x2) && HasPolyline(*record)) {
        GLint logicOp = GL_COPY;
        glGetIntegerv(GL_LOGIC_OP_MODE, &logicOp);
        glDrawBuffer(GL_FRONT);
        glEnable(GL_COLOR_LOGIC_OP);
        glLogicOp(GL_INVERT);
        HighlightLines([record] {
            glBegin(GL_LINE_STRIP);
            for (int32_t i = 0; i < record->count; ++i)
                glVertex3dv(record->points.data() + 3 * i);
            glEnd();
        });
        glLogicOp(static_cast<GLenum>(logicOp));
        glDisable(GL_COLOR_LOGIC_OP);
        // Later drawing goes to the back buffer again. The flush sends the lines out at once,
        // since no buffer swap follows here.
        glDrawBuffer(GL_BACK);
        glFlush();
        return;
    }
    if (record->kind & kPickHole) {
        const HoleReportState& report = GetHoleReportState();
        if (report.list == nullptr) return;
        DrawHoleCircle(qxlGetIndexHoleList(report.list, record->holeIndex), kDrawHoverHole);
        glFlush();
    }
}

// Frees the hovered record whichever view asks, but toggles the highlight only for the view it
// belongs to; a negative hoverView names no view and lets any caller toggle it. Clearing the
// pointer keeps a later call from freeing the record twice.
void EndHoverHighlight(const QxViewCtx* view) {
    KernelPickState& s = GetKernelPickState();
    if (s.hover == nullptr) return;
    // Only in the window it was drawn into: another view's front buffer never held it.
    if (s.hoverView < 0 || GetKernelView(s.hoverView) == view) ToggleHoverHighlight(s.hover);
    delete s.hover;
    s.hover = nullptr;
}

