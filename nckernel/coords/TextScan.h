#pragma once

// Character classes of program text, the word around the text cursor, and the file name of a path.

#include <cstddef>

enum NcCharClass : int {
    kCharAddress = 10, // A-Z and % * # $ & ; : / , ^ "
    kCharNumber = 11,  // 0-9 . - +
    kCharLineEnd = 12, // line feed and the end marks 1, 2, 3
    kCharOther = 13,
    kCharBlank = 14, // space, tab, carriage return
};

void BuildCharClassTable();
// Class of a 16-bit character code; 13 for codes above 255.
int CharClassOf(unsigned int code);

// Sets the buffer's word bounds around the text cursor within the current line.
void FindWordBounds();

// Writes the file name (stem and extension) of path into buffer (at most capacity characters with
// the terminator) and returns where that name begins in path: after the last separator, or one past
// the end when path names an existing folder or ends in a separator (the buffer is then empty).
const wchar_t* PathFileName(wchar_t* buffer, size_t capacity, const wchar_t* path);
