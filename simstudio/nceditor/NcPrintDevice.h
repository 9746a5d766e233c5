// What NC printing needs of the platform, kept free of the toolkit so that the layout can be checked
// against pages worked out by hand: a device context for one printer (or the screen standing in for
// it), a font made from the layout's face and height, and the owner window's dialogs and message box.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct EnvValues;

namespace QXNCPRINT {

// A font of the device: the layout keeps one and selects it for drawing.
class INcPrintFont {
public:
    virtual ~INcPrintFont() = default;
};

struct NcPrintRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const NcPrintRect&) const = default;
};

// The device context of a printer page, or of the screen with a mapping of one logical unit per
// printer pixel. Values as the printer reports them; the job calls return > 0 on success.
class INcPrintDC {
public:
    enum Cap { kHorzRes, kVertRes, kLogPixelsX, kLogPixelsY };
    // DrawText alignment flags, with the Windows values.
    static constexpr unsigned kLeft = 0x0, kCenter = 0x1, kRight = 0x2, kSingleLine = 0x20, kNoPrefix = 0x800;

    virtual ~INcPrintDC() = default;
    virtual int GetDeviceCaps(Cap cap) const = 0;
    // Selects `font` (null: the device's own font) and returns the one selected before.
    virtual const INcPrintFont* SelectFont(const INcPrintFont* font) = 0;
    virtual void TextOut(int x, int y, const std::wstring& text) = 0;
    virtual void DrawText(const NcPrintRect& rect, const std::wstring& text, unsigned flags) = 0;
    virtual int StartDoc(const std::wstring& name) = 0;
    virtual int StartPage() = 0;
    virtual int EndPage() = 0;
    virtual int EndDoc() = 0;
    virtual void AbortDoc() = 0;
};

// A printer as the device mode describes it; a field counts only when its flag is set.
struct NcPrinterInfo {
    std::wstring deviceName;
    bool hasOrientation = false;
    int16_t orientation = 1;
    bool hasPaperSize = false;
    int16_t paperSize = 9;
};

// In: margins in hundredths of a millimetre. Out (after OK): the dialog's margins and, when it
// returned one, its printer.
struct NcPageSetupData {
    int marginLeft = 0, marginTop = 0, marginRight = 0, marginBottom = 0;
    bool hasPrinter = false;
    NcPrinterInfo printer;
};

// The values the print setup dialog shows and returns.
struct NcPrintSetupValues {
    std::wstring faceName;
    int fontSize = 10;
    int lineSpacing = 1;
    int columns = 1;
    int columnGap = 8;
    std::wstring texts[6];
};

// Dialog results, as the Windows ones.
enum : int { kNcPrintIdOk = 1, kNcPrintIdCancel = 2 };

// The owner window's services and the application's printer state.
class INcPrintHost {
public:
    virtual ~INcPrintHost() = default;
    // A layout message in a message box with the error icon.
    virtual void ShowError(const std::wstring& text) = 0;
    // The TrueType fixed-pitch faces of the default character set, in the font combo box's order.
    virtual std::vector<std::wstring> FixedPitchFaces() = 0;
    virtual std::unique_ptr<INcPrintFont> CreateFont(const std::wstring& face, int height) = 0;
    // Local date ("%x") and time ("%X"); empty when they cannot be formatted.
    virtual void NowTexts(std::wstring& date, std::wstring& time) = 0;

    // The print dialog on the current printer (a change becomes the current printer); null after
    // Cancel.
    virtual std::unique_ptr<INcPrintDC> RunPrintDialog() = 0;
    virtual bool HasCurrentPrinter() = 0;
    // The system's default printer, asked without showing a dialog; false when there is none.
    virtual bool GetDefaultPrinter(NcPrinterInfo& printer) = 0;
    virtual void SetCurrentPrinter(const NcPrinterInfo& printer) = 0;
    // A DC of the current printer; null when none can be made.
    virtual std::unique_ptr<INcPrintDC> CreateCurrentPrinterDC() = 0;
    // The page setup dialog on the current printer; OK makes its printer the current one.
    virtual int RunPageSetup(NcPageSetupData& data) = 0;
    virtual int RunPrintSetup(NcPrintSetupValues& values) = 0;

    // The application's stored print settings and the writing of the settings file.
    virtual EnvValues& StoredSettings() = 0;
    virtual void SaveStoredSettings() = 0;
};

} // namespace QXNCPRINT
