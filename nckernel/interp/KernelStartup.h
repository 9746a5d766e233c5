#pragma once

// Kernel start-up and shutdown: the kernel state at start, the cutting engine's worker pool, and the
// files and objects released when the interactive program ends.

#include <string>

// The start-up parameter fields the interactive program stores before it starts the kernel.
struct KernelStartParams {
    std::wstring kernelFolder;
    std::wstring workFolder;
    std::wstring translation; // character pairs for the program text
    bool singleThread = false;
    bool fineTurnDivision = false; // turning cuts of the stock in 180 pieces, not 36
    double tolerance = 0.0;
};

KernelStartParams& GetKernelStartParams();

// Workers of the cutting engine: hardware threads - 1, at least 1, at most 16; 1 for a single thread.
long KernelWorkerCount(unsigned hardwareThreads, bool singleThread);

void InitKernelState();
// Closes the kernel's files and keeps copies of the last log and report text in the work folder.
void ShutdownKernelFiles();
// Frees every list, table and object the kernel holds.
void ReleaseKernelObjects();

// The geometric tolerance set at start-up.
double GetKernelTolerance();
