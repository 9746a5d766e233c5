#pragma once

// Message texts an outside caller installs, trace lines, the kernel's stdio file opener and text
// helpers of the dialects.

#include "nckernel/NcMessage.h"
#include "nckernel/nckernel_export.h"

#include <cstdint>
#include <cstdio>

// Installs the message text table (kept by pointer) and resets the search.
extern "C" NCKERNEL_API void Language_error(const mlxConstLanguageTag* table, long count);
// The text of the message number, or null.
const wchar_t* FindMessageTextByNumber(long number);
// The kernel's stop forgets every text table the host installed (they are the host's and may go with
// it) and the definitions' levels: a later start shows only the texts installed for it.
void ReleaseMessageTexts();

// Posts the current block as a trace line, indented by the macro call nesting level.
void TraceCurrentBlock();

// Opens with the kernel's flags (1 write, 2 read-write, 8 append, else read; 0x4000 text, 0x8000 binary).
// 0, or -5 with the path as message word and origin 351/1.
long OpenStdioFile(std::FILE** stream, const wchar_t* path, int flags);
// The mode text OpenStdioFile uses for the flags.
const char* StdioModeText(int flags);

struct DateTimeValue {
    int32_t kind = 0; // 0 date, 1 time
    int16_t defined = 0;
    double value = 0.0;
};
void GetDateTimeValue(DateTimeValue& record);

struct WordListEntry {
    const wchar_t* name;
    int32_t length;
    int16_t code;
};
// 0 for an empty text, the code of the first entry matching the start of text, else 1.
int FindWordInList(const WordListEntry* table, const wchar_t* text);
// Copies up to 8 characters until NUL, tab, CR, blank, "(", ",", "=" or "["; the count.
int ReadShortName(const wchar_t* text, wchar_t* out);
