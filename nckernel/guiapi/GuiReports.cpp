// The report API over the report columns, sheets and writers.

#include "nckernel/GuiReports.h"

#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/GuiPack.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/guiapi/HoleReportRows.h"
#include "nckernel/guiapi/StockCut.h"
#include "nckernel/machinedef/MachineFileReader.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/reports/ReportCells.h"
#include "nckernel/reports/ReportColumns.h"
#include "nckernel/reports/ReportRun.h"
#include "nckernel/reports/ToolReport.h"
#include "nckernel/views/ProcessBreaks.h"

#include "common/QxFormat.h"
#include "cutsolid/slutil.h"

#include <cwchar>
#include <cwctype>
#include <vector>

namespace {

constexpr long kPlaceReport = 376;
constexpr long kPlaceNoMachine = 280;
// The hole report: one row per hole and process.
constexpr long kHoleReportKind = 2;

long Origin(long place, long index) {
    return place | (index << 24);
}

// Report kind of the pack: 0 the report sheet (column kind 1), otherwise the CSV report (kind 0).
void SelectMode(long packKind) {
    SelectReportColumnKind(packKind == 0 ? 1 : 0);
}

long OrderNumber(const ReportColumnState& s) {
    wchar_t* end = nullptr;
    const long n = std::wcstol(s.order, &end, 10);
    return end == s.order ? -1 : n;
}

// The option bits as the report dialog and the project's sheet options number them: offset ranges,
// rows per radius offset, a row at the start, the radius and the angle notes, the machine's values,
// tool changes as breaks (inverted), the two stop splits and machine stops as processes.
long OptionBits() {
    const ReportOptions& o = GetReportOptions();
    long bits = 0;
    const int16_t copied[5] = {o.offsetRanges, o.rowPerRadiusOffset, o.rowAtStart, o.showRadius,
                               o.showAngle};
    for (int i = 0; i < 5; ++i)
        if (copied[i]) bits |= 1L << i;
    if (o.machineValues == 1) bits |= 0x20;
    if (o.sheetSplit == 0) bits |= 0x40;
    if (o.splitAtMachineStop) bits |= 0x80;
    if (o.splitAtOptionalStop) bits |= 0x100;
    if (o.processAtMachineStop) bits |= 0x200;
    return bits;
}

void SetOptionBits(long bits) {
    ReportOptions& o = GetReportOptions();
    int16_t* copied[5] = {&o.offsetRanges, &o.rowPerRadiusOffset, &o.rowAtStart, &o.showRadius,
                          &o.showAngle};
    for (int i = 0; i < 5; ++i)
        *copied[i] = (bits & (1L << i)) ? 1 : 0;
    o.machineValues = (bits & 0x20) ? 1 : 0;
    o.sheetSplit = (bits & 0x40) ? 0 : 1;
    o.splitAtMachineStop = (bits & 0x80) ? 1 : 0;
    o.splitAtOptionalStop = (bits & 0x100) ? 1 : 0;
    o.processAtMachineStop = (bits & 0x200) ? 1 : 0;
}

// An order list where an item that is not a number is hidden ("-1") instead of read as 0.
std::wstring CheckedOrderText(const std::wstring& text) {
    std::wstring out;
    size_t start = 0;
    for (;;) {
        const size_t colon = text.find(L':', start);
        std::wstring item =
            text.substr(start, colon == std::wstring::npos ? std::wstring::npos : colon - start);
        size_t i = 0;
        while (i < item.size() && std::iswspace(item[i]))
            ++i;
        if (i < item.size() && (item[i] == L'-' || item[i] == L'+')) ++i;
        const bool number = i < item.size() && std::iswdigit(item[i]);
        out += number ? item : L"-1";
        if (colon == std::wstring::npos) break;
        out += L':';
        start = colon + 1;
    }
    return out;
}

std::vector<ProcessSheet>& Sheets() {
    ReportState& s = GetReportState();
    return s.sheets[s.slot];
}

// The row returned last by guiGetReport: the sheet (tool-data index), its process sheet and the row.
struct RowCursor {
    int sheet = -1;
    int process = -1;
    int row = -1;
};
RowCursor g_cursor;

// The process sheet `process` of sheet (tool-data index) `sheet`, or null.
const ProcessSheet* ProcessSheetAt(long sheet, long process) {
    if (sheet < 0 || sheet >= kReportSlots) return nullptr;
    const std::vector<ProcessSheet>& sheets = GetReportState().sheets[sheet];
    if (process < 0 || process >= static_cast<long>(sheets.size())) return nullptr;
    return &sheets[static_cast<size_t>(process)];
}

// The report run executes the program through the interpreter: it needs a machine definition.
bool ReportMachineSet() {
    return GetNcMachineFileReader().generation != 0;
}

bool ColumnListReady(const ReportDescriptor& d) {
    return !d.order.empty();
}

} // namespace

