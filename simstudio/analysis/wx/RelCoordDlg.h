// The relative-coordinates dialog: relative display on or off, its reference mode and its origin,
// typed or taken per axis. Include only from files built with the toolkit.
#pragma once

#include "simstudio/analysis/RelCoordModel.h"
#include "simstudio/analysis/wx/CalcDialogControls.h"
#include "simstudio/uikit/wx/QxDialog.h"

class CRelativeCoord : public CQxDialog, public CalcDialogView {
public:
    CRelativeCoord(wxWindow* parent, RelCoordCalls& kernel, int decimals = 4);

    int DoModal();
    bool OnInitDialog();
    void OnOK();
    // The command of a control, as a click would send it.
    void OnCommand(int id) { m_model.OnCommand(id); }
    CRelativeCoordModel& Model() { return m_model; }

    std::wstring Text(int id) const override { return m_controls.ControlText(id); }
    void SetText(int id, const std::wstring& text) override { m_controls.SetControlText(id, text); }
    bool Checked(int id) const override { return m_controls.ControlChecked(id); }
    void SetChecked(int id, bool checked) override { m_controls.SetControlChecked(id, checked); }
    void Enable(int id, bool enable) override { m_controls.EnableControl(id, enable); }
    void SetReadOnly(int id, bool readOnly) override { m_controls.SetControlReadOnly(id, readOnly); }

private:
    CalcDialogControls m_controls;
    CRelativeCoordModel m_model;
    bool m_initialised = false;
};
