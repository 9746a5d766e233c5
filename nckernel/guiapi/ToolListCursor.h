#pragma once

// The module-wide cursors of the tool-list exports (the current tool entry and the current holder)
// and the sorted walk lists. They point into one channel's tool table, so every path that frees a
// table's entries must forget them first.

#include <cstddef>
#include <cstdint>
#include <vector>

struct tagToolList;
struct tagHolderList;
struct tagGUIPackParams;

tagToolList* CurrentToolEntry();
// The channel is remembered so that a reload of that channel can drop the cursor.
void SetCurrentToolEntry(int channel, tagToolList* entry);
tagHolderList* CurrentHolderEntry();
void SetCurrentHolderEntry(int channel, tagHolderList* holder);

// Drops the cursors and walk lists that point into the channel's table (any channel for -1).
void ForgetToolTableCursors(int channel);
// Drops the cursor and walk references of one entry that is about to be freed.
void ForgetToolEntry(const tagToolList* entry);
void ForgetHolderEntry(const tagHolderList* holder);

// The shape group of a tool entry (dValue[0..9], the point array, lValue[13], lValue[14]).
void WriteToolShapeParams(tagToolList* tool, long layout, const double* d, const double* points, long special,
                          long lengthVariant);
long ReadToolShapeParams(const tagToolList* tool, long layout, double* d, double* points, int32_t* special,
                         int32_t* lengthVariant);
int16_t& ToolProfileOverflow();

// The entry of a channel's tool chain with the key rules of the walk: kind letter, number, or the
// named entry (number -2) with that name.
tagToolList* FindToolEntry(int channel, wchar_t kind, long number, const wchar_t* name);
// Kind code 3-6 to 'T', 'D', 'H', 'P'; other codes 'T'.
wchar_t ToolKindOfCode(long code);

// The sorted walk lists: entries in walk order, ending with a null marker while a walk runs.
std::vector<tagToolList*>& ToolWalkList();
std::vector<tagHolderList*>& HolderWalkList();
int& ToolWalkChannel();
int& HolderWalkChannel();

// Refreshes the channel's combined holders (qxlVerifyCombineHolder) and forgets every reference to
// a combined holder that the refresh had to remove.
void VerifyCombinedHolders(int channel, long id, bool refresh);

// Pack texts are UTF-16; the tool records keep wide characters, at most size - 1 UTF-16 units of
// them as the 16-bit records did. Both copies stop at the terminator or that bound, never inside a
// surrogate pair; WideToText also after limit characters.
void TextToWide(wchar_t* out, size_t size, const char16_t* in);
void WideToText(char16_t* out, size_t size, const wchar_t* in, size_t limit);
