/*
 * Shows a report in a list whose cells are fetched on demand from a model, and prints it or saves
 * it to files. Opening the model comes first, because the sheet names, columns, row count and
 * button states are all read from it. The dialog is also the view the model and the print routine
 * call back for messages, questions and file choice. Printing goes through a small adapter over
 * the printer's device context, and the model is closed once, after the modal run or at
 * destruction.
 */
#include "simstudio/analysis/wx/ReportDialog.h"

#include "simstudio/analysis/ReportPrint.h"
#include "simstudio/uikit/wx/QxFileDialog.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/msgdlg.h>
#include <wx/printdlg.h>
#include <wx/sizer.h>

#include <memory>

namespace {

// The lowest byte is red and the third is blue: 0xC08040 gives red 64, green 128, blue 192.
wxColour FromColorRef(std::uint32_t c) {
    return wxColour(static_cast<unsigned char>(c & 0xFF), static_cast<unsigned char>((c >> 8) & 0xFF),
                    static_cast<unsigned char>((c >> 16) & 0xFF));
}

wxString AppName() {
    return wxTheApp ? wxTheApp->GetAppDisplayName() : wxString();
}

// The printer's device context as the printout draws on it.
class DcReportSurface : public ReportPrintSurface {
public:
    // Only a reference is kept, so the device context must outlive this surface.
    explicit DcReportSurface(wxDC& dc) : m_dc(dc) {}
    bool StartDoc(const std::wstring& name) override { return m_dc.StartDoc(wxString(name)); }
    bool StartPage() override {
        m_dc.StartPage();
        // wxDC::StartPage returns nothing, so the state of the context stands in for the result;
        // EndPage does the same.
        return m_dc.IsOk();
    }
    bool EndPage() override {
        m_dc.EndPage();
        return m_dc.IsOk();
    }
    void EndDoc() override { m_dc.EndDoc(); }
    // The toolkit has no abort: the document ends with the pages printed so far.
    void AbortDoc() override { m_dc.EndDoc(); }
    void SetColours(std::uint32_t back, std::uint32_t text) override {
        m_dc.SetTextBackground(FromColorRef(back));
        m_dc.SetTextForeground(FromColorRef(text));
    }
    void DrawText(const ReportRect& r, const std::wstring& text, ReportAlign align) override {
        // ReportRect excludes its right and bottom edges, while wxRect built from two points
        // includes both corners. Left 10 and right 110 thus cover pixels 10 to 109, a width of
        // 100.
        const wxRect rect(wxPoint(r.left, r.top), wxPoint(r.right - 1, r.bottom - 1));
        // Every alignment other than kRight is drawn centred.
        const int horizontal = align == ReportAlign::kRight ? wxALIGN_RIGHT : wxALIGN_CENTRE_HORIZONTAL;
        // Clipping keeps long text out of the neighbouring cell. It must be removed afterwards,
        // since a new region is intersected with the current one and the next cell would come out
        // empty.
        m_dc.SetClippingRegion(rect);
        m_dc.DrawLabel(wxString(text), rect, horizontal | wxALIGN_CENTRE_VERTICAL);
        m_dc.DestroyClippingRegion();
    }
    void Frame(const ReportRect& r, ReportPen pen) override {
        m_dc.SetPen(pen == ReportPen::kGrey ? wxPen(wxColour(100, 100, 100), 1) : wxPen(*wxBLACK, 2));
        // Without the transparent brush the rectangle would be filled and cover what is already
        // drawn inside it.
        m_dc.SetBrush(*wxTRANSPARENT_BRUSH);
        m_dc.DrawRectangle(r.left, r.top, r.right - r.left, r.bottom - r.top);
    }

private:
    wxDC& m_dc;
};

} // namespace

