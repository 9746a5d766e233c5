#pragma once

// The kernel's path table as the host sees it, opening the machine definition and the NC program,
// saving the program, and the bracket around a project load.

#include "nckernel/GuiPackParams.h"
#include "nckernel/nckernel_export.h"

#include <cstdint>
#include <set>
#include <string>

NCKERNEL_API void guiSetAppDataPath(const wchar_t* path);
// szPath[0] = path of kind lValue[8], index lValue[9]: 0, or -1 when empty or invalid.
NCKERNEL_API long guiGetPathName(tagGUIPackParams* pack);
NCKERNEL_API void guiSetPathName(tagGUIPackParams pack);
NCKERNEL_API long guiGetDirName(tagGUIPackParams* pack);
NCKERNEL_API void guiSetDirName(tagGUIPackParams pack);
NCKERNEL_API void guiSetBatchPathName(const wchar_t* path);
NCKERNEL_API void guiInitPathName();
NCKERNEL_API long guiGetWorkPathName(long index, wchar_t* out);
NCKERNEL_API long guiGetMchPathName(wchar_t* out);

// 0, or the reader's code (message -1994 posted).
NCKERNEL_API long guiFileOpenMch(const wchar_t* path);
// After a failed read, once: the failing line's text (260 characters) and number; else "" and 0.
NCKERNEL_API long guiGetMchErrorLine(wchar_t* text, long* line);
NCKERNEL_API long guiIsFileModifyNc(long channel);
// type 0 or 2: load for running; 1: append the text only. The loader's result (-1996 on failure).
NCKERNEL_API long guiFileOpenNc(long channel, wchar_t type, const wchar_t* path);
// Writes the program text; a failed save keeps the file as it was. 0 or a negative code (-1997).
NCKERNEL_API long guiFileSaveNc(long channel, const wchar_t* path);
NCKERNEL_API void guiFileSetSaveFlag(wchar_t flag);
NCKERNEL_API void guiFileCloseForReadOnly(long kind, long keepOpen);
NCKERNEL_API void guiSetLogFileName(const std::wstring& path);

// CSV outputs: the process report of the report's channel (kinds 0 and 1), the hole-check report of
// the holes of selection kind `index` with the report hole as reference (kind 2; -9999 without a hole
// list), nothing for other kinds (0); and the cutting-load graph records. The writer's result; a
// negative one posts -1962 with the path.
NCKERNEL_API long guiFileSaveCsvReport(long kind, long index, const wchar_t* path);
// The hole-check report of every hole of the hole list: 0, -9999 without a hole list, or the opener's
// result; a failure names the path in message -1962.
NCKERNEL_API long guiBatchHoleCheckReport(const wchar_t* path);
NCKERNEL_API long guiFileSaveCsvGraph(const wchar_t* path);
// Reads the custom CAM interface file named at start (its switch on): the tool file "Euklid.tol"
// beside it becomes the current tool list, its stock the shape of work item 0, then the simulation
// resets. Nothing happens without the switch or when the file cannot be read.
NCKERNEL_API void mlxParseCustom();

// Tool numbers (type 1) and work coordinate numbers (type 2) met during the last run.
NCKERNEL_API void guiClearRunNCData();
NCKERNEL_API void guiGetRunNCData(long type, std::set<long>& out);
NCKERNEL_API void guiSetRunNCData(long type, long value);
// The CAD converter's default linear deflection for the model file; out unchanged when the model
// cannot be read or no converter is made.
NCKERNEL_API void guiGetOCCDeflection(const wchar_t* path, double& out);
// The CAD converter's STEP parameters, kept for the host and the project file.
NCKERNEL_API void guiSetOCCSTEPParam(double a, double b, std::wstring text);
NCKERNEL_API void guiGetOCCSTEPParam(double& a, double& b, std::wstring& text);
// The time display mode (the first and only field the kernel reads).
struct qxTimeDispSettingParam {
    int32_t mode = 1;
};
NCKERNEL_API void guiGetTimeSetting(qxTimeDispSettingParam& param);
NCKERNEL_API void guiSetTimeSetting(qxTimeDispSettingParam& param);
NCKERNEL_API void guiGetSafeMonPath(std::wstring& path);
NCKERNEL_API void guiSetSafeMonPath(const std::wstring& path);

// The test log of automatic runs (cut to 259 characters), and closing the kernel log at their end.
NCKERNEL_API void guiInitTestLog(const std::wstring& path);
NCKERNEL_API void guiTermTestLog();

// Project load: reset before the section readers, finish after them, and the files they name.
NCKERNEL_API long guiInitLoadPrj();
NCKERNEL_API long guiTermLoadPrj(const wchar_t* projectPath);
// Before the section writers read the kernel: the works' set-up is brought up to date; 0.
NCKERNEL_API long guiInitSavePrj();
// 0 with a path, 1 with none (or a kind not listed), -1 for a null result.
NCKERNEL_API long guiGetPrjLoadFile(long kind, long index, wchar_t* result, const wchar_t* base);
NCKERNEL_API void guiSetPrjMasterMsf(const wchar_t* path);

// Index-head library (the attachment lists of tool channel 0). Load: 0; -3 the file cannot be opened
// (message -1984, the IDX path cleared); -1 another failure (-1984); in the Vorn edition nothing is
// loaded (-2535, 0). Save: always 0; a failure leaves the old file and is recorded as the cause text
// "API Err : %ld" of the next message. Library name of the machine definition (260 characters): 1
// when empty, 0 when not, -1 for a null buffer. Preview: -1 for a null pack, else the set-up's result
// (0 while no index-head preview exists).
NCKERNEL_API long guiLoadIdxFile(const wchar_t* path);
NCKERNEL_API long guiSaveIdxFile(const wchar_t* path);
// Index-head change by hand (no command words): warnings, record 5501, the turret's set-spec, the head
// angles back to 0; always 0.
NCKERNEL_API long guiManuSetIdxhead(long number);
// Tool change by hand (the first argument is not used): the tool change of a T word without command
// words; setModal also gives the T-code modal value the number; always 0.
NCKERNEL_API long guiSetManualTool(long unused, long tool, int16_t setModal);
NCKERNEL_API long guiGetIdxheadLibName(wchar_t* name);
NCKERNEL_API long guiSetPreviewIdxhead(tagGUIPackParams* pack, int build);

// Index of the first line of the macro library in the program text, -1 when none is loaded.
NCKERNEL_API long guiGetMaclibLine();
NCKERNEL_API long guiGetMaclibSize();

// Refreshes the status items and tells the frame (1525); the argument of guiUpdateStat is ignored.
NCKERNEL_API void guiUpdateNcStat();
NCKERNEL_API void guiUpdateStat(long);

// Writes the defined, undefined and other NC words of the last run into the project's folder.
NCKERNEL_API void guiDumpNcWordRegistry();
