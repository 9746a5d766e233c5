#pragma once

// The safe monitor's list of recorded run states: per program, entries with the stock before and
// after a block as work files, the run's NC files and its motion record file, in a sub-folder named
// after the program under the safe-monitor folder. The list is kept, pruned and loaded back here; the
// list is shared with the user interface through its head.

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

// 0 when recording may start (mode and block count taken), 1 when refused: every edition with the
// dexel stock or the TOOL edition refuses, as does a non-positive mode.
long OpenSafeMonFile(int32_t mode, int32_t count);
void CloseSafeMonFile();
int32_t SafeMonRecordMode();
int32_t SafeMonRecordCount();
// Ends recording: the record file released, record mode and count 0.
void UnlinkSafeMonFile();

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
// definition). Like the list, nothing in the kernel fills them.
struct SafeMonRestoreState {
    std::vector<std::wstring> ncFiles;
    std::wstring stockPath;
};
SafeMonRestoreState& GetSafeMonRestoreState();
// Work 0 from the stock file, or rebuilt from its definition without one; 0 or the load's error.
long RestoreSafeMonStock();
