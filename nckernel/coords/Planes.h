#pragma once

// Working planes and the plane conversions, in which a program written for XY runs in ZX or YZ by
// exchanging and negating the block's axis words before they are read.

struct NcAddressGroup;
struct NcCommandDef;

// Plane selection: -1 during the look-ahead pass, else 0.
int OnCmd_SELECT_XYPLANE(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_SELECT_ZXPLANE(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_SELECT_YZPLANE(NcAddressGroup* group, NcCommandDef* def);

int OnCmd_G17_TO_G17PLANE(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_G17_TO_G18PXPZMY(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_G17_TO_G19PYPZPX(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_G17_TO_G18MXPZPY(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_G17_TO_G19MYPZMX(NcAddressGroup* group, NcCommandDef* def);

int OnCmd_Y_AXIS_MODE_ON(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_Y_AXIS_MODE_OFF(NcAddressGroup* group, NcCommandDef* def);

// Rewrites the block's words for the conversion in force; 1 after 1241 and 1244, else 0.
int ApplyPlaneConversionToWords(int isArc);

// Selects a plane by code (10, 11, 13) as the handlers do, without a definition.
void SelectPlane(int plane, NcAddressGroup* group, NcCommandDef* def);
