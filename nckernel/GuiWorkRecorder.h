#pragma once

// The work recorder as the host drives it: switching it, its data folder, triggers and subprograms,
// the records it stored, loading one back and deleting records.

#include "nckernel/WorkRecorderSettings.h"
#include "nckernel/nckernel_export.h"

#include <cstdint>
#include <string>
#include <vector>

// On only while a data folder is set; the records are then named after the current program.
NCKERNEL_API void guiEnableWorkRecorder();
NCKERNEL_API void guiDisableWorkRecorder();
// A new store for the folder, reading its index (an empty path does nothing).
NCKERNEL_API void guiSetWorkRecorderDataPath(const std::wstring& path);
NCKERNEL_API std::wstring guiGetWorkRecorderDataPath();
NCKERNEL_API void guiSetWorkRecorderTrigger(int32_t set, int32_t clear);
NCKERNEL_API void guiSetWorkRecorderSubProgram(int32_t mode, const std::vector<std::wstring>* names);
NCKERNEL_API void guiGetWorkRecorderSetting(QxWorkRecorderSettings& out);
NCKERNEL_API void guiGetWorkRecorderRecords(std::vector<QxWorkRecord>& out);
// The number of works loaded from the record (the record becomes the loaded one), the first failure,
// or -1 without a store.
NCKERNEL_API long guiWorkRecorderLoadWork(int32_t index, bool keepPaths);
// The NC text just after the loaded record's block when the record belongs to the current program
// (and *offset = 0); null otherwise.
NCKERNEL_API const wchar_t* guiGetWorkRecorderLoadedObj(long* offset);
// How many records the data folder holds (at most 100); -1 without a store or when unknown.
NCKERNEL_API int32_t guiGetWorkRecorderCountMax();
// Deletes the record and its files unless it is loaded; a negative index every record not loaded.
NCKERNEL_API void guiWorkRecorderDeleteRecord(int32_t index);
// Appends the names of every loaded program.
NCKERNEL_API void guiWorkRecorderGetExistPrograms(std::vector<std::wstring>& names);
NCKERNEL_API bool guiWorkRecorderExecInit();
