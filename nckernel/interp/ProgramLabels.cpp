#include "nckernel/interp/ProgramLabels.h"

#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/ParameterFormula.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/interp/RunMarks.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <iterator>

namespace {

struct ProgramIndex {
    bool built = false;
    int32_t generation = 0;
    int64_t textEnd = -1;
    int32_t edits = 0;
    std::vector<HeidenhainProgramEntry> programs;
    std::vector<HeidenhainLabelEntry> labels;
};

ProgramIndex g_index;
HeidenhainProgramState g_state;
std::vector<HeidenhainCallFrame> g_frames;

bool IsBlank(wchar_t c) {
    return c == L' ' || c == L'\t';
}

bool IsWordEnd(wchar_t c) {
    return IsBlank(c) || c == L';' || c == L'\r' || c == L'~' || c == 0 || IsBlockEnd(c);
}

// The next blank-separated word from p (a double-quoted word keeps its blanks and its quotes).
std::wstring NextWord(const wchar_t*& p) {
    while (IsBlank(*p))
        ++p;
    std::wstring word;
    if (*p == L'"') {
        word += *p++;
        while (*p != 0 && *p != L'"' && !IsBlockEnd(*p))
            word += *p++;
        if (*p == L'"') word += *p++;
        return word;
    }
    while (!IsWordEnd(*p))
        word += *p++;
    return word;
}

bool LooksNumeric(const std::wstring& w) {
    return !w.empty() && (std::iswdigit(w[0]) || w[0] == L'+' || w[0] == L'-' || w[0] == L'.');
}

// A number too large for an integer is written out in full rather than converted.
std::wstring WholeNumberText(double v) {
    const double whole = std::nearbyint(v);
    if (std::fabs(whole) < 9.0e18) return std::to_wstring(static_cast<long long>(whole));
    wchar_t text[400] = {};
    std::swprintf(text, std::size(text), L"%.0f", whole);
    return text;
}

std::wstring ProgramName(const std::wstring& word) {
    std::wstring name = word;
    if (LooksNumeric(name)) {
        bool ok = false;
        const double v = EvaluateFormula(name.c_str(), &ok);
        if (ok) name = WholeNumberText(v);
    }
    if (name.size() > kHeidenhainNameLength) name.resize(kHeidenhainNameLength);
    return name;
}

// The index follows the text: rebuilt after a load or an edit. A look-up while the index is being
// built sees the entries made so far.
void EnsureIndex() {
    const NcTextBuffer& b = GetNcTextBuffer();
    ProgramIndex& x = g_index;
    if (x.built && x.generation == b.textGeneration && x.textEnd == b.textEnd && x.edits == b.generationCounter)
        return;
    ClearHeidenhainProgramList();
    x.labels.clear();
    x.built = true;
    x.generation = b.textGeneration;
    x.textEnd = b.textEnd;
    x.edits = b.generationCounter;
    const int64_t last = std::min<int64_t>(b.textEnd, b.Capacity());
    int64_t start = 1;
    while (start < last) {
        const int64_t next = NextBlockPositionAfter(start);
        IndexHeidenhainProgramLine(b.text.data() + start, start, next);
        if (next <= start) break;
        start = next;
    }
}

HeidenhainCallFrame* Top() {
    return g_frames.empty() ? nullptr : &g_frames.back();
}

// The calling block's line feed becomes the call-block mark, so stepping knows where a call returns.
void MarkCallBlock(int64_t block) {
    NcTextBuffer& b = GetNcTextBuffer();
    const int64_t last = std::min<int64_t>(b.textEnd, b.Capacity());
    const int64_t end = NextBlockPositionAfter(block) - 1;
    if (block < 0 || end < block || end >= last) return;
    wchar_t& c = b.text[static_cast<size_t>(end)];
    if (c == 0x0A) c = kCallBlockMark;
}

void Pop() {
    g_frames.pop_back();
}

long CallSection(const HeidenhainLabelEntry& target, const std::wstring& label, int32_t repeats) {
    HeidenhainProgramState& s = g_state;
    if (static_cast<int>(g_frames.size()) >= kHeidenhainCallFrames) return -1;
    HeidenhainCallFrame f;
    f.caller = f.callee = s.currentProgram;
    f.label = label;
    f.repeatCount = repeats > 0 ? repeats : 0;
    f.remaining = repeats > 0 ? repeats - 1 : 0;
    f.returnPosition = s.block;
    f.resumePosition = s.nextBlock;
    g_frames.push_back(f);
    MarkCallBlock(s.block);
    SetTextCursor(target.block);
    return 0;
}

} // namespace

