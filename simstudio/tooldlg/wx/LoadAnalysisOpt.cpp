/*
 * Shows and edits the kernel's settings for load-based feed optimisation: four numbers, an output
 * file and a check box for its folder. When the dialog opens, values travel from a zeroed
 * tagGUIPackParams into the string members and on to the controls; OnOK sends them back the same
 * way. UpdateData is the bridge between members and controls, so the methods that act on what the
 * user typed call it first. The file chooser is a replaceable function, so browsing can run
 * without the file dialog.
 */
#include "simstudio/tooldlg/wx/LoadAnalysisOpt.h"

#include "common/QxFilePath.h"
#include "nckernel/GuiPackParams.h"
#include "simstudio/settings/OptimCalls.h"
#include "simstudio/uikit/wx/QxControls.h"
#include "simstudio/uikit/wx/QxFileDialog.h"
#include "simstudio/uikit/wx/QxImageList.h"
#include "simstudiores/StringTable.h"
#include "platform/Utf16.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Index k ties kEdits[k], m_edits[k], m_strValues[k] and the pack's dValue[k] to one setting, so a
// new order here must be matched in the labels and in the pack.
constexpr int kEdits[] = {2031, 2032, 2036, 2037};
constexpr int kFileEdit = 2039, kInNcFolder = 2040, kBrowse = 1475;
constexpr int kNcProgramPathKind = 5, kNcFileKind = 5;
const wchar_t kProposedFile[] = L"TAPEOUT.nc";

wxString Text(int id) {
    // The view carries its own length and need not end in a zero, so the size goes along with the
    // pointer.
    const std::string_view text = simstudiores::LoadString(static_cast<std::uint32_t>(id));
    return wxString::FromUTF8(text.data(), text.size());
}

// The application's number format with trimming: tiny negatives as 0, trailing zeros removed but one
// digit kept after the point.
wxString Trimmed(double value, int decimals) {
    // With 4 decimals the limit is -0.00005: -0.00004 becomes 0 and shows as 0.0, where formatting
    // it directly would end as -0.0.
    if (value <= 0.0 && value > -0.5 * std::pow(10.0, -decimals)) value = 0.0;
    wxString text = wxString::Format("%.*f", decimals, value);
    while (text.EndsWith("0")) text.RemoveLast();
    // 1200 goes from 1200.0000 to "1200." and gets one digit back as 1200.0, while 1200.5000 stops
    // at 1200.5.
    if (text.EndsWith(".")) text += "0";
    return text;
}

// Each kernel call gets a fresh pack, so a slot the caller leaves alone goes in as zero and not as
// a leftover of an earlier call.
std::unique_ptr<tagGUIPackParams> ClearedPack() {
    auto pack = std::make_unique<tagGUIPackParams>();
    std::memset(pack.get(), 0, sizeof(tagGUIPackParams));
    return pack;
}

std::wstring PathSlot(const tagGUIPackParams& pack, int k) {
    return platform::GetUtf16(pack.szPath[k]);
}

void SetPathSlot(tagGUIPackParams& pack, int k, const std::wstring& text) {
    platform::PutUtf16(pack.szPath[k], text);
}

bool ChooseWithFileDialog(wxWindow* owner, const wxString& start, wxString& chosen) {
    CQxFileDialog dialog(false, owner, kNcFileKind, 0, false, -1, true);
    if (!start.empty()) dialog.m_strStartPath = start.ToStdWstring();
    // Cancel and an empty selection both leave chosen untouched, so BrowseFile keeps the current
    // name.
    if (dialog.DoModal() != wxID_OK || dialog.m_aPaths.empty()) return false;
    chosen = wxString(dialog.m_aPaths.front());
    return true;
}

} // namespace

CLoadAnalysisOpt::CLoadAnalysisOpt(wxWindow* parent, OptimCalls& kernel, int decimals)
    : CQxDialog(kTemplateId, parent), m_kernel(kernel), m_nDecimals(decimals), m_chooseFile(ChooseWithFileDialog) {
    Create(kTemplateId, parent, Text(583));
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, 4, 8);
    const wxString labels[] = {Text(20571) + "(mm/min)", Text(20572) + "(mm/min)", Text(2034), Text(2035)};
    const int labelIds[] = {2029, 2030, 2034, 2035};
    for (int k = 0; k < 4; ++k) {
        grid->Add(new wxStaticText(this, labelIds[k], labels[k]), 0, wxALIGN_CENTER_VERTICAL);
        m_edits[k] = new wxTextCtrl(this, kEdits[k], wxString(), wxDefaultPosition, wxSize(100, -1));
        grid->Add(m_edits[k]);
    }
    top->Add(new wxStaticText(this, 1066, Text(20234)), 0, wxALL, 4);
    top->Add(grid, 0, wxALL, 4);
    top->Add(new wxStaticText(this, 2033, Text(20254)), 0, wxALL, 4);
    auto* file = new wxBoxSizer(wxHORIZONTAL);
    file->Add(new wxStaticText(this, 2038, Text(1190)), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    m_pFile = new CQxFilePathEdit(this, kFileEdit, wxDefaultPosition, wxSize(260, -1));
    file->Add(m_pFile, 1);
    m_pBrowse = new wxButton(this, kBrowse, wxString(), wxDefaultPosition, wxSize(28, -1), wxBU_EXACTFIT);
    CQxImageList images;
    // The button shows the second image of the strip, so a strip with a single image counts as a
    // failure and falls back to the dots.
    if (images.CreateFromResource(378, 15, 0x0000FF) && images.GetImageCount() > 1)
        m_pBrowse->SetBitmap(images.GetBitmap(1));
    else
        m_pBrowse->SetLabel("...");
    file->Add(m_pBrowse, 0, wxLEFT, 2);
    top->Add(file, 0, wxEXPAND | wxALL, 4);
    m_pInNcFolder = new wxCheckBox(this, kInNcFolder, Text(2040));
    top->Add(m_pInNcFolder, 0, wxALL, 4);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_OK, "OK"), 0, wxRIGHT, 4);
    // String 2 holds another text in this program's table: the stock Cancel label serves.
    buttons->Add(new wxButton(this, wxID_CANCEL));
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 4);
    SetSizerAndFit(top);

    m_pInNcFolder->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { UpdateFileName(); });
    m_pBrowse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { BrowseFile(); });
    // OnOK ends the dialog itself; the event is not skipped, so the toolkit's own OK handling does
    // not run as well. Cancel has no handler here and stays with the toolkit.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent&) { OnInitDialog(); });
}

