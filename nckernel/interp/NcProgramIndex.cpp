#include "nckernel/interp/NcProgramIndex.h"

#include "common/QxFormat.h"
#include "common/SaturatingCast.h"

#include "nckernel/dialects/SiemensDialect.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/DialectHooks.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcProgramLoad.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/ProgramLabels.h"
#include "nckernel/nctext/NcMessageList.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwctype>

namespace {

std::vector<NcProgramEntry> g_index;
bool g_indexByName = false;
size_t g_enumPos = 0;

constexpr double kNoProgram = -999999.999999;
constexpr int32_t kHeidenhainId = 25;
constexpr int32_t kSiemensId = 28;
constexpr size_t kHeadBlockLength = 511;

std::wstring ProgramAddressChars() {
    const std::wstring& a = GetNcProgramNaming().pnumAddress;
    return a.empty() ? std::wstring(L"O") : a;
}

bool IsDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

// The dialect's head parser at pos: false when it finds no head there. The head field is put back
// for the caller that was reading it.
bool DialectReadsHead(const wchar_t* t, int64_t pos, double& number) {
    double& field = ProgramHeadNumberField();
    const double saved = field;
    CncParseProgramHead(const_cast<wchar_t*>(t + pos));
    number = field;
    field = saved;
    return std::fabs(number - kNoProgram) > 1e-10;
}

// Default head parser: the address character followed by a number (or, in label mode, a name).
bool DefaultProgramHead(const wchar_t* t, int64_t pos, int64_t end, double& number, std::wstring& name) {
    int64_t p = pos + 1;
    if (GetNcProgramNaming().namingMode != 0) {
        std::wstring label;
        while (p < end && (std::iswalnum(t[p]) || t[p] == L'_') && label.size() < 63)
            label += t[p++];
        if (label.empty()) return false;
        double read = 0.0;
        if (CncConfirmsNamedHeads() && !DialectReadsHead(t, pos, read)) return false;
        name = label;
        number = 0.0;
        return true;
    }
    if (p >= end || !IsDigit(t[p])) return false;
    if (CncReadsProgramHeads()) {
        // The dialect's own rule decides (FANUC_7M heads only whole hundreds, so a call by L at a
        // block start is no head).
        double read = 0.0;
        if (!DialectReadsHead(t, pos, read)) return false;
        number = read;
        name.clear();
        return true;
    }
    double v = 0.0;
    while (p < end && IsDigit(t[p]))
        v = v * 10.0 + (t[p++] - L'0');
    number = v;
    name.clear();
    return true;
}

ProgramHeadParser g_headParser = DefaultProgramHead;

bool ParseProgramHead(const wchar_t* t, int64_t pos, int64_t end, double& number, std::wstring& name) {
    return g_headParser(t, pos, end, number, name);
}

// Counts the comment depth at c in the machine's brackets; true when c is one of them. One mark
// for both ends closes at its next occurrence.
bool CommentMark(wchar_t c, int& depth) {
    const NcKernelSettings& k = GetNcKernelSettings();
    if (c == 0) return false;
    if (c == k.commentOpen && c == k.commentClose) {
        depth = depth > 0 ? 0 : 1;
        return true;
    }
    if (c == k.commentOpen) {
        ++depth;
        return true;
    }
    if (c == k.commentClose) {
        depth = std::max(depth - 1, 0);
        return true;
    }
    return false;
}

// Only spaces, tabs and block-delete marks may stand before a head in its block (comments skipped).
bool OnlySkipMarksBefore(const wchar_t* t, int64_t blockStart, int64_t pos) {
    int depth = 0;
    for (int64_t q = blockStart; q < pos; ++q) {
        const wchar_t c = t[q];
        if (CommentMark(c, depth)) continue;
        if (depth > 0 || c == L' ' || c == L'\t') continue;
        if (c == L'/') {
            if (q + 1 < pos && t[q + 1] >= L'1' && t[q + 1] <= L'9') ++q;
            continue;
        }
        return false;
    }
    return true;
}

bool Less(const NcProgramEntry& a, const NcProgramEntry& b, bool byName) {
    return byName ? a.name < b.name : a.number < b.number;
}

bool Same(const NcProgramEntry& a, const NcProgramEntry& b, bool byName) {
    return byName ? a.name == b.name : std::fabs(a.number - b.number) <= 1e-4;
}

} // namespace

const std::vector<NcProgramEntry>& GetNcProgramList() {
    return g_index;
}

void SetProgramHeadParser(ProgramHeadParser parser) {
    g_headParser = parser ? parser : DefaultProgramHead;
}

void SetProgramIndexByName(bool byName) {
    g_indexByName = byName;
}