// env.kernel is dereferenced in the initialiser list, so it must be set before the dialog is
// constructed.
CReport::CReport(wxWindow* parent, long kind, const ReportDialogEnv& env)
    : CQxDialog(kTemplateId, parent), m_env(env), m_model(*env.kernel, *this, kind, env.customLayout) {
    Create(kTemplateId, parent, wxString(ReportString(ReportCaptionId(kind))));
    SetWindowStyleFlag(GetWindowStyleFlag() | wxRESIZE_BORDER);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_pSheet = new wxChoice(this, kSheetId);
    sizer->Add(m_pSheet, 0, wxLEFT | wxRIGHT | wxTOP, 6);
    m_pList = new CQxListCtrlEx(this, kListId, wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES | wxBORDER_SUNKEN);
    m_pList->SetMinSize(wxSize(560, 300));
    sizer->Add(m_pList, 1, wxEXPAND | wxALL, 6);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_pPrint = new wxButton(this, kPrintId, wxString(ReportString(kPrintId)));
    m_pCsv = new wxButton(this, kCsvId, wxString(ReportString(kCsvId)));
    m_pOptim = new wxButton(this, kOptimId, wxString(ReportString(kOptimId)));
    buttons->Add(m_pPrint, 0, wxRIGHT, 6);
    buttons->Add(m_pCsv, 0, wxRIGHT, 6);
    buttons->Add(m_pOptim, 0, wxRIGHT, 6);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK), 0);
    sizer->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 6);
    SetSizerAndFit(sizer);
    // The initial size is the smallest the dialog can be made.
    SetMinSize(GetSize());

    Bind(wxEVT_LISTEX_GETCELLINFO, &CReport::OnCellRequest, this);
    m_pSheet->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnSelchangeSheet(); });
    m_pPrint->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnPrint(); });
    m_pCsv->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSaveCsv(); });
    m_pOptim->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSaveOptimizedToolFile(); });
}

CReport::~CReport() {
    // Closes the model for a dialog that never went through DoModal; after DoModal this call does
    // nothing.
    PostNcDestroy();
    // The list asks this dialog for cells while it goes: it must go first.
    delete m_pList;
    m_pList = nullptr;
}

int CReport::DoModal() {
    OnInitDialog();
    const int result = ShowModal();
    PostNcDestroy();
    return result;
}

bool CReport::OnInitDialog() {
    m_model.Open();
    m_pSheet->Clear();
    if (m_model.ShowsSheetChoice()) {
        for (const std::wstring& name : m_model.SheetNames())
            m_pSheet->Append(wxString(name));
        // SetSelection sends no choice event, so OnSelchangeSheet does not run here and the rows
        // come from the sheet the model has open.
        if (m_pSheet->GetCount() > 0) m_pSheet->SetSelection(0);
    } else {
        m_pSheet->Hide();
    }
    // Clearing the columns first keeps a repeated initialisation from appending them twice.
    m_pList->DeleteAllColumns();
    for (std::size_t i = 0; i < m_model.ColumnCount(); ++i)
        m_pList->AppendColumn(wxString(m_model.Headings()[i]), wxLIST_FORMAT_LEFT,
                              static_cast<int>(m_model.Widths()[i]));
    // The list gets only a row count; texts and colours follow through OnCellRequest when it asks
    // for a cell.
    m_pList->SetItemCount(m_model.ShownRowCount());
    UpdateButtons();
    Layout();
    return true;
}

void CReport::UpdateButtons() {
    m_pPrint->Enable(m_model.CanPrint());
    m_pCsv->Enable(m_model.CanSaveCsv());
    // State -1 hides the button altogether; for any other state it is visible and enabled
    // separately.
    m_pOptim->Show(m_model.OptimisedButtonState() != -1);
    m_pOptim->Enable(m_model.OptimisedButtonEnabled());
}

void CReport::OnSelchangeSheet() {
    m_model.SelectSheet(m_pSheet->GetSelection());
    m_pList->SetItemCount(m_model.ShownRowCount());
    // Two sheets can have the same number of rows, so the repaint is requested even if the count
    // has not changed.
    m_pList->Refresh();
}

void CReport::OnCellRequest(CQxListCellEvent& event) {
    LISTEXCELLINFO* info = event.GetCellInfo();
    if (event.GetList() != m_pList || info == nullptr) return;
    const ReportCellLook look = m_model.CellLook(info->nRow, static_cast<std::size_t>(info->nColumn));
    info->strText = look.text;
    info->nAlign = look.alignRight ? 2 : 0;
    // A colour the model leaves unset keeps the value already in the cell info.
    if (look.back) info->clrBack = *look.back;
    if (look.textColour) info->clrText = *look.textColour;
}

