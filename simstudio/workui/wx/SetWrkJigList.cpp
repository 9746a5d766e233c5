// The item list page and the add buttons of the set-up dialog.
#include "simstudio/workui/wx/SetWrkJigDlg.h"

#include "platform/Utf8.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"
#include "simstudio/workui/wx/WCoordSelect.h"
#include "simstudiores/StringTable.h"

#include <wx/button.h>
#include <wx/menu.h>
#include <wx/sizer.h>

#include <algorithm>
#include <cwchar>

namespace {

// The string table's text goes through WideFromUtf8 first, so non-ASCII captions do not depend on
// the current locale.
wxString Res(std::uint32_t id) {
    return wxString(platform::WideFromUtf8(simstudiores::LoadString(id)));
}

// Menu ids are the model's command numbers less this offset, and ShowPositionMenu adds it back:
// command 20010 goes into the menu as 10 and returns to the model as 20010.
constexpr int kMenuOffset = 20000;
// The 20 entries of the system's default palette, in its order (red in the low byte).
const std::uint32_t kPalette[20] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000,
                                    0xC0C0C0, 0xC0DCC0, 0xF0CAA6, 0xF0FBFF, 0xA4A0A0, 0x808080, 0x0000FF,
                                    0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};

} // namespace

// The environment is copied, so later changes to the caller's copy are not seen here, while the
// hub is held by reference and must outlive the panel. The model gets this panel as its view while
// the panel is still being built. Columns and event handlers follow in OnInitDialog.
CSetWrkJigList::CSetWrkJigList(wxWindow* parent, CSetWrkJigDlg& hub, SetWrkJigCalls& kernel,
                               const SetWrkJigEnv& env, bool machineModel)
    : wxPanel(parent, 715), m_hub(hub), m_env(env),
      m_model(kernel, *this, env.productMode, env.decimals, machineModel) {
    m_list = new CQxListCtrlEx(this, 2334, wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
    m_deleteButton = new wxButton(this, 1549, Res(1101));
    m_copyButton = new wxButton(this, 2339, Res(2339));
    m_positionButton = new wxButton(this, 2165, Res(609));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(m_deleteButton, 0, wxRIGHT, 4);
    buttons->Add(m_copyButton, 0, wxRIGHT, 4);
    buttons->Add(m_positionButton);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(m_list, 1, wxEXPAND | wxALL, 4);
    column->Add(buttons, 0, wxALL, 4);
    SetSizer(column);
}

// Call once, after construction: a second call would append the ten columns again and bind the
// handlers twice. The model's Init comes first because the row count below is read from its items.
void CSetWrkJigList::OnInitDialog() {
    m_model.Init();
    // The list is given the addresses of these two vectors, so they are members rather than locals
    // and must stay alive while the list uses them.
    m_choices = {SetWrkJigListModel::kOn, SetWrkJigListModel::kOff};
    m_palette.assign(std::begin(kPalette), std::end(kPalette));
    // A column's index is also the number passed to the model's Cell and OnEndEdit, so a change of
    // order here must be matched there and in the editor columns below.
    const wxString titles[10] = {wxString(), L"X", L"Y", L"Z", L"A", L"B", L"C", Res(20631), Res(20535), Res(337)};
    const int widths[10] = {50, 60, 60, 60, 40, 40, 40, 50, 50, 50};
    for (int i = 0; i < 10; ++i)
        m_list->AppendColumn(titles[i], wxLIST_FORMAT_LEFT, widths[i]);
    // Columns and choices pair up by position: columns 7 and 8 both offer the same on/off vector.
    m_list->m_arrComboColumns = {7, 8};
    m_list->m_arrComboChoices = {&m_choices, &m_choices};
    m_list->m_arrColorColumns = {9};
    m_list->m_arrColorPalettes = {&m_palette};
    m_list->SetBackgroundColour(*wxWHITE);
    // Clicks open the choice and colour editors, double clicks and Enter the text editor; Tab
    // moves to the next editable cell; Delete is reported.
    m_list->m_bCellCursor = 1;
    m_list->m_bTabNavigation = 1;
    m_list->m_bNotifyDelete = 1;
    // Only the number of rows is set; the content of the cells is fetched through OnCellInfo.
    m_list->SetItemCount(static_cast<long>(m_model.Items().size()));

    // Bound on the panel rather than on the list, so each of these handlers first checks that the
    // event comes from m_list.
    Bind(wxEVT_LISTEX_GETCELLINFO, &CSetWrkJigList::OnCellInfo, this);
    Bind(wxEVT_LISTEX_BEGINEDIT, &CSetWrkJigList::OnBeginEdit, this);
    Bind(wxEVT_LISTEX_ENDEDIT, &CSetWrkJigList::OnEndEdit, this);
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { m_model.OnItemStateChanged(); });
    m_list->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { m_model.OnItemStateChanged(); });
    // An index below 0 means the click hit no row, and no menu opens. The mouse position is in
    // screen coordinates, but the popup needs the panel's.
    m_list->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, [this](wxListEvent& e) {
        if (e.GetIndex() >= 0) ShowPositionMenu(ScreenToClient(wxGetMousePosition()));
    });
    Bind(wxEVT_LISTEX_DELETEKEY, [this](CQxListNotifyEvent& e) {
        if (e.GetList() == m_list) m_model.DeleteSelected();
    });
    m_deleteButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_model.DeleteSelected(); });
    m_copyButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_model.CopySelected(); });
    m_positionButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        ShowPositionMenu(m_positionButton->GetPosition() + wxPoint(0, m_positionButton->GetSize().y));
    });
    // Enter and Escape stop here because they are not skipped; passed on, they could reach the
    // dialog's default handling and close it. Other keys continue as usual.
    Bind(wxEVT_CHAR_HOOK, [](wxKeyEvent& e) {
        const int key = e.GetKeyCode();
        if (key != WXK_RETURN && key != WXK_NUMPAD_ENTER && key != WXK_ESCAPE) e.Skip();
    });
    m_model.EnableButtons();
}

