#pragma once

// Searches of the program text that move the interpreter's text cursor: address words (GOTO and
// sequence searches) and literal strings. Positions are buffer offsets; -1 means not found.

#include <cstdint>
#include <string>

// Records the start of the block before the cursor's block as the call return mark.
void MarkCallReturnPosition();

// Steps the committed cursor one block back / on; false at the program's start / end.
bool RetreatToPreviousBlock();
bool AdvanceToNextBlock();

// The address word letter+value (or letter+label) from pos on up to limit; never crosses into
// another program (crossedHead becomes 1 when a program head stopped it).
int64_t SearchWordForward(int64_t from, wchar_t letter, double value, const std::wstring& label,
                          int64_t limit, bool atBlockStart, int& crossedHead);
int64_t SearchWordBackward(int64_t from, wchar_t letter, double value, const std::wstring& label,
                           int64_t limit, bool atBlockStart, int& crossedHead);

// Forward from the current block, then backward from the block before it (value >= 0); only
// backward for a negative value.
int64_t FindAddressWord(wchar_t letter, double value, const std::wstring& label, bool atBlockStart);
// FindAddressWord, and on success the cursor moves to the word.
int64_t SeekAddressWord(wchar_t letter, double value, const std::wstring& label);
// The GOTO search of the dialects: an N word that starts its block.
int64_t SearchSequenceFromStart(double value, const std::wstring& label);
// The string outside comments from the current block on; the cursor moves to the following block.
// Returns the position after the match.
int64_t SearchSequenceForward(const std::wstring& text);
