/*
 * Provides the windows for editing text import formats: a property page with two tabs, each
 * listing the formats of one data kind, and a dialog that edits a single format. The dialog fills
 * its controls from its model, passes column changes on at once, and reads the other controls back
 * only in OnOK. The lists hold no cell text; they ask for it by event and the models answer, so a
 * refresh is enough to show changed data. Accepted formats go into the page's model, which returns
 * the place to show, and the page's OnOK applies that model.
 */
#include "simstudio/tooldlg/wx/TextInputSettingWx.h"

#include "platform/Utf8.h"
#include "simstudio/analysis/wx/CalcExpressionDlg.h"
#include "simstudio/uikit/wx/QxColorRef.h"
#include "simstudiores/StringTable.h"

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <climits>
#include <utility>

using namespace text_import;
namespace dlg = text_input_dlg;

namespace {

wxString Text(std::uint32_t id) {
    return wxString::FromUTF8(std::string(simstudiores::LoadString(id)));
}

constexpr int kTabControl = 2507, kFormatList = 2508;
constexpr int kTabAdd = 1530, kTabEdit = 2403, kTabDelete = 1549, kTabUp = 1062, kTabDown = 1063;
constexpr int kKindLabels[2] = {20646, 333};
// A menu id is this base plus the entry's index, so subtracting it gives the index back: entry 3
// has id 1003.
constexpr int kMenuBase = 1000;

// A spin control beside a line edit: the edit's number steps within 1 to the largest integer.
wxSpinButton* MakeLineSpin(wxWindow* parent, int id, wxTextCtrl* edit) {
    auto* spin = new wxSpinButton(parent, id, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL | wxSP_ARROW_KEYS);
    spin->SetRange(1, INT_MAX);
    long value = 1;
    // Text that is no number, or a number below 1, starts the spin at 1: "0" gives 1 and "12"
    // gives 12.
    if (!edit->GetValue().ToLong(&value) || value < 1) value = 1;
    spin->SetValue(static_cast<int>(value));
    // ChangeValue sends no text event, so a spin step does not come back through the edit's
    // handler below.
    spin->Bind(wxEVT_SPIN, [edit](wxSpinEvent& e) { edit->ChangeValue(wxString::Format("%d", e.GetPosition())); });
    edit->Bind(wxEVT_TEXT, [edit, spin](wxCommandEvent& e) {
        long v = 0;
        // While the user types, the text may be empty or out of range; the spin then keeps its
        // last good value.
        if (edit->GetValue().ToLong(&v) && v >= 1 && v <= INT_MAX) spin->SetValue(static_cast<int>(v));
        e.Skip();
    });
    return spin;
}

} // namespace

// ---------------------------------------------------------------- calculator

bool RunImportExpressionCalculator(wxWindow* owner, const std::wstring& expression, bool integer,
                                   std::wstring& result) {
    // The expression is written in terms of the variable X. The caller's result is written only on
    // OK, so a cancelled calculator leaves it untouched.
    CCalculator calculator(Text(771).ToStdWstring(), expression, owner);
    calculator.SetVariable(L'X');
    calculator.SetDescription(Text(20650).ToStdWstring());
    calculator.SetIntegerResult(integer ? 1 : 0);
    if (calculator.DoModal() != wxID_OK) return false;
    result = calculator.Expression();
    return true;
}

// ---------------------------------------------------------------- editor

