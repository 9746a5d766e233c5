/*
 * Prints the view as one page: after the dialogs, the picture is drawn at the size fitted to the
 * printable area and stretched onto the page. Once the document has started, a failure ends in
 * AbortDoc instead of EndDoc.
 */
#include "simstudio/analysis/ToolPathPrint.h"

ToolPathPrintPlacement FitToolPathPrint(int viewWidth, int viewHeight, int printableWidth, int printableHeight) {
    ToolPathPrintPlacement at;
    if (viewWidth <= 0 || viewHeight <= 0 || printableWidth <= 0 || printableHeight <= 0) return at;
    const float w = static_cast<float>(viewWidth), h = static_cast<float>(viewHeight);
    const float pw = static_cast<float>(printableWidth), ph = static_cast<float>(printableHeight);
    // Compares the two scales without dividing. A view of 800 by 600 on 3000 by 4000 fails the
    // test, so it becomes 3000 by 2250 with y at 875.
    if (ph * w < pw * h) {
        at.width = static_cast<int>(ph / h * w);
        at.height = printableHeight;
        return at;
    }
    at.width = printableWidth;
    at.height = static_cast<int>(pw / w * h);
    if (at.height < printableHeight) at.y = (printableHeight - at.height) / 2;
    return at;
}

long PrintViewToDevice(IToolPathPrintHost& host, IToolPathPrinter& printer) {
    int viewWidth = 0, viewHeight = 0, printableWidth = 0, printableHeight = 0;
    host.ViewSize(viewWidth, viewHeight);
    printer.PrintableSize(printableWidth, printableHeight);
    const ToolPathPrintPlacement at = FitToolPathPrint(viewWidth, viewHeight, printableWidth, printableHeight);
    // Truncation can give zero: a view of 1 by 5000 on 1000 by 1000 gets width 0 and is refused
    // before drawing.
    if (at.width <= 0 || at.height <= 0) return -1;
    std::vector<std::uint8_t> rgb;
    if (host.DrawView(at.width, at.height, rgb) != 0) return -1;
    // The size test runs first, so Stretch is not given a buffer that differs from three bytes per
    // pixel without row padding.
    if (rgb.size() != static_cast<std::size_t>(at.width) * static_cast<std::size_t>(at.height) * 3 ||
        !printer.Stretch(rgb, at.width, at.height, at)) {
        host.Information(kToolPathPrintFailed);
        return -1;
    }
    return 0;
}

long PrintToolPath(IToolPathPrintHost& host) {
    if (!host.RunPlotDialog()) return -1;
    std::unique_ptr<IToolPathPrinter> printer = host.ChoosePrinter();
    if (!printer) return -1;
    // Without a document there is nothing to put a page into.
    if (!printer->StartDoc(L"Milvox ToolPath ProtOut")) {
        host.Information(kToolPathPrintFailed);
        return -1;
    }
    if (!printer->StartPage()) {
        host.Information(kToolPathPrintFailed);
        printer->AbortDoc();
        return -1;
    }
    // Stored before the kernel draws, yet only once a page is open, so a cancelled dialog leaves
    // the kernel's settings alone.
    host.StorePlotSettings();
    if (PrintViewToDevice(host, *printer) != 0) {
        host.ShowMessageDialog();
        printer->AbortDoc();
        return -1;
    }
    printer->EndPage();
    printer->EndDoc();
    return 0;
}
