#pragma once

// The kernel's view records without any drawing: the view context table, the record of the element
// under the pointer, and the tool-path list that the views draw from. Everything here runs on the
// thread that holds the kernel state lock.

#include "nckernel/dxf/DxfDisplayList.h"

#include <cstdint>
#include <vector>

struct SLview;
struct SLglaxis;
namespace platform {
struct GlSurface;
}

inline constexpr int kKernelViewSlots = 9; // 0-5 main windows, 6-8 previews
inline constexpr int kKernelMainViews = 6;
inline constexpr int kViewChannelPoints = 48;

// Display-mode bits.
inline constexpr int32_t kViewWire = 1;
inline constexpr int32_t kViewMachineModel = 32;
inline constexpr int32_t kViewShadedDexel = 256; // shaded in the Kiv and Vorn editions
inline constexpr int32_t kViewShadedTool = 512;  // shaded in the TOOL edition

// The attributes a tool-path segment carries for the filter: tool number, work coordinate index,
// plane value (1, 2, 4) and three groups of mode bits (1-8; 16, 32; 64-512).
struct tagSegmentAttr {
    int32_t value[6] = {};
};

inline constexpr int kToolPathHideLists = 6;
inline constexpr int32_t kToolPathShowKind1 = 0x20;

// One view: the fields the kernel reads without drawing.
struct QxViewCtx {
    int32_t displayMode = kViewWire;
    double currentBox[6] = {}; // minimum x, y, z, maximum x, y, z
    double homeBox[6] = {};
    double toolPoints[kViewChannelPoints][3] = {};
    int32_t viewport[4] = {}; // left, right, bottom, top
    int32_t windowWidth = 0;
    int32_t windowHeight = 0;
    int32_t imageWidth = 0;
    int32_t imageHeight = 0;
    double scale[2] = {};   // pixels per model unit in x and y
    double boxSize[2] = {}; // width and height of the current box
    // The scene a machine-model view is fitted to: ten times the model's size, and its offset.
    double sceneSize = 0.0;
    double sceneOffset[3] = {};
    SLview* slView = nullptr; // the camera and GL view; none in a view made without a window
    // The window and its device context the view was created on (the same offscreen surface in a
    // headless run); null in a view made without a window.
    platform::GlSurface* window = nullptr;
    platform::GlSurface* deviceContext = nullptr;
    char pixelFormat[32] = {}; // handed to the GL view's binding; empty when none was given
    // Axis marks: origin, rotation centre, tool.
    SLglaxis* axisMarks[3] = {};
    // The display colours: background mode (1 horizontal, 2 vertical gradient, 0 none), clear colour,
    // gradient colours B and C (0-255 each), and the colour that reads against them (0xBBGGRR).
    int16_t backgroundMode = 0;
    uint16_t clearRgb[3] = {};
    uint16_t gradientB[3] = {};
    uint16_t gradientC[3] = {};
    uint32_t contrastColour = 0;
    // The machine-model pass: the model drawn shaded (option 0 set) or as lines, and drawn with its
    // second display (option 1); the status flag picks how works show their stock in the Kiv edition.
    int16_t modelOptions[2] = {};
    int32_t modelStatusFlag = 0;
    int32_t previewKind = -1;
    int32_t pickPoint[2] = {};
    int32_t pickFlags = 0;
    int32_t pickKind = 0; // 1 when the last pick of work-holding items hit one
    int32_t overlayBits = 0x40;
    int32_t postureValueMask = 0x3F;
    int32_t shownWork = -1;
    int16_t rvlStockDisplay = 0; // 1: the view shows the stocks' revolved forms, not their dexels
    int16_t fineDisplay = 0;     // non-zero: a zoomed-in view draws its dexel stock cell by cell
    int32_t toolUseDisplay = 0;  // the tool-use entry shown (high byte of the low word)
    int32_t solidType = 0;       // the host's one-off solid drawing type (0 none, 1, 2)
    // 0 while a stock of the table has lost its model: works are drawn from their own facets.
    int16_t stockShown = 1;
    SLview* dexelView = nullptr;  // the dexel display of a drawing view, owned by the view; else null

