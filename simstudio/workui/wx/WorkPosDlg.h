// The work-position choice: the stocks with their zero point or a face centre, one of which is
// returned. Include only from files built with the toolkit.
#pragma once

#include "simstudio/uikit/wx/QxDialog.h"
#include "simstudio/workui/WorkPosModel.h"

class wxChoice;
class wxListCtrl;
class wxStaticText;

class CWorkPosSelect : public CQxDialog {
public:
    CWorkPosSelect(wxWindow* parent, WorkPosCalls& kernel, int decimals);
    // Set the label (and optionally the rows with the rows-given flag) before DoModal; the result
    // point after wxID_OK.
    int DoModal();
    bool OnInitDialog();
    void OnKindChange();
    void OnOK();

    WorkPosModel m_model;
    wxListCtrl* m_list = nullptr;
    wxChoice* m_kind = nullptr;
    wxStaticText* m_label = nullptr;

private:
    void FillList();

    WorkPosCalls& m_kernel;
};

// Binds the point menu's work-position command to this dialog over the kernel (the program's wiring).
void InstallWorkPosSelect(WorkPosCalls* kernel, int decimals);
