#include "nckernel/reports/ReportColumns.h"

#include "nckernel/interp/NcKernelState.h"
#include "nckernel/reports/ReportCells.h"
#include "nckernel/reports/ReportTime.h"

#include <cwchar>
#include <cwctype>

namespace {

uint32_t EditionFlags() {
    return GetNcKernelSettings().productMode;
}

int CheckA(int column) {
    const uint32_t e = EditionFlags();
    return (e & 0x1) || ((e & 0x30) && column != 7);
}

int CheckB(int) {
    return (EditionFlags() & (0x1 | 0x8 | 0x30)) != 0;
}

struct ColumnRow {
    int16_t header;
    int16_t width;
    int16_t total;
    bool checkA;
};

// Header id, width, total kind and availability check of columns 0 to 29.
constexpr ColumnRow kColumnRows[kReportColumns] = {
    {720, 80, 0, false},  {721, 80, 0, false},  {722, 80, 0, false},  {723, 80, 0, false},
    {724, 80, 0, false},  {725, 80, 0, false},  {726, 80, 0, false},  {727, 100, 0, true},
    {728, 100, 0, true},  {729, 120, 0, false}, {730, 120, 0, false}, {731, 80, 0, false},
    {12, 80, 0, false},   {733, 100, 1, false}, {734, 100, 1, false}, {735, 100, 2, false},
    {736, 100, 3, false}, {737, 100, 4, false}, {738, 100, 5, false}, {739, 100, 0, false},
    {740, 100, 0, false}, {741, 80, 0, false},  {742, 80, 0, false},  {750, 125, 0, true},
    {751, 100, 0, false}, {752, 100, 1, false}, {753, 100, 0, false}, {754, 120, 0, false},
    {755, 130, 0, false}, {759, 100, 0, false},
};

struct ReportColumnData {
    ReportOptions options;
    ReportDescriptor single;
    ReportDescriptor multi;
    bool multiBuilt = false;
    // Selections and orders given for the multiple-process table before it was built.
    std::vector<ReportColumnState> multiSets[2];
    int sheetMode = 0;
    ReportFormats formats;
};

ReportColumnData& Data() {
    static ReportColumnData d;
    return d;
}

std::vector<ReportColumnState> InitialSet(int set, int count) {
    static const int unavailable[2][6] = {{7, 8, 20, 23, 25, 26}, {17, 19, 20, 24, 29, -1}};
    static const int selected1[] = {0, 1, 2, 9, 10, 13, 14, 15, 16, 17, 18};
    static const int selected2[] = {0, 1, 7, 8, 13, 14, 15, 16, 18};
    std::vector<ReportColumnState> states(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        states[i].column = i;
        states[i].available = i >= kReportColumns ? (set == 0) : 1;
        states[i].selected = i >= kReportColumns ? (set == 0) : 0;
    }
    for (int c : unavailable[set])
        if (c >= 0) states[c].available = 0;
    if (set == 0)
        for (int c : selected1)
            states[c].selected = 1;
    else
        for (int c : selected2)
            states[c].selected = 1;
    return states;
}

void InitDescriptor(ReportDescriptor& d) {
    d.kind = 1;
    d.decimals[0] = d.decimals[1] = 4;
    d.columns.clear();
    for (int i = 0; i < kReportColumns; ++i) {
        const ColumnRow& r = kColumnRows[i];
        d.columns.push_back({i, r.header, r.checkA ? CheckA : (i == 25 ? CheckB : nullptr), r.total, r.width,
                             FormatReportCell});
    }
    d.options = &Data().options;
    for (int s = 0; s < 2; ++s) {
        d.sets[s] = InitialSet(s, kReportColumns);
        d.orderedByEnvironment[s] = false;
    }
    d.states = d.sets[0].data();
    d.order.clear();
}

ReportDescriptor& Current() {
    ReportColumnData& d = Data();
    return d.sheetMode == 1 ? d.multi : d.single;
}

// The set a text or selection call addresses: the multiple-process one (or its pending copy) in
// multiple-process mode.
std::vector<ReportColumnState>& SetFor(int setIndex) {
    ReportColumnData& d = Data();
    if (d.sheetMode != 1) return d.single.sets[setIndex];
    return d.multiBuilt ? d.multi.sets[setIndex] : d.multiSets[setIndex];
}

bool& OrderedFor(int setIndex) {
    ReportColumnData& d = Data();
    return d.sheetMode == 1 ? d.multi.orderedByEnvironment[setIndex]
                            : d.single.orderedByEnvironment[setIndex];
}

int ParseOrderNumber(const std::wstring& item) {
    const wchar_t* p = item.c_str();
    wchar_t* end = nullptr;
    const long long n = std::wcstoll(p, &end, 10);
    if (end == p) return 0;
    if (n > 1000000) return 1000000;
    if (n < -1000000) return -1000000;
    return static_cast<int>(n);
}

} // namespace

