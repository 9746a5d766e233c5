/*
 * Appends the G11 block for one pass of a shift repeat, or a G10 block when given no record, to
 * the controller selection's shared secondary text. Values come from base, step and pass index, so
 * no running total is kept. Nothing here clears that text first. Separately, offset variables are
 * read and written by name.
 */
#include "nckernel/dialects/ShiftRepeat.h"

#include "common/QxFormat.h"

#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/interp/ControllerSelection.h"

#include <cmath>
#include <cwchar>
#include <string>

namespace {

constexpr size_t kGeneratedBlockLength = 128;
constexpr size_t kWordLength = 32;

// Appended with truncation at the generated block's length.
void Append(const std::wstring& text) {
    std::wstring& block = GetControllerSelection().secondaryText;
    // One place of the 128 is kept for a terminator; a full block gives room 0 instead of wrapping
    // the unsigned subtraction.
    const size_t room = kGeneratedBlockLength - 1 > block.size() ? kGeneratedBlockLength - 1 - block.size() : 0;
    block += text.substr(0, room);
}

// An unset word counts as 0: base 10, step 2.5, pass 3 gives 17.5.
double PassValue(const NcWordSlot& base, const NcWordSlot& step, int32_t pass) {
    return (base.setMark != 0 ? base.value : 0.0) + (step.setMark != 0 ? pass * step.value : 0.0);
}

// One word and its blank, cut to the word length.
std::wstring Word(const std::wstring& text) {
    return text.substr(0, kWordLength - 2) + L" ";
}

} // namespace

// Six decimals, then trailing zeros go: 12.500000 gives "12.5". For 10 an axis word keeps its
// point, "10.", and others become "10".
std::wstring GeneratedWordValue(double value, bool axis) {
    wchar_t buffer[400];
    FormatWideString(buffer, 400, L"%lf", value);
    std::wstring text = buffer;
    const size_t point = text.find(L'.');
    if (point == std::wstring::npos) return text;
    while (text.size() > point + 1 && text.back() == L'0')
        text.pop_back();
    if (!axis && text.back() == L'.') text.pop_back();
    return text;
}

void FormatG10Block(const tagShiftRepeat* r) {
    if (r == nullptr) {
        Append(L"G10\n");
        return;
    }
    Append(L"G11 ");
    const struct {
        wchar_t letter;
        const NcWordSlot& base;
        const NcWordSlot& step;
    } axes[] = {{L'X', r->x, r->xStep}, {L'Y', r->y, r->yStep}, {L'Z', r->z, r->zStep}};
    for (const auto& a : axes)
        Append(Word(a.letter + GeneratedWordValue(PassValue(a.base, a.step, r->passIndex), true)));
    const double p = PassValue(r->p, r->pStep, r->passIndex);
    // A step written without a point makes P whole, cut toward zero (3.5 gives P3); the limit
    // keeps the cast within a 32-bit long.
    if (r->pStep.setMark != 0 && r->pStep.decimalPoint == 0 && std::fabs(p) < 2147483647.0) {
        wchar_t word[kWordLength];
        FormatWideString(word, kWordLength, L"P%ld ", static_cast<long>(std::trunc(p)));
        Append(word);
    } else {
        Append(Word(L"P" + GeneratedWordValue(p, false)));
    }
    Append(L"\n");
}

// Returns 0 for an unknown name, leaving the value alone. A known name with an index out of range
// still returns 1: reads give 0, writes are dropped.
int AccessOspOffsetVariable(int32_t mode, const OspOffsetVariable& variable, int32_t index, double* value) {
    const wchar_t* name = variable.name;
    if (name == nullptr || value == nullptr) return 0;
    double* cell = nullptr;
    // The test of name[4] must come first, since wcschr would also find the terminator.
    if (std::wcsncmp(name, L"VZOF", 4) == 0 && name[4] != 0 && name[5] == 0) {
        const wchar_t* axes = L"XYZABCUVW";
        const wchar_t* at = std::wcschr(axes, name[4]);
        if (at == nullptr) return 0;
        if (index >= 0 && index < kWorkCoordCount) cell = &WorkCoordinateTable()[index].offset[at - axes];
    } else if (std::wcscmp(name, L"VTOFD") == 0 || std::wcscmp(name, L"VTOFH") == 0) {
        // Tool offsets count from 1, work offsets from 0.
        if (variable.values != nullptr && index >= 1 && index <= variable.count) cell = &variable.values[index - 1];
    } else {
        return 0;
    }
    if (mode == 1) {
        if (cell != nullptr) *cell = *value;
    } else {
        *value = cell != nullptr ? *cell : 0.0;
    }
    return 1;
}
