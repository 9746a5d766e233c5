/*
 * Shows the kernel's tool libraries in a modal dialog with one notebook page per library. Widget
 * events go to the page's LibToolTabModel, which answers through the view overrides with the row
 * count, path, total and questions. The list stores no texts: it asks for each cell through
 * OnCellInfo. Closing runs once, the pages before the dialog's model, whether the button, the
 * window's close or the destructor starts it. The free functions for the list, the questions and
 * the file choice are not tied to a page, so another library view can use them with its own list
 * and owner.
 */
#include "simstudio/tooldlg/wx/LibToolWx.h"

#include "simstudio/tooldlg/ToolMillControls.h"
#include "simstudio/tooldlg/wx/ToolButtonWx.h"
#include "simstudio/uikit/wx/QxFileDialog.h"
#include "simstudio/uikit/wx/QxImageList.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"

#include <wx/bmpbuttn.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wrapsizer.h>

namespace {

constexpr int kPathId = 1022, kOpenId = 1475, kSaveId = 1476, kEditId = 2403, kDeleteId = 1549,
              kDeleteAllId = 1702, kListId = 2401, kImportId = 2290, kTotalId = 1023, kKindId = 2422,
              kNameId = 1024, kSearchId = 2425;
// Minimum and maximum D, then minimum and maximum L: the order in which Build fills size[] and
// Read empties it.
constexpr int kSizeIds[4] = {1025, 1026, 1027, 1028};
constexpr std::uint32_t kFileButtonsBitmap = 378;

wxString Text(std::uint32_t id) {
    return wxString(ToolString(id));
}

// Image `index` of the file buttons' strip, as a flat button without text.
wxButton* FileButton(wxWindow* parent, int id, int index) {
    auto* button =
        new wxButton(parent, id, wxString(), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT | wxBORDER_NONE);
    CQxImageList strip;
    // If the strip or the image cannot be had, the button stays blank but still works by its id.
    if (strip.CreateFromResource(kFileButtonsBitmap, 15, 0x0000FFu)) {
        const wxIcon icon = strip.ExtractImage(0, index);
        if (icon.IsOk()) button->SetBitmap(icon);
    }
    return button;
}

CQxToolButton* MakeAddButton(wxWindow* parent, long library, const LibToolTabModel::AddButton& b) {
    CQxToolButton* button = nullptr;
    // In the tool library the code picks the class: 90000 and above gives a mill button, 89999 and
    // below a bite button. The cast gives both branches of the conditional one pointer type. A
    // library that is neither tools nor holders gets attachment buttons.
    if (library == kLibTools)
        button = b.code >= 90000 ? static_cast<CQxToolButton*>(new CQxToolButtonMill(parent, b.id))
                                 : new CQxToolButtonBite(parent, b.id);
    else if (library == kLibHolders)
        button = new CQxToolButtonHolder(parent, b.id);
    else
        button = new CQxToolButtonAtt(parent, b.id);
    button->SetKind(b.code);
    return button;
}

} // namespace

// --- shared pieces ---