CTextInputSettingDlg::CTextInputSettingDlg(wxWindow* parent, const CTextInputManager& manager, int dataKind,
                                           const TextInputFormat& format, TextInputSettingEnv env)
    : CQxDialog(dlg::kTemplateId, parent), m_model(manager, dataKind, format), m_env(std::move(env)),
      m_window(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)),
      m_windowText(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT)),
      m_highlight(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)),
      m_highlightText(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT)) {
    // The four system colours were read once in the initialisers, so OnCellInfo can use them for
    // each cell without asking the system again.
    Create(dlg::kTemplateId, parent, Text(769));
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, 4, 4);
    grid->AddGrowableCol(1);

    grid->Add(new wxStaticText(this, 2509, Text(2509)), 0, wxALIGN_CENTER_VERTICAL);
    m_pName = new wxTextCtrl(this, dlg::kName);
    grid->Add(m_pName, 1, wxEXPAND);

    grid->Add(new wxStaticText(this, 2421, Text(2421)), 0, wxALIGN_CENTER_VERTICAL);
    m_pKind = new wxChoice(this, dlg::kDataKind);
    const auto& kinds = manager.DataKinds();
    // The client data carries the kind's index cast to a pointer, not an address. ShowFormat,
    // ReadFields and OnDataKindChosen cast it back and must never dereference it.
    for (std::size_t i = 0; i < kinds.size(); ++i)
        m_pKind->Append(wxString(kinds[i].label), reinterpret_cast<void*>(static_cast<std::intptr_t>(i)));
    grid->Add(m_pKind, 0);

    grid->Add(new wxStaticText(this, 2510, Text(2510)), 0, wxALIGN_CENTER_VERTICAL);
    auto* layout = new wxBoxSizer(wxHORIZONTAL);
    // wxRB_GROUP opens a radio group that the next button joins, so creation order decides which
    // buttons exclude each other.
    m_pDelimited = new wxRadioButton(this, dlg::kDelimited, Text(2516), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_pFixed = new wxRadioButton(this, dlg::kFixedWidth, Text(2517));
    layout->Add(m_pDelimited, 0, wxRIGHT, 8);
    layout->Add(m_pFixed, 0);
    grid->Add(layout, 0);

    grid->Add(new wxStaticText(this, 2511, Text(2511)), 0, wxALIGN_CENTER_VERTICAL);
    auto* lines = new wxBoxSizer(wxHORIZONTAL);
    m_pStart = new wxTextCtrl(this, dlg::kStartLine);
    lines->Add(m_pStart, 0);
    lines->Add(MakeLineSpin(this, dlg::kStartSpin, m_pStart), 0, wxRIGHT, 8);
    grid->Add(lines, 0);

    grid->Add(new wxStaticText(this, dlg::kStaticHeader, Text(2523)), 0, wxALIGN_CENTER_VERTICAL);
    auto* header = new wxBoxSizer(wxHORIZONTAL);
    m_pHeaderCheck = new wxCheckBox(this, dlg::kHeaderCheck, Text(2522));
    m_pHeader = new wxTextCtrl(this, dlg::kHeaderLine);
    header->Add(m_pHeaderCheck, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    header->Add(m_pHeader, 0);
    header->Add(MakeLineSpin(this, dlg::kHeaderSpin, m_pHeader), 0);
    grid->Add(header, 0);

    grid->Add(new wxStaticText(this, dlg::kStaticFormat, Text(1088)), 0, wxALIGN_CENTER_VERTICAL);
    auto* delimiters = new wxBoxSizer(wxHORIZONTAL);
    const int delimiterIds[3] = {dlg::kTab, dlg::kComma, dlg::kSpace};
    const std::uint32_t delimiterText[3] = {2520, 2519, 33077};
    for (int i = 0; i < 3; ++i) {
        // The first of the three opens a second radio group; without it, choosing a delimiter
        // would clear the delimited or fixed width choice.
        m_delimiters[static_cast<std::size_t>(i)] = new wxRadioButton(
            this, delimiterIds[i], Text(delimiterText[i]), wxDefaultPosition, wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        delimiters->Add(m_delimiters[static_cast<std::size_t>(i)], 0, wxRIGHT, 8);
    }
    m_pCont = new wxCheckBox(this, dlg::kContDelimiter, Text(2521));
    delimiters->Add(m_pCont, 0);
    grid->Add(delimiters, 0);

    grid->Add(new wxStaticText(this, dlg::kStaticQuotation, Text(2513)), 0, wxALIGN_CENTER_VERTICAL);
    m_pQuote = new wxChoice(this, dlg::kQuotation);
    // The client values 0 to 2 equal the entries' positions. ShowFormat selects by position while
    // ReadFields returns the client value, so the two must stay equal for a format to survive a
    // round trip.
    m_pQuote->Append("\"", reinterpret_cast<void*>(0));
    m_pQuote->Append("'", reinterpret_cast<void*>(1));
    m_pQuote->Append(Text(20225), reinterpret_cast<void*>(2));
    grid->Add(m_pQuote, 0);
    top->Add(grid, 0, wxEXPAND | wxALL, 6);

    auto* columnsRow = new wxBoxSizer(wxHORIZONTAL);
    columnsRow->Add(new wxStaticText(this, 2514, Text(2514)), 1, wxALIGN_CENTER_VERTICAL);
    auto* add = new wxButton(this, dlg::kAddColumn, Text(1524));
    auto* remove = new wxButton(this, dlg::kDeleteColumn, Text(1101));
    auto* left = new wxBitmapButton(this, dlg::kMoveLeft, wxArtProvider::GetBitmap(wxART_GO_BACK, wxART_BUTTON));
    auto* right = new wxBitmapButton(this, dlg::kMoveRight, wxArtProvider::GetBitmap(wxART_GO_FORWARD, wxART_BUTTON));
    for (wxWindow* w : {static_cast<wxWindow*>(add), static_cast<wxWindow*>(remove), static_cast<wxWindow*>(left),
                        static_cast<wxWindow*>(right)})
        columnsRow->Add(w, 0, wxLEFT, 4);
    top->Add(columnsRow, 0, wxEXPAND | wxLEFT | wxRIGHT, 6);
    m_pList = new CTextInputSettingList(this, dlg::kColumns, wxLC_HRULES | wxLC_VRULES | wxBORDER_SUNKEN);
    m_pList->m_bCellCursor = 1;
    m_pList->SetMinSize(wxSize(480, 60));
    top->Add(m_pList, 1, wxEXPAND | wxALL, 6);

    auto* buttons = new wxStdDialogButtonSizer();
    auto* ok = new wxButton(this, wxID_OK);
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, Text(2)));
    buttons->Realize();
    top->Add(buttons, 0, wxEXPAND | wxALL, 6);
    SetSizerAndFit(top);

    // The handler sits on the dialog and not on the list, which is why OnCellInfo checks which
    // list is asking.
    Bind(wxEVT_LISTEX_GETCELLINFO, &CTextInputSettingDlg::OnCellInfo, this);
    for (int id : {dlg::kDelimited, dlg::kFixedWidth, dlg::kTab, dlg::kComma, dlg::kSpace})
        Bind(wxEVT_RADIOBUTTON, [this, id](wxCommandEvent&) {
            // Choosing space also ticks this box. The user can untick it again, and choosing
            // another delimiter leaves it as it is. Setting a radio button from code sends no
            // event, so ShowFormat can show space with the box clear.
            if (id == dlg::kSpace) m_pCont->SetValue(true);
            UpdateEnabling();
        }, id);
    m_pHeaderCheck->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { UpdateEnabling(); });
    m_pKind->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnDataKindChosen(); });
    // Column -1 asks for the menu that adds a column; it opens at the button's lower left corner.
    add->Bind(wxEVT_BUTTON, [this, add](wxCommandEvent&) {
        OpenColumnMenu(-1, add->GetPosition() + wxPoint(0, add->GetSize().y));
    });
    remove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DeleteColumn(); });
    left->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { MoveColumn(-1); });
    right->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { MoveColumn(+1); });
    ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); });
    m_pList->Bind(wxEVT_LIST_COL_CLICK, [this](wxListEvent& e) { SelectColumn(e.GetColumn()); });
    m_pList->Bind(wxEVT_LIST_COL_RIGHT_CLICK, [this](wxListEvent& e) {
        if (e.GetColumn() >= 0) OpenColumnMenu(e.GetColumn(), ScreenToClient(wxGetMousePosition()));
    });
    // The column is worked out from the mouse position through ColumnAt; a click beside the
    // columns opens no menu.
    m_pList->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, [this](wxListEvent& e) {
        const int column = ColumnAt(m_pList->ScreenToClient(wxGetMousePosition()));
        if (column >= 0) OpenColumnMenu(column, ScreenToClient(wxGetMousePosition()));
        (void)e;
    });
    // EditExpression works on the model's current column. In a double click, the first press has
    // already set it through the handler below.
    m_pList->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { EditExpression(); });
    // A press outside the columns keeps the current column. Skip lets the list go on with its own
    // handling of the click.
    m_pList->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
        const int column = ColumnAt(e.GetPosition());
        if (column >= 0) m_model.SetCurrentColumn(column);
        m_pList->Refresh();
        e.Skip();
    });
    // This comes last because it writes into the controls made above and fills the list, whose
    // cells need the handler bound above.
    ShowFormat();
}

