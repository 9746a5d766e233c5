// Utility services of cutsolid: string-keyed hash table, timers and counters, rounding, the item
// tokenizer and keyword lookup, file-name, date and locale helpers.
#pragma once

#include <cstdint>
#include <string>

#include "cutsolid/cutsolid_export.h"

// ---------------------------------------------------------------------------------------------------------
// String-keyed hash table (open addressing, linear probing)

// Hash callback: slot index in [0, buckets) for a key (text or binary run of keyLength bytes).
using tagHashFunc = long (*)(wchar_t* key, long keyLength, long buckets);

struct tagHash {
    long long* slots;   // buckets x unitSize 64-bit words
    int32_t keyLength;  // bytes per binary key; UTF-16 units (with terminator) per text key
    int32_t unitSize;   // 64-bit words per slot
    int32_t flags;      // SL_HASH_... bits
    int32_t buckets;    // number of slots
    int32_t cursor;     // probe position of the last query
    int32_t listCursor; // values of the current key's list already returned
    tagHashFunc hashFunc;
};

enum : long {
    SL_HASH_UNIQUE = 1,    // entering a present key is refused
    SL_HASH_LISTQUERY = 2, // with SL_HASH_LIST: queries walk the key's value list
    SL_HASH_LIST = 4,      // each slot's value is a FIFO of 64-bit values
    SL_HASH_BINARY = 8,    // keys are byte runs of keyLength bytes, else text
};

enum : long {
    SL_HASH_NOMEMORY = -6,
    SL_HASH_NOTABLE = -50,
    SL_HASH_FULL = -51,
    SL_HASH_PRESENT = -52,
    SL_HASH_NOTFOUND = -53,
};

CUTSOLID_API tagHash* slCreateHash();
CUTSOLID_API long slBuildHash(tagHash* h, long flags, long keyLength, long buckets, tagHashFunc func);
CUTSOLID_API long slEntryHash(tagHash* h, wchar_t* key, long long* value);
CUTSOLID_API long slQueryHash(tagHash* h, wchar_t* key, long long* value);
CUTSOLID_API long slQueryNextHash(tagHash* h, wchar_t* key, long long* value);
CUTSOLID_API long slClearHash(tagHash* h);
CUTSOLID_API tagHash* slDestroyHash(tagHash* h);
CUTSOLID_API long slMakeHashBin(wchar_t* key, long keyLength, long buckets);
CUTSOLID_API long slMakeHashText(wchar_t* key, long keyLength, long buckets);
CUTSOLID_API long slGetHashUnitSize(long keyLength);
CUTSOLID_API long long* slGetHashUnitPointer(tagHash* h, long i);
CUTSOLID_API long long* slGetHashUnitAttrPointer(tagHash* h, long i);

// ---------------------------------------------------------------------------------------------------------
// Timers, counters, debug output and rounding

// Stopwatch on the monotonic clock, ticks in nanoseconds.
class CUTSOLID_API SLtimecounter {
public:
    SLtimecounter();
    ~SLtimecounter();
    void Start();
    void End();
    double GetSeconds();
    long GetMilliSeconds(); // truncated toward zero, 32-bit range

    int64_t startTick;
    int64_t endTick;
};

struct tagCounter {
    double total; // accumulated seconds
    std::wstring name;
    int64_t startTick;
    int64_t endTick;
};

CUTSOLID_API tagCounter* slCreateCntr();
CUTSOLID_API tagCounter* slDestroyCntr(tagCounter* c);
CUTSOLID_API void slSetNameCntr(tagCounter* c, const wchar_t* name);
CUTSOLID_API void slBeforeCntr(tagCounter* c);
CUTSOLID_API void slAfterCntr(tagCounter* c);
CUTSOLID_API void slGetSecondCntr(tagCounter* c, double* seconds);
CUTSOLID_API void slOutPutCntr(tagCounter* c, const wchar_t* path);

// Formats with the Windows wide printf rules ("%s" takes a wide string), keeps at most 255
// characters and writes them to the debug output (standard error).
CUTSOLID_API void slOutputDebugString(const wchar_t* format, ...);
CUTSOLID_API double slRoundNum(double x, int n);