void LibSearchWidgets::Build(wxWindow* parent, wxSizer* sizer, int nameId, const int (&sizeIds)[4]) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(parent, 2421, Text(20081)), 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
    kind = new wxChoice(parent, kKindId);
    row->Add(kind, 0, wxALL, 3);
    row->Add(new wxStaticText(parent, 1531, Text(20149)), 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
    name = new wxTextCtrl(parent, nameId);
    row->Add(name, 1, wxALL, 3);
    sizer->Add(row, 0, wxEXPAND);
    auto* sizes = new wxBoxSizer(wxHORIZONTAL);
    const std::uint32_t labels[2] = {20090, 20091};
    const int labelIds[2] = {2423, 2424}, separatorIds[2] = {1004, 1005};
    // Each pass adds one "label, from, -, to" group: i = 0 fills size[0] and size[1], i = 1 fills
    // size[2] and size[3]. Labels and separators go into sizeRow too, so ShowSize and EnableSize
    // treat the row as a whole.
    for (int i = 0; i < 2; ++i) {
        auto* label = new wxStaticText(parent, labelIds[i], Text(labels[i]));
        size[2 * i] = new wxTextCtrl(parent, sizeIds[2 * i]);
        auto* separator = new wxStaticText(parent, separatorIds[i], "-");
        size[2 * i + 1] = new wxTextCtrl(parent, sizeIds[2 * i + 1]);
        for (wxWindow* w : {static_cast<wxWindow*>(label), static_cast<wxWindow*>(size[2 * i]),
                            static_cast<wxWindow*>(separator), static_cast<wxWindow*>(size[2 * i + 1])}) {
            sizes->Add(w, 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
            sizeRow.push_back(w);
        }
    }
    sizer->Add(sizes, 0, wxEXPAND);
}

// Keeps m_codes parallel to the entries of the choice, so that SelectedKind can turn an index into
// a code. Add entries only here, or the two drift apart.
void LibSearchWidgets::FillKinds(const std::vector<LibKindFilter>& filters) {
    m_codes.clear();
    kind->Clear();
    for (const LibKindFilter& f : filters) {
        kind->Append(wxString(f.text));
        m_codes.push_back(f.code);
    }
    if (!filters.empty()) kind->SetSelection(0);
}

// Gives -1 before Build has made the choice, with nothing selected, or for an index beyond
// m_codes.
long LibSearchWidgets::SelectedKind() const {
    const int i = kind ? kind->GetSelection() : wxNOT_FOUND;
    return i >= 0 && i < static_cast<int>(m_codes.size()) ? m_codes[static_cast<std::size_t>(i)] : -1;
}

LibSearchFields LibSearchWidgets::Read() const {
    LibSearchFields fields;
    fields.kindCode = SelectedKind();
    fields.name = name->GetValue().ToStdWstring();
    // Same order as size[], so the loop can copy by index. The texts are passed on unparsed, and
    // an empty field stays an empty string.
    std::wstring* out[4] = {&fields.minD, &fields.maxD, &fields.minL, &fields.maxL};
    for (int i = 0; i < 4; ++i)
        *out[i] = size[i]->GetValue().ToStdWstring();
    return fields;
}

void LibSearchWidgets::ShowSize(bool show) {
    for (wxWindow* w : sizeRow)
        w->Show(show);
}

void LibSearchWidgets::EnableSize(bool enable) {
    for (wxWindow* w : sizeRow)
        w->Enable(enable);
}

CQxListCtrlEx* CreateLibraryList(wxWindow* parent, int columns) {
    auto* list = new CQxListCtrlEx(parent, kListId, wxLC_HRULES | wxLC_VRULES | wxBORDER_SUNKEN);
    // Three headings exist, so columns must not exceed 3. The widths are starting values that
    // FitLibraryColumns replaces.
    const std::pair<std::uint32_t, int> heads[3] = {{20081, 80}, {20149, 120}, {20150, 180}};
    for (int c = 0; c < columns; ++c)
        list->AppendColumn(Text(heads[c].first), wxLIST_FORMAT_LEFT, heads[c].second);
    list->SetMinSize(wxSize(520, 240));
    return list;
}

void FitLibraryColumns(CQxListCtrlEx* list, const LibToolList& model, bool browser) {
    if (list == nullptr) return;
    const int width = list->GetSize().GetWidth();
    const int perPage = list->GetCountPerPage();
    const int rows = list->GetItemCount();
    // Room for the scroll bar is set aside only when the rows overflow the page: with 20 rows per
    // page, 20 rows reserve 0 and 21 reserve the system's bar width.
    const int scrollBar = rows > 0 && rows > perPage ? wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, list) : 0;
    const std::vector<int> widths = model.ColumnWidths(width, scrollBar, browser);
    // Stops at the shorter of the model's widths and the list's columns. The floor of 10 pixels
    // keeps a column visible in a very narrow list: a computed 4 becomes 10.
    for (std::size_t c = 0; c < widths.size() && static_cast<int>(c) < list->GetColumnCount(); ++c)
        list->SetColumnWidth(static_cast<int>(c), std::max(10, widths[c]));
}

