/*
 * Builds two settings pages and carries their controls' values to and from stored settings. The
 * library page reads the mode and path from the shared page environment, lets its two radio
 * buttons decide which row of controls is enabled, and at OK writes the result back and saves it
 * through CEnvFile. The log page works on one word instead: it is loaded from a pack, shown as
 * check boxes, updated at OK and then handed back through StoreToPack. The word therefore has to
 * be loaded before the page is built, and stored after OK.
 */
#include "simstudio/settings/wx/LibrarySetting.h"

#include "platform/Utf16.h"
#include "nckernel/GuiPackParams.h"
#include "simstudio/settings/EnvFile.h"
#include "simstudio/settings/EnvValues.h"
#include "simstudio/settings/wx/SettingsPageEnv.h"
#include "simstudio/uikit/wx/QxControls.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

namespace {

// The two mode numbers serve both as control ids and as the string numbers of the radio button
// labels.
constexpr int kIdFolderMode = 2428;
constexpr int kIdFileMode = 2429;
constexpr int kIdFolderLabel = 2430;
constexpr int kIdFolder = 2431;
constexpr int kIdFile = 2432;
constexpr int kIdChooseFolder = 2433;
constexpr int kIdChooseFile = 2434;
constexpr int kIdNewFile = 2435;
// Longest path accepted at OK, counted in UTF-16 units and not in wchar_t: 259 units are stored,
// 260 are not.
constexpr std::size_t kPathChars = 259;

// Ties a check box to its bit in the log word; the id is also the string number of its label.
struct LogBox {
    int id;
    uint32_t bit;
};
constexpr LogBox kLogBoxes[] = {{1137, 0x1}, {1138, 0x2}, {1139, 0x4}};

// The cast is unchecked, so the id must be that of a path edit and the page must already be built.
CQxFilePathEdit* PathEdit(wxWindow* page, int id) {
    return static_cast<CQxFilePathEdit*>(page->FindWindow(id));
}

wxString LibraryWildcard() {
    return "Work and jig libraries (*.wjl)|*.wjl|" + wxString(wxFileSelectorDefaultWildcardStr);
}

// The empty test comes first because back() on an empty string is undefined.
bool EndsWithSeparator(const std::wstring& path) {
    return !path.empty() && (path.back() == L'/' || path.back() == L'\\');
}

} // namespace

// ---- library

CLibrarySetting::CLibrarySetting() : CQxPropertyPage(kTemplateId, SettingsString(20139)) {}

void CLibrarySetting::OnInitPage() {
    const SettingsPageEnv& env = GetSettingsPageEnv();
    const EnvValues* values = env.envFile.values;
    auto* group = new wxStaticBoxSizer(new wxStaticBox(this, 2427, SettingsString(1274)), wxVERTICAL);
    wxWindow* box = group->GetStaticBox();
    auto* folderMode = new wxRadioButton(box, kIdFolderMode, SettingsString(kIdFolderMode), wxDefaultPosition,
                                         wxDefaultSize, wxRB_GROUP);
    group->Add(folderMode);
    auto* folderRow = new wxBoxSizer(wxHORIZONTAL);
    folderRow->Add(new wxStaticText(box, kIdFolderLabel, SettingsString(20633)), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    folderRow->Add(new CQxFilePathEdit(box, kIdFolder), 1);
    folderRow->Add(new wxButton(box, kIdChooseFolder, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT), 0, wxLEFT, 3);
    group->Add(folderRow, 0, wxEXPAND | wxLEFT, 15);
    auto* fileMode = new wxRadioButton(box, kIdFileMode, SettingsString(kIdFileMode));
    group->Add(fileMode, 0, wxTOP, 5);
    auto* fileRow = new wxBoxSizer(wxHORIZONTAL);
    fileRow->Add(new CQxFilePathEdit(box, kIdFile), 1);
    fileRow->Add(new wxButton(box, kIdChooseFile, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT), 0, wxLEFT, 3);
    fileRow->Add(new wxButton(box, kIdNewFile, "+", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT), 0, wxLEFT, 3);
    group->Add(fileRow, 0, wxEXPAND | wxLEFT, 15);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(group, 0, wxEXPAND | wxALL, 5);
    SetSizer(top);

    // Without loaded values the page starts in folder mode with an empty path.
    const bool folder = !values || values->WrkJigLIBMch != 0;
    const std::wstring path = values ? values->WrkJigLIBPath : std::wstring();
    (folder ? folderMode : fileMode)->SetValue(true);
    // An empty stored folder stands for the data folder, which is shown in full; OnOK turns it
    // back into an empty path. In file mode the data folder is shown as well, so a switch to
    // folder mode has a starting value.
    const std::wstring shownFolder = folder && !path.empty() ? path : env.envFile.dataFolder;
    PathEdit(this, kIdFolder)->ChangeValue(shownFolder);
    PathEdit(this, kIdFolder)->SetInsertionPointEnd();
    if (!folder) {
        PathEdit(this, kIdFile)->ChangeValue(path);
        PathEdit(this, kIdFile)->SetInsertionPointEnd();
    }
    // SetValue on a radio button sends no event, so the first enabling has to be done by hand,
    // after all the controls exist.
    OnMode();
    folderMode->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnMode(); });
    fileMode->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnMode(); });
    FindWindow(kIdChooseFolder)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnChooseFolder(); });
    FindWindow(kIdChooseFile)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnChooseFile(true); });
    FindWindow(kIdNewFile)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnChooseFile(false); });
    Layout();
}

