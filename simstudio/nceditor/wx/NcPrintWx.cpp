#include "simstudio/nceditor/wx/NcPrintWx.h"

#include "simstudio/nceditor/wx/NcPrintSetup.h"
#include "simstudio/settings/EnvFile.h"
#include "simstudio/settings/EnvValues.h"
#include "simstudio/settings/wx/SettingsPageEnv.h"

#include <wx/cmndata.h>
#include <wx/dc.h>
#include <wx/dcprint.h>
#include <wx/fontenum.h>
#include <wx/msgdlg.h>
#include <wx/printdlg.h>
#include <wx/utils.h>

#include <ctime>
#include <cwchar>

namespace QXNCPRINT {

namespace {

// Device-mode paper codes 1 to 26 in order, as the toolkit's paper ids.
constexpr wxPaperSize kPaperByCode[] = {
    wxPAPER_LETTER,    wxPAPER_LETTERSMALL, wxPAPER_TABLOID, wxPAPER_LEDGER, wxPAPER_LEGAL,
    wxPAPER_STATEMENT, wxPAPER_EXECUTIVE,   wxPAPER_A3,      wxPAPER_A4,     wxPAPER_A4SMALL,
    wxPAPER_A5,        wxPAPER_B4,          wxPAPER_B5,      wxPAPER_FOLIO,  wxPAPER_QUARTO,
    wxPAPER_10X14,     wxPAPER_11X17,       wxPAPER_NOTE,    wxPAPER_ENV_9,  wxPAPER_ENV_10,
    wxPAPER_ENV_11,    wxPAPER_ENV_12,      wxPAPER_ENV_14,  wxPAPER_CSHEET, wxPAPER_DSHEET,
    wxPAPER_ESHEET,
};

struct CurrentPrinter {
    bool chosen = false;
    wxPrintData data;
};
CurrentPrinter& Current() {
    static CurrentPrinter current;
    return current;
}

NcPrinterInfo InfoOf(const wxPrintData& data) {
    NcPrinterInfo info;
    info.deviceName = data.GetPrinterName().ToStdWstring();
    info.hasOrientation = true;
    info.orientation = static_cast<int16_t>(data.GetOrientation() == wxLANDSCAPE ? 2 : 1);
    const int code = NcPaperCodeFromId(data.GetPaperId());
    info.hasPaperSize = code != 0;
    info.paperSize = static_cast<int16_t>(code);
    return info;
}

std::wstring LocalTimeText(const wchar_t* format) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return std::wstring();
    wchar_t text[128];
    const size_t n = std::wcsftime(text, 128, format, &local);
    return std::wstring(text, n);
}

} // namespace

int NcPaperIdFromCode(int code) {
    return code >= 1 && code <= static_cast<int>(std::size(kPaperByCode)) ? kPaperByCode[code - 1] : 0;
}

int NcPaperCodeFromId(int paperId) {
    for (size_t i = 0; i < std::size(kPaperByCode); ++i)
        if (kPaperByCode[i] == paperId) return static_cast<int>(i + 1);
    return 0;
}

bool NcHasCurrentPrinter() {
    return Current().chosen;
}
wxPrintData& NcCurrentPrintData() {
    return Current().data;
}
void NcSetCurrentPrintData(const wxPrintData& data) {
    Current().data = data;
    Current().chosen = true;
}
void NcResetCurrentPrinter() {
    Current() = CurrentPrinter();
}

EnvValues& NcPrintFallbackSettings() {
    static EnvValues values = [] {
        EnvValues v;
        v.NcPrintSpaces = L"20:20:20:20:8:1";
        return v;
    }();
    return values;
}

// ---------------------------------------------------------------- device context

CNcPrintDCWx::CNcPrintDCWx(wxDC& dc, bool owned) : m_pDC(&dc), m_deviceFont(dc.GetFont()) {
    if (owned) m_owned.reset(&dc);
}

CNcPrintDCWx::CNcPrintDCWx(std::unique_ptr<wxDC> dc) : m_pDC(dc.get()), m_owned(std::move(dc)) {
    m_deviceFont = m_pDC->GetFont();
}