HeidenhainProgramState& GetHeidenhainProgramState() {
    return g_state;
}

std::wstring HeidenhainLabelKey(const std::wstring& word) {
    if (word.size() >= 2 && word.front() == L'"' && word.back() == L'"') return word.substr(1, word.size() - 2);
    bool ok = false;
    const double v = EvaluateFormula(word.c_str(), &ok);
    return ok ? WholeNumberText(v) : word;
}

bool IsMalformedHeidenhainLabel(const std::wstring& word) {
    if (word.empty()) return true;
    if (!LooksNumeric(word)) return false;
    bool ok = false;
    const double v = EvaluateFormula(word.c_str(), &ok);
    return !ok || std::nearbyint(v) < 0;
}

int IndexHeidenhainProgramLine(const wchar_t* line, int64_t linePosition, int64_t nextLinePosition) {
    if (line == nullptr) return 0;
    const wchar_t* p = line;
    std::wstring word = NextWord(p);
    // A block number before the statement; a second number is no statement.
    if (!word.empty() && std::iswdigit(word[0])) {
        word = NextWord(p);
        if (!word.empty() && std::iswdigit(word[0])) return 0;
    }
    ProgramIndex& x = g_index;
    if (word == L"LBL") {
        const std::wstring w = NextWord(p);
        if (w.empty() || linePosition < 0 || nextLinePosition < 0) return 0;
        std::wstring key;
        if (w.front() == L'"') {
            key = HeidenhainLabelKey(w);
        } else if (LooksNumeric(w)) {
            bool ok = false;
            const double v = EvaluateFormula(w.c_str(), &ok);
            if (!ok || std::nearbyint(v) <= 0) return 0;
            key = WholeNumberText(v);
        } else {
            key = w;
        }
        if (!key.empty()) x.labels.push_back({g_state.idCounter, key, linePosition, nextLinePosition});
        return 0;
    }
    if (word != L"BEGIN" || NextWord(p) != L"PGM") return 0;
    const std::wstring name = ProgramName(NextWord(p));
    if (linePosition < 0) return 1;
    if (FindHeidenhainProgram(name.c_str()) == nullptr) {
        x.programs.push_back({g_state.idCounter + 1, name, linePosition});
        ++g_state.idCounter;
    }
    return 1;
}

std::wstring HeidenhainProgramHeadName(const wchar_t* line) {
    if (line == nullptr) return {};
    const wchar_t* p = line;
    std::wstring word = NextWord(p);
    if (!word.empty() && std::iswdigit(word[0])) {
        word = NextWord(p);
        if (!word.empty() && std::iswdigit(word[0])) return {};
    }
    if (word != L"BEGIN" || NextWord(p) != L"PGM") return {};
    return ProgramName(NextWord(p));
}

void ClearHeidenhainProgramList() {
    g_index.programs.clear();
    g_state.idCounter = 0;
}

void FreeHeidenhainProgramIndex() {
    ClearHeidenhainProgramList();
    g_index = ProgramIndex{};
}

const std::vector<HeidenhainProgramEntry>& GetHeidenhainPrograms() {
    EnsureIndex();
    return g_index.programs;
}

const std::vector<HeidenhainLabelEntry>& GetHeidenhainLabels() {
    EnsureIndex();
    return g_index.labels;
}

const HeidenhainProgramEntry* FindHeidenhainProgram(const wchar_t* name) {
    if (name == nullptr) return nullptr;
    EnsureIndex();
    const std::wstring wanted = ProgramName(name);
    for (const HeidenhainProgramEntry& e : g_index.programs)
        if (e.name == wanted) return &e;
    return nullptr;
}

const HeidenhainLabelEntry* FindHeidenhainLabel(const std::wstring& label) {
    EnsureIndex();
    for (const HeidenhainLabelEntry& e : g_index.labels)
        if (e.program == g_state.currentProgram && e.label == label && e.block >= 0 && e.next >= 0) return &e;
    return nullptr;
}

long JumpToLabel(const wchar_t* name, int64_t returnPosition, int64_t resumePosition) {
    if (name == nullptr) return -1;
    EnsureIndex();
    const HeidenhainProgramEntry* program = FindHeidenhainProgram(name);
    if (program == nullptr) {
        // A section of the current program named like a program (e.g. "LBL TOOLCALL").
        const std::wstring key = HeidenhainLabelKey(name);
        const HeidenhainLabelEntry* label = FindHeidenhainLabel(key);
        if (label == nullptr) return -1;
        HeidenhainProgramState& s = g_state;
        const int64_t block = s.block, next = s.nextBlock;
        s.block = returnPosition, s.nextBlock = resumePosition;
        const long r = CallSection(*label, key, 0);
        s.block = block, s.nextBlock = next;
        return r;
    }
    if (static_cast<int>(g_frames.size()) >= kHeidenhainCallFrames) return -1;
    HeidenhainCallFrame f;
    f.caller = g_state.currentProgram;
    f.callee = program->id;
    f.returnPosition = returnPosition;
    f.resumePosition = resumePosition;
    g_frames.push_back(f);
    MarkCallBlock(returnPosition);
    SetTextCursor(program->start);
    return 0;
}

