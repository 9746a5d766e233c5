// A property-grid item holding a file path with a browse button that runs the program's file dialog.
// Include only from files built with the toolkit.
#pragma once

#include <wx/propgrid/editors.h>
#include <wx/propgrid/props.h>

#include <memory>
#include <string>

class CQxFileDialog;

// Posted to the owner of a STEP file item when the same file was chosen again (its options may have
// changed): the item is the event's client data.
inline constexpr int WM_QX_STEPFILE_AGAIN = 6044;
wxDECLARE_EVENT(wxEVT_QX_STEPFILE_AGAIN, wxCommandEvent);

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
    // Runs the dialog from the item's start path (or the kernel's); on a choice the kernel remembers
    // it when asked to. True on a choice.
    bool RunChoice(CQxFileDialog& dialog);
    // The value becomes the chosen path, as the user's change (the grid tells its handlers).
    void TakeChoice(const std::wstring& path);
};

// The file item of STEP files: its button runs the shape-file dialog with the options button, and
// the chosen file's tessellation values (linear, angular) come with the choice; they are in place
// when the grid tells of the new value.
class CQxStepFileDlgProp : public CQxFileDlgProp {
public:
    using CQxFileDlgProp::CQxFileDlgProp;
    void OnClickButton() override;

    double m_dLinear = 0;
    double m_dAngular = 0;

protected:
    std::unique_ptr<CQxFileDialog> MakeDialog() override;
};