CNcPrintDCWx::~CNcPrintDCWx() {
    if (m_bDocOpen) m_pDC->EndDoc();
}

int CNcPrintDCWx::GetDeviceCaps(Cap cap) const {
    switch (cap) {
    case kHorzRes:
        return m_pDC->GetSize().x;
    case kVertRes:
        return m_pDC->GetSize().y;
    case kLogPixelsX:
        return m_pDC->GetPPI().x;
    case kLogPixelsY:
        return m_pDC->GetPPI().y;
    }
    return 0;
}

const INcPrintFont* CNcPrintDCWx::SelectFont(const INcPrintFont* font) {
    const INcPrintFont* previous = m_pSelected;
    m_pSelected = font;
    const auto* wxFontOf = dynamic_cast<const NcPrintFontWx*>(font);
    m_pDC->SetFont(wxFontOf && wxFontOf->font.IsOk() ? wxFontOf->font : m_deviceFont);
    return previous;
}

void CNcPrintDCWx::TextOut(int x, int y, const std::wstring& text) {
    if (!text.empty()) m_pDC->DrawText(wxString(text), x, y);
}

void CNcPrintDCWx::DrawText(const NcPrintRect& rect, const std::wstring& text, unsigned flags) {
    if (text.empty()) return;
    // Single line, no prefix characters: the text at the top of the rectangle, clipped to it.
    const wxString s(text);
    const wxSize extent = m_pDC->GetTextExtent(s);
    int x = rect.left;
    if (flags & kCenter)
        x = rect.left + (rect.right - rect.left - extent.x) / 2;
    else if (flags & kRight)
        x = rect.right - extent.x;
    wxDCClipper clip(*m_pDC, wxRect(wxPoint(rect.left, rect.top), wxPoint(rect.right - 1, rect.bottom - 1)));
    m_pDC->DrawText(s, x, rect.top);
}

int CNcPrintDCWx::StartDoc(const std::wstring& name) {
    m_bDocOpen = m_pDC->StartDoc(wxString(name));
    return m_bDocOpen ? 1 : 0;
}

int CNcPrintDCWx::StartPage() {
    m_pDC->StartPage();
    return m_pDC->IsOk() ? 1 : 0;
}

int CNcPrintDCWx::EndPage() {
    m_pDC->EndPage();
    return m_pDC->IsOk() ? 1 : 0;
}

int CNcPrintDCWx::EndDoc() {
    m_bDocOpen = false;
    m_pDC->EndDoc();
    return 1;
}

void CNcPrintDCWx::AbortDoc() {
    // The toolkit's devices have no abort: the job is closed as it stands.
    if (m_bDocOpen) EndDoc();
}

// ---------------------------------------------------------------- owner window

void CNcPrintHostWx::ShowError(const std::wstring& text) {
    wxMessageBox(wxString(text), wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(), wxOK | wxICON_ERROR,
                 m_pOwner);
}

std::vector<std::wstring> CNcPrintHostWx::FixedPitchFaces() {
    wxBusyCursor wait;
    wxArrayString faces = wxFontEnumerator::GetFacenames(wxFONTENCODING_SYSTEM, true);
    faces.Sort();
    std::vector<std::wstring> list;
    for (const wxString& face : faces)
        list.push_back(face.ToStdWstring());
    return list;
}

std::unique_ptr<INcPrintFont> CNcPrintHostWx::CreateFont(const std::wstring& face, int height) {
    auto font = std::make_unique<NcPrintFontWx>();
    font->font = wxFont(wxFontInfo().Family(wxFONTFAMILY_TELETYPE).FaceName(wxString(face)));
    if (!font->font.IsOk()) return nullptr;
    font->font.SetPixelSize(wxSize(0, height));
    if (!font->font.IsOk()) return nullptr;
    return font;
}

void CNcPrintHostWx::NowTexts(std::wstring& date, std::wstring& time) {
    date = LocalTimeText(L"%x");
    time = LocalTimeText(L"%X");
}