void ExecHeidenhainProgramBoundary(int token, const std::wstring& name) {
    EnsureIndex();
    const HeidenhainProgramEntry* program = FindHeidenhainProgram(name.c_str());
    if (program == nullptr) return;
    HeidenhainProgramState& s = g_state;
    if (token == kHeidenhainTokenBegin) {
        s.currentProgram = program->id;
        return;
    }
    if (token != kHeidenhainTokenEnd) return;
    if (g_frames.empty()) {
        // The main program's end: the text after it is not run, now or by a further run, until the reset.
        GetRunControlState().programEnd = 1;
        NoteMainProgramEnd();
        return;
    }
    const HeidenhainCallFrame& top = g_frames.back();
    if (top.callee != s.currentProgram) return;
    const int32_t caller = top.caller;
    const int64_t resume = top.resumePosition;
    Pop();
    s.currentProgram = caller;
    SetTextCursor(resume);
}

long ExecHeidenhainLabelJump(int token, const std::wstring& label, int32_t repeats) {
    HeidenhainProgramState& s = g_state;
    if (token == kHeidenhainTokenLbl) {
        if (label != L"0") return 0;
        HeidenhainCallFrame* top = Top();
        if (top == nullptr || top->caller != s.currentProgram) return 0;
        if (top->remaining > 0) {
            // Back to the CALL block, which counts the run down.
            SetTextCursor(top->returnPosition);
            return 0;
        }
        const bool resume = top->remaining == 0;
        const int64_t at = top->resumePosition;
        Pop();
        if (resume) SetTextCursor(at);
        return 0;
    }
    if (label.empty() || label == L"0") return 0;
    const HeidenhainLabelEntry* target = FindHeidenhainLabel(label);
    if (target == nullptr) return -1;
    if (token == kHeidenhainTokenGoto) {
        SetTextCursor(target->block);
        return 0;
    }
    if (token != kHeidenhainTokenCall) return 0;
    // A call from a parameter line has no block to come back to.
    if (s.block < 0 || s.nextBlock < 0) return 0;
    HeidenhainCallFrame* top = Top();
    if (repeats > 0 && top != nullptr && top->caller == s.currentProgram && top->label == label &&
        top->repeatCount == repeats && top->returnPosition == s.block && top->resumePosition == s.nextBlock) {
        if (top->remaining > 0) {
            --top->remaining;
            SetTextCursor(target->block);
        } else {
            const int64_t at = top->resumePosition;
            Pop();
            SetTextCursor(at);
        }
        return 0;
    }
    // REP 0 on a section that stands before its CALL: it has run once already.
    if (repeats == 0 && target->block < s.block && target->program == s.currentProgram) return 0;
    return CallSection(*target, label, repeats);
}

int HeidenhainCallDepth() {
    return static_cast<int>(g_frames.size());
}

void HeidenhainHeldPositions(std::vector<int64_t*>& blockStarts, std::vector<int64_t*>& nextBlockStarts) {
    for (HeidenhainCallFrame& f : g_frames) {
        blockStarts.push_back(&f.returnPosition);
        nextBlockStarts.push_back(&f.resumePosition);
    }
}

const HeidenhainCallFrame* TopHeidenhainCallFrame() {
    return Top();
}

void ResetHeidenhainCallStack() {
    g_frames.clear();
    g_state.currentProgram = 0;
    g_state.idCounter = 0;
    g_state.block = g_state.nextBlock = -1;
    // The id counter is the index's: the next look-up numbers the programs again.
    g_index.built = false;
}

int64_t NextBlockPositionAfter(int64_t position) {
    const NcTextBuffer& b = GetNcTextBuffer();
    const int64_t last = std::min<int64_t>(b.textEnd, b.Capacity());
    int64_t p = position;
    while (p >= 0 && p < last && !IsBlockEnd(b.text[static_cast<size_t>(p)]) && b.text[static_cast<size_t>(p)] != 0)
        ++p;
    return std::min(p + 1, last);
}
