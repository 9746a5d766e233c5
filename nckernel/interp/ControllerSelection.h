#pragma once

// The controller table and the selection of the simulated controller: which dialect evaluator is
// installed, which controller object exists, and the block callback of the run loop.

#include "nckernel/interp/DialectEvaluator.h"

#include <cstdint>
#include <string>
#include <vector>

struct vardats;

struct ControllerRow {
    const wchar_t* name; // null in the terminating row
    DialectEvaluator evaluator;
    int32_t id;
};

inline constexpr int kControllerRowCount = 56;
extern const ControllerRow ControllerTable[kControllerRowCount + 1];

// Row of the exact (case-sensitive) name, or -1.
int FindControllerRow(const wchar_t* name);

// The function the run loop calls for every block (the block step).
using BlockStepCallback = wchar_t* (*)(int32_t mode, wchar_t* text);

struct ControllerHolder {
    int32_t hasObject = 0; // 1 when the last selection produced a controller object
};

struct ControllerSelectionState {
    DialectEvaluator installedEvaluator = nullptr;
    BlockStepCallback blockCallback = nullptr; // installed by SelectController
    int32_t controllerId = 1;
    ControllerHolder* holder = nullptr;
    // A block the evaluation of a block leaves behind, evaluated right after it (emptied before each
    // block), and what the block's evaluation returned.
    std::wstring secondaryText;
    wchar_t* lastResult = nullptr;
};

ControllerSelectionState& GetControllerSelection();
// Creates the holder when it does not exist yet.
ControllerHolder& EnsureControllerHolder();
// Deletes the controller object and the holder.
void DestroyControllerObject();

// The block step that SelectController installs (the run loop registers BlockStep; tests their own).
void SetDefaultBlockStep(BlockStepCallback step);
BlockStepCallback GetDefaultBlockStep();

// Temporary environment flags of the interactive program (guiSetTempEnvSetting); flag 2 prefers the
// dialect evaluators over the controller objects ("EnableClassicNC").
void SetTempEnvFlag(int index, int value);
int GetTempEnvFlag(int index);

// Functions a dialect may install while it is selected: one that the cutting and circular moves
// call after a move, and one each to read and write a variable before the kernel's own tables are
// searched (true when the dialect took the variable). A machine-settings reset empties all three.
struct DialectRunHooks {
    void (*afterMove)(int32_t moveCode, const double end[3]) = nullptr;
    bool (*readVariable)(const wchar_t* name, long number, vardats* value) = nullptr;
    bool (*writeVariable)(const wchar_t* name, long number, const vardats* value) = nullptr;
};
DialectRunHooks& GetDialectRunHooks();

void SelectController(int row, const std::vector<std::wstring>& options);
void SelectDefaultController();
void ResetMachineSettings();
