// The work-position choice: the stocks with their zero point or a face centre, one of which is
// returned. Include only from files built with the toolkit.
#pragma once

#include "simstudio/uikit/wx/QxDialog.h"
#include "simstudio/workui/WorkPosModel.h"

#include <functional>

class wxChoice;
class wxListCtrl;
class wxStaticText;
class wxTextCtrl;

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

// X and Y in, the stock height Z there shown.
class CZSpecify : public CQxDialog {
public:
    // refreshMessages: the message pane reads the kernel's messages again.
    CZSpecify(wxWindow* parent, WorkPosCalls& kernel, int decimals, std::function<void()> refreshMessages);
    void OnCompute();

    wxTextCtrl* m_x = nullptr;
    wxTextCtrl* m_y = nullptr;
    wxStaticText* m_z = nullptr;

private:
    WorkPosCalls& m_kernel;
    int m_decimals;
    std::function<void()> m_refreshMessages;
};

// Binds the point menu's work-position command to this dialog over the kernel (the program's wiring).
void InstallWorkPosSelect(WorkPosCalls* kernel, int decimals);
