#include "nckernel/cnc/VardatConverters.h"

#include "common/QxFormat.h"

#include "nckernel/dialects/ShiftRepeat.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/motion/ToolChange.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

namespace {

constexpr size_t kGeneratedBlockLength = 128;

std::wstring& GeneratedBlock() {
    return GetControllerSelection().secondaryText;
}

// The T word of the generated block is a tool group line (T gg oo, from TG or OG), not a TL
// number: only the word's writer tells "T1200" of TG=12 from that of TL=1200.
bool g_toolGroupLine = false;

// The value's integer part for a "%ld" word; values no integer holds give 0 rather than undefined
// behaviour.
long Truncated(double value) {
    return std::fabs(value) < 2147483647.0 ? static_cast<long>(std::trunc(value)) : 0;
}

// Formats into capacity characters (terminator included), cut when longer.
template <class... Args> std::wstring Bounded(size_t capacity, const wchar_t* format, Args... args) {
    if (capacity == 0) return {};
    wchar_t buffer[kGeneratedBlockLength + 1] = {};
    FormatWide(buffer, capacity, -1, format, args...);
    return buffer;
}

// The generated block is read against the machine's address formats like any other block: the
// values of B and S carry no trailing zeros, which a format with fewer decimals would refuse.
std::wstring WordText(const wchar_t* prefix, double value, bool axis) {
    return prefix + GeneratedWordValue(value, axis) + L"\n";
}

// Cut to capacity characters, terminator included.
std::wstring Cut(std::wstring text, size_t capacity) {
    if (capacity == 0) return {};
    if (text.size() > capacity - 1) text.resize(capacity - 1);
    return text;
}

// The B word follows a waiting T block in place of its closing line feed; otherwise it is the block.
void PlaceBAngle(double angle) {
    std::wstring& block = GeneratedBlock();
    if (!block.empty() && block[0] == L'T') {
        std::wstring head = block.substr(0, block.size() - 1);
        const size_t room =
            kGeneratedBlockLength + 1 > block.size() ? kGeneratedBlockLength + 1 - block.size() : 0;
        block = head + Cut(WordText(L" B", angle, true), room);
        return;
    }
    block = Cut(WordText(L"B", angle, true), kGeneratedBlockLength);
}

} // namespace

bool ConvertVardat::operator()(const vardats* record) {
    if (record == nullptr) return false;
    const size_t length = std::wcslen(record->name);
    if (length != m_key.size() || m_key.compare(0, length, record->name) != 0) return false;
    Convert(*record);
    return true;
}

void ConvertVardatToolGroup::Convert(const vardats& record) {
    GeneratedBlock() = Bounded(kGeneratedBlockLength, L"T%02ld00\n", Truncated(record.value));
    g_toolGroupLine = true;
}

void ConvertVardatOffsetGroup::Convert(const vardats& record) {
    std::wstring& block = GeneratedBlock();
    const bool groupLine = g_toolGroupLine;
    g_toolGroupLine = true;
    if (!block.empty() && block[0] == L'T') {
        // The two digits follow the whole group, of any width: on a tool group line they replace
        // its last two digits, a TL number (its whole part, at least two digits) is the group.
        // The words behind the T word stay.
        const size_t end = std::min(block.find_first_of(L" \n"), block.size());
        std::wstring group = block.substr(1, end - 1);
        group.erase(std::min(group.find(L'.'), group.size()));
        if (groupLine) group.erase(group.size() >= 2 ? group.size() - 2 : 0);
        if (group.size() < 2) group.insert(0, 2 - group.size(), L'0');
        std::wstring rest = block.substr(end);
        if (rest.empty() || rest.back() != L'\n') rest += L'\n';
        block = Cut(L"T" + group + Bounded(kGeneratedBlockLength, L"%02ld", Truncated(record.value)) + rest,
                    kGeneratedBlockLength);
        return;
    }
    block = Bounded(kGeneratedBlockLength, L"T%02ld%02ld\n",
                    static_cast<long>(GetToolSelectionState().ToolNumber), Truncated(record.value));
}

void ConvertVardatToolNumber::Convert(const vardats& record) {
    g_toolGroupLine = false;
    GeneratedBlock() = record.attribute != 0
                           ? Bounded(kGeneratedBlockLength, L"T%.2lf\n", record.value)
                           : Bounded(kGeneratedBlockLength, L"T%ld\n", Truncated(record.value));
}

void ConvertVardatBangle::Convert(const vardats& record) {
    PlaceBAngle(record.value);
}

void ConvertVardatBcode::Convert(const vardats& record) {
    PlaceBAngle(std::fabs(record.value - 1.0) < 1e-10 ? 90.0 : 0.0);
}

void ConvertVardatSpindleSpeed::Convert(const vardats& record) {
    GeneratedBlock() = Cut(WordText(L"S", record.value, false), kGeneratedBlockLength);
}
