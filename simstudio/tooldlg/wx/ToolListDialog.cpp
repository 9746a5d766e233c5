/*
 * Runs the tool list dialog: a file row, show toggles, the tool list, action buttons and tabs
 * whose buttons open tool dialogs. The constructor builds the controls before it opens the model,
 * because the model writes back through the view methods here. User events go to the model, and
 * the list fetches its cells through OnCellInfo. Services of the program come in through m_env,
 * where an absent callback is skipped or counts as consent. The model is closed once, by Destroy
 * or by the destructor, whichever comes first.
 */
#include "simstudio/tooldlg/wx/ToolListDialog.h"

#include "simstudio/tooldlg/ToolCatalog.h"
#include "simstudio/tooldlg/ToolKindTables.h"
#include "simstudio/tooldlg/ToolListPages.h"
#include "simstudio/tooldlg/TextImport.h"
#include "simstudio/tooldlg/wx/TextImportWx.h"
#include "simstudio/tooldlg/wx/ToolButtonWx.h"
#include "simstudio/tooldlg/wx/ToolListWnd.h"
#include "simstudio/uikit/wx/QxFileDialog.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"
#include "simstudiores/ToolBarsMenus.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/utils.h>
#include <wx/wupdlock.h>

#include <utility>

namespace {

constexpr int kChooserId = 1666, kPathId = 1022, kListId = 1968, kTabsId = 2313, kCloseId = wxID_OK;
constexpr int kToolFileKind = 3;
// Paired by index with kShowLabels, so both arrays need the same order and length.
constexpr int kShowButtons[] = {tool_setting::kShowTools, tool_setting::kShowHolders, tool_setting::kShowAttachments,
                                tool_setting::kShowD,     tool_setting::kShowH,       tool_setting::kShowP};
constexpr std::uint32_t kShowLabels[] = {20117, 20118, 2314, 20090, 20091, 20198};

wxString Text(std::uint32_t id) {
    return wxString(ToolText(id));
}

// The name a page button shows for its type code.
wxString ButtonLabel(const ToolPageButton& b) {
    // A case that finds no name breaks out of the switch and ends at the number below; the others
    // return at once.
    switch (b.kind) {
    case ToolPageButtonKind::kLabel: return Text(b.code);
    case ToolPageButtonKind::kMill:
        if (const MillKindInfo* m = FindMillKind(b.code)) return Text(m->nameString);
        break;
    case ToolPageButtonKind::kTurn:
        // A turning kind may be in the table with the name id 0, which counts as having no name.
        if (const BiteKindInfo* t = FindBiteKind(b.code); t && t->nameString != 0) return Text(t->nameString);
        break;
    case ToolPageButtonKind::kHolder:
        if (const HolderKindInfo* h = FindHolderKind(b.code)) return Text(h->nameString);
        break;
    case ToolPageButtonKind::kAttachment:
        switch (b.code) {
        case 1: return Text(20094);
        case 2: return Text(20095);
        case 4: return Text(20096);
        case 0x20000008: return Text(20097);
        case 0x20000010: return Text(20098);
        case 0x10000001: return Text(20072) + "FILE";
        case 0x10000002: return Text(20072) + "BOX";
        case 0x10000004: return Text(20072) + "CYL";
        case 0x20000020: return Text(20657);
        default: break;
        }
        break;
    case ToolPageButtonKind::kLibrary:
        return wxString::FromUTF8(simstudiores::CommandTip(b.id == 2400 ? 33310 : 33308));
    case ToolPageButtonKind::kLibraryMenu: return wxString::FromUTF8(simstudiores::CommandTip(33308)) + "...";
    }
    // A code without a name is shown in decimal: an unknown code 0x10 appears as 16.
    return wxString::Format("%u", b.code);
}

// The kind buttons dress themselves for their codes; a code outside a button's table keeps the name.
wxButton* MakePageButton(wxWindow* panel, const ToolPageButton& b) {
    // The button classes take the code as a signed long. The label is passed to the constructor
    // first, so it remains when SetKind finds no look for the code.
    const long code = static_cast<long>(b.code);
    switch (b.kind) {
    case ToolPageButtonKind::kMill: {
        auto* button = new CQxToolButtonMill(panel, b.id, ButtonLabel(b));
        button->SetKind(code);
        return button;
    }
    case ToolPageButtonKind::kTurn: {
        auto* button = new CQxToolButtonBite(panel, b.id, ButtonLabel(b));
        button->SetKind(code);
        return button;
    }
    case ToolPageButtonKind::kHolder: {
        auto* button = new CQxToolButtonHolder(panel, b.id, ButtonLabel(b));
        button->SetKind(code);
        return button;
    }
    case ToolPageButtonKind::kAttachment: {
        auto* button = new CQxToolButtonAtt(panel, b.id, ButtonLabel(b));
        button->SetKind(code);
        return button;
    }
    case ToolPageButtonKind::kLibrary: {
        auto* button = new CQxToolButtonLib(panel, b.id, ButtonLabel(b));
        button->SetKind(code);
        return button;
    }
    case ToolPageButtonKind::kLibraryMenu: {
        auto* button = new CQxToolMenuButtonLib(panel, b.id, ButtonLabel(b));
        button->ShowLibraryLook();
        return button;
    }
    default: return new wxButton(panel, b.id, ButtonLabel(b));
    }
}

} // namespace