void guisetPrsheetCustom(long mode) {
    // The settings value comes as written: a 2 is no custom sheet, and the host shows the standard
    // one for it.
    SetReportSheetMode(mode == 1 ? 1 : 0);
}

void guiGetReportItem(long* options, long* decimals, tagGUIPackParams* pack) {
    if (!pack) return;
    SelectMode(pack->lValue[8]);
    ReportDescriptor& d = GetReportColumnSet();
    pack->lValue[0] = pack->lValue[3] = pack->lValue[5] = 0;
    long counter = 0;
    for (int i = 0; i < d.Count(); ++i) {
        const ReportColumnState& s = d.states[i];
        long value = -1;
        if (s.selected) {
            value = OrderNumber(s);
            if (value < 0) value = counter;
            ++counter;
        }
        if (8 + pack->lValue[0] < 72) pack->lValue[8 + pack->lValue[0]++] = static_cast<int32_t>(value);
        if (char16_t* slot = PackTextSlot(*pack, pack->lValue[3])) {
            SetPackText(slot, kPackTextChars, LoadResString(d.columns[static_cast<size_t>(i)].headerId));
            ++pack->lValue[3];
        }
        if (pack->lValue[5] < 96) pack->bFlag[pack->lValue[5]++] = s.available ? 1 : 0;
    }
    if (options) *options = OptionBits();
    if (decimals) *decimals = d.decimals[d.kind == 1 ? 1 : 0];
}

long guiSetReportItem(long options, long decimals, tagGUIPackParams* pack) {
    if (!pack) return -1;
    ReportDescriptor& d = GetReportColumnSet();
    for (int i = 0; i < d.Count() && 8 + i < 72; ++i) {
        const long n = pack->lValue[8 + i];
        ReportColumnState& s = d.states[i];
        // Three characters hold the order: a number outside -99..999 would not fit and hides the item.
        if (n < -99 || n > 999) {
            std::wcscpy(s.order, L"-1");
            s.selected = 0;
        } else {
            FormatWideString(s.order, 4, L"%03ld", n);
            s.selected = n >= 0 ? 1 : 0;
        }
    }
    SetOptionBits(options);
    // Into both column sets: the number formats follow the standard set's decimals, so decimals kept
    // in the custom print sheet's set alone would not reach the report.
    SetReportKindDecimals(d.kind, static_cast<int32_t>(decimals));
    SetReportDecimals();
    const bool sheet = d.kind == 1;
    long r = BuildReportColumnOrder();
    if (r < 0) {
        PostNcMessage(sheet ? -3907 : -3908, r, Origin(kPlaceReport, sheet ? 1 : 2), 0);
        return r;
    }
    if (sheet) {
        if (!ReportMachineSet()) {
            PostNcMessage(-1004, 0, Origin(kPlaceNoMachine, 1), 0);
            return -1004;
        }
        BuildProcessReportRows();
        r = RunProcessReportAsProgrammed();
        if (r < 0) PostNcMessage(-3907, r, Origin(kPlaceReport, 3), 0);
    } else {
        r = WriteCsvReport(nullptr);
        if (r < 0) PostNcMessage(-3908, r, Origin(kPlaceReport, 4), 0);
    }
    return r;
}

