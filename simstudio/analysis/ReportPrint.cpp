#include "simstudio/analysis/ReportPrint.h"

#include "common/QxFilePath.h"
#include "common/QxFormat.h"

#include <algorithm>
#include <cmath>

namespace {

int RoundHalfUp(double v) {
    return static_cast<int>(v + 0.5);
}

ReportRect Inset(const ReportRect& r, int by) {
    return {r.left + by, r.top + by, r.right - by, r.bottom - by};
}

std::wstring FileNameOfPath(ReportCalls& kernel, long kind, long index) {
    tagGUIPackParams pack{};
    PackIntSlot(pack, 0) = static_cast<int32_t>(kind);
    PackIntSlot(pack, 1) = static_cast<int32_t>(index);
    kernel.guiGetPathName(&pack);
    const std::wstring path = ReportPackPath(pack, 0);
    CQxFilePath file;
    return file.SetPath(path.c_str()) ? file.GetFileName() : std::wstring();
}

std::wstring JoinedFileNames(ReportCalls& kernel, long kind, long count) {
    std::wstring out;
    for (long i = 0; i < count; ++i) {
        if (i > 0) out += L"/";
        out += FileNameOfPath(kernel, kind, i);
    }
    return out;
}

std::wstring FormatNumber(const std::wstring& format, double value) {
    return FormatWindowsWideText(format.c_str(), value);
}

void PrintPageHeader(ReportPrintSurface& surface, const ReportPrintLayout& layout,
                     const ReportPageHeader& header) {
    const int x0 = layout.left;
    const int y0 = layout.top;
    const int W = layout.width;
    const int h = layout.rowHeight;
    const ReportRect titleBand{x0, y0, x0 + W, y0 + h};
    surface.DrawText(Inset(titleBand, 2), header.title, ReportAlign::kCentre);
    const int cells = static_cast<int>(header.labels.size());
    const int w = cells > 0 ? W / cells : W;
    for (int i = 0; i < cells; ++i) {
        const int left = x0 + i * w;
        const int right = i + 1 == cells ? x0 + W : left + w;
        const ReportRect label{left, y0 + h, right, y0 + 2 * h};
        const ReportRect value{left, y0 + 2 * h, right, y0 + 3 * h};
        surface.DrawText(Inset(label, 2), header.labels[static_cast<std::size_t>(i)], ReportAlign::kCentre);
        surface.Frame(label, ReportPen::kGrey);
        const std::wstring& text = static_cast<std::size_t>(i) < header.values.size()
                                       ? header.values[static_cast<std::size_t>(i)]
                                       : std::wstring();
        surface.DrawText(Inset(value, 2), text, ReportAlign::kCentre);
        surface.Frame(value, ReportPen::kGrey);
    }
    surface.Frame(titleBand, ReportPen::kBlack);
    surface.Frame({x0, y0, x0 + W, y0 + 3 * h}, ReportPen::kBlack);
}

void PrintColumnHeadings(ReportPrintSurface& surface, const ReportPrintLayout& layout,
                         const ReportModel& model, std::size_t first, std::size_t end) {
    const int h = layout.rowHeight;
    const int top = layout.top + layout.margin + 3 * h;
    int x = layout.left;
    for (std::size_t c = first; c < end; ++c) {
        const ReportRect cell{x, top, x + static_cast<int>(layout.columnWidths[c]), top + h};
        const std::wstring heading = c < model.Headings().size() ? model.Headings()[c] : std::wstring();
        surface.DrawText(Inset(cell, 1), heading, ReportAlign::kCentre);
        surface.Frame(cell, ReportPen::kGrey);
        x = cell.right;
    }
}

void PrintRows(ReportPrintSurface& surface, const ReportPrintLayout& layout, const ReportModel& model,
               std::size_t first, std::size_t end, long page) {
    const int h = layout.rowHeight;
    const long begin = (page - 1) * layout.rowsPerPage;
    const long stop = std::min<long>(page * layout.rowsPerPage, model.ShownRowCount());
    for (long r = begin; r < stop; ++r) {
        const int top = layout.top + layout.margin + 4 * h + static_cast<int>(r - begin) * h;
        int x = layout.left;
        for (std::size_t c = first; c < end; ++c) {
            const ReportRect cell{x, top, x + static_cast<int>(layout.columnWidths[c]), top + h};
            surface.DrawText(Inset(cell, 1), model.Cell(model.ShownSheet(), r, c), ReportAlign::kRight);
            surface.Frame(cell, ReportPen::kGrey);
            x = cell.right;
        }
    }
}

} // namespace

int ScaleReportFontHeight(int height, int printerPpiY, int screenPpiY) {
    if (screenPpiY <= 0) return height;
    return static_cast<int>(std::lround(static_cast<double>(height) * printerPpiY / screenPpiY));
}

long ReportPageCount(long rows, int rowsPerPage) {
    if (rowsPerPage <= 0 || rows <= 0) return 1;
    return std::max<long>(1, (rows + rowsPerPage - 1) / rowsPerPage);
}

