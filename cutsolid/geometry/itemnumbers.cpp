// Locale-free number scanning of items and keyword-table lookup.
#include "cutsolid/slutil.h"

#include <cmath>
#include <cwchar>

namespace {

bool IsDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

// Reads "-"? "+"? digits ("." digits)? ([Ee] sign digits ("." digits)?)? at *pos. The character that
// ends the number is consumed unless it is the terminator. Never fails: no digits read as 0.
double ScanNumber(const wchar_t*& pos) {
    const wchar_t* p = pos;
    auto scanSign = [&p]() {
        double sign = 1.0;
        if (*p == L'-') {
            sign = -1.0;
            ++p;
        }
        if (*p == L'+') {
            sign = 1.0;
            ++p;
        }
        return sign;
    };
    auto scanDecimal = [&p]() {
        double value = 0.0;
        while (IsDigit(*p))
            value = value * 10.0 + (*p++ - L'0');
        if (*p == L'.') {
            ++p;
            double fraction = 0.0;
            double divisor = 1.0;
            while (IsDigit(*p)) {
                fraction = fraction * 10.0 + (*p++ - L'0');
                divisor *= 10.0;
            }
            value += fraction / divisor;
        }
        return value;
    };

    const double sign = scanSign();
    double value = sign * scanDecimal();
    if (*p == L'E' || *p == L'e') {
        ++p;
        const double expSign = scanSign();
        value *= std::pow(10.0, expSign * scanDecimal());
    }
    if (*p) ++p;
    pos = p;
    return value;
}

} // namespace

double slAtod(const wchar_t* text) {
    if (!text) return 0.0;
    return ScanNumber(text);
}

double slAtod2(const wchar_t* text, double* first) {
    if (first) *first = 0.0;
    if (!text) return 0.0;
    const wchar_t* p = text;
    const double a = ScanNumber(p);
    if (p == text || !IsDigit(*p)) return a;
    const wchar_t op = p[-1];
    const double b = ScanNumber(p);
    if (first) *first = a;
    return op == L'-' ? a - b : a + b;
}

long slWhichWord(const tagSLdeflang* table, const wchar_t* word) {
    if (!table || !word) return -1;
    for (long i = 0; table[i].keyword; ++i) {
        if (std::wcscmp(table[i].keyword, word) == 0) return i;
    }
    return -1;
}

const wchar_t* slWhichWord2(const tagSLdeflang* table, long code) {
    if (!table) return nullptr;
    for (const tagSLdeflang* row = table; row->keyword; ++row) {
        if (row->code == static_cast<int32_t>(code)) return row->keyword; // codes are 32-bit masks
    }
    return nullptr;
}
