/*
 * Splits a line of NC text into words and searches it for a word or a run of words. A forward scan
 * from index 0 defines the words, so each begins right after the one before it ends. GetWordInfo
 * runs that scan on demand and leaves its answer in m_curWord, m_curStart and m_curLength, which
 * the word queries then read. The second class sits on top and joins these words into units such
 * as G01 or X#100. Both classes keep only a pointer to the text, so it has to stay alive and
 * unchanged while they are used.
 */
#include "nckernel/NcDataWordParser.h"

#include <unicode/uchar.h>

#include <cwchar>

const wchar_t CNcDataWordParser::m_cSharp = L'#';
const wchar_t CNcDataWordParser::m_cDot = L'.';
const wchar_t CNcDataWordParser::m_cSlash = L'/';
const wchar_t CNcDataWordParser::m_cSpace = L' ';
const wchar_t CNcDataWordParser::m_cZenSpace = 0x3000;
const wchar_t CNcDataWordParser::m_cTab = 0x0009;
const wchar_t CNcDataWordParser::m_cPlus = L'+';
const wchar_t CNcDataWordParser::m_cMinus = L'-';
const wchar_t CNcDataWordParser::m_cLParen = L'(';
const wchar_t CNcDataWordParser::m_cRParen = L')';
const wchar_t CNcDataWordParser::m_cUnderscore = L'_';

CNcDataWordParser::CNcDataWordParser(long parseType) : m_parseType(parseType) {}

CNcDataWordParser::~CNcDataWordParser() = default;

// The value -1 stands for "not counted" and "no current word". These fields and the kept starts
// describe one particular text, so all of them have to go when the text changes.
void CNcDataWordParser::Init() {
    m_wordCount = -1;
    m_curWord = -1;
    m_curStart = 0;
    m_curLength = 0;
    m_starts.clear();
}

void CNcDataWordParser::SetTarget(const wchar_t* text, long length) {
    m_target = text;
    m_length = text ? length : 0;
    Init();
}

// Cached words are not dropped here, so the marks have to be set before the first word of a text
// is asked for, as Find does.
void CNcDataWordParser::SetCommentChar(wchar_t start, wchar_t end) {
    m_commentStart = start;
    m_commentEnd = end;
}

// Looks at one character only and knows nothing of comments; callers test the comment marks first.
// The position must lie inside the text.
int CNcDataWordParser::GetWordType(long position) {
    const wchar_t c = m_target[position];
    if (c != L'\t' && c != L'\r' && c != L'\n') {
        const int32_t width = u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_EAST_ASIAN_WIDTH);
        if (width == U_EA_AMBIGUOUS || width == U_EA_FULLWIDTH || width == U_EA_WIDE)
            return c == m_cZenSpace ? NCDATA_WORD_SPACE : NCDATA_WORD_ZEN;
    }
    if (u_isalpha(static_cast<UChar32>(c))) return NCDATA_WORD_CHAR;
    if (c == m_cSpace || c == m_cTab) return NCDATA_WORD_SPACE;
    // Signs and the point are number characters, so "-10.5" is one word, and so is "1-2".
    if ((c >= L'0' && c <= L'9') || c == m_cPlus || c == m_cMinus || c == m_cDot) return NCDATA_WORD_NUMBER;
    // With parse type 0 each leftover character except the underscore is a symbol; with another
    // type it counts as CHAR. "A=B" is thus three words with type 0 and a single word otherwise.
    if (m_parseType == 0 && c != m_cUnderscore) return NCDATA_WORD_SYMBOL;
    return NCDATA_WORD_CHAR;
}

// Returns the index of the word's last character, not one past it, so the next word starts at the
// result plus one.
long CNcDataWordParser::FindWordEnd(long p) {
    if (IsCommentStart(m_target[p])) {
        // Comments nest: in "(A(B)C)D" the depth is 2 at index 2, 1 at index 4 and 0 at index 6,
        // so the word ends at 6.
        int depth = 1;
        for (long q = p + 1; q < m_length; ++q) {
            if (IsCommentStart(m_target[q]))
                ++depth;
            else if (IsCommentEnd(m_target[q]) && --depth == 0)
                return q;
        }
        // A comment that is never closed takes the rest of the text as one word.
        return m_length - 1;
    }
    const int t = GetWordType(p);
    // Symbols do not join, so "==" is two words.
    if (t == NCDATA_WORD_SYMBOL) return p;
    while (p + 1 < m_length && !IsCommentStart(m_target[p + 1]) && GetWordType(p + 1) == t)
        ++p;
    return p;
}

