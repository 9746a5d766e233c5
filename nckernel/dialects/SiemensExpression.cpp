// The expression language of the Siemens dialect: its operator and function keywords, the operator
// priorities, R parameters and the "$" system variables with their readers and writers.

#include "nckernel/dialects/SiemensDialect.h"

#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/ParameterFormula.h"
#include "toolform/toolform.h"

#include <cmath>
#include <cstdint>
#include <cwchar>
#include <cwctype>
#include <string>
#include <utility>
#include <vector>

namespace {

// Token codes of the vocabulary; values below 256 that are characters stand for themselves.
enum SiemensToken : int {
    kTokTrue = 151,
    kTokFalse = 152,
    kTokLess = 170,
    kTokGreater = 171,
    kTokOr = 175,
    kTokEqual = 176,
    kTokNotEqual = 178,
    kTokLessEqual = 179,
    kTokConcat = 180,
    kTokGreaterEqual = 181,
    kTokAnd = 184,
    kTokDiv = 186,
    kTokMod = 189,
    kTokNot = 190,
    kTokXor = 191,
    kTokBitOr = 192,
    kTokBitAnd = 193,
    kTokBitNot = 194,
    kTokBitXor = 195,
    kTokLn = 200,
    kTokAbs = 202,
    kTokCos = 203,
    kTokExp = 204,
    kTokPot = 208,
    kTokSin = 210,
    kTokTan = 211,
    kTokAcos = 212,
    kTokAsin = 213,
    kTokCrot = 215,
    kTokSqrt = 217,
    kTokAtan2 = 218,
    kTokBound = 219,
    kTokRound = 220,
    kTokTrunc = 221,
    kTokCscale = 222,
    kTokCtrans = 223,
    kTokMaxval = 224,
    kTokMinval = 225,
    kTokCmirror = 226,
    kTokNumber = 250,
    kTokText = 251,
    kTokName = 252, // a bare name: only an argument of a system variable may be one
    kTokParameter = 256,
    kTokSystem = 257,
    kTokEnd = 260,
    kTokError = 262,
};

struct KeywordRow {
    const wchar_t* keyword;
    int code;
};

const KeywordRow kKeywords[] = {
    {L"CMIRROR", kTokCmirror}, {L"CSCALE", kTokCscale}, {L"CTRANS", kTokCtrans}, {L"MAXVAL", kTokMaxval},
    {L"MINVAL", kTokMinval},   {L"ATAN2", kTokAtan2},   {L"B_AND", kTokBitAnd},  {L"B_NOT", kTokBitNot},
    {L"B_XOR", kTokBitXor},    {L"BOUND", kTokBound},   {L"FALSE", kTokFalse},   {L"ROUND", kTokRound},
    {L"TRUNC", kTokTrunc},     {L"ACOS", kTokAcos},     {L"ASIN", kTokAsin},     {L"B_OR", kTokBitOr},
    {L"CROT", kTokCrot},       {L"SQRT", kTokSqrt},     {L"TRUE", kTokTrue},     {L"ABS", kTokAbs},
    {L"AND", kTokAnd},         {L"COS", kTokCos},       {L"DIV", kTokDiv},       {L"EXP", kTokExp},
    {L"MOD", kTokMod},         {L"NOT", kTokNot},       {L"POT", kTokPot},       {L"SIN", kTokSin},
    {L"TAN", kTokTan},         {L"XOR", kTokXor},       {L"LN", kTokLn},         {L"OR", kTokOr},
};

// System-variable names (after "$"), longest first, and their function index.
struct SystemName {
    const wchar_t* name;
    int index;
};
const SystemName kSystemNames[] = {
    {L"P_TOOLNO", 3}, {L"P_SETFR", 1}, {L"TC_DP10", 13}, {L"TC_DP11", 14}, {L"TC_DP12", 15},
    {L"TC_DP13", 16}, {L"TC_DP14", 17}, {L"TC_DP15", 18}, {L"TC_DP16", 19}, {L"TC_DP17", 20},
    {L"TC_DP18", 21}, {L"TC_DP19", 22}, {L"TC_DP20", 23}, {L"TC_DP21", 24}, {L"TC_DP22", 25},
    {L"TC_DP23", 26}, {L"TC_DP24", 27}, {L"TC_DP25", 28}, {L"P_UIFR", 2},   {L"TC_DP1", 4},
    {L"TC_DP2", 5},   {L"TC_DP3", 6},   {L"TC_DP4", 7},   {L"TC_DP5", 8},   {L"TC_DP6", 9},
    {L"TC_DP7", 10},  {L"TC_DP8", 11},  {L"TC_DP9", 12},
};

constexpr int kMaxDepth = 64;
constexpr double kTrueLimit = 1e-10;
constexpr double kDegree = 0.017453292519943295;

int GetSiemensOperatorPriority(int token) {
    switch (token) {
    case '*':
    case '/':
    case kTokDiv:
    case kTokMod:
        return 10;
    case '+':
    case '-':
        return 9;
    case kTokBitAnd:
        return 8;
    case kTokBitXor:
        return 7;
    case kTokBitOr:
        return 6;
    case kTokAnd:
        return 5;
    case kTokXor:
        return 4;
    case kTokOr:
        return 3;
    case kTokConcat:
        return 2;
    case kTokLess:
    case kTokGreater:
    case kTokEqual:
    case kTokNotEqual:
    case kTokLessEqual:
    case kTokGreaterEqual:
        return 1;
    default:
        return 0;
    }
}

int TwoCharOperator(wchar_t first, wchar_t second) {
    if (first == 0 || second == 0) return 0;
    if (second == L'=') {
        if (first == L'<') return kTokLessEqual;
        if (first == L'=') return kTokEqual;
        if (first == L'>') return kTokGreaterEqual;
    }
    if (first == L'<' && second == L'<') return kTokConcat;
    if (first == L'<' && second == L'>') return kTokNotEqual;
    return 0;
}

struct Token {
    Token(int c = kTokEnd, double v = 0.0, std::wstring t = {}) : code(c), value(v), text(std::move(t)) {}
    int code;
    double value; // number, R parameter number (-1 for R[...]), system function index
    std::wstring text;
};

bool IsNameChar(wchar_t c) {
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9') || c == L'_';
}

// The tokens of text; the list ends with the end token, or with an error token where the text
// leaves the vocabulary.
std::vector<Token> Tokenize(const std::wstring& text) {
    std::vector<Token> tokens;
    size_t i = 0;
    const size_t n = text.size();
    auto fail = [&tokens]() {
        tokens.push_back(Token{kTokError});
        return tokens;
    };
    while (i < n) {
        const wchar_t c = text[i];
        if (c == L' ' || c == L'\t') {
            ++i;
            continue;
        }
        if (c == L'\n' || c == L'\r') break;
        if ((c >= L'0' && c <= L'9') || (c == L'.' && i + 1 < n && text[i + 1] >= L'0' && text[i + 1] <= L'9')) {
            std::wstring digits;
            bool point = false;
            while (i < n && ((text[i] >= L'0' && text[i] <= L'9') || (text[i] == L'.' && !point))) {
                point = point || text[i] == L'.';
                digits += text[i++];
            }
            // The dialect writes exponents as EX.
            if (i + 2 < n && text[i] == L'E' && text[i + 1] == L'X') {
                size_t j = i + 2;
                std::wstring exponent = L"e";
                if (j < n && (text[j] == L'+' || text[j] == L'-')) exponent += text[j++];
                const size_t digitsStart = j;
                while (j < n && text[j] >= L'0' && text[j] <= L'9' && j - digitsStart < 6)
                    exponent += text[j++];
                if (j > digitsStart) {
                    digits += exponent;
                    i = j;
                }
            }
            Token t{kTokNumber, std::wcstod(digits.c_str(), nullptr)};
            if (!std::isfinite(t.value)) return fail();
            tokens.push_back(t);
            continue;
        }
        if (c == L'"') {
            const size_t close = text.find(L'"', i + 1);
            if (close == std::wstring::npos) return fail();
            tokens.push_back(Token{kTokText, 0.0, text.substr(i + 1, close - i - 1)});
            i = close + 1;
            continue;
        }
        if (c == L'$') {
            size_t j = i + 1;
            while (j < n && IsNameChar(text[j]))
                ++j;
            const std::wstring name = text.substr(i + 1, j - i - 1);
            int index = -1;
            for (const SystemName& s : kSystemNames)
                if (name == s.name) index = s.index;
            if (index < 0) return fail();
            tokens.push_back(Token{kTokSystem, static_cast<double>(index)});
            i = j;
            continue;
        }
        if (IsNameChar(c)) {
            size_t j = i;
            while (j < n && IsNameChar(text[j]))
                ++j;
            const std::wstring name = text.substr(i, j - i);
            i = j;
            int code = 0;
            for (const KeywordRow& k : kKeywords)
                if (name == k.keyword) code = k.code;
            if (code != 0) {
                tokens.push_back(Token{code});
                continue;
            }
            if (name[0] == L'R' && name.size() > 1 && name[1] >= L'0' && name[1] <= L'9') {
                bool digits = true;
                for (size_t k = 1; k < name.size(); ++k)
                    digits = digits && name[k] >= L'0' && name[k] <= L'9';
                if (!digits || name.size() > 10) return fail();
                tokens.push_back(Token{kTokParameter, std::wcstod(name.c_str() + 1, nullptr)});
                continue;
            }
            if (name == L"R") {
                tokens.push_back(Token{kTokParameter, -1.0});
                continue;
            }
            tokens.push_back(Token{kTokName, 0.0, name});
            continue;
        }
        if (i + 1 < n) {
            if (const int two = TwoCharOperator(c, text[i + 1])) {
                tokens.push_back(Token{two});
                i += 2;
                continue;
            }
        }
        switch (c) {
        case L'(':
        case L')':
        case L'[':
        case L']':
        case L'+':
        case L'-':
        case L'*':
        case L'/':
        case L'=':
        case L',':
            tokens.push_back(Token{static_cast<int>(c)});
            break;
        case L'<':
            tokens.push_back(Token{kTokLess});
            break;
        case L'>':
            tokens.push_back(Token{kTokGreater});
            break;
        default:
            return fail();
        }
        ++i;
    }
    tokens.push_back(Token{kTokEnd});
    return tokens;
}

bool IsTrue(const SiemensValue& v) {
    return v.type == 1 && std::fabs(v.value) >= kTrueLimit;
}

SiemensValue Number(double v) {
    SiemensValue r;
    if (!std::isfinite(v)) return r;
    r.type = 1;
    r.value = v;
    return r;
}

std::wstring AsText(const SiemensValue& v) {
    if (v.type == 2) return v.text;
    wchar_t buffer[64];
    std::swprintf(buffer, 64, L"%.10g", v.value);
    return buffer;
}

// An argument of a system variable: a value or a bare name (an axis letter, "TR").
struct Argument {
    SiemensValue value;
    std::wstring name;
};

// The work-offset entry and the axis letter that a system variable's arguments address; false when
// they address none.
bool OffsetKey(int index, const std::vector<Argument>& args, int& entry, wchar_t& letter) {
    auto letterOf = [](const Argument& a, wchar_t& out) {
        if (a.name.size() != 1) return false;
        out = static_cast<wchar_t>(std::towupper(a.name[0]));
        return true;
    };
    if (index == 1) {
        if (args.size() != 2 || !letterOf(args[0], letter) || args[1].name != L"TR") return false;
        entry = 1;
        return true;
    }
    if (index == 2) {
        if (args.size() != 3 || args[0].value.type != 1 || !letterOf(args[1], letter) || args[2].name != L"TR")
            return false;
        const double n = args[0].value.value;
        if (!(n >= 1.0 && n + 1.0 < kWorkCoordCount) || n != std::floor(n)) return false;
        entry = static_cast<int>(n) + 1;
        return true;
    }
    return false;
}

double CurrentToolNumber() {
    const tagToolList* tool = ActiveToolCurrentChannel();
    return tool != nullptr ? static_cast<double>(tool->number) : 0.0;
}

class Parser {
public:
    explicit Parser(const std::vector<Token>& tokens) : m_tokens(tokens) {}

