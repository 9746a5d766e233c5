/*
 * Turns the text of a macro expression into a linked list of nodes for the evaluator, and holds
 * the one engine and the one dialect that both work on. TokenizeMacroExpression cuts the text by
 * character class and passes each token to ClassifyExpressionToken, which converts numbers, reads
 * variables on the spot and looks up words. The list runs from a head at node 0 to an end node.
 * The returned position tells the caller where the expression stopped, since other words may
 * follow it. Dialect data has to be installed first: a fresh dialect knows no digit, operator or
 * word.
 */
#include "nckernel/interp/MacroExpression.h"

#include "common/QxFormat.h"

#include "nckernel/interp/DialectHooks.h"
#include "nckernel/interp/MacroExpressionNodes.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/nctext/NcMessageList.h"

#include <cmath>
#include <cstring>
#include <cwchar>
#include <string>

namespace macroexpr {
namespace {

Engine g_engine;
MacroExpressionDialect g_dialect;

// Packs two numbers into one code, which readers split again with >> 8 and & 0xFF: Op(79, 6) is
// 20230 and gives back 79 and 6. The subcode must stay below 256.
constexpr int32_t Op(int kind, int sub) {
    return kind * 256 + sub;
}

const MacroWordEntry kFunctionWords[] = {
    {L"SIN", 3, Op(79, 3), 0},   {L"COS", 3, Op(79, 4), 0},  {L"TAN", 3, Op(79, 5), 0},
    {L"ATAN", 4, Op(79, 6), 0},  {L"SQRT", 4, Op(79, 7), 0}, {L"ABS", 3, Op(79, 8), 0},
    {L"BIN", 3, Op(79, 9), 0},   {L"BCD", 3, Op(79, 10), 0}, {L"ROUND", 5, Op(79, 11), 0},
    {L"FIX", 3, Op(79, 12), 0},  {L"FUP", 3, Op(79, 13), 0}, {L"ASIN", 4, Op(79, 14), 0},
    {L"ACOS", 4, Op(79, 15), 0}, {L"LN", 2, Op(79, 16), 0},  {L"EXP", 3, Op(79, 17), 0},
    {L"ADP", 3, Op(79, 18), 0},  {nullptr, 0, 0, 0}};
const MacroWordEntry kMultiplicativeWords[] = {
    {L"AND", 3, Op(77, 3), 0}, {L"MOD", 3, Op(77, 4), 0}, {nullptr, 0, 0, 0}};
const MacroWordEntry kAdditiveWords[] = {
    {L"OR", 2, Op(65, 3), 0}, {L"XOR", 3, Op(65, 4), 0}, {nullptr, 0, 0, 0}};
const MacroWordEntry kRelationalWords[] = {
    {L"EQ", 2, Op(82, 0), 0}, {L"NE", 2, Op(82, 1), 0}, {L"GT", 2, Op(82, 2), 0}, {L"LT", 2, Op(82, 3), 0},
    {L"GE", 2, Op(82, 4), 0}, {L"LE", 2, Op(82, 5), 0}, {nullptr, 0, 0, 0}};
// The first match wins and mode 0 compares only the entry's own length, so a longer word must
// stand before its own beginning: with ENTOOL ahead of ENTOOLSET, the latter would yield 202
// instead of 201.
const MacroWordEntry kKeywordWords[] = {
    {L"WHILE", 5, 111, 0},   {L"WHI", 3, 111, 0},       {L"IF", 2, 101, 0},     {L"END", 3, 113, 0},
    {L"DO", 2, 112, 0},      {L"GOTO", 4, 102, 0},      {L"THEN", 4, 105, 0},   {L"TH", 2, 105, 0},
    {L"SETVN", 5, 180, 0},   {L"BPRNT", 5, 181, 0},     {L"DPRNT", 5, 182, 0},  {L"POPEN", 5, 183, 0},
    {L"PCLOS", 5, 184, 0},   {L"ENTOOLSET", 9, 201, 0}, {L"ENTOOL", 6, 202, 0}, {L"ENWORK", 6, 203, 0},
    {L"ENPRINT", 7, 298, 0}, {L"ENWARNING", 9, 299, 0}, {nullptr, 0, 0, 0}};

// Characters beyond the table take the class of a blank, which is a separator in the
// numbered-variable data, so they part tokens there instead of ending the expression.
int16_t ClassOf(wchar_t c) {
    return g_dialect.classes[c < 256 ? c : L' '];
}

bool StartsWith(const wchar_t* token, int length, const MacroWordEntry& e) {
    return length >= e.length && std::wcsncmp(token, e.name, static_cast<size_t>(e.length)) == 0;
}

bool SameWord(const wchar_t* token, int length, const MacroWordEntry& e) {
    return length == static_cast<int>(std::wcslen(e.name)) &&
           std::wcsncmp(token, e.name, static_cast<size_t>(length)) == 0;
}

const MacroWordEntry* FindWord(const wchar_t* token, int length) {
    const MacroWordEntry* tables[] = {g_dialect.relational, g_dialect.additive, g_dialect.multiplicative,
                                      g_dialect.functions};
    for (const MacroWordEntry* t : tables) {
        for (; t && t->name; ++t) {
            if (g_dialect.mode == 0 ? StartsWith(token, length, *t) : SameWord(token, length, *t)) return t;
        }
    }
    return nullptr;
}

// A decimal number; points after the first one are ignored (the strict check reports them).
double ParseNumber(const wchar_t* t, int length, int& points) {
    // For "12.5" the digits before the point build 12, then scale drops to 0.1 and 5 * 0.1 is
    // added. The caller uses points == 0 to tell an integer from a value such as "12.".
    double value = 0.0;
    double scale = 0.0;
    points = 0;
    for (int i = 0; i < length; ++i) {
        if (t[i] == L'.') {
            ++points;
            if (points == 1) scale = 1.0;
            continue;
        }
        if (t[i] < L'0' || t[i] > L'9') continue;
        if (points > 1) continue;
        if (points == 0) {
            value = value * 10.0 + (t[i] - L'0');
        } else {
            scale /= 10.0;
            value += (t[i] - L'0') * scale;
        }
    }
    return value;
}

struct Tokenizer {
    const wchar_t* text;
    int count;
    int tail;        // last node of the list
    int endPosition; // where the expression ends so far
    bool stopped = false;

