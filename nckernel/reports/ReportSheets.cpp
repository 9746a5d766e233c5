// Process sheets and rows, the totals row, stop comments and the CSV file.

#include "nckernel/reports/ReportCells.h"

#include "common/QxFile.h"
#include "cutsolid/slutil.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/reports/ReportColumns.h"
#include "nckernel/reports/ReportText.h"
#include "nckernel/reports/ReportTime.h"
#include "toolform/toolform.h"

#include <cwchar>

namespace {

// Gives null without a current sheet, and also when the current row is the sheet's first (index 0)
// or no row exists yet (-1), so callers test the pointer and not the index.
ReportRow* PreviousRow() {
    ProcessSheet* sheet = CurrentReportSheet();
    const ReportState& s = GetReportState();
    const int current = s.currentRow[s.slot];
    if (!sheet || current < 1) return nullptr;
    return &sheet->rows[static_cast<size_t>(current - 1)];
}

// A cell of blanks only comes back unchanged, so it stays distinct from an empty one; "  12.5"
// becomes "12.5".
std::wstring WithoutLeadingBlanks(const std::wstring& cell) {
    const size_t first = cell.find_first_not_of(L' ');
    return first == std::wstring::npos ? cell : cell.substr(first);
}

// Fields follow the display order in d.order, not the column index. The heading line in
// WriteChannelCsvReport makes the same walk with the same test, so a change here must be made
// there too. A row with too few cells gives empty fields, which keeps the commas aligned.
std::wstring RowLine(const ReportDescriptor& d, const ReportRow& row) {
    std::wstring line;
    bool any = false;
    for (const ReportColumnState* st : d.order) {
        if (!st || !d.Shown(st->column)) continue;
        // The flag is needed because the line may still be empty after the first field: cells ""
        // and "5" must give ",5".
        if (any) line += L',';
        any = true;
        const size_t c = static_cast<size_t>(st->column);
        line += CsvField(c < row.cells.size() ? WithoutLeadingBlanks(row.cells[c]) : std::wstring());
    }
    return line;
}

} // namespace

// The pointer leads into the slot's vector, so it holds only until the sheets are freed or the
// vector grows beyond its capacity.
ProcessSheet* CurrentReportSheet() {
    ReportState& s = GetReportState();
    const int i = s.currentSheet[s.slot];
    if (i < 0 || i >= static_cast<int>(s.sheets[s.slot].size())) return nullptr;
    return &s.sheets[s.slot][static_cast<size_t>(i)];
}

// Fetch the row again after AddReportRow, which may move the sheet's rows in memory.
ReportRow* CurrentReportRow() {
    ProcessSheet* sheet = CurrentReportSheet();
    const ReportState& s = GetReportState();
    const int r = s.currentRow[s.slot];
    if (!sheet || r < 0 || r >= static_cast<int>(sheet->rows.size())) return nullptr;
    return &sheet->rows[static_cast<size_t>(r)];
}

// Setting the indexes to -1 makes CurrentReportSheet and CurrentReportRow give null, so the next
// AddReportRow starts a new sheet instead of reaching into the cleared ones.
void FreeReportSheets() {
    ReportState& s = GetReportState();
    for (int i = 0; i < kReportSlots; ++i) {
        s.sheets[i].clear();
        s.currentSheet[i] = -1;
        s.currentRow[i] = -1;
    }
    s.magazine = nullptr;
    s.values.tool = nullptr;
    ClearReportColumnOrders();
}

void BuildProcessReportRows() {
    ReportState& s = GetReportState();
    std::vector<ProcessSheet>& sheets = s.sheets[s.slot];
    // With this room, adding a sheet moves none of the existing ones before the 257th.
    if (sheets.capacity() == 0) sheets.reserve(256);
    sheets.emplace_back();
    s.currentSheet[s.slot] = static_cast<int>(sheets.size()) - 1;
    s.currentRow[s.slot] = -1;
}

