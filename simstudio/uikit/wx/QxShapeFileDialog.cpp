/*
 * Runs the toolkit's file dialog for shape files and ties the kernel's STEP options to the file
 * picked. DoModal registers the dialog in a static pointer while the modal loop runs; the options
 * button, built by a static creator that has no dialog at hand, goes through that pointer to
 * OnOptionsButton. That handler checks the entry and the name, asks the settings' callback for two
 * values and hands them to the kernel with the path. After the choice DoModal reads them back and
 * compares paths.
 */
#include "simstudio/uikit/wx/QxShapeFileDialog.h"

#include "simstudio/settings/KernelCalls.h"
#include "simstudiores/StringTable.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <algorithm>

namespace {

wxString ShapeText(std::uint32_t id) {
    const std::string_view text = simstudiores::LoadString(id);
    return wxString::FromUTF8(text.data(), text.size());
}

// The one shape dialog shown at a time, which its button acts on.
CQxShapeFileDialog*& ShownShapeDialog() {
    static CQxShapeFileDialog* shown = nullptr;
    return shown;
}

} // namespace

CQxShapeFileDialog::CQxShapeFileDialog(bool open, wxWindow* owner, int kind, int slot, bool multiSelect,
                                       int defaultFilter, bool noExtraControls)
    : CQxFileDialog(open, owner, kind, slot, multiSelect, defaultFilter, noExtraControls), m_nSlot(slot) {}

CQxShapeFileDialog::~CQxShapeFileDialog() {
    // The pointer is dropped only while it names this dialog, so destroying one dialog does not
    // unregister another.
    if (ShownShapeDialog() == this) ShownShapeDialog() = nullptr;
    ClearKernelStepOptions();
}

void CQxShapeFileDialog::ClearKernelStepOptions() {
    // Two zeros and an empty path overwrite what was set; without a kernel in the settings there
    // is nothing to clear.
    if (KernelCalls* kernel = GetQxFileDialogSettings().kernel) kernel->guiSetOCCSTEPParam(0, 0, std::wstring());
}

bool CQxShapeFileDialog::HasExtraControls() {
    return m_bOpen && (m_nSlot == 1 || m_nSlot == 3);
}

wxWindow* CQxShapeFileDialog::CreateOptionsButton(wxWindow* parent) {
    auto* panel = new wxPanel(parent);
    auto* button = new wxButton(panel, kOptionsButtonId, ShapeText(20001));
    button->Bind(wxEVT_BUTTON, [panel](wxCommandEvent&) {
        // The creator is given just the parent window, so the click finds the toolkit's dialog by
        // going up from the panel.
        auto* dialog = dynamic_cast<wxFileDialog*>(wxGetTopLevelParent(panel));
        CQxShapeFileDialog* shown = ShownShapeDialog();
        if (!dialog || !shown) return;
        // The toolkit names the file under the cursor with its folder; nothing when none is typed.
        shown->OnOptionsButton(dialog->GetCurrentlySelectedFilterIndex() + 1,
                               dialog->GetCurrentlySelectedFilename().ToStdWstring());
    });
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(button, 0, wxALL, 4);
    panel->SetSizerAndFit(row);
    return panel;
}

void CQxShapeFileDialog::ShowMessage(std::uint32_t id, bool error) {
    wxMessageBox(ShapeText(id), "simstudio", wxOK | (error ? wxICON_ERROR : wxICON_WARNING), m_pOwner);
}

void CQxShapeFileDialog::OnOptionsButton(int filterIndex, const std::wstring& path) {
    // The options are those of STEP files: the first entry.
    if (filterIndex != 1) {
        ShowMessage(40110, true);
        return;
    }
    const wxFileName file{wxString(path)};
    if (path.empty() || file.GetFullName().empty()) {
        ShowMessage(40021, false);
        return;
    }
    if (!file.FileExists()) {
        ShowMessage(20665, false);
        return;
    }
    const QxFileDialogSettings& settings = GetQxFileDialogSettings();
    double linear = 0, angular = 0;
    // With no callback, or one that returns false, the kernel keeps the options it had.
    if (!settings.shapeFileOptions || !settings.shapeFileOptions(m_pOwner, path, linear, angular)) return;
    if (settings.kernel) settings.kernel->guiSetOCCSTEPParam(linear, angular, path);
}

int CQxShapeFileDialog::DoModal() {
    m_bShift = false;
    const long style = m_bOpen ? wxFD_OPEN | wxFD_FILE_MUST_EXIST | (m_bMultiSelect ? wxFD_MULTIPLE : 0)
                               : wxFD_SAVE | wxFD_OVERWRITE_PROMPT;
    // The title is the second line of the string: "a\nb\nc" gives "b", and a string without a line
    // break gives an empty title.
    const wxString title = ShapeText(m_bOpen ? 57601 : 57604).AfterFirst('\n').BeforeFirst('\n');
    // No start path: the dialog opens with an empty name in the system's choice of folder.
    wxFileDialog dialog(m_pOwner, title, wxString(), wxString(), Wildcard(), style);
    // m_nFilterIndex counts from 1 and the toolkit from 0: 3 selects entry 2, and 0 or less
    // selects the first entry.
    dialog.SetFilterIndex(std::max(m_nFilterIndex - 1, 0));
    if (!m_bNoExtraControls && HasExtraControls()) dialog.SetExtraControlCreator(&CQxShapeFileDialog::CreateOptionsButton);
    // Must be set before the modal loop starts, because the button can be pressed as long as it
    // runs.
    ShownShapeDialog() = this;
    const int result = RunDialog(dialog);
    ShownShapeDialog() = nullptr;
    if (result != wxID_OK) return wxID_CANCEL;
    // Paths only: names and extensions stay empty.
    TakeChosenPaths(ConfirmedPaths(dialog));
    m_aNames.clear();
    m_aExts.clear();
    m_nFilterIndex = dialog.GetFilterIndex() + 1;
    // Options set for another file than the chosen one do not apply to it.
    if (KernelCalls* kernel = GetQxFileDialogSettings().kernel) {
        double linear = 0, angular = 0;
        std::wstring optionsPath;
        kernel->guiGetOCCSTEPParam(linear, angular, optionsPath);
        // m_bChosen is tested first, so front() is read only after a choice. With several files
        // the options stay only if they were set for the first one, and the paths must match
        // character for character.
        if (!m_bChosen || optionsPath != m_aPaths.front()) ClearKernelStepOptions();
    }
    return wxID_OK;
}
