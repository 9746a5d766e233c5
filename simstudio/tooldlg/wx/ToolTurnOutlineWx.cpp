/*
 * Puts the outline of a turning tool into an editable list with a button for DXF import. The grid
 * is not a window: it creates its controls as children of a dialog and answers the list's events
 * there. The points live in the model; cells are drawn from OutlineRows on request, and edits,
 * check marks and menu commands go back through it. Changes to points end in Changed, which tells
 * the model later, whereas a moved mark is reported at once. Setup gives the list its columns and
 * rows.
 */
#include "simstudio/tooldlg/wx/ToolTurnOutlineWx.h"

#include "simstudio/tooldlg/ToolCatalog.h"
#include "simstudio/tooldlg/ToolMillControls.h"
#include "simstudio/tooldlg/wx/ToolListPickers.h"
#include "simstudio/uikit/wx/QxFileDialog.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"
#include "simstudiores/StringTable.h"
#include "simstudiores/ToolBarsMenus.h"

#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/utils.h>

using namespace turn_id;

namespace {

constexpr std::uint32_t kMenuId = 702;
constexpr int kDxfFileKind = 12;
constexpr std::uint32_t kCheckedState = 0x400;
// The turning kernel's layer list as the layer dialog reads it.
class TurnLayerCalls : public ToolListCalls {
public:
    // Keeps only a reference, so the kernel must outlive the adapter; it is made on the stack for
    // one choice of layer.
    explicit TurnLayerCalls(ToolTurnCalls& kernel) : m_kernel(kernel) {}
    long guiGetMaxLayerCnt() override { return m_kernel.guiGetMaxLayerCnt(); }
    long guiGetLayerName(long index, wchar_t* name) override { return m_kernel.guiGetLayerName(index, name); }

private:
    ToolTurnCalls& m_kernel;
};

// Menu items take ids below 0x7FFF only: a pop-up's items are numbered from here and mapped back.
constexpr int kFirstMenuItem = 1000;
constexpr std::uint32_t kListTextColour = 0x000000;

} // namespace

CToolTurnOutlineGrid::CToolTurnOutlineGrid(wxWindow& dialog, ToolTurnModel& model,
                                           const CToolCatalog* catalog, int decimals)
    : m_dialog(dialog), m_model(model), m_catalog(catalog), m_decimals(decimals) {
    m_list = new CQxListCtrlEx(&dialog, kOutlineList, wxLC_HRULES | wxLC_VRULES | wxBORDER_SUNKEN);
    m_list->EnableCheckBoxes(true);
    m_list->SetBackgroundColour(*wxWHITE);
    m_list->m_bCellCursor = 1;
    m_list->SetMinSize(wxSize(200, 200));
    auto* button = new wxButton(&dialog, kOutlineButton, wxString(L"DXF " + ToolString(20009)));
    m_sizer = new wxBoxSizer(wxVERTICAL);
    m_sizer->Add(m_list, 1, wxEXPAND | wxALL, 2);
    m_sizer->Add(button, 0, wxALL, 2);

    // These three events are handled at the dialog, where other lists may send them too. Each
    // handler therefore compares the event's list with its own and skips what is not meant for it.
    dialog.Bind(wxEVT_LISTEX_GETCELLINFO, &CToolTurnOutlineGrid::OnCellInfo, this);
    dialog.Bind(wxEVT_LISTEX_BEGINEDIT, &CToolTurnOutlineGrid::OnBeginEdit, this);
    dialog.Bind(wxEVT_LISTEX_ENDEDIT, &CToolTurnOutlineGrid::OnEndEdit, this);
    m_list->Bind(wxEVT_LIST_ITEM_CHECKED, &CToolTurnOutlineGrid::OnChecked, this);
    m_list->Bind(wxEVT_LIST_ITEM_UNCHECKED, &CToolTurnOutlineGrid::OnChecked, this);
    m_list->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, &CToolTurnOutlineGrid::OnRightClick, this);
    button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ImportDxf(); });
}

