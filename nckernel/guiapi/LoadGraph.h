#pragma once

// The cutting-load graph: the records of the load history drawn as a polyline over time or length in
// the graph preview view (view kind 0x800), its scaling and axis labels, and its picking.

#include <cstdint>
#include <vector>

struct CuttingLoadRecord;
struct QxViewCtx;

inline constexpr uint32_t kGraphViewKind = 0x800;
inline constexpr int kGraphLabelCount = 40; // 0-19 the Y axis, 20-39 the X axis
inline constexpr int kGraphFirstXLabel = 20;

// X units and Y kinds of the graph.
inline constexpr int32_t kGraphSeconds = 0, kGraphMinutes = 1; // 2 and above: length
inline constexpr int32_t kGraphVolume = 3, kGraphVolumeRate = 4, kGraphFeed = 5, kGraphFeedPerRev = 6,
                         kGraphSpindle = 7; // any other kind: surface roughness
inline constexpr int32_t kGraphPickOne = 10, kGraphPickTwo = 11;

struct GraphAxisLabel {
    double value = 0;
    int32_t visible = 0;
    wchar_t text[16] = {};
};

// The graph state; the tool filter is the load history's (CuttingLoadTotals::toolFilter).
struct LoadGraphState {
    int32_t xUnit = kGraphSeconds;
    int32_t yKind = kGraphVolume;
    int32_t pickMode = 0;
    // Records of the history; cleared with it.
    const CuttingLoadRecord* selected = nullptr;
    const CuttingLoadRecord* firstPicked = nullptr;
    const CuttingLoadRecord* secondPicked = nullptr;
    double maxY = 0;
    double totalX = 0;
    double scaledX = 0; // the X extent in world units
    double xScale = 0;  // world units per X unit
    int16_t userRect = 0;
    int32_t userRectX[2] = {}; // window pixels
    double userRectY[2] = {};
    GraphAxisLabel labels[kGraphLabelCount];
    // The last two-point evaluation: time and length from the first to the second picked record.
    double intervalTime = 0;
    double intervalLength = 0;
    // Display settings: refit and redraw after every appended record, and the polyline's width.
    bool autoFit = false;
    float lineWidth = 1.0f;
};
LoadGraphState& GetLoadGraphState();

// Whether the record counts under the history's tool filter.
bool PassesGraphFilter(const CuttingLoadRecord& record);
// The record's value on the Y axis for the kind (roughness from the tool's nose radius).
double GraphYValue(const CuttingLoadRecord& record, int32_t yKind);
// The record's step along the X axis in the unit (seconds, minutes or length).
double GraphXStep(const CuttingLoadRecord& record, int32_t xUnit);

// Maximum Y (500 for 0), total X (300 for 0), the scaled X extent from the view's aspect ratio and
// the X scale.
void ComputeGraphScale(const QxViewCtx* view);
// The camera fitted to the scaled graph, the origin at 0.45 of the width and height from the lower
// left; with reset the view's plane first goes back to the standard one. 0, or -1 without a view.
long FitGraphView(QxViewCtx* view, bool reset);
// The axis labels' values, texts and visibility for the view's visible area.
void UpdateGraphAxisLabels(const QxViewCtx* view);
// A label's text: the value with 4 decimals and more for decades below 0.01, cut to 15 characters,
// trailing zeros removed ("0.5", "2.").
void FormatGraphLabel(double value, double decade, wchar_t (&text)[16]);

// One vertex of the polyline: world position and the record it ends.
struct GraphVertex {
    double x = 0, y = 0;
    const CuttingLoadRecord* record = nullptr;
};
// The polyline of the records that pass the filter, from (0, 0), in list order.
std::vector<GraphVertex> BuildGraphPolyline();

// The picked record number (among the filtered records, from 0) as the pick mode takes it.
void ApplyGraphPick(long number);

// Layer hooks of the graph view.
void DrawGraphLayer(QxViewCtx* view, long drawFlags);
int BeginGraphPick(QxViewCtx* view);
int EndGraphPick(QxViewCtx* view);

// The first preview view (slots 6-8) showing the graph; null when none.
QxViewCtx* FindGraphView();
// After a record was appended: refit and redraw the graph view when the auto-fit setting is on.
void RefreshGraphAfterAppend();
// After the records were cleared: the picks go, the graph view is refitted and fully redrawn.
void ResetGraphAfterClear();
