// The R registers of FANUC_7M: R15 sets R1 to 5, X-R3 gives X the negated value of R3, and a value
// reference may add the following references into registers. R0-R9 are the values of #100-#109.

#include "nckernel/dialects/DialectChars.h"
#include "nckernel/dialects/FanucDialect.h"

#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/LookAhead.h"

#include <limits>

namespace {

using dialectchars::IsDigit;

constexpr int kRAssigned = 10;
constexpr int kRValue = 11;

bool IsSign(wchar_t c) {
    return c == L'+' || c == L'-';
}

double& Register(int d) {
    return GetMacroVariableStorage().dialect200[d].value;
}

// Reads [sign] R [sign] digit at text + position; the digit, 0 when none follows, -1 when no R.
// A digit read adds sign x R[digit] into R[target] when target > 0.
int ParseRVariableRef(int target, const wchar_t* text, int& position, double& sign) {
    const wchar_t* p = text + position;
    int n = 0;
    sign = 1.0;
    if (IsSign(p[0]) && p[1] == L'R') {
        if (p[0] == L'-') sign = -sign;
        n = 1;
    } else if (p[0] != L'R') {
        return -1;
    }
    ++n; // the R
    if (IsSign(p[n])) {
        if (p[n] == L'-') sign = -sign;
        ++n;
    }
    position += n;
    if (!IsDigit(p[n])) return 0;
    ++position;
    const int d = p[n] - L'0';
    if (target > 0) Register(target) += sign * Register(d);
    return d;
}

} // namespace

wchar_t* FanucDialect::ParseRStatement(wchar_t* text, NcStatementResult* result) {
    const wchar_t c0 = text[0];
    const wchar_t c1 = c0 != 0 ? text[1] : 0;
    const wchar_t c2 = c1 != 0 ? text[2] : 0;
    const wchar_t c3 = c2 != 0 ? text[3] : 0;
    if (!((IsSign(c0) && c1 == L'R') || c0 == L'R')) return text;
    // Only a digit names the register: "-R-5" and "R-5" read a value, they assign nothing.
    const bool assignment =
        c0 == L'R' && IsDigit(c1) && (IsDigit(c2) || c2 == L'-' || (c2 == L'+' && IsDigit(c3)));
    int position = 0;
    if (assignment) {
        position = 2;
        double sign = 1.0;
        if (text[position] == L'-' || text[position] == L'+') {
            if (text[position] == L'-') sign = -1.0;
            ++position;
        }
        // Digits beyond what a double holds exactly saturate instead of overflowing.
        double value = 0.0;
        while (IsDigit(text[position])) {
            value = std::min(value * 10.0 + (text[position] - L'0'), std::numeric_limits<double>::max());
            ++position;
        }
        Register(c1 - L'0') = sign * value;
        result->code = kRAssigned;
        return text + position;
    }
    double sign = 1.0;
    const int d = ParseRVariableRef(-1, text, position, sign);
    result->code = kRValue;
    result->value = sign * Register(d < 0 ? 0 : d);
    result->op = L'=';
    result->integerFlag = 0;
    if (StackedBlockCount() == 0) {
        double s = 1.0;
        const int e = ParseRVariableRef(d, text, position, s);
        if (e >= 0) {
            const int f = ParseRVariableRef(e, text, position, s);
            if (f >= 0) ParseRVariableRef(f, text, position, s);
        }
    }
    return text + position;
}