// The model's initialiser reads decimals from m_env, so m_env must be declared before m_model in
// the class; members are initialised in the order of declaration.
CToolListDialog::CToolListDialog(wxWindow* parent, ToolListCalls& kernel, int allowSelect, ToolListDialogEnv env)
    : wxDialog(parent, kTemplateId, Text(704), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_env(std::move(env)), m_model(kernel, *this, allowSelect, m_env.decimals) {
    auto* top = new wxBoxSizer(wxVERTICAL);

    auto* fileRow = new wxBoxSizer(wxHORIZONTAL);
    m_pChooser = new wxChoice(this, kChooserId);
    fileRow->Add(m_pChooser, 0, wxALL | wxALIGN_CENTER_VERTICAL, 4);
    auto* load = new wxButton(this, tool_setting::kLoad, Text(20658));
    auto* save = new wxButton(this, tool_setting::kSave, Text(20659));
    load->SetToolTip(Text(20658));
    save->SetToolTip(Text(20659));
    fileRow->Add(load, 0, wxALL, 4);
    fileRow->Add(save, 0, wxALL, 4);
    m_pPath = new wxTextCtrl(this, kPathId, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    fileRow->Add(m_pPath, 1, wxALL | wxALIGN_CENTER_VERTICAL, 4);
    top->Add(fileRow, 0, wxEXPAND);

    auto* showRow = new wxBoxSizer(wxHORIZONTAL);
    showRow->Add(new wxStaticText(this, 1966, Text(20060)), 0, wxALL | wxALIGN_CENTER_VERTICAL, 4);
    for (std::size_t i = 0; i < std::size(kShowButtons); ++i) {
        auto* button = new wxToggleButton(this, kShowButtons[i], Text(kShowLabels[i]));
        // The toggles start pressed. SetValue raises no event, so the model hears nothing of it.
        button->SetValue(true);
        m_showButtons.push_back(button);
        showRow->Add(button, 0, wxALL, 2);
    }
    top->Add(showRow, 0, wxEXPAND);

    m_pList = new CQxListCtrlEx(this, kListId, wxLC_HRULES | wxLC_VRULES);
    const std::pair<std::uint32_t, int> columns[] = {{20148, 55}, {20081, 80}, {20149, 100},
                                                     {20150, 145}, {20089, 60}, {20118, 55}};
    // The table's widths are doubled for this list: 55 becomes 110 pixels.
    for (const auto& [label, width] : columns)
        m_pList->AppendColumn(Text(label), wxLIST_FORMAT_LEFT, width * 2);
    m_pPictures = CreateToolPictureList();
    // SetImageList leaves the ownership with the caller, so the dialog keeps the pointer and
    // deletes the pictures itself. A null list means rows without pictures.
    if (m_pPictures) m_pList->SetImageList(m_pPictures, wxIMAGE_LIST_SMALL);
    m_pList->SetMinSize(wxSize(700, 260));
    top->Add(m_pList, 1, wxEXPAND | wxALL, 4);

    auto* actions = new wxBoxSizer(wxHORIZONTAL);
    auto* pick = new wxButton(this, tool_setting::kPick, Text(20192));
    // Picking is offered only when the caller allowed a selection.
    pick->Enable(allowSelect != 0);
    actions->Add(pick, 0, wxALL, 2);
    actions->Add(new wxButton(this, tool_setting::kDeleteSelected, Text(1101)), 0, wxALL, 2);
    actions->Add(new wxButton(this, tool_setting::kDeleteAll, Text(20193)), 0, wxALL, 2);
    actions->Add(new wxButton(this, tool_setting::kExchange, Text(2440)), 0, wxALL, 2);
    const std::pair<int, std::uint32_t> tables[] = {
        {tool_setting::kTableD, 20090}, {tool_setting::kTableH, 20091}, {tool_setting::kTableP, 20198}};
    for (const auto& [id, label] : tables) {
        auto* button = new wxButton(this, id, Text(label));
        button->SetToolTip(Text(label));
        // The bit 0x20 of the product mode hides the P table's button. The window still exists, so
        // its id can be found.
        if (id == tool_setting::kTableP && (m_env.productMode & 0x20) != 0) button->Hide();
        actions->Add(button, 0, wxALL, 2);
    }
    auto* exportNamed = new wxButton(this, tool_setting::kExportNamed, Text(20324));
    exportNamed->Enable(m_env.libraryKernel != nullptr);
    actions->Add(exportNamed, 0, wxALL, 2);
    auto* import = new wxButton(this, tool_setting::kImportOffsets, Text(767));
    // Enabled by any import format; without one for offsets the import itself reports the failure.
    import->Enable(m_env.offsetKernel != nullptr &&
                   (HasTextImportFormat(text_import::kOffsetData) || HasTextImportFormat(text_import::kCoordData)));
    actions->Add(import, 0, wxALL, 2);
    auto* fromTools = new wxButton(this, tool_setting::kOffsetsFromTools, Text(20207));
    fromTools->Enable(m_env.offsetKernel != nullptr);
    actions->Add(fromTools, 0, wxALL, 2);
    top->Add(actions, 0, wxEXPAND);

    top->Add(new wxStaticText(this, 1705, Text(20120)), 0, wxLEFT | wxTOP, 4);
    // The notebook has to exist before the loop, since CreatePage makes its panels as children of
    // m_pTabs.
    m_pTabs = new wxNotebook(this, kTabsId);
    for (const ToolSettingTab& tab : ToolSettingTabs(m_env.productMode)) {
        wxPanel* page = CreatePage(tab.page);
        m_pTabs->AddPage(page, Text(tab.labelId));
    }
    top->Add(m_pTabs, 0, wxEXPAND | wxALL, 4);
    top->Add(new wxButton(this, kCloseId, Text(20209)), 0, wxALIGN_RIGHT | wxALL, 4);
    SetSizerAndFit(top);

    Bind(wxEVT_LISTEX_GETCELLINFO, &CToolListDialog::OnCellInfo, this);
    m_pList->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& event) { m_model.OpenRow(static_cast<int>(event.GetIndex())); });
    m_pChooser->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        m_model.SelectList(m_pChooser->GetSelection());
        m_pList->Refresh();
    });
    // Button events rise from the child windows to the dialog. The page buttons handle theirs in
    // CreatePage without Skip, so those do not arrive here.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) { RunCommand(event.GetId()); });
    Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent& event) { m_model.ToggleShow(event.GetId()); });

    // The lambda is called on the spot and its result is the argument of Open. Without a catalogue
    // the model gets an empty list of kind names.
    const std::vector<std::wstring> names = m_model.Open([] {
        std::vector<std::wstring> kinds;
        if (g_pToolCatalog != nullptr) g_pToolCatalog->GetKindNames(kinds);
        return kinds;
    }());
    // Destroy and the destructor close the model only when this flag is set.
    m_opened = true;
    // Both kernels are handed over before OpenLibraries runs, and either may be null.
    m_model.SetOffsetKernel(m_env.offsetKernel);
    m_model.SetLibraryKernel(m_env.libraryKernel, m_env.libraryBase);
    m_model.OpenLibraries();
    // The window's close box asks the save questions once, as the close button does.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        // A close that cannot be refused, or one of a window that is not modal, takes the
        // toolkit's usual way. Otherwise the event is vetoed and CloseWith decides, so the dialog
        // can stay open.
        if (!event.CanVeto() || !IsModal()) {
            event.Skip();
            return;
        }
        event.Veto();
        CloseWith(wxID_CANCEL);
    });
    for (const std::wstring& name : names)
        m_pChooser->Append(wxString(name));
    // The chooser was still empty while the model opened, and SelectListInChooser ignores an index
    // outside the entries. The current list is therefore selected only now.
    if (!names.empty()) m_pChooser->SetSelection(m_model.CurrentList());
}