// Left to the base class, the list would be deleted only after m_model is gone. Deleting a window
// also takes it off its parent's child list, so it is not deleted a second time.
CTextInputSettingDlg::~CTextInputSettingDlg() {
    // The list asks this dialog for cells while it goes: it must go first.
    delete m_pList;
    m_pList = nullptr;
}

// A runEditor hook replaces the modal loop and its return value is taken as the dialog's result;
// OnOK allows for both ways of running.
int CTextInputSettingDlg::DoModal() {
    return m_env.runEditor ? m_env.runEditor(*this) : ShowModal();
}

void CTextInputSettingDlg::ShowFormat() {
    const TextInputDlgFields f = m_model.Fields();
    m_pName->ChangeValue(wxString(f.name));
    // If no entry carries the model's data kind, the first entry is shown.
    int entry = 0;
    for (unsigned i = 0; i < m_pKind->GetCount(); ++i)
        if (reinterpret_cast<std::intptr_t>(m_pKind->GetClientData(i)) == m_model.DataKind()) entry = static_cast<int>(i);
    if (m_pKind->GetCount() > 0) m_pKind->SetSelection(entry);
    (f.delimited ? m_pDelimited : m_pFixed)->SetValue(true);
    m_pStart->ChangeValue(wxString(f.startLine));
    m_pHeader->ChangeValue(wxString(f.headerLine));
    m_pHeaderCheck->SetValue(f.headerOn);
    // The index follows the order in which the buttons were made: tab is 0, comma is 1, and
    // whatever else the model reports falls to 2, space.
    const int index = f.delimiterButton == dlg::kTab ? 0 : f.delimiterButton == dlg::kComma ? 1 : 2;
    m_delimiters[static_cast<std::size_t>(index)]->SetValue(true);
    m_pCont->SetValue(f.contDelimiter);
    // A negative entry clears the choice; ReadFields turns an empty choice back into -1.
    m_pQuote->SetSelection(f.quotationEntry >= 0 ? f.quotationEntry : wxNOT_FOUND);
    UpdateEnabling();
    BuildColumns();
}

