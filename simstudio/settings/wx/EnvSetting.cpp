/*
 * Edits a private copy of the common flags, taken in the constructor, and writes it to the
 * settings record at OK. The two lists hold no data of their own: rows live in m_beginItems and
 * m_endItems, OnListGetCell supplies them for drawing and OnListClick flips their state. The
 * remaining controls are found by id and read in OnOK, which merges everything into the flags.
 * OnInitPage has to run first, as OnOK takes a null m_beginList to mean that there is nothing to
 * collect.
 */
#include "simstudio/settings/wx/EnvSetting.h"

#include "platform/Utf16.h"
#include "simstudio/settings/EnvFile.h"
#include "simstudio/settings/EnvValues.h"
#include "simstudio/settings/wx/SettingsPageEnv.h"
#include "simstudio/uikit/wx/QxControls.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

namespace {

constexpr int kIdNotepad = 1270;
constexpr int kIdOwnEditor = 1271;
constexpr int kIdEditorPath = 1023;
constexpr int kIdBrowseEditor = 1475;
constexpr int kIdExtensions = 1022;
constexpr int kIdDataFolder = 1024;
constexpr int kIdOpenFolder = 2273;
constexpr int kIdSavePerEdition = 2054;
constexpr int kIdRelativePaths = 2338;
// All these bits share one word with 0x08 and 0x80 of the first list. Bit 0x10 and the bits above
// 0x80 are not edited here and go back as the constructor copied them.
constexpr uint32_t kBitNoUpdate = 0x01;
constexpr uint32_t kBitSavePerEdition = 0x02;
constexpr uint32_t kBitOwnEditor = 0x04;
constexpr uint32_t kBitSaveOldType = 0x20;
constexpr uint32_t kBitAbsolutePaths = 0x40;
// The extension limit counts wchar_t units, the editor limit UTF-16 units, so a character outside
// the basic plane counts as two in the latter.
constexpr std::size_t kExtensionChars = 255;
constexpr std::size_t kEditorChars = 259;
const wchar_t kNotepad[] = L"notepad.exe";

// Strips spaces only, tabs stay. For "  nc " the first hit is 2 and the last 3, so 3 - 2 + 1 = 2
// characters remain. Text of nothing but spaces returns early, which keeps npos out of the
// subtraction.
std::wstring Trimmed(const std::wstring& text) {
    const auto first = text.find_first_not_of(L' ');
    if (first == std::wstring::npos) return std::wstring();
    return text.substr(first, text.find_last_not_of(L' ') - first + 1);
}

// Text without a line break comes back whole.
wxString FirstLine(const wxString& text) {
    return text.BeforeFirst('\n');
}

} // namespace

CEnvSetting::CEnvSetting() : CQxPropertyPage(kTemplateId, SettingsString(331)) {
    // Without a settings record the flags stay 0, which shows as Notepad chosen and relative paths
    // ticked.
    if (const EnvValues* values = GetSettingsPageEnv().envFile.values) m_commonFlags = values->CommonFlags;
}

// Splits at colons, trims each piece and joins them again: "nc : tap" becomes "nc:tap", while "nc:
// * :tap" becomes empty. The star must be the entire piece, so "*.nc" is kept. Empty pieces
// survive too, so "nc::tap" is unchanged.
std::wstring CEnvSetting::NormaliseExtensions(const std::wstring& text) {
    if (text.empty()) return text;
    std::vector<std::wstring> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t colon = text.find(L':', start);
        // After a trailing colon start equals the text's length, which substr accepts and answers
        // with an empty piece.
        pieces.push_back(Trimmed(text.substr(start, colon == std::wstring::npos ? std::wstring::npos : colon - start)));
        if (colon == std::wstring::npos) break;
        start = colon + 1;
    }
    std::wstring joined;
    for (std::size_t n = 0; n < pieces.size(); ++n) {
        if (pieces[n] == L"*") return std::wstring();
        if (n > 0) joined += L':';
        joined += pieces[n];
    }
    return joined;
}

