#pragma once

// Offset-number words: the cutter offset (D) and the tool length offset (H), their values from
// the offset tables or from the mounted tool.

struct NcAddressGroup;
struct NcCommandDef;
struct NcWordSlot;

int OnCmd_SET_CUTTER_DIAMETER_OFFSET(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_SET_CUTTER_LENGTH_OFFSET(NcAddressGroup* group, NcCommandDef* def);
// The tool position offset number and its value (D or H table).
int OnCmd_SET_CUTTER_POSITION_OFFSET(NcAddressGroup* group, NcCommandDef* def);
// The value that word (of letter) selects as the tool position offset, 0 without an offset number;
// nothing is stored.
double PositionOffsetValueOf(wchar_t letter, const NcWordSlot& word);
// Takes length offset n into HValue, cancelling a length compensation in force first (unless TAL).
double SelectLengthOffset(NcCommandDef* def, int number);

// Work offsets of a work coordinate system by internal axis code ('8' X ... '7' W).
bool GetWorkOffsetByAxisCode(int index, int axisCode, double& value);
bool SetWorkOffsetByAxisCode(int index, int axisCode, double value);
// The axis slots of the nine work-offset columns X Y Z A B C U V W (-1 when none).
void AssignWorkOffsetColumns(int slots[9]);
// The internal axis code of each work-offset column after AssignWorkOffsetColumns (0 when none).
const int* WorkOffsetColumns();
