// The feed and L distribution dialogs: the range met in the run, the four band thresholds and a
// colour swatch per band. Modal, one per command. Include only from toolkit files.
#pragma once

#include "simstudio/analysis/DistributionModel.h"
#include "simstudio/uikit/wx/QxDialog.h"

#include <array>

class wxTextCtrl;

class CDistributionDlg : public CQxDialog {
public:
    CDistributionDlg(wxWindow* parent, DistributionKind kind, DistributionCalls& kernel, int decimals);

    // Builds the controls over the model as the caller filled it.
    bool OnInitDialog();
    int DoModal();
    // The edits become the thresholds.
    void OnOK();

    DistributionModel& Model() { return m_model; }
    std::array<wxTextCtrl*, 4> m_edits{};

private:
    DistributionModel m_model;
};

class CDistributionF : public CDistributionDlg {
public:
    CDistributionF(wxWindow* parent, DistributionCalls& kernel, int decimals = 4)
        : CDistributionDlg(parent, DistributionKind::Feed, kernel, decimals) {}
};

class CDistributionL : public CDistributionDlg {
public:
    CDistributionL(wxWindow* parent, DistributionCalls& kernel, int decimals = 4)
        : CDistributionDlg(parent, DistributionKind::L, kernel, decimals) {}
};

// The frame's feed or L distribution command: switches the colouring, runs the dialog and on OK
// hands the thresholds back. `repaint` redraws all views; `runDialog` stands in for the modal loop
// in tests (null runs it).
void RunDistributionCommand(wxWindow* parent, DistributionKind kind, DistributionCalls& kernel, long& lineColorMode,
                            int decimals, const std::function<void()>& repaint,
                            const std::function<int(CDistributionDlg&)>& runDialog = nullptr);