// Opens a sheet when there is none and makes the new row current. Rows that stand for no process
// of their own (further offset stretches, the totals row) pass -1. The tool in the shared values
// is cleared, so a caller that formats cells afterwards has to set it again.
int AddReportRow(int processNumber) {
    ReportState& s = GetReportState();
    ProcessSheet* sheet = CurrentReportSheet();
    if (!sheet) {
        BuildProcessReportRows();
        sheet = CurrentReportSheet();
    }
    if (sheet->rows.empty()) s.accumulated = 0.0;
    ReportRow row;
    row.processNumber = processNumber;
    // One cell per column lets the callers format by column index; cells that nobody fills stay
    // empty.
    row.cells.assign(static_cast<size_t>(GetReportColumnSet().Count()), std::wstring());
    sheet->rows.push_back(std::move(row));
    s.currentRow[s.slot] = static_cast<int>(sheet->rows.size()) - 1;
    s.processNumber[s.slot] = processNumber;
    s.values.tool = nullptr;
    return 0;
}

// The column formatters receive only an index and a cell, so the process's figures go into the
// shared state before the loop runs. Without a current row the values are still stored, but
// nothing is formatted.
void SetReportProcessValues(tagToolList* tool, double distance1, double distance2, double time1, double time2,
                            double time3, int endKind) {
    ReportState& s = GetReportState();
    s.values = ReportProcessValues{distance1, distance2, time1, time2, time3, endKind, tool};
    ReportRow* row = CurrentReportRow();
    if (!row) return;
    const ReportDescriptor& d = GetReportColumnSet();
    // With sheet splitting the pending comment becomes the source before this row is formatted.
    // Otherwise it is taken over after the loop, so this row is formatted with the earlier source
    // and the pending comment serves the next row.
    if (d.options->sheetSplit) s.rowCommentSource = s.pendingComment;
    for (int i = 0; i < d.Count() && i < static_cast<int>(row->cells.size()); ++i)
        if (d.states[i].available) d.columns[i].format(i, row->cells[static_cast<size_t>(i)]);
    if (!d.options->sheetSplit) s.rowCommentSource = s.pendingComment;
    // A pending sheet label names the sheet the previous process closed (multiple-process sheet).
    if (d.options->sheetSplit && d.Count() > 31 && !s.pendingSheetLabel.empty()) {
        if (ReportRow* previous = PreviousRow(); previous && previous->cells.size() > 31)
            previous->cells[31] = s.pendingSheetLabel.substr(0, kReportCellChars);
        // The label is dropped even when there was no previous row to take it, so it does not pass
        // to a later one.
        s.pendingSheetLabel.clear();
    }
}

// Writes one row per stretch: the first fills the current row and the others append rows numbered
// -1. The tool's radius number and value are lent to each stretch while its cells are formatted
// and put back at the end. Without stretches nothing changes.
void FillReportRowForOffsets(tagToolList* tool) {
    ReportState& s = GetReportState();
    const ReportDescriptor& d = GetReportColumnSet();
    ReportToolStats* st = tool ? &ReportStatsOf(tool->number) : nullptr;
    const int32_t savedNumber = st ? st->radiusNumber : 0;
    const double savedValue = st ? st->radiusValue : 0.0;
    bool first = true;
    for (const OffsetStretch& stretch : s.stretches) {
        if (st) {
            st->radiusNumber = stretch.radiusNumber;
            st->radiusValue = stretch.radiusValue;
        }
        s.values = ReportProcessValues{stretch.distance1, stretch.distance2, stretch.time1, stretch.time2,
                                       stretch.time3,     s.values.endKind,  tool};
        if (!first && AddReportRow(-1) < 0) break;
        s.values.tool = tool; // AddReportRow clears it
        ReportRow* row = CurrentReportRow();
        if (!row) break;
        for (int i = 0; i < d.Count() && i < static_cast<int>(row->cells.size()); ++i) {
            // The time columns feed the time totals: the first stretch fills them even when hidden,
            // as every other row does, or the totals row would miss its times.
            const bool timeColumn = i >= 15 && i <= 17;
            // Rows after the first repeat only columns 10 and 13 to 19. Three stretches thus give
            // three rows, with the process's remaining columns filled in the first alone.
            const bool wanted = first ? d.Shown(i) || timeColumn : (i == 10 || (i >= 13 && i <= 19));
            if (wanted && d.states[i].available) d.columns[i].format(i, row->cells[static_cast<size_t>(i)]);
        }
        first = false;
    }
    // Both breaks leave only the loop, so the tool gets its own radius data back on those ways out
    // too.
    if (st) {
        st->radiusNumber = savedNumber;
        st->radiusValue = savedValue;
    }
}