// Reverses ShowFormat without touching the model. With nothing selected, the data kind falls back
// to 0 but the quotation entry to -1.
TextInputDlgFields CTextInputSettingDlg::ReadFields() const {
    TextInputDlgFields f;
    f.name = m_pName->GetValue().ToStdWstring();
    const int entry = m_pKind->GetSelection();
    f.dataKindEntry = entry >= 0 ? static_cast<int>(reinterpret_cast<std::intptr_t>(m_pKind->GetClientData(
                                       static_cast<unsigned>(entry))))
                                 : 0;
    f.delimited = m_pDelimited->GetValue();
    f.startLine = m_pStart->GetValue().ToStdWstring();
    f.headerOn = m_pHeaderCheck->GetValue();
    f.headerLine = m_pHeader->GetValue().ToStdWstring();
    // Only the first two buttons are asked; if neither is set, space is taken.
    f.delimiterButton = m_delimiters[0]->GetValue() ? dlg::kTab : m_delimiters[1]->GetValue() ? dlg::kComma : dlg::kSpace;
    f.contDelimiter = m_pCont->GetValue();
    const int quote = m_pQuote->GetSelection();
    f.quotationEntry =
        quote >= 0 ? static_cast<int>(reinterpret_cast<std::intptr_t>(m_pQuote->GetClientData(static_cast<unsigned>(quote))))
                   : -1;
    return f;
}

