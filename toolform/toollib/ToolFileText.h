// Text pieces shared by the readers and writers of the tool, attachment and library files.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cutsolid/slutil.h"

class CQxFile;
struct tagToolDefLang;
struct tagToolMagazine;

// Index of the first row with the code in a keyword table, or -1.
long FindDefLangCode(const tagToolDefLang* table, long code);

namespace toollib {

// Longest line and item that the files may hold; longer ones are refused, never cut.
inline constexpr size_t kMaxLineChars = 2559;
inline constexpr size_t kMaxItemChars = 259;

// The integer at the start of the text as the Windows runtime reads it: blanks, a sign, digits;
// no number reads as 0 and values beyond 32 bits saturate.
int32_t ReadLong(const wchar_t* text);
// The real at the start of the text, locale-free; no number reads as 0. `finite` is cleared for a
// value that does not fit a double (1e999) and for inf or nan.
double ReadDouble(const wchar_t* text, bool* finite = nullptr);
// True when no item holds a number that is not finite (checked after one leading letter, '/' or '>').
bool ItemsFinite(tagSLitem* items, int count);

// Row of the word in a keyword table, or -1.
long FindWord(const tagToolDefLang* table, const wchar_t* word);

// Splits a file into lines; lines that are too long, hold NUL or text that is no CP932 are flagged.
class LineReader {
public:
    explicit LineReader(CQxFile& file);
    // False at the end of the file. `refused` is set when the line must not be used; the line then
    // holds at most its first kMaxLineChars characters.
    bool Next(std::wstring& line, bool& refused);

private:
    bool Fill();
    CQxFile& m_file;
    std::unique_ptr<wchar_t[]> m_block;
    size_t m_size = 0;
    size_t m_pos = 0;
    bool m_end = false;
};

// A per-thread item array for line readers that run one line at a time (never held across calls
// into another reader).
tagSLitem* ScratchItems();

// Splits one line with '#' as comment character; -1 for a line with an item that is too long.
// The items are a reused array of SL_ITEM_COUNT.
int SplitLine(std::wstring& line, tagSLitem* items, wchar_t* comment);

// Reads one holder line (item 0 starts with '/') into the magazine: 0, -1151, -1156 or -1162 (an
// existing ID while appending). A refused line leaves every holder as it was.
long ReadHolderLine(tagToolMagazine* magazine, bool append, tagSLitem* items, int count,
                    const wchar_t* comment);

// Writes the whole text through CQxFile: 0; -1004 when the target is read-only, a folder or in a
// missing folder; -1005 when it cannot be opened although writable, or the write fails (the target
// then keeps its former bytes).
long WriteTextFile(const wchar_t* path, const std::wstring& text);

// Appends formatted wide text (Windows format rules) to the text a writer builds; the writer puts
// the whole text through CQxFile when it closes, so a failed write leaves the former file.
void WriteLibraryText(std::wstring& out, const wchar_t* format, ...);

} // namespace toollib
