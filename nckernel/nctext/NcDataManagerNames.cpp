// Program and sequence names of the program text store.

#include "nckernel/NcDataManager.h"

#include "nckernel/GuiFiles.h"
#include "nckernel/NcData.h"
#include "nckernel/NcDataMarker.h"
#include "nckernel/NcDataWordParser.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcProgramIndex.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/nctext/NcDataChannel.h"
#include "nckernel/nctext/NcDataObject.h"
#include "nckernel/nctext/NcMessageList.h"

#include "common/QxFormat.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <unordered_set>

namespace {

wchar_t FoldAZ(wchar_t c) {
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

bool EqualFoldAZ(const std::wstring& a, const std::wstring& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldAZ(a[i]) != FoldAZ(b[i])) return false;
    }
    return true;
}

// a > b comparing character by character with A-Z folded to lower case.
bool GreaterFoldAZ(const std::wstring& a, const std::wstring& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const wchar_t x = FoldAZ(a[i]);
        const wchar_t y = FoldAZ(b[i]);
        if (x != y) return x > y;
    }
    return a.size() > b.size();
}

// Numeric value of a program name: its second word when that is a number, else 0.
double NameNumber(const std::wstring& name) {
    CNcDataWordParser parser(0);
    parser.SetTarget(name.c_str(), static_cast<long>(name.size()));
    std::wstring word;
    if (!parser.IsNumberWord(1) || !parser.GetWord(1, word)) return 0.0;
    return ParseDouble(word.c_str());
}

// The program index of a text that keeps its own lines, each entry's head position being the line
// it heads. Its lines are laid out as the buffer would hold them, one block per line, and read by
// the interpreter's own head rules.
std::vector<NcProgramEntry> OwnProgramIndex(const CNcData& d) {
    std::wstring text(1, L'\0');
    std::vector<int64_t> starts;
    const int64_t count = d.GetLineCount();
    starts.reserve(static_cast<size_t>(std::max<int64_t>(count, 0)));
    std::wstring line;
    for (int64_t i = 0; i < count; ++i) {
        starts.push_back(static_cast<int64_t>(text.size()));
        line.clear();
        d.GetLine(i, line);
        text += line;
        text += L'\n';
    }
    std::vector<NcProgramEntry> index;
    IndexProgramText(text.c_str(), static_cast<int64_t>(text.size()), index);
    for (NcProgramEntry& e : index)
        e.headPos = std::lower_bound(starts.begin(), starts.end(), e.headPos) - starts.begin();
    return index;
}

} // namespace

long CNcDataManager::BuildPrgNameMap(long ch) {
    CNcDataChannel* c = Channel(ch);
    if (!c) return -1;
    delete c->prgNameMap;
    c->prgNameMap = nullptr;
    // The program list must describe the text as it stands now, after any edit.
    if (!IsProgramIndexCurrent()) BuildProgramIndex();
    const std::vector<NcProgramEntry>& list = GetNcProgramList();
    size_t valid = 0;
    for (const NcProgramEntry& e : list)
        valid += e.valid ? 1 : 0;
    // A text that gave up the buffer to another program has its programs only in its own lines.
    std::vector<std::vector<NcProgramEntry>> own(c->files.size());
    std::vector<bool> keepsOwn(c->files.size(), false);
    size_t expected = 0;
    for (size_t slot = 0; slot < c->files.size(); ++slot) {
        const CNcData* d = c->files[slot];
        keepsOwn[slot] = d->m_obj && d->m_obj->IsDetached();
        if (keepsOwn[slot]) own[slot] = OwnProgramIndex(*d);
        expected += keepsOwn[slot] ? own[slot].size() : valid;
    }
    c->prgNameMap = new (std::nothrow) CNcDataPrgNameMap(expected);
    if (!c->prgNameMap) return -100;
    if (expected == 0) return 0;
    for (size_t slot = 0; slot < c->files.size(); ++slot) {
        if (keepsOwn[slot]) {
            for (const NcProgramEntry& e : own[slot]) {
                const std::wstring name = FormatProgramDisplayName(e);
                if (e.valid && !name.empty())
                    c->prgNameMap->entries[name] = PrgNamePlace{static_cast<int32_t>(slot), e.headPos};
            }
            continue;
        }
        StartProgramNameEnum();
        std::wstring name;
        int64_t position = 0;
        for (int kind; (kind = FormatCurrentProgramName(name, position)) != -1;) {
            if (kind == 0 || name.empty()) continue;
            const int64_t line = c->files[slot]->GetLineFromPtr(position);
            if (line >= 0) c->prgNameMap->entries[name] = PrgNamePlace{static_cast<int32_t>(slot), line};
        }
    }
    return 0;
}

long CNcDataManager::CheckPrgName(long ch) {
    CNcDataChannel* c = Channel(ch);
    if (!c) return -1;
    if (c->prgNameMap) return 0;
    const long r = BuildPrgNameMap(ch);
    if (r == -100) {
        PostNcMessage(-100, 0, 219 | 1 << 24, 0);
        return -100;
    }
    return r;
}