void CReport::OnPrint() {
    wxPrintDialogData data;
    // Page ranges and selection are switched off because the print call below receives no such
    // choice from the dialog.
    data.EnablePageNumbers(false);
    data.EnableSelection(false);
    data.EnablePrintToFile(false);
    data.EnableHelp(false);
    wxPrintDialog dialog(this, &data);
    if (dialog.ShowModal() != wxID_OK) return;
    // The caller owns the context returned by GetPrintDC, so the unique_ptr releases it on each
    // way out.
    std::unique_ptr<wxDC> dc(dialog.GetPrintDC());
    if (!dc || !dc->IsOk()) return;

    ReportDeviceMetrics metrics;
    const wxSize ppi = dc->GetPPI();
    const wxSize mm = dc->GetSizeMM();
    metrics.logPixelsX = ppi.x;
    metrics.logPixelsY = ppi.y;
    metrics.horzSizeMm = mm.x;
    metrics.vertSizeMm = mm.y;
    wxClientDC screen(m_pList);
    const wxSize screenPpi = screen.GetPPI();

    const wxFont listFont = m_pList->GetFont();
    if (listFont.IsOk()) {
        wxFont printed = listFont;
        const int height = listFont.GetPixelSize().y;
        // The list font is measured in screen pixels. At 600 dpi a font made for 96 dpi would
        // print at about a sixth of its size, so the height is scaled using both resolutions.
        // Width 0 lets the toolkit choose the matching width.
        if (height > 0) printed.SetPixelSize(wxSize(0, ScaleReportFontHeight(height, ppi.y, screenPpi.y)));
        dc->SetFont(printed);
    }
    std::vector<long> widths;
    // Widths are read from the list as it stands, so they are screen pixels, like the row height
    // below; the screen resolution is handed to PrintReport along with them.
    for (int c = 0; c < m_pList->GetColumnCount(); ++c)
        widths.push_back(m_pList->GetColumnWidth(c));
    wxRect row;
    int rowHeight = 0;
    // An empty list has no row to measure, so the character height plus 4 is used: 16 gives 20.
    if (m_pList->GetItemCount() > 0 && m_pList->GetItemRect(0, row))
        rowHeight = row.height;
    else
        rowHeight = m_pList->GetCharHeight() + 4;

    DcReportSurface surface(*dc);
    PrintReport(m_model, *m_env.kernel, *this, surface, metrics, screenPpi.x, screenPpi.y, widths, rowHeight,
                m_env.numberFormat);
    // Printing walked the sheets: the shown one comes back with its rows.
    m_pList->SetItemCount(m_model.ShownRowCount());
    m_pList->Refresh();
}

void CReport::PostNcDestroy() {
    // Reached from both DoModal and the destructor; the flag makes sure the model is closed only
    // once.
    if (m_ended) return;
    m_ended = true;
    m_model.Close();
}

void CReport::ShowMessageDialog() {
    if (m_env.showMessages) m_env.showMessages();
}

std::optional<std::wstring> CReport::ChooseSaveFile(int fileKind, const std::wstring& name) {
    CQxFileDialog dialog(false, this, fileKind, 0, false, -1, true);
    if (!name.empty()) dialog.m_strStartPath = name;
    // Cancelling and an empty path list both return nullopt, and SetKernelPathName is called only
    // for an accepted choice.
    if (dialog.DoModal() != wxID_OK || dialog.m_aPaths.empty()) return std::nullopt;
    dialog.SetKernelPathName();
    return dialog.m_aPaths.front();
}

bool CReport::AskYesNo(const std::wstring& text) {
    return wxMessageBox(wxString(text), AppName(), wxYES_NO | wxICON_QUESTION, this) == wxYES;
}

void CReport::Warn(const std::wstring& text) {
    wxMessageBox(wxString(text), AppName(), wxOK | wxICON_WARNING, this);
}

void CReport::Inform(const std::wstring& text) {
    wxMessageBox(wxString(text), AppName(), wxOK | wxICON_INFORMATION, this);
}

bool CReport::OpenFileInViewer(const std::wstring& path) {
    // Without a viewer callback the result is false, the same as when the callback itself returns
    // false.
    return m_env.openFileInViewer && m_env.openFileInViewer(path);
}