std::optional<ReportPrintLayout> PrepareReportPrintLayout(const ReportDeviceMetrics& printer, int screenPpiX,
                                                          int screenPpiY, const std::vector<long>& listWidths,
                                                          int listRowHeight) {
    ReportPrintLayout layout;
    const bool raster = printer.technology == kReportRasterPrinter;
    const int offsetX = raster ? printer.physicalOffsetX : 0;
    const int offsetY = raster ? printer.physicalOffsetY : 0;
    const double perMmX = printer.logPixelsX / 25.4;
    const double perMmY = printer.logPixelsY / 25.4;
    layout.margin = RoundHalfUp(3 * perMmX);
    layout.left = offsetX + layout.margin;
    layout.top = offsetY + layout.margin;
    layout.width = RoundHalfUp(printer.horzSizeMm * perMmX) - 2 * layout.margin - 2 * offsetX;
    layout.height = RoundHalfUp(printer.vertSizeMm * perMmY) - 2 * layout.margin - 2 * offsetY;
    // A screen that reports no resolution would divide by zero: take the usual 96.
    const int screenX = screenPpiX > 0 ? screenPpiX : 96;
    const int screenY = screenPpiY > 0 ? screenPpiY : 96;

    long sum = 0;
    for (std::size_t i = 0; i < listWidths.size(); ++i) {
        const long printed = RoundHalfUp(static_cast<double>(listWidths[i]) * printer.logPixelsX / screenX);
        if (printed > layout.width) return std::nullopt;
        layout.columnWidths.push_back(printed);
        sum += printed;
        if (sum > layout.width) {
            layout.sliceEnds.push_back(static_cast<std::int64_t>(i));
            sum = printed;
        }
    }
    layout.sliceEnds.push_back(static_cast<std::int64_t>(listWidths.size()));

    // Without a row to measure the caller passes its font's height; a row is at least one pixel.
    layout.rowHeight =
        std::max(1, RoundHalfUp(static_cast<double>(listRowHeight) * printer.logPixelsY / screenY));
    layout.rowsPerPage =
        std::max(1, (layout.height - layout.margin - 4 * layout.rowHeight) / layout.rowHeight);
    return layout;
}

ReportPageHeader BuildReportPageHeader(ReportCalls& kernel, long kind, long page, long pages,
                                       const std::wstring& numberFormat) {
    ReportPageHeader header;
    header.title = ReportString(ReportCaptionId(kind)) + FormatWindowsWideText(L"(%ld/%ld)", page, pages) +
                   L"   " + kernel.guiGetReportDate();
    header.labels = {ReportString(20469), ReportString(20466), ReportString(20467)};
    header.values = {JoinedFileNames(kernel, 5, kernel.guiGetChCount()),
                     JoinedFileNames(kernel, 3, kernel.guiGetTUDCnt()), FileNameOfPath(kernel, 2, 0)};
    if (kind == 1) {
        tagGUIPackParams pack{};
        kernel.guiGetReportTime(&pack);
        header.labels.push_back(ReportString(20472));
        header.labels.push_back(ReportString(20471));
        header.labels.push_back(ReportString(20470));
        header.values.push_back(FormatNumber(numberFormat, pack.dValue[4]));
        header.values.push_back(FormatNumber(numberFormat, pack.dValue[3]));
        header.values.push_back(FormatNumber(numberFormat, pack.dValue[0]));
    }
    return header;
}

ReportPrintResult PrintReport(ReportModel& model, ReportCalls& kernel, ReportHost& host,
                              ReportPrintSurface& surface, const ReportDeviceMetrics& printer, int screenPpiX,
                              int screenPpiY, const std::vector<long>& listWidths, int listRowHeight,
                              const std::wstring& numberFormat) {
    const std::optional<ReportPrintLayout> layout =
        PrepareReportPrintLayout(printer, screenPpiX, screenPpiY, listWidths, listRowHeight);
    if (!layout) return ReportPrintResult::kNothing;
    if (layout->sliceEnds.size() > 1) {
        const auto firstOfSecond = static_cast<std::size_t>(layout->sliceEnds[0]);
        const std::wstring heading =
            firstOfSecond < model.Headings().size() ? model.Headings()[firstOfSecond] : std::wstring();
        if (!host.AskYesNo(ReportString(40019) + L"\n" + ReportString(20464) + L" : " + heading + L"\n" +
                           ReportString(40020)))
            return ReportPrintResult::kNothing;
    }
    if (!surface.StartDoc(L"MILVOX Report")) {
        host.Inform(ReportString(40018));
        return ReportPrintResult::kNotStarted;
    }
    const int shownBefore = model.ShownSheet();
    ReportPrintResult result = ReportPrintResult::kPrinted;
    for (int s = 0; s < model.SheetCount() && result == ReportPrintResult::kPrinted; ++s) {
        model.SelectSheet(s);
        const long pages = ReportPageCount(model.ShownRowCount(), layout->rowsPerPage);
        surface.SetColours(kReportPrintBack, kReportPrintText);
        std::size_t first = 0;
        for (const std::int64_t end64 : layout->sliceEnds) {
            const auto end = static_cast<std::size_t>(end64);
            for (long k = 1; k <= pages; ++k) {
                if (!surface.StartPage()) {
                    result = ReportPrintResult::kAborted;
                    break;
                }
                PrintPageHeader(surface, *layout,
                                BuildReportPageHeader(kernel, model.Kind(), k, pages, numberFormat));
                PrintColumnHeadings(surface, *layout, model, first, end);
                PrintRows(surface, *layout, model, first, end, k);
                if (!surface.EndPage()) {
                    result = ReportPrintResult::kAborted;
                    break;
                }
            }
            if (result != ReportPrintResult::kPrinted) break;
            first = end;
        }
    }
    if (result == ReportPrintResult::kAborted)
        surface.AbortDoc();
    else
        surface.EndDoc();
    model.SelectSheet(shownBefore);
    return result;
}
