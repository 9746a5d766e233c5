#include "nckernel/views/ToolPathDraw.h"

#include "cutsolid/slcolor.h"
#include "machmodel/machmodel.h"
#include "nckernel/GuiSettings.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/guiapi/GuiCutColours.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/PathPointList.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/interp/ToolPathDisplay.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/PointMarker.h"
#include "nckernel/views/ToolTraceCircles.h"
#include "nckernel/views/ViewDraw.h"
#include "nckernel/views/ViewOverlay.h"
#include "nckernel/workactions/MachineModel.h"
#include "nckernel/workactions/ToolPathSegments.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

constexpr uint32_t kToolPathComponentSpec = 0x80000008u;
constexpr double kBarbAngle = 0.13962634015954636; // 8 degrees
constexpr double kBarbLength = 14.0;
constexpr int kMarkerF = 19;
constexpr int kMarkerM = 21;
constexpr int kMarkerOrigin = 96;
constexpr int kMarkerArrow = 2;
constexpr int32_t kRunModeNoMarks = 1205;
constexpr int32_t kRunModeNoDrawnMarks = 1203;

ToolPathDrawState g_state;
ToolPathDisplaySettings g_settings;
std::function<void(const ToolPathStrip&)> g_observer;
bool g_printing = false;

bool Monochrome() {
    return g_printing && GetPlotOutSettings().black == 1;
}

void SetMapColour(int index) {
    if (const tagColorMap* map = KernelColorMap()) {
        const float* c = map[index & 0xFF].colour;
        glColor3f(c[0], c[1], c[2]);
        return;
    }
    float rgba[4] = {1, 1, 1, 1};
    slGetColor(index, rgba);
    glColor3f(rgba[0], rgba[1], rgba[2]);
}

uint32_t MapColourRef(int index) {
    if (const tagColorMap* map = KernelColorMap()) return map[index & 0xFF].colorRef;
    return static_cast<uint32_t>(slGetColorRef(index));
}

bool MarkDisplayOn() {
    return GetGuiSimSettings().markingShow != 0;
}

bool PointDisplayOn() {
    return GetGuiSimSettings().arrowShow != 0;
}

bool RapidsShown(const QxViewCtx* view) {
    return (view->toolPathShow & kToolPathRapidShown) != 0;
}

bool IsRapidKind(uint8_t kind) {
    return kind == 2 || kind == 4;
}

qxpos PointAt(const double* points, int32_t i) {
    return {points[3 * i], points[3 * i + 1], points[3 * i + 2]};
}

int ChannelSlot() {
    return std::clamp(CurrentChannel(), 0, kToolPathChannels - 1);
}

// The section through the stocks as a GL plane equation, positive on the side the stocks keep: below
// the point for a positive axis code, above it for a negative one.
bool SectionPlaneEquation(double equation[4]) {
    const StockSectionSettings& s = GetStockSectionSettings();
    if (s.on != 1) return false;
    const int32_t axis = std::abs(s.axis);
    const double sign = s.axis < 0 ? 1.0 : -1.0;
    const double n[3] = {axis == 56 ? sign : 0.0, axis == 57 ? sign : 0.0, axis == 58 ? sign : 0.0};
    equation[0] = n[0], equation[1] = n[1], equation[2] = n[2];
    equation[3] = -(n[0] * s.point.x + n[1] * s.point.y + n[2] * s.point.z);
    return true;
}

void AppendVertex(ToolPathStrip& strip, const qxpos& p) {
    if (strip.vertices.size() >= kToolPathStripFlushDoubles) {
        // The line goes on from the last vertex drawn, so the flush leaves no gap.
        const size_t n = strip.vertices.size();
        const qxpos last{strip.vertices[n - 3], strip.vertices[n - 2], strip.vertices[n - 1]};
        FlushToolPathStrip(strip);
        strip.vertices.insert(strip.vertices.end(), {last.x, last.y, last.z});
    }
    strip.vertices.insert(strip.vertices.end(), {p.x, p.y, p.z});
}

struct ChannelWalk {
    QxViewCtx* view;
    ToolPathStrip strip;
    int slot;
};

