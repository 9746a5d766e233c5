/*
 * Prints NC text by recording the pages a layout draws and replaying them when the document ends.
 * The print dialog stores its choice as the current printer and returns a job device, which
 * answers the layout's size questions from the print data alone. Between StartDoc and EndDoc each
 * drawing call is added to the last page, and EndDoc replays the pages through the wxDC wrapper,
 * scaled to the real device. The current printer is one process-wide object that the print and
 * page setup dialogs and the preview's metrics device share. Fonts are held by plain pointer, so
 * they must outlive EndDoc.
 */
#include "simstudio/nceditor/wx/NcPrintWx.h"

#include "simstudio/nceditor/wx/NcPrintSetup.h"
#include "simstudio/settings/EnvFile.h"
#include "simstudio/settings/EnvValues.h"
#include "simstudio/settings/wx/SettingsPageEnv.h"

#include <wx/cmndata.h>
#include <wx/dc.h>
#include <wx/dcprint.h>
#include <wx/dcps.h>
#include <wx/print.h>
#include <wx/paper.h>
#include <wx/fontenum.h>
#include <wx/msgdlg.h>
#include <wx/printdlg.h>
#include <wx/utils.h>

#include <cmath>
#include <ctime>
#include <cwchar>

namespace QXNCPRINT {

namespace {

// Device-mode paper codes 1 to 26 in order, as the toolkit's paper ids (its own order differs).
constexpr wxPaperSize kPaperByCode[] = {
    wxPAPER_LETTER,    wxPAPER_LETTERSMALL, wxPAPER_TABLOID, wxPAPER_LEDGER, wxPAPER_LEGAL,
    wxPAPER_STATEMENT, wxPAPER_EXECUTIVE,   wxPAPER_A3,      wxPAPER_A4,     wxPAPER_A4SMALL,
    wxPAPER_A5,        wxPAPER_B4,          wxPAPER_B5,      wxPAPER_FOLIO,  wxPAPER_QUARTO,
    wxPAPER_10X14,     wxPAPER_11X17,       wxPAPER_NOTE,    wxPAPER_ENV_9,  wxPAPER_ENV_10,
    wxPAPER_ENV_11,    wxPAPER_ENV_12,      wxPAPER_ENV_14,  wxPAPER_CSHEET, wxPAPER_DSHEET,
    wxPAPER_ESHEET,
};
// Codes 27 (DL envelope) to 47 and 50 (Letter Extra) to 118 follow in the toolkit's order of its
// ids; 48 and 49 are reserved and name no paper.
constexpr int kFirstEnvelopeCode = 27;
constexpr int kLastEnvelopeCode = 47;
constexpr int kFirstExtraCode = 50;
constexpr int kLastPaperCode = 118;
// The two code ranges are converted by adding an offset, which works only while the toolkit's ids
// run without gaps. These checks stop the build if an id is added or removed between the ends of a
// range.
static_assert(wxPAPER_ENV_INVITE - wxPAPER_ENV_DL == kLastEnvelopeCode - kFirstEnvelopeCode);
static_assert(wxPAPER_PENV_10_ROTATED - wxPAPER_LETTER_EXTRA == kLastPaperCode - kFirstExtraCode);

// `chosen` is kept apart from `data` because the data is usable, with the toolkit's defaults,
// before anyone has picked a printer.
struct CurrentPrinter {
    bool chosen = false;
    wxPrintData data;
};
CurrentPrinter& Current() {
    static CurrentPrinter current;
    return current;
}

// Orientation uses the device-mode values, 2 for landscape and 1 for portrait, which
// SetCurrentPrinter reads back.
NcPrinterInfo InfoOf(const wxPrintData& data) {
    NcPrinterInfo info;
    info.deviceName = data.GetPrinterName().ToStdWstring();
    info.hasOrientation = true;
    info.orientation = static_cast<int16_t>(data.GetOrientation() == wxLANDSCAPE ? 2 : 1);
    // A printer always has a paper; one without a code keeps its own size (code 0).
    info.hasPaperSize = true;
    info.paperSize = static_cast<int16_t>(NcPaperCodeFromId(data.GetPaperId()));
    return info;
}

// Gives an empty string when the local time can't be read. wcsftime returns 0 when the result does
// not fit the buffer, so an overflow also gives an empty string and the unset buffer is never
// read.
std::wstring LocalTimeText(const wchar_t* format) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return std::wstring();
    wchar_t text[128];
    const size_t n = std::wcsftime(text, 128, format, &local);
    return std::wstring(text, n);
}

class CNcPrinterMetricsDC : public INcPrintDC {
public:
    // Works out the page in pixels once, at construction; later changes to the print data do not
    // reach this object.
    explicit CNcPrinterMetricsDC(const wxPrintData& data) {
        m_resolution = NcPrintResolutionOf(data.GetQuality());
        // Paper size in tenths of a millimetre.
        wxSize tenths = data.GetPaperSize() * 10;
        // A paper the database knows replaces the size from the print data, which remains for
        // papers without an entry.
        if (wxThePrintPaperDatabase)
            if (const wxPrintPaperType* type = wxThePrintPaperDatabase->FindPaperType(data.GetPaperId()))
                tenths = wxSize(type->GetWidth(), type->GetHeight());
        // The sizes are for upright paper, so landscape swaps them before the conversion to
        // pixels.
        if (data.GetOrientation() == wxLANDSCAPE) tenths = wxSize(tenths.y, tenths.x);
        // 254 tenths of a millimetre make an inch. A4 is 2100 by 2970 tenths, so at 600 pixels per
        // inch the page is 4961 by 7016 pixels.
        m_width = static_cast<int>(std::lround(tenths.x * static_cast<double>(m_resolution) / 254.0));
        m_height = static_cast<int>(std::lround(tenths.y * static_cast<double>(m_resolution) / 254.0));
    }
    int GetDeviceCaps(Cap cap) const override {
        switch (cap) {
        case kHorzRes:
            return m_width;
        case kVertRes:
            return m_height;
        case kLogPixelsX:
        case kLogPixelsY:
            return m_resolution;
        }
        return 0;
    }
    // Keeps the pointer only; the caller owns the font and gets the previous one back so that it
    // can be restored.
    const INcPrintFont* SelectFont(const INcPrintFont* font) override {
        const INcPrintFont* previous = m_pFont;
        m_pFont = font;
        return previous;
    }
    void TextOut(int, int, const std::wstring&) override {}
    void DrawText(const NcPrintRect&, const std::wstring&, unsigned) override {}
    int StartDoc(const std::wstring&) override { return 0; }
    int StartPage() override { return 0; }
    int EndPage() override { return 0; }
    int EndDoc() override { return 0; }
    void AbortDoc() override {}

private:
    int m_resolution = 0, m_width = 0, m_height = 0;
    const INcPrintFont* m_pFont = nullptr;

protected:
    const INcPrintFont* CurrentFont() const { return m_pFont; }
};

// One drawing call of a kept page, in the layout's printer pixels.
struct NcPrintOp {
    // The kind decides which fields count: kFont uses `font`, kText uses `x`, `y` and `text`, and
    // kBox uses `rect`, `flags` and `text`.
    enum Kind { kFont, kText, kBox } kind = kText;
    const INcPrintFont* font = nullptr;
    int x = 0, y = 0;
    NcPrintRect rect;
    unsigned flags = 0;
    std::wstring text;
};
using NcPrintPage = std::vector<NcPrintOp>;

NcPrintOp FontOp(const INcPrintFont* font) {
    NcPrintOp op;
    op.kind = NcPrintOp::kFont;
    op.font = font;
    return op;
}

// Draws kept pages on a device whose pixels per inch may differ from the layout's.
void ReplayPage(wxDC& dc, const NcPrintPage& page, int layoutResolution) {
    // The scale maps layout pixels to device pixels: a layout at 600 on a device at 300 gets 0.5,
    // so x 1200 lands at 600. When either resolution is unknown the scale stays as it was, which
    // also avoids a division by zero.
    const wxSize ppi = dc.GetPPI();
    if (layoutResolution > 0 && ppi.x > 0 && ppi.y > 0)
        dc.SetUserScale(static_cast<double>(ppi.x) / layoutResolution,
                        static_cast<double>(ppi.y) / layoutResolution);
    // The wrapper does not own the device and has opened no document on it, so its destruction
    // here neither deletes the device nor ends the job.
    CNcPrintDCWx target(dc, false);
    for (const NcPrintOp& op : page) {
        switch (op.kind) {
        case NcPrintOp::kFont:
            target.SelectFont(op.font);
            break;
        case NcPrintOp::kText:
            target.TextOut(op.x, op.y, op.text);
            break;
        case NcPrintOp::kBox:
            target.DrawText(op.rect, op.text, op.flags);
            break;
        }
    }
}

class CNcPrintoutWx : public wxPrintout {
public:
    // Keeps a reference to the pages, not a copy, so the vector must stay alive and unchanged
    // until printing returns.
    CNcPrintoutWx(const wxString& title, const std::vector<NcPrintPage>& pages, int resolution)
        : wxPrintout(title), m_pages(pages), m_resolution(resolution) {}
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override {
        *minPage = *pageFrom = 1;
        *maxPage = *pageTo = static_cast<int>(m_pages.size());
    }
    bool HasPage(int page) override { return page >= 1 && page <= static_cast<int>(m_pages.size()); }
    bool OnPrintPage(int page) override {
        wxDC* dc = GetDC();
        // The toolkit counts pages from 1 and the vector from 0. Returning false tells the toolkit
        // to cancel the job.
        if (!dc || !HasPage(page)) return false;
        ReplayPage(*dc, m_pages[static_cast<size_t>(page - 1)], m_resolution);
        return true;
    }

private:
    const std::vector<NcPrintPage>& m_pages;
    int m_resolution;
};

// Recording needs the order StartDoc, StartPage, drawing, EndPage, EndDoc. Drawing calls outside a
// document or before its first page are ignored.
class CNcPrintJobDC : public CNcPrinterMetricsDC {
public:
    CNcPrintJobDC(const wxPrintData& data, wxWindow* owner)
        : CNcPrinterMetricsDC(data), m_data(data), m_pOwner(owner) {}
    const INcPrintFont* SelectFont(const INcPrintFont* font) override {
        // Recorded only when a page exists, but the base class remembers the font in either case,
        // so one selected before the first page still reaches it through StartPage.
        if (m_bDoc && !m_pages.empty()) m_pages.back().push_back(FontOp(font));
        return CNcPrinterMetricsDC::SelectFont(font);
    }
    void TextOut(int x, int y, const std::wstring& text) override {
        if (!m_bDoc || m_pages.empty()) return;
        NcPrintOp op;
        op.kind = NcPrintOp::kText;
        op.x = x;
        op.y = y;
        op.text = text;
        m_pages.back().push_back(std::move(op));
    }
    void DrawText(const NcPrintRect& rect, const std::wstring& text, unsigned flags) override {
        if (!m_bDoc || m_pages.empty()) return;
        NcPrintOp op;
        op.kind = NcPrintOp::kBox;
        op.rect = rect;
        op.flags = flags;
        op.text = text;
        m_pages.back().push_back(std::move(op));
    }
    // Drops pages left from an earlier document. It reports success without touching the printer;
    // a printing failure shows up only in the result of EndDoc.
    int StartDoc(const std::wstring& name) override {
        m_name = name;
        m_pages.clear();
        m_bDoc = true;
        return 1;
    }
    int StartPage() override {
        if (!m_bDoc) return 0;
        // A page starts in the font selected when it begins.
        m_pages.emplace_back();
        // Each page begins with its own font entry because the toolkit may print pages separately,
        // so a page can't rely on a font set on the one before. A null font replays as the
        // device's own font.
        m_pages.back().push_back(FontOp(CurrentFont()));
        return 1;
    }
    int EndPage() override { return m_bDoc ? 1 : 0; }
    // The document is closed first, so a second call returns 0 and prints nothing. The pages are
    // cleared only after Send, whose printout refers to them.
    int EndDoc() override {
        if (!m_bDoc) return 0;
        m_bDoc = false;
        const bool sent = Send();
        m_pages.clear();
        return sent ? 1 : 0;
    }
    void AbortDoc() override {
        m_bDoc = false;
        m_pages.clear();
    }

private:
    bool Send() {
        const int resolution = GetDeviceCaps(kLogPixelsX);
        // File output needs both the file mode and a file name; with either one missing the job
        // goes to the printer.
        if (m_data.GetPrintMode() == wxPRINT_MODE_FILE && !m_data.GetFilename().empty()) {
            wxPostScriptDC dc(m_data);
            if (!dc.IsOk() || !dc.StartDoc(wxString(m_name))) return false;
            for (const NcPrintPage& page : m_pages) {
                dc.StartPage();
                ReplayPage(dc, page, resolution);
                dc.EndPage();
            }
            dc.EndDoc();
            return true;
        }
        wxPrintDialogData dialogData(m_data);
        wxPrinter printer(&dialogData);
        CNcPrintoutWx printout(wxString(m_name), m_pages, resolution);
        // The last argument suppresses the toolkit's print dialog, since the print data already
        // holds the user's choice.
        const bool printed = printer.Print(m_pOwner, &printout, false);
        // Runs only after a successful print, so a cancelled or failed job leaves the current
        // printer as it was.
        if (printed) NcSetCurrentPrintData(printer.GetPrintDialogData().GetPrintData());
        return printed;
    }

