// Pages that read their values from the kernel when they open and write them back, and into the
// settings file, at their own OK: the size of marks and points in the views, the machine model's
// collision check and motion replay, and what the machine model draws. Include only from toolkit
// files.
#pragma once

#include "simstudio/uikit/wx/QxDialog.h"

#include <cstdint>

class wxColourPickerCtrl;

class CViewSizeSetting : public CQxPropertyPage {
public:
    static constexpr int kTemplateId = 735;
    CViewSizeSetting();
    void OnInitPage() override;
    void OnOK() override;
    void OnDefaults();
};

class CVmSetting : public CQxPropertyPage {
public:
    static constexpr int kTemplateId = 717;
    CVmSetting();
    void OnInitPage() override;
    void OnOK() override;
    // The replay count edit was left: counts beyond the range are pulled into 1 to the largest.
    void OnValueCommitted(int controlId);

    long m_maxReplayCount = 50;
};

class CVmShowSetting : public CQxPropertyPage {
public:
    static constexpr int kTemplateId = 731;
    CVmShowSetting();
    void OnInitPage() override;
    void OnOK() override;

private:
    wxColourPickerCtrl* m_collision = nullptr;
    wxColourPickerCtrl* m_stroke = nullptr;
};