// Rebuilds both lists from m_commonFlags, so ticks not yet merged by OnOK would be lost by a later
// call.
void CEnvSetting::LoadItems() {
    auto row = [this](int stringId, uint32_t bit) {
        return QXENVSETTINGDATA{(m_commonFlags & bit) ? kTicked : 0, static_cast<int32_t>(bit),
                                SettingsString(stringId).ToStdWstring()};
    };
    m_beginItems = {row(20599, 0x08), row(1275, 0x80)};
    m_endItems = {row(20600, kBitNoUpdate), row(20627, kBitSaveOldType)};
}

// The pointer leads into this page's own vectors; null marks an id that is neither list, and the
// callers then do nothing.
std::vector<CEnvSetting::QXENVSETTINGDATA>* CEnvSetting::ItemsOf(int listId) {
    if (listId == kBeginListId) return &m_beginItems;
    if (listId == kEndListId) return &m_endItems;
    return nullptr;
}

void CEnvSetting::OnInitPage() {
    const SettingsPageEnv& env = GetSettingsPageEnv();
    const EnvValues* values = env.envFile.values;
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto caption = [this, top](int id) { top->Add(new wxStaticText(this, id, SettingsString(id)), 0, wxLEFT | wxTOP, 5); };
    const long listStyle = wxLC_NO_HEADER | wxLC_SINGLE_SEL | wxBORDER_SUNKEN;
    caption(1265);
    m_beginList = new CQxListCtrlEx(this, kBeginListId, listStyle);
    m_beginList->SetMinSize(wxSize(-1, 60));
    top->Add(m_beginList, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    caption(1266);
    m_endList = new CQxListCtrlEx(this, kEndListId, listStyle);
    m_endList->SetMinSize(wxSize(-1, 60));
    top->Add(m_endList, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    caption(1267);
    // wxRB_GROUP opens the group and the next radio button joins it, which makes the two exclude
    // each other.
    auto* notepad = new wxRadioButton(this, kIdNotepad, SettingsString(kIdNotepad), wxDefaultPosition, wxDefaultSize,
                                      wxRB_GROUP);
    auto* own = new wxRadioButton(this, kIdOwnEditor, SettingsString(kIdOwnEditor));
    top->Add(notepad, 0, wxLEFT, 10);
    auto* editorRow = new wxBoxSizer(wxHORIZONTAL);
    editorRow->Add(own, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    auto* editor = new CQxFilePathEdit(this, kIdEditorPath);
    editorRow->Add(editor, 1);
    editorRow->Add(new wxButton(this, kIdBrowseEditor, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT));
    top->Add(editorRow, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    auto* unused = new wxButton(this, 1272, SettingsString(1272));
    unused->Disable();
    top->Add(unused, 0, wxLEFT | wxTOP, 10);
    top->Add(new wxCheckBox(this, kIdSavePerEdition, SettingsString(kIdSavePerEdition) + "*"), 0, wxLEFT | wxTOP, 5);
    caption(2269);
    auto* extensions = new wxTextCtrl(this, kIdExtensions);
    top->Add(extensions, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    caption(2270);
    auto* folderRow = new wxBoxSizer(wxHORIZONTAL);
    auto* folder = new CQxFilePathEdit(this, kIdDataFolder, wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    folderRow->Add(folder, 1);
    folderRow->Add(new wxButton(this, kIdOpenFolder, SettingsString(kIdOpenFolder)), 0, wxLEFT, 5);
    top->Add(folderRow, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    caption(2272);
    top->Add(new wxStaticText(this, 1256, SettingsString(20478) + "(." + FirstLine(SettingsString(33207)) + ")"), 0,
             wxLEFT | wxTOP, 5);
    top->Add(new wxCheckBox(this, kIdRelativePaths, SettingsString(kIdRelativePaths)), 0, wxLEFT | wxTOP, 5);
    top->Add(new wxStaticText(this, 2271, "*" + SettingsString(2271)), 0, wxALL, 5);
    SetSizer(top);

    for (CQxListCtrlEx* list : {m_beginList, m_endList}) {
        list->InsertColumn(0, list == m_beginList ? "Begin" : "End", wxLIST_FORMAT_LEFT, 100);
        list->EnableCheckBoxes();
    }
    // The rows must exist before the item counts are taken from them.
    LoadItems();
    m_beginList->SetItemCount(static_cast<long>(m_beginItems.size()));
    m_endList->SetItemCount(static_cast<long>(m_endItems.size()));

    // ChangeValue is used for the texts because it sends no change event.
    if (values) extensions->ChangeValue(values->NcExt);
    ((m_commonFlags & kBitOwnEditor) ? own : notepad)->SetValue(true);
    // Setting a radio button from code raises no event, so the path field and its browse button
    // get their first enabled state here.
    OnEditorChoice();
    if (values) {
        editor->ChangeValue(values->TextEditor);
        editor->SetInsertionPointEnd();
    }
    // The box is the inverse of its bit: ticked means relative, the bit means absolute. OnOK
    // inverts it back.
    static_cast<wxCheckBox*>(FindWindow(kIdRelativePaths))->SetValue(!(m_commonFlags & kBitAbsolutePaths));
    static_cast<wxCheckBox*>(FindWindow(kIdSavePerEdition))->SetValue((m_commonFlags & kBitSavePerEdition) != 0);
    folder->ChangeValue(env.envFile.dataFolder);

    Bind(wxEVT_LISTEX_GETCELLINFO, &CEnvSetting::OnListGetCell, this);
    // The list's own check box and activation (double click, Enter) stand for a click on column 0.
    auto toggle = [this](wxListEvent& event) { OnListClick(event.GetId(), event.GetIndex(), 0); };
    for (CQxListCtrlEx* list : {m_beginList, m_endList}) {
        list->Bind(wxEVT_LIST_ITEM_CHECKED, toggle);
        list->Bind(wxEVT_LIST_ITEM_UNCHECKED, toggle);
        list->Bind(wxEVT_LIST_ITEM_ACTIVATED, toggle);
    }
    notepad->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnEditorChoice(); });
    own->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnEditorChoice(); });
    FindWindow(kIdBrowseEditor)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowseEditor(); });
    FindWindow(kIdOpenFolder)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOpenDataFolder(); });
    // The list follows the page's size: its own size event comes after the page's layout.
    m_beginList->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        // Skip lets the list's own size handling run as well.
        event.Skip();
        SizeColumns();
    });
    // The list has its real width only after the layout, so the columns are measured next.
    Layout();
    SizeColumns();
}

