// The time display page: how machining times are shown; the choice goes to the kernel and the
// settings file at the page's OK. Include only from toolkit files.
#pragma once

#include "simstudio/uikit/wx/QxDialog.h"

class CTimeDisplaySetting : public CQxPropertyPage {
public:
    static constexpr int kTemplateId = 795;
    CTimeDisplaySetting();
    void OnInitPage() override;
    void OnOK() override;
};
