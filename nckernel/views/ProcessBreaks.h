#pragma once

// The machining-process list: one node per process of a run, opened at a reset, a tool change or a
// stop. The move builders add their lengths and times to the last node; the reports read the chain.
// Runs on the thread that holds the kernel state lock.

#include <cstdint>

// Break kinds of a node.
inline constexpr long kBreakReset = 0;
inline constexpr long kBreakToolChange = 1;
inline constexpr long kBreakProgramStop = 2;
inline constexpr long kBreakOptionalStop = 4;
inline constexpr long kBreakProgramEnd = 8;

// Indexes of a node's totals.
inline constexpr int kProcessRapidLength = 0;
inline constexpr int kProcessRapidTime = 1;
inline constexpr int kProcessCuttingLength = 2;
inline constexpr int kProcessCuttingTime = 3;

struct ProcessBreak {
    int32_t toolNumber = 0;
    double totals[4] = {};
    int32_t kind = kBreakReset;
    ProcessBreak* next = nullptr;
};

struct MachiningProcessList {
    ProcessBreak* first = nullptr;
    ProcessBreak* last = nullptr;
    ProcessBreak* beforeLast = nullptr;
    // Set when a move added to the last node since the last break.
    int16_t pending = 0;

    MachiningProcessList() = default;
    MachiningProcessList(const MachiningProcessList&) = delete;
    MachiningProcessList& operator=(const MachiningProcessList&) = delete;
    ~MachiningProcessList();
};

MachiningProcessList& GetMachiningProcessList();

// Opens a new process after a break of the kind. In break mode 1 (a process per sheet break) the
// kind, and at a program end the tool, go to the process that the break closes. -1 in the silent
// pre-run (nothing recorded) or when no node can be allocated; else 0.
long AppendProcessBreak(long toolNumber, long kind);

// Frees every node; the list is empty and nothing is pending.
void FreeMachiningProcessList();

// The move builders: adds value to total index of the current (last) process and marks it pending.
// Nothing without a process.
void AddToCurrentProcess(int index, double value);
