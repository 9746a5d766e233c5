#include "simstudio/uikit/wx/QxFileDlgProp.h"

#include "simstudio/uikit/wx/QxFileDialog.h"

#include <wx/propgrid/propgrid.h>

CQxFileDlgProp::CQxFileDlgProp(const wxString& label, const wxString& path, wxWindow* owner, bool open, int kind,
                               int rememberInKernel)
    : wxStringProperty(label, wxPG_LABEL, path), m_pOwner(owner), m_bOpen(open), m_nKind(kind),
      m_bRemember(rememberInKernel) {}

bool CQxFileDlgProp::OnEvent(wxPropertyGrid* grid, wxWindow* control, wxEvent& event) {
    if (event.GetEventType() == wxEVT_BUTTON) {
        OnClickButton();
        return false;
    }
    return wxStringProperty::OnEvent(grid, control, event);
}

std::unique_ptr<CQxFileDialog> CQxFileDlgProp::MakeDialog() {
    return std::make_unique<CQxFileDialog>(m_bOpen, m_pOwner, m_nKind, 0, false, -1, false);
}

void CQxFileDlgProp::OnClickButton() {
    std::unique_ptr<CQxFileDialog> dialog = MakeDialog();
    if (!dialog) return;
    if (m_strStartPath.empty())
        dialog->InitFolderFromKernel();
    else
        dialog->m_strStartPath = m_strStartPath;
    if (dialog->DoModal() != wxID_OK || dialog->m_aPaths.empty()) return;
    if (m_bRemember == 1) dialog->SetKernelPathName();
    const wxVariant value(wxString(dialog->m_aPaths.front()));
    if (wxPropertyGrid* grid = GetGrid())
        grid->ChangePropertyValue(this, value);
    else
        SetValue(value);
}
