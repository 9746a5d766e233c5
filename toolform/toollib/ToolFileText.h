// Text pieces shared by the readers and writers of the tool, attachment and library files.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "cutsolid/slutil.h"

class CQxFile;
struct tagHolderList;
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

// Lookup and insert positions of a magazine's holder chains for the length of one load, so a file
// of many holder lines loads in n log n. It must see every change made to the chains while it
// lives; only ReadHolderLine changes them during a load.
class HolderIndex {
public:
    explicit HolderIndex(tagToolMagazine* magazine);

    // First holder of the ID chain with this ID, as qxlGetHolderList finds it.
    tagHolderList* Find(int32_t id) const;
    // First master holder with this name, as qxlGetMasterHolder finds it.
    tagHolderList* FindMaster(const wchar_t* name) const;
    // Links a holder whose ID is not in the chain in front of the first holder with a greater ID
    // (at the end when there is none), the place a walk from the head would give even in a chain
    // that is not sorted.
    void InsertSorted(tagHolderList* holder);
    // Puts a master holder at the head of the master chain.
    void PushMaster(tagHolderList* holder);

private:
    tagToolMagazine* m_mag;
    std::unordered_map<int32_t, tagHolderList*> m_byId;
    std::unordered_map<std::wstring, tagHolderList*> m_byName;
    // Holders whose ID is greater than every ID before them (strictly rising along the chain), with
    // the link that points at each: the first holder with an ID above x is the first of these above x.
    std::map<int32_t, tagHolderList**> m_records;
    tagHolderList** m_tail;
};

// Reads one holder line (item 0 starts with '/') into the magazine: 0, -1151, -1156 or -1162 (an
// existing ID while appending). A refused line leaves every holder as it was.
long ReadHolderLine(tagToolMagazine* magazine, HolderIndex& index, bool append, tagSLitem* items,
                    int count, const wchar_t* comment);

// Writes the whole text through CQxFile: 0; -1004 when the target is read-only, a folder or in a
// missing folder; -1005 when it cannot be opened although writable, the text holds a character
// that code page 932 has no code for, or the write fails (the target then keeps its former bytes).
long WriteTextFile(const wchar_t* path, const std::wstring& text);

// Appends formatted wide text (Windows format rules) to the text a writer builds; the writer puts
// the whole text through CQxFile when it closes, so a failed write leaves the former file.
void WriteLibraryText(std::wstring& out, const wchar_t* format, ...);

} // namespace toollib
