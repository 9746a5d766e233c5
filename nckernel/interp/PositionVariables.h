#pragma once

// The position variables: up to ten address letters, each bound to its block word and to the
// position value it reads, in work or in machine coordinates.

struct NcWordSlot;

inline constexpr int kPositionVariableCount = 10;

struct PositionVariable {
    wchar_t letter = 0; // 0 ends the table
    NcWordSlot* word = nullptr;
    double* value = nullptr;
};

// The table (kPositionVariableCount entries and a terminating one).
PositionVariable* PositionVariableTable();

// The kernel's R value that the R variable reads.
double& PositionVariableRValue();

// The table as at library load: X Y Z R A B C U V W; X-Z and A-C on the programmed positions, R on
// the kernel's R value, U V W on none.
void ResetPositionVariables();

// Binds every entry to its word slot and to its work-coordinate value, or to its machine-coordinate
// value for code 53. Nothing happens while the table is empty.
void BindPositionVariables(int code);