    // A copy, so a change of the current printer does not affect a job already set up.
    wxPrintData m_data;
    wxWindow* m_pOwner;
    std::wstring m_name;
    std::vector<NcPrintPage> m_pages;
    bool m_bDoc = false;
};

} // namespace

std::unique_ptr<INcPrintDC> NcPrintJobDevice(const wxPrintData& data, wxWindow* owner) {
    return std::make_unique<CNcPrintJobDC>(data, owner);
}

std::unique_ptr<INcPrintDC> NcPrinterMetricsDevice(const wxPrintData& data) {
    return std::make_unique<CNcPrinterMetricsDC>(data);
}

int NcPrintResolutionOf(int quality) {
    // The named qualities are negative, from -1 for high to -4 for draft, so a positive number
    // can't be mistaken for one. High gives 1 << 3, or 8, times 150, which is 1200.
    if (quality > 0) return quality;
    // High, medium, low and draft: 1200, 600, 300 and 150 pixels per inch.
    if (quality >= wxPRINT_QUALITY_DRAFT && quality <= wxPRINT_QUALITY_HIGH)
        return (1 << (quality + 4)) * 150;
    // Zero and values below draft get a medium resolution.
    return 600;
}

// The table is indexed from code 1, so code 9 reads entry 8, A4. Code 28 is one past the first
// envelope code and gives the id after wxPAPER_ENV_DL. Codes 48 and 49, and those outside 1 to
// 118, give 0.
int NcPaperIdFromCode(int code) {
    if (code >= 1 && code <= static_cast<int>(std::size(kPaperByCode))) return kPaperByCode[code - 1];
    if (code >= kFirstEnvelopeCode && code <= kLastEnvelopeCode)
        return wxPAPER_ENV_DL + (code - kFirstEnvelopeCode);
    if (code >= kFirstExtraCode && code <= kLastPaperCode)
        return wxPAPER_LETTER_EXTRA + (code - kFirstExtraCode);
    return 0;
}

