#pragma once

// The work recorder: snapshots of every work's stock as work files at program events (tool change,
// subprogram end, program end), listed in "workrecorder.xml" in the data folder beside them.

#include "nckernel/WorkRecorderSettings.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

inline constexpr int32_t kRecordToolChange = 1;
inline constexpr int32_t kRecordSubprogramEnd = 2;
inline constexpr int32_t kRecordProgramEnd = 4;

QxWorkRecorderSettings& GetWorkRecorderSettings();
void SetWorkRecordName(const std::wstring& path);
void ResetWorkRecorder();
// A new run: with recording on, the numbering starts again and nothing is pending or armed.
void ResetWorkRecorderRun();
void OpenWorkRecordStore(const std::wstring& folder);
void CloseWorkRecordStore();

// Armed for the block being executed: 1 storing (blocks of a run or single step), 2 the reset's
// re-run (nothing is stored), 0 between blocks. Triggers count only while armed.
void ArmWorkRecorder(int32_t armed);
int32_t WorkRecorderArmed();
// Triggers while armed, recording is on and the trigger is chosen.
void TriggerWorkRecordToolChange(int32_t tool);
void TriggerWorkRecordProgramEnd();
// The end of a subprogram named `name` (address letter and name or number), left from nesting level
// `nesting`; `position` is the call's return position (character offset less one), which the record
// then points at.
void TriggerWorkRecordSubprogramEnd(const std::wstring& name, int32_t nesting, int64_t position);
// Stores one record when armed with 1 and a trigger is pending, at the given block position: 0, or
// the first failing save (no record is added and the files of the failed record are removed). The
// record that reaches the store's maximum posts -3050 and switches recording off; every stored
// record tells the main window (1533, lParam 1 when recording went off).
long StoreWorkRecord(int64_t position);
// How many records the data folder's free space holds at the size of the current work files: at
// most 100, -1 when the space cannot be read or no work has a work file. Computed once per store.
int32_t GetWorkRecordCountMax();

void GetWorkRecords(std::vector<QxWorkRecord>& out);
// The number of work files loaded, or the first failure; file i goes to the i-th work in list order.
// Names that would leave the data folder are skipped. Without `keep` every work keeps its own path.
long LoadWorkRecord(int32_t index, bool keep);
bool DeleteWorkRecord(int32_t index);

// The store's data folder, empty without a store.
std::wstring WorkRecordStoreFolder();
// The record last loaded, -1 when none.
int32_t LoadedWorkRecord();
void SetLoadedWorkRecord(int32_t index);
// The program name records are stored under.
const std::wstring& WorkRecordProgramName();
// mode becomes the subprogram mode; with names, the listed subprograms are replaced by them.
void SetWorkRecorderSubPrograms(int32_t mode, const std::vector<std::wstring>* names);