// ---------------------------------------------------------------------------------------------------------
// Item tokenizer and keyword lookup

constexpr int SL_ITEM_COUNT = 128;  // items per line
constexpr int SL_ITEM_LENGTH = 260; // characters per item, terminator included
constexpr int SL_COMMENT_LENGTH = 256;

// One item of a split line; arrays of SL_ITEM_COUNT are filled by the item functions.
using tagSLitem = wchar_t[SL_ITEM_LENGTH];
using tagSLNcitem = wchar_t[SL_ITEM_LENGTH];

// Result of the item functions when a word is longer than an item holds (the items are cleared).
constexpr int SL_ITEM_TOO_LONG = -1;

// One row of a caller-owned keyword table, ended by a row whose keyword is null.
struct tagSLdeflang {
    const wchar_t* keyword;
    int32_t code;
    const void* userData; // the caller's own; never read by the lookups
    uint32_t userFlags;
};

CUTSOLID_API int slGetItem(wchar_t* line, tagSLitem* items, wchar_t comment);
CUTSOLID_API long slNcGetItem(wchar_t* line, tagSLNcitem* items, wchar_t comment);
CUTSOLID_API int slGetItem2(wchar_t* line, tagSLitem* items, wchar_t comment, wchar_t* commentText);
CUTSOLID_API int slGetItem3(const wchar_t* line, tagSLitem* items, const wchar_t* separators);
CUTSOLID_API int slGetItemExt(wchar_t* line, tagSLitem* items, wchar_t endChar);
CUTSOLID_API wchar_t* slChrnscn(const wchar_t* text, const wchar_t* separators);
CUTSOLID_API wchar_t* slNcChrnscn(const wchar_t* text, const wchar_t* separators);
// Copies one item into dest (an item of SL_ITEM_LENGTH characters). A word that does not fit leaves
// dest empty and ends the scan (null), like the end of the source.
CUTSOLID_API wchar_t* slChrscncpy(const wchar_t* source, const wchar_t* separators, wchar_t* dest);
CUTSOLID_API wchar_t* slNcChrscncpy(const wchar_t* source, const wchar_t* separators, wchar_t* dest);
CUTSOLID_API double slAtod(const wchar_t* text);
CUTSOLID_API double slAtod2(const wchar_t* text, double* first);
CUTSOLID_API long slWhichWord(const tagSLdeflang* table, const wchar_t* word);
CUTSOLID_API const wchar_t* slWhichWord2(const tagSLdeflang* table, long code);

// ---------------------------------------------------------------------------------------------------------
// File-name, date and locale utilities (0 success, -1 failure)

constexpr int SL_PATH_LENGTH = 260;

CUTSOLID_API long slChangeFileExtent(const wchar_t* path, wchar_t* result, const wchar_t* extension);
CUTSOLID_API long slChangeFileName(const wchar_t* path, wchar_t* result, unsigned long long capacity,
                                   const wchar_t* name);
CUTSOLID_API long slGetFileName(const wchar_t* path, wchar_t* folder, unsigned long long folderCapacity,
                                wchar_t* name, unsigned long long nameCapacity);
CUTSOLID_API long slGetExtentName(const wchar_t* path, wchar_t* result, unsigned long long capacity);
CUTSOLID_API long slMakePathForWrite(wchar_t* result, unsigned long long capacity, const wchar_t* path);
CUTSOLID_API long slGetDate(wchar_t* result, unsigned long long capacity);
CUTSOLID_API long slGetDateIges(wchar_t* result, unsigned long long capacity);
CUTSOLID_API long slGetDateToday(wchar_t* result, unsigned long long capacity);
CUTSOLID_API long slGetDateTodaySec(wchar_t* result, unsigned long long capacity);
CUTSOLID_API long slGetDateTodaySecEx(wchar_t* result, unsigned long long capacity);
CUTSOLID_API void slSetLocale();

using SLprogressFunc = void (*)(int, int);
CUTSOLID_API void slInitProcess(int* abortFlag, SLprogressFunc progress);