// The inverse of NcPaperIdFromCode. The first 26 codes need a search because their ids are not in
// code order; the rest are plain offsets.
int NcPaperCodeFromId(int paperId) {
    for (size_t i = 0; i < std::size(kPaperByCode); ++i)
        if (kPaperByCode[i] == paperId) return static_cast<int>(i + 1);
    if (paperId >= wxPAPER_ENV_DL && paperId <= wxPAPER_ENV_INVITE)
        return kFirstEnvelopeCode + (paperId - wxPAPER_ENV_DL);
    if (paperId >= wxPAPER_LETTER_EXTRA && paperId <= wxPAPER_PENV_10_ROTATED)
        return kFirstExtraCode + (paperId - wxPAPER_LETTER_EXTRA);
    return 0;
}

bool NcHasCurrentPrinter() {
    return Current().chosen;
}
// Returns the shared object itself. Writing through the reference does not mark a printer as
// chosen; NcSetCurrentPrintData does that.
wxPrintData& NcCurrentPrintData() {
    return Current().data;
}
void NcSetCurrentPrintData(const wxPrintData& data) {
    Current().data = data;
    Current().chosen = true;
}
// Assigns over the same static object, so references handed out earlier stay valid but now see
// default data.
void NcResetCurrentPrinter() {
    Current() = CurrentPrinter();
}

