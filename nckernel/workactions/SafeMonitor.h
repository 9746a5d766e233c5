#pragma once

// The safe monitor's list of recorded run states: per program, entries with the stock before and
// after a block as work files, the run's NC files and its motion record file, in a sub-folder named
// after the program under the safe-monitor folder. The list is written while a run is recorded, kept,
// pruned and loaded back here; it is shared with the user interface through its head.

#include <cstdint>
#include <string>
#include <vector>

struct safemoninfo {
    int32_t number = 0; // snapshot pair "A<number>.wrk"/"B<number>.wrk"; 0: no snapshot files
    int32_t block = 0;  // the recorded block, from 1
    int32_t mark = -1;  // negative: listed; 0: released, waiting for pruning
    int32_t listIndex = -1;
    int32_t group = 0; // alternates from one program to the next
    uint32_t selected = 0;
    wchar_t programName[260] = {};
    std::vector<std::wstring> ncFiles; // file names without folder
    // The record dialog's pressed load button, and the two texts it shows of the record.
    int32_t loadRequested = 0;
    wchar_t firstText[512] = {};
    wchar_t secondText[512] = {};
    safemoninfo* next = nullptr;
};

// The chain in recording order, the entries of one program next to each other.
safemoninfo*& SafeMonInfoHead();
int32_t SafeMonListCount();
// Where the list count lives: the user interface reads it after every change.
const int32_t* SafeMonListCountAddress();

// 0 when recording may start (mode and block count taken), 1 when refused: only an edition whose
// feature bits are 1 or 2 alone records (every edition with the dexel stock or the TOOL edition
// refuses), and a non-positive mode refuses.
long OpenSafeMonFile(int32_t mode, int32_t count);
void CloseSafeMonFile();
int32_t SafeMonRecordMode();
int32_t SafeMonRecordCount();
// Ends recording: the record file released, record mode, count and record state cleared.
void UnlinkSafeMonFile();

// Recording while linked. Before a block is evaluated its stock may be kept ("B" snapshot, the stock
// the block starts from; "A" the stock it leaves): mode 1 before every block, 2 before block 1 and then
// every count-th block, 3 before block count only, 4 before each of the first count blocks, 5 before
// the first block. Every snapshot is a list entry; a block that posts a message gets an entry of its
// own (replayed up to just before it), and the program's end one that replays the whole run. The NC
// programs of channel 0 are written into the record folder with the first snapshot.
// Clears the record counters and the record header.
void ResetSafeMonRecordState();
// Starts the record of the named program with at most `kept` listed entries (older ones rotate out).
// Snapshot files in the program's folder that no entry names (an earlier session's) are removed.
void BeginSafeMonRecord(const std::wstring& programName, int32_t kept);
// The hooks of the block evaluation (blocks counted from 1); nothing unless a record was begun, the
// run executes blocks with cutting and no replay runs.
void SafeMonBeforeBlock(int32_t block);
void SafeMonAfterBlock(int32_t block);
// The end of a run: one that reached the program's end adds the entry that replays all of it.
void SafeMonRunEnded();
// The free bytes of the record folder's drive (false when they cannot be read). A snapshot is written
// only while at least twice the last snapshot pair (and at least 1 MiB) is free; else recording ends.
using SafeMonSpaceQuery = bool (*)(const std::wstring& path, uint64_t& bytes);
SafeMonSpaceQuery& SafeMonSpaceQueryHook();
// True while ReplaySafeMon runs: the replay itself is never recorded.
bool& SafeMonReplaying();
// The record's counters: snapshots written and entries appended since the record was begun.
int32_t SafeMonRecordedSnapshots();
int32_t SafeMonRecordedEntries();

// List positions of the listed entries and the alternating program groups.
void RenumberSafeMonInfo();
// Removes the entry's files: level 2 its snapshot pair, 3 also its NC files and the program's motion
// record file, 4 also the program's (then empty) sub-folder. Missing files are no failure.
void DeleteSafeMonRecordFiles(int level, const safemoninfo* entry);
// Removes released entries whose snapshot no later entry of their program needs, with their files.
void PruneSafeMonInfo(int type);
// Releases entries without pruning: type 1 the selected ones, 2 those of the named program. An entry
// without snapshot goes at once, the others are unlisted until pruning.
void ReleaseSafeMonInfo(int type, const wchar_t* programName);
// type 0 every entry (no files removed); 1 the selected entries; 2 the entries of the named program.
// Then prunes and renumbers.
void FreeSafeMonInfo(int type, const wchar_t* programName);
// Copies the entry's NC files beside the safe-monitor folder for a replay and reloads work 0 from the
// nearest snapshot of its program: 0, or 1 when a file is missing or the reload fails.
long LoadSafeMonFiles(const safemoninfo* entry);
// What the last successful load prepared: the NC files to load and the blocks to replay between.
const std::vector<std::wstring>& SafeMonReplayFiles();
int32_t SafeMonReplayStartBlock();
int32_t SafeMonReplayEndBlock();
// Runs the loaded program from its start: without cutting up to the snapshot's block, with cutting
// from there up to the entry's block (blocks counted from 1). Nothing without a program; 0.
long ReplaySafeMon();

// What a restore after a replay puts back: the NC files and the stock file (empty: the work's own
// definition); a successful load fills them with the record's programs and its snapshot.
struct SafeMonRestoreState {
    std::vector<std::wstring> ncFiles;
    std::wstring stockPath;
};
SafeMonRestoreState& GetSafeMonRestoreState();
// Work 0 from the stock file, or rebuilt from its definition without one; 0 or the load's error.
long RestoreSafeMonStock();
