#include "nckernel/views/HoleCircles.h"

#include "cutsolid/slcolor.h"
#include "nckernel/coords/PickServices.h"
#include "nckernel/guiapi/GuiCutColours.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/views/HoleReport.h"
#include "nckernel/views/HoleViews.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/PickDetail.h"
#include "nckernel/views/ViewDraw.h"
#include "nckernel/views/ViewOverlay.h"
#include "nckernel/views/ViewPick.h"
#include "toolform/qxlholelist.h"

#include <GL/gl.h>

#include <cmath>
#include <vector>

namespace {

constexpr long kDrawHover = 0x100;
constexpr long kHolePickPass = 0x10000;
constexpr int kCircleSteps = 24;
constexpr long kHoleShown = 0x1;
constexpr long kHoleCurrent = 0x2;

void SetMapColour(int index) {
    if (const tagColorMap* map = KernelColorMap()) {
        const float* c = map[index].colour;
        glColor3f(c[0], c[1], c[2]);
        return;
    }
    float rgba[4] = {1, 1, 1, 1};
    slGetColor(index, rgba);
    glColor3f(rgba[0], rgba[1], rgba[2]);
}

int HoleColourIndex(const tagHole& hole) {
    if (hole.state & kHoleCurrent) return 2;
    if (hole.messageCount <= 0) return 0;
    for (long i = 0; i < hole.messageCount && i < kHoleMessageMax; ++i)
        if (hole.messages[i].kind == 2) return 6;
    return 5;
}

bool IsPickPass(long drawFlags) {
    return (static_cast<uint32_t>(drawFlags) & kDrawPickBits) != 0;
}

} // namespace

void DrawHoleCircle(tagHole* hole, long drawFlags) {
    if (hole == nullptr || !(hole->state & kHoleShown)) return;
    const bool hover = (drawFlags & kDrawHover) != 0;
    const bool wide = hover || (hole->state & kHoleCurrent);
    GLfloat keptWidth = 1.0f;
    GLint keptLogicOp = GL_COPY;
    if (wide) {
        glGetFloatv(GL_LINE_WIDTH, &keptWidth);
        glLineWidth(3.0f);
    }
    if (hover) {
        // A transient highlight is inverted into the front buffer, so drawing it again erases it.
        glGetIntegerv(GL_LOGIC_OP_MODE, &keptLogicOp);
        glDrawBuffer(GL_FRONT);
        glEnable(GL_COLOR_LOGIC_OP);
        glLogicOp(GL_INVERT);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_LINE_STIPPLE);
        glLineStipple(1, 0xAAAA);
    }
    glPushMatrix();
    glTranslated(hole->first.x, hole->first.y, hole->first.z);
    HoleReportState& report = GetHoleReportState();
    if (const tagHoleDir* dir = report.list ? qxlGetHoleDir(report.list, hole) : nullptr) {
        // Whole degrees, truncated toward zero.
        glRotated(static_cast<double>(dir->azimuth / 10000), 0, 0, 1);
        glRotated(static_cast<double>(dir->tilt / 10000), 0, 1, 0);
    }
    const double r = hole->maxToolDia / 2.0;
    if (IsPickPass(drawFlags)) {
        glLoadName(static_cast<GLuint>(hole->index));
        glBegin(GL_POLYGON);
    } else {
        SetMapColour(HoleColourIndex(*hole));
        glBegin(GL_LINE_STRIP);
    }
    for (int i = 0; i <= kCircleSteps; ++i) {
        const double a = (i % kCircleSteps) * 15.0 * M_PI / 180.0;
        glVertex3d(r * std::cos(a), r * std::sin(a), 0.0);
    }
    glEnd();
    glPopMatrix();
    if (hover) {
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_LINE_STIPPLE);
        glLogicOp(static_cast<GLenum>(keptLogicOp));
        glDisable(GL_COLOR_LOGIC_OP);
        glDrawBuffer(GL_BACK);
    }
    if (wide) glLineWidth(keptWidth);
}

void DrawHoleCircles(QxViewCtx* view, long drawFlags) {
    tagHoleList* list = GetHoleReportState().list;
    if (list == nullptr) return;
    if (!IsPickPass(drawFlags)) SetLineRenderState();
    for (int g = 0; g < kHoleGroupCount; ++g) {
        const tagHoleGroup& group = list->groups[g];
        if (group.buckets == nullptr) continue;
        const long cells = g == kHoleFreeGroup ? 1 : group.n * group.n;
        for (long c = 0; c < cells && c < group.count; ++c)
            for (tagHole* hole = group.buckets[c]; hole != nullptr; hole = hole->next)
                DrawHoleCircle(hole, drawFlags);
    }
    // The marks are window overlays: a pick pass has no use for them. They follow the mark display,
    // as the tool path's marks do; the hole display switch only runs the pass.
    if (!IsPickPass(drawFlags) && GetGuiSimSettings().markingShow != 0) DrawHoleMarks(view);
}

long PickHoleCircle(QxViewCtx* view) {
    std::vector<PickHit> hits;
    const long ended = EndViewPick(view, &hits);
    if (ended != 1) return ended;
    long name = 0;
    double depth = 1.0;
    for (const PickHit& h : hits)
        if (h.count > 0) {
            name = static_cast<long>(h.names[0]);
            depth = h.minDepth / 4294967295.0;
            break;
        }
    tagHoleList* list = GetHoleReportState().list;
    tagHole* hole = list ? qxlGetIndexHoleList(list, name) : nullptr;
    // The discs go into the depth buffer so that the pick pixel reads the point on the hole.
    SetSolidRenderState(view);
    DrawHoleCircles(view, kHolePickPass);
    SetLineRenderState();
    PickedElementRecord& scene = GetPickedElementRecord();
    const qxpos at = UnprojectWindowPoint(view->pickPoint[0], view->pickPoint[1]);
    scene.hit[0] = at.x, scene.hit[1] = at.y, scene.hit[2] = at.z;
    // The candidate competes by the depth of its disc in the selection, which the pick pixel's
    // depth-buffer value may miss at the rim of the pick region.
    scene.depth = depth;
    if (PickRecord* r = CreatePickRecord(kPickHole, 0)) {
        r->holeIndex = static_cast<int32_t>(name);
        if (hole) r->point = r->rawPoint = hole->first;
    }
    scene.filled = 1;
    return ended;
}