    // The engine's tail must move together with this one, because FollowsOperand looks at the
    // engine's tail to learn what stands before the next token.
    void Append(int node) {
        g_engine.nodes[tail].next = node;
        tail = node;
        g_engine.tail = node;
    }

    bool AfterOperand() const { return FollowsOperand(); }

    // Copies the token's text; copied is its length there. In the named-variable dialects the
    // separators inside a token (a tab, a carriage return) are left out, so VC1<tab> names VC1.
    int CopyToken(int start, int length, int& copied) {
        // The extra character is the terminating zero. Setting overflow makes the whole evaluation
        // fail, even though the tokenizer itself just stops here.
        if (g_engine.copyUsed + length + 1 > kCopyChars) {
            g_engine.overflow = true;
            return -1;
        }
        const int at = g_engine.copyUsed;
        copied = 0;
        for (int i = 0; i < length; ++i) {
            const wchar_t c = text[start + i];
            if (g_dialect.mode == 1 && ClassOf(c) == 0) continue;
            g_engine.copy[at + copied++] = c == static_cast<wchar_t>(g_dialect.variableChar) ? L'#' : c;
        }
        g_engine.copy[at + copied] = 0;
        g_engine.copyUsed += copied + 1;
        return at;
    }

    // Classifies a finished token and appends it; false when the expression ends in front of it.
    bool FinishToken(int start, int length) {
        if (length <= 0) return true;
        int copied = 0;
        const int at = CopyToken(start, length, copied);
        if (at < 0) return false;
        const bool afterOperand = AfterOperand();
        const int node = NewNode(0, 0);
        if (node < 0) return false;
        MacroExprNode& nd = g_engine.nodes[node];
        nd.textOffset = at;
        nd.tokenLength = copied;
        nd.position = start;
        // A token that is no known word, or a second operand in a row of named variables, ends the
        // expression in front of it; its node is the last one taken, so it is given back.
        if (ClassifyExpressionToken(nd) == 0 ||
            (g_dialect.mode == 1 && afterOperand && nd.kind == kOperand)) {
            --g_engine.used;
            return false;
        }
        Append(node);
        // Moves only for an accepted token. In "[#1 GT 5]THEN" the closing bracket leaves it at 9,
        // THEN matches no expression word, and the caller gets 9 and can read THEN itself.
        endPosition = start + length;
        return true;
    }
};

} // namespace

// The comment brackets are the machine's (its COMMENTDEF line, or the dialect's own at a reset).
int SkipCommentText(int pos, const wchar_t* text, int count) {
    const NcKernelSettings& k = GetNcKernelSettings();
    const int start = pos;
    // The scan has to begin on the opening mark, which raises the depth to 1. Inner pairs are
    // counted, so "(A(B)C)" from 0 returns 6, the index of the last bracket itself; the tokenizer
    // adds one to get past it.
    int depth = 0;
    for (; pos < count; ++pos) {
        const wchar_t c = text[pos];
        if (c == 0 || IsBlockEnd(c)) return pos;
        // One mark for both ends (a quote) does not nest: the next mark closes.
        if (k.commentOpen == k.commentClose) {
            if (pos > start && c == k.commentClose) return pos;
            continue;
        }
        if (c == k.commentOpen) ++depth;
        if (c == k.commentClose && --depth == 0) return pos;
    }
    return count;
}

// There is a single engine, and EvaluateExpressionText resets it on entry, so starting a second
// evaluation while one is running would overwrite the nodes of the first.
Engine& GetEngine() {
    return g_engine;
}

int NewNode(int16_t kind, int16_t subcode) {
    // Callers get an index or -1. The overflow flag also covers a caller that merely skips the
    // missing node, as the tokenizer does for its end node: the evaluation still fails.
    if (g_engine.used >= kNodeCount) {
        g_engine.overflow = true;
        return -1;
    }
    const int i = g_engine.used++;
    // A slot may hold the remains of an earlier expression or of a token given back by
    // FinishToken, so it is cleared before use.
    g_engine.nodes[i] = MacroExprNode{};
    g_engine.nodes[i].kind = kind;
    g_engine.nodes[i].subcode = subcode;
    return i;
}

// Variables are read through the dialect; a named read passes the name in the record.
void ReadVariable(vardats& record, long number, const wchar_t* name) {
    record = vardats{};
    if (name) {
        // wcsncpy writes no terminator when the name fills all 15 characters, hence the explicit
        // zero. Longer names are cut, so names alike in their first 15 characters read the same
        // variable.
        std::wcsncpy(record.name, name, 15);
        record.name[15] = 0;
    }
    CncReadVariable(&record, number);
}

// Looks at the last appended node, so a token still being classified does not count. This is what
// ends "#1#2" at position 2: the second # would start a new operand right after a complete one.
bool FollowsOperand() {
    const MacroExprNode& n = g_engine.nodes[g_engine.tail];
    return n.kind == kOperand || (n.kind == kBracket && n.subcode == 2);
}

int16_t ClassifyExpressionToken(MacroExprNode& node) {
    if (node.textOffset < 0 || node.tokenLength <= 0) return 0;
    const wchar_t* t = g_engine.copy + node.textOffset;
    const int length = node.tokenLength;
    // The numbered-variable data gives # the same class as digits, so it has to be excluded here
    // to reach the variable branches below.
    if (ClassOf(t[0]) == 1 && t[0] != L'#') {
        int points = 0;
        node.value = ParseNumber(t, length, points);
        // The message does not stop the evaluation; the value up to the second point is still
        // used, so "1.2.3" counts as 1.2.
        if (g_dialect.strictDecimalPoint && points > 1) {
            SetMessageWordText(std::wstring(t, static_cast<size_t>(length)));
            PostNcMessage(-2007, 0, 148, 0);
        }
        node.kind = kOperand;
        node.subcode = kNumber;
        node.integerFlag = points == 0 ? 1 : 0;
        node.valueState = 1;
        return node.kind;
    }
    // A # alone comes from an indirect reference such as #[#2+1], whose variable number is known
    // only once the bracket has a value.
    if (t[0] == L'#' && length == 1) {
        node.kind = kOperand;
        node.subcode = kName;
        return node.kind;
    }
    if (t[0] == L'#') {
        int points = 0;
        // A fractional number is rounded to the nearest variable: "#1.5" reads 2 and "#100.4"
        // reads 100.
        const double n = std::trunc(ParseNumber(t + 1, length - 1, points) + 0.5);
        if (!(n <= 2147483647.0)) { // a number no variable can have
            SetMessageWordText(std::wstring(t, static_cast<size_t>(length)));
            PostNcMessage(-2506, 0, 148 | 3 << 24, 0);
            // The flag serves here as a general failure mark, with no buffer full.
            // EvaluateExpressionText therefore checks the buffers before it posts its own length
            // message.
            g_engine.overflow = true;
            return 0;
        }
        vardats v;
        // The value is taken while the text is still being tokenised, so variables are read in
        // text order and before any arithmetic, even if the expression later proves invalid.
        ReadVariable(v, static_cast<long>(n), nullptr);
        node.kind = kOperand;
        node.subcode = kNumber;
        node.variableNumber = static_cast<int32_t>(n);
        node.value = v.value;
        node.integerFlag = static_cast<int16_t>(v.attribute);
        node.valueState = v.state;
        g_engine.lastVariable = static_cast<int>(n);
        return node.kind;
    }
    if (const MacroWordEntry* w = FindWord(t, length)) {
        node.kind = static_cast<int16_t>(w->code >> 8);
        node.subcode = static_cast<int16_t>(w->code & 0xFF);
        return node.kind;
    }
    if (g_dialect.mode != 1) return 0;
    // A named variable; one that follows an operand is read without the caller's context.
    if (FollowsOperand()) return 0;
    vardats v;
    // The context is put back after the read, so that whatever the dialect does to it during a
    // named read cannot affect the rest of the expression.
    const int context = g_engine.context;
    ReadVariable(v, -1, t);
    g_engine.context = context;
    node.kind = kOperand;
    node.subcode = kNumber;
    node.value = v.value;
    node.integerFlag = static_cast<int16_t>(v.attribute);
    node.valueState = v.state;
    return node.kind;
}

// Named variables: a number may not run on into a name, and neither may a V name once its digits
// have begun (at its second character, or with the subtype "h" at any character).
static bool NameBreaksToken(const wchar_t* text, int start, int pos, int tokenClass) {
    if (tokenClass == 1) return true;
    if (text[start] != L'V') return false;
    // Without the subtype only the second character decides: "V1A" breaks before A, while "VC1A"
    // stays one name. With the subtype "h" the 1 in "VC1A" is enough, and the token ends as "VC1".
    if (g_dialect.subtype != L'h') return pos - start >= 2 && ClassOf(text[start + 1]) == 1;
    for (int i = start + 1; i < pos; ++i)
        if (ClassOf(text[i]) == 1) return true;
    return false;
}

// Builds the node list from the text; the result is the end position.
int TokenizeMacroExpression(const wchar_t* text, int count) {
    Tokenizer tk{text, count, 0, 0};
    // The head must be node 0, because the tokenizer's tail starts there and the evaluation begins
    // from index 0. This holds as long as the engine was reset just before.
    const int head = NewNode(kHead, 0);
    (void)head;
    int tokenStart = -1;
    int tokenClass = 0;
    bool ended = false;
    int pos = 0;
    const bool named = g_dialect.mode == 1;
    while (pos < count && !ended) {
        wchar_t c = text[pos];
        if (c == 0 || (!named && IsBlockEnd(c))) break;
        const bool hash = !named && c == static_cast<wchar_t>(g_dialect.variableChar);
        const int16_t cls = hash ? 1 : ClassOf(c);
        const bool tokenChar = cls == 1 || cls == 2 || (named && tokenStart >= 0 && cls == 0 && c != L' ');
        if (tokenChar) {
            // With numbered variables a change of class parts tokens without a blank, so "5MOD3"
            // gives 5, MOD and 3. Named variables mix letters and digits, so this cut is not made
            // for them.
            if (tokenStart >= 0 && !named && (hash || cls != tokenClass)) {
                if (!tk.FinishToken(tokenStart, pos - tokenStart)) {
                    ended = true;
                    break;
                }
                tokenStart = -1;
            }
            if (tokenStart >= 0 && named && cls == 2 && NameBreaksToken(text, tokenStart, pos, tokenClass)) {
                // The expression ends in front of the letter; the token read up to it is kept.
                tk.FinishToken(tokenStart, pos - tokenStart);
                tokenStart = -1;
                ended = true;
                break;
            }
            if (tokenStart < 0) {
                if (hash && tk.AfterOperand()) {
                    ended = true;
                    break;
                }
                tokenStart = pos;
                tokenClass = cls;
            }
            ++pos;
            continue;
        }
        if (tokenStart >= 0) {
            if (!tk.FinishToken(tokenStart, pos - tokenStart)) {
                ended = true;
                tokenStart = -1;
                break;
            }
            tokenStart = -1;
        }
        if (cls == 0) {
            ++pos;
        } else if (cls > 255) {
            const int node = NewNode(static_cast<int16_t>(cls >> 8), static_cast<int16_t>(cls & 0xFF));
            if (node < 0) {
                ended = true;
                break;
            }
            g_engine.nodes[node].position = pos;
            tk.Append(node);
            ++pos;
            // A comma is added to the list but does not extend the expression by itself: "#1,"
            // ends at 2, leaving the comma to the caller, while in "ATAN[1,2]" the tokens after it
            // move the end on.
            if (c != L',') tk.endPosition = pos;
        } else if (c == GetNcKernelSettings().commentOpen) {
            pos = SkipCommentText(pos, text, count) + 1;
        } else {
            break;
        }
    }
    // A token that runs up to the end of the text, or to a zero or block end, has not been
    // finished by the loop.
    if (!ended && tokenStart >= 0) tk.FinishToken(tokenStart, pos - tokenStart);
    const int end = NewNode(kEnd, 0);
    if (end >= 0) tk.Append(end);
    return tk.endPosition;
}

} // namespace macroexpr

