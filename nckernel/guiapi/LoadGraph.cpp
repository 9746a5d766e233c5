/*
 * Turns the cutting-load records into a polyline and draws it with axes, grid, labels and pick
 * markers through OpenGL. ComputeGraphScale derives the X scale from the filtered records,
 * FitGraphView sets the camera from it, and the drawing reuses the stored scale, so a fit has to
 * come before the first draw. DrawGraphLayer rebuilds the vertices on each call. In a pick pass a
 * vertex is drawn under its index, which EndGraphPick hands to ApplyGraphPick to find the record
 * again. The functions share one state object whose picks point into the load history.
 */
#include "nckernel/guiapi/LoadGraph.h"

#include "cutsolid/slcolor.h"
#include "cutsolid/slview.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/ViewCamera.h"
#include "nckernel/views/ViewDraw.h"
#include "nckernel/views/ViewPick.h"
#include "nckernel/workactions/CuttingLoad.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolform.h"

#include <GL/gl.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

namespace {

LoadGraphState g_graph;

// Used in place of a zero maximum or total, so that the X scale never divides by zero and an empty
// graph still gets labelled axes.
constexpr double kEmptyMaxY = 500;
constexpr double kEmptyTotalX = 300;
constexpr double kMaxYDecade = 1000000;
constexpr double kYDecades[] = {1e-4, 1e-3, 0.01, 0.1, 1, 10, 100, 1000, 10000, 100000, 1000000};
constexpr double kXDecades[] = {1, 10, 100, 500, 1000, 5000, 10000, 50000};
// Must match kGraphFirstXLabel: the Y labels fill the slots before it and the X labels the same
// number from it on.
constexpr int kLabelsPerAxis = 20;
// Leaves the last of the 16 characters of a label's text for the terminating zero.
constexpr int kLabelMaxChars = 15;
constexpr int kLabelMargin = 3;
constexpr float kRecordPointSize = 3, kMarkerPointSize = 6;
constexpr int kRectColour = 6, kAxisColour = 24, kGridColour = 12, kSelectedColour = 0, kPickedColour = 1;

// The first decade not below the value; 0 when the value exceeds the last.
template <size_t N> double DecadeOf(double value, const double (&decades)[N]) {
    // The list must ascend. With the X decades 37 gives 100, 300 gives 500, and 500 gives 500
    // itself.
    for (double d : decades)
        if (d >= value) return d;
    return 0;
}

tagToolList* MagazineTool(int32_t number) {
    tagToolMagazine* magazine = ToolChannelMagazine(CurrentToolChannel());
    return magazine != nullptr ? qxlExistToolList(magazine, number, L'T') : nullptr;
}

// The world X and Y range the view shows.
void VisibleRange(const QxViewCtx* view, double x[2], double y[2]) {
    // The box is stored relative to the rotation centre, so the centre is added back to get world
    // coordinates.
    x[0] = view->currentBox[0] + view->rotateCentre[0];
    x[1] = view->currentBox[3] + view->rotateCentre[0];
    y[0] = view->currentBox[1] + view->rotateCentre[1];
    y[1] = view->currentBox[4] + view->rotateCentre[1];
}

void SetToolColour(int32_t tool) {
    const tagToolList* t = MagazineTool(tool);
    slSetColor(t != nullptr ? t->cutcolor : 0);
}

// Each segment runs from the previous vertex to its own, the first from the origin, so segment i
// belongs to record i of the filtered list. ApplyGraphPick counts the same way. The name, line
// width and point size are set outside glBegin and glEnd, where OpenGL requires them.
void DrawPolyline(const std::vector<GraphVertex>& line, bool pick) {
    double px = 0, py = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        const GraphVertex& v = line[i];
        // The pick bracket holds one name on the stack: the record number takes its place.
        if (pick) glLoadName(static_cast<GLuint>(i));
        if (!pick) SetToolColour(v.record->tool);
        glLineWidth(g_graph.lineWidth);
        glBegin(GL_LINES);
        glVertex2d(px, py);
        glVertex2d(v.x, v.y);
        glEnd();
        glPointSize(kRecordPointSize);
        glBegin(GL_POINTS);
        glVertex2d(v.x, v.y);
        glEnd();
        px = v.x, py = v.y;
    }
}