CToolListDialog::~CToolListDialog() {
    // Skipped when Destroy has already closed the model.
    if (!m_closed && m_opened) m_model.Close();
    // The list asks this dialog for cells while it goes: it must go first.
    delete m_pList;
    m_pList = nullptr;
    // The pictures go after the list, which used them without owning them.
    delete m_pPictures;
}

wxPanel* CToolListDialog::Page(ToolSettingPage page) const {
    return page == ToolSettingPage::kMill ? m_pMillPage : m_pTurnPage;
}

// Makes the panel of one tab, stores it for Page and returns it for the notebook. Buttons that the
// product mode excludes are not created at all, so the six-column grid closes up without gaps.
wxPanel* CToolListDialog::CreatePage(ToolSettingPage page) {
    const bool mill = page == ToolSettingPage::kMill;
    auto* panel = new wxPanel(m_pTabs, mill ? 705 : 706);
    auto* grid = new wxFlexGridSizer(6, 2, 2);
    for (const ToolPageButton& b : mill ? MillPageButtons() : TurnPageButtons()) {
        const bool shown = mill ? MillPageShows(b.id, m_env.productMode) : TurnPageShows(b.id, m_env.productMode);
        if (!shown) continue;
        if (b.kind == ToolPageButtonKind::kLabel) {
            grid->Add(new wxStaticText(panel, b.id, ButtonLabel(b)), 0, wxALIGN_CENTER_VERTICAL);
            continue;
        }
        wxButton* button = MakePageButton(panel, b);
        // The id is copied into the handler, because the loop variable is gone when the button is
        // pressed.
        button->Bind(wxEVT_BUTTON, [this, page, id = b.id](wxCommandEvent&) { PressPageButton(page, id); });
        grid->Add(button, 0, wxEXPAND);
    }
    panel->SetSizer(grid);
    (mill ? m_pMillPage : m_pTurnPage) = panel;
    return panel;
}

