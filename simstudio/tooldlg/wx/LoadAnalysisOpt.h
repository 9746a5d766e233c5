// The options of the load-based feed optimisation: feed limits, pitches and the file the optimised
// program is written to. Include only from files built with the toolkit.
#pragma once

#include "simstudio/uikit/wx/QxDialog.h"

#include <array>
#include <functional>

class CQxFilePathEdit;
class OptimCalls;
class wxButton;
class wxCheckBox;
class wxTextCtrl;

class CLoadAnalysisOpt : public CQxDialog {
public:
    static constexpr int kTemplateId = 583;
    // The save-type choice of the output file: the start name in, true and the chosen path on OK.
    using FileChooser = std::function<bool(wxWindow* owner, const wxString& start, wxString& chosen)>;

    // decimals: those of the application's number format.
    CLoadAnalysisOpt(wxWindow* parent, OptimCalls& kernel, int decimals = 4);

    // Reads the kernel's settings into the controls.
    bool OnInitDialog();
    void UpdateFileName();
    void BrowseFile();
    // Hands the controls' values to the kernel; the dialog then closes.
    void OnOK();
    void SetFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }

    const wxString& OutputFile() const { return m_strFile; }

private:
    // Controls to members (take) or members to controls.
    bool UpdateData(bool take);

    OptimCalls& m_kernel;
    int m_nDecimals;
    std::array<wxString, 4> m_strValues;
    wxString m_strFile;
    bool m_bInNcFolder = false;
    std::array<wxTextCtrl*, 4> m_edits{};
    CQxFilePathEdit* m_pFile = nullptr;
    wxCheckBox* m_pInNcFolder = nullptr;
    wxButton* m_pBrowse = nullptr;
    FileChooser m_chooseFile;
};