bool IsProgramHeadAt(int64_t pos, double& number, std::wstring& name) {
    const NcTextBuffer& b = GetNcTextBuffer();
    const wchar_t* t = b.Data();
    if (pos < 1 || pos >= b.textEnd || ProgramAddressChars().find(t[pos]) == std::wstring::npos) return false;
    int64_t blockStart = pos;
    while (blockStart > 1 && !IsBlockEnd(t[blockStart - 1]))
        --blockStart;
    int64_t blockEnd = pos;
    while (blockEnd < b.textEnd && !IsBlockEnd(t[blockEnd]))
        ++blockEnd;
    return OnlySkipMarksBefore(t, blockStart, pos) && ParseProgramHead(t, pos, blockEnd, number, name);
}

void FreeProgramIndex() {
    g_index.clear();
}

bool IsProgramIndexCurrent() {
    const NcTextBuffer& b = GetNcTextBuffer();
    return b.indexGeneration == b.textGeneration;
}

namespace {

// The next block at or after pos of the text (laid out as the buffer: text[0] a guard, the text
// ending at end) that holds a program head, -1 when none.
int64_t FindNextHeadIn(const wchar_t* t, int64_t textEnd, int64_t pos, double& number, std::wstring& name) {
    const std::wstring address = ProgramAddressChars();
    int64_t blockStart = std::max<int64_t>(pos, 1);
    while (blockStart < textEnd) {
        int64_t blockEnd = blockStart;
        while (blockEnd < textEnd && !IsBlockEnd(t[blockEnd]))
            ++blockEnd;
        number = kNoProgram;
        name.clear();
        int depth = 0;
        for (int64_t q = blockStart; q < blockEnd; ++q) {
            const wchar_t c = t[q];
            if (CommentMark(c, depth)) continue;
            if (depth > 0 || address.find(c) == std::wstring::npos) continue;
            if (!OnlySkipMarksBefore(t, blockStart, q)) break;
            if (ParseProgramHead(t, q, blockEnd, number, name)) return blockStart;
            number = kNoProgram;
        }
        blockStart = blockEnd + 1;
    }
    return -1;
}

// The program heads of a text laid out as the buffer, in text order, by the controller's rules.
// Only the buffer's own text has library show flags and feeds the SIEMENS dialect's label and head
// lists.
void ProgramHeadsInOrder(const wchar_t* t, int64_t textEnd, bool inBuffer,
                         std::vector<NcProgramEntry>& heads) {
    const int32_t controller = GetControllerSelection().controllerId;
    const bool beginBlocks = controller == kHeidenhainId;
    const bool siemens = controller == kSiemensId;
    const auto show = [inBuffer](int64_t pos) -> uint16_t { return inBuffer ? GetLibraryShowFlag(pos) : 1; };
    // HEIDENHAIN heads its programs with a BEGIN PGM block, not an address word.
    for (int64_t pos = 1; beginBlocks && pos < textEnd;) {
        int64_t end = pos;
        while (end < textEnd && !IsBlockEnd(t[end]))
            ++end;
        const std::wstring block(t + pos, t + std::min<int64_t>(end, pos + kHeadBlockLength));
        NcProgramEntry e;
        e.name = HeidenhainProgramHeadName(block.c_str());
        if (!e.name.empty()) {
            e.number = 0.0;
            e.headPos = pos;
            e.show = show(pos);
            heads.push_back(std::move(e));
        }
        pos = end + 1;
    }
    // SIEMENS: the heads are the dialect's, found by its rule. In the buffer its own lists (used by
    // its calls and jumps) are built here over the whole text, appended libraries included; another
    // text leaves them to the buffer's.
    if (siemens) {
        SiemensState& s = GetSiemensState();
        std::vector<SiemensLabel> own;
        std::vector<SiemensLabel>& found = inBuffer ? s.headers : own;
        FindSiemensLabels(t, textEnd, kHeadBlockLength, found, inBuffer ? &s.labels : nullptr);
        if (inBuffer) s.indexedGeneration = GetNcTextBuffer().textGeneration;
        for (const SiemensLabel& h : found) {
            NcProgramEntry e;
            e.name = h.name;
            e.number = 0.0;
            e.headPos = h.position;
            e.show = show(h.position);
            heads.push_back(std::move(e));
        }
    }
    for (int64_t pos = 1; !beginBlocks && !siemens && pos < textEnd;) {
        NcProgramEntry e;
        const int64_t head = FindNextHeadIn(t, textEnd, pos, e.number, e.name);
        if (head < 0) break;
        e.headPos = head;
        e.show = show(head);
        heads.push_back(std::move(e));
        int64_t next = head;
        while (next < textEnd && !IsBlockEnd(t[next]))
            ++next;
        pos = next + 1;
    }
}

// The heads ordered by key into index: 0, or -2025 with the duplicates named (at most 511 characters).
long IndexHeads(const std::vector<NcProgramEntry>& heads, std::vector<NcProgramEntry>& index,
                std::wstring& duplicates) {
    const int32_t controller = GetControllerSelection().controllerId;
    const bool byName = GetNcProgramNaming().namingMode != 0 || g_indexByName ||
                        controller == kHeidenhainId || controller == kSiemensId;
    const bool beginBlocks = controller == kHeidenhainId;
    const bool siemens = controller == kSiemensId;
    const wchar_t letter = ProgramAddressChars()[0];
    // The heads in text order, then ordered by key: a sorted insertion per head made a text of many
    // programs quadratic in their number.
    std::vector<size_t> order(heads.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t x, size_t y) { return Less(heads[x], heads[y], byName); });
    // Of the heads with one key the first in the text is indexed; the later ones are duplicates,
    // reported in text order.
    std::vector<bool> duplicate(heads.size(), false);
    index.clear();
    index.reserve(heads.size());
    for (size_t k = 0; k < order.size(); ++k) {
        if (!index.empty() && Same(index.back(), heads[order[k]], byName))
            duplicate[order[k]] = true;
        else
            index.push_back(heads[order[k]]);
    }
    duplicates.clear();
    long status = 0;
    for (size_t i = 0; i < heads.size() && duplicates.size() <= 511; ++i) {
        if (!duplicate[i]) continue;
        const NcProgramEntry& e = heads[i];
        wchar_t item[96];
        if (beginBlocks || siemens)
            FormatWideString(item, 96, L"%s", e.name.c_str());
        else if (byName)
            FormatWideString(item, 96, L"%c%s", static_cast<wint_t>(letter), e.name.c_str());
        else
            FormatWideString(item, 96, L"%c%ld", static_cast<wint_t>(letter), SaturatingTrunc<long>(e.number));
        if (!duplicates.empty()) duplicates += L",";
        duplicates += item;
        status = -2025;
    }
    if (duplicates.size() > 511) duplicates.resize(511);
    return status;
}

} // namespace

