// Printing the report dialog's table: the page layout computed from the printer's metrics, and the
// pages (header block, heading row, rows) drawn on a surface that the window supplies.
#pragma once

#include "simstudio/analysis/ReportModel.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the layout reads of a device context (GetDeviceCaps).
struct ReportDeviceMetrics {
    int technology = 2; // 2: raster printer
    int physicalOffsetX = 0;
    int physicalOffsetY = 0;
    int logPixelsX = 96;
    int logPixelsY = 96;
    int horzSizeMm = 0;
    int vertSizeMm = 0;
};
inline constexpr int kReportRasterPrinter = 2;

struct ReportPrintLayout {
    int margin = 0;
    int width = 0;
    int height = 0;
    int rowHeight = 1;
    int rowsPerPage = 1;
    int left = 0;
    int top = 0;
    std::vector<long> columnWidths;
    // The end (one past the last column index) of each horizontal slice.
    std::vector<std::int64_t> sliceEnds;
};

// Page margins, printable area, printed column widths and slices. Empty when a column is wider than
// the printable width. listRowHeight: the height of the list's row 0 on the screen.
std::optional<ReportPrintLayout> PrepareReportPrintLayout(const ReportDeviceMetrics& printer, int screenPpiX,
                                                          int screenPpiY, const std::vector<long>& listWidths,
                                                          int listRowHeight);
// A font height carried from the screen to the printer, rounded half away from zero.
int ScaleReportFontHeight(int height, int printerPpiY, int screenPpiY);
// The pages of a sheet: rows / rows per page rounded up, at least 1.
long ReportPageCount(long rows, int rowsPerPage);

struct ReportRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const ReportRect&) const = default;
};
enum class ReportAlign { kCentre, kRight };
enum class ReportPen { kGrey, kBlack };

// The printer as the pages draw on it. Texts are single-line and vertically centred in their rect.
class ReportPrintSurface {
public:
    virtual ~ReportPrintSurface() = default;
    virtual bool StartDoc(const std::wstring& name) = 0;
    virtual bool StartPage() = 0;
    virtual bool EndPage() = 0;
    virtual void EndDoc() = 0;
    virtual void AbortDoc() = 0;
    virtual void SetColours(std::uint32_t back, std::uint32_t text) = 0;
    virtual void DrawText(const ReportRect& rect, const std::wstring& text, ReportAlign align) = 0;
    // A frame with a hollow brush: grey pen of 1 pixel RGB(100,100,100) or black pen of 2 pixels.
    virtual void Frame(const ReportRect& rect, ReportPen pen) = 0;
};

// The texts of the header block on one page.
struct ReportPageHeader {
    std::wstring title;
    std::vector<std::wstring> labels;
    std::vector<std::wstring> values;
};
// numberFormat: the application's number format ("%.4lf" with 4 decimals).
ReportPageHeader BuildReportPageHeader(ReportCalls& kernel, long kind, long page, long pages,
                                       const std::wstring& numberFormat);

enum class ReportPrintResult { kPrinted, kNothing, kNotStarted, kAborted };

// The whole printout: the layout, the slice question, every sheet's pages. The shown sheet comes back
// as it was in every case.
ReportPrintResult PrintReport(ReportModel& model, ReportCalls& kernel, ReportHost& host,
                              ReportPrintSurface& surface, const ReportDeviceMetrics& printer, int screenPpiX,
                              int screenPpiY, const std::vector<long>& listWidths, int listRowHeight,
                              const std::wstring& numberFormat);
