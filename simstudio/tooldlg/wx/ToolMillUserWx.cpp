/*
 * Builds the page on which the outline of a user-defined mill is typed, pasted or read from a DXF
 * drawing, plus helpers that take any owner window, grid or drawing kernel. The rows in the
 * model's OutlinePointList are the data and the grid is a view of them: an edit, a menu command or
 * an import changes the rows first, then the cells are rewritten from the rows' own text.
 * CreateWindow makes the grid and then the menu that works on it. The model hears of a change
 * through OnRowsChanged, with the row number after a cell edit and -1 after a menu command.
 */
#include "simstudio/tooldlg/wx/ToolMillUserWx.h"

#include <algorithm>

#include "simstudio/tooldlg/ToolCatalog.h"
#include "simstudio/tooldlg/ToolTurnModel.h"
#include "simstudio/tooldlg/wx/ToolListPickers.h"
#include "simstudio/uikit/wx/QxControls.h"
#include "simstudio/uikit/wx/QxFileDialog.h"
#include "simstudiores/ToolBarsMenus.h"

#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/menu.h>
#include <wx/grid.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

namespace {

constexpr int kOutlineDxfFileKind = 12;
constexpr std::uint32_t kOutlineMenu = 702;
// Menu items take ids below 0x7FFF only: a pop-up's items are numbered from here and mapped back.
constexpr int kOutlineFirstItem = 1000;

// The locker opens the clipboard and closes it again on return; when it cannot be opened, the
// answer is the same as for no text.
bool OutlineClipboardHasText() {
    wxClipboardLocker locker;
    return !!locker && wxTheClipboard->IsSupported(wxDF_UNICODETEXT);
}

std::wstring OutlineClipboardText() {
    std::wstring text;
    wxClipboardLocker locker;
    // Support is asked again here, since the clipboard can change between the menu being built and
    // the paste. A clipboard that cannot be opened gives the same empty string as one without
    // text.
    if (!locker || !wxTheClipboard->IsSupported(wxDF_UNICODETEXT)) return text;
    wxTextDataObject data;
    if (wxTheClipboard->GetData(data)) text = data.GetText().ToStdWstring();
    return text;
}

// The drawing's layer list as the layer dialog reads it.
class OutlineLayerCalls : public ToolListCalls {
public:
    explicit OutlineLayerCalls(OutlineDxfCalls& kernel) : m_kernel(kernel) {}
    long guiGetMaxLayerCnt() override { return m_kernel.guiGetMaxLayerCnt(); }
    long guiGetLayerName(long index, wchar_t* name) override { return m_kernel.guiGetLayerName(index, name); }

private:
    OutlineDxfCalls& m_kernel;
};

} // namespace

// The returned function keeps the owner pointer and a reference to the kernel, so both must
// outlive it. It writes layer only when the dialog ends with OK; on cancel it returns false and
// leaves layer as it was.
std::function<bool(long& layer)> OutlineLayerChooser(wxWindow* owner, OutlineDxfCalls& kernel,
                                                     std::function<void()> showMessages) {
    return [owner, &kernel, showMessages = std::move(showMessages)](long& layer) {
        // Declared before the dialog so that it is destroyed after it, because the dialog is given
        // the adapter to read from.
        OutlineLayerCalls layers(kernel);
        CToolListSelLayerDlg dialog(owner, layers, 0, showMessages);
        if (dialog.ShowModal() != wxID_OK) return false;
        layer = dialog.LayerIndex();
        return true;
    };
}

COutlineGridMenu::COutlineGridMenu(wxGrid* grid, OutlinePointList& rows, const CToolCatalog& catalog, int decimals,
                                   std::function<void()> changed)
    : m_grid(grid), m_rows(rows), m_catalog(catalog), m_decimals(decimals), m_changed(std::move(changed)) {
    // The commands work on whole rows, and GetSelectedRows reports rows selected as such, so a
    // click must not select single cells.
    m_grid->SetSelectionMode(wxGrid::wxGridSelectRows);
    m_grid->Bind(wxEVT_GRID_CELL_RIGHT_CLICK, &COutlineGridMenu::OnRightClick, this);
}

