// The coordinate-watch pane: the user-defined points in a virtual list with check boxes below a tool
// bar; names and coordinates are edited in the cells. The logic lives in CCoordWatchModel; this window
// shows it. Include only from files built with the toolkit.
#pragma once

#include "simstudio/shell/wx/CoordWatchModel.h"
#include "simstudio/uikit/wx/QxDockablePane.h"

#include <memory>
#include <string>
#include <vector>

class CQxListCtrlEx;
class CQxListCellEvent;
class CQxListNotifyEvent;
class wxCommandEvent;
class wxListEvent;
class wxMenu;
class wxTextCtrl;
class wxToolBar;
class wxUpdateUIEvent;

class CCoordWatch : public CQxDockablePane, public CCoordWatchModel {
public:
    // The pane's id; beyond the toolkit's window ids, so the main window knows the pane by its
    // docking name.
    static constexpr int kPaneId = 32974;

    CCoordWatch(IUdefPointKernel& kernel, ICoordWatchHost& host) : CCoordWatchModel(kernel, host) {}
    ~CCoordWatch() override;

    // Makes the window, loads `pointFile` (the per-user "userdefpoint.xml") into the kernel and
    // shows its points.
    bool Create(wxWindow* parent, const wxString& caption, const std::wstring& pointFile);

    // The points again from the kernel; `addOneRow`: the caller has just added one point.
    void ReloadPoints(bool addOneRow = false);
    void SyncToKernel();
    void AdjustLayout() override;

    CQxListCtrlEx* List() const { return m_pList; }
    std::vector<long> SelectedRows() const;
    void RunCommand(int command);
    // The list's check box of a row was clicked.
    void ClickCheck(long row);
    // Starts editing a cell with the list's text editor (refused while something runs) and ends
    // it: committed or cancelled.
    bool BeginEdit(long row, long column);
    void EndEdit(bool commit);
    wxTextCtrl* Editor() const;
    // The Delete key in the list.
    void DeleteKey();

    // The context menu: the first sub-menu of menu 606, its items enabled and checked as the tool
    // bar's are. Menu items take ids below the toolkit's limit: each is its command less the shift.
    static constexpr int kContextMenu = 606;
    static constexpr int kMenuItemShift = 20000;
    std::unique_ptr<wxMenu> CreateContextMenu() const;
    // A right click on a list row opens the menu; on no row nothing happens. False when no menu opened.
    bool OnRightClick(long row);
    // The command of a chosen menu item runs as its tool would.
    void RunMenuItem(int itemId);

private:
    void OnCellInfo(CQxListCellEvent& event);
    void OnItemChecked(wxListEvent& event);
    void OnEndEdit(CQxListNotifyEvent& event);
    void OnListRightClick(wxListEvent& event);
    void OnTool(wxCommandEvent& event);
    void OnUpdateTool(wxUpdateUIEvent& event);
    void ShowCount();

    wxToolBar* m_pToolBar = nullptr;
    CQxListCtrlEx* m_pList = nullptr;
};
