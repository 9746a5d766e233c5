#pragma once

// The kernel's DXF display as the host drives it: loading and unloading DXF drawings, their
// placement, layers, standard colour and line width, and the display's project record.

#include "cutsolid/sltypes.h"
#include "nckernel/nckernel_export.h"

#include <cstdint>
#include <vector>

struct tagGUIPackParams;
struct qxDxfInterface;
struct qxDxfLayerDraw;
struct qxDxf3ViewDraw;

struct qxDxfStdSettingParam {
    uint8_t r = 255, g = 255, b = 255;
    int32_t lineWidth = 2;
};

// Kind 1 bFlag[0] the display switch; 2 szPath[0] the path of file lValue[8]; 3 lValue[8] the file
// count; 4 lValue[9] the layers of file lValue[8]; 5 lValue[8] the display mode; 6 lValue[8] the
// number of layer records. 0.
NCKERNEL_API int32_t guiGetDxfDisplaySetting(int32_t kind, tagGUIPackParams* pack);
// Kind 1 the display switch, 5 the display mode; 0.
NCKERNEL_API int32_t guiSetDxfDisplaySetting(int32_t kind, tagGUIPackParams* pack);
// Adds a DXF file (files loaded earlier stay): 0, or -1 with message -3914 carrying the load's code.
NCKERNEL_API long guiLoadDxfDisplay(const wchar_t* path, int32_t keepEmptyLayers);
NCKERNEL_API long guiUnloadDxfDisplay(const wchar_t* path);
NCKERNEL_API long guiAllUnloadDxfDisplay();
NCKERNEL_API long guiFreeDxfDisplay();
// The drawing's display placement: translation and rotation (degrees about X, Y, Z).
NCKERNEL_API void guiBuildMcDxfDisplay(qxpos translation, qxpos rotation);
NCKERNEL_API qxpos guiGetDxfDisplayTrans();
NCKERNEL_API qxpos guiGetDxfDisplayRot();
NCKERNEL_API int32_t guiGetDxfDisplayLineWidth();
// 1 to 3, else the standard line width.
NCKERNEL_API void guiSetDxfDisplayLineWidth(int32_t width);
NCKERNEL_API void guiGetDxfStdSetting(qxDxfStdSettingParam* out);
NCKERNEL_API void guiSetDxfStdSetting(const qxDxfStdSettingParam* in);
// "r:g:b" (three or more fields); null sets white; 0.
NCKERNEL_API long guiSetDxfStdColor(const wchar_t* text);
// The layer records, changed in place by the caller (then guiBuildDxfLayerMc).
NCKERNEL_API std::vector<qxDxfLayerDraw>* guiGetDxfLayerDraw();
NCKERNEL_API void guiBuildDxfLayerMc(int32_t layer);
// An index out of range clears the selection (-1).
NCKERNEL_API void guiSetDxfCurrentLayer(int32_t layer);
NCKERNEL_API void guiEnableDxfLayerDrawAxis(bool on);
// lValue[8..14] the layer's lines, arcs, circles, lightweight polylines, polylines, points and inserts,
// lValue[0] 7; -1 for a null pack or an absent layer.
NCKERNEL_API long guiGetLayerShapeCount(int32_t layer, tagGUIPackParams* pack);
// Distinct circle centres of the layer; 0 when none.
NCKERNEL_API long guiGetDxfCircleCenterCount(int32_t layer);
// The project record: set on project load, rebuilt from the display on project save, applied once the
// project is loaded (0, or -1 when a file failed to load).
NCKERNEL_API void guiSetDxfPrjInterface(const qxDxfInterface& record);
NCKERNEL_API void guiGetDxfPrjInterface(qxDxfInterface& out);
NCKERNEL_API long guiApplyPrjInterface();

// Three-view mode (display mode 2): 1 while a base circle is chosen.
NCKERNEL_API long guiGetDxfSet3Face();
// The three-view drawing, edited in place by the caller (plane translations and show flags, then
// guiBuildDxf3ViewLayerMc); null when none.
NCKERNEL_API qxDxf3ViewDraw* guiGetDxf3ViewDraw();
NCKERNEL_API void guiInitDxf3View();
NCKERNEL_API void guiBuildDxf3ViewLayerMc(int32_t plane);
// The top plane's layer, the base circles' diameter and colour number; -1, 0.5 and 1 without a drawing.
NCKERNEL_API void guiGetBaseCircleDxfDisplay(int32_t& layer, double& diameter, int32_t& colour);
// Places the top plane on the layer's one circle of that diameter and colour and the side planes
// again: 0; -1 for a negative layer, -1410 without a unique circle (both posted).
NCKERNEL_API long guiSetBaseCircleDxfDisplay(int32_t layer, double diameter, int32_t colour);
// Shows the layer on a side plane by its base circle: 0, or -1.
NCKERNEL_API long guiCheckBaseCircleDxfDisplay(int32_t layer, int32_t plane);
// In three-view mode the placed translation and the stored rotation of the layer's plane: 1; 0 when
// the layer is on no shown plane.
NCKERNEL_API long guiGetDxf3ViewTransRot(int32_t layer, qxpos& translation, qxpos& rotation);
// The gravity option: off turns a drawing by the work coordinates on machines whose base plane is
// not XY; setting it rebuilds the placements.
NCKERNEL_API bool guiGetDxfGravityCoord();
NCKERNEL_API void guiSetDxfGravityCoord(bool on);
// 1 unless the machine is a lathe.
NCKERNEL_API long guiGetEnableDxfVerticalView();
// With the gravity option on a ZX-plane machine: p moved by the work coordinates, q's Y and Z
// exchanged; nothing otherwise.
NCKERNEL_API void guiConvertWorkTablePos(qxpos* p, qxpos* q);
