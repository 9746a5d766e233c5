/*
 * Turns a button press in a property-grid item into a file choice. The item makes a dialog, runs
 * it and writes the first chosen path back as its value. The STEP item swaps in the shape-file
 * dialog and uses the kernel as the hand-over point for the tessellation values, which it reads
 * after the run and clears at the end.
 */
#include "simstudio/uikit/wx/QxFileDlgProp.h"

#include "simstudio/settings/KernelCalls.h"
#include "simstudio/uikit/wx/QxFileDialog.h"
#include "simstudio/uikit/wx/QxShapeFileDialog.h"

#include <wx/propgrid/propgrid.h>

wxDEFINE_EVENT(wxEVT_QX_STEPFILE_AGAIN, wxCommandEvent);

CQxFileDlgProp::CQxFileDlgProp(const wxString& label, const wxString& path, wxWindow* owner, bool open, int kind,
                               int rememberInKernel)
    : wxStringProperty(label, wxPG_LABEL, path), m_pOwner(owner), m_bOpen(open), m_nKind(kind),
      m_bRemember(rememberInKernel) {}

bool CQxFileDlgProp::OnEvent(wxPropertyGrid* grid, wxWindow* control, wxEvent& event) {
    if (event.GetEventType() == wxEVT_BUTTON) {
        OnClickButton();
        // False because TakeChoice has already set the value, so no edit is left in the control
        // for the grid to commit.
        return false;
    }
    return wxStringProperty::OnEvent(grid, control, event);
}

std::unique_ptr<CQxFileDialog> CQxFileDlgProp::MakeDialog() {
    return std::make_unique<CQxFileDialog>(m_bOpen, m_pOwner, m_nKind, 0, false, -1, false);
}

void CQxFileDlgProp::OnClickButton() {
    std::unique_ptr<CQxFileDialog> dialog = MakeDialog();
    if (dialog && RunChoice(*dialog)) TakeChoice(dialog->m_aPaths.front());
}

bool CQxFileDlgProp::RunChoice(CQxFileDialog& dialog) {
    if (m_strStartPath.empty())
        dialog.InitFolderFromKernel();
    else
        dialog.m_strStartPath = m_strStartPath;
    if (dialog.DoModal() != wxID_OK || dialog.m_aPaths.empty()) return false;
    // The test is for exactly 1; any other value, even a nonzero one, leaves the kernel's
    // remembered path alone.
    if (m_bRemember == 1) dialog.SetKernelPathName();
    return true;
}

void CQxFileDlgProp::TakeChoice(const std::wstring& path) {
    const wxVariant value{wxString(path)};
    // Outside a grid there are no handlers to tell, so the value is set directly.
    if (wxPropertyGrid* grid = GetGrid())
        grid->ChangePropertyValue(this, value);
    else
        SetValue(value);
}

std::unique_ptr<CQxFileDialog> CQxStepFileDlgProp::MakeDialog() {
    return std::make_unique<CQxShapeFileDialog>(m_bOpen, m_pOwner, m_nKind, 3, false, -1, false);
}

void CQxStepFileDlgProp::OnClickButton() {
    KernelCalls* kernel = GetQxFileDialogSettings().kernel;
    // Taken before the dialog runs, since TakeChoice overwrites the value it is compared with.
    const wxString before = GetValueAsString();
    if (std::unique_ptr<CQxFileDialog> dialog = MakeDialog(); dialog && RunChoice(*dialog)) {
        // Read while the dialog lives (it clears the kernel's options as it goes) and before the
        // grid tells of the new value, so that its handlers find the values of the chosen file.
        std::wstring optionsPath;
        if (kernel) kernel->guiGetOCCSTEPParam(m_dLinear, m_dAngular, optionsPath);
        TakeChoice(dialog->m_aPaths.front());
        if (GetValueAsString() == before && m_pOwner) {
            auto* again = new wxCommandEvent(wxEVT_QX_STEPFILE_AGAIN);
            // The queued event is handled later and carries a bare pointer, so the item must still
            // exist then.
            again->SetClientData(this);
            wxQueueEvent(m_pOwner->GetEventHandler(), again);
        }
    }
    // Reached after a cancel too, so one item's values never linger in the kernel for the next.
    if (kernel) kernel->guiSetOCCSTEPParam(0, 0, std::wstring());
}