// The state comes from the controls and not from the model, because the model gets these fields
// only in OnOK. The rule for each id lies in ControlEnabled, and an id with no window is passed
// over.
void CTextInputSettingDlg::UpdateEnabling() {
    const bool delimited = m_pDelimited->GetValue();
    const bool headerOn = m_pHeaderCheck->GetValue();
    for (int id : {dlg::kStaticFormat, dlg::kTab, dlg::kComma, dlg::kSpace, dlg::kContDelimiter, dlg::kStaticQuotation,
                   dlg::kQuotation, dlg::kStaticHeader, dlg::kHeaderCheck, dlg::kHeaderLine})
        if (wxWindow* w = FindWindow(id)) w->Enable(CTextInputSettingDlgModel::ControlEnabled(id, delimited, headerOn));
}

// Rebuilds the whole header from the model. It is called after changes to the set, type or order
// of columns; a change of expression needs only a refresh.
void CTextInputSettingDlg::BuildColumns() {
    m_pList->DeleteAllColumns();
    const auto columns = m_model.Columns();
    for (std::size_t c = 0; c < columns.size(); ++c)
        m_pList->InsertColumn(static_cast<long>(c), wxString(columns[c].label), wxLIST_FORMAT_LEFT, columns[c].width);
    // The list has a single row, whose cells come from OnCellInfo.
    m_pList->SetItemCount(1);
    if (m_model.CurrentColumn() >= 0) m_pList->m_nCurColumn = m_model.CurrentColumn();
    m_pList->Refresh();
}

void CTextInputSettingDlg::OnCellInfo(CQxListCellEvent& event) {
    LISTEXCELLINFO* info = event.GetCellInfo();
    // A request from another list is skipped, so that another handler can answer it.
    if (info == nullptr || event.GetList() != m_pList) {
        event.Skip();
        return;
    }
    const auto columns = m_model.Columns();
    // The list can have more columns than the model for a moment, between a deletion in the model
    // and BuildColumns; such a cell is left alone.
    if (info->nColumn < 0 || info->nColumn >= static_cast<int>(columns.size())) return;
    info->strText = columns[static_cast<std::size_t>(info->nColumn)].cell;
    // With only one row, colouring this cell marks the whole current column.
    const bool current = info->nColumn == m_model.CurrentColumn();
    info->clrBack = ToColorRef(current ? m_highlight : m_window);
    info->clrText = ToColorRef(current ? m_highlightText : m_windowText);
}

// Walks the column widths from the left, starting at minus the scroll position. With a scroll
// position of 30 and widths 80 and 100, column 0 covers -30 to 49 and column 1 covers 50 to 149,
// so x = 60 gives 1. A point left of the first or right of the last column gives -1.
int CTextInputSettingDlg::ColumnAt(const wxPoint& listPoint) const {
    int x = -m_pList->GetScrollPos(wxHORIZONTAL);
    for (int c = 0; c < m_pList->GetColumnCount(); ++c) {
        const int w = m_pList->GetColumnWidth(c);
        if (listPoint.x >= x && listPoint.x < x + w) return c;
        x += w;
    }
    return -1;
}

// Serves two purposes: with a column of 0 or more it selects that column and offers to retype it,
// its present type ticked; with -1 it offers the same entries for adding a column.
void CTextInputSettingDlg::OpenColumnMenu(int column, const wxPoint& at) {
    if (column >= 0) SelectColumn(column);
    wxMenu menu;
    const auto entries = m_model.MenuEntries();
    const std::uint32_t ticked = m_model.TickedCommand(column);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Command 0 stands for a separator. Separators still use up an index, so the ids of the
        // entries after them keep matching their positions.
        if (entries[i].command == 0) {
            menu.AppendSeparator();
            continue;
        }
        const int id = kMenuBase + static_cast<int>(i);
        if (column >= 0) {
            menu.AppendCheckItem(id, wxString(entries[i].label));
            if (entries[i].command == ticked) menu.Check(id, true);
        } else {
            menu.Append(id, wxString(entries[i].label));
        }
    }
    // A dismissed menu returns wxID_NONE, which is -3, so chosen becomes -1003 and the range check
    // below ends the call.
    const int chosen = GetPopupMenuSelectionFromUser(menu, at) - kMenuBase;
    if (chosen < 0 || chosen >= static_cast<int>(entries.size()) || entries[static_cast<std::size_t>(chosen)].command == 0)
        return;
    const std::uint32_t command = entries[static_cast<std::size_t>(chosen)].command;
    if (column >= 0) RetypeColumnCommand(column, command);
    else AddColumnCommand(command);
}

