/*
 * Asks whether the operating system's version may be gathered and, on OK, stores the answer in the
 * loaded settings and in the settings file. The constructor builds the controls through
 * OnInitDialog, so the dialog is complete once constructed.
 */
#include "simstudio/shell/wx/GatherUserSystemDataDlg.h"

#include "simstudio/settings/EnvFile.h"
#include "simstudio/settings/EnvValues.h"
#include "simstudiores/StringTable.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/hyperlink.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {
wxString Text(std::uint32_t id) {
    return wxString::FromUTF8(std::string(simstudiores::LoadString(id)));
}
} // namespace

const char* CQxGatherUserSystemDataDlg::PrivacyPage(int language) {
    // The maker's pages; the addresses are this build's settings.
    return (language == 1 || language == 2) ? "https://simstudio.invalid/privacy/en" : "https://simstudio.invalid/privacy/ja";
}

CQxGatherUserSystemDataDlg::CQxGatherUserSystemDataDlg(wxWindow* parent, EnvFileContext& settings, int language)
    : CQxDialog(kTemplateId, parent), m_settings(settings), m_nLanguage(language) {
    Create(kTemplateId, parent, Text(40118));
    OnInitDialog();
}

bool CQxGatherUserSystemDataDlg::OnInitDialog() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY, Text(40116)), 0, wxALL, 8);
    m_pGather = new wxCheckBox(this, kIdGather, Text(40114));
    // Without loaded settings the box starts checked; otherwise a non-zero stored value checks it.
    m_pGather->SetValue(!m_settings.values || m_settings.values->GatherOSVersion != 0);
    top->Add(m_pGather, 0, wxLEFT | wxRIGHT, 8);
    auto* link = new wxHyperlinkCtrl(this, kIdLink, Text(40115), PrivacyPage(m_nLanguage));
    link->SetToolTip(Text(40117));
    top->Add(link, 0, wxALL, 8);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);
    // The handler does not skip the event, so OnOK has to end the modal loop itself.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    return true;
}

void CQxGatherUserSystemDataDlg::OnOK() {
    const bool gather = m_pGather->GetValue();
    // The loaded value is changed too, so the running program sees the choice without reading the
    // file again. The file is written even when no values are loaded.
    if (m_settings.values) m_settings.values->GatherOSVersion = gather ? 1 : 0;
    CEnvFile(m_settings).SaveCommonKey(L"GatherOSVersion", gather ? L"1" : L"0");
    EndModal(wxID_OK);
}