void DrawPoint(double x, double y, float size, int colour) {
    slSetColor(colour);
    glPointSize(size);
    glBegin(GL_POINTS);
    glVertex2d(x, y);
    glEnd();
}

// Finds the picked records in the polyline by address. A pick that the tool filter now hides has
// no vertex and gets no marker.
void DrawMarkers(const std::vector<GraphVertex>& line) {
    if (g_graph.pickMode == kGraphPickOne && g_graph.selected != nullptr) {
        // Every segment of the selected record's block, then the record itself.
        double px = 0, py = 0;
        for (const GraphVertex& v : line) {
            if (v.record->textPosition == g_graph.selected->textPosition) {
                SetToolColour(v.record->tool);
                glBegin(GL_LINES);
                glVertex2d(px, py);
                glVertex2d(v.x, v.y);
                glEnd();
            }
            // Advances past the segments of other blocks too, since the next match must start at
            // its direct predecessor.
            px = v.x, py = v.y;
        }
        // A second pass, so that the selected point lies on top of all the block's segments.
        for (const GraphVertex& v : line)
            if (v.record == g_graph.selected) DrawPoint(v.x, v.y, kMarkerPointSize, kSelectedColour);
        return;
    }
    if (g_graph.pickMode != kGraphPickTwo) return;
    const GraphVertex* first = nullptr;
    const GraphVertex* second = nullptr;
    for (const GraphVertex& v : line) {
        if (v.record == g_graph.firstPicked) first = &v;
        if (v.record == g_graph.secondPicked) second = &v;
    }
    if (first) DrawPoint(first->x, first->y, kMarkerPointSize, kPickedColour);
    if (second) DrawPoint(second->x, second->y, kMarkerPointSize, kPickedColour);
    if (first && second) {
        glEnable(GL_LINE_STIPPLE);
        // Each pattern bit covers 4 pixels, which gives dashes of 4 pixels with gaps of 4.
        glLineStipple(4, 0xAAAA);
        glBegin(GL_LINES);
        glVertex2d(first->x, first->y);
        glVertex2d(second->x, second->y);
        glEnd();
        glDisable(GL_LINE_STIPPLE);
    }
}

// Takes the grid positions from the axis labels, so UpdateGraphAxisLabels must have run for this
// view first.
void DrawAxesAndGrid(const QxViewCtx* view) {
    double x[2], y[2];
    VisibleRange(view, x, y);
    slSetColor(kAxisColour);
    glLineWidth(3);
    glBegin(GL_LINES);
    glVertex2d(0, y[0]);
    glVertex2d(0, y[1]);
    glVertex2d(x[0], 0);
    glVertex2d(x[1], 0);
    glEnd();
    slSetColor(kGridColour);
    glLineWidth(1);
    glBegin(GL_LINES);
    for (int i = 0; i < kGraphLabelCount; ++i) {
        const GraphAxisLabel& l = g_graph.labels[i];
        if (!l.visible) continue;
        if (i < kGraphFirstXLabel) {
            glVertex2d(x[0], l.value);
            glVertex2d(x[1], l.value);
        } else {
            // X labels hold seconds, minutes or length and need the scale to become world
            // positions; Y labels are world values already.
            glVertex2d(l.value * g_graph.xScale, y[0]);
            glVertex2d(l.value * g_graph.xScale, y[1]);
        }
    }
    glEnd();
}

// The user rectangle spans two window x positions over its Y range.
void DrawUserRect(const QxViewCtx* view) {
    if (!g_graph.userRect || view->windowWidth <= 0) return;
    double x[2], y[2];
    VisibleRange(view, x, y);
    // Linear map from pixel to world: with -45 to 55 visible in a window 200 pixels wide, pixel
    // 100 lies at 5. The width test above keeps the divisor positive.
    const auto worldX = [&](int32_t px) { return x[0] + (x[1] - x[0]) * px / view->windowWidth; };
    slSetColor(kRectColour);
    glEnable(GL_DEPTH_TEST);
    glBegin(GL_QUADS);
    glVertex2d(worldX(g_graph.userRectX[0]), g_graph.userRectY[0]);
    glVertex2d(worldX(g_graph.userRectX[1]), g_graph.userRectY[0]);
    glVertex2d(worldX(g_graph.userRectX[1]), g_graph.userRectY[1]);
    glVertex2d(worldX(g_graph.userRectX[0]), g_graph.userRectY[1]);
    glEnd();
}

