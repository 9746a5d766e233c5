#pragma once

// Block words as the coordinate commands read them, and the hooks through which they reach services
// of other kernel layers (the dialect's work selection, the position record, the status display).

struct NcAddressGroup;
struct NcCommandDef;
struct NcWordSlot;

// The block's word of an address letter when present, else null.
NcWordSlot* BlockWord(wchar_t letter);
// The word's value when it is present and usable: a value that is not finite or beyond 1e12 in
// magnitude cannot be a coordinate, so the commands refuse their block rather than poison the chain.
bool IsUsableWord(const NcWordSlot* word);
// True when none of the given letters' words is present with an unusable value.
bool WordsUsable(const wchar_t* letters);
// Present flag of a letter's word.
bool HasWord(wchar_t letter);
double WordValue(wchar_t letter);
// Clears the present flags of the letters' words: a command that took them as its arguments keeps
// the modal motion of the block from moving to them.
void ConsumeWords(const wchar_t* letters);

// The dialect's part of a work selection: map RequestedWorkCode to WorkIndex, and name the common
// entry when a selection is applied. The Fanuc-family rules serve until the controller set-up
// installs the dialect's own (CncSelectWork and NotifyWorkCoordinateChange of the dialect hooks).
using WorkSelectionFn = void (*)(NcAddressGroup* group, NcCommandDef* def);
struct WorkSelectionDialect {
    WorkSelectionFn selectWork;
    WorkSelectionFn notifyChange;
};
void SetWorkSelectionDialect(const WorkSelectionDialect& dialect);
void SelectWorkThroughDialect(NcAddressGroup* group, NcCommandDef* def);
void NotifyWorkChangeThroughDialect(NcAddressGroup* group, NcCommandDef* def);
void FanucSelectWork(NcAddressGroup* group, NcCommandDef* def);
void FanucNotifyWorkChange(NcAddressGroup* group, NcCommandDef* def);

// The position record of the interpreter (with or without offsets); nothing is written until the
// interpreter installs its writer.
// machineBlock marks the record of a selection of machine coordinates for the block.
using PositionRecordWriter = void (*)(int withOffsets, bool machineBlock);
void SetPositionRecordWriter(PositionRecordWriter writer);
void WritePositionRecord(int withOffsets, bool machineBlock = false);

// Marks a status display item as changed (the display reads and clears the marks).
void NoteStatusItemChanged(int item);
