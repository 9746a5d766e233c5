// NC printing on the toolkit: a device context over a wxDC (a printer's, a PostScript file's or the
// preview window's), fonts, and the owner window's print, page setup and print setup dialogs with the
// application's current printer. Include only from files built with the toolkit.
#pragma once

#include "simstudio/nceditor/NcPrintDevice.h"

#include <wx/font.h>

#include <memory>

class wxDC;
class wxPrintData;
class wxWindow;

namespace QXNCPRINT {

// The toolkit takes window and menu ids below 32767 only: the program's ids above shift down by a
// fixed amount and back when a command arrives.
inline constexpr int kNcPrintWxIdShift = 16384;
constexpr int NcPrintWxId(int id) {
    return id > 32766 ? id - kNcPrintWxIdShift : id;
}

struct NcPrintFontWx : INcPrintFont {
    wxFont font;
};

class CNcPrintDCWx : public INcPrintDC {
public:
    // Draws on `dc`, which the object deletes when `owned`.
    CNcPrintDCWx(wxDC& dc, bool owned);
    explicit CNcPrintDCWx(std::unique_ptr<wxDC> dc);
    ~CNcPrintDCWx() override;
    wxDC& GetDC() const { return *m_pDC; }

    int GetDeviceCaps(Cap cap) const override;
    const INcPrintFont* SelectFont(const INcPrintFont* font) override;
    void TextOut(int x, int y, const std::wstring& text) override;
    void DrawText(const NcPrintRect& rect, const std::wstring& text, unsigned flags) override;
    int StartDoc(const std::wstring& name) override;
    int StartPage() override;
    int EndPage() override;
    int EndDoc() override;
    void AbortDoc() override;

private:
    wxDC* m_pDC;
    std::unique_ptr<wxDC> m_owned;
    wxFont m_deviceFont;
    const INcPrintFont* m_pSelected = nullptr;
    bool m_bDocOpen = false;
};

// The device of a printer as far as the layout reads it: its paper in the printer's pixels at the
// resolution its print quality names (as the toolkit's printer device reports them once a job runs).
// The toolkit makes printer devices only inside a print job, so the preview lays out on this one; it
// draws nothing and starts no job.
std::unique_ptr<INcPrintDC> NcPrinterMetricsDevice(const wxPrintData& data);
// The device of a print job on a printer the print dialog chose: the layout sees the printer's
// metrics as above; the pages drawn between StartDoc and EndDoc are kept and sent at EndDoc, to the
// print data's file as PostScript when it prints to a file, else to the printer through the
// toolkit's printing (the toolkit's printer devices exist only inside its own print run). AbortDoc
// drops them. `owner` parents the toolkit's progress window.
std::unique_ptr<INcPrintDC> NcPrintJobDevice(const wxPrintData& data, wxWindow* owner);
// Pixels per inch of a print quality (a positive value is the resolution itself).
int NcPrintResolutionOf(int quality);

// Paper codes of the printer's device mode and the toolkit's paper ids; 0 when a code has no match.
int NcPaperIdFromCode(int code);
int NcPaperCodeFromId(int paperId);

// The application's current printer: none until a dialog or the preview chose one.
bool NcHasCurrentPrinter();
wxPrintData& NcCurrentPrintData();
void NcSetCurrentPrintData(const wxPrintData& data);
// Forgets the current printer (a new session, and tests).
void NcResetCurrentPrinter();

// The stored print settings when no settings file is registered (the start-up defaults).
EnvValues& NcPrintFallbackSettings();

class CNcPrintHostWx : public INcPrintHost {
public:
    explicit CNcPrintHostWx(wxWindow* owner) : m_pOwner(owner) {}
    wxWindow* GetOwnerWindow() const { return m_pOwner; }

    void ShowError(const std::wstring& text) override;
    std::vector<std::wstring> FixedPitchFaces() override;
    std::unique_ptr<INcPrintFont> CreateFont(const std::wstring& face, int height) override;
    void NowTexts(std::wstring& date, std::wstring& time) override;
    std::unique_ptr<INcPrintDC> RunPrintDialog() override;
    bool HasCurrentPrinter() override { return NcHasCurrentPrinter(); }
    bool GetDefaultPrinter(NcPrinterInfo& printer) override;
    void SetCurrentPrinter(const NcPrinterInfo& printer) override;
    std::unique_ptr<INcPrintDC> CreateCurrentPrinterDC() override;
    int RunPageSetup(NcPageSetupData& data) override;
    int RunPrintSetup(NcPrintSetupValues& values) override;
    EnvValues& StoredSettings() override;
    void SaveStoredSettings() override;

private:
    wxWindow* m_pOwner;
};

} // namespace QXNCPRINT
