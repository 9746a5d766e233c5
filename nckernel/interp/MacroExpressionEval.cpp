// Bracket resolution and the shift-reduce parser of the macro expression engine.

#include "common/QxFormat.h"

#include "nckernel/interp/MacroExpression.h"
#include "nckernel/interp/MacroExpressionNodes.h"
#include "nckernel/nctext/NcMessageList.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace macroexpr {
int TokenizeMacroExpression(const wchar_t* text, int count);

namespace {

// Values this close count as equal, so that rounding does not decide a comparison: 0.1 + 0.2 and
// 0.3 differ by about 5.6e-17 and compare as equal.
constexpr double kTolerance = 1e-10;

MacroExprNode& N(int i) {
    return GetEngine().nodes[i];
}

bool IsOpen(int i) {
    return i >= 0 && N(i).kind == kBracket && N(i).subcode == 1;
}
bool IsClose(int i) {
    return i >= 0 && N(i).kind == kBracket && N(i).subcode == 2;
}
void Post(long code, long place, long index) {
    PostNcMessage(code, 0, place | index << 24, 0);
}

// The closing bracket that matches the opening one at open; -1 when none.
int MatchingClose(int open) {
    // Works on the flat list only. Once BuildBracketTree has run, brackets have other kinds and no
    // match would be found.
    int depth = 0;
    for (int i = open; i >= 0; i = N(i).next) {
        if (IsOpen(i)) ++depth;
        if (IsClose(i) && --depth == 0) return i;
    }
    return -1;
}

// Returns the slot in the engine's table, not the form; the function's node stores that index.
int RecordForm(int form) {
    Engine& e = GetEngine();
    if (e.atanFormCount >= 10) {
        for (int& f : e.atanForms)
            f = -1;
        e.atanFormCount = 0;
    }
    e.atanForms[e.atanFormCount] = form;
    return e.atanFormCount++;
}

// First pass: the argument forms of the ATAN functions; ATAN[a,b] becomes ATAN[a]/[b].
bool RecordAtanForms(int head) {
    // Needs the flat list, so it runs before the bracket tree is built. In ATAN[3,4] the comma
    // node itself becomes the closing bracket, a divide and an opening bracket are inserted behind
    // it, and the original bracket closes the 4. The check below then sees "]/[" and records form
    // 2; ATAN[3] records 1.
    for (int i = N(head).next; i >= 0; i = N(i).next) {
        if (N(i).kind != kOperand) continue;
        const int code = N(i).subcode;
        if (code == 6) {
            const int open = N(i).next;
            int form = -1;
            if (IsOpen(open)) {
                int depth = 0;
                for (int j = open; j >= 0; j = N(j).next) {
                    if (IsOpen(j)) ++depth;
                    if (IsClose(j) && --depth == 0) break;
                    if (depth == 1 && N(j).kind == kDelimiter && N(j).subcode == 2) {
                        const int divide = NewNode(kMultiplicative, 2);
                        const int reopen = NewNode(kBracket, 1);
                        if (divide < 0 || reopen < 0) return false;
                        N(j).kind = kBracket; // the comma closes the first argument
                        N(j).subcode = 2;
                        // The new bracket must take over the rest of the list before the comma's
                        // link is changed, or the second argument would be lost.
                        N(reopen).next = N(j).next;
                        N(divide).next = reopen;
                        N(j).next = divide;
                        break;
                    }
                }
                const int close = MatchingClose(open);
                const int after = close >= 0 ? N(close).next : -1;
                if (close >= 0) {
                    form = after >= 0 && N(after).kind == kMultiplicative && N(after).subcode == 2 &&
                                   IsOpen(N(after).next)
                               ? 2
                               : 1;
                }
            }
            N(i).form = static_cast<int16_t>(RecordForm(form));
        } else if (code == 24 || code == 25) {
            int form = 5;
            if (code == 25) {
                const int close = MatchingClose(N(i).next);
                const int after = close >= 0 ? N(close).next : -1;
                bool divided = false;
                for (int j = N(i).next; j >= 0 && j != close; j = N(j).next)
                    divided |= N(j).kind == kMultiplicative && N(j).subcode == 2;
                // Forms 3 and 4 require the function's bracket to be the last thing in its list or
                // enclosing bracket. A division anywhere inside it selects 4; anything following
                // it gives -1.
                form = close >= 0 && (after < 0 || N(after).kind == kEnd || IsClose(after))
                           ? (divided ? 4 : 3)
                           : -1;
            }
            N(i).form = static_cast<int16_t>(RecordForm(form));
            if (IsOpen(N(i).next)) N(N(i).next).kind = kInline; // its contents stay in this list
        }
    }
    return true;
}

// Second pass: opening brackets become bracket starts over their contents.
int BuildBracketTree(int head) {
    // Holds the brackets still open; each one is a node, so the array cannot overflow. For
    // "[1+2]*3" the opening bracket gets the 1 as child and * as next, and the closing one becomes
    // the end node of the inner list, leaving two separate lists.
    int stack[kNodeCount];
    int depth = 0;
    bool inlineOpen = false;
    for (int i = N(head).next; i >= 0;) {
        MacroExprNode& n = N(i);
        if (n.kind == kInline) {
            inlineOpen = true;
            i = n.next;
            continue;
        }
        if (IsClose(i) && inlineOpen && depth == 0) { // the in-line list ends the current list
            n.kind = kEnd;
            n.next = -1;
            break;
        }
        if (IsOpen(i)) {
            n.kind = kBracketStart;
            n.child = n.next;
            stack[depth++] = i;
            i = n.next;
            continue;
        }
        if (IsClose(i)) {
            // A closing bracket without an opening one is reported with index 1, an opening one
            // left over at the end with index 2.
            if (depth == 0) {
                Post(-2502, 148, 1);
                return -1;
            }
            const int open = stack[--depth];
            n.kind = kEnd;
            N(open).next = n.next;
            n.next = -1;
            i = N(open).next;
            continue;
        }
        i = n.next;
    }
    if (depth > 0) {
        Post(-2502, 148, 2);
        return -1;
    }
    return 0;
}

// Turns a bracket start into a plain operand in place. Its next link is kept, so the surrounding
// list stays whole. Clearing the child keeps EvaluateList from entering it again, and clearing the
// variable number keeps "[#1]" from passing for a bare variable.
void ResultFrom(const MacroExprResult& r, MacroExprNode& n) {
    n.kind = kOperand;
    n.subcode = r.kind ? r.kind : static_cast<int16_t>(kNumber);
    n.value = r.value;
    n.integerFlag = r.integerFlag;
    n.valueState = r.valueState;
    n.child = -1;
    n.variableNumber = -1;
}

// Allows one relational operator per bracket level. Inner brackets are already reduced to operands
// by then, so "[1GT0]EQ[2GT1]" is valid, while "1LT2LT3" fails with index 1.
int EvaluateBracketList(int first, MacroExprResult& result) {
    int relational = -1;
    int previous = -1;
    int beforeRelational = -1;
    for (int i = first; i >= 0 && N(i).kind != kEnd; previous = i, i = N(i).next) {
        if (N(i).kind != kRelational) continue;
        if (relational >= 0) {
            Post(-2506, 149, 1);
            return -1;
        }
        relational = i;
        beforeRelational = previous;
    }
    if (relational < 0) return ReduceExpressionList(first, result);
    const int right = N(relational).next;
    if (beforeRelational < 0 || right < 0 || N(right).kind == kEnd) {
        Post(-2506, 149, 2);
        return -1;
    }
    const int code = N(relational).subcode;
    // Cuts the list in front of the operator, so each side is reduced on its own: "1+2GT2" becomes
    // 3 and 2, and the result is 1.
    const int end = NewNode(kEnd, 0);
    if (end < 0) return -1;
    N(beforeRelational).next = end;
    MacroExprResult left, rightResult;
    if (ReduceExpressionList(first, left) != 0 || ReduceExpressionList(right, rightResult) != 0) {
        Post(-2506, 149, 3);
        return -1;
    }
    if (!ApplyRelationalOperator(code, left, rightResult, result)) {
        Post(-2506, 149, 4);
        return -1;
    }
    return 0;
}

// Evaluates every bracket of the list, innermost first, then the list itself.
int EvaluateList(int first, MacroExprResult& result) {
    for (int i = first; i >= 0; i = N(i).next) {
        if (N(i).kind != kBracketStart || N(i).child < 0) continue;
        MacroExprResult inner;
        const int error = EvaluateList(N(i).child, inner);
        // An error from an inner bracket is passed up as it is; the level where it arose has
        // already posted the message, so it appears once.
        if (error != 0) return error;
        ResultFrom(inner, N(i));
    }
    const int error = EvaluateBracketList(first, result);
    if (error != 0) {
        wchar_t word[64];
        FormatWideString(word, 64, L"DetailCode.%ld", static_cast<long>(error));
        SetMessageWordText(word);
        Post(-2506, 148, 0);
    }
    return error;
}

} // namespace