// Both lists stretch across the same sizer, so the first one's width serves for both. A client
// width of 200 gives a column of 196, less the scroll bar's width if the rows do not all fit.
void CEnvSetting::SizeColumns() {
    if (!m_beginList) return;
    int width = m_beginList->GetClientSize().x - 4;
    if (m_beginList->GetItemCount() > m_beginList->GetCountPerPage())
        width -= wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_beginList);
    // A negative width must not reach SetColumnWidth, where -1 and -2 ask for automatic sizing.
    if (width < 0) width = 0;
    m_beginList->SetColumnWidth(0, width);
    m_endList->SetColumnWidth(0, width);
}

// Answers a list's request for one cell. For an unknown list, another column or a row out of range
// the cell information stays as it came.
void CEnvSetting::OnListGetCell(CQxListCellEvent& event) {
    LISTEXCELLINFO* info = event.GetCellInfo();
    const std::vector<QXENVSETTINGDATA>* items = ItemsOf(event.GetList()->GetId());
    if (!info || !items || info->nColumn != 0 || info->nRow < 0 ||
        static_cast<std::size_t>(info->nRow) >= items->size())
        return;
    const QXENVSETTINGDATA& item = (*items)[static_cast<std::size_t>(info->nRow)];
    info->bCheckBox = 1;
    info->nCheckState = item.state == kTicked ? kTicked : 0;
    info->strText = item.text;
    // Saving the old project type matters only while projects are updated at closing.
    if (items == &m_endItems && item.bit == static_cast<int32_t>(kBitSaveOldType))
        for (const QXENVSETTINGDATA& other : m_endItems)
            if (other.bit == static_cast<int32_t>(kBitNoUpdate) && other.state != 0) info->bEnabled = 0;
}

