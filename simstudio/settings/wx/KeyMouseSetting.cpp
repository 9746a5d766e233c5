/*
 * Hosts the view-operation and shortcut tabs and carries their bindings to and from settings-file
 * objects. OnOK and ExportTo let each tab store into such an object before it is written, the
 * first for the application's settings, the second for a chosen file. ImportFrom goes the other
 * way: it loads a file object and hands it to the tabs, without saving the settings itself. The
 * tabs exist only after OnInitPage.
 */
#include "simstudio/settings/wx/KeyMouseSetting.h"

#include "common/QxXML.h"
#include "simstudio/settings/EnvFile.h"
#include "simstudio/settings/wx/SettingsPageEnv.h"
#include "simstudio/uikit/wx/QxFileDialog.h"
#include "simstudio/uikit/wx/QxImageList.h"

#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/sizer.h>

namespace {

enum : int { kIdTabs = 2074, kIdExport = 2289, kIdImport = 2290 };
constexpr int kKeyMouseFileKind = 29;
const wchar_t kKeyMouseRoot[] = L"KeyMouse";

// The text of a string id, or `fallback` when the table has none.
wxString TabCaption(int id, const char* fallback) {
    const std::wstring text = ViewOpeString(id);
    return text.empty() ? wxString(fallback) : wxString(text);
}

// The picture is optional: with no strip, too few images or a bad icon the button keeps its text
// alone.
wxButton* FileButton(wxWindow* parent, int id, const CQxImageList* strip, int image) {
    auto* button = new wxButton(parent, id, SettingsString(id));
    if (strip && image < strip->GetImageCount()) {
        const wxIcon icon = strip->ExtractImage(0, image);
        if (icon.IsOk()) button->SetBitmap(icon);
    }
    return button;
}

// A settings-file object over a key-and-mouse file.
std::shared_ptr<CEnvFile> KeyMouseFile(const std::wstring& path) {
    // Starts from the page environment as OnOK does, then redirects the root name and path. Both
    // must be set before the object loads or saves.
    auto file = std::make_shared<CEnvFile>(GetSettingsPageEnv().envFile);
    file->m_rootName = kKeyMouseRoot;
    file->m_path = path;
    return file;
}

} // namespace

CKeyMouseSetting::CKeyMouseSetting() : CQxPropertyPage(kTemplateId, SettingsString(827)) {}

CKeyMouseSetting::~CKeyMouseSetting() = default;

// Until Create succeeds no window owns the tab, so it is deleted here on failure. Null then tells
// OnInitPage to leave the tab out.
CViewOpeSetting* CKeyMouseSetting::MakeViewOpeTab() {
    auto* tab = new CViewOpeSetting;
    if (!tab->Create(m_pTabs, wxID_ANY)) {
        delete tab;
        return nullptr;
    }
    tab->OnInitPage();
    return tab;
}

// Same ownership rule as MakeViewOpeTab, but this tab is filled through OnInitDialog.
CShortcutSetting* CKeyMouseSetting::MakeShortcutTab() {
    auto* tab = new CShortcutSetting;
    if (!tab->Create(m_pTabs, wxID_ANY)) {
        delete tab;
        return nullptr;
    }
    tab->OnInitDialog();
    return tab;
}

