#pragma once

// The words a Fanuc-like call reads from the current block: the program and repeat words, the call
// code of the command, and the alarms posted with the offending block.

#include "nckernel/interp/CallStack.h"

struct NcAddressGroup;
struct NcCommandDef;
struct NcWordSlot;

namespace fanuccall {

// Call code flag of an M98H call whose program word was L or A: its M99 reads P as the count.
inline constexpr int16_t kProgramFromLOrA = 2;

// The block's word of a letter, or null when the block has none.
NcWordSlot* BlockSlot(wchar_t letter);
// The block's word as a call word (absent when the block has none).
CallWord WordOf(wchar_t letter);
// A call word naming a number.
CallWord Numbered(double number);
// The command's letter and value as the call code.
CallCode CodeOf(NcAddressGroup* group, NcCommandDef* def);
// A value usable as a 32-bit count or program number (finite, within the range).
bool FitsLong(double v);
// Posts code with the current block attached.
void PostWithBlock(long code, long site);
// Jumps to sequence N value from the block after the cursor; -2516 and a stop when it is missing.
bool JumpToSequence(double value, long site);
// The block's axis words belong to the call: no modal motion runs them.
void SuppressMotion();
// The number after a program head's letter, read as block words are (sign, digits, fraction,
// exponent; nothing hexadecimal or infinite); the block cursor stays where it was.
double HeadNumberAt(const wchar_t* text);

} // namespace fanuccall
