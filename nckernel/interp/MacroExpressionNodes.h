#pragma once

// Internal node list of the macro expression engine.

#include "nckernel/interp/MacroExpression.h"

#include <cstdint>

namespace macroexpr {

inline constexpr int kNodeCount = 255;
inline constexpr int kCopyChars = 256;

enum NodeKind : int16_t {
    kOperand = 79,
    kAdditive = 65,
    kMultiplicative = 77,
    kRelational = 82,
    kBracket = 80,
    kDelimiter = 68,
    kEnd = 69,
    kHead = 66,
    kBracketStart = 98,
    kInline = 1, // the opening bracket of an in-line argument list; skipped by the parser
};

enum OperandSub : int16_t { kNumber = 1, kName = 2 };

struct MacroExprNode {
    int next = -1;
    int child = -1;
    int16_t kind = 0;
    int16_t subcode = 0;
    int32_t variableNumber = -1;
    int32_t tokenLength = 0;
    double value = 0.0;
    int textOffset = -1; // token text in the copy buffer
    int32_t position = 0;
    int16_t integerFlag = 0;
    int16_t valueState = 0;
    int16_t form = -1; // ATAN nodes: index into the form table
};

// The engine's state, rebuilt by every evaluation.
struct Engine {
    MacroExprNode nodes[kNodeCount];
    int used = 0;
    wchar_t copy[kCopyChars] = {};
    int copyUsed = 0;
    int operationCount = 0;
    int lastVariable = -1;
    int atanForms[10] = {};
    int atanFormCount = 0;
    double roundingUnit = 0.0;
    int context = 0;
    bool overflow = false; // node list or copy buffer full
    int tail = 0;          // the last node appended to the list
};

Engine& GetEngine();
int NewNode(int16_t kind, int16_t subcode);

// Classifies a finished token (its text in the copy buffer): a number, a variable read now, an
// indirect "#", an operator or function word, or in the named-variable mode a variable by name. The
// node's kind, or 0 when the token is no known word and the expression ends in front of it.
int16_t ClassifyExpressionToken(MacroExprNode& node);
// True when the list's last node is an operand or a closing bracket.
bool FollowsOperand();
// From the comment opener at position: the position of the closer that ends the comment (openers
// nest), or where the scan stopped (the end of the block or of the text).
int SkipCommentText(int position, const wchar_t* text, int count);
void ReadVariable(vardats& record, long number, const wchar_t* name);

// Resolves the brackets of the node list that starts at head (its ATAN forms first), innermost
// first, then evaluates the top level. 0 or the error code.
int EvaluateMacroExpression(MacroExprResult& result, int head);

// Reduces the list that starts at first (its end node included); 0 or the error code.
int ReduceExpressionList(int first, MacroExprResult& result);
// A relational word between two reduced sides.
bool ApplyRelationalOperator(int code, const MacroExprResult& left, const MacroExprResult& right,
                             MacroExprResult& out);

} // namespace macroexpr