void DrawLabels(const QxViewCtx* view) {
    if (view->slView == nullptr || slInit2DGL() != 0) return;
    double x[2], y[2];
    VisibleRange(view, x, y);
    const double h = view->windowHeight, w = view->windowWidth;
    slSetColorRGB(1, 1, 1);
    for (int i = 0; i < kGraphLabelCount; ++i) {
        const GraphAxisLabel& l = g_graph.labels[i];
        if (!l.visible) continue;
        int px = kLabelMargin, py = kLabelMargin;
        // The pixel grows with the value: with -45 to 55 visible over a height of 400, label 5
        // lands at 200.
        if (i < kGraphFirstXLabel)
            py = static_cast<int>((l.value - y[0]) / (y[1] - y[0]) * h);
        else
            px = static_cast<int>((l.value * g_graph.xScale - x[0]) / (x[1] - x[0]) * w) + kLabelMargin;
        slDrawStringGL(view->slView, l.text, px, py);
    }
    slTerm2DGL();
}

} // namespace

LoadGraphState& GetLoadGraphState() {
    return g_graph;
}

bool PassesGraphFilter(const CuttingLoadRecord& record) {
    const int32_t filter = GetCuttingLoadTotals().toolFilter;
    return filter == 0 || record.tool == filter;
}

double GraphYValue(const CuttingLoadRecord& r, int32_t yKind) {
    switch (yKind) {
    case kGraphVolume:
        return r.volume;
    case kGraphVolumeRate:
        // A record without time yields 0 instead of a division by zero; the feed per revolution
        // below treats a zero speed the same way.
        return r.seconds > 0 ? r.volume / r.seconds : 0;
    case kGraphFeed:
        return r.feed;
    case kGraphFeedPerRev:
        return r.speed > 0 ? r.feed / r.speed : 0;
    case kGraphSpindle:
        return r.speed;
    default:
        break;
    }
    // Surface roughness of a turning tool: feed per revolution squared over eight nose radii.
    const tagToolList* tool = MagazineTool(r.tool);
    if (tool == nullptr || tool->shape == nullptr || !(r.volume > 0)) return 0;
    const double radius = tool->cvalue;
    if (!(radius > 0)) return 0;
    const double p = r.speed > 0 ? r.feed / r.speed : 0;
    // Feed 200 at speed 1000 gives 0.2 per revolution; with radius 0.4 the result is 0.04 / 3.2 *
    // 1000 = 12.5.
    return static_cast<float>(p * p / (8 * radius) * 1000);
}

double GraphXStep(const CuttingLoadRecord& r, int32_t xUnit) {
    if (xUnit == kGraphSeconds) return r.seconds;
    if (xUnit == kGraphMinutes) return r.seconds / 60.0;
    return r.length;
}

// Scales X so that the graph has the window's proportions. In an 800 by 400 window, a maximum Y of
// 100 gives an X extent of 200, and a total of 50 then gives a scale of 4. Without a view or a
// window height the aspect is 1.
void ComputeGraphScale(const QxViewCtx* view) {
    double maxY = 0, totalX = 0;
    for (const CuttingLoadRecord& r : GetCuttingLoadRecords()) {
        if (!PassesGraphFilter(r)) continue;
        maxY = std::max(maxY, GraphYValue(r, g_graph.yKind));
        totalX += GraphXStep(r, g_graph.xUnit);
    }
    g_graph.maxY = maxY == 0 ? kEmptyMaxY : maxY;
    g_graph.totalX = totalX == 0 ? kEmptyTotalX : totalX;
    const double aspect =
        view != nullptr && view->windowHeight > 0 ? static_cast<double>(view->windowWidth) / view->windowHeight : 1.0;
    g_graph.scaledX = aspect * g_graph.maxY;
    g_graph.xScale = g_graph.scaledX / g_graph.totalX;
}

