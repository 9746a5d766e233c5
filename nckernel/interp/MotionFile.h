#pragma once

// The motion record file (.mof): every motion record the stream carries out is appended to it, and
// the tool path is rebuilt, searched and picked from it. The writer collects records in a
// write-behind buffer that is flushed before every read and when the file closes; the readers own a
// handle of their own, so reading never disturbs the writer.

#include "nckernel/interp/MotionRecord.h"

#include <cstdint>
#include <vector>
#include <string>

// Writes one record: the head and the current-record values. 1 written; 0 nothing written (no path,
// or no head); -1 the writer is stopped; -110 a write failed.
long WriteMotionRecord(const mof_records* head);

// Closes the readers' handle.
void mofin_init();
// Opens name for reading (an empty name rereads the open motion file) and reads its header.
// 6,268, or -1.
long mofin_begin(const wchar_t* name, mof_infos* header);
// Reads the record at the read offset into head and values (room for 99). 1 read, 0 end of file,
// -1 no file, a read error or a damaged record.
long mofin_get(mof_records* head, double* values);
// Reads the record at offset and moves the read offset behind it. 0, -103 no file, -107 read error.
long getmofrec(int64_t offset, mof_records* head, double* values);

// Marks every record of the open motion file deleted in place: a motion kind below 100, other than
// 19 and 21, gains 100 (the rebuilt display leaves such records out). 0, also without an open file;
// a header that cannot be read posts -9003 and gives -9003; a damaged record ends the marking there
// (-9003 posted); -110 when a write failed.
long MarkMotionRecordsDeleted();
// Closes the motion file and deletes it; the writer may start again on the next record.
long CloseMotionFile();

// Offset at which the next record is written (6,268 behind the header once the file exists, 0 before).
int64_t GetMotionFileWriteOffset();
// Moves the write position to a record's own offset, to rewrite it in place.
void SetMotionFileWriteOffset(int64_t offset);
// True while the writer has an open file.
bool IsMotionFileOpen();
// True after a failed open or write; cleared when the file is closed.
bool IsMotionWriterStopped();

// Replays the file: 1 the mode's target was found, 0 not, -103 no file open. Mode 1 moves the
// simulation to a picked line: textPointer points into the program text at the line, and the replay
// stops behind the line's move that ends at the picked element's end point (its head goes to
// pickedHead; 0 when no move of the line ends there). Mode 2 rebuilds the tool-path display through
// the record consumer; mode 3 replays it with cutting, so the stock is cut along the recorded path,
// until the end or until ReplayStopFlag is raised (1); mode 4 replays it for picking a hole: the
// cutting dispatch notes the passes through the picked hole instead of cutting (HolePassPick),
// result 1. Modes 1, 3 and 4 empty the drawn path first (ResetToolPathDisplay).
long ScanMotionFile(int mode, const wchar_t* textPointer, mof_records* pickedHead);
// 1 while ScanMotionFile reads the records back: the main views do not pick meanwhile.
int16_t& MotionFileBackFlag();



// The creation date written into new headers: 8 digits year, month, day. Tests install a fixed one;
// null restores the local date.
using MotionFileDateFn = void (*)(char16_t date[8]);
void SetMotionFileDateSource(MotionFileDateFn fn);

// The values of the record being written or replayed (99 values and the sequence number).
double* GetCurrentRecordValues();
