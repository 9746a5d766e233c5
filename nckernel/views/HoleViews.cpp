#include "nckernel/views/HoleViews.h"

#include "cutsolid/slcolor.h"
#include "cutsolid/slgeometry.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/KernelMatrix.h"
#include "nckernel/guiapi/GuiCutColours.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/machinedef/IndexHeads.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/views/HoleCycle.h"
#include "nckernel/views/HoleReport.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/PointMarker.h"
#include "nckernel/views/ViewOverlay.h"
#include "toolform/qxlholelist.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolform.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int16_t kHoleMarker = 72;
constexpr int16_t kFirstDepthMarker = 74;

uint32_t MapColour(int entry) {
    const tagColorMap* map = KernelColorMap();
    return map ? map[entry].colorRef : 0xFFFFFFu;
}

// The tool's drawing outline, built when missing as the hole list's cells build it.
const tagToolShape* Outline(tagToolList* tool) {
    if (!tool->shape) {
        tagToolMagazine* magazine = ToolChannelMagazine(CurrentToolChannel());
        qxlBuildToolShape(tool, magazine ? magazine->holders : nullptr, 1, 0.0, 36);
    }
    return tool->shape;
}

// A back-boring tool reaches its cut with the far side of its head.
double BackBoreOffset(const tagToolList& tool) {
    return tool.edgelength;
}

// Box and depth marks of the hole-process view; marks past the eighth are dropped, every mark added
// widens the box along the hole.
struct ProcessViewBox {
    qxpos min{0, 0, 999999.999999};
    qxpos max{0, 0, -999999.999999};
    double marks[kHoleDepthMarks] = {};
    long count = 0;

    void WidenX(double x) {
        min.x = std::min(min.x, -std::fabs(x));
        max.x = std::max(max.x, std::fabs(x));
    }
    void WidenZ(double z) {
        min.z = std::min(min.z, z);
        max.z = std::max(max.z, z);
    }
    void Mark(double z) {
        if (count >= kHoleDepthMarks) return;
        marks[count++] = z;
        WidenZ(z);
    }
};

void DrawStrip(const tagToolShape& s, int n, double w, double side) {
    glBegin(GL_LINE_STRIP);
    for (int j = 0; j < n; ++j)
        glVertex3d(side * s.ringxy[j][0], 0.0, w + s.ringz[j]);
    glEnd();
}

void DrawAcross(const tagToolShape& s, int point, double w) {
    glBegin(GL_LINES);
    glVertex3d(s.ringxy[point][0], 0.0, w + s.ringz[point]);
    glVertex3d(-s.ringxy[point][0], 0.0, w + s.ringz[point]);
    glEnd();
}

void ProcessColour(const tagHoleProcess* p, const tagToolList& tool) {
    if (p == GetHoleReportState().currentProcess) {
        slSetColorRGB(1.0f, 0.0f, 0.0f);
        return;
    }
    const tagColorMap* map = KernelColorMap();
    if (!map || tool.cutcolor < 0 || tool.cutcolor >= kColorMapEntries) return;
    const tagColorMap& c = map[tool.cutcolor];
    slSetColorRGB(c.red / 255.0f, c.green / 255.0f, c.blue / 255.0f);
}

void DrawMarkerAt(QxViewCtx* view, const qxpos& at, int16_t marker, uint32_t colour) {
    const ViewWindowPoint w = ProjectToWindow(view, at);
    if (BeginViewOverlay2D() != 0) return;
    DrawPointMarker(view, static_cast<int32_t>(std::lround(w.x)), static_cast<int32_t>(std::lround(w.y)), marker,
                    colour);
    EndViewOverlay2D();
}