    // The assignments of the list in their order, held until the whole list has parsed; the later
    // expressions of the list read them.
    struct Write {
        int entry; // 0 an R parameter, else the work-offset entry of a frame variable
        long parameter;
        wchar_t letter;
        double value;
    };
    const std::vector<Write>& Writes() const { return m_writes; }

    bool AtEnd() const { return Peek().code == kTokEnd; }
    bool Failed() const { return m_failed; }

    SiemensValue Expression(int minPriority = 1) {
        if (++m_depth > kMaxDepth) return Fail();
        SiemensValue left = Unary();
        while (!m_failed) {
            const int op = Peek().code;
            const int priority = GetSiemensOperatorPriority(op);
            if (priority == 0 || priority < minPriority) break;
            Next();
            const SiemensValue right = Expression(priority + 1);
            if (m_failed) break;
            left = Apply(op, left, right);
        }
        --m_depth;
        return m_failed ? SiemensValue{} : left;
    }

    // One assignment "target = expression"; false when the tokens at the cursor are none.
    bool Assignment() {
        const Token target = Next();
        long parameter = -1;
        int system = -1;
        std::vector<Argument> args;
        if (target.code == kTokParameter) {
            parameter = static_cast<long>(target.value);
            if (target.value < 0) {
                if (!Expect('[')) return false;
                const SiemensValue index = Expression();
                if (!Expect(']') || index.type != 1) return false;
                parameter = static_cast<long>(index.value);
            }
            if (parameter < 0 || parameter > 99999) return false;
        } else if (target.code == kTokSystem) {
            system = static_cast<int>(target.value);
            args = Arguments();
            if (m_failed) return false;
        } else {
            return false;
        }
        if (!Expect('=')) return false;
        const SiemensValue value = Expression();
        if (m_failed || value.type != 1) return false;
        if (system >= 0) {
            int entry = 0;
            wchar_t letter = 0;
            // Only the frame variables are writable.
            if (!OffsetKey(system, args, entry, letter)) return false;
            m_writes.push_back({entry, 0, letter, value.value});
            return true;
        }
        m_writes.push_back({0, parameter, 0, value.value});
        return true;
    }

private:
    const Token& Peek() const { return m_tokens[m_pos]; }
    Token Next() {
        const Token t = m_tokens[m_pos];
        if (m_pos + 1 < m_tokens.size()) ++m_pos;
        return t;
    }
    bool Expect(int code) {
        if (Peek().code != code) {
            m_failed = true;
            return false;
        }
        Next();
        return true;
    }
    SiemensValue Fail() {
        m_failed = true;
        return SiemensValue{};
    }

