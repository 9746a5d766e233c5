/*
 * Links the layer lists of the DXF windows to their models through a set of callbacks, with small
 * helpers for cells, selection, width and menus. A list asks for a cell by event; the bound
 * handler gets it from the model and DxfFillCell copies it into the list's record. Edits, check
 * boxes, selection changes and double clicks travel the other way, from the list's events into the
 * callbacks.
 */
#include "simstudio/analysis/wx/DxfWindowEnv.h"

#include "simstudio/analysis/DxfLayerPageModel.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"

#include "simstudiores/StringTable.h"
#include "simstudiores/ToolBarsMenus.h"

#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include <algorithm>
#include <memory>

void DxfFillCell(const DxfCell& cell, LISTEXCELLINFO& info, bool editable) {
    info.strText = cell.text;
    info.nAlign = static_cast<std::uint32_t>(cell.align);
    if (cell.checkBox) {
        info.bCheckBox = 1;
        info.nCheckState = cell.checked ? 0x400 : 0;
    }
    if (cell.back != kListExDefaultColor) info.clrBack = cell.back;
    // A list that may not be edited takes the None branch whatever the cell's editor is; that
    // branch still paints a colour cell's swatch, so locking the list does not hide the colours.
    switch (editable ? cell.editor : DxfCell::None) {
    case DxfCell::Edit: info.nKind = LISTEX_CELL_EDIT; break;
    case DxfCell::DropList: info.nKind = LISTEX_CELL_DROPLIST; break;
    case DxfCell::Colour:
        info.nKind = LISTEX_CELL_COLOR;
        info.clrBack = cell.colour;
        break;
    case DxfCell::None:
        if (cell.editor == DxfCell::Colour) info.clrBack = cell.colour;
        break;
    }
}

// Passing the last hit back continues the search after it, so the rows come out ascending; with
// nothing selected the result is empty.
std::vector<int> DxfSelectedRows(CQxListCtrlEx* list) {
    std::vector<int> rows;
    for (long row = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row >= 0;
         row = list->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        rows.push_back(static_cast<int>(row));
    return rows;
}

int DxfListUsableWidth(CQxListCtrlEx* list) {
    // The bar is inferred from the counts: 20 rows with 10 per page reserve its width, 10 rows
    // with 10 per page do not.
    const bool bar = list->GetItemCount() > 0 && list->GetItemCount() > list->GetCountPerPage();
    const int width = DxfUsableWidth(list->GetSize().x, bar ? wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, list) : 0);
    return std::max(width, 10);
}

void DxfBindLayerList(wxWindow& owner, CQxListCtrlEx* list, DxfLayerListCalls calls) {
    // The handlers outlive this call, so they share ownership of one copy of the callbacks.
    auto shared = std::make_shared<DxfLayerListCalls>(std::move(calls));
    owner.Bind(wxEVT_LISTEX_GETCELLINFO, [list, shared](CQxListCellEvent& event) {
        LISTEXCELLINFO* info = event.GetCellInfo();
        // The owner can receive the same event from several lists; skipping passes a foreign
        // list's request on to its own handler.
        if (event.GetList() != list || info == nullptr) {
            event.Skip();
            return;
        }
        DxfFillCell(shared->cell(info->nRow, info->nColumn), *info, shared->mayEdit());
    });
    owner.Bind(wxEVT_LISTEX_BEGINEDIT, [list, shared](CQxListNotifyEvent& event) {
        if (event.GetList() != list) {
            event.Skip();
            return;
        }
        event.SetAnswer(shared->mayEdit() ? 1 : 0);
    });
    owner.Bind(wxEVT_LISTEX_ENDEDIT, [list, shared](CQxListNotifyEvent& event) {
        if (event.GetList() != list) {
            event.Skip();
            return;
        }
        // No text means there is nothing to store, so the model is not called.
        if (event.GetText() == nullptr) return;
        shared->edited(event.GetRow(), event.GetColumn(), *event.GetText());
    });
    // Serves both the checked and the unchecked event: the callback gets the row, not the new
    // state.
    auto toggle = [list, shared](wxListEvent& e) {
        shared->toggleShown(static_cast<int>(e.GetIndex()));
        list->RefreshItem(e.GetIndex());
    };
    list->Bind(wxEVT_LIST_ITEM_CHECKED, toggle);
    list->Bind(wxEVT_LIST_ITEM_UNCHECKED, toggle);
    // Hands over the whole selection read afresh from the list, not just the row that changed.
    auto selection = [list, shared](wxListEvent&) { shared->selectionChanged(DxfSelectedRows(list)); };
    list->Bind(wxEVT_LIST_ITEM_SELECTED, selection);
    list->Bind(wxEVT_LIST_ITEM_DESELECTED, selection);
    // The double click is the layer page's own (its editors are not all the list's).
    list->m_bNotifyDblClk = 1;
    // The column is taken from the mouse position. If the pointer is on no row, the event's row is
    // used, and a negative column becomes 1.
    list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [list, shared](wxListEvent& e) {
        int flags = 0;
        long column = 0;
        const long row = list->HitTest(list->ScreenToClient(wxGetMousePosition()), flags, &column);
        shared->editCell(row >= 0 ? row : e.GetIndex(), column < 0 ? 1 : column);
    });
}

// The entries are a flat sequence with depths: the first at depth 0 opens submenu 0 and the next
// at depth 0 ends it. Deeper levels are left out.
void DxfAppendSubmenu0(wxMenu& menu, std::uint32_t menuId, int idOffset) {
    const auto entries = simstudiores::LoadMenu(menuId);
    bool inFirst = false;
    for (const simstudiores::MenuEntry& e : entries) {
        if (e.depth == 0) {
            if (inFirst) break;
            inFirst = true;
            continue;
        }
        if (!inFirst || e.depth != 1) continue;
        if (e.IsSeparator()) {
            menu.AppendSeparator();
            continue;
        }
        std::string label = simstudiores::CommandTip(e.command);
        if (label.empty()) label = simstudiores::CommandStatusText(e.command);
        // With an offset of 1000, command 1500 gets item id 500, so a handler must add the offset
        // back.
        menu.Append(e.command - idOffset, wxString::FromUTF8(label));
    }
}