// Sorted because wx does not promise an order: a selection made as 5, 2, 3 comes back as 2, 3, 5,
// and Run relies on front() being the topmost row.
std::vector<int> COutlineGridMenu::SelectedRows() const {
    wxArrayInt selected = m_grid->GetSelectedRows();
    std::vector<int> rows(selected.begin(), selected.end());
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool COutlineGridMenu::Enabled(int command) const {
    // The clipboard is opened only when the question is about paste; other commands pass false
    // here.
    const bool paste = command == outline_cmd::kPaste && OutlineClipboardHasText();
    return m_rows.Enabled(command, SelectedRows(), paste);
}

// The grid must have at least RowCount() rows and four columns, for number, X, Z and R.
void COutlineGridMenu::Refresh() {
    for (int r = 0; r < m_rows.RowCount(); ++r)
        for (int c = 0; c < 4; ++c)
            m_grid->SetCellValue(r, c, m_rows.CellText(r, c, m_decimals));
}

// The selection is taken once, before anything changes, so the whole command works on the same
// rows. An unknown command changes nothing and only redraws the cells.
void COutlineGridMenu::Run(int command, const std::wstring* pasteText) {
    const std::vector<int> selected = SelectedRows();
    bool changed = false;
    m_grid->Freeze();
    switch (command) {
    case outline_cmd::kCopy:
    case outline_cmd::kCut: {
        // Copy and cut share this step, so a cut puts its text on the clipboard before the rows
        // go. With no text the clipboard keeps what it had.
        std::wstring text = m_rows.RowsToText(selected, m_decimals);
        if (!text.empty()) m_catalog.CopyToClipboard(m_grid, text.c_str());
        if (command == outline_cmd::kCut) changed = m_rows.Cut(selected, m_decimals, text);
        break;
    }
    // Only a null pointer means the clipboard; an empty string passed in is pasted as it is.
    case outline_cmd::kPaste: changed = m_rows.Paste(selected, pasteText ? *pasteText : OutlineClipboardText()); break;
    case outline_cmd::kClear: changed = m_rows.Clear(selected); break;
    case outline_cmd::kInsert: changed = m_rows.Insert(selected); break;
    case outline_cmd::kDelete:
        changed = m_rows.Delete(selected);
        // The old selection no longer fits the moved rows, so one row takes its place: after
        // deleting 2, 3 and 5, row 2 is selected.
        if (changed) {
            m_grid->ClearSelection();
            m_grid->SelectRow(selected.front());
        }
        break;
    default: break;
    }
    Refresh();
    m_grid->Thaw();
    // Called after the cells are up to date and the grid is thawed, so the receiver finds the grid
    // showing the new rows.
    if (changed && m_changed) m_changed();
}

// The caller owns the returned menu and must pass commands in empty, as an item's id is derived
// from its position there. Separators take no place: the third real entry gets id 1002 even with a
// separator before it.
wxMenu* COutlineGridMenu::BuildMenu(std::vector<int>& commands) const {
    auto* menu = new wxMenu;
    for (const simstudiores::MenuEntry& entry : simstudiores::SubMenuEntries(kOutlineMenu, 0)) {
        if (entry.IsSeparator()) {
            menu->AppendSeparator();
        } else {
            commands.push_back(static_cast<int>(entry.command));
            const int id = kOutlineFirstItem + static_cast<int>(commands.size()) - 1;
            menu->Append(id, wxString::FromUTF8(simstudiores::CommandTip(entry.command)),
                         wxString::FromUTF8(simstudiores::CommandStatusText(entry.command)));
            menu->Enable(id, Enabled(static_cast<int>(entry.command)));
        }
    }
    return menu;
}

void COutlineGridMenu::OnRightClick(wxGridEvent& event) {
    // Only the row-number cell opens the menu; the click selects its row when it is not selected.
    const int row = event.GetRow();
    if (row < 0 || event.GetCol() != 0) return;
    if (!m_grid->IsInSelection(row, 0)) m_grid->SelectRow(row);
    std::vector<int> commands;
    wxMenu* menu = BuildMenu(commands);
    const int chosen = m_grid->GetPopupMenuSelectionFromUser(*menu, m_grid->ScreenToClient(wxGetMousePosition()));
    delete menu;
    // Undoes the numbering of BuildMenu: 1002 gives index 2. The menu can already be deleted,
    // because the command numbers are kept in the vector.
    const int index = chosen - kOutlineFirstItem;
    if (chosen != wxID_NONE && index >= 0 && index < static_cast<int>(commands.size()))
        Run(commands[static_cast<std::size_t>(index)]);
}

void RunOutlineDxfButton(wxWindow* owner, const std::function<void(const std::wstring& path, bool shift)>& import) {
    // Read before the dialog opens, because the key may be released while a file is being picked.
    const bool shift = wxGetKeyState(WXK_SHIFT);
    CQxFileDialog dialog(true, owner, kOutlineDxfFileKind, 2, false, -1, false);
    if (dialog.DoModal() != wxID_OK || dialog.m_aPaths.empty()) return;
    import(dialog.m_aPaths.front(), shift);
}

CToolMillUserParam::CToolMillUserParam(wxWindow* parent, ToolPageOwner& owner, ToolMillCalls& kernel,
                                       ToolTurnCalls& points, const CToolCatalog& catalog, int decimals)
    : WxToolPage(parent, owner), m_model(*this, kernel, points, catalog, decimals), m_points(points),
      m_catalog(catalog), m_decimals(decimals) {
    // Stays hidden until CToolMill::PlaceParamPage puts it into the layout and shows it.
    Hide();
}

bool CToolMillUserParam::CreateWindow() {
    auto* column = new wxBoxSizer(wxVERTICAL);
    AddKindHead(column);
    column->Add(new wxStaticText(this, 1773, wxString()), 0, wxALL, 2);
    m_grid = new wxGrid(this, 1774, wxDefaultPosition, wxSize(240, 220));
    m_grid->CreateGrid(kMillOutlineRows, 4);
    m_grid->HideRowLabels();
    const wxString titles[4] = {"No.", "X", "Z", "R"};
    for (int c = 0; c < 4; ++c) {
        m_grid->SetColLabelValue(c, titles[c]);
        m_grid->SetColSize(c, c == 0 ? 35 : 45);
    }
    // Column 0 shows the row number and takes the right click for the menu, so it must not be
    // typed over.
    for (int r = 0; r < kMillOutlineRows; ++r)
        m_grid->SetReadOnly(r, 0);
    column->Add(m_grid, 1, wxEXPAND | wxALL, 4);
    auto* valueRow = new wxBoxSizer(wxHORIZONTAL);
    valueRow->Add(new wxStaticText(this, 1769, wxString()), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    valueRow->Add(new CQxComboBox(this, kMillUserValueCombo), 1, wxEXPAND);
    column->Add(valueRow, 0, wxEXPAND | wxALL, 2);
    auto* dxf = new wxButton(this, 1775, wxString());
    dxf->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        RunOutlineDxfButton(this, [this](const std::wstring& path, bool shift) { ImportDxfFile(path, shift); });
    });
    column->Add(dxf, 0, wxALL, 2);
    SetSizer(column);
    // The row takes the typed text first, then the cell is rewritten with the row's own formatted
    // text. SetCellValue raises no change event, so this handler does not call itself.
    m_grid->Bind(wxEVT_GRID_CELL_CHANGED, [this](wxGridEvent& e) {
        const int row = e.GetRow(), col = e.GetCol();
        m_model.Rows().EditCell(row, col, m_grid->GetCellValue(row, col).ToStdWstring(), m_decimals);
        m_grid->SetCellValue(row, col, m_model.Rows().CellText(row, col, m_decimals));
        m_model.OnRowsChanged(row);
    });
    // Made after the grid, since its constructor binds to it. A command may touch several rows,
    // hence -1 instead of a row number.
    m_menu = std::make_unique<COutlineGridMenu>(m_grid, m_model.Rows(), m_catalog, m_decimals,
                                                [this] { m_model.OnRowsChanged(-1); });
    Bind(EVT_QXCOMBO_COMMIT, [this](wxCommandEvent&) { m_model.OnComboChanged(); });
    wxWindow* box = FindWindow(kMillUserValueCombo);
    // Focus events do not climb to the parent window, so the handler sits on the box itself. Skip
    // lets the control do its own focus work.
    box->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
        m_model.OnFocus();
        e.Skip();
    });
    box->Bind(wxEVT_COMBOBOX_DROPDOWN, [this](wxCommandEvent& e) {
        m_model.OnDropDown();
        e.Skip();
    });
    return true;
}

void CToolMillUserParam::RefreshRows() {
    // Rows may be refreshed before CreateWindow has made the grid; there is nothing to show then.
    if (m_grid == nullptr) return;
    for (int r = 0; r < kMillOutlineRows; ++r)
        for (int c = 0; c < 4; ++c)
            m_grid->SetCellValue(r, c, m_model.Rows().CellText(r, c, m_decimals));
}

bool CToolMillUserParam::ImportDxfFile(const std::wstring& path, bool shift) {
    // Without Shift this stays an empty function, which tells the model that no layer is to be
    // asked for.
    std::function<bool(long&)> chooseLayer;
    if (shift) chooseLayer = OutlineLayerChooser(this, m_points, [this] { ShowMessageDialog(); });
    const bool ok = m_model.ImportDxf(path, chooseLayer);
    // Done after a failed import as well, so the grid matches whatever rows the model holds now.
    RefreshRows();
    return ok;
}