// The order is fixed: the ATAN pass needs flat brackets, and the evaluation needs the tree. Nodes
// are changed on the way, so a list can be evaluated only once.
int EvaluateMacroExpression(MacroExprResult& result, int head) {
    if (!RecordAtanForms(head) || BuildBracketTree(head) != 0) return -1;
    return EvaluateList(N(head).next, result);
}

// EQ and NE also compare the value states: a variable with state 0 is not EQ to the number 0,
// whose state is 1, but two operands with state 0 are equal whatever their values. The other four
// look at the values alone, so that same variable, holding 0, is still GE 0. The codes are the
// subcodes of the relational word table; an unknown one returns false and leaves out untouched.
bool ApplyRelationalOperator(int code, const MacroExprResult& l, const MacroExprResult& r,
                             MacroExprResult& out) {
    const int a = l.valueState;
    const int b = r.valueState;
    const double d = std::fabs(l.value - r.value);
    const bool equal = d <= kTolerance;
    bool truth = false;
    switch (code) {
    case 0:
        truth = a != 0 ? (b == a && d < kTolerance) : b == 0;
        break;
    case 1:
        truth = (a != 0 && b == a) ? d > kTolerance : (a != 0 || b != 0);
        break;
    case 2:
        truth = !equal && l.value > r.value;
        break;
    case 3:
        truth = !equal && l.value < r.value;
        break;
    case 4:
        truth = equal || l.value > r.value;
        break;
    case 5:
        truth = equal || l.value < r.value;
        break;
    default:
        return false;
    }
    out = MacroExprResult{};
    out.kind = 1;
    out.value = truth ? 1.0 : 0.0;
    out.valueState = 1;
    out.integerFlag = 1;
    out.complete = 1;
    ++GetEngine().operationCount;
    return true;
}

} // namespace macroexpr

