// The 3-D view's tool-path printout without the toolkit: the plot settings dialog, the printer the
// user chooses, one page holding the view drawn by the kernel at the size that fits the printable
// area, and the messages of each failure.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Where the view's picture goes on the printer's page, in printer pixels.
struct ToolPathPrintPlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The view's window (width x height) fitted into the printable area: as high as the area at its top
// when the view is relatively taller, else as wide as the area and centred vertically.
ToolPathPrintPlacement FitToolPathPrint(int viewWidth, int viewHeight, int printableWidth, int printableHeight);

// The printer's device as the print needs it.
class IToolPathPrinter {
public:
    virtual ~IToolPathPrinter() = default;
    virtual bool StartDoc(const std::wstring& name) = 0;
    virtual bool StartPage() = 0;
    virtual void EndPage() = 0;
    virtual void EndDoc() = 0;
    virtual void AbortDoc() = 0;
    virtual void PrintableSize(int& width, int& height) const = 0;
    // The picture (RGB rows top first, width x height) stretched onto the page; false on failure.
    virtual bool Stretch(const std::vector<std::uint8_t>& rgb, int width, int height,
                         const ToolPathPrintPlacement& at) = 0;
};

// What the printout asks of the program.
class IToolPathPrintHost {
public:
    virtual ~IToolPathPrintHost() = default;
    // The tool-path output dialog; true when it ended with OK (its settings are then kept).
    virtual bool RunPlotDialog() = 0;
    // The print dialog; null unless it ended with OK and gave a printer.
    virtual std::unique_ptr<IToolPathPrinter> ChoosePrinter() = 0;
    // The dialog's two settings to the kernel.
    virtual void StorePlotSettings() = 0;
    virtual void ViewSize(int& width, int& height) const = 0;
    // The kernel draws the view at the size; 0 and the picture, or non-zero.
    virtual long DrawView(int width, int height, std::vector<std::uint8_t>& rgb) = 0;
    virtual void Information(std::uint32_t message) = 0;
    virtual void ShowMessageDialog() = 0;
};

inline constexpr std::uint32_t kToolPathPrintFailed = 40018;

// Command 32838. Returns 0 when a page was printed, -1 otherwise.
long PrintToolPath(IToolPathPrintHost& host);
// The view onto the printer's page: 0, or -1 after a drawing or stretching failure.
long PrintViewToDevice(IToolPathPrintHost& host, IToolPathPrinter& printer);