// Kinds 2 to 4 each read one sum and kind 5 adds them, taking the third only for report kind 1.
// Sums of 10, 20 and 5 give 35 there and 30 otherwise. Other kinds and columns out of range give
// 0.
double GetReportTimeTotal(int column) {
    const ReportState& s = GetReportState();
    const ReportDescriptor& d = GetReportColumnSet();
    if (column < 0 || column >= d.Count()) return 0.0;
    switch (d.columns[column].totalKind) {
    case 2:
        return s.totals[0];
    case 3:
        return s.totals[1];
    case 4:
        return s.totals[2];
    case 5:
        return d.kind == 1 ? s.totals[0] + s.totals[1] + s.totals[2] : s.totals[0] + s.totals[1];
    default:
        return 0.0;
    }
}

// Call it once, after the sheet's last process row: the time sums are zeroed at the end, and a
// second call would count the first totals row among the rows it adds up.
int AddReportTotalsRow() {
    ReportState& s = GetReportState();
    const ReportDescriptor& d = GetReportColumnSet();
    ProcessSheet* sheet = CurrentReportSheet();
    if (!sheet) {
        BuildProcessReportRows();
        sheet = CurrentReportSheet();
    }
    // Sums over the rows before the totals row.
    std::vector<double> sums(static_cast<size_t>(d.Count()), 0.0);
    // The sums are read back from the cell texts, so they agree with the figures as printed; an
    // empty cell counts as 0. Cells "1.5", "" and "2.25" give 3.75.
    for (const ReportRow& row : sheet->rows)
        for (int i = 0; i < d.Count(); ++i)
            if (d.columns[i].totalKind == 1 && static_cast<size_t>(i) < row.cells.size())
                sums[static_cast<size_t>(i)] +=
                    std::wcstod(row.cells[static_cast<size_t>(i)].c_str(), nullptr);
    if (const int r = AddReportRow(-1); r < 0) return r;
    ReportRow* row = CurrentReportRow();
    // Only the lowest-numbered shown column can carry the label. If that column has a total of its
    // own, the row goes without a label.
    for (int i = 0; i < d.Count(); ++i) {
        if (d.Shown(i)) {
            if (d.columns[i].totalKind == 0) row->cells[static_cast<size_t>(i)] = LoadResString(743);
            break;
        }
    }
    for (int i = 0; i < d.Count(); ++i) {
        std::wstring& cell = row->cells[static_cast<size_t>(i)];
        const int kind = d.columns[i].totalKind;
        if (kind == 1)
            cell =
                FormatReportText(GetReportFormats().number, {slRoundNum(sums[static_cast<size_t>(i)], -5)});
        else if (kind >= 2 && kind <= 5)
            FormatReportTime(cell, GetReportTimeTotal(i));
    }
    // This must follow the loop above, because GetReportTimeTotal reads these sums.
    s.totals[0] = s.totals[1] = s.totals[2] = 0.0;
    if (IsMultipleProcessMode()) s.accumulated = 0.0;
    return 0;
}

// The comment goes into the row before the current one, cut to the cell length. A previous row
// whose first cell is empty is left alone.
void SetReportRowComment() {
    ReportRow* previous = PreviousRow();
    if (!previous || previous->cells.size() <= 24 || previous->cells[0].empty()) return;
    previous->cells[24] = GetReportState().pendingComment.substr(0, kReportCellChars);
}

// Returns 0 for the same text and -1 otherwise, null included. While a comment is pending and the
// previous row's first cell is empty, even an equal text counts as different.
int IsSameReportComment(const wchar_t* text) {
    const ReportState& s = GetReportState();
    ReportRow* previous = PreviousRow();
    if (!s.pendingComment.empty() && previous && previous->cells[0].empty()) return -1;
    return text && s.pendingComment == text ? 0 : -1;
}

