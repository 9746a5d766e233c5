// The report dialog without its windows: the copy of one kernel report (headings and every cell of
// every sheet), the cell looks, the sheet choice and the CSV and optimised tool file outputs. Kinds:
// 0 process report, 1 cutting-history report, 2 hole report, 3 holder-optimisation report.
#pragma once

#include "simstudio/analysis/ReportCalls.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

inline constexpr int kReportMaxSheets = 12;
inline constexpr int kReportColumns = 30;
inline constexpr int kReportColumnsCustom = 33;
// The longest path the kernel's file calls take; a longer chosen path is refused.
inline constexpr std::size_t kReportPathChars = 259;
// File kinds of the file dialog.
inline constexpr int kReportCsvFileKind = 13;
inline constexpr int kReportToolFileKind = 3;

// Colours as COLORREF values (0x00BBGGRR).
inline constexpr std::uint32_t ReportRgb(int r, int g, int b) {
    return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) |
           (static_cast<std::uint32_t>(b) << 16);
}
inline constexpr std::uint32_t kReportFlaggedBack = ReportRgb(255, 0, 0);
inline constexpr std::uint32_t kReportFlaggedText = ReportRgb(255, 255, 255);
inline constexpr std::uint32_t kReportLastBack = ReportRgb(0, 150, 0);
inline constexpr std::uint32_t kReportLastText = ReportRgb(255, 255, 255);
inline constexpr std::uint32_t kReportPrintBack = ReportRgb(255, 255, 255);
inline constexpr std::uint32_t kReportPrintText = ReportRgb(0, 0, 0);

// What the report needs of its window and of the program.
class ReportHost {
public:
    virtual ~ReportHost() = default;
    // The kernel's message list.
    virtual void ShowMessageDialog() = 0;
    // A save dialog of the file kind, starting with `name` (empty: where the kernel remembers the
    // kind's file). On OK the kernel's path store keeps the choice and the first path comes back.
    virtual std::optional<std::wstring> ChooseSaveFile(int fileKind, const std::wstring& name) = 0;
    virtual bool AskYesNo(const std::wstring& text) = 0;
    virtual void Warn(const std::wstring& text) = 0;
    virtual void Inform(const std::wstring& text) = 0;
    virtual bool OpenFileInViewer(const std::wstring& path) = 0;
};

// How one cell is drawn; colours unset keep the list's own.
struct ReportCellLook {
    std::wstring text;
    bool alignRight = true;
    std::optional<std::uint32_t> back;
    std::optional<std::uint32_t> textColour;
};

// The text of a string id of the program's table.
std::wstring ReportString(std::uint32_t id);
// The caption (and printed title) string of a kind: 20465, 20468, 577, 564.
std::uint32_t ReportCaptionId(long kind);

class ReportModel {
public:
    // customLayout: the custom process-sheet layout is on (33 columns instead of 30).
    ReportModel(ReportCalls& kernel, ReportHost& host, long kind, bool customLayout);

    void SetSelector(long selector) { m_selector = selector; }
    long Selector() const { return m_selector; }
    long Kind() const { return m_kind; }

    // The opening: the kernel's report, its sheets, its header and every row.
    void Open();
    // The window goes: the kernel frees its report.
    void Close();

    bool ShowsSheetChoice() const { return m_kind == 0 || m_kind == 1; }
    // "TUD1" ... for the sheet choice.
    std::vector<std::wstring> SheetNames() const;
    int SheetCount() const { return m_sheetCount; }
    long ProcessSheetCount() const { return m_processSheets; }
    int ShownSheet() const { return m_shownSheet; }
    // Shows another sheet; out-of-range choices are ignored.
    void SelectSheet(int sheet);
    long RowCount(int sheet) const;
    long ShownRowCount() const { return RowCount(m_shownSheet); }

    std::size_t ColumnCount() const { return m_headings.size(); }
    const std::vector<std::wstring>& Headings() const { return m_headings; }
    const std::vector<long>& Widths() const { return m_widths; }
    const std::wstring& Cell(int sheet, long row, std::size_t column) const;
    bool RowFlagged(int sheet, long row) const;
    ReportCellLook CellLook(long row, std::size_t column) const;

    bool CanPrint() const { return ShownRowCount() > 0; }
    bool CanSaveCsv() const { return ShownRowCount() > 0; }
    // -1 hidden, 0 shown but disabled, 1 enabled when the table has rows.
    int OptimisedButtonState() const { return m_optimState; }
    bool OptimisedButtonEnabled() const { return m_optimState == 1 && ShownRowCount() > 0; }

    void SaveCsv();
    void SaveOptimizedToolFile();

private:
    void LoadRows();
    void ResizeSheet(int sheet);

    ReportCalls& m_kernel;
    ReportHost& m_host;
    long m_kind;
    long m_selector = 0;
    int m_columnCount;
    int m_sheetCount = 1;
    int m_shownSheet = 0;
    long m_processSheets = 1;
    int m_optimState = -1;
    std::array<long, kReportMaxSheets> m_rowCounts{};
    // [sheet][column][row]
    std::array<std::vector<std::vector<std::wstring>>, kReportMaxSheets> m_cells;
    std::array<std::vector<std::uint16_t>, kReportMaxSheets> m_flags;
    std::vector<std::wstring> m_headings;
    std::vector<long> m_widths;
};