bool DrawEntry(const uint8_t* header, const double* points, int32_t count, void* context) {
    ChannelWalk& w = *static_cast<ChannelWalk*>(context);
    ToolPathDrawState& s = g_state;
    if (count <= 0) return true;
    const uint8_t kind = header[kSegmentKindByte];
    const uint8_t colour = header[kSegmentColourByte];
    if (kind >= 5) {
        if (kind == 8) {
            s.markF[w.slot] = PointAt(points, 0);
            s.markFFound[w.slot] = true;
        } else if (kind == 10) {
            s.markM = PointAt(points, 0);
            s.markMFound = true;
        } else {
            s.otherMarks = true;
        }
        return true;
    }
    const qxpos last = PointAt(points, count - 1);
    const bool filtered = w.view->filterOn && IsToolPathEntryShown(GetToolPathAttributes(header), w.view) == 0;
    if (kind == 0 || (IsRapidKind(kind) && !RapidsShown(w.view)) || filtered) {
        s.lastKind = kind;
        s.stripState = kStripBroken;
        s.previous[w.slot] = last;
        s.noPrevious = false;
        return true;
    }
    if (colour != s.lastColour && !Monochrome()) {
        FlushToolPathStrip(w.strip);
        SetMapColour(colour);
    }
    if (kind != s.lastKind || colour != s.lastColour || s.stripState == kStripBroken) {
        FlushToolPathStrip(w.strip);
        w.strip.dashed = IsRapidKind(kind);
        if (!s.noPrevious) AppendVertex(w.strip, s.previous[w.slot]);
    }
    for (int32_t i = 0; i < count; ++i)
        AppendVertex(w.strip, PointAt(points, i));
    s.noPrevious = false;
    s.lastKind = kind;
    s.lastColour = colour;
    s.stripState = kStripContinues;
    s.previous[w.slot] = last;
    return true;
}

struct MarkWalk {
    QxViewCtx* view;
    const double* modelView;
    const double* projection;
    const int32_t* viewport;
    int slot;
};

bool FilteredMarkKind(uint8_t kind) {
    return (kind >= 18 && kind <= 39) || (kind >= 56 && kind <= 60) || (kind >= 71 && kind <= 83);
}

void MarkAt(MarkWalk& w, const qxpos& p, int type) {
    // The mark point F doubles as the walk's last position.
    g_state.markF[w.slot] = p;
    DrawToolPathMarker(w.view, g_state.markF[w.slot], type, w.modelView, w.projection, w.viewport);
}

bool MarkEntry(const uint8_t* header, const double* points, int32_t count, void* context) {
    MarkWalk& w = *static_cast<MarkWalk*>(context);
    if (count <= 0) return true;
    const uint8_t kind = header[kSegmentKindByte];
    if (kind >= 5) {
        if (!MarkDisplayOn()) return true;
        if (w.view->filterOn && FilteredMarkKind(kind) &&
            IsToolPathEntryShown(GetToolPathAttributes(header), w.view) != 1)
            return true;
        MarkAt(w, PointAt(points, 0), kind + 11);
        return true;
    }
    if (!PointDisplayOn() || header[kSegmentColourByte] == 16) return true;
    bool shown = false;
    if (kind == 1 || kind == 3) shown = IsToolPathEntryShown(GetToolPathAttributes(header), w.view) == 1;
    if (IsRapidKind(kind))
        shown = RapidsShown(w.view) && IsToolPathEntryShown(GetToolPathAttributes(header), w.view) == 1;
    for (int32_t i = 0; i < count; ++i)
        MarkAt(w, PointAt(points, i), shown ? kMarkerArrow : 0);
    return true;
}

int32_t RoundHalfAway(double v) {
    return static_cast<int32_t>(std::lround(v));
}

} // namespace

ToolPathDrawState& GetToolPathDrawState() {
    return g_state;
}

ToolPathDisplaySettings& GetToolPathDisplaySettings() {
    return g_settings;
}

void SetToolPathStripObserver(std::function<void(const ToolPathStrip&)> observer) {
    g_observer = std::move(observer);
}

int RewindToolPathCursor() {
    // Every walk of the list starts at its first block; only a missing list stops it.
    return GetPathPointListFirstBlock() == nullptr ? 1 : 0;
}

int IsToolPathEntryShown(const ToolPathAttributes& a, const QxViewCtx* view) {
    if (view == nullptr) return 1;
    const auto& lists = view->hideLists;
    const auto holds = [](const std::vector<int32_t>& list, int32_t v) {
        return std::find(list.begin(), list.end(), v) != list.end();
    };
    const auto holdsSetBit = [&](const std::vector<int32_t>& list, std::initializer_list<int32_t> bits, int32_t word) {
        for (int32_t bit : bits)
            if ((word & bit) && holds(list, bit)) return true;
        return false;
    };
    if (holds(lists[0], a.toolNo) || holds(lists[1], a.workCoord) || holds(lists[2], a.plane)) return 0;
    if (holdsSetBit(lists[3], {1, 2, 4, 8}, a.modal)) return 0;
    if (holdsSetBit(lists[4], {16, 32}, a.displayClass)) return 0;
    if (holdsSetBit(lists[5], {64, 128, 256, 512}, a.displayFlags)) return 0;
    return 1;
}