// Built on the first call and then shared, so changes made through the reference last until the
// program ends.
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
    // An object that is not owned must outlive this one.
    if (owned) m_owned.reset(&dc);
}

// Relies on m_pDC being declared before m_owned: members are initialised in that order, so the
// pointer is read before the move empties `dc`. The font is fetched in the body through m_pDC for
// the same reason. `dc` must not be null.
CNcPrintDCWx::CNcPrintDCWx(std::unique_ptr<wxDC> dc) : m_pDC(dc.get()), m_owned(std::move(dc)) {
    m_deviceFont = m_pDC->GetFont();
}

CNcPrintDCWx::~CNcPrintDCWx() {
    // Ends a document left open while the device still exists; m_owned deletes it only after this
    // body.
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

// A null font, one of another type or one that is not valid selects the font the device had at
// construction.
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
    // Centre wins when both flags are set. In a rectangle from 100 to 300, text 60 wide starts at
    // 170 centred and at 240 right-aligned. Text wider than the rectangle starts left of it, and
    // the clipping cuts it off.
    if (flags & kCenter)
        x = rect.left + (rect.right - rect.left - extent.x) / 2;
    else if (flags & kRight)
        x = rect.right - extent.x;
    // A wxRect made from two points includes both corners, while the right and bottom edges here
    // lie outside the box, hence the -1. The clipping ends with the scope, so later text is not
    // cut.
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
    // Cleared first so that the destructor does not end the same document again.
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
    // The second argument limits the list to fixed-width faces.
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
    // The height is in pixels of the layout's device; width 0 leaves the width to the toolkit.
    // Validity is checked again because setting the size can change the underlying font.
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
    // The job device prints whatever pages were recorded, so the dialog offers no selection or
    // page range.
    data.SetAllPages(true);
    data.EnableSelection(false);
    data.EnablePageNumbers(false);
    data.EnablePrintToFile(false);
    data.EnableHelp(false);
    wxPrintDialog dialog(m_pOwner, &data);
    // Cancelling returns null and leaves the current printer unchanged.
    if (dialog.ShowModal() != wxID_OK) return nullptr;
    const wxPrintData chosen = dialog.GetPrintDialogData().GetPrintData();
    NcSetCurrentPrintData(chosen);
    return NcPrintJobDevice(chosen, m_pOwner);
}

