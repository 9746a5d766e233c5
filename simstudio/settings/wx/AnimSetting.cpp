#include "simstudio/settings/wx/AnimSetting.h"

#include "nckernel/GuiPackParams.h"
#include "simstudio/settings/wx/SettingsPageEnv.h"
#include "simstudio/uikit/wx/QxControls.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include <algorithm>

namespace {

constexpr int kIdStepCaption = 1160;
constexpr int kIdIntervalCaption = 1162;
constexpr int kIdFeedCaption = 1163;
constexpr int kIdStepSlider = 1161;
constexpr int kIdFirstInterval = 1022; // 1022-1026: steps 0-4
constexpr int kIdFixedFeed = 1027;
constexpr int kIdFixedFeedOn = 1164;
constexpr int kIdAnimationOff = 1275;
constexpr double kPositive = 1e-10;

} // namespace

CAnimSetting::CAnimSetting() : CQxPropertyPage(kTemplateId, SettingsString(336)) {}

void CAnimSetting::LoadFromPack(const tagGUIPackParams& pack) {
    std::copy_n(pack.dValue, 5, m_interval);
    m_step = PackIntSlot(pack, 0);
    m_fixedFeed = pack.dValue[5];
    m_fixedFeedOn = pack.bFlag[0];
    m_animationOff = pack.bFlag[1];
}

void CAnimSetting::StoreToPack(tagGUIPackParams& pack) {
    std::copy_n(m_interval, 5, pack.dValue);
    PackIntSlot(pack, 0) = m_step;
    pack.dValue[5] = m_fixedFeed;
    pack.bFlag[0] = m_fixedFeedOn;
    pack.bFlag[1] = m_animationOff;
}

void CAnimSetting::OnInitPage() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, kIdStepCaption, SettingsString(kIdStepCaption)), 0, wxALL, 5);
    m_slider = new wxSlider(this, kIdStepSlider, 0, 0, 4, wxDefaultPosition, wxDefaultSize,
                            wxSL_HORIZONTAL | wxSL_AUTOTICKS);
    m_slider->SetTickFreq(1);
    top->Add(m_slider, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    top->Add(new wxStaticText(this, kIdIntervalCaption, SettingsString(kIdIntervalCaption)), 0, wxALL, 5);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    for (int i = 0; i < 5; ++i) {
        m_intervalEdit[i] = new CQxEdit(this, kIdFirstInterval + i);
        row->Add(m_intervalEdit[i], 1, wxRIGHT, 3);
    }
    top->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    m_feedCheck = new wxCheckBox(this, kIdFixedFeedOn, SettingsString(kIdFixedFeedOn));
    top->Add(m_feedCheck, 0, wxALL, 5);
    auto* feedRow = new wxBoxSizer(wxHORIZONTAL);
    feedRow->Add(new wxStaticText(this, kIdFeedCaption, SettingsString(kIdFeedCaption)), 0,
                 wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    m_feedEdit = new CQxEdit(this, kIdFixedFeed);
    feedRow->Add(m_feedEdit, 1);
    top->Add(feedRow, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    m_offCheck = new wxCheckBox(this, kIdAnimationOff, SettingsString(kIdAnimationOff));
    top->Add(m_offCheck, 0, wxALL, 5);
    SetSizer(top);

    for (int i = 0; i < 5; ++i)
        m_intervalEdit[i]->ChangeValue(FormatSettingsNumber(m_interval[i]));
    m_slider->SetValue(std::clamp(m_step, 0, 4));
    m_feedCheck->SetValue(m_fixedFeedOn != 0);
    m_feedEdit->Enable(m_fixedFeedOn != 0);
    m_feedEdit->ChangeValue(FormatSettingsNumber(m_fixedFeed));
    m_offCheck->SetValue(m_animationOff != 0);

    m_feedCheck->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnFixedFeed(); });
    Bind(EVT_QXEDIT_COMMIT, [this](wxCommandEvent& event) { OnValueCommitted(event.GetId()); });
    Layout();
}

void CAnimSetting::OnFixedFeed() {
    if (m_feedEdit && m_feedCheck) m_feedEdit->Enable(m_feedCheck->GetValue());
}

CQxEdit* CAnimSetting::IntervalEdit(int index) const {
    return index >= 0 && index < 5 ? m_intervalEdit[index] : nullptr;
}

void CAnimSetting::OnValueCommitted(int controlId) {
    CQxEdit* edit = nullptr;
    CQxEdit* previous = nullptr;
    CQxEdit* next = nullptr;
    if (controlId == kIdFixedFeed) {
        edit = m_feedEdit;
    } else if (controlId >= kIdFirstInterval && controlId < kIdFirstInterval + 5) {
        const int index = controlId - kIdFirstInterval;
        edit = IntervalEdit(index);
        previous = IntervalEdit(index - 1);
        next = IntervalEdit(index + 1);
    }
    if (!edit) return;
    const double v = ReadSettingsNumber(edit->GetValue());
    const double p = previous ? ReadSettingsNumber(previous->GetValue()) : 0.0;
    const double n = next ? ReadSettingsNumber(next->GetValue()) : 0.0;
    if (v < kPositive) {
        ShowSettingsError(this, 40069);
        PutBack(*edit, previous ? p : next ? n : 0.0);
    } else if (previous && p > v) {
        ShowSettingsError(this, 40070);
        PutBack(*edit, p);
    } else if (next && v > n) {
        ShowSettingsError(this, 40071);
        PutBack(*edit, n);
    }
}

void CAnimSetting::PutBack(CQxEdit& edit, double value) {
    edit.ChangeValue(FormatSettingsNumber(value));
    edit.SetFocus();
    edit.SelectAll();
    edit.ShowPosition(edit.GetLastPosition());
}

void CAnimSetting::OnOK() {
    if (m_slider) {
        for (int i = 0; i < 5; ++i)
            m_interval[i] = ReadSettingsNumber(m_intervalEdit[i]->GetValue());
        m_fixedFeed = ReadSettingsNumber(m_feedEdit->GetValue());
        m_step = m_slider->GetValue();
        m_fixedFeedOn = m_feedCheck->GetValue() ? 1 : 0;
        m_animationOff = m_offCheck->GetValue() ? 1 : 0;
    }
    CQxPropertyPage::OnOK();
}
