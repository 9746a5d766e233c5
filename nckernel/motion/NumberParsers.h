#pragma once

// Number readers of the machine-file and block cursors, and the free space of a folder's volume.

#include <cstdint>
#include <string>

// The two cursors the readers advance.
const wchar_t*& MachineFileCursor();
const wchar_t*& BlockWordCursor();

// A number at the cursor: sign, digits, fraction, exponent (1E3 is 1000); the cursor ends one past
// the character that ended the number, never past the text's terminating 0.
double ParseNumberAtCursor();
double ParseNumberAtBlockCursor();
// Sets BlockWordCursor to position and reads there.
double ParseNumberAt(const wchar_t* position);
// a, or a + b / a - b when a sign and a second number follow; first receives a (0 without b).
double ParseSumAtCursor(const wchar_t* position, double* first);
// Sign, digits and fraction at position, times 10 / times 10000.
double ParseSignedValue(const wchar_t* position);
double ParseSignedValueAlt(const wchar_t* position);

// Free bytes of the folder's volume; false (free untouched) when the query fails.
bool GetDiskSpace(const std::wstring& folder, uint64_t& free);
