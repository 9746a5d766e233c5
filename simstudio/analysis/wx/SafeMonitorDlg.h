// The safe-monitor record dialog: the kernel's records in a virtual list with a mark box and a load
// button per record, deletion of the marked records, and the size-information mode. Modal, built
// by the shell's command. Include only from toolkit files.
#pragma once

#include "simstudio/analysis/SafeMonitorModel.h"
#include "simstudio/uikit/wx/QxDialog.h"

class CQxListCtrlEx;
class CQxListCellEvent;
class CQxListNotifyEvent;
class wxButton;
class wxCheckBox;
class wxListCtrl;

class CSafeMonitor : public CQxDialog {
public:
    CSafeMonitor(wxWindow* parent, SafeMonitorCalls& kernel);

    void SetMode(int mode) { m_model.SetMode(mode); }
    bool OnInitDialog();
    // The modal run: 0 when a record was loaded for its replay, else the button's id.
    int DoModal();

    // A click on a cell of the record list (onControl: on its box or button).
    void OnCellClick(long row, int column, bool onControl);
    void OnDelete();
    void OnMarkAll();
    void OnOK();
    void OnCancel();

    SafeMonitorModel& Model() { return m_model; }

    wxButton* m_delete = nullptr;
    wxCheckBox* m_markAll = nullptr;
    wxListCtrl* m_plain = nullptr;
    CQxListCtrlEx* m_list = nullptr;

private:
    void ShowModel();
    void OnCellInfo(CQxListCellEvent& event);
    void OnListClick(CQxListNotifyEvent& event);

    SafeMonitorModel m_model;
};
