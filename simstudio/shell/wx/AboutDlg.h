// The about box: the product line and the version of the running edition (template 101). Include
// only from files built with the toolkit.
#pragma once

#include "simstudio/shell/AboutBox.h"
#include "simstudio/uikit/wx/QxDialog.h"

class wxStaticText;

class CAboutDlg : public CQxDialog {
public:
    static constexpr int kTemplate = 101;
    static constexpr int kNotice = 1000, kProductLine = 1004, kVersionLine = 1005;

    CAboutDlg(wxWindow* parent, const AboutBoxTexts& texts);
    ~CAboutDlg() override;

    wxStaticText* m_notice = nullptr;
    wxStaticText* m_productLine = nullptr;
    wxStaticText* m_versionLine = nullptr;
};
