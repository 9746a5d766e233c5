#pragma once

// The ZX-C contour-form moves of the OSP lathe: straight cuts and arcs on the end face programmed
// in X (radius) and C (angle), run through the ZX-C form, and arcs on the cylinder of the current
// X, run through cylindrical interpolation. While the X-C conversion is on, the rapid-move command
// runs RunZxcFormRapidMove in place of the plain rapid move, the cutting-move command
// RunZxcFormCuttingMove, which runs the straight cut through the form (written or modal), and the
// arc commands RunZxcFormClwMove and RunZxcFormCcwMove, which run the end-face arc through it.

struct NcAddressGroup;
struct NcCommandDef;

int OnCmd_L_ZXCFORM101_OSP(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_L_ZXCFORM102_OSP(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_L_ZXCFORM103_OSP(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_L_ZXCFORM132_OSP(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_L_ZXCFORM133_OSP(NcAddressGroup* group, NcCommandDef* def);
int RunZxcFormRapidMove(NcAddressGroup* group, NcCommandDef* def);
int RunZxcFormCuttingMove(NcAddressGroup* group, NcCommandDef* def);
int RunZxcFormClwMove(NcAddressGroup* group, NcCommandDef* def);
int RunZxcFormCcwMove(NcAddressGroup* group, NcCommandDef* def);