using namespace macroexpr;

void EvaluateExpressionText(MacroExprResult& result, const wchar_t* text, int count, double roundingUnit,
                            int context) {
    result = MacroExprResult{};
    Engine& e = GetEngine();
    e.used = 0;
    e.tail = 0;
    e.copyUsed = 0;
    e.operationCount = 0;
    e.lastVariable = -1;
    for (int& f : e.atanForms)
        f = -1;
    e.atanFormCount = 0;
    e.roundingUnit = roundingUnit;
    e.context = context;
    e.overflow = false;
    const MacroExpressionDialect& d = GetMacroExpressionDialect();
    // Empty text is not an error: the result keeps error 0 and kind 0, so a caller has to look at
    // kind to tell it from a computed zero.
    if (!text || count <= 0 || (d.mode != 0 && d.mode != 1)) return;

    const int endPosition = TokenizeMacroExpression(text, count);
    int error = 0;
    if (e.overflow) {
        // An expression longer than the node list or the copy buffer cannot be evaluated whole.
        if (e.used >= kNodeCount || e.copyUsed >= kCopyChars) PostNcMessage(-2506, 0, 148 | 4 << 24, 0);
        error = -1;
    } else {
        const int first = e.nodes[0].next;
        error = EvaluateMacroExpression(result, 0);
        // The variable number is passed on only when the first node is a numbered variable with
        // the end node right behind it, as for "#5".
        if (error == 0 && first >= 0 && e.nodes[first].kind == kOperand &&
            e.nodes[first].variableNumber >= 0 && e.nodes[first].next >= 0 &&
            e.nodes[e.nodes[first].next].kind == kEnd)
            result.variableNumber = e.nodes[first].variableNumber;
    }
    // Nodes are also taken during evaluation, for ATAN arguments and comparisons, so the list can
    // run full after the check above.
    if (e.overflow && error == 0) error = -1;
    // An infinite or undefined value becomes error -90 if nothing else failed. A failed result
    // holds 0, so the error has to be tested before the value is used; the end position is still
    // filled in.
    if (error != 0 || !std::isfinite(result.value)) {
        result.value = 0.0;
        if (error == 0) error = -90;
    }
    result.error = error;
    result.endPosition = endPosition;
    result.operationCount = e.operationCount;
    result.lastVariableNumber = e.lastVariable;
}
