/*
 * Moves a tool-bar layout between the settings store and an enciphered file, and builds the dialog
 * that offers this beside the command list and the tool-bar reset. Export and import both work on
 * a temporary settings tree and a temporary XML file: the host saves its bars into the tree, a
 * CQxToolBarsStore turns tree into XML or XML into tree, and CQxEnhansedCrypto stands between the
 * XML and the user's file. The page's two buttons pick a file, run the matching function and
 * report its result. The dialog takes menu commands first and shows them once Create has built the
 * window.
 */
#include "simstudio/uikit/wx/QxToolBarsCustomize.h"

#include "simstudio/uikit/QxEnhansedCrypto.h"
#include "simstudio/uikit/wx/QxFileDialog.h"
#include "simstudio/uikit/wx/QxToolBarEx.h"
#include "simstudio/uikit/wx/QxToolBarsStore.h"
#include "platform/FileSystem.h"
#include "simstudiores/StringTable.h"

#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <cstdio>
#include <filesystem>

namespace {

constexpr int kLayoutFileKind = 28;
constexpr std::uint32_t kNewMenuString = 16014;
constexpr std::uint32_t kPageCaption = 701;

// The text view comes with a length and need not end in a null, so the size is passed along.
// FromUTF8 gives an empty string when the bytes are not valid UTF-8.
wxString Text(std::uint32_t id) {
    const std::string_view text = simstudiores::LoadString(id);
    return wxString::FromUTF8(text.data(), text.size());
}

// The name is fixed, so two runs over the same data folder would share the file; that is why the
// temporaries are dropped at the start of a run as well as at its end.
wxString TempXmlPath(const IQxToolBarsLayoutHost& host) {
    wxFileName name(host.DataFolder(), kQxTempToolBarsXml);
    return name.GetFullPath();
}

// The program's paths reach wx as its wide strings (a data folder not in UTF-8 holds U+DC80..U+DCFF):
// wx's own file name conversion would give other bytes for those.
std::string Native(const wxString& path) {
    return platform::NativePath(path.ToStdWstring());
}

// With the error_code overload a missing or locked file raises no exception, which lets the
// cleanup run without checking whether there is anything to remove.
void RemoveFile(const wxString& path) {
    std::error_code error;
    std::filesystem::remove(std::filesystem::path(Native(path)), error);
}

// A missing file sets the error code and so counts as empty.
bool NonEmptyFile(const wxString& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(std::filesystem::path(Native(path)), error);
    return !error && size > 0;
}

// Must run before the host saves into the tree: bars or values left from an interrupted run would
// otherwise be collected along with the current ones.
void DropTemporaries(const IQxToolBarsLayoutHost& host) {
    DeleteSettingsTree(kQxTempToolBarsTree);
    RemoveFile(TempXmlPath(host));
}

} // namespace

int ExportToolBarLayout(IQxToolBarsLayoutHost& host, const wxString& targetPath) {
    if (targetPath.empty()) return 0;
    const wxString xml = TempXmlPath(host);
    DropTemporaries(host);
    // The host writes the live state of its bars to the temporary tree instead of the profile, so
    // an export leaves the saved layout as it was.
    host.SaveToolBarStates(kQxTempToolBarsTree);
    int result = 0;
    {
        CQxToolBarsStore store(true, kQxTempToolBarsTree);
        // The order matters: panes are found through the bars collected before them, and the XML
        // is written from both lists. A zero from one step skips the rest, but control still
        // reaches the cleanup below.
        const bool collected = store.CollectToolBarKeys() && store.CollectPaneKeys() && store.ExportToXml(xml);
        if (collected && NonEmptyFile(xml)) {
            CQxEnhansedCrypto crypto;
            // A failed run removes the target it began to write, never one it could not open.
            result = crypto.EncryptFile(Native(xml), Native(targetPath)) ? 1 : 0;
        }
    }
    DropTemporaries(host);
    return result;
}

int ImportToolBarLayout(IQxToolBarsLayoutHost& host, const wxString& sourcePath) {
    if (sourcePath.empty()) return 0;
    const wxString xml = TempXmlPath(host);
    DropTemporaries(host);
    // The present layout is saved to the profile before the import changes anything, so a failed
    // import leaves the store with the state the user had on screen.
    host.SaveWorkspaceState();
    // The current bars serve as the template for the import. ImportFromXml fills in values only
    // for bars and panes that already have a group in this tree.
    host.SaveToolBarStates(kQxTempToolBarsTree);
    int result = 0;
    CQxEnhansedCrypto crypto;
    if (crypto.DecryptFile(Native(sourcePath), Native(xml))) {
        CQxToolBarsStore store(false, kQxTempToolBarsTree);
        // Flags are cleared before the XML is read, so a bar that the file does not mention ends
        // up hidden and not floating instead of keeping its present flags. The profile is written
        // last, after the temporary tree has taken the file's values.
        if (store.CollectToolBarKeys() && store.CollectPaneKeys() && store.ResetPaneFlags() &&
            store.ImportFromXml(xml))
            result = store.CopyToProfile(host.ProfilePath());
    }
    // The window layout is reloaded only once the program's own keys hold the whole import.
    if (result) host.ReloadWorkspaceState();
    DropTemporaries(host);
    return result;
}