void CToolListDialog::PressPageButton(ToolSettingPage page, int id) {
    const bool mill = page == ToolSettingPage::kMill;
    // Both locals live until this method returns, so data that the request takes from pack stays
    // valid during OpenToolDialog.
    tagGUIPackParams pack{};
    ToolDialogRequest request;
    if (mill && id == 2594) {
        // The library menu: the third submenu of the tool lists' menu.
        wxMenu menu;
        // Menu ids are 1000 plus the index in kLibraryMenuCommands, so the third entry has the id
        // 1002 and gives index 2 again below.
        int item = 0;
        for (const int command : kLibraryMenuCommands) {
            menu.Append(1000 + item, wxString::FromUTF8(simstudiores::CommandTip(static_cast<std::uint32_t>(command))));
            menu.Enable(1000 + item, LibraryCommandEnabled(command, m_env.productMode));
            ++item;
        }
        const int chosen = GetPopupMenuSelectionFromUser(menu) - 1000;
        // A dismissed menu returns wxID_NONE, which is negative and stays so after the
        // subtraction, so it ends here.
        if (chosen < 0 || chosen >= static_cast<int>(std::size(kLibraryMenuCommands))) return;
        const int command = kLibraryMenuCommands[chosen];
        if (!LibraryCommandEnabled(command, m_env.productMode)) return;
        request.kind = ToolDialogKind::kLibrary;
        request.list = m_pagesList;
        request.type = LibraryKindOfCommand(command);
        request.pageFlag = 1;
        request.mode = 1;
        request.parent = Window();
        request.notify = Window();
        OpenToolDialog(request);
        return;
    }
    // False means that the button leads to no request, and nothing is opened.
    if (!PageButtonRequest(mill, id, m_pagesList, Window(), pack, request)) return;
    OpenToolDialog(request);
}

