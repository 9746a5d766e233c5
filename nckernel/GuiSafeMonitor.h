#pragma once

// The safe monitor as the host drives it: the list of recorded run states, loading one back and
// replaying the program up to it, the block count a record keeps, and the record link.

#include "nckernel/nckernel_export.h"

#include <cstdint>
#include <string>
#include <vector>

struct safemoninfo;

// The head of the list (null when empty), renumbered first.
NCKERNEL_API safemoninfo* guiSafeMon_GetInfo();
// The number of listed entries, read through this address after every change.
NCKERNEL_API const int32_t* guiSafeMon_GetListCount();
// kind 0 frees the list; 1 releases the selected entries, 2 those of the named program.
NCKERNEL_API void guiSafeMon_FreeInfo(long kind, const wchar_t* programName);
// 0 when the entry's files were loaded for a replay, 1 otherwise.
NCKERNEL_API long guiSafeMon_LoadFiles(safemoninfo* entry);
// Replays the loaded program up to the loaded entry's block.
NCKERNEL_API void guiSafeMon_Replay();
// The NC files the last load prepared for the replay (the vector's contents are replaced).
NCKERNEL_API void guiSafeMon_GetNCforReplay(std::vector<std::wstring>& files);
// Blocks a record keeps: a count of 0 or less reads as 1000, which is then stored.
NCKERNEL_API uint32_t guiSafeMon_GetBlocks();
NCKERNEL_API void guiSafeMon_SetBlocks(int32_t count);
// 0 when recording may start, 1 when refused.
NCKERNEL_API long guiSafeMon_Link(long mode, long count);
NCKERNEL_API void guiSafeMon_UnLink();
// Starts recording the current program (the first of channel 0): links, prepares its record folder
// (a record kept there before is replaced) and keeps the link open until guiSafeMon_UnLink; 0. 1 with
// the link closed when recording is refused, already runs, or there is no folder or program.
NCKERNEL_API long guiSafeMon_Record(long mode, long count);
// 1 while a record is linked; 0 after guiSafeMon_UnLink and after the kernel ended the record itself
// (no room for a snapshot, a file that could not be written), which the host learns only here.
NCKERNEL_API long guiSafeMon_IsRecording();

// The bytes available on the drive of the program's folder into the first output (0 into the
// second); both unchanged when it cannot be read. 0.
NCKERNEL_API long guiSafeMon_GetSizeInfo(uint64_t* available, uint64_t* second);
// Hands out the NC files kept for a restore (the caller's contents are replaced) and forgets them;
// the channel is not used.
NCKERNEL_API void guiSafeMon_RestoreNc(long channel, std::vector<std::wstring>& files);
// Restores work 0 from the kept stock file, or from its own definition when none was kept; a failed
// load posts -7 with its error.
NCKERNEL_API void guiSafeMon_RestoreWrk();