    std::vector<Argument> Arguments() {
        std::vector<Argument> args;
        if (Peek().code != '[') return args;
        Next();
        while (!m_failed) {
            Argument a;
            if (Peek().code == kTokName) {
                a.name = Next().text;
            } else {
                a.value = Expression();
                if (a.value.type == 0) m_failed = true;
            }
            if (args.size() >= 3) m_failed = true;
            args.push_back(a);
            if (Peek().code == ',') {
                Next();
                continue;
            }
            Expect(']');
            break;
        }
        return args;
    }

    // The parenthesised, comma-separated numbers of a function.
    std::vector<double> FunctionArguments(size_t count) {
        std::vector<double> values;
        if (!Expect('(')) return values;
        for (size_t k = 0; k < count && !m_failed; ++k) {
            if (k > 0) Expect(',');
            const SiemensValue v = Expression();
            if (v.type != 1) m_failed = true;
            values.push_back(v.value);
        }
        Expect(')');
        return values;
    }

    SiemensValue Unary() {
        const Token t = Next();
        switch (t.code) {
        case '-': {
            const SiemensValue v = Unary();
            return v.type == 1 ? Number(-v.value) : Fail();
        }
        case '+': {
            const SiemensValue v = Unary();
            return v.type == 1 ? v : Fail();
        }
        case kTokNot: {
            const SiemensValue v = Unary();
            return v.type == 1 ? Number(IsTrue(v) ? 0.0 : 1.0) : Fail();
        }
        case kTokBitNot: {
            const SiemensValue v = Unary();
            int64_t bits = 0;
            if (v.type != 1 || !ToBits(v.value, bits)) return Fail();
            return Number(static_cast<double>(~bits));
        }
        default:
            return Primary(t);
        }
    }