void CNcDataManager::SetPrgNameChr(long ch, const std::vector<std::wstring>& chars, bool flag) {
    if (CNcDataChannel* c = Channel(ch)) {
        c->prgNameChars = chars;
        c->prgNameFlag = flag ? 1 : 0;
    }
}

void CNcDataManager::GetPrgNameList(long ch, long filter, std::vector<std::wstring>& out, int shownOnly) {
    out.clear();
    CNcDataChannel* c = Channel(ch);
    if (!c || CheckPrgName(ch) != 0 || !c->prgNameMap) return;
    c->prgNameMap->cursor = 0;
    // Filter -2: the main text's programs, those not behind the macro library's first line. A text
    // that keeps its own lines has its own library line; the buffer's is another text's then.
    std::vector<int64_t> maclibLines(c->files.size(), -1);
    if (filter == -2) {
        const long bufferLine = guiGetMaclibLine();
        for (size_t slot = 0; slot < c->files.size(); ++slot) {
            const CNcData* d = c->files[slot];
            maclibLines[slot] =
                d->m_obj && d->m_obj->IsDetached() ? d->m_obj->GetFirstMaclibLine() : bufferLine;
        }
    }
    std::vector<std::wstring> names;
    for (const auto& [name, place] : c->prgNameMap->entries) {
        ++c->prgNameMap->cursor;
        const int64_t maclibLine = place.slot >= 0 && static_cast<size_t>(place.slot) < maclibLines.size()
                                       ? maclibLines[place.slot]
                                       : -1;
        const bool take = filter == -1 || (filter == -2 && (maclibLine < 0 || place.line <= maclibLine)) ||
                          filter == place.slot;
        if (!take) continue;
        if (shownOnly) {
            CNcData* d = Data(ch, place.slot);
            if (!d || d->IsShow() != 1) continue;
        }
        names.push_back(name);
    }
    // Ascending, equal names keeping their order. Each name's value is taken once and the sort is a
    // stable one: swapping neighbours while parsing both names at every comparison took quadratic
    // time, seconds for a file of a few thousand programs.
    const bool byNumber = GetNcProgramNaming().namingMode == 0;
    struct KeyedName {
        double number;
        std::wstring name;
    };
    std::vector<KeyedName> keyed;
    keyed.reserve(names.size());
    for (std::wstring& name : names) {
        const double number = byNumber ? NameNumber(name) : 0.0;
        keyed.push_back({number, std::move(name)});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [byNumber](const KeyedName& a, const KeyedName& b) {
        if (byNumber) return b.number > a.number && std::fabs(b.number - a.number) > 1e-10;
        return GreaterFoldAZ(b.name, a.name);
    });
    for (KeyedName& k : keyed)
        out.push_back(std::move(k.name));
}

int CNcDataManager::GetPrgNameLine(long ch, const std::wstring& name, long& slot, long long& line) {
    CNcDataChannel* c = Channel(ch);
    if (!c || CheckPrgName(ch) != 0 || !c->prgNameMap) return 0;
    auto it = c->prgNameMap->entries.find(name);
    if (it == c->prgNameMap->entries.end()) return 0;
    slot = it->second.slot;
    line = it->second.line;
    return 1;
}

int CNcDataManager::SetStartPrgName(long ch, const std::wstring& name) {
    CNcDataChannel* c = Channel(ch);
    if (!c) return 0;
    delete c->startPrg;
    c->startPrg = nullptr;
    // The interpreter runs the text in its buffer: a text that keeps its own lines (another program
    // took the buffer) has its start program chosen for its channel only.
    const auto keepsOwn = [](const CNcData* d) { return d->m_obj && d->m_obj->IsDetached(); };
    NcProgramNaming& naming = GetNcProgramNaming();
    if (!name.empty()) {
        long slot = 0;
        long long line = 0;
        if (!GetPrgNameLine(ch, name, slot, line)) return 0;
        c->startPrg = new CNcDataMarker(this);
        c->startPrg->Set(ch, slot, line);
        c->startPrg->SetText(name);
        if (keepsOwn(c->files[static_cast<size_t>(slot)])) return 1;
        StartProgramNameEnum();
        std::wstring display;
        int64_t position = 0;
        bool found = false;
        for (int kind; !found && (kind = FormatCurrentProgramName(display, position)) != -1;)
            found = EqualFoldAZ(display, name);
        if (!found) return 1;
        for (const NcProgramEntry& e : GetNcProgramList()) {
            if (e.headPos == position) {
                naming.startNumber = e.number;
                naming.startName = e.name.substr(0, 63);
                break;
            }
        }
    } else {
        if (!c->files.empty() && std::all_of(c->files.begin(), c->files.end(), keepsOwn)) return 1;
        naming.startNumber = -999999.999999;
        naming.startName.clear();
    }
    SeekStartSequence();
    ++GetNcTextBuffer().textGeneration;
    return 1;
}

