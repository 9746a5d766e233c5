/*
 * Builds and runs the window over a CQxMessageDlg, which supplies the rows, the current row and
 * the answers. The constructor lays out the controls, binds the events and then selects the
 * current row. The list fetches its texts through OnCellInfo; a newly selected row goes to the
 * dialog first and comes back as detail and status text through ShowCurrent. The answer buttons,
 * Escape and the close box end the modal loop with a result code, which RunModal checks before
 * handing it back.
 */
#include "simstudio/uikit/wx/QxMessageDlgWnd.h"

#include "simstudio/uikit/wx/QxListCtrlEx.h"
#include "simstudiores/StringTable.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/imaglist.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

namespace {

wxString Text(std::uint32_t id, const char* fallback) {
    // The length is passed on because a string_view need not end in a zero byte; an empty text
    // gives way to the fallback.
    const std::string_view text = simstudiores::LoadString(id);
    return text.empty() ? wxString(fallback) : wxString::FromUTF8(text.data(), text.size());
}

// The severity icons 572 (alarm), 573 (warning) and 571 (note) as the toolkit draws them.
wxArtID IconArt(std::uint32_t resource) {
    switch (resource) {
    case 572:
        return wxART_ERROR;
    case 573:
        return wxART_WARNING;
    default:
        return wxART_INFORMATION;
    }
}

// A further button needs its id here, a row in the constructor's table and a case in OnButton;
// without the entry here its click is not bound.
constexpr int kButtonIds[] = {CQxMessageDlg::kButtonClose, CQxMessageDlg::kButtonDetail,
                              CQxMessageDlg::kButtonCancel, CQxMessageDlg::kButtonOk};

} // namespace

CQxMessageDlgWnd::CQxMessageDlgWnd(wxWindow* parent, CQxMessageDlg& dialog)
    : CQxDialog(kTemplateId, parent), m_dialog(dialog) {
    // The context-help style must be set before Create, hence the creation in two steps.
    SetExtraStyle(GetExtraStyle() | wxDIALOG_EX_CONTEXTHELP);
    wxDialog::Create(parent, wxID_ANY, Text(157, "Messages"), wxDefaultPosition, wxDefaultSize,
                     wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    if (m_dialog.IconKind() >= 0) {
        m_pIcons = std::make_unique<wxImageList>(48, 48, true);
        m_pIcons->Add(wxArtProvider::GetBitmap(IconArt(CQxMessageDlg::IconResource(m_dialog.IconKind())),
                                               wxART_MESSAGE_BOX, wxSize(48, 48)));
        m_pIcon = new wxStaticBitmap(this, kIconId, m_pIcons->GetBitmap(0));
        top->Add(m_pIcon, 0, wxALL, 6);
    }
    // The list asks this dialog for its cells: it must be the dialog's own child.
    m_pList = new CQxListCtrlEx(this, kListId, wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES | wxBORDER_SUNKEN);
    m_pList->SetBackgroundColour(*wxWHITE);
    m_pList->AppendColumn("No.", wxLIST_FORMAT_LEFT);
    m_pList->AppendColumn(Text(20440, "Description"), wxLIST_FORMAT_LEFT);
    m_pList->SetItemCount(m_dialog.RowCount());
    m_pList->SetMinSize(wxSize(480, 120));
    top->Add(m_pList, 1, wxEXPAND | wxTOP | wxRIGHT, 6);

    m_pDetail = new wxTextCtrl(this, kDetailId, wxString(), wxDefaultPosition, wxSize(-1, 60),
                               wxTE_MULTILINE | wxTE_READONLY);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    const struct {
        int id;
        std::uint32_t text;
        const char* fallback;
    } texts[] = {{CQxMessageDlg::kButtonClose, 2115, "Exit"},
                 {CQxMessageDlg::kButtonDetail, 20216, "Detail"},
                 {CQxMessageDlg::kButtonCancel, 20442, "Retry"},
                 {CQxMessageDlg::kButtonOk, 20209, "Close"}};
    for (const auto& t : texts) {
        auto* button = new wxButton(this, t.id, Text(t.text, t.fallback));
        // Hidden buttons are created too, so Button finds them by id; the sizer leaves no room for
        // them.
        button->Show(m_dialog.ShowsButton(t.id));
        // The close button keeps the left edge; the others keep to the right.
        buttons->Add(button, 0, wxALL, 4);
        if (t.id == CQxMessageDlg::kButtonClose) buttons->AddStretchSpacer();
    }

    // The toolkit refuses the framework's status-bar id (59393): the bar is known by its window.
    m_pStatus =
        new wxStatusBar(this, wxID_ANY, wxSTB_SHOW_TIPS | wxSTB_ELLIPSIZE_END | wxFULL_REPAINT_ON_RESIZE);
    m_pStatus->SetFieldsCount(1);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(top, 1, wxEXPAND);
    // The list ends 2 pixels above the detail edit.
    sizer->AddSpacer(2);
    sizer->Add(m_pDetail, 0, wxEXPAND | wxLEFT | wxRIGHT, 6);
    sizer->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT, 2);
    sizer->Add(m_pStatus, 0, wxEXPAND);
    SetSizerAndFit(sizer);
    // The dialog never gets smaller than it opened.
    SetMinSize(GetSize());

    Bind(wxEVT_LISTEX_GETCELLINFO, &CQxMessageDlgWnd::OnCellInfo, this);
    m_pList->Bind(wxEVT_LIST_ITEM_SELECTED, &CQxMessageDlgWnd::OnRowSelected, this);
    // The column widths depend on the list's width, so a resize fits them anew; Skip lets the list
    // handle the size as well.
    m_pList->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        FitColumns();
    });
    for (int id : kButtonIds)
        Bind(wxEVT_BUTTON, &CQxMessageDlgWnd::OnButton, this, id);
    Bind(wxEVT_CHAR_HOOK, &CQxMessageDlgWnd::OnCharHook, this);
    // The event is not skipped, so the toolkit's own close handling does not run and the Escape
    // answer counts.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Escape(); });

    // Done after the binding, so a selection event reaches OnRowSelected. Without a current row or
    // in text mode nothing is selected, and ShowCurrent below still fills the detail and status.
    if (m_dialog.CurrentRow() >= 0 && m_dialog.GetMode() != CQxMessageDlg::kModeText) {
        m_pList->SetItemState(m_dialog.CurrentRow(), wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                              wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    }
    ShowCurrent();
    FitColumns();
    if (wxButton* focus = Button(m_dialog.FocusButton())) focus->SetFocus();
}