// Returns 0, or -5 after posting a message with the path when the file cannot be opened or closed
// properly. The heading and value lines are built side by side, so each new field must be added to
// both under the same condition.
int WriteChannelCsvReport(const std::wstring& path) {
    ReportState& s = GetReportState();
    const ReportDescriptor& d = GetReportColumnSet();
    const bool multi = IsMultipleProcessMode();
    CQxFile file(932);
    if (CQxFile::OpenMode(file, path.c_str(), 1) < 0) {
        SetMessageWordText(path);
        PostNcMessage(-5, 0, 0, 0);
        return -5;
    }
    std::wstring channelFiles;
    for (size_t i = 0; i < s.channelFiles.size(); ++i)
        channelFiles += (i ? L"/" : L"") + s.channelFiles[i];
    const std::vector<ProcessSheet>& sheets = s.sheets[s.slot];
    // The multiple-process sheet mode writes every sheet; otherwise the file is the current build.
    const size_t firstSheet =
        multi || s.currentSheet[s.slot] < 0 ? 0 : static_cast<size_t>(s.currentSheet[s.slot]);
    // The multiple-process sheet parts each channel's rows from what follows by two empty lines; the
    // file does not end with them.
    bool gapPending = false;
    auto gap = [&] {
        if (!gapPending) return;
        WriteFileLine(file, L"");
        WriteFileLine(file, L"");
        gapPending = false;
    };
    for (size_t k = firstSheet; k < sheets.size(); ++k) {
        gap();
        WriteFileLine(file, CsvField(LoadResString(d.kind == 1 ? 712 : 713)) + L",");
        std::wstring header;
        std::wstring values;
        for (long id : {702L, 703L, 704L})
            header += CsvField(LoadResString(id)) + L",";
        values += CsvField(s.ncFile) + L"," + CsvField(channelFiles) + L"," + CsvField(s.machineFile) + L",";
        if (multi) {
            header += CsvField(LoadResString(756)) + L",";
            values += CsvField(sheets[k].name) + L",";
        }
        if (d.kind != 1) {
            for (long id : {705L, 706L, 707L})
                header += CsvField(LoadResString(id)) + L",";
            // Each of the three times contains the one before it: tool changes of 30, functions of
            // 20 and running times of 500 give 30, 50 and 550.
            const double functions = s.functionTotals[0] + s.functionTotals[1] + s.functionTotals[2];
            std::wstring t;
            FormatReportTime(t, s.toolChangeTotal);
            values += CsvField(t) + L",";
            FormatReportTime(t, s.toolChangeTotal + functions);
            values += CsvField(t) + L",";
            FormatReportTime(t, s.time1Total + s.time2Total + s.toolChangeTotal + functions);
            values += CsvField(t) + L",";
        }
        const std::wstring& number = GetReportFormats().number;
        // The stop time is held per stop, so 5 with 3 stops prints 15. The count's own field
        // further down depends on the same test.
        if (s.machineStopTime != 0.0) {
            header += CsvField(LoadResString(708)) + L",";
            values += FormatReportText(number, {s.machineStopTime * s.machineStops}) + L",";
        }
        if (s.optionalStopTime != 0.0) {
            header += CsvField(LoadResString(709)) + L",";
            values += FormatReportText(number, {s.optionalStopTime * s.optionalStops}) + L",";
        }
        if (s.machineStopTime != 0.0) {
            header += CsvField(LoadResString(710)) + L",";
            values += std::to_wstring(s.machineStops) + L",";
        }
        if (s.optionalStopTime != 0.0) {
            header += CsvField(LoadResString(711)) + L",";
            values += std::to_wstring(s.optionalStops) + L",";
        }
        WriteFileLine(file, header);
        WriteFileLine(file, values);
        WriteFileLine(file, L"");
        std::wstring columns;
        bool any = false;
        for (const ReportColumnState* st : d.order) {
            if (!st || !d.Shown(st->column)) continue;
            if (any) columns += L',';
            any = true;
            columns += CsvField(LoadResString(d.columns[static_cast<size_t>(st->column)].headerId));
        }
        WriteFileLine(file, columns);
        for (int slot = 0; slot < kReportSlots; ++slot) {
            // Sheets of different slots belong together by index, and a slot may have fewer of
            // them than the report's.
            if (k >= s.sheets[slot].size()) continue;
            // Another channel's sheet without rows (one that only keeps its sheets in step with the
            // report's) adds no empty lines.
            if (slot != s.slot && s.sheets[slot][k].rows.empty()) continue;
            gap();
            for (const ReportRow& row : s.sheets[slot][k].rows)
                WriteFileLine(file, RowLine(d, row));
            // Outside multiple-process mode this stays false, so the rows of several slots follow
            // one another without empty lines.
            gapPending = multi;
        }
    }
    if (!file.Close()) {
        SetMessageWordText(path);
        PostNcMessage(-5, 0, 0, 0);
        return -5;
    }
    return 0;
}