int CNcDataManager::GetStartPrgName(long ch, std::wstring& name) {
    CNcDataChannel* c = Channel(ch);
    if (!c || !c->startPrg || c->startPrg->GetLine() < 0) return 0;
    name = c->startPrg->GetText();
    return 1;
}

int CNcDataManager::GetStartPrgName(long ch, long& slot, long long& line) {
    CNcDataChannel* c = Channel(ch);
    if (!c || !c->startPrg || c->startPrg->GetLine() < 0) return 0;
    slot = c->startPrg->GetSlot();
    line = c->startPrg->GetLine();
    return 1;
}

int CNcDataManager::SetMarkerPrgName(long ch, const std::wstring& name, int alsoStart) {
    delete m_markerPrg;
    m_markerPrg = nullptr;
    if (!name.empty()) {
        long slot = 0;
        long long line = 0;
        if (!GetPrgNameLine(ch, name, slot, line)) return 0;
        m_markerPrg = new CNcDataMarker(this);
        m_markerPrg->Set(ch, slot, line);
        m_markerPrg->SetText(name);
    }
    if (alsoStart) SetStartPrgName(ch, name);
    return 1;
}

int CNcDataManager::GetMarkerPrgName(long& ch, long& slot, long long& line) {
    if (!m_markerPrg || m_markerPrg->GetLine() < 0) return 0;
    ch = m_markerPrg->GetChannel();
    slot = m_markerPrg->GetSlot();
    line = m_markerPrg->GetLine();
    return 1;
}

bool CNcDataManager::HasPrgName(long ch, long slot, int64_t line) {
    CNcData* d = Data(ch, slot);
    if (!d) return false;
    if (d->m_obj && d->m_obj->IsDetached()) {
        for (const NcProgramEntry& e : OwnProgramIndex(*d)) {
            if (e.valid && e.headPos == line) return true;
        }
        return false;
    }
    const int64_t start = d->GetLinePtr(line);
    if (start < 0) return false;
    if (!IsProgramIndexCurrent()) BuildProgramIndex();
    for (const NcProgramEntry& e : GetNcProgramList()) {
        if (e.valid && e.headPos == start) return true;
    }
    return false;
}

double CNcDataManager::GetPrgNumber(long, long, int64_t) {
    return -1;
}

void CNcDataManager::SetSeqNameChr(long ch, const std::wstring& chars, bool flag) {
    if (CNcDataChannel* c = Channel(ch)) {
        c->seqNameChars = chars;
        c->seqNameFlag = flag ? 1 : 0;
    }
}

bool CNcDataManager::GetSeqNameChr(long ch, std::wstring& chars) {
    CNcDataChannel* c = Channel(ch);
    if (!c) return false;
    chars = c->seqNameChars;
    return true;
}

bool CNcDataManager::GetSeqName(long ch, long slot, int64_t line, std::wstring& name) {
    CNcDataChannel* c = Channel(ch);
    CNcData* d = Data(ch, slot);
    if (!c || !d) return false;
    long length = 0;
    const wchar_t* text = d->GetLineChars(line, length);
    if (!text) {
        text = L"";
        length = 0;
    }
    return GetSeqNameWord(c->seqNameChars, c->seqNameFlag, text, length, name);
}

int CNcDataManager::GetSeqNameLine(long ch, const std::wstring& program, const std::wstring& sequence,
                                   long& slot, long long& line) {
    long s = 0;
    long long l = 0;
    if (!GetPrgNameLine(ch, program, s, l)) return 0;
    CNcData* d = Data(ch, s);
    if (!d) return 0;
    // Heads by buffer position, or by line in a text that keeps its own lines.
    const bool own = d->m_obj && d->m_obj->IsDetached();
    std::unordered_set<int64_t> heads;
    if (own) {
        for (const NcProgramEntry& e : OwnProgramIndex(*d))
            heads.insert(e.headPos);
    } else {
        if (!IsProgramIndexCurrent()) BuildProgramIndex();
        for (const NcProgramEntry& e : GetNcProgramList())
            heads.insert(e.headPos);
    }
    const int64_t count = d->GetLineCount();
    for (int64_t i = l + 1; i < count; ++i) {
        // The next program's head ends the search: a sequence name belongs to its own program.
        if (heads.count(own ? i : d->GetLinePtr(i)) != 0) break;
        std::wstring name;
        if (GetSeqName(ch, s, i, name) && name == sequence) {
            slot = s;
            line = i;
            return 1;
        }
    }
    return 0;
}

void CNcDataManager::GetPnumChr(std::wstring& out) {
    const std::wstring& a = GetNcProgramNaming().pnumAddress;
    out = a.empty() ? std::wstring(L"O") : a;
}