void FlushToolPathStrip(ToolPathStrip& strip) {
    if (strip.vertices.size() < 3) {
        strip.vertices.clear();
        return;
    }
    if (g_observer) g_observer(strip);
    if (strip.dashed) glEnable(GL_LINE_STIPPLE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_DOUBLE, 0, strip.vertices.data());
    glDrawArrays(GL_LINE_STRIP, 0, static_cast<GLsizei>(strip.vertices.size() / 3));
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisable(GL_LINE_STIPPLE);
    strip.vertices.clear();
}

void DrawChannelToolPath(QxViewCtx* view) {
    if (view == nullptr || RewindToolPathCursor() != 0) return;
    ChannelWalk w{view, {}, ChannelSlot()};
    w.strip.vertices.reserve(kToolPathStripFlushDoubles + 3);
    glLineStipple(3, 0xAAAA);
    ToolPathDrawState& s = g_state;
    s.lastKind = 1;
    s.lastColour = 1;
    s.stripState = kStripContinues;
    if (Monochrome())
        glColor3f(0, 0, 0);
    else
        SetMapColour(1);
    s.noPrevious = true;
    s.markFFound[w.slot] = false;
    s.markMFound = false;
    s.otherMarks = false;
    WalkPathPointList(DrawEntry, &w);
    s.lastDrawn[w.slot] = s.previous[w.slot];
    FlushToolPathStrip(w.strip);
}

void DrawToolPath(QxViewCtx* view, long drawFlags) {
    if (view == nullptr || (static_cast<uint32_t>(drawFlags) & kDrawPickBits) != 0) return;
    if (!(view->toolPathShow & kToolPathShown)) return;
    double equation[4];
    const bool section = SectionPlaneEquation(equation);
    if (section) {
        glClipPlane(GL_CLIP_PLANE0, equation);
        glEnable(GL_CLIP_PLANE0);
    }
    SetLineRenderState();
    g_printing = (static_cast<uint32_t>(drawFlags) & kDrawPrint) != 0;
    GLfloat keptWidth = 1.0f;
    if (g_printing) {
        glGetFloatv(GL_LINE_WIDTH, &keptWidth);
        glLineWidth(static_cast<GLfloat>(GetPlotOutSettings().lineWidthFactor) * keptWidth);
    }
    bool pushed = false;
    const KernelMachineModel& model = GetKernelMachineModel();
    if ((view->displayMode & kViewMachineModel) && model.slot >= 0) {
        const long id = vmlGetSpecCompID(model.slot, kToolPathComponentSpec);
        qxpos at{};
        tagSLm4x4s placement{};
        if (vmlGetVmCompGravPos(model.slot, id, &at, &placement) == 0) {
            glPushMatrix();
            glTranslated(at.x, at.y, at.z);
            glMultMatrixd(&placement.m[0][0]);
            pushed = true;
        }
    }
    const int current = CurrentChannel();
    const int last = LastChannel();
    for (int channel = 0; channel <= last; ++channel) {
        SetCurrentChannel(channel);
        DrawChannelToolPath(view);
    }
    if (current >= 0 && current <= last) SetCurrentChannel(current);
    if (pushed) glPopMatrix();
    if (section) glDisable(GL_CLIP_PLANE0);
    if (g_printing) glLineWidth(keptWidth);
    g_printing = false;
    if (GetGuiSimSettings().radiusShow != 0) DrawToolTraceCircles(view);
}

void DrawToolPathMarks(QxViewCtx* view, long drawFlags) {
    if (view == nullptr) return;
    double modelView[16], projection[16];
    int32_t viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (BeginViewOverlay2D() != 0) return;
    ToolPathDrawState& s = g_state;
    const int slot = ChannelSlot();
    if (MarkDisplayOn()) {
        if (s.markFFound[slot] && !s.otherMarks) {
            const int current = CurrentChannel();
            const int last = LastChannel();
            for (int channel = 0; channel <= last && channel < kToolPathChannels; ++channel) {
                SetCurrentChannel(channel);
                DrawToolPathMarker(view, s.markF[channel], kMarkerF, modelView, projection, viewport);
            }
            if (current >= 0 && current <= last) SetCurrentChannel(current);
        }
        if (s.markMFound && !s.otherMarks) {
            DrawToolPathMarker(view, s.markM, kMarkerM, modelView, projection, viewport);
            const qxpos origin = guiGetSettingOrigin();
            if (std::fabs(origin.x) > 1e-10 || std::fabs(origin.y) > 1e-10 || std::fabs(origin.z) > 1e-10)
                DrawToolPathMarker(view, origin, kMarkerOrigin, modelView, projection, viewport);
        }
    }
    if (drawFlags != 31 && (s.otherMarks || PointDisplayOn()) && RewindToolPathCursor() == 0) {
        s.marking = true;
        MarkWalk w{view, modelView, projection, viewport, slot};
        WalkPathPointList(MarkEntry, &w);
        s.marking = false;
    }
    EndViewOverlay2D();
}

