// The outline grid of the turning tool dialog (kinds 80011 and 80111): the point list 1774, its
// context menu and the DXF import button 1775, over the dialog's ToolTurnModel. Include only from
// files built with the toolkit.
#pragma once

#include "simstudio/tooldlg/ToolTurnOutline.h"

#include <functional>
#include <string>
#include <vector>

class CQxListCellEvent;
class CQxListCtrlEx;
class CQxListNotifyEvent;
class CToolCatalog;
class wxListEvent;
class wxMenu;
class wxSizer;
class wxWindow;

class CToolTurnOutlineGrid {
public:
    // The grid's controls as children of the dialog, which receives the list's messages.
    CToolTurnOutlineGrid(wxWindow& dialog, ToolTurnModel& model, const CToolCatalog* catalog, int decimals);
    ~CToolTurnOutlineGrid();
    CToolTurnOutlineGrid(const CToolTurnOutlineGrid&) = delete;
    CToolTurnOutlineGrid& operator=(const CToolTurnOutlineGrid&) = delete;

    // The list and the button in one column, for the dialog's layout.
    wxSizer* Controls() const { return m_sizer; }
    CQxListCtrlEx* List() const { return m_list; }
    // Columns after the dialog knows its outline: no R column for an outline from a drawing.
    void Setup();

    std::vector<int> SelectedRows() const;
    void SelectRows(const std::vector<int>& rows);
    bool CommandEnabled(int command) const;
    // Runs a context-menu command; paste reads the clipboard unless a text is given.
    void RunCommand(int command, const std::wstring* pasteText = nullptr);
    // The context menu of a right click on a row's number cell: submenu 0 of menu 702 with its
    // commands enabled for the selection; the toolkit's commands map back through commands.
    wxMenu* BuildMenu(std::vector<int>& commands) const;
    // A check-box click on a row's cell.
    void ClickCheck(int row, int column, bool onBox);
    // The import from a drawing: the file dialog, then the kernel; the layer dialog when Shift is held.
    void ImportDxf();
    // Reads the outline from the drawing at the path (Shift: ask the layer).
    bool ImportDxfFile(const std::wstring& path, bool shift);
    // Replaces the layer dialog (tests): the chosen layer, false on Cancel.
    std::function<bool(const std::vector<std::wstring>& layers, long& layer)> chooseLayer;

private:
    void OnCellInfo(CQxListCellEvent& event);
    void OnBeginEdit(CQxListNotifyEvent& event);
    void OnEndEdit(CQxListNotifyEvent& event);
    void OnChecked(wxListEvent& event);
    void OnRightClick(wxListEvent& event);
    void Changed();
    std::wstring ClipboardText() const;
    bool ClipboardHasText() const;

    wxWindow& m_dialog;
    ToolTurnModel& m_model;
    const CToolCatalog* m_catalog;
    int m_decimals;
    CQxListCtrlEx* m_list = nullptr;
    wxSizer* m_sizer = nullptr;
};