ReportOptions& GetReportOptions() {
    return Data().options;
}

void SetReportSheetMode(int mode) {
    Data().sheetMode = mode;
}

int GetReportSheetMode() {
    return Data().sheetMode;
}

bool IsMultipleProcessMode() {
    return Data().sheetMode == 1;
}

const ReportFormats& GetReportFormats() {
    return Data().formats;
}

void ResetReportColumns() {
    ReportColumnData& d = Data();
    d.options = ReportOptions{};
    InitDescriptor(d.single);
    d.multi = ReportDescriptor{};
    d.multiBuilt = false;
    for (int s = 0; s < 2; ++s)
        d.multiSets[s] = InitialSet(s, kReportColumnsMulti);
    d.sheetMode = 0;
    d.formats = ReportFormats{};
    SetReportNumberFormat(d.formats.number);
}

void BuildMultipleProcessColumns() {
    ReportColumnData& d = Data();
    if (d.multiBuilt) return;
    if (d.single.columns.empty()) ResetReportColumns();
    // The orders the environment gave for this table, not those of the standard one.
    const bool ordered[2] = {d.multi.orderedByEnvironment[0], d.multi.orderedByEnvironment[1]};
    d.multi = d.single;
    d.multi.orderedByEnvironment[0] = ordered[0];
    d.multi.orderedByEnvironment[1] = ordered[1];
    // The custom table takes the selections and orders given for it. The standard table keeps its
    // own: overwriting them would leave a standard table the environment ordered with every order
    // "-1", and its next report with no columns at all.
    for (int s = 0; s < 2; ++s) {
        for (int i = 0; i < kReportColumns; ++i) {
            d.multi.sets[s][i].selected = d.multiSets[s][i].selected;
            std::wcscpy(d.multi.sets[s][i].order, d.multiSets[s][i].order);
        }
    }
    d.multi.options = &d.options;
    const int16_t headers[3] = {756, 757, 758};
    const int16_t widths[3] = {100, 130, 100};
    for (int i = 0; i < 3; ++i) {
        d.multi.columns.push_back({kReportColumns + i, headers[i], nullptr, 0, widths[i], FormatReportCell});
        for (int s = 0; s < 2; ++s)
            d.multi.sets[s].push_back(d.multiSets[s][kReportColumns + i]);
    }
    d.multi.states = d.multi.sets[d.multi.SetIndex()].data();
    d.multi.order.clear();
    d.multiBuilt = true;
}

ReportDescriptor& GetReportColumnSet() {
    if (Data().single.columns.empty()) ResetReportColumns();
    if (Data().sheetMode == 1) BuildMultipleProcessColumns();
    ReportDescriptor& d = Current();
    d.states = d.sets[d.SetIndex()].data();
    RefreshReportColumnAvailability();
    return d;
}

void SelectReportColumnKind(int32_t kind) {
    ReportColumnData& d = Data();
    if (d.single.columns.empty()) ResetReportColumns();
    // An unbuilt custom set takes the standard set's kind when it is built.
    d.single.kind = kind;
    if (d.multiBuilt) d.multi.kind = kind;
}

void RefreshReportColumnAvailability() {
    ReportDescriptor& d = Current();
    if (d.states == nullptr) return;
    for (int i = 0; i < d.Count(); ++i) {
        const ReportColumnDef& c = d.columns[i];
        if (!c.availableCheck) continue;
        if (c.availableCheck(c.column)) {
            d.states[i].available = 1;
        } else {
            d.states[i].available = 0;
            d.states[i].selected = 0;
        }
    }
}

void SetReportColumnOrder(int set, const wchar_t* text) {
    if (Data().single.columns.empty()) ResetReportColumns();
    const int index = set == 1 ? 0 : 1;
    std::vector<ReportColumnState>& states = SetFor(index);
    if (text == nullptr) return;
    const std::wstring all(text);
    size_t start = 0;
    for (size_t i = 0; i < states.size() && start <= all.size(); ++i) {
        const size_t colon = all.find(L':', start);
        const std::wstring item = all.substr(start, colon == std::wstring::npos ? colon : colon - start);
        const int n = ParseOrderNumber(item);
        // Three characters hold the order: a number that does not fit hides the column.
        if (n >= 1000 || n <= -100) {
            std::wcscpy(states[i].order, L"-1");
            states[i].selected = 0;
        } else {
            std::swprintf(states[i].order, 4, L"%03d", n);
            states[i].selected = n >= 0 ? 1 : 0;
        }
        if (colon == std::wstring::npos) break;
        start = colon + 1;
    }
    OrderedFor(index) = true;
}