std::vector<int> SelectedLibraryRows(CQxListCtrlEx* list) {
    std::vector<int> rows;
    // Starting from -1 makes the search include row 0. Rows come out in ascending order, and the
    // result is empty when nothing is selected.
    for (long row = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row != -1;
         row = list->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        rows.push_back(static_cast<int>(row));
    return rows;
}

// --- a tab ---

CLibToolTab::CLibToolTab(wxWindow* parent, long library, const LibToolEnv& env)
    : wxPanel(parent, TemplateId(library)), m_env(env), m_library(library) {
    // The kernel is dereferenced here, so it must be set in the environment. The model receives
    // this page as its view while the control pointers are still null.
    m_model = std::make_unique<LibToolTabModel>(*m_env.kernel, *this, library, m_env.catalog);
    auto* top = new wxBoxSizer(wxVERTICAL);

    auto* fileRow = new wxBoxSizer(wxHORIZONTAL);
    fileRow->Add(FileButton(this, kOpenId, 0), 0, wxALL, 2);
    fileRow->Add(FileButton(this, kSaveId, 1), 0, wxALL, 2);
    m_pPath = new wxTextCtrl(this, kPathId, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    fileRow->Add(m_pPath, 1, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    fileRow->Add(new wxButton(this, kImportId, Text(20635)), 0, wxALL, 2);
    top->Add(fileRow, 0, wxEXPAND);

    auto* adds = new wxWrapSizer(wxHORIZONTAL);
    for (const LibToolTabModel::AddButton& b : LibToolTabModel::AddButtons(library)) {
        CQxToolButton* button = MakeAddButton(this, library, b);
        // Copied by value because the click handler outlives the loop's reference b.
        const long code = b.code;
        button->Bind(wxEVT_BUTTON, [this, code](wxCommandEvent&) { m_model->AddItem(code); });
        adds->Add(button, 0, wxALL, 1);
    }
    top->Add(adds, 0, wxEXPAND);

    m_search.Build(this, top, kNameId, kSizeIds);
    auto* searchRow = new wxBoxSizer(wxHORIZONTAL);
    searchRow->Add(new wxStaticText(this, 2439, Text(2425)), 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
    searchRow->Add(new wxButton(this, kSearchId, Text(2425)), 0, wxALL, 2);
    searchRow->AddStretchSpacer();
    searchRow->Add(new wxStaticText(this, 2438, Text(2438)), 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
    m_pTotal = new wxTextCtrl(this, kTotalId, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    searchRow->Add(m_pTotal, 0, wxALL, 2);
    top->Add(searchRow, 0, wxEXPAND);

    m_pList = CreateLibraryList(this, m_model->List().ColumnCount());
    top->Add(m_pList, 1, wxEXPAND | wxALL, 3);

    auto* actions = new wxBoxSizer(wxHORIZONTAL);
    actions->Add(new wxButton(this, kEditId, Text(306)), 0, wxALL, 2);
    actions->Add(new wxButton(this, kDeleteId, Text(1101)), 0, wxALL, 2);
    actions->Add(new wxButton(this, kDeleteAllId, Text(20193)), 0, wxALL, 2);
    top->Add(actions, 0, wxEXPAND);
    SetSizer(top);

    // Hidden before the dialog measures its contents in SetSizerAndFit, so the row takes no room
    // on the attachments page.
    if (library == kLibAttachments) m_search.ShowSize(false);
    Bind(wxEVT_LISTEX_GETCELLINFO, &CLibToolTab::OnCellInfo, this);
    m_pList->Bind(wxEVT_LIST_ITEM_ACTIVATED,
                  [this](wxListEvent& event) { m_model->EditRow(static_cast<int>(event.GetIndex()), true); });
    m_pList->Bind(wxEVT_LIST_COL_CLICK,
                  [this](wxListEvent& event) { m_model->ColumnClick(event.GetColumn()); });
    // Skip lets the list do its own size handling after the columns are fitted.
    m_pList->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        FitLibraryColumns(m_pList, m_model->List(), false);
        event.Skip();
    });
    m_search.kind->Bind(wxEVT_CHOICE,
                        [this](wxCommandEvent&) { m_model->KindChanged(m_search.SelectedKind()); });
    // One handler serves all seven buttons. The id is captured by value and selects the case in
    // RunCommand, so a new button needs an entry both here and there.
    for (int id : {kOpenId, kSaveId, kImportId, kEditId, kDeleteId, kDeleteAllId, kSearchId})
        Bind(
            wxEVT_BUTTON, [this, id](wxCommandEvent&) { RunCommand(id); }, id);

    // Must follow the creation of the controls, because view calls such as SetItemCount, ShowPath
    // and ShowTotal use them without a null check.
    m_model->Start();
    // Selecting the first filter from code raises no wxEVT_CHOICE, so filling the choice does not
    // call KindChanged.
    m_search.FillKinds(LibraryKindFilters(library, -1, false));
}

CLibToolTab::~CLibToolTab() {
    CloseTab();
}

void CLibToolTab::CloseTab() {
    if (m_closed) return;
    // Set before Close, so a second call that arrives while the model is asking its question
    // returns at once.
    m_closed = true;
    m_model->Close();
}

void CLibToolTab::RunCommand(int id) {
    switch (id) {
    case kOpenId:
        m_model->OpenLibrary();
        break;
    case kSaveId:
        m_model->SaveLibraryAs();
        break;
    case kImportId:
        m_model->Import();
        break;
    case kEditId: {
        const std::vector<int> rows = SelectedLibraryRows(m_pList);
        // Only the topmost selected row is edited, however many are selected, and no selection
        // does nothing. The flag is false here but true when a row is activated in the list.
        if (!rows.empty()) m_model->EditRow(rows.front(), false);
        break;
    }
    case kDeleteId:
        m_model->DeleteRows(SelectedLibraryRows(m_pList));
        break;
    case kDeleteAllId:
        m_model->DeleteAll();
        break;
    case kSearchId:
        m_model->Search(m_search.Read());
        break;
    default:
        break;
    }
}

void CLibToolTab::OnCellInfo(CQxListCellEvent& event) {
    LISTEXCELLINFO* info = event.GetCellInfo();
    // The handler is bound on the page, not on the list, so a request from another list is passed
    // on.
    if (info == nullptr || event.GetList() != m_pList) {
        event.Skip();
        return;
    }
    info->strText = m_model->CellText(info->nRow, info->nColumn);
    info->strTip = info->strText;
}

void CLibToolTab::SetItemCount(int count) {
    m_pList->SetItemCount(count);
    // The fit follows the new count because the row count decides whether scroll bar width is
    // reserved. The refresh then makes the list ask for its cells again, which matters when the
    // count is the same but the rows differ.
    FitLibraryColumns(m_pList, m_model->List(), false);
    m_pList->Refresh();
}

void CLibToolTab::ShowPath(const std::wstring& path) {
    m_pPath->ChangeValue(wxString(path));
}

void CLibToolTab::ShowTotal(long total) {
    m_pTotal->ChangeValue(wxString::Format("%ld", total));
}

void CLibToolTab::SetRedraw(bool on) {
    SetLibraryListRedraw(m_pList, m_redrawLocks, on);
}

void CLibToolTab::Repaint() {
    m_pList->Refresh();
}

void CLibToolTab::ShowMessageDialog() {
    if (m_env.showMessages) m_env.showMessages();
}

void CLibToolTab::ShowInformation(std::uint32_t stringId) {
    ShowLibraryInformation(this, stringId);
}

LibAnswer CLibToolTab::Ask(std::uint32_t stringId, bool withCancel) {
    return AskLibraryQuestion(this, m_env, stringId, withCancel);
}

std::optional<std::wstring> CLibToolTab::ChooseFile(bool save, int fileKind) {
    return ChooseLibraryFile(this, save, fileKind);
}

void CLibToolTab::EnableSizeFilter(bool enable) {
    m_search.EnableSize(enable);
}

void CLibToolTab::FocusList() {
    m_pList->SetFocus();
}

// Neither argument is used: the model is told only that an item was stored.
void CLibToolTab::OnToolEntryStored(long, std::uint32_t) {
    m_model->ItemStored();
}

// --- the editor ---

CLibTool::CLibTool(wxWindow* parent, LibToolEnv env)
    : wxDialog(parent, kTemplateId, wxString(), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_env(std::move(env)), m_model(*m_env.kernel, m_env.editionFlags, m_env.baseFolder) {
    // The model was built from m_env in the initialiser list, so m_env must stay declared before
    // m_model. Open precedes the pages because each page starts its own model on the same kernel
    // while it is constructed.
    m_model.Open(m_env.showMessages);
    SetTitle(Text(737));
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_pTabs = new wxNotebook(this, kTabsId);
    for (long library : m_model.Tabs()) {
        auto* tab = new CLibToolTab(m_pTabs, library, m_env);
        // The last argument selects the tools page, wherever it stands in the order of tabs.
        m_pTabs->AddPage(tab, Text(LibToolDialogModel::TabTextId(library)), library == kLibTools);
        m_tabs.push_back(tab);
    }
    top->Add(m_pTabs, 1, wxEXPAND | wxALL, 4);
    top->Add(new wxButton(this, wxID_CANCEL, Text(20209)), 0, wxALIGN_RIGHT | wxALL, 4);
    SetSizerAndFit(top);
    m_model.CheckDefaultHolder();
    // Skip passes the close on to wxDialog, whose default handling triggers the wxID_CANCEL
    // handler below. That handler calls CloseTabs again, which m_closed turns into a no-op, and
    // ends the modal loop.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        CloseTabs();
        event.Skip();
    });
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            CloseTabs();
            EndModal(wxID_CANCEL);
        },
        wxID_CANCEL);
}

CLibTool::~CLibTool() {
    // Has to happen here: the pages are child windows that the base class destroys later, when
    // m_model is already gone. Their destructors then find themselves closed and do nothing.
    CloseTabs();
}

void CLibTool::CloseTabs() {
    if (m_closed) return;
    m_closed = true;
    // The tabs ask to save and free their views before the kernel's libraries go.
    for (CLibToolTab* tab : m_tabs)
        tab->CloseTab();
    m_model.Close();
}

CLibToolTab* CLibTool::Tab(long library) const {
    for (CLibToolTab* tab : m_tabs)
        if (tab->Model().Library() == library) return tab;
    return nullptr;
}

LibAnswer AskLibraryQuestion(wxWindow* owner, const LibToolEnv& env, std::uint32_t stringId, bool withCancel) {
    // An installed callback replaces the message box entirely. In the box, No is the default
    // button when there is no Cancel, so a stray Enter declines; with Cancel, Yes stays the
    // default.
    if (env.ask) return env.ask(stringId, withCancel);
    const long style =
        withCancel ? wxYES_NO | wxCANCEL | wxICON_QUESTION : wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION;
    wxMessageDialog dialog(owner, Text(stringId), "simstudio", style);
    switch (dialog.ShowModal()) {
    case wxID_YES:
        return LibAnswer::kYes;
    case wxID_CANCEL:
        return LibAnswer::kCancel;
    default:
        return LibAnswer::kNo;
    }
}

void ShowLibraryInformation(wxWindow* owner, std::uint32_t stringId) {
    wxMessageDialog(owner, Text(stringId), "simstudio", wxOK | wxICON_INFORMATION).ShowModal();
}

std::optional<std::wstring> ChooseLibraryFile(wxWindow* owner, bool save, int fileKind) {
    // The dialog's first argument is true for opening, hence the negation of save. Cancel and an
    // OK without a path both give nullopt, and of several paths only the first is used.
    CQxFileDialog dialog(!save, owner, fileKind, 0, false, -1, false);
    if (dialog.DoModal() != wxID_OK || dialog.m_aPaths.empty()) return std::nullopt;
    return dialog.m_aPaths.front();
}

// Calls may nest: off, off, on, on takes locks through 1, 2, 1, 0, and the list paints again after
// the last one. An extra "on" at 0 is ignored, since wxWidgets requires each Thaw to match a
// Freeze.
void SetLibraryListRedraw(wxWindow* list, int& locks, bool on) {
    if (!on) {
        ++locks;
        list->Freeze();
    } else if (locks > 0) {
        --locks;
        list->Thaw();
    }
}
