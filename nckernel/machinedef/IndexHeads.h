#pragma once

// Index heads (an attachment of the turret carrying the tool at a B and a C angle) and index tables
// (the work turned about A, B or C in fixed steps): the handlers of their machine-file keywords,
// which keep the angles, mount head tools, switch the turret's set-spec on the machine model and
// leave head and table motion in the motion record stream (1416, 1514, 5501, 403).

#include <cstdint>

struct NcAddressGroup;
struct NcCommandDef;

inline constexpr int kHeadAxisSlots = 16;

// One tracked axis value: the previous value is kept and the slot is marked changed when the step
// reaches the threshold. Slot 0 is the head's C axis, slot 1 its B axis.
struct HeadAxisSlot {
    double current = 0.0;
    double previous = 0.0;
    double commanded = 0.0;
    uint8_t changed = 0;
};

struct IndexHeadState {
    HeadAxisSlot slots[kHeadAxisSlots];
    double tableAngles[3] = {}; // A, B, C of the index table
    int16_t headMoved = 0;
    bool autoCompGiven = false; // a G value was handled by AUTOCOMP_INDEXHEAD
    long lastAutoCompG = 0;
    double compensation[3] = {}; // the index-head compensation vector
};

IndexHeadState& GetIndexHeadState();
// Angles, slots and the compensation back to their start (a new run).
void ResetIndexHeadState();
// Sets a slot (and its commanded value) with the change mark against the machine's threshold; the
// machine model's spec axis of the same number takes the value at the model's next move.
void SetHeadAxisSlot(int slot, double value);

// Mounts index head n of the turret of the most recently loaded tool list (tool: up to 16 characters
// naming a tool to mount after it, or null); -1 for n = -1, else 0.
int ChangeIndexHead(long n, const wchar_t* tool);
// The position record, plus two records 403 when the control point is the machine zero point.
void RecordHeadPosition();
// One intermediate C position of C_AXIS_INDEXHEAD.
void StepHeadC(double angle);

int OnCmd_INDEXHEAD(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_CHANGE_INDEXHEAD(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_ROTATE_INDEXHEAD_BC(NcAddressGroup* group, NcCommandDef* def);
// Also called with null arguments by the tool handlers before they unload a tool sitting on a head.
int OnCmd_CANCEL_INDEXHEAD(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_INPUT_C_INDEXHEAD(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_C_AXIS_INDEXHEAD(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_B_AXIS_INDEXHEAD(NcAddressGroup* group, NcCommandDef* def);
// Under a machine-zero control point, a new G value shifts the channel origin by the mounted head's
// offset (kept summed in the compensation vector); -1 without a head or for the same G again.
int OnCmd_AUTOCOMP_INDEXHEAD(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_AUTOCOMPCANCEL_INDEXHEAD(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_INDEXTABLE_A(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_INDEXTABLE_A_INCR(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_INDEXTABLE_B(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_INDEXTABLE_B_INCR(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_INDEXTABLE_C(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_INDEXTABLE_C_INCR(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_IGNORE_ADDRESS(NcAddressGroup* group, NcCommandDef* def);
// A word the machine definition lists only to have it accepted: it counts as a handled command of
// its block and changes nothing; 0.
int OnCmd_IGNORE(NcAddressGroup* group, NcCommandDef* def);