// The list is rebuilt only if the model reports that it took the column.
void CTextInputSettingDlg::AddColumnCommand(std::uint32_t command) {
    if (m_model.AddColumn(command)) BuildColumns();
}

void CTextInputSettingDlg::RetypeColumnCommand(int column, std::uint32_t command) {
    if (m_model.RetypeColumn(column, command)) BuildColumns();
}

// The model is asked again after the call, and the list follows the column it holds, not the one
// passed in. Row 0 is selected because it is the only row.
void CTextInputSettingDlg::SelectColumn(int column) {
    m_model.SetCurrentColumn(column);
    if (m_model.CurrentColumn() >= 0) {
        m_pList->m_nCurColumn = m_model.CurrentColumn();
        m_pList->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                              wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    }
    m_pList->Refresh();
}

void CTextInputSettingDlg::DeleteColumn() {
    if (m_model.CurrentColumn() < 0) return;
    m_model.DeleteCurrentColumn();
    BuildColumns();
}

// Takes -1 for left and +1 for right. An unchanged current column is read as nothing moved, which
// saves the rebuild.
void CTextInputSettingDlg::MoveColumn(int step) {
    const int before = m_model.CurrentColumn();
    m_model.MoveCurrentColumn(step);
    if (m_model.CurrentColumn() != before) BuildColumns();
}

void CTextInputSettingDlg::EditExpression() {
    const int column = m_model.CurrentColumn();
    // This test must pass before the column is used as an index into the format's items.
    if (!m_model.ColumnTakesExpression(column)) return;
    const bool integer = text_input_setting::ItemValueType(m_model.Format().items[static_cast<std::size_t>(column)].kind) ==
                         text_input_setting::kInteger;
    std::wstring result;
    // The environment's calculator takes precedence; without one, the real dialog above runs.
    const auto& calculator = m_env.calculator ? m_env.calculator : RunImportExpressionCalculator;
    if (!calculator(this, m_model.Expression(column), integer, result)) return;
    m_model.SetExpression(column, result);
    // The columns stay as they are; the refresh makes the list ask OnCellInfo for the new text.
    m_pList->Refresh();
}

void CTextInputSettingDlg::OnDataKindChosen() {
    const int entry = m_pKind->GetSelection();
    if (entry < 0) return;
    const int kind = static_cast<int>(reinterpret_cast<std::intptr_t>(m_pKind->GetClientData(static_cast<unsigned>(entry))));
    // Choosing the same kind again stops here, so the columns are not sent through ChangeDataKind
    // for nothing.
    if (kind == m_model.DataKind()) return;
    m_model.ChangeDataKind(kind);
    // Only the columns are rebuilt. Calling ShowFormat here would overwrite what the user has
    // typed in the other controls but not yet stored.
    BuildColumns();
}

void CTextInputSettingDlg::OnOK() {
    // Column edits are already in the model, so only the plain fields are stored. This must come
    // before the dialog ends, because the caller reads DataKind and Format right after DoModal.
    m_model.Store(ReadFields());
    // EndModal is valid only inside ShowModal. When a runEditor hook drives the dialog without it,
    // the result is kept as the return code.
    if (IsModal()) EndModal(wxID_OK);
    else SetReturnCode(wxID_OK);
}

// ---------------------------------------------------------------- tab