using namespace macroexpr;

MacroExpressionDialect& GetMacroExpressionDialect() {
    return g_dialect;
}

void InstallNumberedVariableExpressionData() {
    MacroExpressionDialect& d = g_dialect;
    for (int c = 0; c < 256; ++c)
        d.classes[c] = -1;
    for (int c = 0; c <= 32; ++c)
        d.classes[c] = 0;
    d.classes[127] = 0;
    for (int c = L'0'; c <= L'9'; ++c)
        d.classes[c] = 1;
    d.classes[L'.'] = 1;
    d.classes[L'#'] = 1;
    for (int c = L'A'; c <= L'Z'; ++c)
        d.classes[c] = 2;
    // These marks are classed like letters. A token that starts with one matches no word, so the
    // expression ends in front of it: "5(A)" ends at 1.
    for (const wchar_t c : std::wstring(L"!\"$%&'():"))
        d.classes[c] = 2;
    d.classes[L'*'] = Op(77, 1);
    d.classes[L'/'] = Op(77, 2);
    d.classes[L'+'] = Op(65, 1);
    d.classes[L'-'] = Op(65, 2);
    d.classes[L','] = Op(68, 2);
    d.classes[L';'] = Op(68, 5);
    d.classes[L'['] = Op(80, 1);
    d.classes[L']'] = Op(80, 2);
    d.functions = kFunctionWords;
    d.multiplicative = kMultiplicativeWords;
    d.additive = kAdditiveWords;
    d.relational = kRelationalWords;
    d.keywords = kKeywordWords;
    d.mode = 0;
    d.variableChar = L'#';
}

// In mode 0 the text may run on, so "GOTO100" finds GOTO and the entry's length tells where the
// rest begins; in mode 1 the same text finds nothing.
const MacroWordEntry* FindMacroKeyword(const wchar_t* text) {
    if (!text) return nullptr;
    const int length = static_cast<int>(std::wcslen(text));
    for (const MacroWordEntry* k = g_dialect.keywords; k && k->name; ++k) {
        if (g_dialect.mode == 0 && std::wcsncmp(text, k->name, static_cast<size_t>(k->length)) == 0) return k;
        if (g_dialect.mode == 1 && SameWord(text, length, *k)) return k;
    }
    return nullptr;
}