// Runs one action button through the model, then redraws the list so that it asks for its cells
// again. Unknown ids and the close button leave before that redraw.
void CToolListDialog::RunCommand(int id) {
    switch (id) {
    case tool_setting::kLoad: m_model.LoadToolFile(); break;
    case tool_setting::kSave: m_model.SaveToolFile(); break;
    case tool_setting::kPick: m_model.PickForMounting(); break;
    case tool_setting::kDeleteSelected: m_model.DeleteSelected(); break;
    case tool_setting::kDeleteAll: m_model.DeleteAll(); break;
    case tool_setting::kExchange: m_model.ExchangeNumbers(); break;
    case tool_setting::kTableD:
    case tool_setting::kTableH:
    case tool_setting::kTableP: m_model.OpenOffsetTable(id); break;
    case tool_setting::kExportNamed: m_model.ExportNamedTools(); break;
    case tool_setting::kImportOffsets: m_model.ImportOffsets(); break;
    case tool_setting::kOffsetsFromTools: OpenOffsetsMenu(); break;
    // This id equals wxID_OK. As the event is not skipped, the toolkit's own OK handling cannot
    // close the dialog past the save question.
    case kCloseId: CloseWith(wxID_OK); return;
    default: return;
    }
    if (m_pList) m_pList->Refresh();
}

// Shows the first submenu of the menu resource as a popup below its button. The entries come as a
// flat sequence with depths.
void CToolListDialog::OpenOffsetsMenu() {
    wxMenu menu;
    bool inFirst = false;
    for (const simstudiores::MenuEntry& entry : simstudiores::LoadMenu(tool_setting::kOffsetsMenu)) {
        // An entry of depth 0 that is a popup starts the submenu, and the next one of depth 0 ends
        // it: depths 0, 1, 1, 0 give two menu entries.
        if (entry.depth == 0) {
            if (inFirst) break;
            inFirst = entry.IsPopup();
            continue;
        }
        if (entry.IsSeparator()) menu.AppendSeparator();
        else if (!entry.IsPopup()) menu.Append(entry.command, wxString::FromUTF8(simstudiores::CommandTip(entry.command)));
    }
    wxWindow* button = FindWindow(tool_setting::kOffsetsFromTools);
    // The button's position is relative to this dialog, as the popup call expects; adding its
    // height puts the menu under the button. Without the button the default position is used.
    const wxPoint at = button ? button->GetPosition() + wxPoint(0, button->GetSize().y) : wxDefaultPosition;
    const int chosen = GetPopupMenuSelectionFromUser(menu, at);
    // A dismissed menu runs nothing.
    if (chosen != wxID_NONE) m_model.OffsetsFromTools(chosen);
}

