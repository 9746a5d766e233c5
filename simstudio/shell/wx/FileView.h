// The loaded-files pane: every file the kernel has loaded, with its kind label and folder, in a
// virtual list with check marks below a tool bar. The logic lives in CFileViewModel; this window
// shows it. Include only from files built with the toolkit.
#pragma once

#include "simstudio/shell/wx/FileViewModel.h"
#include "simstudio/uikit/wx/QxDockablePane.h"

#include <memory>

class CQxListCtrlEx;
class CQxListCellEvent;
class wxCommandEvent;
class wxListEvent;
class wxToolBar;
class wxUpdateUIEvent;

class CFileView : public CQxDockablePane {
public:
    static constexpr int kPaneId = 133;
    using QXFILEVIEWDATA = ::QXFILEVIEWDATA;

    // The kernel's path table through its exports.
    explicit CFileView(IFileViewHost& host);
    CFileView(IFileViewHost& host, IFileViewKernel& kernel);
    ~CFileView() override;

    bool Create(wxWindow* parent, const wxString& caption);

    // The caller keeps the list from redrawing around it and calls UpdateItemCount afterwards.
    void AddFileItem(long entryKind, long fileKind, long index) { m_model.AddFileItem(entryKind, fileKind, index); }
    void UpdateItemCount();
    void RebuildAll();
    void AdjustLayout() override;

    CFileViewModel& Model() { return m_model; }
    CQxListCtrlEx* List() const { return m_pList; }
    wxToolBar* ToolBar() const { return m_pToolBar; }
    long SelectedRow() const;
    void RunCommand(int command);
    // A click on the check box of a row, as the list reports it.
    void ClickCheck(long row);

private:
    void OnCellInfo(CQxListCellEvent& event);
    void OnItemSelected(wxListEvent& event);
    void OnItemChecked(wxListEvent& event);
    void OnItemActivated(wxListEvent& event);
    void OnTool(wxCommandEvent& event);
    void OnUpdateTool(wxUpdateUIEvent& event);

    std::unique_ptr<IFileViewKernel> m_ownKernel;
    CFileViewModel m_model;
    wxToolBar* m_pToolBar = nullptr;
    CQxListCtrlEx* m_pList = nullptr;
};
