// The DXF display page: the standard colour (white meaning automatic) and line width of DXF drawings
// and whether they are placed relative to the work's centre point. The values live in the kernel and
// go to the settings file at the page's OK. Include only from toolkit files.
#pragma once

#include "simstudio/settings/KernelCalls.h"
#include "simstudio/uikit/wx/QxDialog.h"

class CQxColorButton;
class wxCheckBox;
class wxChoice;

class CDxfDispSetting : public CQxPropertyPage {
public:
    static constexpr int kTemplateId = 789;
    static constexpr int kColour = 2257, kLineWidth = 1839, kDefaults = 1527, kGravity = 2753;
    CDxfDispSetting();
    void OnInitPage() override;
    void OnOK() override;

    // The colour button's choice: automatic (kQxAutoColor) stores white.
    void OnColourChosen();
    void OnLineWidth();
    void OnDefaults();

    KernelCalls::DxfStd m_param;
    CQxColorButton* ColourButton() const { return m_pColour; }
    wxChoice* LineWidthChoice() const { return m_pLineWidth; }
    wxCheckBox* GravityCheck() const { return m_pGravity; }

private:
    void ShowParam();

    CQxColorButton* m_pColour = nullptr;
    wxChoice* m_pLineWidth = nullptr;
    wxCheckBox* m_pGravity = nullptr;
};
