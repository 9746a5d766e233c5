#include "nckernel/coords/BreakMarks.h"

#include "nckernel/interp/NcTextBuffer.h"

#include <cstdio>
#include <cstring>
#include <algorithm>
#include <cwchar>

namespace {

std::vector<int> g_breakMarkPositions;

} // namespace

std::vector<int>& GetBreakMarkPositions() {
    return g_breakMarkPositions;
}

void RestoreBreakMarks() {
    NcTextBuffer& b = GetNcTextBuffer();
    const int64_t end = b.mainEnd == kNoTextPos ? 0 : b.mainEnd;
    wchar_t* t = b.Data();
    for (int n : g_breakMarkPositions) {
        const int64_t p = static_cast<int64_t>(n) + 1;
        if (n < 0 || p >= end) continue;
        if (t[p] == kEndOfBlock) t[p] = kBreakMark;
    }
}

void FormatNumber4(int keepZeros, double value, wchar_t* out) {
    char text[512];
    std::snprintf(text, sizeof text, "%.4f", value);
    size_t n = std::strlen(text);
    if (!keepZeros && std::strchr(text, '.')) {
        while (n > 0 && text[n - 1] == '0')
            --n;
        if (n > 0 && text[n - 1] == '.') --n;
    }
    if (n > 255) n = 255;
    for (size_t i = 0; i < n; ++i)
        out[i] = static_cast<wchar_t>(static_cast<unsigned char>(text[i]));
    out[n] = 0;
}

void FormatIntDigits(long value, wchar_t* destination, size_t size, int width) {
    if (!destination || size == 0) return;
    wchar_t digits[32];
    int count = 0;
    // The magnitude in unsigned arithmetic: the most negative value has no positive counterpart.
    unsigned long rest =
        value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    const int maxDigits = width - 2;
    while (count < maxDigits && count < 30) {
        digits[count++] = static_cast<wchar_t>(L'0' + rest % 10);
        rest /= 10;
        if (rest == 0) break;
    }
    wchar_t text[34];
    int n = 0;
    if (value < 0) text[n++] = L'-';
    while (count > 0)
        text[n++] = digits[--count];
    text[n] = 0;
    const size_t copy = std::min(static_cast<size_t>(n), size - 1);
    std::wmemcpy(destination, text, copy);
    destination[copy] = 0;
}