    static bool ToBits(double v, int64_t& bits) {
        if (!(std::fabs(v) < 9.0e15)) return false;
        bits = static_cast<int64_t>(std::trunc(v));
        return true;
    }

    SiemensValue Primary(const Token& t) {
        switch (t.code) {
        case kTokNumber:
            return Number(t.value);
        case kTokText: {
            SiemensValue v;
            v.type = 2;
            v.text = t.text;
            return v;
        }
        case kTokTrue:
            return Number(1.0);
        case kTokFalse:
            return Number(0.0);
        case '(': {
            const SiemensValue v = Expression();
            if (!Expect(')')) return SiemensValue{};
            return v;
        }
        case kTokParameter: {
            double n = t.value;
            if (n < 0) {
                if (!Expect('[')) return SiemensValue{};
                const SiemensValue index = Expression();
                if (!Expect(']') || index.type != 1) return Fail();
                n = index.value;
            }
            if (!(n >= 0.0 && n <= 99999.0)) return Fail();
            const long number = static_cast<long>(n);
            for (auto w = m_writes.rbegin(); w != m_writes.rend(); ++w)
                if (w->entry == 0 && w->parameter == number) return Number(w->value);
            return Number(GetRParameter(number));
        }
        case kTokSystem: {
            const int index = static_cast<int>(t.value);
            const std::vector<Argument> args = Arguments();
            if (m_failed) return SiemensValue{};
            if (index == 3) return args.empty() ? Number(CurrentToolNumber()) : Fail();
            if (index == 1 || index == 2) {
                int entry = 0;
                wchar_t letter = 0;
                if (!OffsetKey(index, args, entry, letter)) return Fail();
                for (auto w = m_writes.rbegin(); w != m_writes.rend(); ++w)
                    if (w->entry == entry && w->letter == letter) return Number(w->value);
                return Number(GetAxisValueByLetter(letter, entry));
            }
            // Tool-edge data is not kept by this kernel: it reads 0.
            return Number(0.0);
        }
        case kTokSin:
        case kTokCos:
        case kTokTan:
        case kTokAsin:
        case kTokAcos:
        case kTokSqrt:
        case kTokAbs:
        case kTokPot:
        case kTokLn:
        case kTokExp:
        case kTokTrunc:
        case kTokRound: {
            const std::vector<double> a = FunctionArguments(1);
            if (m_failed) return SiemensValue{};
            return Function1(t.code, a[0]);
        }
        case kTokAtan2:
        case kTokMinval:
        case kTokMaxval: {
            const std::vector<double> a = FunctionArguments(2);
            if (m_failed) return SiemensValue{};
            if (t.code == kTokAtan2) return Number(std::atan2(a[0], a[1]) / kDegree);
            return Number(t.code == kTokMinval ? std::fmin(a[0], a[1]) : std::fmax(a[0], a[1]));
        }
        case kTokBound: {
            const std::vector<double> a = FunctionArguments(3);
            if (m_failed || a[0] > a[1]) return Fail();
            return Number(std::fmin(std::fmax(a[2], a[0]), a[1]));
        }
        case kTokCtrans:
        case kTokCrot:
        case kTokCscale:
        case kTokCmirror: {
            // The kernel builds no frame of them: a frame function gives its one numeric operand.
            // Written with an axis and a value, as for a frame, the operand is no number and fails.
            const std::vector<double> a = FunctionArguments(1);
            if (m_failed) return SiemensValue{};
            return Number(a[0]);
        }
        default:
            return Fail();
        }
    }

