#pragma once

// The machine's initialisation program (INIT_PROGRAM): run silently at every reset, then the work
// coordinate table is kept so that the next reset undoes what the simulated program wrote into it.

#include <cstdint>
#include <memory>
#include <string>

struct InitProgramState {
    int16_t initProgramRunning = 0;
    bool snapshotValid = false;
    // A variable file named on the command line: handed to the dialect at every reset.
    int16_t dialectFileFlag = 0;
    std::wstring dialectFilePath;
    // The dialect's state word, made (zeroed) when no evaluator takes the file.
    std::unique_ptr<int32_t> dialectStateWord;
};

InitProgramState& GetInitProgramState();

// Runs the machine definition's INIT_PROGRAM (when a machine definition, a program and the value
// are there), then takes the work table snapshot. Called again from inside the program it returns.
void RunInitProgram();

// The reset's half: the work table back to the snapshot, when one is valid.
void RestoreWorkTableSnapshot();
// Kernel start, project load, work data set from the user interface: the next reset keeps the table.
void InvalidateWorkTableSnapshot();
