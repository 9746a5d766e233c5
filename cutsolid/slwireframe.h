// Planar wireframes of cutsolid: lists of lines, arcs, circles and spline pieces, with offsets, crossings,
// clipping, contour chaining, pick records and DXF input and output.
#pragma once

#include <cstdint>

#include "cutsolid/cutsolid_export.h"
#include "cutsolid/sltypes.h"

struct tagRvls;

// Element kinds (one bit set).
inline constexpr uint16_t WF_LINE = 1;
inline constexpr uint16_t WF_CIRCLE = 2;
inline constexpr uint16_t WF_ARC = 4;
inline constexpr uint16_t WF_SPLINE = 8;

// Turning senses of arcs and chains.
inline constexpr int32_t WF_CCW = 410;
inline constexpr int32_t WF_CW = 411;

// One element of a wireframe list. Angles are degrees.
struct tagWireframe {
    tagWireframe* next;
    uint16_t kind;
    // Line and spline piece: start x, y, z, end x, y, z. Arc: centre x, y, z, radius, start angle, end
    // angle. Circle: centre x, y, z, radius, 0, 0.
    double v[6];
    int32_t direction; // arcs: 410 or 411
    qxpos normal;      // DXF extrusion direction; (0, 0, 0) when unknown
    int32_t dxfColor;  // absolute DXF colour number of the entity read
    int32_t layer;     // index into the layer map
    int32_t color;     // palette index
    int32_t compMark;  // 0 none, 1 matched, 2 only in the first, 3 only in the second wireframe
};

// One crossing point of a coloured turning profile.
struct tagCpList {
    tagCpList* next;
    int64_t value1;
    double x, y;
    int64_t value2;
    int32_t value3;
    tagWireframe* element; // owned element copy
};

// Pick record of one element.
struct SLwireframepick {
    int32_t reserved;
    uint16_t kind;
    qxpos start;
    qxpos end;
    qxpos middle;
    qxpos center;
    double radius;
    double startAngle;
    double endAngle;
    int32_t direction;
    double length;
    double extentX, extentY, extentZ;
};

// One entry of a layer map; an entry whose number is negative ends the map.
inline constexpr int WF_LAYERMAP_ENTRIES = 257;
struct tagLayerMap {
    int32_t number;
    wchar_t name[64];
    int32_t color;
    wchar_t lineType[20]; // "SOLIDLINE" or "DASHLINE"
    int32_t show;
};

// Layer option of the DXF output.
inline constexpr long WF_DXF_LAYERS = 0x200;

// Elements and lists
CUTSOLID_API tagWireframe* slCreateWireFrame();
CUTSOLID_API tagWireframe* slDestroyWireFrame(tagWireframe* list);
CUTSOLID_API tagWireframe* slBuildWireFrameLine(qxpos* start, qxpos* end);
CUTSOLID_API tagWireframe* slBuildWireFrameLine1(double x1, double y1, double z1, double x2, double y2,
                                                 double z2);
CUTSOLID_API long slCntWireFrame(tagWireframe* list, long minLayer);
CUTSOLID_API long slCopyWireFrame(tagWireframe* source, tagWireframe* target);
CUTSOLID_API long slCopyOneWireFrame(tagWireframe* source, tagWireframe* target);
CUTSOLID_API tagWireframe* slCombineWireFrame(tagWireframe* a, tagWireframe* b);
CUTSOLID_API long slMirrorWireFrame(tagWireframe* list, long axis);
CUTSOLID_API void slTransWireFrame(tagWireframe* list, qxpos offset);
CUTSOLID_API long slTransCoordinatesWireFrameZXtoXY(tagWireframe* list);
CUTSOLID_API long slTransCoordinatesWireFrameXYtoZX(tagWireframe* list);
CUTSOLID_API long slTransCoordinatesOneWireFrameZXtoXY(tagWireframe* element);
CUTSOLID_API long slTransCoordinatesOneWireFrameXYtoZX(tagWireframe* element);
CUTSOLID_API void slChangeWireframeDirction(tagWireframe* element);
CUTSOLID_API tagWireframe* slDeleteZeroWireFrame(tagWireframe* list, double tolerance);
CUTSOLID_API void slGetMinMaxWireFrame(qxpos* maximum, qxpos* minimum, tagWireframe* list);

// Arcs, circles and division points
CUTSOLID_API tagWireframe* slBuildWireFrameArc(qxpos* centre, double radius, double startAngle,
                                               double endAngle);
CUTSOLID_API tagWireframe* slBuildWireFrameArcFrom3P(double cx, double cy, double sx, double sy, double ex,
                                                     double ey, long direction);
CUTSOLID_API tagWireframe* slBuildWireFrameCircle(qxpos* centre, double radius);
CUTSOLID_API tagWireframe* slBuildChangeEdgeWireFrame(tagWireframe* element, qxpos* p1, qxpos* p2);
CUTSOLID_API long slGetArcSeparatePoint(tagWireframe* arc, qxpos* points, long count);
CUTSOLID_API long slGetArcSeparatePoint_3D(tagWireframe* arc, qxpos* points, long count);
CUTSOLID_API long slGetCircleSeparatePoint(tagWireframe* circle, qxpos* points, long count);
CUTSOLID_API long slGetCircleSeparatePoint_3D(tagWireframe* circle, qxpos* points, long count);