    SiemensValue Function1(int code, double x) {
        switch (code) {
        case kTokSin:
            return Number(std::sin(x * kDegree));
        case kTokCos:
            return Number(std::cos(x * kDegree));
        case kTokTan:
            return Number(std::tan(x * kDegree));
        case kTokAsin:
            return x >= -1.0 && x <= 1.0 ? Number(std::asin(x) / kDegree) : Fail();
        case kTokAcos:
            return x >= -1.0 && x <= 1.0 ? Number(std::acos(x) / kDegree) : Fail();
        case kTokSqrt:
            return x >= 0.0 ? Number(std::sqrt(x)) : Fail();
        case kTokAbs:
            return Number(std::fabs(x));
        case kTokPot:
            return Number(x * x);
        case kTokLn:
            return x > 0.0 ? Number(std::log(x)) : Fail();
        case kTokExp:
            return Number(std::exp(x));
        case kTokTrunc:
            return Number(std::trunc(x));
        default:
            return Number(std::round(x));
        }
    }

    SiemensValue Apply(int op, const SiemensValue& a, const SiemensValue& b) {
        if (op == kTokConcat) {
            if (a.type == 0 || b.type == 0) return Fail();
            SiemensValue v;
            v.type = 2;
            v.text = AsText(a) + AsText(b);
            return v;
        }
        if (a.type == 2 && b.type == 2 && (op == kTokEqual || op == kTokNotEqual))
            return Number((a.text == b.text) == (op == kTokEqual) ? 1.0 : 0.0);
        if (a.type != 1 || b.type != 1) return Fail();
        const double x = a.value, y = b.value;
        switch (op) {
        case '+':
            return Number(x + y);
        case '-':
            return Number(x - y);
        case '*':
            return Number(x * y);
        case '/':
            return y != 0.0 ? Number(x / y) : Fail();
        case kTokDiv:
            return y != 0.0 ? Number(std::trunc(x / y)) : Fail();
        case kTokMod:
            return y != 0.0 ? Number(std::fmod(x, y)) : Fail();
        case kTokAnd:
            return Number(IsTrue(a) && IsTrue(b) ? 1.0 : 0.0);
        case kTokOr:
            return Number(IsTrue(a) || IsTrue(b) ? 1.0 : 0.0);
        case kTokXor:
            return Number(IsTrue(a) != IsTrue(b) ? 1.0 : 0.0);
        case kTokBitAnd:
        case kTokBitOr:
        case kTokBitXor: {
            int64_t p = 0, q = 0;
            if (!ToBits(x, p) || !ToBits(y, q)) return Fail();
            const int64_t r = op == kTokBitAnd ? (p & q) : op == kTokBitOr ? (p | q) : (p ^ q);
            return Number(static_cast<double>(r));
        }
        case kTokEqual:
            return Number(x == y ? 1.0 : 0.0);
        case kTokNotEqual:
            return Number(x != y ? 1.0 : 0.0);
        case kTokLess:
            return Number(x < y ? 1.0 : 0.0);
        case kTokGreater:
            return Number(x > y ? 1.0 : 0.0);
        case kTokLessEqual:
            return Number(x <= y ? 1.0 : 0.0);
        case kTokGreaterEqual:
            return Number(x >= y ? 1.0 : 0.0);
        default:
            return Fail();
        }
    }

