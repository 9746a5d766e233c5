// The work-coordinate calculator dialog: rotary values and an offset turn the current origin into a
// new work-coordinate position for a chosen work coordinate. Include only from files built with the
// toolkit.
#pragma once

#include "simstudio/analysis/CalcWcoordModel.h"
#include "simstudio/analysis/wx/CalcDialogControls.h"
#include "simstudio/uikit/wx/QxDialog.h"

class CQxPointMenuButton;
class wxChoice;

class CCalcWcoord : public CQxDialog, public CalcWcoordView {
public:
    CCalcWcoord(wxWindow* parent, CalcWcoordCalls& kernel, int decimals = 4);

    void SetCurrent(const tagGUIPackParams& pack) { m_model.SetCurrent(pack); }
    int DoModal();
    bool OnInitDialog();
    void OnCalculate() { m_model.OnCalculate(); }
    // A point button's menu was used: its point, when it gives one, fills the button's edits.
    void OnPickPoint(int button);
    void OnOK();
    CCalcWcoordModel& Model() { return m_model; }

    std::wstring Text(int id) const override { return m_controls.ControlText(id); }
    void SetText(int id, const std::wstring& text) override { m_controls.SetControlText(id, text); }
    bool Checked(int id) const override { return m_controls.ControlChecked(id); }
    void SetChecked(int id, bool checked) override { m_controls.SetControlChecked(id, checked); }
    void Enable(int id, bool enable) override { m_controls.EnableControl(id, enable); }
    void SetReadOnly(int id, bool readOnly) override { m_controls.SetControlReadOnly(id, readOnly); }
    void AddTarget(const std::wstring& text, long index) override;
    void SelectTarget(int entry) override;
    long SelectedTarget() const override;

    CQxPointMenuButton* m_pRotationButton = nullptr;
    CQxPointMenuButton* m_pOffsetButton = nullptr;
    wxChoice* m_pTarget = nullptr;

private:
    CalcDialogControls m_controls;
    CCalcWcoordModel m_model;
    bool m_initialised = false;
};
