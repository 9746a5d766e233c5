// The report column texts the settings hand the kernel: the column order of each set ("nnn:nnn:...")
// and the selection strings ("0101..."). First byte: bit 0 the multiple-process sheet, bit 1 the
// per-tool kind; then up to four lines, each widened byte by byte: order of set 1, order of set 2,
// selection of set 1, selection of set 2. Whatever the texts, the order built for the output lists
// every column once, and the selection read back has one mark per column.
#include "nckernel/reports/ReportColumns.h"
#include "fuzz/FuzzSupport.h"

#include <cwchar>
#include <set>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 16)) return 0;
    std::vector<std::wstring> texts(4);
    size_t part = 0;
    for (size_t i = 1; i < size; ++i) {
        if (data[i] == '\n' && part < 3)
            ++part;
        else
            texts[part] += static_cast<wchar_t>(data[i]);
    }
    ResetReportColumns();
    SetReportSheetMode(data[0] & 1);
    SetReportColumnOrder(1, texts[0].c_str());
    SetReportColumnOrder(2, texts[1].c_str());
    SetReportColumnSelection(texts[2].c_str(), texts[3].c_str());

    ReportDescriptor& d = GetReportColumnSet();
    d.kind = (data[0] & 2) ? 0 : 1;
    d.states = d.sets[d.SetIndex()].data();
    FUZZ_CHECK(static_cast<int>(d.sets[d.SetIndex()].size()) == d.Count());
    PrepareCsvColumnOrder();
    FUZZ_CHECK(static_cast<int>(d.order.size()) == d.Count());
    std::set<const ReportColumnState*> seen;
    for (const ReportColumnState* s : d.order) {
        FUZZ_CHECK(s >= d.states && s < d.states + d.Count());
        FUZZ_CHECK(seen.insert(s).second);
    }
    for (int i = 0; i < d.Count(); ++i)
        FUZZ_CHECK(std::wmemchr(d.states[i].order, L'\0', 4) != nullptr);

    const size_t marks = d.sets[0].size() + d.sets[1].size();
    std::vector<wchar_t> buffer(marks + 2, L'?');
    GetReportColumnSelection(buffer.data());
    FUZZ_CHECK(std::wcslen(buffer.data()) == marks + 1);
    return 0;
}