CToolTurnOutlineGrid::~CToolTurnOutlineGrid() {
    // The dialog keeps these bindings together with a pointer to this grid. Left in place, they
    // could be called after the grid has gone.
    m_dialog.Unbind(wxEVT_LISTEX_GETCELLINFO, &CToolTurnOutlineGrid::OnCellInfo, this);
    m_dialog.Unbind(wxEVT_LISTEX_BEGINEDIT, &CToolTurnOutlineGrid::OnBeginEdit, this);
    m_dialog.Unbind(wxEVT_LISTEX_ENDEDIT, &CToolTurnOutlineGrid::OnEndEdit, this);
    // The list asks the dialog for its cells while it goes: it goes while this grid still answers.
    delete m_list;
    m_list = nullptr;
}

// Can be called again when the source of the outline changes, since the old columns are removed
// first. An outline from a DXF file has the columns No., Z and X; any other also gets R.
void CToolTurnOutlineGrid::Setup() {
    m_list->DeleteAllColumns();
    m_list->AppendColumn(L"No.", wxLIST_FORMAT_LEFT, 34);
    m_list->AppendColumn(L"Z", wxLIST_FORMAT_LEFT, 48);
    m_list->AppendColumn(L"X", wxLIST_FORMAT_LEFT, 48);
    if (m_model.OutlineFromDxf() == 0) m_list->AppendColumn(L"R", wxLIST_FORMAT_LEFT, 48);
    // The number of rows is fixed, whether or not a point has been entered in them.
    m_list->SetItemCount(kTurnOutlinePoints);
    m_list->Refresh();
}

void CToolTurnOutlineGrid::OnCellInfo(CQxListCellEvent& event) {
    LISTEXCELLINFO* info = event.GetCellInfo();
    if (info == nullptr || event.GetList() != m_list) {
        event.Skip();
        return;
    }
    const ToolTurnOutline rows = m_model.OutlineRows();
    info->strText = rows.CellText(info->nRow, info->nColumn, m_decimals);
    // Column 0 shows the row number with the check box for the mark; the other columns hold values
    // that can be edited.
    if (info->nColumn == 0) {
        info->bCheckBox = 1;
        info->nCheckState = rows.Marked(info->nRow) ? kCheckedState : 0;
    } else {
        info->nKind = LISTEX_CELL_EDIT;
        info->clrText = kListTextColour;
    }
    if (!rows.RowEnabled(info->nRow)) info->bEnabled = 0;
    info->clrBack = 0xFFFFFF;
}

void CToolTurnOutlineGrid::OnBeginEdit(CQxListNotifyEvent& event) {
    if (event.GetList() != m_list) {
        event.Skip();
        return;
    }
    // Two conditions must hold: the model allows editing of the outline as a whole, and this row
    // is enabled. An answer of 0 keeps the cell editor from opening.
    const bool allowed =
        m_model.MayEditOutline() && m_model.OutlineRows().RowEnabled(static_cast<int>(event.GetRow()));
    event.SetAnswer(allowed ? 1 : 0);
}

void CToolTurnOutlineGrid::OnEndEdit(CQxListNotifyEvent& event) {
    if (event.GetList() != m_list) {
        event.Skip();
        return;
    }
    // No text means there is nothing to store.
    if (event.GetText() == nullptr) return;
    // If the rows do not take the text, the cell keeps its value, and neither a repaint nor a new
    // preview follows.
    if (!m_model.OutlineRows().EditCell(static_cast<int>(event.GetRow()), static_cast<int>(event.GetColumn()),
                                        *event.GetText(), m_decimals))
        return;
    m_list->RefreshItem(event.GetRow());
    Changed();
}

void CToolTurnOutlineGrid::ClickCheck(int row, int column, bool onBox) {
    // ClickCheck can name another row here whose box changed along with this one; -1 means there
    // is none.
    int previous = -1;
    if (row < 0 || !m_model.OutlineRows().ClickCheck(row, column, onBox, previous)) {
        // The toolkit toggled its own box: draw it from the rows again.
        if (row >= 0) m_list->RefreshItem(row);
        return;
    }
    // Only the two cells concerned are redrawn, not the whole list.
    if (previous >= 0) m_list->RedrawCell(previous, 0);
    m_list->RedrawCell(row, column);
    m_model.OnOutlineMarkChanged();
}

