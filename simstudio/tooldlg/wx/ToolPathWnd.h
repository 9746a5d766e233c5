// The tool-path pane: a check-box tree below a one-button tool bar, mirroring CToolPathModel. A
// click on an item's check box goes to the model, which tells the kernel; the tree then shows the
// model's checks again. Include only from files built with the toolkit.
#pragma once

#include "simstudio/tooldlg/ToolPathModel.h"
#include "simstudio/uikit/wx/QxDockablePane.h"

#include <wx/treectrl.h>

class wxCommandEvent;
class wxMouseEvent;
class wxToolBar;
class wxUpdateUIEvent;

class CToolPathWnd : public CQxDockablePane {
public:
    static constexpr int kPaneId = 209;
    static constexpr int kCmdListMode = 33313;
    // State images of the tree's check boxes.
    static constexpr int kImageUnchecked = 0;
    static constexpr int kImageChecked = 1;

    CToolPathWnd(ToolPathCalls& calls, ToolPathHost& host);
    ~CToolPathWnd() override;

    // Makes the tool bar and the tree and fills the tree from the kernel's tool data sets.
    bool Create(wxWindow* parent, const wxString& caption);

    void FillTree(long start);
    void SyncPostureChecks(long view);
    void ApplyPostureToChecks(long view);
    // After a run and after new tool data (see CToolPathModel).
    void Refill();
    void Rebuild();

    CToolPathModel& Model() { return m_model; }
    wxTreeCtrl* Tree() const { return m_pTree; }
    wxToolBar* ToolBar() const { return m_pToolBar; }
    // The tree item of a model item; invalid when there is none.
    wxTreeItemId ItemOf(const ToolPathRef& ref) const;
    // What a click on the item's check box does.
    void OnCheckBoxClick(const wxTreeItemId& item);
    // The caption the pane last gave itself.
    const wxString& CaptionText() const { return m_caption; }

private:
    void RebuildTree();
    void ShowChecks();
    void OnTreeMouse(wxMouseEvent& event);
    void OnExpansion(wxTreeEvent& event);
    void OnTool(wxCommandEvent& event);
    void OnUpdateTool(wxUpdateUIEvent& event);
    ToolPathRef RefOf(const wxTreeItemId& item) const;

    CToolPathModel m_model;
    wxTreeCtrl* m_pTree = nullptr;
    wxToolBar* m_pToolBar = nullptr;
    wxString m_caption;
    bool m_bRebuilding = false;
};