std::unique_ptr<INcPrintDC> CNcPrintHostWx::RunPrintDialog() {
    wxPrintDialogData data(NcCurrentPrintData());
    data.SetAllPages(true);
    data.EnableSelection(false);
    data.EnablePageNumbers(false);
    data.EnablePrintToFile(false);
    data.EnableHelp(false);
    wxPrintDialog dialog(m_pOwner, &data);
    if (dialog.ShowModal() != wxID_OK) return nullptr;
    NcSetCurrentPrintData(dialog.GetPrintDialogData().GetPrintData());
    wxDC* dc = dialog.GetPrintDC();
    if (!dc) return nullptr;
    if (!dc->IsOk()) {
        delete dc;
        return nullptr;
    }
    return std::make_unique<CNcPrintDCWx>(std::unique_ptr<wxDC>(dc));
}

bool CNcPrintHostWx::GetDefaultPrinter(NcPrinterInfo& printer) {
    // The toolkit's default print data names the system's default printer.
    const wxPrintData data;
    if (!data.IsOk()) return false;
    printer = InfoOf(data);
    return true;
}

void CNcPrintHostWx::SetCurrentPrinter(const NcPrinterInfo& printer) {
    wxPrintData data = NcCurrentPrintData();
    data.SetPrinterName(wxString(printer.deviceName));
    if (printer.hasOrientation) data.SetOrientation(printer.orientation == 2 ? wxLANDSCAPE : wxPORTRAIT);
    if (printer.hasPaperSize)
        if (const int id = NcPaperIdFromCode(printer.paperSize))
            data.SetPaperId(static_cast<wxPaperSize>(id));
    NcSetCurrentPrintData(data);
}

std::unique_ptr<INcPrintDC> CNcPrintHostWx::CreateCurrentPrinterDC() {
    auto dc = std::make_unique<wxPrinterDC>(NcCurrentPrintData());
    if (!dc->IsOk()) return nullptr;
    return std::make_unique<CNcPrintDCWx>(std::move(dc));
}

int CNcPrintHostWx::RunPageSetup(NcPageSetupData& page) {
    wxPageSetupDialogData data(NcCurrentPrintData());
    data.SetMarginTopLeft(wxPoint(page.marginLeft / 100, page.marginTop / 100));
    data.SetMarginBottomRight(wxPoint(page.marginRight / 100, page.marginBottom / 100));
    data.SetMinMarginTopLeft(wxPoint(0, 0));
    data.SetMinMarginBottomRight(wxPoint(0, 0));
    data.EnableHelp(false);
    wxPageSetupDialog dialog(m_pOwner, &data);
    if (dialog.ShowModal() != wxID_OK) return kNcPrintIdCancel;
    const wxPageSetupDialogData& result = dialog.GetPageSetupDialogData();
    NcSetCurrentPrintData(result.GetPrintData());
    page.hasPrinter = true;
    page.printer = InfoOf(result.GetPrintData());
    // The toolkit keeps whole millimetres.
    page.marginLeft = result.GetMarginTopLeft().x * 100;
    page.marginTop = result.GetMarginTopLeft().y * 100;
    page.marginRight = result.GetMarginBottomRight().x * 100;
    page.marginBottom = result.GetMarginBottomRight().y * 100;
    return kNcPrintIdOk;
}

int CNcPrintHostWx::RunPrintSetup(NcPrintSetupValues& values) {
    CNcPrintSetup dialog(m_pOwner, values);
    if (dialog.ShowModal() != wxID_OK) return kNcPrintIdCancel;
    values = dialog.GetValues();
    return kNcPrintIdOk;
}

EnvValues& CNcPrintHostWx::StoredSettings() {
    EnvValues* values = GetSettingsPageEnv().envFile.values;
    return values ? *values : NcPrintFallbackSettings();
}

void CNcPrintHostWx::SaveStoredSettings() {
    SettingsPageEnv& env = GetSettingsPageEnv();
    if (!env.envFile.values) return;
    CEnvFile file(env.envFile);
    file.SaveNcPrint(env.uiLanguage);
}

} // namespace QXNCPRINT