// Flips the row's state in the page's data; the flags themselves change only at OK.
void CEnvSetting::OnListClick(int listId, long row, long column) {
    std::vector<QXENVSETTINGDATA>* items = ItemsOf(listId);
    if (!items || row < 0 || static_cast<std::size_t>(row) >= items->size() || column != 0) return;
    QXENVSETTINGDATA& item = (*items)[static_cast<std::size_t>(row)];
    item.state = item.state ? 0 : kTicked;
    // Rows of the first list are independent, so one cell is redrawn. In the second, the no-update
    // row decides whether another row is greyed, so the whole list is repainted.
    if (listId == kBeginListId)
        m_beginList->RedrawCell(row, 0);
    else
        m_endList->Refresh();
}

// Relies on both controls existing, so it is first called once OnInitPage has created them.
void CEnvSetting::OnEditorChoice() {
    const bool own = IsControlChecked(this, kIdOwnEditor);
    FindWindow(kIdEditorPath)->Enable(own);
    FindWindow(kIdBrowseEditor)->Enable(own);
}

void CEnvSetting::OnBrowseEditor() {
    auto* editor = static_cast<CQxFilePathEdit*>(FindWindow(kIdEditorPath));
    wxFileDialog dialog(this, wxFileSelectorPromptStr, wxString(), editor->GetValue(), wxFileSelectorDefaultWildcardStr,
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    // Cancelling leaves the typed path as it was.
    if (dialog.ShowModal() == wxID_OK) editor->SetPathText(dialog.GetPath());
}

void CEnvSetting::OnOpenDataFolder() {
    // The folder goes to the desktop's opener as one argument, never through a shell string.
    const wxString folder = static_cast<wxTextCtrl*>(FindWindow(kIdDataFolder))->GetValue();
    if (!folder.empty()) wxLaunchDefaultApplication(folder);
}

void CEnvSetting::OnOK() {
    // A page that was not built has no controls to read and goes straight to the base class.
    if (m_beginList) {
        // Each row sets or clears just its own bit: with flags 0x09, an unticked 0x08 row leaves
        // 0x01.
        for (const auto* items : {&m_beginItems, &m_endItems})
            for (const QXENVSETTINGDATA& item : *items)
                m_commonFlags = item.state ? (m_commonFlags | static_cast<uint32_t>(item.bit))
                                           : (m_commonFlags & ~static_cast<uint32_t>(item.bit));
        const std::wstring extensions =
            NormaliseExtensions(static_cast<wxTextCtrl*>(FindWindow(kIdExtensions))->GetValue().ToStdWstring());
        // Notepad is the fallback as well as the first choice: an own editor with an empty path
        // keeps its bit but stores notepad.exe, so no empty editor name is saved. Choosing Notepad
        // also replaces a path typed earlier.
        std::wstring editor = kNotepad;
        if (IsControlChecked(this, kIdOwnEditor)) {
            m_commonFlags |= kBitOwnEditor;
            const std::wstring typed = static_cast<wxTextCtrl*>(FindWindow(kIdEditorPath))->GetValue().ToStdWstring();
            if (!typed.empty()) editor = typed;
        } else {
            m_commonFlags &= ~kBitOwnEditor;
        }
        m_commonFlags = IsControlChecked(this, kIdRelativePaths) ? (m_commonFlags & ~kBitAbsolutePaths)
                                                          : (m_commonFlags | kBitAbsolutePaths);
        m_commonFlags = IsControlChecked(this, kIdSavePerEdition) ? (m_commonFlags | kBitSavePerEdition)
                                                           : (m_commonFlags & ~kBitSavePerEdition);
        SettingsPageEnv& env = GetSettingsPageEnv();
        // Without a record neither the values nor the file are written.
        if (EnvValues* values = env.envFile.values) {
            values->NcExt = extensions.substr(0, kExtensionChars);
            // Cut, the editor's path would name another program: the former editor stays.
            if (platform::Utf16Length(editor) <= kEditorChars)
                values->TextEditor = editor;
            else
                m_commonFlags = (m_commonFlags & ~kBitOwnEditor) | (values->CommonFlags & kBitOwnEditor);
            // Assigned only after the length test, since an overlong path also puts the former
            // own-editor bit back into m_commonFlags. The choice and the stored path thus stay a
            // matching pair. The record must be complete before SaveEnvironment follows.
            values->CommonFlags = m_commonFlags;
            CEnvFile file(env.envFile);
            file.SaveEnvironment();
        }
    }
    CQxPropertyPage::OnOK();
}
