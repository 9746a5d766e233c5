#pragma once

// Axis-word handlers: they give an address letter its meaning as a coordinate. Each converts the raw
// number of its letter into a length or an angle (the DIMENSION factors, radius or diameter, the
// rotary factor of the channel) and, when the letter is not the axis itself (U for X, H for C),
// moves the word into the axis's own slot, so that the move handlers read only X Y Z A B C I J K R.

struct NcAddressGroup;
struct NcCommandDef;
struct NcWordSlot;

int OnCmd_X_AXIS(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_Y_AXIS(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_Z_AXIS(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_DIA_X_AXIS(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_DIA_Y_AXIS(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_DIA_Z_AXIS(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_INCR_X_AXIS(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_INCR_Y_AXIS(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_INCR_Z_AXIS(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_INCR_DIA_X_AXIS(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_INCR_DIA_Y_AXIS(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_INCR_DIA_Z_AXIS(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_X_AXIS_INVERSE(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_Y_AXIS_INVERSE(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_Z_AXIS_INVERSE(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_Z_SLIDE_AXIS(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_A_AXIS(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_B_AXIS(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_C_AXIS(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_ABS_A_AXIS(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_ABS_B_AXIS(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_ABS_C_AXIS(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_INCR_A_AXIS(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_INCR_B_AXIS(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_INCR_C_AXIS(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_I_AXIS(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_J_AXIS(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_K_AXIS(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_R_AXIS(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_ADD_AXIS_1(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_ADD_AXIS_2(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_ADD_AXIS_3(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_ADD_AXIS_4(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_ADD_AXIS_5(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_ADD_AXIS_6(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_ADD_AXIS_7(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_ADD_AXIS_8(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_ADD_AXIS_9(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_WORK_CATCH_AXIS(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_SET_DIA_AXIS(NcAddressGroup* group, NcCommandDef* def);
// The first axis record of the letter while the block carries additional-axis words, else -1.
int FindAdditionalAxisIndex(wchar_t letter);
// 1 when the block gives the letter of an axis addressed by its own letter (U on top of X), else 0.
int AnyAdditionalAxisWordGiven();
// The X and U addresses take radius (G-code radius) or diameter values from the next block on.
int OnCmd_SET_X_AXIS_RADIUS(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_SET_X_AXIS_DIA(NcAddressGroup* group, NcCommandDef* def);
// From CHANGEADDRESS_ON the block step reads the machine file's address-change source letter as its
// target letter (not in G65, G100 and above, or M98 blocks); with "INTE_CROSS" as the third option
// word axis words without a value are allowed too. CHANGEADDRESS_OFF and the reset end both.
int OnCmd_CHANGEADDRESS_ON(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_CHANGEADDRESS_OFF(NcAddressGroup* group, NcCommandDef* def);
// 1 when the block's words so far allow the address change: not with G65 or a G of 100 or more, not
// with an M word under G98.
int AddressChangeAllowed();
// Copies a word's attributes (diameter mode, decimal point, sign) and its text; the destination's
// given mark, order and value stay.
void CopyBlockWordAttributes(NcWordSlot& destination, const NcWordSlot& source);
int OnCmd_AXIS_COLSNREGEON_ON(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_AXIS_COLSNREGEON_OFF(NcAddressGroup* group, NcCommandDef* def);

// A word's number as a length: times the DIMENSION line's second value when written with a point,
// else times its least input increment.
double ScaleLinearWord(const NcWordSlot& word);