void DrawToolPathMarker(QxViewCtx* view, const qxpos& point, int type, const double modelView[16],
                        const double projection[16], const int32_t viewport[4]) {
    if (view == nullptr || view->windowHeight == 0) return;
    const int32_t runMode = GetNcRunState().RunMode;
    if (runMode == kRunModeNoMarks || GetRunControlState().stopRequest || IsRebuildingToolPath()) return;
    double window[3];
    if (!ProjectWithMatrices(point, modelView, projection, viewport, window)) return;
    const double wx = window[0], wy = window[1], wz = window[2];
    const int channel = std::clamp(CurrentChannel(), 0, kViewChannelPoints - 1);
    double* kept = view->toolPoints[channel];
    const double from[2] = {static_cast<double>(RoundHalfAway(kept[0])), static_cast<double>(RoundHalfAway(kept[1]))};
    const double to[2] = {static_cast<double>(RoundHalfAway(wx)), static_cast<double>(RoundHalfAway(wy))};
    kept[0] = wx, kept[1] = wy, kept[2] = wz;
    const auto inside = [view](const double p[2]) {
        return p[0] >= 0 && p[0] <= view->windowWidth && p[1] >= 0 && p[1] <= view->windowHeight;
    };
    if (!inside(from) && !inside(to)) return;
    if (type == 0 || runMode == kRunModeNoDrawnMarks) return;
    if (type >= 1 && type <= 15) {
        if (type >= 2 && PointDisplayOn()) DrawMarkerArrowHead(view, from, to);
        return;
    }
    if (MarkDisplayOn())
        DrawPointMarker(view, static_cast<int32_t>(to[0]), static_cast<int32_t>(to[1]), static_cast<int16_t>(type),
                        MapColourRef(6));
}

bool ProjectWithMatrices(const qxpos& point, const double modelView[16], const double projection[16],
                         const int32_t viewport[4], double window[3]) {
    const double in[4] = {point.x, point.y, point.z, 1.0};
    double eye[4], clip[4];
    for (int r = 0; r < 4; ++r)
        eye[r] = modelView[r] * in[0] + modelView[4 + r] * in[1] + modelView[8 + r] * in[2] + modelView[12 + r] * in[3];
    for (int r = 0; r < 4; ++r)
        clip[r] = projection[r] * eye[0] + projection[4 + r] * eye[1] + projection[8 + r] * eye[2] +
                  projection[12 + r] * eye[3];
    if (clip[3] == 0.0) return false;
    window[0] = viewport[0] + viewport[2] * (clip[0] / clip[3] + 1) / 2;
    window[1] = viewport[1] + viewport[3] * (clip[1] / clip[3] + 1) / 2;
    window[2] = (clip[2] / clip[3] + 1) / 2;
    return true;
}

void DrawMarkerArrowHead(QxViewCtx* view, const double from[2], const double to[2]) {
    if (view == nullptr) return;
    const double w = view->imageWidth, h = view->imageHeight;
    if (g_state.marking && (to[0] < 2 || to[1] < 2 || to[0] >= w - 1 || to[1] >= h - 1)) return;
    const double dx = to[0] - from[0], dy = to[1] - from[1];
    if (std::fabs(dx) + std::fabs(dy) < 2) return;
    double angle = std::fabs(dx) < 1e-7 ? (dy < 0 ? -M_PI / 2 : M_PI / 2) : std::atan2(dy, dx);
    angle += M_PI;
    glColor3ub(g_settings.arrowRgb[0], g_settings.arrowRgb[1], g_settings.arrowRgb[2]);
    glBegin(GL_LINES);
    for (double barb : {angle + kBarbAngle, angle - kBarbAngle}) {
        const double ex = std::trunc(to[0] + kBarbLength * std::cos(barb));
        const double ey = std::trunc(to[1] + kBarbLength * std::sin(barb));
        // A barb that would leave the picture is left out; the other one stays.
        if (!(ex > 0 && ex < w && ey > 0 && ey < h)) continue;
        glVertex2d(to[0], to[1]);
        glVertex2d(ex, ey);
    }
    glEnd();
}