// The cycle of a process from what its block recorded: every feed of that block on this hole, the
// highest start being the R point and the lowest end the bottom.
HoleCycleInput CycleOfProcess(tagHoleList* list, tagHole* hole, const tagHoleProcess* process) {
    HoleCycleInput in;
    const tagHoleDir* dir = qxlGetHoleDir(list, hole);
    in.angleY = dir->tilt;
    in.angleZ = dir->azimuth;
    in.rPoint = process->start;
    in.bottom = process->end;
    double top = qxlGetPointHole(list, hole, process->start).z;
    double low = qxlGetPointHole(list, hole, process->end).z;
    for (const tagHoleProcess* p = hole->process; p; p = p->next) {
        if (p->textPosition != process->textPosition) continue;
        const double s = qxlGetPointHole(list, hole, p->start).z, e = qxlGetPointHole(list, hole, p->end).z;
        if (s > top) top = s, in.rPoint = p->start;
        if (e < low) low = e, in.bottom = p->end;
    }
    // A back-boring tool is placed by the far side of its head, the offset down the hole axis.
    if (process->tool && process->tool->type == kToolBackBore) {
        const qxpos shift = slMultiM3x3({0.0, 0.0, -BackBoreOffset(*process->tool)}, &process->posture);
        for (qxpos* point : {&in.rPoint, &in.bottom})
            point->x += shift.x, point->y += shift.y, point->z += shift.z;
    }
    in.q = process->c;
    in.d = process->d;
    in.peckMode = process->e;
    in.returnToInitial = process->f != 0 ? 1 : 0;
    in.initialHeight = process->g;
    return in;
}

// The machine model carries the process's tool (the request is the tool, nothing waits beside it)
// and the head stands in the process's frame: its orientation is the frame transposed.
void MountProcessTool(const tagHoleProcess& process) {
    ToolSelectionState& tools = GetToolSelectionState();
    tools.ToolNumber = process.tool ? static_cast<int32_t>(process.tool->number) : process.toolNumber;
    tools.SelectedToolNumber = -1;
    UnloadCurrentTool();
    ExecuteToolChange(0);
    ChannelState& channel = CurrentChannelState();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            channel.headOrientation[r * 4 + c] = process.posture.m[c][r];
    InvertMatrix4(channel.headOrientationInverse, channel.headOrientation);
}

} // namespace

void DrawHoleMarks(QxViewCtx* view) {
    tagHoleList* list = GetKernelHoleList();
    if (!list) return;
    ForEachHole(list, [&](tagHole* h) {
        if (!(h->state & 1)) return;
        // Where the hole's circle is drawn: its place in the model, not its top in its own frame.
        const ViewWindowPoint w = ProjectToWindow(view, h->first);
        const double x = std::round(w.x), y = std::round(w.y);
        if (!std::isfinite(x) || !std::isfinite(y)) return;
        // The kept position stops at the 16-bit limits; the mark is drawn where the hole is, so one
        // far outside a zoomed-in window is not wrapped round into it.
        const auto kept = [](double v) { return static_cast<int16_t>(std::clamp(v, -32768.0, 32767.0)); };
        const auto pixel = [](double v) { return static_cast<int32_t>(std::clamp(v, -1e9, 1e9)); };
        h->screen[0] = kept(x);
        h->screen[1] = kept(y);
        int entry = 5;
        if (h->state & 2)
            entry = 2;
        else if (h->messageCount == 0)
            entry = 0;
        else if (std::any_of(h->messages, h->messages + std::min<long>(h->messageCount, kHoleMessageMax),
                             [](const tagHoleMessage& m) { return m.kind == 2; }))
            entry = 6;
        if (BeginViewOverlay2D() != 0) return;
        DrawPointMarker(view, pixel(x), pixel(y), kHoleMarker, MapColour(entry));
        EndViewOverlay2D();
    });
}