// Points, pick records and crossing colours
CUTSOLID_API SLwireframepick* slCreatePickWireFrame();
CUTSOLID_API SLwireframepick* slDestroyPickWireFrame(SLwireframepick* record);
CUTSOLID_API long slGetWireframePoint(tagWireframe* element, qxpos* start, qxpos* end);
CUTSOLID_API long slGetWireframeMidlePoint(tagWireframe* element, qxpos* middle);
CUTSOLID_API long slGetWireframePoint_3D(tagWireframe* element, qxpos* start, qxpos* end);
CUTSOLID_API long slGetWireframeMiddlePoint_3D(tagWireframe* element, qxpos* middle);
CUTSOLID_API long slSetWireframePickInfo(SLwireframepick* record, tagWireframe* element);
CUTSOLID_API long slSetWireframePickInfo_3D(SLwireframepick* record, tagWireframe* element);
CUTSOLID_API long slRevWireframePickPoint(tagWireframe* element, qxpos* point);
CUTSOLID_API long slPutColor(tagWireframe* profile, tagCpList* crossing, qxpos first, qxpos second, long side,
                             long color, long endFlag);

// Crossings, clipping and comparison. slJudgeCross returns a per-thread record that stays valid until the
// next call for the same pair of kinds on the same thread.
CUTSOLID_API SLg2sol* slJudgeCross(tagWireframe* a, tagWireframe* b);
CUTSOLID_API long slPreCrossCheck(tagWireframe* a, tagWireframe* b);
CUTSOLID_API long slClipWirframe(tagWireframe* contour, long axisMode, long keepClosingLine, double gridStep);
CUTSOLID_API long slCompWireFrame(tagWireframe* first, tagWireframe* second, double tolerance);
CUTSOLID_API void slChangWireFrameColorOnCompFlg(tagWireframe* list, long color0, long color1, long color2,
                                                 long color3);
CUTSOLID_API tagCpList* slCreateCpList();
CUTSOLID_API long slCopyOneCpList(tagCpList* target, tagCpList* source);
CUTSOLID_API tagCpList* slDestroyCpList(tagCpList* list);
CUTSOLID_API tagRvls* slDeleteZeroRvlForm(tagRvls* solid, double tolerance);

// Offsets (side 0 left of the direction of travel, side 1 right)
CUTSOLID_API tagWireframe* slMakeEasyOffsetList(long side, double distance, tagWireframe* contour);
CUTSOLID_API tagWireframe* slMakeOneSideOffsetLine(tagWireframe* contour, long side, double distance,
                                                   double tolerance);
CUTSOLID_API long slMakeOffsetLine(tagWireframe* contour, tagWireframe* side0, double distance0,
                                   tagWireframe* side1, double distance1, double tolerance);

// Contours
CUTSOLID_API long slMakeWireframeOnLineList(tagWireframe* list, long minLayer, double gridStep);
CUTSOLID_API long slCheckRotOneLineWireFrame(tagWireframe* list);
CUTSOLID_API long slChangRotOneLineWireFrame(tagWireframe* list, long sense);
CUTSOLID_API long slSetWirefarmeBegin(tagWireframe* list, qxpos point);
CUTSOLID_API long slOpenWfToCloseWf(tagWireframe* list);

// DXF input and layer maps. The current layer map and the reader are per thread.
CUTSOLID_API long slBuildWireFrameDXF(tagWireframe* target, tagLayerMap* map, wchar_t* path);
CUTSOLID_API long slInputWireframeDXF(wchar_t* path, tagLayerMap* map);
CUTSOLID_API long slInputLayerDXF(wchar_t* path, tagLayerMap* map);
CUTSOLID_API tagLayerMap* slCreateLayerMap();
CUTSOLID_API tagLayerMap* slDestroyLayerMap(tagLayerMap* map);
CUTSOLID_API void slSetLayerMap(tagLayerMap* map);
CUTSOLID_API void slSetDefaultLayerMap();
CUTSOLID_API tagLayerMap* slGetCurentLayerMap();
CUTSOLID_API int slGetCurentLayerCnt();
CUTSOLID_API int slGetLayerNumFromName(tagLayerMap* map, wchar_t* name);
CUTSOLID_API int slGetColorFromLayer(int n);
CUTSOLID_API int slGetShowflgFromLayer(int n);
CUTSOLID_API void slChangeLayer(int n, wchar_t* name, int color, wchar_t* lineType, int show);

// DXF output. slOutputDXF: 0, -3000 null path, -1 open failure, -7 write failure.
CUTSOLID_API long slOutputDXF(wchar_t* path, long (*writer)(long flags), long flags);
CUTSOLID_API long slWriteWireFrameToDXF(wchar_t* path, tagWireframe* list, long flags);