namespace {

// Recurses through submenus and keeps the menu's order. The id tells the kinds apart: 0 is a
// separator, -1 a submenu, anything else the command. A menu with Open (id 100), a separator and a
// submenu Recent gives the ids 100, 0, -1, with Recent's own items nested in the last entry.
void AppendItems(const wxMenu& menu, QxMenuEntry& entry) {
    for (const wxMenuItem* item : menu.GetMenuItems()) {
        if (item->IsSeparator()) {
            entry.items.push_back({0, L"", {}});
            continue;
        }
        QxMenuEntry child;
        // GetItemLabel keeps the ampersands and the accelerator text after the tab; removing them
        // is left to the command model.
        child.text = item->GetItemLabel().ToStdWstring();
        if (const wxMenu* sub = item->GetSubMenu()) {
            child.id = -1;
            AppendItems(*sub, child);
        } else {
            child.id = item->GetId();
        }
        entry.items.push_back(std::move(child));
    }
}

} // namespace

QxMenuEntry QxMenuEntryOf(const wxMenu& menu) {
    QxMenuEntry entry{-1, menu.GetTitle().ToStdWstring(), {}};
    AppendItems(menu, entry);
    return entry;
}

// The bar becomes a nameless root whose children are the top menus. Their names come from the
// bar's labels, not from each menu's own title, which may be empty.
QxMenuEntry QxMenuEntryOf(const wxMenuBar& bar) {
    QxMenuEntry entry{-1, L"", {}};
    for (std::size_t i = 0; i < bar.GetMenuCount(); ++i) {
        QxMenuEntry top{-1, bar.GetMenuLabel(i).ToStdWstring(), {}};
        AppendItems(*bar.GetMenu(i), top);
        entry.items.push_back(std::move(top));
    }
    return entry;
}

// The host is borrowed, not owned, and may be null; the buttons then do nothing. Each button's id
// is also the id of its label in the string table, so changing one changes the other.
CQxToolBarsCustomizePage::CQxToolBarsCustomizePage(wxWindow* parent, IQxToolBarsLayoutHost* host)
    : wxPanel(parent, wxID_ANY), m_host(host) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_btnExport = new wxButton(this, kIdExport, Text(kIdExport));
    m_btnImport = new wxButton(this, kIdImport, Text(kIdImport));
    sizer->Add(m_btnExport, 0, wxALL, 8);
    sizer->Add(m_btnImport, 0, wxLEFT | wxRIGHT | wxBOTTOM, 8);
    SetSizer(sizer);
    m_btnExport->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnExportLayout(); });
    m_btnImport->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnImportLayout(); });
}

// Cancel and an empty selection both give an empty string, which the callers take as a quiet end
// without a message. When several paths come back, the first one counts.
wxString CQxToolBarsCustomizePage::ChooseFile(bool open) {
    CQxFileDialog dialog(open, this, kLayoutFileKind, 0, false, -1, true);
    if (dialog.DoModal() != wxID_OK || dialog.m_aPaths.empty()) return {};
    return wxString(dialog.m_aPaths.front());
}

void CQxToolBarsCustomizePage::ShowMessage(std::uint32_t id, bool error) {
    wxMessageBox(Text(id), "simstudio", wxOK | (error ? wxICON_ERROR : wxICON_INFORMATION), this);
}

void CQxToolBarsCustomizePage::OnExportLayout() {
    if (!m_host) return;
    const wxString target = ChooseFile(false);
    if (target.empty()) return;
    const bool done = ExportToolBarLayout(*m_host, target) != 0;
    ShowMessage(done ? 40081 : 40082, !done);
}

void CQxToolBarsCustomizePage::OnImportLayout() {
    if (!m_host) return;
    const wxString source = ChooseFile(true);
    if (source.empty()) return;
    const bool done = ImportToolBarLayout(*m_host, source) != 0;
    ShowMessage(done ? 40083 : 40084, !done);
}

// No window exists yet after construction. The command model does, so menus can be added to it
// until Create fills the lists.
CQxToolBarsCustomizeDialog::CQxToolBarsCustomizeDialog(IQxToolBarsLayoutHost* host, unsigned flags,
                                                       bool setupFromMenus)
    : m_host(host), m_commands(L"All Commands", flags, setupFromMenus) {}

