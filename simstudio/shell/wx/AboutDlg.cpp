#include "simstudio/shell/wx/AboutDlg.h"

#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {
wxString AboutText(std::uint32_t id) {
    return wxString(platform::WideFromUtf8(simstudiores::LoadString(id)));
}
} // namespace

CAboutDlg::CAboutDlg(wxWindow* parent, const AboutBoxTexts& texts) : CQxDialog(kTemplate, parent) {
    Create(kTemplate, parent, AboutText(AboutBoxTexts::kTitle));
    auto* column = new wxBoxSizer(wxVERTICAL);
    m_productLine = new wxStaticText(this, kProductLine, wxString(texts.productLine));
    m_versionLine = new wxStaticText(this, kVersionLine, wxString(texts.versionLine));
    m_notice = new wxStaticText(this, kNotice, AboutText(AboutBoxTexts::kNotice));
    for (wxStaticText* line : {m_productLine, m_versionLine, m_notice})
        column->Add(line, 0, wxLEFT | wxRIGHT | wxTOP, 12);
    column->Add(new wxButton(this, wxID_OK), 0, wxALIGN_RIGHT | wxALL, 12);
    SetSizerAndFit(column);
    CentreOnParent();
}

CAboutDlg::~CAboutDlg() = default;
