#pragma once

// WHILE [condition] DO n, DO n and END n: the loop statements the macro languages share. The
// languages differ in how they evaluate an expression, where their alarms come from and how they
// count a jump back.

#include <cstdint>
#include <functional>
#include <string>

struct MacroExprResult;
struct NcStatementResult;

// Evaluates count characters at p; false on an error or when nothing was read.
using DoLoopEvaluator = std::function<bool(MacroExprResult& result, const wchar_t* p, int count)>;
// Counts one jump back; false when the run looks endless (it has posted its alarm).
using DoLoopJumpCounter = std::function<bool()>;

// The message places of the loop alarms.
struct DoLoopSites {
    long whileWithoutDo;   // -2517: WHILE without DO in its block
    long badIdentifier;    // -2517: the identifier after DO cannot be evaluated
    long noEnd;            // -2519: no END with the identifier follows
    long badEndIdentifier; // -2518: the identifier after END cannot be evaluated
    long endRefused;       // -2520: END of a loop that is not open
};

// Whether c opens a comment of the block text.
bool OpensComment(wchar_t c);
// The position of the closer of the comment that opens at p[at], or count when the text ends inside
// it. One mark for both ends does not nest.
int CommentEnd(const wchar_t* p, int at, int count);
// The text with each comment replaced by a blank, so that a comment is no item of a statement that
// splits its text at blanks and joins no item it touches.
std::wstring WithoutComments(const wchar_t* p, int count);
// The first position from at on that is neither a blank nor inside a comment (count at the end).
int SkipBlanksAndComments(const wchar_t* p, int at, int count);

inline constexpr int kDoLoopWhile = 111;
inline constexpr int kDoLoopDo = 112;
inline constexpr int kDoLoopEnd = 113;

// The statement of keyword code (kDoLoopWhile, kDoLoopDo or kDoLoopEnd, keywordLength characters)
// at p, count characters long up to the block end: records and opens the loop, or jumps back at
// its END. The result code is 6000 (the rest of the block is skipped); returns p + count.
wchar_t* RunDoLoopStatement(wchar_t* p, int count, int code, int keywordLength, NcStatementResult* result,
                            const DoLoopSites& sites, const DoLoopEvaluator& evaluate,
                            const DoLoopJumpCounter& countJump);