CTextInputSettingTab::CTextInputSettingTab(wxWindow* parent, CTextInputSetting& page, int dataKind)
    : wxPanel(parent, CTextInputSettingTab::kTemplateId), m_page(page), m_kind(dataKind) {
    m_pList = new CQxListCtrlEx(this, kFormatList, wxLC_HRULES | wxLC_VRULES | wxBORDER_SUNKEN);
    m_pList->InsertColumn(0, Text(2509), wxLIST_FORMAT_LEFT, 150);
    m_pList->InsertColumn(1, Text(20440), wxLIST_FORMAT_LEFT, 300);
    // The array order is the order on screen from left to right, which PlaceControls relies on.
    m_buttons[0] = new wxButton(this, kTabAdd, Text(1524));
    m_buttons[1] = new wxButton(this, kTabEdit, Text(306));
    m_buttons[2] = new wxButton(this, kTabDelete, Text(1101));
    m_buttons[3] = new wxBitmapButton(this, kTabUp, wxArtProvider::GetBitmap(wxART_GO_UP, wxART_BUTTON));
    m_buttons[4] = new wxBitmapButton(this, kTabDown, wxArtProvider::GetBitmap(wxART_GO_DOWN, wxART_BUTTON));
    Bind(wxEVT_LISTEX_GETCELLINFO, &CTextInputSettingTab::OnCellInfo, this);
    m_buttons[0]->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { AddFormat(); });
    m_buttons[1]->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EditFormat(SelectedRow()); });
    m_buttons[2]->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DeleteFormat(); });
    m_buttons[3]->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { MoveFormat(-1); });
    m_buttons[4]->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { MoveFormat(+1); });
    m_pList->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& e) {
        // Without an idle hook the double click always opens the editor; with one, it is ignored
        // while the hook says no.
        const auto& idle = m_page.Env().isInteractiveIdle;
        if (idle && !idle()) return;
        EditFormat(static_cast<int>(e.GetIndex()));
    });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        PlaceControls(e.GetSize());
        e.Skip();
    });
    ShowFormats(-1);
}

// The list's cell requests are handled by this tab, so the list must go while the tab is still
// whole and not later with the base window.
CTextInputSettingTab::~CTextInputSettingTab() {
    delete m_pList;
    m_pList = nullptr;
}

void CTextInputSettingTab::PlaceControls(const wxSize& size) {
    // The buttons line up from the right along the top; the list fills the rest below them.
    int x = size.x - 4;
    int height = 0;
    // The test comes before the decrement, so the unsigned index runs from 4 down to 0 without
    // wrapping. For a width of 400 and buttons 80 wide, x starts at 396, the last button lands at
    // 316 and the one before it at 232.
    for (std::size_t i = m_buttons.size(); i-- > 0;) {
        const wxSize b = m_buttons[i]->GetBestSize();
        x -= b.x;
        m_buttons[i]->SetSize(x, 4, b.x, b.y);
        x -= 4;
        height = std::max(height, b.y);
    }
    const int top = 4 + height + 4;
    // The zero limit keeps a very small panel from giving the list a negative size.
    m_pList->SetSize(4, top, std::max(0, size.x - 8), std::max(0, size.y - top - 4));
}

void CTextInputSettingTab::OnCellInfo(CQxListCellEvent& event) {
    LISTEXCELLINFO* info = event.GetCellInfo();
    if (info == nullptr || event.GetList() != m_pList) {
        event.Skip();
        return;
    }
    const auto& blocks = m_page.Model().Tab(m_kind).Blocks();
    // After Remove and before ShowFormats sets the new count, the list may still ask for a row
    // that no longer exists.
    if (info->nRow < 0 || info->nRow >= static_cast<int>(blocks.size())) return;
    const FormatBlock& block = blocks[static_cast<std::size_t>(info->nRow)];
    info->strText = info->nColumn == 0 ? block.format.name : block.description;
}

