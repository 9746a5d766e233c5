// The display page: the kernel's display options of the simulation views (a word with an apply
// mask, filled and collected by the main frame) and the default shown elements of new views, which
// the page writes to the settings file at its own OK. Include only from toolkit files.
#pragma once

#include "simstudio/uikit/wx/QxDialog.h"

#include <cstdint>

class CShowSetting : public CQxPropertyPage {
public:
    static constexpr int kTemplateId = 335;
    CShowSetting();

    void LoadFromPack(const tagGUIPackParams& pack) override;
    void StoreToPack(tagGUIPackParams& pack) override;
    void OnInitPage() override;
    void OnOK() override;

    // Check box 1150 decides whether 1951 may be used.
    void OnRadiusShow();

    uint32_t m_displayWord = 0;
    uint32_t m_applyMask = 0xFFFFFFFFu;

private:
    bool CanUseToolRadius() const;
};