    const std::vector<Token>& m_tokens;
    size_t m_pos = 0;
    std::vector<Write> m_writes;
    bool m_failed = false;
    int m_depth = 0;
};

} // namespace

double GetRParameter(long n) {
    return GetParameterValue(n);
}

void SetRParameter(long n, double value) {
    SetParameterValue(n, value);
}

SiemensValue EvaluateSiemensExpression(const std::wstring& text) {
    const std::vector<Token> tokens = Tokenize(text);
    if (tokens.back().code != kTokEnd || tokens.size() == 1) return SiemensValue{};
    Parser p(tokens);
    SiemensValue v = p.Expression();
    if (p.Failed() || !p.AtEnd()) return SiemensValue{};
    return v;
}

bool ExecuteSiemensFormulaStatement(const std::wstring& text, bool assign) {
    const std::vector<Token> tokens = Tokenize(text);
    if (tokens.back().code != kTokEnd || tokens.size() == 1) return false;
    // The whole list parses before anything is stored, so that a malformed tail stores nothing.
    Parser list(tokens);
    while (!list.AtEnd())
        if (!list.Assignment() || list.Failed()) return false;
    if (!assign) return true;
    for (const Parser::Write& w : list.Writes()) {
        if (w.entry == 0)
            SetRParameter(w.parameter, w.value);
        else
            SetAxisValueByLetter(w.letter, w.entry, w.value);
    }
    return true;
}