void CKeyMouseSetting::OnInitPage() {
    // A second run would add another notebook and replace the tab pointers.
    if (m_bBuilt) return;
    m_bBuilt = true;
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_pTabs = new wxNotebook(this, kIdTabs);
    // The notebook owns its pages: they go with the page.
    m_pViewOpe = MakeViewOpeTab();
    if (m_pViewOpe) m_pTabs->AddPage(m_pViewOpe, TabCaption(478, "ViewOpe"));
    m_pShortcut = MakeShortcutTab();
    if (m_pShortcut) m_pTabs->AddPage(m_pShortcut, TabCaption(808, "Shortcut"));
    top->Add(m_pTabs, 1, wxEXPAND | wxALL, 4);

    // The strip may be local because each button keeps its own icon. If the resource cannot be
    // loaded, images is null and the buttons show text.
    CQxImageList strip;
    const CQxImageList* images = strip.CreateFromResource(378, 15, 0x0000FFu) ? &strip : nullptr;
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(FileButton(this, kIdExport, images, 1));
    buttons->Add(FileButton(this, kIdImport, images, 0), 0, wxLEFT, 4);
    top->Add(buttons, 0, wxALL, 4);
    SetSizer(top);
    // ChangeSelection sends no page-change events; the count is tested because both tabs may have
    // failed.
    if (m_pTabs->GetPageCount() > 0) m_pTabs->ChangeSelection(0);

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnExport(); }, kIdExport);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnImport(); }, kIdImport);
}

// Leaves out tabs that could not be created, so callers need no null tests.
std::vector<IKeyMouseTab*> CKeyMouseSetting::TabsInOrder() const {
    std::vector<IKeyMouseTab*> tabs;
    if (m_pViewOpe) tabs.push_back(m_pViewOpe);
    if (m_pShortcut) tabs.push_back(m_pShortcut);
    return tabs;
}

// The tabs fill the object first, as SaveKeyMouseBindings writes what it holds by then.
// MigrateOldFile also runs ahead of that write.
void CKeyMouseSetting::OnOK() {
    auto file = std::make_shared<CEnvFile>(GetSettingsPageEnv().envFile);
    for (IKeyMouseTab* tab : TabsInOrder())
        tab->StoreBindings(file, true);
    file->MigrateOldFile();
    file->SaveKeyMouseBindings(true);
    CQxPropertyPage::OnOK();
}

// Cancelling and an empty selection both give an empty path, which the callers take as nothing to
// do. Of several paths the first counts.
std::wstring CKeyMouseSetting::ChooseFile(bool open) {
    CQxFileDialog dialog(open, this, kKeyMouseFileKind, 0, false, -1, true);
    if (dialog.DoModal() != wxID_OK || dialog.m_aPaths.empty()) return std::wstring();
    return dialog.m_aPaths.front();
}

void CKeyMouseSetting::OnExport() {
    const std::wstring path = ChooseFile(false);
    if (!path.empty()) ExportTo(path);
}

void CKeyMouseSetting::OnImport() {
    const std::wstring path = ChooseFile(true);
    if (!path.empty()) ImportFrom(path);
}

// Exports what the tabs show now, including changes not yet confirmed with OK. The result tells
// whether the file was written, after the user has been informed.
bool CKeyMouseSetting::ExportTo(const std::wstring& path) {
    auto file = KeyMouseFile(path);
    for (IKeyMouseTab* tab : TabsInOrder())
        tab->StoreBindings(file, false);
    const bool written = file->SaveKeyMouseBindings(true);
    if (written)
        ShowSettingsInfo(this, 40081);
    else
        ShowSettingsError(this, 40082);
    return written;
}

bool CKeyMouseSetting::ImportFrom(const std::wstring& path) {
    // Only a key-and-mouse file counts: a missing file or another XML document would read as no
    // bindings at all and empty both tabs.
    bool whole = CEnvFile::FileExists(path);
    // The root element is probed only when the file exists.
    if (whole) {
        CQxXML probe;
        probe.SetRootName(kKeyMouseRoot);
        whole = probe.Load(path.c_str());
    }
    auto file = KeyMouseFile(path);
    // The bindings are read only if the probe succeeded. Any failure returns before a tab is
    // touched, so the current bindings remain.
    if (!whole || !file->LoadKeyMouseBindings()) {
        ShowSettingsError(this, 40084);
        return false;
    }
    for (IKeyMouseTab* tab : TabsInOrder())
        tab->LoadBindings(file);
    ShowSettingsInfo(this, 40083);
    return true;
}