long FitGraphView(QxViewCtx* view, bool reset) {
    if (view == nullptr) return -1;
    // The standard plane looks straight onto X and Y.
    if (reset) view->posture = 0;
    // Must precede the box below, which is sized from the maximum Y and the scaled X extent.
    ComputeGraphScale(view);
    BuildViewProjection(view);
    // The box spans the smaller extent on both sides of the origin, so that with the origin moved
    // to 0.45 of the view the whole graph stays inside it.
    const double half = std::min(g_graph.maxY, g_graph.scaledX);
    double* box = view->currentBox;
    box[0] = box[1] = -half;
    box[3] = box[4] = half;
    std::fill(std::begin(view->rotateCentre), std::end(view->rotateCentre), 0.0);
    ZoomView(view, 1.0);
    // Measured after the zoom call, so any change it makes to the box enters the shift. A width of
    // 200 becomes -90 to 110.
    const double w = box[3] - box[0], h = box[4] - box[1];
    box[0] = -0.45 * w, box[3] = 0.55 * w;
    box[1] = -0.45 * h, box[4] = 0.55 * h;
    std::copy(box, box + 6, view->homeBox);
    return 0;
}

void FormatGraphLabel(double value, double decade, wchar_t (&text)[16]) {
    int decimals = 4;
    // Decade 1 keeps 4 decimals and decade 0.001 gets 5, enough for its steps of 0.0001. The limit
    // of 17 ends the loop even for a decade of 0.
    for (double power = 1e-3; power >= decade && decimals < 17; power /= 10)
        ++decimals;
    // Holds the longest fixed notation of a double: a sign, 309 digits, the point and 17 decimals.
    char digits[400];
    const auto r = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
    size_t n = r.ec == std::errc() ? static_cast<size_t>(r.ptr - digits) : 0;
    n = std::min<size_t>(n, kLabelMaxChars);
    // Stops at the decimal point, so 10.0000 becomes "10." and not "1". This relies on the point
    // surviving the cut to 15 characters, as it does for the values the axis decades allow.
    while (n > 0 && digits[n - 1] == '0')
        --n;
    for (size_t i = 0; i < n; ++i)
        text[i] = static_cast<wchar_t>(digits[i]);
    text[n] = 0;
}

// Without a view both ranges are empty, so the labels get values and texts but none is visible.
void UpdateGraphAxisLabels(const QxViewCtx* view) {
    for (GraphAxisLabel& l : g_graph.labels)
        l = GraphAxisLabel{};
    double x[2] = {0, 0}, y[2] = {0, 0};
    if (view != nullptr) VisibleRange(view, x, y);
    const auto fill = [](int first, double decade, const auto& inside) {
        if (decade == 0) return;
        for (int k = 0; k < kLabelsPerAxis; ++k) {
            GraphAxisLabel& l = g_graph.labels[first + k];
            // Steps of a tenth of the decade, up to 1.9 times it: a total of 300 has decade 500
            // and labels 0, 50, 100 up to 950.
            l.value = k * decade / 10;
            FormatGraphLabel(l.value, decade, l.text);
            l.visible = inside(l.value) ? 1 : 0;
        }
    };
    const double yDecade = g_graph.maxY > kMaxYDecade ? 0 : DecadeOf(g_graph.maxY, kYDecades);
    fill(0, yDecade, [&](double v) { return v > y[0] && v < y[1]; });
    // A total above 50000 has no decade, which leaves the X labels blank and hidden.
    fill(kGraphFirstXLabel, DecadeOf(g_graph.totalX, kXDecades), [&](double v) {
        const double at = v * g_graph.xScale;
        return at > x[0] && at < x[1];
    });
}