    // The camera: rotation order (48-53), the pending box restore after a posture change, the
    // rotation centre in model coordinates, the angles in degrees and the matrices built from them
    // (row-major, acting on column vectors), the posture shown (0-13 standard, 14-119 stored) and the
    // switch cycle's code (-1 until the first switch).
    int32_t rotationOrder = 48;
    int16_t resetPending[3] = {};
    double rotateCentre[3] = {};
    double angle[3] = {};
    double rotX[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double rotY[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double rotZ[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double rotView[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    int32_t posture = 0;
    int32_t switchCode = -1;
    int16_t moved = 0; // turned by the user since its posture was set
    // The rubber band: on, start and corner in pixels with y from the window's bottom.
    int16_t bandOn = 0;
    int32_t bandStart[2] = {};
    int32_t bandCorner[2] = {};
    int32_t fullRedraws = 0; // whole-view redraws asked of the view
    // The tool-path filter: while on, a segment matching any hide list is not drawn. List 4 holding
    // 1 is the same switch as show flag 0x20 being clear.
    std::vector<int32_t> hideLists[kToolPathHideLists];
    int16_t filterOn = 0;
    int32_t toolPathShow = 0x60; // tool-path show flags 0x20 and 0x40
    // The view's display lists of the DXF layers.
    qxDxfDisplayList dxfLists;
};

// Whether the view's filter leaves out a segment with these attributes; never while it is off.
bool IsToolPathSegmentHidden(const QxViewCtx* view, const tagSegmentAttr& attr);

// The views' redraw count (guiSetRedraw) is the machine-model animation's counter: one count lets
// the views draw and the moves play in steps (GetMachineAnimationState().redrawCounter).
struct KernelViewTable {
    QxViewCtx* slots[kKernelViewSlots] = {};
    int32_t active = -1;
    int32_t live = 0;
};

KernelViewTable& GetKernelViewTable();
// Sets the rebuild flag of the DXF display lists of each main view (slots 0-5) that exists; each
// rebuilds its lists at its next draw. Previews are left alone.
void InvalidateDxfDisplayLists();
// The view in a slot; null for an empty slot or a slot outside 0-8.
QxViewCtx* GetKernelView(int slot);
// The lowest empty slot of the main (0-5) or preview (6-8) range; -1 when the range is full.
int FindFreeKernelViewSlot(bool preview);
// Creates a view in the lowest empty slot of the main (0-5) or preview (6-8) range: the slot, or -1
// when the range is full or memory runs out.
int CreateKernelView(bool preview);
// Destroys the view of a slot with everything it owns; the active index goes when the last view goes.
// 0, or -1.
long DestroyKernelView(int slot);
void DestroyAllKernelViews();

// Zooms about the current box's centre (a factor above 1 enlarges the picture; below 1e-7 counts as
// 1) and fits the box to the window's aspect ratio: the smallest box of that ratio holding the
// zoomed extents. A factor other than 1 also scales the home box. Nothing for a null view or a
// window of height 0.
void ZoomView(QxViewCtx* view, double factor);

// The largest scale (x pixels per model unit) of the main views 0-4, and of view 5 when it exists,
// becomes the kernel's finest view scale; nothing changes without views. 1 when one of views 0-4
// exists, else 0.
long UpdateFinestViewScale();
double& FinestViewScale();

// The element under the pointer, as the pick pass that hit it leaves it: its block, its segment (start,
// end held twice, centre, length), the hit point, normal and window depth, the pass's snap point, the
// index of the picked point in the segment and the point count of the picked tool-path entry (0 none).
struct PickedElementRecord {
    int16_t filled = 0;
    int32_t counter = 0;
    int64_t textPosition = -1;
    int32_t lineNumber = 0;
    double start[3] = {};
    double end[3] = {};
    double endAgain[3] = {};
    double centre[3] = {};
    double length = 0.0;
    double hit[3] = {};
    double normal[3] = {};
    double snap[3] = {};
    double depth = 1.0;
    int32_t segmentIndex = 0;
    int32_t entryPoints = 0;
    double parameter = 0.0; // where the hit lies between the picked segment's ends (0 to 1)
    double radius = 0.0;    // of a picked arc or circle
};
PickedElementRecord& GetPickedElementRecord();

// Raised by the stock-pick search once every picked point has been resolved: a cutting replay of the
// motion file stops at the record being cut.
int16_t& ReplayStopFlag();

// The tool-path list the views draw: end mark, three list heads, counters, level, the segments drawn
// and the three point arrays of the segment being built. Emptied when the drawn path is reset.
struct ToolPathViewList {
    int32_t endMark = 9999;
    int32_t heads[3] = {-1, -1, -1};
    int32_t counters[3] = {};
    int32_t level = 1;
    int32_t segmentCount = 0;
    int32_t pointCount[3] = {};
};
ToolPathViewList& GetToolPathViewList();
void ResetToolPathViewList();
