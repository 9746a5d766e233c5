// The message pane: the kernel's messages in a virtual list below a tool bar whose three counter
// buttons filter the list by group. The logic lives in CMessagePaneModel; this window shows it.
// Include only from files built with the toolkit.
#pragma once

#include "simstudio/shell/wx/MessagePaneModel.h"
#include "simstudio/uikit/wx/QxDockablePane.h"

#include <memory>

class CQxListCtrlEx;
class CQxListCellEvent;
class wxCommandEvent;
class wxImageList;
class wxListEvent;
class wxToolBar;
class wxUpdateUIEvent;

class CMessageWnd : public CQxDockablePane {
public:
    static constexpr int kPaneId = 149;

    // The kernel's message list through its exports.
    explicit CMessageWnd(IMessagePaneHost& host);
    CMessageWnd(IMessagePaneHost& host, IMessagePaneKernel& kernel);
    ~CMessageWnd() override;

    // Makes the window (pane id 149), clears the kernel's message list and shows it.
    bool Create(wxWindow* parent, const wxString& caption);

    void RefreshMessages();
    void OpenMessage(long row);
    void SetFilter();
    void AdjustLayout() override;

    // The main frame's lock while a job runs (0 locked).
    void SetLock(bool on) { m_model.m_bLock = on ? 1 : 0; }
    CMessagePaneModel& Model() { return m_model; }
    CQxListCtrlEx* List() const { return m_pList; }
    wxToolBar* ToolBar() const { return m_pToolBar; }
    // The first selected row, -1 when none.
    long SelectedRow() const;
    // Runs a tool-bar command as a click on its button would.
    void RunCommand(int command);
    // Whether a command's button is enabled / checked, as the tool bar shows it.
    bool CommandEnabled(int command) const { return m_model.IsEnabled(command); }

private:
    void ShowRefresh(const CMessagePaneModel::Refresh& refresh);
    void SetCounterLabels();
    void OnCellInfo(CQxListCellEvent& event);
    void OnItemSelected(wxListEvent& event);
    void OnItemDeselected(wxListEvent& event);
    void OnItemActivated(wxListEvent& event);
    void OnTool(wxCommandEvent& event);
    void OnUpdateTool(wxUpdateUIEvent& event);
    void Deselect(long row);

    std::unique_ptr<IMessagePaneKernel> m_ownKernel;
    CMessagePaneModel m_model;
    wxToolBar* m_pToolBar = nullptr;
    CQxListCtrlEx* m_pList = nullptr;
    std::unique_ptr<wxImageList> m_images;
    bool m_bSelecting = false;
};
