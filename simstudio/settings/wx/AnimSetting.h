// The animation page: the display intervals of the five speed steps, the current step, an optional
// fixed animation feed and the switch that turns the animation off. The main frame fills it from the
// kernel's animation group and takes the values back after OK. Include only from toolkit files.
#pragma once

#include "simstudio/uikit/wx/QxDialog.h"

#include <cstdint>

class CQxEdit;
class wxCheckBox;
class wxCommandEvent;
class wxSlider;

class CAnimSetting : public CQxPropertyPage {
public:
    static constexpr int kTemplateId = 336;
    CAnimSetting();

    void LoadFromPack(const tagGUIPackParams& pack) override;
    void StoreToPack(tagGUIPackParams& pack) override;
    void OnInitPage() override;
    void OnOK() override;

    // Enables the fixed-feed edit exactly while its check box is checked.
    void OnFixedFeed();
    // A committed edit: non-positive and out-of-order intervals are reported and put back.
    void OnValueCommitted(int controlId);

    double m_interval[5] = {1, 10, 50, 100, 500};
    int32_t m_step = 2;
    double m_fixedFeed = 0.0;
    int16_t m_fixedFeedOn = 0;
    int16_t m_animationOff = 0;

private:
    void PutBack(CQxEdit& edit, double value);
    CQxEdit* IntervalEdit(int index) const;

    wxSlider* m_slider = nullptr;
    CQxEdit* m_intervalEdit[5] = {};
    CQxEdit* m_feedEdit = nullptr;
    wxCheckBox* m_feedCheck = nullptr;
    wxCheckBox* m_offCheck = nullptr;
};
