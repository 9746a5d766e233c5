#include "simstudio/uikit/wx/QxColDetailWnd.h"

#include "simstudio/uikit/wx/QxPreview.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

CQxColDetailWnd::CQxColDetailWnd(wxWindow* parent, IQxColDetailKernel& kernel, int decimals,
                                 Services services)
    : CQxDialog(CQxColDetail::kTemplateId, parent), m_logic(kernel, decimals),
      m_services(std::move(services)) {
    Create(CQxColDetail::kTemplateId, parent);

    auto* values = new wxFlexGridSizer(2, 6, 12);
    values->AddGrowableCol(1);
    for (const auto& [label, value] : {std::pair{CQxColDetail::kFirstLabel, CQxColDetail::kFirstValue},
                                       std::pair{CQxColDetail::kSecondLabel, CQxColDetail::kSecondValue}}) {
        values->Add(new wxStaticText(this, label, wxString()), 0, wxALIGN_CENTER_VERTICAL);
        values->Add(
            new wxStaticText(this, value, wxString(), wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT), 1,
            wxEXPAND | wxALIGN_CENTER_VERTICAL);
    }
    auto* summary = new wxStaticText(this, CQxColDetail::kSummary, wxString());
    m_pPreview = new CQxPreview(this, CQxColDetail::kPreviewId, wxDefaultPosition, wxSize(320, 240));

    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(values, 0, wxEXPAND | wxALL, 8);
    left->Add(summary, 1, wxEXPAND | wxALL, 8);
    left->Add(new wxButton(this, wxID_OK), 0, wxALIGN_RIGHT | wxALL, 8);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(left, 0, wxEXPAND);
    row->Add(m_pPreview, 1, wxEXPAND | wxALL, 8);
    SetSizerAndFit(row);

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndDialog(wxID_OK); }, wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndDialog(wxID_CANCEL); }, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { EndDialog(wxID_CANCEL); });
}

CQxColDetailWnd::~CQxColDetailWnd() {
    // A window that goes without OK or Cancel still hands its kernel view back first.
    if (m_logic.Index() >= 0 && !m_bEnded) m_logic.End(*this);
}

int CQxColDetailWnd::DoModal(long index) {
    m_bEnded = false;
    m_logic.Init(*this, index);
    Layout();
    return ShowModal();
}

void CQxColDetailWnd::EndDialog(int result) {
    if (!m_bEnded) {
        m_logic.End(*this);
        m_bEnded = true;
    }
    if (IsModal())
        EndModal(result);
    else
        SetReturnCode(result);
}

wxString CQxColDetailWnd::ControlText(int id) const {
    wxWindow* control = FindWindow(id);
    return control ? control->GetLabel() : wxString();
}

void CQxColDetailWnd::SetCaption(const std::wstring& text) {
    wxDialog::SetTitle(wxString(text));
}

void CQxColDetailWnd::SetControlText(int id, const std::wstring& text) {
    if (wxWindow* control = FindWindow(id)) control->SetLabel(wxString(text));
}

void CQxColDetailWnd::SetPreviewFlags(std::uint32_t flags) {
    m_pPreview->m_nFlags = flags;
}

int CQxColDetailWnd::InitPreview(long kind) {
    return m_pPreview->InitPreview(kind);
}

int CQxColDetailWnd::PreviewView() const {
    return m_pPreview->m_nViewIndex;
}

void CQxColDetailWnd::RunPreviewViewOperation() {
    m_pPreview->RunViewOperation(CQxPreview::FitOperation(m_pPreview->m_nKind, m_pPreview->m_nViewIndex),
                                 false);
    m_pPreview->Refresh(false);
}

void CQxColDetailWnd::StopPreviewRedraw() {
    if (!m_pPreview->IsFrozen()) m_pPreview->Freeze();
}

void CQxColDetailWnd::ShowKernelMessages() {
    if (m_services.showKernelMessages) m_services.showKernelMessages();
}

void CQxColDetailWnd::RedrawAllViews() {
    if (m_services.redrawAllViews) m_services.redrawAllViews();
}