void guiGetReportItemSetting(wchar_t* text, long* options) {
    if (text) GetReportColumnSelection(text);
    if (options) *options = OptionBits();
}

void guiSetReportItemSetting(const wchar_t* sheetMask, const wchar_t* csvMask, long options) {
    SetReportColumnSelection(sheetMask && sheetMask[0] ? sheetMask : nullptr,
                             csvMask && csvMask[0] ? csvMask : nullptr);
    SetOptionBits(options);
}

void guiSetOutputItem(const wchar_t* mask) {
    SetReportColumnSelection(nullptr, mask && mask[0] ? mask : nullptr);
}

void guiGetReportEnv(tagGUIPackParams* pack) {
    if (!pack) return;
    ReportDescriptor& d = GetReportColumnSet();
    const int set = pack->bFlag[0] == 1 ? 0 : 1;
    // Read before any report has numbered the set, its orders are all "-1": saved as they are, and
    // frozen by the flag below, every column would be hidden now and after the next start.
    NumberReportColumnsByDefault(d, set);
    std::wstring text;
    for (size_t i = 0; i < d.sets[set].size(); ++i) {
        if (i > 0) text += L':';
        text += std::to_wstring(OrderNumber(d.sets[set][i]));
    }
    SetPackTextAt(*pack, 0, text);
    d.orderedByEnvironment[set] = true;
    pack->lValue[8] = d.decimals[set == 0 ? 1 : 0];
}

void guiSetReportEnv(tagGUIPackParams* pack) {
    if (!pack) return;
    GetReportColumnSet();
    const int mode = pack->bFlag[0] == 1 ? 1 : 0;
    if (pack->lValue[3] > 0) SetReportColumnOrder(mode, CheckedOrderText(PackTextAt(*pack, 0)).c_str());
    if (pack->lValue[0] > 0 && pack->lValue[8] >= 2 && pack->lValue[8] <= 4) {
        SetReportKindDecimals(mode, pack->lValue[8]);
        SetReportDecimals();
    }
}

const wchar_t* guiGetReportDate() {
    // One buffer per thread: a worker's report never overwrites the text the user-interface holds.
    thread_local wchar_t date[32];
    date[0] = 0;
    slGetDateToday(date, 32);
    return date;
}

void guiGetReportTime(tagGUIPackParams* pack) {
    if (!pack) return;
    const ReportRunStatistics s = ReadReportRunStatistics();
    const double functions = s.functions[0] + s.functions[1] + s.functions[2];
    pack->dValue[0] = s.toolChangeTotal + s.time1 + s.time2 + functions;
    pack->dValue[1] = s.time1;
    pack->dValue[2] = s.time2;
    pack->dValue[3] = s.toolChangeTotal + functions;
    pack->dValue[4] = s.toolChangeTotal;
}

void guiClearReport() {
    ClearReportData();
    FreeMachiningProcessList();
    AppendProcessBreak(0, kBreakReset);
    GetStockCutLatches().optimisationStop = 0;
}

long guiToolReport() {
    return WriteToolReport();
}

long guiOutputCSVReport(const wchar_t* path) {
    if (!path) return 0;
    SelectReportColumnKind(0);
    if (PrepareCsvColumnOrder() != 0) return -1;
    const std::wstring p(path);
    const long r = WriteCsvReport(&p);
    if (r < 0) {
        SetMessageWordText(p);
        PostNcMessage(-3908, r, Origin(kPlaceReport, 5), 0);
    }
    return r;
}

void guiTermReport(long kind) {
    if (kind == 0 || kind == 1) {
        FreeReportSheets();
        g_cursor = RowCursor{};
    }
}