// The backward counterpart of FindWordEnd; an end mark without a partner reaches back to index 0.
long CNcDataWordParser::FindWordStart(long p) {
    if (IsCommentEnd(m_target[p])) {
        int depth = 1;
        for (long q = p - 1; q >= 0; --q) {
            if (IsCommentEnd(m_target[q]))
                ++depth;
            else if (IsCommentStart(m_target[q]) && --depth == 0)
                return q;
        }
        return 0;
    }
    const int t = GetWordType(p);
    if (t == NCDATA_WORD_SYMBOL) return p;
    while (p > 0 && !IsCommentEnd(m_target[p - 1]) && GetWordType(p - 1) == t)
        --p;
    return p;
}

// Makes word n the current one and returns 1. On failure it returns 0 and leaves the current word
// as it was, though starts found on the way are kept.
int CNcDataWordParser::GetWordInfo(long n) {
    if (n < 0 || !m_target || m_length <= 0) return 0;
    if (m_curWord == n) return 1;
    // Words are defined by the forward scan: a backward scan can pair comment marks differently
    // (an unmatched mark looks like a word edge from one side only). The starts the forward walk
    // found are kept, so that an earlier word is found again without walking from the first one:
    // a search that steps back over a long line would otherwise take time growing with its square.
    if (m_starts.empty()) m_starts.push_back(0);
    long word = static_cast<long>(m_starts.size()) - 1;
    // A known word is reached directly through its start; only its length has to be worked out
    // again.
    if (n < word) word = n;
    long start = m_starts[static_cast<size_t>(word)];
    long length = FindWordEnd(start) - start + 1;
    // For n = 3 in "G01 X2" with nothing known yet, the starts go 0, 1, 3, 4, and word 3 is the X
    // at index 4. The loop runs only from the last known word, so m_starts stays in order without
    // duplicates.
    while (word < n) {
        const long next = start + length;
        if (next >= m_length) return 0;
        start = next;
        length = FindWordEnd(next) - next + 1;
        ++word;
        m_starts.push_back(start);
    }
    m_curWord = word;
    m_curStart = start;
    m_curLength = length;
    return 1;
}

int CNcDataWordParser::WordTypeOf(long start, long length) {
    if (IsCommentStart(m_target[start])) return NCDATA_WORD_COMMENT;
    // A point standing alone is no number, while ".5" has length 2 and stays one.
    if (length == 1 && m_target[start] == m_cDot) return NCDATA_WORD_CHAR;
    return GetWordType(start);
}

// Walks the text on its own, so the current word does not move. The count is kept until Init
// clears it; a null text counts as 0.
long CNcDataWordParser::GetCount() {
    if (m_wordCount >= 0) return m_wordCount;
    long count = 0;
    for (long p = 0; m_target && p < m_length; p = FindWordEnd(p) + 1)
        ++count;
    m_wordCount = count;
    return count;
}

// On failure start, length and type are left untouched; type may be null.
int CNcDataWordParser::GetWord(long n, long& start, long& length, NCDATA_WORDTYPE* type) {
    if (!GetWordInfo(n)) return 0;
    start = m_curStart;
    length = m_curLength;
    if (type) *type = static_cast<NCDATA_WORDTYPE>(WordTypeOf(m_curStart, m_curLength));
    return 1;
}

int CNcDataWordParser::GetWord(long n, std::wstring& word) {
    if (!GetWordInfo(n)) return 0;
    word.assign(m_target + m_curStart, static_cast<size_t>(m_curLength));
    return 1;
}

long CNcDataWordParser::GetWordIndex(long position) {
    if (position < 0 || position >= m_length || !m_target) return -1;
    // The walk starts at the current word and goes one word at a time towards the position, so
    // lookups close to each other are cheap. The word found becomes the current one.
    long n = m_curWord < 0 ? 0 : m_curWord;
    if (!GetWordInfo(n)) return -1;
    while (position < m_curStart) {
        if (!GetWordInfo(--n)) return -1;
    }
    while (position >= m_curStart + m_curLength) {
        if (!GetWordInfo(++n)) return -1;
    }
    return n;
}

int CNcDataWordParser::IsCharWord(long n) {
    return GetWordInfo(n) && WordTypeOf(m_curStart, m_curLength) == NCDATA_WORD_CHAR ? 1 : 0;
}

int CNcDataWordParser::IsNumberWord(long n) {
    return GetWordInfo(n) && WordTypeOf(m_curStart, m_curLength) == NCDATA_WORD_NUMBER ? 1 : 0;
}

int CNcDataWordParser::IsCommentWord(long n) {
    return GetWordInfo(n) && WordTypeOf(m_curStart, m_curLength) == NCDATA_WORD_COMMENT ? 1 : 0;
}

int CNcDataWordParser::IsSpaceWord(long n) {
    return GetWordInfo(n) && WordTypeOf(m_curStart, m_curLength) == NCDATA_WORD_SPACE ? 1 : 0;
}

