// The question before a support archive: whether the operating system's version may go into it,
// with a link to the privacy policy. OK stores the choice in the settings file.
#pragma once

#include "simstudio/uikit/wx/QxDialog.h"

struct EnvFileContext;
class wxCheckBox;

class CQxGatherUserSystemDataDlg : public CQxDialog {
public:
    static constexpr int kTemplateId = 822;
    static constexpr int kIdGather = 2740, kIdLink = 2742;
    // The privacy pages by user-interface language (1 and 2: English).
    static const char* PrivacyPage(int language);

    CQxGatherUserSystemDataDlg(wxWindow* parent, EnvFileContext& settings, int language);
    bool OnInitDialog();
    void OnOK();

private:
    EnvFileContext& m_settings;
    int m_nLanguage;
    wxCheckBox* m_pGather = nullptr;
};