bool CLoadAnalysisOpt::OnInitDialog() {
    auto pack = ClearedPack();
    m_kernel.guiGetLoadOptSetting(pack.get());
    for (int k = 0; k < 4; ++k) m_strValues[k] = Trimmed(pack->dValue[k], m_nDecimals);
    const std::wstring stored = PathSlot(*pack, 0);
    // Without a stored path the pack's flag is ignored too: the proposed name starts with the box
    // ticked.
    if (stored.empty()) {
        m_strFile = kProposedFile;
        m_bInNcFolder = true;
    } else {
        m_strFile = stored;
        m_bInNcFolder = pack->bFlag[0] != 0;
    }
    m_pBrowse->Enable(!m_bInNcFolder);
    // The controls must be filled before UpdateFileName, which begins by reading them back; in the
    // other order the empty controls would overwrite the loaded values.
    UpdateData(false);
    UpdateFileName();
    return true;
}

bool CLoadAnalysisOpt::UpdateData(bool take) {
    if (take) {
        for (int k = 0; k < 4; ++k) m_strValues[k] = m_edits[k]->GetValue();
        m_strFile = m_pFile->GetValue();
        m_bInNcFolder = m_pInNcFolder->GetValue();
    } else {
        // ChangeValue sets the text without raising a text event, which SetValue would do.
        for (int k = 0; k < 4; ++k) m_edits[k]->ChangeValue(m_strValues[k]);
        m_pFile->SetPathText(m_strFile);
        m_pInNcFolder->SetValue(m_bInNcFolder);
    }
    return true;
}

// Rebuilds the file box from the check box. Ticked, only the bare file name stays and browsing is
// off. Unticked, the name is joined to the folder of the current NC program: TAPEOUT.nc with the
// program C:\jobs\part.nc becomes C:\jobs\TAPEOUT.nc.
void CLoadAnalysisOpt::UpdateFileName() {
    if (!UpdateData(true)) return;
    CQxFilePath current;
    current.SetPath(m_strFile.ToStdWstring().c_str());
    if (m_bInNcFolder) {
        m_strFile = current.GetFileName();
        m_pBrowse->Enable(false);
    } else {
        auto pack = ClearedPack();
        PackIntSlot(*pack, 0) = kNcProgramPathKind;
        PackIntSlot(*pack, 1) = 0;
        // Only a return of 0 counts as success; after a failure or an empty path the text in the
        // box stays as it was.
        const std::wstring program = m_kernel.guiGetPathName(pack.get()) == 0 ? PathSlot(*pack, 0) : std::wstring();
        if (!program.empty()) {
            CQxFilePath nc;
            nc.SetPath(program.c_str());
            // The separator the program's path uses; the kernel's own paths use backslashes.
            const wchar_t separator = program.find(L'\\') == std::wstring::npos && program.find(L'/') != std::wstring::npos
                                          ? L'/'
                                          : L'\\';
            m_strFile = wxString::Format("%s%s%s", wxString(nc.GetParentPath()), wxString(separator),
                                         wxString(current.GetFileName()));
        }
        m_pBrowse->Enable(true);
    }
    UpdateData(false);
}

void CLoadAnalysisOpt::BrowseFile() {
    // Takes the typed text first, so the chooser starts from what the box shows now.
    UpdateData(true);
    wxString chosen;
    if (m_chooseFile && m_chooseFile(this, m_strFile, chosen)) {
        m_pFile->SetPathText(chosen);
        m_strFile = chosen;
    }
}

void CLoadAnalysisOpt::OnOK() {
    if (UpdateData(true)) {
        auto pack = ClearedPack();
        for (int k = 0; k < 4; ++k) {
            const std::string text = m_strValues[k].ToStdString();
            // Text that does not start with a number gives 0, and parsing stops at the first
            // character that does not fit: "12abc" gives 12.
            pack->dValue[k] = std::strtod(text.c_str(), nullptr);
        }
        if (!m_strFile.empty()) SetPathSlot(*pack, 0, m_strFile.ToStdWstring());
        pack->bFlag[0] = m_bInNcFolder ? 1 : 0;
        m_kernel.guiSetLoadOptSetting(pack.get());
    }
    // EndModal is valid only for a dialog run with ShowModal; otherwise just the result is
    // recorded.
    if (IsModal())
        EndModal(wxID_OK);
    else
        SetReturnCode(wxID_OK);
}