void CToolTurnOutlineGrid::OnChecked(wxListEvent& event) {
    // Serves both checking and unchecking. The new state in the event is ignored, because the rows
    // decide what the click does.
    ClickCheck(static_cast<int>(event.GetIndex()), 0, true);
}

std::vector<int> CToolTurnOutlineGrid::SelectedRows() const {
    std::vector<int> rows;
    // The search starts before the first row and returns -1 after the last selected one, so the
    // result is in ascending order.
    for (long row = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row >= 0;
         row = m_list->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        rows.push_back(static_cast<int>(row));
    return rows;
}

void CToolTurnOutlineGrid::SelectRows(const std::vector<int>& rows) {
    // SelectedRows returns a finished copy, so clearing the states does not disturb the loop.
    for (int row : SelectedRows())
        m_list->SetItemState(row, 0, wxLIST_STATE_SELECTED);
    for (int row : rows)
        m_list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

std::wstring CToolTurnOutlineGrid::ClipboardText() const {
    std::wstring text;
    // Opens the clipboard and closes it again on every return. If it cannot be opened or holds no
    // text, the result is empty.
    wxClipboardLocker locker;
    if (!locker || !wxTheClipboard->IsSupported(wxDF_UNICODETEXT)) return text;
    wxTextDataObject data;
    if (wxTheClipboard->GetData(data)) text = data.GetText().ToStdWstring();
    return text;
}

bool CToolTurnOutlineGrid::ClipboardHasText() const {
    wxClipboardLocker locker;
    return !!locker && wxTheClipboard->IsSupported(wxDF_UNICODETEXT);
}

bool CToolTurnOutlineGrid::CommandEnabled(int command) const {
    // The clipboard is opened only when the command asked about is Paste, thanks to the order of
    // the two conditions.
    const bool paste = command == outline_cmd::kPaste && ClipboardHasText();
    return m_model.OutlineRows().Enabled(command, SelectedRows(), paste);
}

void CToolTurnOutlineGrid::Changed() {
    // Posted, as the list's own message is: the preview follows once the list is done.
    m_dialog.CallAfter([this] { m_model.OnOutlineChanged(); });
}

// Carries out one menu command on the selected rows. A pasteText that is given takes the place of
// the clipboard. The preview is updated only if the command reports a change, so Copy never
// triggers it.
void CToolTurnOutlineGrid::RunCommand(int command, const std::wstring* pasteText) {
    const std::vector<int> selected = SelectedRows();
    ToolTurnOutline rows = m_model.OutlineRows();
    bool changed = false;
    // Each case leaves through break, so the Thaw below is always reached; an early return would
    // leave the list frozen.
    m_list->Freeze();
    switch (command) {
    case outline_cmd::kCopy:
    case outline_cmd::kCut: {
        std::wstring text = rows.RowsToText(selected, m_decimals);
        if (!text.empty() && m_catalog != nullptr) m_catalog->CopyToClipboard(m_list, text.c_str());
        // Copy and Cut share the text made above; only Cut goes on to alter the rows.
        if (command == outline_cmd::kCut) changed = rows.Cut(selected, m_decimals, text);
        break;
    }
    case outline_cmd::kPaste:
        changed = rows.Paste(selected, pasteText ? *pasteText : ClipboardText());
        break;
    case outline_cmd::kClear:
        changed = rows.Clear(selected);
        break;
    case outline_cmd::kInsert:
        changed = rows.Insert(selected);
        break;
    case outline_cmd::kDelete:
        changed = rows.Delete(selected);
        // After deleting rows 3, 4 and 5 only row 3 stays selected, the place where the following
        // rows have moved up. A list with single selection is left as it is.
        if (changed && !m_list->HasFlag(wxLC_SINGLE_SEL)) SelectRows({selected.front()});
        break;
    default:
        break;
    }
    m_list->Thaw();
    m_list->Refresh();
    if (changed) Changed();
}

// Fills commands in step with the menu, so that an id leads back to its command. Separators take
// no number: the third command gets id 1002 and stands at commands[2], however many separators
// come before it. The caller has to delete the menu.
wxMenu* CToolTurnOutlineGrid::BuildMenu(std::vector<int>& commands) const {
    auto* menu = new wxMenu;
    for (const simstudiores::MenuEntry& entry : simstudiores::SubMenuEntries(kMenuId, 0)) {
        if (entry.IsSeparator()) {
            menu->AppendSeparator();
        } else {
            commands.push_back(static_cast<int>(entry.command));
            const int id = kFirstMenuItem + static_cast<int>(commands.size()) - 1;
            menu->Append(id, wxString::FromUTF8(simstudiores::CommandTip(entry.command)),
                         wxString::FromUTF8(simstudiores::CommandStatusText(entry.command)));
            // The state is worked out once, while the menu is built, from the selection and
            // clipboard of that moment.
            menu->Enable(id, CommandEnabled(static_cast<int>(entry.command)));
        }
    }
    return menu;
}

void CToolTurnOutlineGrid::OnRightClick(wxListEvent& event) {
    const long row = event.GetIndex();
    // Only the row-number cell opens the menu: the header shifts rows down, never across.
    const int x = event.GetPoint().x;
    // With a first column 34 wide, x from 0 to 33 opens the menu. The current width is asked for,
    // so the test stays right after the user resizes the column.
    if (row < 0 || m_list->GetColumnCount() == 0 || x < 0 || x >= m_list->GetColumnWidth(0)) return;
    std::vector<int> commands;
    wxMenu* menu = BuildMenu(commands);
    // Returns the id chosen, or wxID_NONE if the menu is dismissed, and does not send a command
    // event.
    const int chosen =
        m_list->GetPopupMenuSelectionFromUser(*menu, m_list->ScreenToClient(wxGetMousePosition()));
    delete menu;
    // Undoes the numbering of BuildMenu: id 1002 gives index 2.
    const int index = chosen - kFirstMenuItem;
    if (chosen != wxID_NONE && index >= 0 && index < static_cast<int>(commands.size()))
        RunCommand(commands[static_cast<std::size_t>(index)]);
}

// Without shift, pick stays empty and the model gets no way to ask for a layer. With it, the model
// can call back for one; a return of false means that the choice was cancelled.
bool CToolTurnOutlineGrid::ImportDxfFile(const std::wstring& path, bool shift) {
    std::function<bool(long&)> pick;
    if (shift)
        pick = [this](long& layer) {
            TurnLayerCalls layers(m_model.TurnKernel());
            // A chooseLayer function, if set, replaces the dialog. It receives the names even when
            // reading them failed, after the kernel's messages have been shown.
            if (chooseLayer) {
                bool failed = false;
                const std::vector<std::wstring> names = ReadDxfLayers(layers, failed);
                if (failed) m_model.ShowKernelMessages();
                return chooseLayer(names, layer);
            }
            CToolListSelLayerDlg dialog(&m_dialog, layers, 0, [this] { m_model.ShowKernelMessages(); });
            if (dialog.ShowModal() != wxID_OK) return false;
            layer = dialog.LayerIndex();
            return true;
        };
    const bool ok = m_model.ImportOutlineDxf(path, pick);
    // Drawn again whatever the result, so the list shows the rows as the model now has them.
    m_list->Refresh();
    return ok;
}

void CToolTurnOutlineGrid::ImportDxf() {
    // The key is read before the file dialog opens, because by the time a file is chosen it may
    // long have been released.
    const bool shift = wxGetKeyState(WXK_SHIFT);
    CQxFileDialog dialog(true, &m_dialog, kDxfFileKind, 2, false, -1, false);
    if (dialog.DoModal() != wxID_OK || dialog.m_aPaths.empty()) return;
    // Only the first path is imported.
    ImportDxfFile(dialog.m_aPaths.front(), shift);
}