// An answer of 2 from the model keeps the dialog open. When it is not modal, the question is asked
// but no loop is ended.
void CToolListDialog::CloseWith(int result) {
    if (m_model.QueryCloseSave() == 2) return;
    if (IsModal()) EndModal(result);
}

// The parser is the caller's and is filled by the import; this dialog serves as the parent window.
long CToolListDialog::ImportOffsetText(CTextInput& parser) {
    return ImportTextFile(text_import::kOffsetData, parser, this);
}

// Without a callback the answer is true, so the caller goes on as if the library had been dealt
// with.
bool CToolListDialog::QuerySaveLibrary(long library) {
    return m_env.querySaveLibrary ? m_env.querySaveLibrary(library) : true;
}

void CToolListDialog::SetLibraryModified(long library) {
    if (m_env.setLibraryModified) m_env.setLibraryModified(library);
}

int CToolListDialog::DoModal() {
    const int result = ShowModal();
    return result;
}

// The toolkit may delete a top-level window later than this call, so the model is closed now. The
// flag is set before Close, so that neither a nested call nor the destructor closes it again.
bool CToolListDialog::Destroy() {
    if (!m_closed && m_opened) {
        m_closed = true;
        m_model.Close();
    }
    return wxDialog::Destroy();
}

// Fills one cell on the list's request. A request from another list is passed on untouched.
void CToolListDialog::OnCellInfo(CQxListCellEvent& event) {
    LISTEXCELLINFO* info = event.GetCellInfo();
    if (info == nullptr || event.GetList() != m_pList) {
        event.Skip();
        return;
    }
    const ToolSettingCell cell = m_model.Cell(info->nRow, info->nColumn);
    info->strText = cell.text;
    // Only columns 1 to 3 carry their text as a tip as well; columns 0, 4 and 5 get none.
    if (info->nColumn >= 1 && info->nColumn <= 3) info->strTip = cell.text;
    const int picture = ToolPictureIndex(cell.pictureRow, cell.pictureColumn);
    // A negative index stands for a cell without a picture, and the image fields then keep what
    // the list put there.
    if (picture >= 0 && m_pPictures != nullptr) {
        info->pImageList = m_pPictures;
        info->nImage = picture;
    }
    // Colours are set only for cells that bring their own; the others keep the list's colours.
    if (cell.ownColours) {
        info->clrText = cell.textColour;
        info->clrBack = cell.backColour;
    }
}

void CToolListDialog::SetRowCount(int rows) {
    if (m_pList == nullptr) return;
    m_pList->SetItemCount(rows);
    m_pList->Refresh();
}

// Switching off can be nested, as each Freeze needs its own Thaw. After off, off, on the list is
// still frozen once. An extra on finds the counter at 0 and is ignored, so Thaw is not called
// without a Freeze.
void CToolListDialog::SetRedraw(bool on) {
    if (m_pList == nullptr) return;
    if (!on) {
        ++m_redrawLocks;
        m_pList->Freeze();
    } else if (m_redrawLocks > 0) {
        --m_redrawLocks;
        m_pList->Thaw();
        m_pList->Refresh();
    }
}

void CToolListDialog::SetPathText(const std::wstring& path) {
    // ChangeValue sets the text without raising a text event, unlike SetValue.
    if (m_pPath) m_pPath->ChangeValue(wxString(path));
}

void CToolListDialog::SelectListInChooser(int list) {
    if (m_pChooser && list >= 0 && list < static_cast<int>(m_pChooser->GetCount())) m_pChooser->SetSelection(list);
}

// Sets the buttons' looks only: SetValue raises no toggle event, so ToggleShow is not called.
void CToolListDialog::CheckAllShowButtons() {
    for (wxToggleButton* button : m_showButtons)
        button->SetValue(true);
}

