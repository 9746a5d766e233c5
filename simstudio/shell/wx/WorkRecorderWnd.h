// The work-recorder pane: the records the kernel's recorder stored, in a one-column virtual list below
// the recorder's tool bar, whose commands go to the main frame. The logic lives in
// CWorkRecorderModel; this window shows it. Include only from files built with the toolkit.
#pragma once

#include "simstudio/shell/wx/WorkRecorderModel.h"
#include "simstudio/uikit/wx/QxDockablePane.h"

class CQxListCtrlEx;
class CQxListCellEvent;
class wxCommandEvent;
class wxListEvent;
class wxToolBar;
class wxUpdateUIEvent;

// What the pane's tool bar asks of the main window beside the model's host.
class IWorkRecorderPaneHost : public IWorkRecorderHost {
public:
    virtual void SendCommand(int id) = 0;
    virtual bool RecorderCommandEnabled(int id) const = 0;
    virtual bool RecorderCommandChecked(int id) const = 0;
};

class CWorkRecorderWnd : public CQxDockablePane, public CWorkRecorderModel {
public:
    static constexpr int kPaneId = 204;
    static constexpr int kToolBarId = 788;

    CWorkRecorderWnd(IWorkRecorderKernel& kernel, IWorkRecorderPaneHost& host)
        : CWorkRecorderModel(kernel, host), m_host(host) {}
    ~CWorkRecorderWnd() override;

    // Makes the tool bar and the list and shows the kernel's records; false when the list fails.
    bool Create(wxWindow* parent, const wxString& caption);

    // The records again, the row count and the header; the number of records.
    long Refresh() override;
    // The first selected row, -1 when none.
    long SelectedRow() const;

    CQxListCtrlEx* List() const { return m_pList; }
    wxToolBar* ToolBar() const { return m_pToolBar; }

private:
    void OnCellInfo(CQxListCellEvent& event);
    void OnItemActivated(wxListEvent& event);
    void OnTool(wxCommandEvent& event);
    void OnUpdateTool(wxUpdateUIEvent& event);

    IWorkRecorderPaneHost& m_host;
    wxToolBar* m_pToolBar = nullptr;
    CQxListCtrlEx* m_pList = nullptr;
};