void CLibrarySetting::OnMode() {
    const bool folder = IsControlChecked(this, kIdFolderMode);
    for (int id : {kIdFolder, kIdChooseFolder, kIdFolderLabel})
        FindWindow(id)->Enable(folder);
    for (int id : {kIdFile, kIdChooseFile, kIdNewFile})
        FindWindow(id)->Enable(!folder);
}

void CLibrarySetting::OnChooseFolder() {
    wxDirDialog dialog(this, SettingsString(40089), PathEdit(this, kIdFolder)->GetValue());
    if (dialog.ShowModal() == wxID_OK) PathEdit(this, kIdFolder)->SetPathText(dialog.GetPath());
}

// Picks an existing library to open, or a name for a new one, where the dialog starts blank and
// asks before an overwrite. Only the path is put into the edit; no file is made here.
void CLibrarySetting::OnChooseFile(bool existing) {
    const wxString start = existing ? PathEdit(this, kIdFile)->GetValue() : wxString();
    wxFileDialog dialog(this, wxFileSelectorPromptStr, wxString(), start, LibraryWildcard(),
                        existing ? (wxFD_OPEN | wxFD_FILE_MUST_EXIST) : (wxFD_SAVE | wxFD_OVERWRITE_PROMPT));
    if (dialog.ShowModal() == wxID_OK) PathEdit(this, kIdFile)->SetPathText(dialog.GetPath());
}

void CLibrarySetting::OnOK() {
    SettingsPageEnv& env = GetSettingsPageEnv();
    // OK can reach a page that was never built; it then has no controls to read, and the settings
    // stay as they are.
    if (FindWindow(kIdFolderMode) && env.envFile.values) {
        EnvValues& v = *env.envFile.values;
        int32_t mode = 0;
        std::wstring path;
        if (IsControlChecked(this, kIdFolderMode)) {
            mode = 1;
            path = PathEdit(this, kIdFolder)->GetValue().ToStdWstring();
            // The separator is added before the comparison below, which is by exact text: with a
            // data folder of "/home/u/data/", the entry "/home/u/data" becomes equal to it and is
            // stored as empty.
            if (!EndsWithSeparator(path)) path += L'/';
            // The per-user data folder is the default: it is kept as an empty path.
            if (path == env.envFile.dataFolder) path.clear();
        } else {
            path = PathEdit(this, kIdFile)->GetValue().ToStdWstring();
        }
        // Cut, the path would name another folder or library file: the former location stays.
        if (platform::Utf16Length(path) <= kPathChars) {
            // Mode and path change together, since the mode decides whether the path is read as a
            // folder or a file.
            v.WrkJigLIBMch = mode;
            v.WrkJigLIBPath = path;
        }
        CEnvFile file(env.envFile);
        file.SaveLibrary();
    }
    CQxPropertyPage::OnOK();
}

// ---- log

CLogSetting::CLogSetting() : CQxPropertyPage(kTemplateId, SettingsString(751)) {}

void CLogSetting::LoadFromPack(const tagGUIPackParams& pack) {
    // The pack slot is signed and the word unsigned; the casts here and in StoreToPack keep the
    // bit pattern.
    m_logWord = static_cast<uint32_t>(PackIntSlot(pack, 0));
}

void CLogSetting::StoreToPack(tagGUIPackParams& pack) {
    PackIntSlot(pack, 0) = static_cast<int32_t>(m_logWord);
}

void CLogSetting::OnInitPage() {
    auto* group = new wxStaticBoxSizer(new wxStaticBox(this, 2280, SettingsString(751)), wxVERTICAL);
    for (const LogBox& box : kLogBoxes) {
        auto* check = new wxCheckBox(group->GetStaticBox(), box.id, SettingsString(box.id));
        check->SetValue((m_logWord & box.bit) != 0);
        group->Add(check, 0, wxTOP, 3);
    }
    auto* footnote = new wxStaticText(this, 2291, wxString());
    footnote->Hide();
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(group, 0, wxEXPAND | wxALL, 5);
    top->Add(footnote);
    SetSizer(top);
    Layout();
}

void CLogSetting::OnOK() {
    // Without the first box the page was never built and the word stays as loaded. Otherwise only
    // the three listed bits change: from 0x13, with just the second box ticked, the result is
    // 0x12, so bit 0x10 survives.
    if (FindWindow(1137))
        for (const LogBox& box : kLogBoxes)
            m_logWord = IsControlChecked(this, box.id) ? (m_logWord | box.bit) : (m_logWord & ~box.bit);
    CQxPropertyPage::OnOK();
}
