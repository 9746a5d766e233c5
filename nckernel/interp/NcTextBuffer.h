#pragma once

// The interpreter's program text buffer: one wide-character array holding the loaded program and,
// behind it, the appended macro libraries. Every position into it is kept as an offset from the
// buffer start (never as a pointer), so that growing the array cannot leave a position dangling.

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int64_t kNoTextPos = -1; // an unset position

// One appended macro library (a "text region").
struct NcTextRegion {
    int64_t start = kNoTextPos; // first character of its header line, unset when not loaded
    int64_t end = kNoTextPos;   // position after its final line feed
    uint16_t show = 1;          // 1 "SHOW", 0 "HIDE"
};

struct NcTextBuffer {
    std::vector<wchar_t> text; // size() is the capacity in characters; text[0] is the NUL guard

    int64_t mainEnd = kNoTextPos; // end of the main program = start of the macro-library area
    int64_t textEnd = 0;          // the terminating NUL of everything held

    // Cursor group.
    int64_t cursor = 1;
    int64_t scanPos = 1;
    int64_t blockStart = 1;
    int64_t blockEnd = 1;
    int64_t firstBlock = 1;
    int64_t wordStart = 1;
    int64_t wordEnd = 1;
    int64_t foundBlockStart = 1;
    int64_t foundBlockEnd = 1;
    int64_t execBlockStart = 1;
    int64_t execBlockEnd = 1;
    int64_t currentBlockPos = 1; // text position of the block being interpreted
    int64_t callReturnMark = -1; // start of the block a call returns after
    uint16_t rememberedColumn = 0;
    wchar_t rememberedLetter = 0;
    uint16_t rememberedOffset = 0;

    int32_t textGeneration = -2; // -2: no text / loading
    int32_t generationCounter = 0;
    int32_t indexGeneration = -3; // text generation the program index was built for
    uint16_t macroLibsAppended = 0;
    bool maclibSeparator = false; // a line feed was put between the program and the libraries
    uint16_t modified = 0;
    int64_t cursorMoves = 0; // counts SetTextCursor, so a run can tell whether a block moved execution

    std::vector<std::wstring> maclibPaths; // one per MACLIB line, SHOW libraries first
    std::vector<NcTextRegion> regions;     // parallel to maclibPaths

    wchar_t* Data() { return text.data(); }
    const wchar_t* Data() const { return text.data(); }
    int64_t Capacity() const { return static_cast<int64_t>(text.size()); }
    wchar_t At(int64_t pos) const { return pos >= 0 && pos < Capacity() ? text[pos] : L'\0'; }
};

// The kernel's one buffer. The kernel's state lock serialises every access.
NcTextBuffer& GetNcTextBuffer();

// Block-end characters: line feed and the three run-time end marks.
inline bool IsBlockEnd(wchar_t c) {
    return c == 0x0A || c == 0x01 || c == 0x02 || c == 0x03;
}

// Allocates the buffer (64 characters per configured line), resets its cursors and loads the empty
// program. 0, or -1 when out of memory.
long AllocNcTextBuffer();
// Number of lines the buffer is sized for at allocation.
void SetNcTextBufferLines(long lines);

// A MACLIB line of the machine definition: SHOW libraries are kept in front of HIDE libraries.
void AddMacroLibrary(const std::wstring& path, bool show);
void ClearMacroLibraries();
// Forgets where the libraries were appended (their show flags stay).
void ResetMacroLibraryRanges();

// Grows the array to count characters (never shrinks). 0, or -1 when the allocation fails.
long GrowTextBuffer(int64_t count);

// Makes room for count more characters behind the text end (the terminating NUL included).
bool EnsureTextRoom(int64_t count);

// Inserts count characters at pos (pos <= main-text end); moves the ends, the regions and the cursors
// behind the insertion point, recomputes the block bounds, counts the edit. false when pos is outside
// the main text or memory runs out (nothing changed then).
bool InsertNcTextChars(int64_t pos, const wchar_t* chars, int64_t count);

// Removes the characters in [first, last). -1 and nothing changed when the range is empty or reaches
// past the main-text end, else 0.
long DeleteNcTextChars(int64_t first, int64_t last);

// The last position of program text that the line store indexes.
int64_t GetIndexedTextEnd();

// Puts plain line feeds back over the run-time end marks of the main text and returns their
// positions; the break marks among them are kept in GetBreakMarkPositions for RestoreBreakMarks.
std::vector<int64_t> RestoreBlockSeparators();

// Text cursor.
void FindBlockBounds(); // from scanPos: foundBlockStart / foundBlockEnd
void SetTextCursor(int64_t pos);
void ResetTextCursor();
