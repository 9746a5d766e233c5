#include "nckernel/interp/ParameterFormula.h"

#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/ProgramLabels.h"
#include "nckernel/nctext/NcMessageList.h"

#include <cmath>
#include <cwchar>
#include <cwctype>
#include <map>
#include <numbers>

namespace {

std::map<long, double> g_parameters;

constexpr int kMaxNesting = 64; // hostile texts must not exhaust the stack
constexpr long kFormulaMessagePlace = 457;
constexpr double kDegree = std::numbers::pi / 180.0;
// The control's PI is the five-decimal constant, so that programs compute what they compute there.
constexpr double kControlPi = 3.14159;

// A result this close to 0 is 0: SIN 180 or 0.1 + 0.2 - 0.3 must compare and test its sign as 0.
double Snap(double v) {
    return std::fabs(v) <= 1e-10 ? 0.0 : v;
}

// A whole number as the control prints it with no decimals: a half goes to the even neighbour.
double Rounded(double v) {
    return std::nearbyint(v);
}

bool SameWord(const wchar_t* a, const wchar_t* word, size_t n) {
    return std::wcsncmp(a, word, n) == 0 && !std::iswalpha(a[n]);
}

// Recursive descent over one text; any fault leaves ok false and the rest unread.
class FormulaParser {
    // Equality within this tolerance, so that decimal steps compare as written.
    static constexpr double kEqual = 1e-10;

public:
    explicit FormulaParser(const wchar_t* text) : m_p(text) {}

    bool Whole(double& value) {
        value = Or();
        SkipBlanks();
        if (m_ok && *m_p == 0 && !std::isfinite(value)) NoValue();
        return m_ok && *m_p == 0;
    }
    // The text is a formula that gives no value (a division by zero, a function outside its domain):
    // no fault of its writing.
    bool Valueless() const { return m_valueless; }

private:
    void SkipBlanks() {
        while (*m_p == L' ' || *m_p == L'\t')
            ++m_p;
    }
    bool Fail() {
        m_ok = false;
        return false;
    }
    bool NoValue() {
        m_valueless = m_ok;
        return Fail();
    }
    // Consumes the keyword (letters followed by no letter) or operator text when it comes next.
    bool Take(const wchar_t* word) {
        SkipBlanks();
        const size_t n = std::wcslen(word);
        if (std::iswalpha(word[0]) ? !SameWord(m_p, word, n) : std::wcsncmp(m_p, word, n) != 0) return false;
        m_p += n;
        return true;
    }