// Builds the menu afresh from the model on each call, so greyed entries reflect the present state.
// The position is in the panel's client coordinates.
void CSetWrkJigList::ShowPositionMenu(const wxPoint& at) {
    wxMenu menu;
    for (const WjMenuEntry& entry : m_model.PositionMenu()) {
        if (entry.command == 0)
            menu.AppendSeparator();
        else
            menu.Append(entry.command - kMenuOffset, entry.text)->Enable(!entry.greyed);
    }
    // Blocks until the menu closes and returns the chosen id directly, so no menu handler is
    // bound. A dismissed menu gives wxID_NONE and the model is not called.
    const int chosen = GetPopupMenuSelectionFromUser(menu, at);
    if (chosen != wxID_NONE) m_model.OnCommand(chosen + kMenuOffset);
}

bool CSetWrkJigList::BeginCellEdit(long row, long column) {
    // Without a runWords callback, three zeros are tested instead.
    const auto words = m_env.runWords ? m_env.runWords() : std::array<std::uint32_t, 3>{0, 0, 0};
    if (!SetWrkJigListModel::CanBeginEdit(words[0], words[1], words[2])) return false;
    const WjListCell cell = m_model.Cell(row, static_cast<int>(column));
    if (!cell.editable) return false;
    switch (cell.editor) {
    case WjCellEditor::kText: return m_list->BeginEditCell(row, column, 0);
    case WjCellEditor::kChoice: return m_list->BeginComboCell(row, column);
    case WjCellEditor::kColour: return m_list->BeginColorCell(row, column);
    case WjCellEditor::kNone: break;
    }
    return false;
}