// Returns 2 for a slash followed by a one-digit number from 1 to 9, and 1 for any other lone
// slash: "/2" gives 2, while "/0" and "/12" give 1. Looking at word n + 1 makes it the current
// word if it exists.
int CNcDataWordParser::IsOptionalSkipWord(long n) {
    if (!GetWordInfo(n) || m_curLength != 1 || m_target[m_curStart] != m_cSlash) return 0;
    if (GetWordInfo(n + 1) && m_curLength == 1 && m_target[m_curStart] >= L'1' &&
        m_target[m_curStart] <= L'9')
        return 2;
    return 1;
}

int CNcDataWordParser::IsSharp(long position) {
    return m_target && position >= 0 && position < m_length && m_target[position] == m_cSharp ? 1 : 0;
}

// The length test comes first so that the tail comparison cannot start before the word. With k = 0
// a head or tail search matches any existing word, and a whole-word search matches none.
bool CNcDataWordParser::WordMatches(long n, const wchar_t* text, long k, int findType) {
    if (!GetWordInfo(n)) return false;
    const wchar_t* w = m_target + m_curStart;
    const long len = m_curLength;
    switch (findType) {
    case NCDATA_FIND_WORD:
        return len == k && std::wcsncmp(w, text, static_cast<size_t>(k)) == 0;
    case NCDATA_FIND_HEAD:
        return len >= k && std::wcsncmp(w, text, static_cast<size_t>(k)) == 0;
    case NCDATA_FIND_TAIL:
        return len >= k && std::wcsncmp(w + len - k, text, static_cast<size_t>(k)) == 0;
    default:
        return false;
    }
}

long CNcDataWordParser::FindWord(const wchar_t* text, long k, int findType, long firstWord) {
    // An unknown type could not match any word, so the line is not walked for it.
    if (findType != NCDATA_FIND_WORD && findType != NCDATA_FIND_HEAD && findType != NCDATA_FIND_TAIL) return -1;
    for (long n = firstWord; GetWordInfo(n); ++n) {
        if (WordMatches(n, text, k, findType)) return n;
    }
    return -1;
}

// Needs a search text of at least two words; Find sends shorter ones to FindWord.
long CNcDataWordParser::FindTextW(CNcDataWordParser& tp, int findType, long firstWord) {
    const long m = tp.GetCount();
    std::wstring first;
    std::wstring last;
    tp.GetWord(0, first);
    tp.GetWord(m - 1, last);
    // Only the outer ends of the search text may be partial: a tail search loosens the first word,
    // a head search the last. A head search for "G01 X1" therefore finds "G01 X12", because G, 01,
    // the space and X are equal and 12 begins with 1.
    const int firstType =
        (findType == NCDATA_FIND_WORD || findType == NCDATA_FIND_HEAD) ? NCDATA_FIND_WORD : NCDATA_FIND_TAIL;
    const int lastType =
        (findType == NCDATA_FIND_WORD || findType == NCDATA_FIND_TAIL) ? NCDATA_FIND_WORD : NCDATA_FIND_HEAD;
    for (long n = firstWord;;) {
        const long f = FindWord(first.c_str(), static_cast<long>(first.size()), firstType, n);
        if (f < 0) return -1;
        bool ok = true;
        for (long i = 1; ok && i < m - 1; ++i) {
            std::wstring mid;
            std::wstring here;
            tp.GetWord(i, mid);
            ok = GetWord(f + i, here) && here == mid;
        }
        // Only the word right after the middle ones can end the match: searching on from there
        // would walk the rest of the line for every candidate.
        ok = ok && WordMatches(f + m - 1, last.c_str(), static_cast<long>(last.size()), lastType);
        if (ok) return f;
        n = f + 1;
    }
}

long CNcDataWordParser::Find(const std::wstring& text, int findType, long firstWord) {
    // The search text is split with the same parse type and marks as the line; otherwise its words
    // could not be compared with the line's words.
    CNcDataWordParser tp(m_parseType);
    tp.SetCommentChar(m_commentStart, m_commentEnd);
    tp.IgnoreComment(m_ignoreComment);
    tp.SetTarget(text.c_str(), static_cast<long>(text.size()));
    const long k = static_cast<long>(text.size());
    if (tp.GetCount() < 2) return FindWord(text.c_str(), k, findType, firstWord);
    if (!m_ignoreComment && k > 0) {
        bool onePiece = false;
        if (text[0] == m_commentStart) {
            int depth = 0;
            bool closed = false;
            for (long i = 0; i < k && !closed; ++i) {
                if (text[i] == m_commentStart)
                    ++depth;
                else if (text[i] == m_commentEnd && --depth == 0)
                    closed = true;
            }
            onePiece = !closed;
        }
        // An end mark without its start means the text is the tail of a comment. "DIA 5)" splits
        // into several words, yet in a line "(DIA 5)" is a single word, so only a comparison of
        // the undivided text can match it.
        if (!onePiece && text[k - 1] == m_commentEnd) {
            int depth = 1;
            bool matched = false;
            for (long i = k - 2; i >= 1 && !matched; --i) {
                if (text[i] == m_commentEnd)
                    ++depth;
                else if (text[i] == m_commentStart && --depth == 0)
                    matched = true;
            }
            onePiece = !matched;
        }
        if (onePiece) return FindWord(text.c_str(), k, findType, firstWord);
    }
    return FindTextW(tp, findType, firstWord);
}