int64_t FindNextProgramHead(int64_t pos, double& number, std::wstring& name) {
    const NcTextBuffer& b = GetNcTextBuffer();
    return FindNextHeadIn(b.Data(), b.textEnd, pos, number, name);
}

long BuildProgramIndex() {
    NcTextBuffer& b = GetNcTextBuffer();
    if (!b.macroLibsAppended) {
        const long status = LoadMacroLibrary();
        FreeProgramIndex();
        if (status != 0) return status;
    } else {
        FreeProgramIndex();
    }
    wchar_t* t = b.Data();
    for (int64_t p = 1; p < b.textEnd; ++p) {
        if (t[p] == 0x02 || t[p] == 0x03) t[p] = 0x0A;
    }
    std::vector<NcProgramEntry> heads;
    ProgramHeadsInOrder(t, b.textEnd, true, heads);
    std::wstring duplicates;
    const long status = IndexHeads(heads, g_index, duplicates);
    if (status != 0) {
        FreeProgramIndex();
        SetMessageWordText(duplicates);
        SetMessageOrigin(218 | 2 << 24);
        return status;
    }
    b.indexGeneration = b.textGeneration;
    return 0;
}

long IndexProgramText(const wchar_t* text, int64_t end, std::vector<NcProgramEntry>& index) {
    std::vector<NcProgramEntry> heads;
    ProgramHeadsInOrder(text, end, false, heads);
    std::wstring duplicates;
    const long status = IndexHeads(heads, index, duplicates);
    if (status != 0) index.clear();
    return status;
}

void StartProgramNameEnum() {
    g_enumPos = 0;
}

std::wstring FormatProgramDisplayName(const NcProgramEntry& entry) {
    const NcProgramNaming& n = GetNcProgramNaming();
    if (n.namingMode != 0) return entry.name;
    wchar_t text[96];
    if (n.pnumAddress.empty())
        FormatWideString(text, 96, L" %.4lf", entry.number);
    else
        FormatWideString(text, 96, L"%c%.*lf", static_cast<wint_t>(n.pnumAddress[0]), n.numberDecimals,
                         entry.number);
    return text;
}

int FormatCurrentProgramName(std::wstring& name, int64_t& position) {
    if (g_enumPos >= g_index.size()) return -1;
    const NcProgramEntry& e = g_index[g_enumPos++];
    name = FormatProgramDisplayName(e);
    position = e.headPos;
    if (!e.valid || name.empty()) return 0;
    const NcProgramNaming& n = GetNcProgramNaming();
    const bool isStart = n.namingMode != 0 ? (!n.startName.empty() && n.startName == e.name)
                                           : std::fabs(n.startNumber - e.number) <= 1e-4;
    return isStart ? 2 : 1;
}

void SeekStartSequence() {
    NcTextBuffer& b = GetNcTextBuffer();
    // No program is ready while the text is being loaded.
    if (b.textGeneration == -2) return;
    int64_t pos = 1;
    const NcProgramNaming& n = GetNcProgramNaming();
    const bool search =
        n.namingMode == 0 ? std::fabs(n.startNumber - kNoProgram) >= 1e-4 : !n.startName.empty();
    if (search) {
        for (const NcProgramEntry& e : g_index) {
            const bool match =
                n.namingMode != 0 ? e.name == n.startName : std::fabs(e.number - n.startNumber) <= 1e-4;
            if (match) {
                pos = e.headPos;
                break;
            }
        }
    }
    b.firstBlock = pos;
    SetTextCursor(pos);
}