void CQxToolBarsCustomizeDialog::AddMenuCommands(CQxToolBarsCustomizeDialog& dialog, const wxMenu& menu, bool popup,
                                                 const wxString* category, const wxString* path) {
    // These copies must live until the call below returns, because the model receives their
    // addresses. A null category or path is passed on as null and stays distinct from an empty
    // text.
    const std::wstring categoryText = category ? category->ToStdWstring() : std::wstring();
    const std::wstring pathText = path ? path->ToStdWstring() : std::wstring();
    dialog.m_commands.AddMenuCommands(QxMenuEntryOf(menu), popup, category ? &categoryText : nullptr,
                                      path ? &pathText : nullptr);
}

CQxToolBarsCustomizePage* CQxToolBarsCustomizeDialog::MakeLayoutPage(wxWindow* parent) {
    return new CQxToolBarsCustomizePage(parent, m_host);
}

bool CQxToolBarsCustomizeDialog::Create(wxWindow* parent) {
    // The caption is the part of the string before its first full stop, or the whole string when
    // it has none.
    if (!wxDialog::Create(parent, wxID_ANY, Text(125).BeforeFirst('.'), wxDefaultPosition, wxSize(520, 420),
                          wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER))
        return false;
    // Has to come before the list is filled: ShowCategory uses the list position as an index into
    // Categories(), so both must hold the same entries in the same order.
    m_commands.RemoveUnlistedCategories(Text(kNewMenuString).ToStdWstring());

    auto* book = new wxNotebook(this, wxID_ANY);
    auto* commandsPage = new wxPanel(book);
    auto* commandsSizer = new wxBoxSizer(wxHORIZONTAL);
    m_categories = new wxListBox(commandsPage, kIdCategoryList);
    m_commandList = new wxListBox(commandsPage, kIdCommandList);
    for (const QxCommandCategory& category : m_commands.Categories())
        m_categories->Append(wxString(category.name));
    commandsSizer->Add(m_categories, 1, wxEXPAND | wxALL, 6);
    commandsSizer->Add(m_commandList, 2, wxEXPAND | wxALL, 6);
    commandsPage->SetSizer(commandsSizer);
    m_categories->Bind(wxEVT_LISTBOX, [this](wxCommandEvent& e) { ShowCategory(e.GetSelection()); });
    book->AddPage(commandsPage, "Commands");

    auto* barsPage = new wxPanel(book);
    auto* barsSizer = new wxBoxSizer(wxHORIZONTAL);
    m_toolBarList = new wxCheckListBox(barsPage, kIdToolBarList);
    // The bars are read once, here. A row in the check list is the index of its bar in m_bars, so
    // the two must stay in step, and the pointers must remain valid while the dialog is open.
    if (m_host) m_bars = m_host->ToolBars();
    for (CQxToolBarEx* bar : m_bars) {
        m_toolBarList->Append(bar->GetName());
        m_toolBarList->Check(m_toolBarList->GetCount() - 1, bar->IsVisible());
    }
    auto* reset = new wxButton(barsPage, kIdResetToolBar, "Reset");
    reset->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ResetChosenToolBar(); });
    barsSizer->Add(m_toolBarList, 1, wxEXPAND | wxALL, 6);
    barsSizer->Add(reset, 0, wxALL, 6);
    barsPage->SetSizer(barsSizer);
    book->AddPage(barsPage, "Toolbars");

    m_page = MakeLayoutPage(book);
    book->AddPage(m_page, Text(kPageCaption));

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(book, 1, wxEXPAND | wxALL, 6);
    auto* close = new wxButton(this, wxID_CLOSE);
    sizer->Add(close, 0, wxALIGN_RIGHT | wxALL, 6);
    SetSizer(sizer);
    // Close sends the close event, so this button and the title bar's box end in the same handler
    // below, where Destroy deletes the modeless dialog.
    close->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Close(); });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Destroy(); });
    if (!m_commands.Categories().empty()) {
        // SetSelection sends no event, so the first category's commands have to be shown by a
        // direct call.
        m_categories->SetSelection(0);
        ShowCategory(0);
    }
    Show();
    return true;
}

void CQxToolBarsCustomizeDialog::ShowCategory(int index) {
    if (!m_commandList) return;
    m_commandList->Clear();
    // The list is already cleared at this point, so an index out of range, such as -1 for no
    // selection, leaves it empty.
    if (index < 0 || static_cast<std::size_t>(index) >= m_commands.Categories().size()) return;
    for (const QxCommandButton& button : m_commands.Categories()[static_cast<std::size_t>(index)].buttons)
        m_commandList->Append(wxString(button.text));
}

void CQxToolBarsCustomizeDialog::ResetChosenToolBar() {
    if (!m_toolBarList) return;
    const int chosen = m_toolBarList->GetSelection();
    if (chosen < 0 || static_cast<std::size_t>(chosen) >= m_bars.size()) return;
    m_bars[static_cast<std::size_t>(chosen)]->ResetButtons();
}