    // Logical operators bind loosest ('||' below '&&'); operands count as whole numbers.
    double Or() {
        double v = And();
        while (m_ok && Take(L"||")) {
            const bool b = Rounded(And()) != 0.0;
            v = (Rounded(v) != 0.0 || b) ? 1.0 : 0.0;
        }
        return v;
    }
    double And() {
        double v = Compare();
        while (m_ok && Take(L"&&")) {
            const bool b = Rounded(Compare()) != 0.0;
            v = (Rounded(v) != 0.0 && b) ? 1.0 : 0.0;
        }
        return v;
    }
    // Equality (EQU, NE, ==, !=) binds looser than the order comparisons; both chain from the left.
    double Compare() {
        double v = Relation();
        while (m_ok) {
            bool equal;
            if (Take(L"EQU") || Take(L"==")) {
                equal = true;
            } else if (Take(L"NE") || Take(L"!=")) {
                equal = false;
            } else {
                break;
            }
            const double b = Relation();
            v = (std::fabs(v - b) <= kEqual) == equal ? 1.0 : 0.0;
        }
        return v;
    }
    double Relation() {
        double v = Additive();
        while (m_ok) {
            int op;
            if (Take(L"GT")) {
                op = 0;
            } else if (Take(L"LT")) {
                op = 1;
            } else if (Take(L"<=")) {
                op = 2;
            } else if (Take(L">=")) {
                op = 3;
            } else if (Take(L"<")) {
                op = 1;
            } else if (Take(L">")) {
                op = 0;
            } else {
                break;
            }
            const double b = Additive();
            const bool near = std::fabs(v - b) <= kEqual;
            const bool result = op == 0   ? v > b
                                : op == 1 ? v < b
                                : op == 2 ? (v < b || near)
                                          : (v > b || near);
            v = result ? 1.0 : 0.0;
        }
        return v;
    }
    double Additive() {
        double v = Term();
        while (m_ok) {
            if (Take(L"+")) {
                v = Snap(v + Term());
            } else if (Take(L"-")) {
                v = Snap(v - Term());
            } else {
                break;
            }
        }
        return v;
    }
    // A divisor that counts as 0 (as results within 1e-10 of it do) gives no quotient.
    static bool NoDivisor(double d) { return std::fabs(d) <= kEqual; }
    double Term() {
        double v = Unary();
        while (m_ok) {
            if (Take(L"*")) {
                v *= Unary();
            } else if (Take(L"/") || Take(L"DIV")) {
                const double d = Unary();
                if (NoDivisor(d)) return NoValue(), 0.0;
                v /= d;
            } else if (Take(L"%")) {
                // Remainder with the sign of the dividend.
                const double d = Unary();
                if (NoDivisor(d)) return NoValue(), 0.0;
                v = std::fmod(v, d);
            } else if (Take(L"\\")) {
                // Whole-number quotient, cut toward zero.
                const double d = Unary();
                if (NoDivisor(d)) return NoValue(), 0.0;
                v = std::trunc(v / d);
            } else if (Take(L"^")) {
                // The power shares the level of * and / and chains from the left: 2 ^ 3 ^ 2 is 64.
                v = std::pow(v, Unary());
            } else if (Take(L"LEN")) {
                v = std::hypot(v, Unary());
            } else if (Take(L"ANG")) {
                // Angle of the point (first, second) in -180 to +180 degrees, as the control gives it.
                v = std::atan2(Unary(), v) / kDegree;
            } else {
                break;
            }
            v = Snap(v);
        }
        return v;
    }
    double Unary() {
        if (++m_depth > kMaxNesting) return Fail(), 0.0;
        double v = 0.0;
        if (Take(L"+")) {
            v = Unary();
        } else if (Take(L"-")) {
            v = -Unary();
        } else if (Take(L"!")) {
            v = Rounded(Unary()) == 0.0 ? 1.0 : 0.0;
        } else if (!Function(v)) {
            v = Primary();
        }
        --m_depth;
        return v;
    }
    bool Function(double& v) {
        struct Fn {
            const wchar_t* name;
            double (*apply)(double);
        };
        static const Fn fns[] = {
            {L"ABS", [](double x) { return std::fabs(x); }},
            {L"SQRT", [](double x) { return x < 0.0 ? NAN : std::sqrt(x); }},
            {L"SIN", [](double x) { return std::sin(x * kDegree); }},
            {L"COS", [](double x) { return std::cos(x * kDegree); }},
            {L"TAN", [](double x) { return std::tan(x * kDegree); }},
            {L"ASIN", [](double x) { return std::asin(x) / kDegree; }},
            {L"ACOS", [](double x) { return std::acos(x) / kDegree; }},
            {L"ATAN", [](double x) { return std::atan(x) / kDegree; }},
            {L"EXP", [](double x) { return std::exp(x); }},
            {L"LN", [](double x) { return x <= 0.0 ? NAN : std::log(x); }},
            {L"LOG", [](double x) { return x <= 0.0 ? NAN : std::log10(x); }},
            {L"INT", [](double x) { return std::floor(x); }}, // the whole number not above x
            {L"FRAC", [](double x) { return x - std::trunc(x); }},
            {L"NEG", [](double x) { return -x; }},
            // 0, and anything within 1e-10 of it, counts as positive.
            {L"SGN", [](double x) { return x > 0.0 || std::fabs(x) <= 1e-10 ? 1.0 : -1.0; }},
            {L"SQ", [](double x) { return x * x; }},
        };
        for (const Fn& f : fns) {
            if (!Take(f.name)) continue;
            v = Snap(f.apply(Unary()));
            if (!std::isfinite(v)) NoValue();
            return true;
        }
        return false;
    }
    double Primary() {
        SkipBlanks();
        if (Take(L"PI")) return kControlPi;
        if (Take(L"(")) return Closed(L")");
        if (Take(L"[")) return Closed(L"]");
        if (*m_p == L'Q' && std::iswdigit(m_p[1])) {
            ++m_p;
            long n = 0;
            while (std::iswdigit(*m_p)) {
                if (n > 99999999) return Fail(), 0.0;
                n = n * 10 + (*m_p++ - L'0');
            }
            return GetParameterValue(n);
        }
        return Number();
    }
    double Closed(const wchar_t* closer) {
        const double v = Or();
        if (!Take(closer)) Fail();
        return v;
    }
    double Number() {
        const wchar_t* start = m_p;
        while (std::iswdigit(*m_p))
            ++m_p;
        if (*m_p == L'.') {
            ++m_p;
            while (std::iswdigit(*m_p))
                ++m_p;
        }
        if (m_p == start || (m_p == start + 1 && *start == L'.')) return Fail(), 0.0;
        if ((*m_p == L'E' || *m_p == L'e') && (std::iswdigit(m_p[1]) || ((m_p[1] == L'+' || m_p[1] == L'-') &&
                                                                          std::iswdigit(m_p[2])))) {
            m_p += 2;
            while (std::iswdigit(*m_p))
                ++m_p;
        }
        // The digits were checked above: the conversion reads exactly them.
        return std::wcstod(start, nullptr);
    }

