#pragma once

// The preview windows of the dialogs: views in slots 6-8 of the kernel view table whose kind word
// (their display mode) decides how they start, fit and draw. The general kind carries a scene of
// facet sets, boxes, points, lines, arrows and axis markers that the dialogs place piece by piece.

#include "cutsolid/sltypes.h"

#include <cstdint>

struct QxViewCtx;
struct SLglaxis;
struct tagfacets;

inline constexpr int kFirstPreviewSlot = 6;
inline constexpr int kPreviewSlots = 3;
inline constexpr int kPreviewSceneItems = 64; // facet sets, boxes, points
inline constexpr int kPreviewSceneMarks = 4;  // axis markers, lines, arrows

// Preview kinds.
inline constexpr int32_t kPreviewScene = 16;
inline constexpr int32_t kPreviewPlain = 32;
inline constexpr int32_t kPreviewMillTool = 64;
inline constexpr int32_t kPreviewBite = 128;
inline constexpr int32_t kPreviewHolder = 256;
inline constexpr int32_t kPreviewHolderOptimise = 512;
inline constexpr int32_t kPreviewHoleProcess = 1024;
inline constexpr int32_t kPreviewGraph = 2048;
inline constexpr int32_t kPreviewStl = 0x2000;
inline constexpr int32_t kPreviewWorkEdit = 0x4000;
inline constexpr int32_t kPreviewAssembly = 0x8000;
inline constexpr int32_t kPreviewCollision = 0x10000;
inline constexpr int32_t kPreviewAttachment = 0x20000;
inline constexpr int32_t kPreviewWorkErase = 0x40000;
inline constexpr int32_t kPreviewOutline = 0x80000;
inline constexpr int32_t kPreviewCycleChart = 0x100000;

inline constexpr long kPreviewSetupFailed = -9999;
inline constexpr long kPreviewNoViewOrigin = 0x10000a8;
inline constexpr long kPreviewBadSlotOrigin = 0x20000a8;

struct PreviewFacetItem {
    tagfacets* facets = nullptr; // owned
    qxpos offset{0, 0, 0};
    tagSLm4x4s* matrix = nullptr; // owned, optional
    float colour[3] = {-1.0f, 0.0f, 0.0f}; // red below 0: the facets keep their own colours
    int32_t attribute = 1; // drawing mode of the facets; bit 0 shaded rather than wire under a colour
};

struct PreviewBoxItem {
    qxpos min{0, 0, 0};
    qxpos max{0, 0, 0};
    int16_t highlight = 0;
    qxpos offset{0, 0, 0};
    tagSLm4x4s* matrix = nullptr; // owned, optional
};

struct PreviewPointItem {
    qxpos position{0, 0, 0};
    float colour[3] = {1.0f, 1.0f, 1.0f};
    wchar_t label[8] = {};
};

struct PreviewArrowItem {
    qxpos position{0, 0, 0};
    qxpos direction{0, 0, 0};
    double length = 10.0;
    int32_t lineWidth = 3;
    float colour[3] = {1.0f, 1.0f, 1.0f};
};

struct PreviewLineItem {
    qxpos start{0, 0, 0};
    qxpos end{0, 0, 0};
    float colour[3] = {1.0f, 1.0f, 1.0f};
};

struct PreviewPickResult {
    int32_t group = 0; // 1 facets, 2 boxes, 3 machine-model component, 4 lines
    int32_t index = 0;
    qxpos point{0, 0, 0};
    qxpos normal{0, 0, 0};
};

struct PreviewScene {
    PreviewFacetItem* facets[kPreviewSceneItems] = {};
    SLglaxis* axes[kPreviewSceneMarks] = {};
    qxpos axisOrigin[kPreviewSceneMarks] = {};
    tagSLm4x4s axisMatrix[kPreviewSceneMarks] = {};
    PreviewBoxItem* boxes[kPreviewSceneItems] = {};
    PreviewPointItem* points[kPreviewSceneItems] = {};
    PreviewArrowItem* arrows[kPreviewSceneMarks] = {};
    tagMinMax3 bounds{};
    PreviewLineItem* lines[kPreviewSceneMarks] = {};
    int32_t component = 0; // machine-model component drawn with the scene; 0 or less for none
    qxpos componentPosition{0, 0, 0};
    bool componentFlag = false;
    PreviewPickResult pick;
};

// The scene of a preview slot (6-8); null for another slot or a slot without one.
PreviewScene* GetPreviewScene(long slot);

// Sets a freshly created view up as the preview of a slot for a kind: 0, or -9999 for no view or a
// slot outside 6-8 (the cause left as the pending message origin).
long InitPreviewView(QxViewCtx* view, long slot, int32_t kind);
// Fits the slot's view to its kind's content; the fit never changes the scene box other views use.
// -1 for a slot outside 6-8, else 0.
long FitPreview(long slot, long subMode, int32_t kind, long setPosture);
// Frees the slot's scene with everything in it: -1 for a slot outside 6-8, else 0.
long DestroyPreviewScene(long slot);
// The scene's bounds recomputed and the view fitted to them: -1 for no view, else the bounds' result.
long UpdatePreviewBounds(QxViewCtx* view, long slot);
// -1 for no scene, the facet box's error, else 0.
long ComputePreviewSceneBounds(PreviewScene* scene);
// The draw operation of the general kind; names its groups and items when the flags ask for a pick.
void DrawPreviewScene(QxViewCtx* view, long drawFlags);
// Ends a pick pass over the scene and stores what was hit: the pick's result, -1 for no preview view,
// 0 when the preview has no scene.
long PickPreviewScene(QxViewCtx* view);

long CreatePreviewAxis(long slot, long index);
long DestroyPreviewFacet(long slot, long index);
// The item takes the facets and owns them from then on, unless their boxes cannot be computed.
long SetPreviewFacet(long slot, long index, tagfacets* facets);
long SetPreviewFacetColor(long slot, long index, long red, long green, long blue);
long SetPreviewBox(long slot, long index, const qxpos* min, const qxpos* max);
long SetPreviewPoint(long slot, long index, const qxpos* position, const wchar_t* label);
long RemovePreviewArrow(long slot, long index);

