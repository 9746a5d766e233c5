// The point entry (X, Y, Z typed or taken from the point-entry menu) and the STEP tessellation
// options of a STEP file. Include only from files built with the toolkit.
#pragma once

#include "simstudio/uikit/wx/QxDialog.h"
#include "simstudio/workui/SetPointModel.h"

#include <array>
#include <string>

class CQxEdit;
class CQxPointMenuButton;
class wxRadioButton;
class wxTextCtrl;

class CSetPoint : public CQxDialog {
    // First, so that the point's references below name a built member.
    SetPointModel m_model;

public:
    CSetPoint(wxWindow* parent, int decimals);
    // Set the caption text and the point before DoModal; on wxID_OK the point holds the entry.
    int DoModal();
    void OnPickPoint();
    void OnOK();

    wxString m_strCaption;
    double& m_x;
    double& m_y;
    double& m_z;
    CQxPointMenuButton* m_pointButton = nullptr;
    std::array<wxTextCtrl*, 3> m_edits{};

private:
    void ShowPoint();
};

class CShapeFileOption : public CQxDialog {
public:
    // defaultLinear: the converter's proposal for the file (guiGetOCCDeflection).
    CShapeFileOption(wxWindow* parent, const std::wstring& path, double defaultLinear, int decimals);
    void OnRadio(int id);
    // False when a value was refused (the dialog stays open).
    bool OnOK();

    std::wstring m_strPath;
    // The result: linear deflection and angular deflection in radians.
    double m_dLinear = 0;
    double m_dAngular = 0;
    CQxEdit* m_linear = nullptr;
    CQxEdit* m_angle = nullptr;
    std::array<wxRadioButton*, 3> m_radios{};

private:
    ShapeFileOptionModel m_model;
};