// The count is set first so that the row indices are valid. Every row's selected state is then
// written: with 3 rows and selected 1, rows 0 and 2 are cleared and row 1 is selected. A value
// outside the rows, such as -1, leaves nothing selected.
void CSetWrkJigList::Refill(long rows, long selected) {
    m_list->SetItemCount(rows);
    for (long i = 0; i < rows; ++i)
        m_list->SetItemState(i, i == selected ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
    m_list->Refresh();
}

void CSetWrkJigList::OnCellInfo(CQxListCellEvent& event) {
    LISTEXCELLINFO* info = event.GetCellInfo();
    if (event.GetList() != m_list || info == nullptr) {
        event.Skip();
        return;
    }
    const WjListCell cell = m_model.Cell(info->nRow, info->nColumn);
    info->strText = cell.text;
    info->bEnabled = cell.editable ? 1 : 0;
    switch (cell.editor) {
    case WjCellEditor::kText: info->nKind = LISTEX_CELL_EDIT; break;
    case WjCellEditor::kChoice: info->nKind = LISTEX_CELL_DROPLIST; break;
    case WjCellEditor::kColour:
        info->nKind = LISTEX_CELL_COLOR;
        // The model delivers a colour as decimal text with red in the low byte: "255" becomes
        // 0x0000FF, pure red. Text without digits gives 0, black. The text is then cleared so the
        // number is not shown in the cell.
        info->clrBack = static_cast<std::uint32_t>(std::wcstoul(cell.text.c_str(), nullptr, 10));
        info->strText.clear();
        break;
    case WjCellEditor::kNone: info->nKind = LISTEX_CELL_NONE; break;
    }
    // Overrides the kind chosen above: a read-only colour cell keeps its background but offers no
    // editor.
    if (!cell.editable) info->nKind = LISTEX_CELL_NONE;
}

// Answers the list's request with 1 to allow or 0 to refuse. Only the run words are tested here;
// whether a cell is editable was already reported by OnCellInfo.
void CSetWrkJigList::OnBeginEdit(CQxListNotifyEvent& event) {
    if (event.GetList() != m_list) {
        event.Skip();
        return;
    }
    const auto words = m_env.runWords ? m_env.runWords() : std::array<std::uint32_t, 3>{0, 0, 0};
    event.SetAnswer(SetWrkJigListModel::CanBeginEdit(words[0], words[1], words[2]) ? 1 : 0);
}

void CSetWrkJigList::OnEndEdit(CQxListNotifyEvent& event) {
    if (event.GetList() != m_list) {
        event.Skip();
        return;
    }
    // A null text leaves the model untouched, whereas an empty string is still passed on as an
    // edit.
    if (event.GetText() == nullptr) return;
    m_model.OnEndEdit(event.GetRow(), static_cast<int>(event.GetColumn()), *event.GetText());
}

// Deferred to the event loop, so the current list event finishes before the hub reacts. Row and
// flag are captured by value because the call has returned by then.
void CSetWrkJigList::PostItemChanged(long row, long nameChanged) {
    CallAfter([this, row, nameChanged] { m_hub.OnListItemChanged(row, nameChanged); });
}
// Runs at once, with row -1 meaning that the selection changed rather than one row's data.
void CSetWrkJigList::SendSelectionChanged() {
    m_hub.OnListItemChanged(-1, 0);
}
void CSetWrkJigList::SendDeleteItem(long row) {
    m_hub.OnDeleteItem(row);
}
void CSetWrkJigList::PostCopyItem(long row) {
    CallAfter([this, row] { m_hub.OnCopyItem(row); });
}
// Gives -1 when no row is selected.
long CSetWrkJigList::SelectedRow() const {
    return m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}
// When setPositionMenu is false, positionMenu is ignored and the position button keeps its state.
void CSetWrkJigList::EnableButtons(bool remove, bool copy, bool positionMenu, bool setPositionMenu) {
    m_deleteButton->Enable(remove);
    m_copyButton->Enable(copy);
    if (setPositionMenu) m_positionButton->Enable(positionMenu);
}
void CSetWrkJigList::InvalidateList() {
    m_list->Refresh(false);
}
std::optional<WjCoordChoice> CSetWrkJigList::ChooseWorkCoordinate(const WjCoordTable* table) {
    return RunWorkCoordChoice(this, m_env, table);
}

std::optional<WjCoordChoice> RunWorkCoordChoice(wxWindow* owner, const SetWrkJigEnv& env,
                                                const WjCoordTable* table) {
    if (env.coordKernel == nullptr) return std::nullopt;
    CWCoordSelect dialog(owner, *env.coordKernel, env.decimals);
    // The coordinate page's edits are not in the kernel until the set-up is confirmed.
    if (table) dialog.SetCoordTable(*table);
    if (dialog.DoModal() != wxID_OK) return std::nullopt;
    // The result is copied out before the dialog goes out of scope.
    return WjCoordChoice{dialog.m_result.position, dialog.m_result.second};
}

// ---------------------------------------------------------------- add buttons

CSetWrkJigAdd::CSetWrkJigAdd(wxWindow* parent, CSetWrkJigDlg& hub) : wxPanel(parent, 710) {
    struct Button {
        int id;
        int kind;
        long fromFile;
    };
    // The id is both window id and caption string id. The first two entries add the same kind and
    // differ only in fromFile.
    const Button buttons[4] = {{1442, wj_kind::kWork, 0}, {2332, wj_kind::kWork, 1}, {1443, wj_kind::kJig, 0},
                               {1444, wj_kind::kChuck, 0}};
    auto* column = new wxBoxSizer(wxVERTICAL);
    for (std::size_t i = 0; i < 4; ++i) {
        const Button b = buttons[i];
        m_buttons[i] = new wxButton(this, b.id, Res(static_cast<std::uint32_t>(b.id)));
        // The entry is captured by value because b ends with each pass of the loop; the hub is
        // captured by reference and must outlive the buttons.
        m_buttons[i]->Bind(wxEVT_BUTTON, [&hub, b](wxCommandEvent&) { hub.OnAddItem(b.kind, b.fromFile); });
        column->Add(m_buttons[i], 0, wxEXPAND | wxALL, 4);
    }
    // Flags follow the order of the table above. The hub's environment is read here, so it must be
    // set before this panel is built. Hidden buttons take no room in the sizer, so the others
    // close up.
    const std::array<bool, 4> shown = SetWrkJigModel::AddButtonsShown(hub.Env().productMode);
    for (std::size_t i = 0; i < 4; ++i)
        m_buttons[i]->Show(shown[i]);
    SetSizer(column);
}