std::vector<GraphVertex> BuildGraphPolyline() {
    std::vector<GraphVertex> line;
    double x = 0;
    for (const CuttingLoadRecord& r : GetCuttingLoadRecords()) {
        if (!PassesGraphFilter(r)) continue;
        // Steps are scaled before they are summed, so after a fit over the same records the last
        // vertex lies at the scaled X extent, up to rounding.
        x += GraphXStep(r, g_graph.xUnit) * g_graph.xScale;
        line.push_back({x, GraphYValue(r, g_graph.yKind), &r});
    }
    return line;
}

void ApplyGraphPick(long number) {
    const CuttingLoadRecord* hit = nullptr;
    long n = 0;
    for (const CuttingLoadRecord& r : GetCuttingLoadRecords()) {
        if (!PassesGraphFilter(r)) continue;
        // Counts the filtered records as the pick drawing numbered them, so the filter must not
        // change in between. A negative number or one past the end matches nothing and leaves the
        // picks as they are.
        if (n++ == number) {
            hit = &r;
            break;
        }
    }
    if (hit == nullptr) return;
    LoadGraphState& g = g_graph;
    if (g.pickMode != kGraphPickTwo) {
        g.selected = hit;
        return;
    }
    // With both points set, a further pick starts a new pair. Picking the first record again while
    // the second is open changes nothing.
    if (g.firstPicked != nullptr && g.secondPicked != nullptr) {
        g.secondPicked = nullptr;
        g.firstPicked = hit;
    } else if (g.firstPicked != nullptr) {
        if (hit != g.firstPicked) g.secondPicked = hit;
    } else {
        g.firstPicked = hit;
    }
}

void DrawGraphLayer(QxViewCtx* view, long drawFlags) {
    if (view == nullptr) return;
    const std::vector<GraphVertex> line = BuildGraphPolyline();
    // A pick pass draws the polyline alone, so that axes, grid and markers cannot produce hits.
    if (static_cast<uint32_t>(drawFlags) & kDrawPickBits) {
        DrawPolyline(line, true);
        return;
    }
    UpdateGraphAxisLabels(view);
    DrawUserRect(view);
    // Without the depth test later drawing covers earlier, so the order from here on decides what
    // is on top; it also ends the depth test the rectangle may have enabled.
    glDisable(GL_DEPTH_TEST);
    DrawAxesAndGrid(view);
    DrawPolyline(line, false);
    DrawMarkers(line);
    DrawLabels(view);
    SetViewProjection(view, 0x111);
}

int BeginGraphPick(QxViewCtx* view) {
    return static_cast<int>(BeginViewPick(view));
}

int EndGraphPick(QxViewCtx* view) {
    std::vector<PickHit> hits;
    const long result = EndViewPick(view, &hits);
    // The first hit decides, and its first name is the index DrawPolyline loaded. Other results
    // leave the picks alone but are still returned.
    if (result == 1 && !hits.empty() && hits[0].count > 0) ApplyGraphPick(static_cast<long>(hits[0].names[0]));
    return static_cast<int>(result);
}

QxViewCtx* FindGraphView() {
    for (int slot = kKernelMainViews; slot < kKernelViewSlots; ++slot) {
        QxViewCtx* view = GetKernelView(slot);
        // The low four bits of the display mode are ignored, so 0x803 also counts as the graph.
        if (view != nullptr && (static_cast<uint32_t>(view->displayMode) & ~0xFu) == kGraphViewKind) return view;
    }
    return nullptr;
}

void RefreshGraphAfterAppend() {
    if (!g_graph.autoFit) return;
    QxViewCtx* view = FindGraphView();
    if (view == nullptr) return;
    // Without reset the view keeps its posture, while zoom and position are fitted anew.
    FitGraphView(view, false);
    DrawView(view, kDrawFrame);
}

void ResetGraphAfterClear() {
    // The picks point at cleared records, so they go before the redraw and even when no graph view
    // is open: DrawMarkers reads through the selected one.
    g_graph.selected = g_graph.firstPicked = g_graph.secondPicked = nullptr;
    QxViewCtx* view = FindGraphView();
    if (view == nullptr) return;
    FitGraphView(view, true);
    DrawView(view, kDrawFrame);
}