void SetReportColumnSelection(const wchar_t* set1, const wchar_t* set2) {
    if (Data().single.columns.empty()) ResetReportColumns();
    const wchar_t* texts[2] = {set1, set2};
    for (int s = 0; s < 2; ++s) {
        if (texts[s] == nullptr || OrderedFor(s)) continue;
        std::vector<ReportColumnState>& states = SetFor(s);
        const size_t n = std::wcslen(texts[s]);
        for (size_t i = 0; i < n && i < states.size(); ++i)
            states[i].selected = states[i].available && texts[s][i] == L'1' ? 1 : 0;
    }
}

void GetReportColumnSelection(wchar_t* buffer) {
    ReportDescriptor& d = GetReportColumnSet();
    size_t k = 0;
    for (int s = 0; s < 2; ++s) {
        for (const ReportColumnState& st : d.sets[s])
            buffer[k++] = st.selected ? L'1' : L'0';
        if (s == 0) buffer[k++] = L' ';
    }
    buffer[k] = 0;
}

void NumberReportColumnsByDefault(ReportDescriptor& d, int setIndex) {
    if (setIndex < 0 || setIndex > 1 || d.orderedByEnvironment[setIndex]) return;
    int next = 0;
    for (ReportColumnState& st : d.sets[setIndex]) {
        if (st.available && st.selected)
            std::swprintf(st.order, 4, L"%03d", next++);
        else
            std::wcscpy(st.order, L"-1");
    }
}

int PrepareCsvColumnOrder() {
    ReportDescriptor& d = GetReportColumnSet();
    NumberReportColumnsByDefault(d, d.SetIndex());
    return BuildReportColumnOrder() == 0 ? 0 : 1;
}

int BuildReportColumnOrder() {
    ReportDescriptor& d = Current();
    const int n = d.Count();
    d.order.assign(static_cast<size_t>(n), nullptr);
    std::vector<ReportColumnState*> overflow;
    int last = -1;
    for (int i = 0; i < n; ++i) {
        if (!d.Shown(i)) continue;
        wchar_t* end = nullptr;
        const long slot = std::wcstol(d.states[i].order, &end, 10);
        const bool number = end != d.states[i].order && *end == 0;
        if (!number || slot < 0) {
            // Not a position: the column cannot be placed and is hidden.
            d.states[i].selected = 0;
            continue;
        }
        if (slot < n && d.order[slot] == nullptr) {
            d.order[slot] = &d.states[i];
            if (slot > last) last = static_cast<int>(slot);
        } else {
            overflow.push_back(&d.states[i]); // taken or past the end: the next free slot
        }
    }
    // Shown columns without a slot of their own go to the free slots after the placed ones.
    for (ReportColumnState* s : overflow) {
        int slot = last + 1;
        while (slot < n && d.order[slot] != nullptr)
            ++slot;
        if (slot >= n)
            for (slot = 0; d.order[slot] != nullptr;)
                ++slot;
        d.order[slot] = s;
        last = std::max(last, slot);
    }
    // Close the gaps so that the shown columns come first, in slot order.
    std::vector<ReportColumnState*> shown;
    for (ReportColumnState* s : d.order)
        if (s) shown.push_back(s);
    d.order = shown;
    for (int i = 0; i < n; ++i) {
        bool placed = false;
        for (ReportColumnState* s : shown)
            placed = placed || s == &d.states[i];
        if (!placed) d.order.push_back(&d.states[i]);
    }
    return 0;
}

void ClearReportColumnOrders() {
    ReportColumnData& d = Data();
    d.single.order.clear();
    d.multi.order.clear();
}

void SetReportKindDecimals(int32_t kind, int32_t decimals) {
    ReportColumnData& d = Data();
    if (d.single.columns.empty()) ResetReportColumns();
    // The formats follow the standard set's decimals; an unbuilt custom set copies them when built.
    d.single.decimals[kind == 1 ? 1 : 0] = decimals;
    if (d.multiBuilt) d.multi.decimals[kind == 1 ? 1 : 0] = decimals;
}

void SetReportDecimals() {
    ReportColumnData& d = Data();
    if (d.single.columns.empty()) ResetReportColumns();
    const int kind = d.single.kind;
    int n = d.single.decimals[kind == 1 ? 1 : 0];
    if (n < 0 || n > 15) n = 4;
    const std::wstring p = L"%." + std::to_wstring(n) + L"lf";
    d.formats.number = p;
    d.formats.difference = p + L" (%c" + p + L")";
    d.formats.lengthOffset = L"H%3ld =" + p;
    d.formats.radiusOffset = L"D%3ld =" + p;
    SetReportNumberFormat(p);
}
