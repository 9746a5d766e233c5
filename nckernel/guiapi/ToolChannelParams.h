#pragma once

// The tool file's user parameter lines ('U'): value lists of the tool dialogs' parameter fields
// and default parameter values per tool type, and the exported tool-file layer over the channels.

#include <cstdint>

#include "nckernel/nckernel_export.h"

inline constexpr int kToolValueListCount = 75;
inline constexpr int kToolValueListSize = 20;
inline constexpr int kToolDefaultCount = 24;
inline constexpr int kToolDefaultPairs = 14;

// The tool-file reader's callback for lines no parser took: 'U' lines fill the lists; 0.
long ReadToolParamLine(long count, wchar_t (*items)[260], const wchar_t* comment);
// Of the lines that reached ReadToolParamLine since the counts were cleared: those no reader took
// (no 'U' line either) and the 'U' lines taken.
struct ToolParamLineCounts {
    long refused = 0;
    long taken = 0;
};
ToolParamLineCounts& GetToolParamLineCounts();
// The writer's callback: formats the line of `index`; the next index, or -1 after the last line.
long WriteToolParamLine(wchar_t* buffer, long size, long index);
void ClearToolParamLists();

// The tool channel of the tool list the host loaded last (0 before any).
long LastToolFileChannel();

// Tool channels in use: 0, 1, ... up to the first without a tool table.
NCKERNEL_API long guiGetTUDCnt();
// Tools by kind (T, D, H, P) and number, then holders and attachments by number.
NCKERNEL_API void guiSortToollist(long channel);
NCKERNEL_API long guiLoadTolFile(long channel, const wchar_t* path, int16_t view, bool append);
NCKERNEL_API long guiSaveTolFile(long channel, const wchar_t* path);
// The optimised form (tool lengths the run needed); 0, -2 for a null path or the writer's code.
NCKERNEL_API long guiSaveOptimTolFile(long channel, const wchar_t* path);
NCKERNEL_API long guiResetToolDefineParams();
NCKERNEL_API long guiGetToolDefineParams(long index, int16_t* set, double** values);
NCKERNEL_API long guiSetToolDefineParams(long index, const double* values);
NCKERNEL_API long guiGetToolDefaultParams(long type, int16_t id, double* value);
NCKERNEL_API long guiSetToolDefaultParams(long type, int16_t id, const double* value);
NCKERNEL_API void guiSetMcLatheOnOff(char on);
NCKERNEL_API char guiGetMcLatheOnOff();