    const wchar_t* m_p;
    bool m_ok = true;
    bool m_valueless = false;
    int m_depth = 0;
};

} // namespace

double GetParameterValue(long n) {
    return g_parameters.try_emplace(n, 0.0).first->second;
}

bool FindParameter(long n) {
    return g_parameters.find(n) != g_parameters.end();
}

void SetParameterValue(long n, double value) {
    g_parameters[n] = value;
}

void FreeParameters() {
    g_parameters.clear();
}

size_t ParameterCount() {
    return g_parameters.size();
}

void ResetFormulaEngine() {
    FreeParameters();
    FreeHeidenhainProgramIndex();
    FormulaReset();
}

void FormulaReset() {
    ResetHeidenhainCallStack();
}

double EvaluateFormula(const wchar_t* text, bool* ok) {
    double value = 0.0;
    bool good = false;
    if (text != nullptr) {
        FormulaParser parser(text);
        good = parser.Whole(value);
    }
    if (ok) *ok = good;
    return good ? value : 0.0;
}

long ExecuteFormulaStatement(const wchar_t* text, int assign) {
    if (text == nullptr) return -1;
    const wchar_t* p = text;
    while (*p == L' ')
        ++p;
    if (*p != L'Q' || !std::iswdigit(p[1])) return -1;
    ++p;
    long n = 0;
    while (std::iswdigit(*p)) {
        if (n > 99999999) return -1;
        n = n * 10 + (*p++ - L'0');
    }
    while (*p == L' ')
        ++p;
    if (*p != L'=' || p[1] == L'=') return -1;
    FormulaParser parser(p + 1);
    double value = 0.0;
    if (!parser.Whole(value)) {
        // A formula written wrong assigns nothing; one that gives no value (a division by zero)
        // assigns 0. Both are reported, as the program would otherwise run on with a value nobody
        // wrote, unseen until the moves that use it go astray.
        SetMessageWord(GetNcTextBuffer().currentBlockPos);
        PostNcMessage(-2003, 0, kFormulaMessagePlace, 0);
        if (parser.Valueless() && assign == 1) SetParameterValue(n, 0.0);
        return -1;
    }
    if (assign == 1) SetParameterValue(n, value);
    return 0;
}