// Brings the list in line with the model. The old selection is cleared first, because it belongs
// to row numbers, and the same number may now stand for another format. A selectRow out of range,
// such as -1, leaves nothing selected.
void CTextInputSettingTab::ShowFormats(int selectRow) {
    const int count = m_page.Model().Tab(m_kind).Count();
    for (long row = m_pList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row != -1;
         row = m_pList->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        m_pList->SetItemState(row, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    m_pList->SetItemCount(count);
    if (selectRow >= 0 && selectRow < count) SelectRow(selectRow);
    m_pList->Refresh();
}

// Gives the first selected row, or -1 when there is none; the callers test for that.
int CTextInputSettingTab::SelectedRow() const {
    return static_cast<int>(m_pList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

void CTextInputSettingTab::SelectRow(int row) {
    m_pList->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    m_pList->EnsureVisible(row);
    m_pList->SetFocus();
}

void CTextInputSettingTab::AddFormat() {
    CTextInputSettingDlg editor(this, m_page.Manager(), m_kind, CTextInputSettingModel::NewFormat(), m_page.Env());
    if (editor.DoModal() != wxID_OK) return;
    // The user may have changed the data kind in the editor, so both kinds are passed on, and
    // ShowPlace may switch to the other tab.
    m_page.ShowPlace(m_page.Model().AddEdited(m_kind, editor.DataKind(), editor.Format()));
}

void CTextInputSettingTab::EditFormat(int row) {
    auto& tab = m_page.Model().Tab(m_kind);
    // This also catches the -1 that SelectedRow gives when no row is selected.
    if (row < 0 || row >= tab.Count()) return;
    CTextInputSettingDlg editor(this, m_page.Manager(), m_kind, tab.Blocks()[static_cast<std::size_t>(row)].format,
                                m_page.Env());
    if (editor.DoModal() != wxID_OK) return;
    const auto place = m_page.Model().EditRow(m_kind, row, editor.DataKind(), editor.Format());
    // A format that changed its kind has left this tab. ShowPlace refreshes only the tab it moved
    // to, so this one is refreshed here.
    if (place.dataKind != m_kind) ShowFormats(-1);
    m_page.ShowPlace(place);
}

void CTextInputSettingTab::DeleteFormat() {
    const int row = SelectedRow();
    if (row < 0) return;
    m_page.Model().Tab(m_kind).Remove(row);
    // Nothing stays selected, so pressing the button again deletes nothing until the user picks a
    // row.
    ShowFormats(-1);
}

void CTextInputSettingTab::MoveFormat(int step) {
    const int row = SelectedRow();
    if (row < 0) return;
    // Move returns the row to select, and reselecting it lets the next press act on the row shown.
    ShowFormats(m_page.Model().Tab(m_kind).Move(row, step));
}

// ---------------------------------------------------------------- page

CTextInputSetting::CTextInputSetting(CTextInputManager& manager, TextInputSettingEnv env)
    : CQxPropertyPage(kTemplateId, Text(767)), m_manager(manager), m_env(std::move(env)), m_model(manager) {}

CTextInputSetting::~CTextInputSetting() {
    // The tabs read the model for their cells: they go before it.
    DestroyChildren();
}

void CTextInputSetting::OnInitPage() {
    // Loading comes before the tabs are made, because each tab reads its formats from the model in
    // its constructor.
    m_model.Load();
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_pTabs = new wxNotebook(this, kTabControl);
    // The kind, the index in m_tabs and the notebook page share the numbers 0 and 1.
    for (int kind = 0; kind < 2; ++kind) {
        m_tabs[static_cast<std::size_t>(kind)] = new CTextInputSettingTab(m_pTabs, *this, kind);
        m_pTabs->AddPage(m_tabs[static_cast<std::size_t>(kind)], Text(kKindLabels[kind]));
    }
    m_pTabs->SetSelection(0);
    top->Add(m_pTabs, 1, wxEXPAND | wxALL, 5);
    SetSizer(top);
}

void CTextInputSetting::ShowPlace(const CTextInputSettingModel::Place& place) {
    CTextInputSettingTab* tab = Tab(place.dataKind);
    if (tab == nullptr) return;
    const int index = place.dataKind == kCoordData ? 1 : 0;
    // The page is switched before ShowFormats, which moves the focus to the list when it selects a
    // row; the list should be visible by then.
    if (m_pTabs->GetSelection() != index) m_pTabs->SetSelection(static_cast<std::size_t>(index));
    tab->ShowFormats(place.row);
}

void CTextInputSetting::AddFormatToTab(int dataKind, const TextInputFormat& format) {
    ShowPlace(m_model.AddFormatToTab(dataKind, format));
}

void CTextInputSetting::OnOK() {
    // A null m_pTabs means that OnInitPage never ran and the model was never loaded, so there is
    // nothing to apply.
    if (m_pTabs != nullptr) m_model.Apply(m_env.saveFormats);
    NoteActivePage();
    CQxPropertyPage::OnOK();
}
