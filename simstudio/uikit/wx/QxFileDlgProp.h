// A property-grid item holding a file path with a browse button that runs the program's file dialog.
// Include only from files built with the toolkit.
#pragma once

#include <wx/propgrid/editors.h>
#include <wx/propgrid/props.h>

#include <memory>
#include <string>

class CQxFileDialog;

class CQxFileDlgProp : public wxStringProperty {
public:
    CQxFileDlgProp(const wxString& label, const wxString& path, wxWindow* owner, bool open, int kind,
                   int rememberInKernel);

    const wxPGEditor* DoGetEditorClass() const override { return wxPGEditor_TextCtrlAndButton; }
    bool OnEvent(wxPropertyGrid* grid, wxWindow* control, wxEvent& event) override;
    // Runs the file dialog; on OK the value becomes the chosen path (and the kernel remembers it when
    // asked to).
    virtual void OnClickButton();

    std::wstring m_strStartPath;
    wxWindow* m_pOwner;
    bool m_bOpen;
    int m_nKind;
    int m_bRemember;

protected:
    // The dialog the button runs.
    virtual std::unique_ptr<CQxFileDialog> MakeDialog();
};
