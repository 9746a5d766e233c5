#pragma once

// Work coordinate systems: the table of 316 entries, the selection that turns an entry into the
// chain's work offset without moving the machine, and the G52-G59 family of commands.

#include <cstdint>

struct NcAddressGroup;
struct NcCommandDef;

inline constexpr int kWorkCoordCount = 316;

struct WorkCoordEntry {
    wchar_t name[16] = {};
    double offset[9] = {};      // X Y Z A B C U V W
    double axisOffset[15] = {}; // per channel axis index
    int32_t fixtureOffsetOn = 0;
    double fixtureOffset[9] = {};
    double reserved[10] = {};
};

// The kernel's table (indexes 0 to 315).
WorkCoordEntry* WorkCoordinateTable();
void ResetWorkCoordinateTable();

// Applies the entry named by WorkIndex (code: 53 to 59, or -1 when re-applying the modal
// selection); withRotary also recomputes the rotary offsets. An index that is not finite or outside
// the table selects nothing.
void SelectWorkCoordinate(NcAddressGroup* group, NcCommandDef* def, int withRotary, int code);

// Block end: a one-block selection (machine coordinates, "unmodal") gives way to the modal one.
void RestoreModalWorkSelection();

int OnCmd_SELECT_WORK52(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_SELECT_WORK53(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_SELECT_WORK54(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_SELECT_WORK55(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_SELECT_WORK56(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_SELECT_WORK57(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_SELECT_WORK58(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_SELECT_WORK59(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_SELECT_WORK5X(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_SELECT_WORK5FXO(NcAddressGroup* group, NcCommandDef* def);

// True when the current channel has an additional axis with the letter (U, V or W).
bool ChannelHasAdditionalAxis(wchar_t letter);

// One value of an entry through the channel axis with the letter: 1 when an axis has the letter
// (written or not by its kind), 0 otherwise.
int SetAxisValueByLetter(wchar_t letter, int entry, double value);
double GetAxisValueByLetter(wchar_t letter, int entry);