long DrawHoleProcessView(QxViewCtx* view, qxpos* min, qxpos* max, double marks[kHoleDepthMarks], long* count) {
    HoleReportState& report = GetHoleReportState();
    ProcessViewBox box;
    tagHole* hole = report.shownHole;
    if (!report.list || !hole) return -1;
    hole->check[0] = hole->check[1] = 0.0f;
    // Without a view only the box and the marks are wanted.
    const bool draw = view != nullptr;
    if (draw) glLineWidth(2.0f);
    for (tagHoleProcess* p = hole->process; p; p = p->next) {
        tagToolList* tool = p->tool;
        if (!tool) continue;
        const tagToolShape* outline = Outline(tool);
        if (draw) ProcessColour(p, *tool);
        const bool backBore = tool->type == kToolBackBore;
        double w = qxlGetPointHole(report.list, hole, p->end).z;
        if (backBore) w -= BackBoreOffset(*tool);
        if (tool->IsUserDefToolEx()) {
            if (draw) {
                glPushMatrix();
                glTranslated(0.0, 0.0, w);
                qxlShowToolOutlineEx(tool, tool->cutcolor, tool->cutcolor);
                glPopMatrix();
            }
            box.WidenX(tool->GetMaxEdgeDia(false));
            box.WidenZ(w);
            box.Mark(w);
            continue;
        }
        const int n = outline ? std::clamp(outline->ringcount, 0, kToolRingMax) : 0;
        if (draw && n > 0) {
            DrawStrip(*outline, n, w, 1.0);
            DrawStrip(*outline, n, w, -1.0);
        }
        if (backBore)
            box.WidenX(tool->diameter / 2.0);
        else if (n > 0)
            box.WidenX(outline->ringxy[n - 1][0]);
        box.WidenZ(backBore ? w + BackBoreOffset(*tool) : w);
        box.Mark(w);
        const int point = tool->type == kToolDrill ? 3 : tool->type == kToolTap ? 2 : -1;
        if (point >= 0 && point < n) {
            box.Mark(w + outline->ringz[point]);
            if (draw) DrawAcross(*outline, point, w);
        }
    }
    if (marks) std::copy_n(box.marks, kHoleDepthMarks, marks);
    if (count) *count = box.count;
    if (min) *min = box.min;
    if (max) *max = box.max;
    if (!draw) return 0;

    glEnable(GL_LINE_STIPPLE);
    glLineStipple(3, 0xAAAA);
    glLineWidth(1.0f);
    slSetColorRGBA(0.9f, 0.9f, 0.9f, 1.0f);
    glBegin(GL_LINES);
    glVertex3d(0, 0, -9999.9);
    glVertex3d(0, 0, 9999.9);
    glVertex3d(-9999.9, 0, 0);
    glVertex3d(9999.9, 0, 0);
    glEnd();
    const double reach = 1.2 * box.max.x;
    for (long i = 0; i < box.count; ++i) {
        slSetColorRGB(0.6f, 0.6f, 0.6f);
        glBegin(GL_LINES);
        glVertex3d(0, 0, box.marks[i]);
        glVertex3d(reach, 0, box.marks[i]);
        glEnd();
        DrawMarkerAt(view, {reach, 0, box.marks[i]}, static_cast<int16_t>(kFirstDepthMarker + i), MapColour(0));
    }
    glDisable(GL_LINE_STIPPLE);
    return 0;
}

long DrawPickedHoleLine(QxViewCtx* view) {
    const HoleReportState& report = GetHoleReportState();
    if (!view || (view->displayMode & kViewMachineModel)) return 0;
    if (!report.pickedOnce || !report.pickedTwice) return 0;
    const int32_t mode = view->displayMode;
    view->displayMode = kViewWire;
    glEnable(GL_LINE_STIPPLE);
    slSetColorRGB(1.0f, 1.0f, 0.0f);
    const qxpos& a = report.pickedPositions[0];
    const qxpos& b = report.pickedPositions[1];
    glBegin(GL_LINES);
    glVertex3d(a.x, a.y, a.z);
    glVertex3d(b.x, b.y, b.z);
    glEnd();
    glDisable(GL_LINE_STIPPLE);
    view->displayMode = mode;
    return 0;
}

long SelectHoleProcess(tagHoleProcess* process, int16_t flag) {
    HoleReportState& report = GetHoleReportState();
    report.currentProcess = process;
    if (!process || flag == 0) return 0;
    report.indexHeadDisplay = true;
    MountProcessTool(*process);
    CHoleCycleMove* cycle = KernelHoleCycle();
    if (!cycle || !report.reportHole || !report.list) return 0;
    BuildHoleCycleSteps(*cycle, CycleOfProcess(report.list, report.reportHole, process));
    cycle->MoveToStep(0, false);
    return 0;
}

void ResetHoleReportState() {
    HoleReportState& report = GetHoleReportState();
    // The flag goes with the first reset, so a second one leaves the tool request alone.
    if (report.indexHeadDisplay) {
        ToolSelectionState& tools = GetToolSelectionState();
        tools.ToolNumber = 0;
        tools.LoadedToolNumber = 0;
        tools.SelectedToolNumber = -1;
        UnloadCurrentTool();
        OnCmd_CANCEL_INDEXHEAD(nullptr, nullptr);
        report.indexHeadDisplay = false;
    }
    delete KernelHoleCycle();
    KernelHoleCycle() = nullptr;
}