CNcDataNcWordParser::CNcDataNcWordParser() = default;

CNcDataNcWordParser::~CNcDataNcWordParser() {
    delete m_parser;
}

CNcDataNcWordParser::CNcDataNcWordParser(const CNcDataNcWordParser& other) {
    *this = other;
}

CNcDataNcWordParser& CNcDataNcWordParser::operator=(const CNcDataNcWordParser& other) {
    if (this == &other) return *this;
    // The copy gets its own word parser over the same text: each parser owns and deletes its own.
    delete m_parser;
    m_parser = nullptr;
    m_target = other.m_target;
    m_length = other.m_length;
    m_mode = other.m_mode;
    if (other.m_parser) {
        m_parser = new CNcDataWordParser(0);
        m_parser->SetTarget(m_target, m_length);
        m_parser->IgnoreComment(m_mode);
    }
    // The remembered position stays valid in the copy because both objects read the same text.
    m_lastWord = other.m_lastWord;
    m_lastWordEnd = other.m_lastWordEnd;
    return *this;
}

void CNcDataNcWordParser::SetTarget(const wchar_t* text, long length, int mode) {
    m_target = text;
    m_length = text ? length : 0;
    m_mode = mode;
    // Parse type 0 keeps '#' as a word of its own, which GetNextWordStartPos relies on.
    if (!m_parser) m_parser = new CNcDataWordParser(0);
    m_parser->SetTarget(m_target, m_length);
    m_parser->IgnoreComment(mode);
    m_lastWord = -1;
    m_lastWordEnd = -1;
}

// Sets next to the index just past the unit that contains the position. A letter word takes a
// following number or '#', and a '#' takes a following number: "G01X2" from 0 gives 3, and "X#100"
// gives 5.
int CNcDataNcWordParser::GetNextWordStartPos(long position, long& next) {
    if (!m_parser || position < 0 || position >= m_length) return 0;
    long w = m_parser->GetWordIndex(position);
    if (w < 0) return 0;
    long start = 0;
    long length = 0;
    CNcDataWordParser::NCDATA_WORDTYPE t;
    m_parser->GetWord(w, start, length, &t);
    bool curSharp = m_target[start] == L'#';
    long end = start + length;
    long idx = w + 1;
    while (end < m_length) {
        long vs = 0;
        long vl = 0;
        CNcDataWordParser::NCDATA_WORDTYPE vt;
        if (!m_parser->GetWord(idx, vs, vl, &vt)) break;
        const bool vSharp = m_target[vs] == L'#';
        if (t == CNcDataWordParser::NCDATA_WORD_CHAR) {
            // A word that does not fit leaves end where it is. The loop still moves on to it, and
            // the next pass stops unless that word is a letter word or a '#'.
            if (vSharp || vt == CNcDataWordParser::NCDATA_WORD_NUMBER) end = vs + vl;
        } else {
            if (!curSharp) break;
            if (vt == CNcDataWordParser::NCDATA_WORD_NUMBER) end = vs + vl;
        }
        t = vt;
        curSharp = vSharp;
        ++idx;
    }
    next = end;
    return 1;
}

int CNcDataNcWordParser::GetWord(long n, std::wstring& word) {
    if (n < 0) return 0;
    long number = 0;
    long start = 0;
    // Reading units in rising order continues from the last end; any other order walks again from
    // the start of the text.
    if (m_lastWord >= 0 && m_lastWord == n - 1) {
        number = n;
        start = m_lastWordEnd;
    }
    long next = 0;
    while (start < m_length && GetNextWordStartPos(start, next)) {
        if (number == n) {
            word.assign(m_target + start, static_cast<size_t>(next - start));
            m_lastWord = n;
            m_lastWordEnd = next;
            return 1;
        }
        start = next;
        ++number;
    }
    return 0;
}

// The result begins at the position itself, even inside a word: position 1 in "G01" gives "01".
int CNcDataNcWordParser::GetWordByStrPos(long position, std::wstring& word) {
    long next = 0;
    if (!GetNextWordStartPos(position, next)) return 0;
    word.assign(m_target + position, static_cast<size_t>(next - position));
    return 1;
}
