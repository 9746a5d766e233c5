/*
 * Splits one line of NC text into typed words on demand and searches among them. CNcDataWordParser
 * keeps what it has found so far: the starts passed by the forward walk, the word count and the
 * current word. CNcDataNcWordParser holds such a parser by pointer and remembers the last word and
 * its end for itself. Both need SetTarget before a query has any text to work on.
 */
#pragma once

// Word parsers over one line of NC text. Neither parser copies or owns its target: the caller keeps
// the characters alive while a parser points at them. Positions are character indices from 0.

#include "nckernel/nckernel_export.h"

#include <string>
#include <vector>

class NCKERNEL_API CNcDataWordParser {
public:
    enum NCDATA_WORDTYPE {
        NCDATA_WORD_CHAR = 0,
        NCDATA_WORD_NUMBER = 1,
        NCDATA_WORD_COMMENT = 2,
        NCDATA_WORD_ZEN = 3,
        NCDATA_WORD_SPACE = 4,
        NCDATA_WORD_SYMBOL = 5,
    };
    enum NCDATA_FINDTYPE {
        NCDATA_FIND_WORD = 0,
        NCDATA_FIND_HEAD = 1,
        NCDATA_FIND_TAIL = 2,
        NCDATA_FIND_PART = 3,
    };

    // Declared without values here, so other source files cannot use these characters as case
    // labels or other constant expressions.
    static const wchar_t m_cSharp;
    static const wchar_t m_cDot;
    static const wchar_t m_cSlash;
    static const wchar_t m_cSpace;
    static const wchar_t m_cZenSpace;
    static const wchar_t m_cTab;
    static const wchar_t m_cPlus;
    static const wchar_t m_cMinus;
    static const wchar_t m_cLParen;
    static const wchar_t m_cRParen;
    static const wchar_t m_cUnderscore;

    explicit CNcDataWordParser(long parseType = 0);
    virtual ~CNcDataWordParser();

    void SetTarget(const wchar_t* text, long length);
    // Only stores the value; starts already collected are not split again, so set it before the
    // first word is asked for.
    void SetParseType(long parseType) { m_parseType = parseType; }
    void IgnoreComment(int ignore) { m_ignoreComment = ignore; }
    void SetCommentChar(wchar_t start, wchar_t end);

    // Not const, like the other queries: asking may move the current word and extend m_starts, so
    // even pure readers cannot share one parser between threads without a lock.
    long GetCount();
    int GetWord(long n, long& start, long& length, NCDATA_WORDTYPE* type);
    int GetWord(long n, std::wstring& word);
    long GetWordIndex(long position);
    int IsCharWord(long n);
    int IsNumberWord(long n);
    int IsCommentWord(long n);
    int IsSpaceWord(long n);
    int IsOptionalSkipWord(long n);
    int IsSharp(long position);
    long Find(const std::wstring& text, int findType, long firstWord);

private:
    void Init();
    int GetWordInfo(long n);
    int GetWordType(long position);
    int WordTypeOf(long start, long length);
    long FindWordEnd(long position);
    long FindWordStart(long position);
    long FindWord(const wchar_t* text, long length, int findType, long firstWord);
    bool WordMatches(long n, const wchar_t* text, long length, int findType);
    // The search text comes as a parser of its own, by non-const reference because reading its
    // words changes its state too.
    long FindTextW(CNcDataWordParser& textParser, int findType, long firstWord);
    // Ignoring comments does not mean skipping them: after IgnoreComment(1) this test and the next
    // are false even for '(' and ')', so no character opens or closes a comment.
    bool IsCommentStart(wchar_t c) const { return !m_ignoreComment && c == m_commentStart; }
    bool IsCommentEnd(wchar_t c) const { return !m_ignoreComment && c == m_commentEnd; }

    long m_parseType;
    const wchar_t* m_target = nullptr;
    long m_length = 0;
    wchar_t m_commentStart = L'(';
    wchar_t m_commentEnd = L')';
    int m_ignoreComment = 0;
    // An empty line can have 0 words, so the start value is -1, which no real count can equal.
    long m_wordCount = -1;
    long m_curWord = -1;
    long m_curStart = 0;
    long m_curLength = 0;
    // Starts of the words 0, 1, ... as far as the forward walk has come.
    std::vector<long> m_starts;
};

class NCKERNEL_API CNcDataNcWordParser {
public:
    CNcDataNcWordParser();
    virtual ~CNcDataNcWordParser();
    // A memberwise copy would leave two objects with the same m_parser pointer, hence the class's
    // own copy operations.
    CNcDataNcWordParser(const CNcDataNcWordParser& other);
    CNcDataNcWordParser& operator=(const CNcDataNcWordParser& other);

    void SetTarget(const wchar_t* text, long length, int mode);
    int GetNextWordStartPos(long position, long& next);
    int GetWord(long n, std::wstring& word);
    int GetWordByStrPos(long position, std::wstring& word);

private:
    CNcDataWordParser* m_parser = nullptr;
    const wchar_t* m_target = nullptr;
    long m_length = 0;
    int m_mode = 0;
    long m_lastWord = -1;
    long m_lastWordEnd = -1;
};