// Deleting a child window takes it off its parent's child list, so the base destructor does not
// delete it again.
CQxMessageDlgWnd::~CQxMessageDlgWnd() {
    // The list asks this dialog for cells while it goes: it must go first.
    delete m_pList;
}

wxButton* CQxMessageDlgWnd::Button(int id) const {
    return dynamic_cast<wxButton*>(FindWindow(id));
}

// EndModal may be called only while the modal loop runs; otherwise the answer is just stored as
// the return code.
void CQxMessageDlgWnd::Escape() {
    if (IsModal())
        EndModal(m_dialog.EscapeResult());
    else
        SetReturnCode(m_dialog.EscapeResult());
}

void CQxMessageDlgWnd::OnCellInfo(CQxListCellEvent& event) {
    if (event.GetList() != m_pList) {
        event.Skip();
        return;
    }
    LISTEXCELLINFO& info = *event.GetCellInfo();
    info.strText = m_dialog.CellText(info.nRow, info.nColumn);
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    // Packs the colour with red in the low byte, then green, then blue: red 212, green 208 and
    // blue 200 give 0xC8D0D4.
    info.clrDisBack = static_cast<std::uint32_t>(face.Red()) |
                      (static_cast<std::uint32_t>(face.Green()) << 8) |
                      (static_cast<std::uint32_t>(face.Blue()) << 16);
}

void CQxMessageDlgWnd::OnRowSelected(wxListEvent& event) {
    m_dialog.SelectRow(event.GetIndex());
    ShowCurrent();
}

void CQxMessageDlgWnd::ShowCurrent() {
    m_pDetail->ChangeValue(wxString(m_dialog.DetailText()));
    m_pStatus->SetStatusText(wxString(m_dialog.StatusText()), 0);
}

void CQxMessageDlgWnd::OnButton(wxCommandEvent& event) {
    int result = 0;
    switch (event.GetId()) {
    case CQxMessageDlg::kButtonOk:
        result = kMessageOk;
        break;
    case CQxMessageDlg::kButtonCancel:
        result = kMessageAgain;
        break;
    case CQxMessageDlg::kButtonClose:
        result = kMessageClose;
        break;
    case CQxMessageDlg::kButtonDetail:
        // Detail is not an answer: it returns before the loop is ended, so the message window
        // stays open.
        m_dialog.ShowCollisionDetail();
        return;
    default:
        return;
    }
    if (IsModal())
        EndModal(result);
    else
        SetReturnCode(result);
}

void CQxMessageDlgWnd::OnCharHook(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_ESCAPE) {
        Escape();
        return;
    }
    event.Skip();
}

void CQxMessageDlgWnd::FitColumns() {
    if (!m_pList || m_pList->GetColumnCount() < 2) return;
    // More rows than fit on one page need a vertical scroll bar, which takes width: 10 rows on a
    // page of 6 do, 6 rows do not.
    const bool exceeds = m_pList->GetItemCount() > m_pList->GetCountPerPage();
    const auto [first, second] = CQxMessageDlg::ColumnWidths(
        m_pList->GetSize().GetWidth(), wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_pList), exceeds);
    m_pList->SetColumnWidth(0, first);
    m_pList->SetColumnWidth(1, second);
}

int CQxMessageDlgWxView::RunModal(CQxMessageDlg& dialog) {
    CQxMessageDlgWnd window(m_parent ? m_parent() : nullptr, dialog);
    if (m_pColKernel) {
        // The runner refers to the local window, so it may be called only while ShowModal runs.
        // The detail dialog takes that window as its parent and thus opens over the messages.
        dialog.SetColDetailRunner([this, &window](long index) {
            CQxColDetailWnd detail(&window, *m_pColKernel, m_nColDecimals, m_colServices);
            detail.DoModal(index);
        });
    }
    const int result = window.ShowModal();
    // The runner holds the window, which goes now.
    if (m_pColKernel) dialog.SetColDetailRunner({});
    // Any other modal result, such as a toolkit id, is replaced by the dialog's Escape answer.
    return result == kMessageOk || result == kMessageAgain || result == kMessageClose ? result
                                                                                      : dialog.EscapeResult();
}