bool CNcPrintHostWx::GetDefaultPrinter(NcPrinterInfo& printer) {
    // The toolkit's default print data names the system's default printer; a paper it leaves open
    // is the stored default, A4.
    wxPrintData data;
    if (!data.IsOk()) return false;
    // A4 is set only when there is neither a paper id nor a usable size; a custom size is kept and
    // reported as code 0.
    if (data.GetPaperId() == wxPAPER_NONE && (data.GetPaperSize().x <= 0 || data.GetPaperSize().y <= 0))
        data.SetPaperId(wxPAPER_A4);
    printer = InfoOf(data);
    return true;
}

void CNcPrintHostWx::SetCurrentPrinter(const NcPrinterInfo& printer) {
    // Starts from the current data so that settings the caller does not pass, such as quality, are
    // kept. A paper code without a match, including 0, leaves the paper as it is.
    wxPrintData data = NcCurrentPrintData();
    data.SetPrinterName(wxString(printer.deviceName));
    if (printer.hasOrientation) data.SetOrientation(printer.orientation == 2 ? wxLANDSCAPE : wxPORTRAIT);
    if (printer.hasPaperSize)
        if (const int id = NcPaperIdFromCode(printer.paperSize))
            data.SetPaperId(static_cast<wxPaperSize>(id));
    NcSetCurrentPrintData(data);
}

std::unique_ptr<INcPrintDC> CNcPrintHostWx::CreateCurrentPrinterDC() {
    if (!NcCurrentPrintData().IsOk()) return nullptr;
    return NcPrinterMetricsDevice(NcCurrentPrintData());
}

int CNcPrintHostWx::RunPageSetup(NcPageSetupData& page) {
    wxPageSetupDialogData data(NcCurrentPrintData());
    // Margins arrive in hundredths of a millimetre and the dialog takes whole ones, so 1550
    // becomes 15 and comes back as 1500 after OK. Cancel leaves `page` untouched.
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
    // Written back only after OK, so a cancelled dialog leaves the caller's values alone.
    values = dialog.GetValues();
    return kNcPrintIdOk;
}

EnvValues& CNcPrintHostWx::StoredSettings() {
    EnvValues* values = GetSettingsPageEnv().envFile.values;
    return values ? *values : NcPrintFallbackSettings();
}

void CNcPrintHostWx::SaveStoredSettings() {
    SettingsPageEnv& env = GetSettingsPageEnv();
    // Without registered values StoredSettings hands out the fallback, which is not written to a
    // file.
    if (!env.envFile.values) return;
    CEnvFile file(env.envFile);
    file.SaveNcPrint(env.uiLanguage);
}

} // namespace QXNCPRINT
