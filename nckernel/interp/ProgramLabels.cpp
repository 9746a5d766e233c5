#include "nckernel/interp/ProgramLabels.h"

#include "nckernel/interp/NcTextBuffer.h"

#include <algorithm>
#include <cwctype>
#include <unordered_map>
#include <vector>

namespace {

struct LabelList {
    bool built = false;
    int32_t generation = 0;
    int64_t textEnd = -1;
    int32_t edits = 0;
    std::unordered_map<std::wstring, int64_t> positions;
};

LabelList g_labels;
std::vector<LabelCallLevel> g_calls;

bool IsBlank(wchar_t c) {
    return c == L' ' || c == L'\t';
}

// The next blank-separated word of a line from p (a double-quoted word keeps its blanks); empty at
// the line end.
std::wstring NextWord(const NcTextBuffer& b, int64_t& p, int64_t end) {
    while (p < end && IsBlank(b.text[static_cast<size_t>(p)]))
        ++p;
    std::wstring word;
    if (p < end && b.text[static_cast<size_t>(p)] == L'"') {
        ++p;
        while (p < end && b.text[static_cast<size_t>(p)] != L'"')
            word += b.text[static_cast<size_t>(p++)];
        if (p < end) ++p;
        return word;
    }
    while (p < end && !IsBlank(b.text[static_cast<size_t>(p)]) && b.text[static_cast<size_t>(p)] != L';' &&
           b.text[static_cast<size_t>(p)] != L'\r' && b.text[static_cast<size_t>(p)] != L'~')
        word += b.text[static_cast<size_t>(p++)];
    return word;
}

void BuildLabels() {
    const NcTextBuffer& b = GetNcTextBuffer();
    LabelList& l = g_labels;
    if (l.built && l.generation == b.textGeneration && l.textEnd == b.textEnd && l.edits == b.generationCounter)
        return;
    l.positions.clear();
    l.built = true;
    l.generation = b.textGeneration;
    l.textEnd = b.textEnd;
    l.edits = b.generationCounter;
    const int64_t last = std::min<int64_t>(b.textEnd, b.Capacity());
    int64_t start = 1;
    while (start < last) {
        int64_t end = start;
        while (end < last && !IsBlockEnd(b.text[static_cast<size_t>(end)]) && b.text[static_cast<size_t>(end)] != 0)
            ++end;
        int64_t p = start;
        std::wstring word = NextWord(b, p, end);
        if (!word.empty() && std::iswdigit(word[0])) word = NextWord(b, p, end);
        std::wstring name;
        if (word == L"LBL") {
            name = NextWord(b, p, end);
        } else if (word == L"BEGIN" && NextWord(b, p, end) == L"PGM") {
            name = NextWord(b, p, end);
        }
        // The first block of a name holds it; "LBL 0" ends a section and names nothing.
        if (!name.empty() && name != L"0") l.positions.try_emplace(name, start);
        start = end + 1;
    }
}

} // namespace

int64_t FindProgramLabel(const std::wstring& name) {
    BuildLabels();
    const auto it = g_labels.positions.find(name);
    return it == g_labels.positions.end() ? -1 : it->second;
}

void FreeProgramLabels() {
    g_labels = LabelList{};
}

long JumpToLabel(const wchar_t* name, int64_t returnPosition, int64_t nextPosition) {
    if (name == nullptr) return -1;
    const int64_t at = FindProgramLabel(name);
    if (at < 0 || static_cast<int>(g_calls.size()) >= kLabelCallLevels) return -1;
    LabelCallLevel level;
    level.label = name;
    level.returnPosition = returnPosition;
    level.nextPosition = nextPosition;
    g_calls.push_back(level);
    SetTextCursor(at);
    return 0;
}

long GotoLabel(const wchar_t* name) {
    if (name == nullptr) return -1;
    const int64_t at = FindProgramLabel(name);
    if (at < 0) return -1;
    SetTextCursor(at);
    return 0;
}

int LabelCallDepth() {
    return static_cast<int>(g_calls.size());
}

LabelCallLevel* InnermostLabelCall() {
    return g_calls.empty() ? nullptr : &g_calls.back();
}

bool ReturnFromLabelCall() {
    if (g_calls.empty()) return false;
    LabelCallLevel& level = g_calls.back();
    if (level.repeats > 0) {
        const int64_t at = FindProgramLabel(level.label);
        if (at >= 0) {
            --level.repeats;
            SetTextCursor(at);
            return true;
        }
    }
    const int64_t next = level.nextPosition;
    g_calls.pop_back();
    if (next >= 0) SetTextCursor(next);
    return true;
}

void ResetLabelCalls() {
    g_calls.clear();
}

int64_t NextBlockPositionAfter(int64_t position) {
    const NcTextBuffer& b = GetNcTextBuffer();
    const int64_t last = std::min<int64_t>(b.textEnd, b.Capacity());
    int64_t p = position;
    while (p >= 0 && p < last && !IsBlockEnd(b.text[static_cast<size_t>(p)]) && b.text[static_cast<size_t>(p)] != 0)
        ++p;
    return std::min(p + 1, last);
}