// Gives the selected rows from top to bottom, or an empty vector when nothing is selected or the
// list is gone.
std::vector<int> CToolListDialog::SelectedRows() const {
    std::vector<int> rows;
    if (m_pList == nullptr) return rows;
    for (long row = m_pList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row != -1;
         row = m_pList->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        rows.push_back(static_cast<int>(row));
    return rows;
}

void CToolListDialog::DeselectAllRows() {
    // SelectedRows returns a finished copy, so clearing the states does not disturb the search for
    // the next row. The mask also takes the focus mark off these rows.
    for (int row : SelectedRows())
        m_pList->SetItemState(row, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
}

// The row must exist, as neither it nor the list is checked here. Other selected rows stay
// selected; a caller that wants just this one calls DeselectAllRows first.
void CToolListDialog::SelectAndFocusRow(int row) {
    m_pList->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    m_pList->EnsureVisible(row);
}

void CToolListDialog::FocusList() {
    if (m_pList) m_pList->SetFocus();
}

void CToolListDialog::ShowMessageDialog() {
    if (m_env.showMessages) m_env.showMessages();
}

void CToolListDialog::ShowError(std::uint32_t stringId) {
    wxMessageDialog(this, Text(stringId), "simstudio", wxOK | wxICON_ERROR).ShowModal();
}

void CToolListDialog::ShowInformation(std::uint32_t stringId) {
    wxMessageDialog(this, Text(stringId), "simstudio", wxOK | wxICON_INFORMATION).ShowModal();
}

ToolSettingAnswer CToolListDialog::AskYesNo(std::uint32_t stringId) {
    wxMessageDialog dialog(this, Text(stringId), "simstudio", wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
    // Anything but Yes counts as No, and No is also the default button.
    return dialog.ShowModal() == wxID_YES ? ToolSettingAnswer::kYes : ToolSettingAnswer::kNo;
}

bool CToolListDialog::ShiftHeld() const {
    // Reads the key at the moment of the call, not at the click that led to it.
    return wxGetKeyState(WXK_SHIFT);
}

bool CToolListDialog::QuerySaveModified(int list) {
    return m_env.querySaveModified ? m_env.querySaveModified(list) : true;
}

std::optional<ToolSettingView::ChosenFile> CToolListDialog::ChooseToolFile(bool save, int list) {
    // The first argument is true for opening, hence the negated save flag.
    CQxFileDialog dialog(!save, this, kToolFileKind, list, false, -1, false);
    // A cancelled dialog and one without a path both give no file, and the kernel's path name is
    // then left alone.
    if (dialog.DoModal() != wxID_OK || dialog.m_aPaths.empty()) return std::nullopt;
    dialog.SetKernelPathName();
    ChosenFile chosen;
    chosen.path = dialog.m_aPaths.front();
    const QxFileDialogSlots& slots = QxFileDialogSlotState();
    // The user may have changed the list inside the file dialog. If the dialog was called for list
    // 0 and the slot state says tool file and slot 2, the result is list 2; with another file kind
    // there it stays 0.
    chosen.list = slots.kind == kToolFileKind ? slots.slot : list;
    return chosen;
}

void CToolListDialog::SetToolModified(bool modified) {
    if (m_env.setToolModified) m_env.setToolModified(modified);
}

void CToolListDialog::SetAttachmentModified() {
    if (m_env.setAttachmentModified) m_env.setAttachmentModified();
}

void CToolListDialog::RefreshWatchedToolFile() {
    if (m_env.refreshWatchedToolFile) m_env.refreshWatchedToolFile();
}

bool NotifyToolSettingChanged(wxWindow* window, long, std::uint32_t kindBit) {
    // The cast gives null for a null window as well as for one of another class, so the caller
    // learns from false that no tool list dialog was notified.
    auto* dialog = dynamic_cast<CToolListDialog*>(window);
    if (dialog == nullptr) return false;
    dialog->OnItemChanged(kindBit);
    return true;
}
