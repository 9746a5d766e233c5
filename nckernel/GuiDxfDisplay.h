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