void guiCreateMultiplePrcSheet() {
    BuildProcessReportRows();
}

long guiGetMultipleSheetSize() {
    return static_cast<long>(Sheets().size());
}

void guiSetCheckedSheet(std::wstring name) {
    // No sheet: nothing to name.
    if (Sheets().empty()) return;
    Sheets().back().name = std::move(name);
}

long guiGetReportHeader(tagGUIPackParams* pack) {
    if (!pack) return -1;
    const long kind = pack->lValue[8];
    if (kind == kHoleReportKind) return HoleReportHeader(*pack);
    if (kind != 0 && kind != 1) return 0;
    ReportDescriptor& d = GetReportColumnSet();
    if (!ColumnListReady(d)) return 0;
    pack->bFlag[0] = IsDexelEdition() && GetGuiOptimSettings().t ? 1 : 0;
    for (const ReportColumnState* s : d.order) {
        const int i = static_cast<int>(s - d.states);
        if (!d.Shown(i)) continue;
        char16_t* slot = PackTextSlot(*pack, pack->lValue[3]);
        // The caller's width counter: below 0 it would write in front of the width slots.
        if (!slot || pack->lValue[0] < 0 || 8 + pack->lValue[0] >= 72) break;
        SetPackText(slot, kPackTextChars, LoadResString(d.columns[static_cast<size_t>(i)].headerId));
        ++pack->lValue[3];
        pack->lValue[8 + pack->lValue[0]++] = d.columns[static_cast<size_t>(i)].width;
    }
    return 0;
}

long guiGetReport(tagGUIPackParams* pack) {
    if (!pack) return 0;
    const long kind = pack->lValue[8];
    if (kind == kHoleReportKind) return HoleReportRow(*pack);
    if (kind != 0 && kind != 1) return 0;
    ReportDescriptor& d = GetReportColumnSet();
    if (!ColumnListReady(d)) return 0;
    // Rows come newest first (the totals row first), as the sheet's list holds them; the dialog
    // turns them round.
    const long sheet = pack->lValue[10];
    if (sheet >= 0) {
        const ProcessSheet* p = ProcessSheetAt(sheet, pack->lValue[11]);
        g_cursor = RowCursor{};
        if (!p || p->rows.empty()) return 0;
        g_cursor = {static_cast<int>(sheet), static_cast<int>(pack->lValue[11]),
                    static_cast<int>(p->rows.size()) - 1};
    } else {
        --g_cursor.row;
    }
    const ProcessSheet* p = ProcessSheetAt(g_cursor.sheet, g_cursor.process);
    if (!p || g_cursor.row < 0 || g_cursor.row >= static_cast<int>(p->rows.size())) {
        g_cursor = RowCursor{};
        return 0;
    }
    const ReportRow& row = p->rows[static_cast<size_t>(g_cursor.row)];
    for (const ReportColumnState* st : d.order) {
        const size_t i = static_cast<size_t>(st - d.states);
        if (!d.Shown(static_cast<int>(i))) continue;
        char16_t* slot = PackTextSlot(*pack, pack->lValue[3]);
        if (!slot) break;
        SetPackText(slot, kPackTextChars, i < row.cells.size() ? row.cells[i] : std::wstring());
        ++pack->lValue[3];
    }
    pack->bFlag[0] = row.isLabelRow ? 1 : 0;
    return 1;
}

long guiGetReportListCnt(tagGUIPackParams* pack) {
    if (!pack) return 0;
    const long kind = pack->lValue[8];
    if (kind == kHoleReportKind) return HoleReportRowCount(*pack);
    if (kind != 0 && kind != 1) return 0;
    // Every row guiGetReport gives for the same sheet and process sheet.
    const ProcessSheet* p = ProcessSheetAt(pack->lValue[10], pack->lValue[11]);
    return p ? static_cast<long>(p->rows.size()) : 0;
}
