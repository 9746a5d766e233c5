/*
 * Builds the modal thickness check dialog and joins it to a model that makes the decisions. Button
 * clicks and close requests go to m_model, which is given the dialog as its ThickView and can act
 * back on it through the overrides below. Work outside the dialog goes through the callbacks held
 * in m_host.
 */
#include "simstudio/analysis/wx/Thick.h"

#include "simstudio/uikit/wx/QxControls.h"
#include "simstudio/uikit/wx/QxFileDialog.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

using namespace thick;

namespace {
constexpr int kTemplate = 590;
} // namespace

// host.kernel is dereferenced here and must not be null. The timer lambda reaches m_model, which
// is built after the bases, so it must not be called before the initialiser list is done.
CThick::CThick(wxWindow* parent, const ModelCompEnv& env, const ThickHost& host)
    : CQxDialog(kTemplate, parent), ModelCompWxJobView<ThickView>(this, env, [this](int id) { m_model.Timer(id); }),
      m_host(host), m_model(*host.kernel, *this, env.decimals) {
    Create(kTemplate, parent, ModelCompRes(590));
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(3, 4, 4);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, 2060, ModelCompRes(2060)), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxTextCtrl(this, kThickness), 1, wxEXPAND);
    grid->AddSpacer(1);
    grid->Add(new wxStaticText(this, 2061, ModelCompRes(1190)), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new CQxFilePathEdit(this, kPath, wxDefaultPosition, wxSize(280, -1)), 1, wxEXPAND);
    grid->Add(new wxButton(this, kBrowse, L"...", wxDefaultPosition, wxSize(28, -1)));
    top->Add(grid, 0, wxEXPAND | wxALL, 6);
    top->Add(m_progress.Create(kProgress), 0, wxEXPAND | wxLEFT | wxRIGHT, 6);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, kOk, ModelCompRes(20387)));
    buttons->Add(new wxButton(this, kCancel, ModelCompRes(2)), 0, wxLEFT, 4);
    top->Add(buttons, 0, wxEXPAND | wxALL, 6);
    SetSizerAndFit(top);
    // With wxID_NONE the toolkit maps the Escape key to no button.
    SetEscapeId(wxID_NONE);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
        switch (e.GetId()) {
        case kOk: m_model.Start(); break;
        case kCancel: m_model.Cancel(); break;
        case kBrowse: m_model.Browse(); break;
        default: e.Skip(); break;
        }
    });
    // The event is not skipped, so the toolkit's default close handling does not run: the dialog
    // stays up until EndDialog is called.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
        if (m_closeEnabled)
            m_model.Cancel();
        else
            e.Veto();
    });
    // Runs after the controls exist, because the model may reach them through the view.
    m_model.Init();
    if (auto* path = dynamic_cast<wxTextCtrl*>(FindWindow(kPath))) path->SetInsertionPointEnd();
}

CThick::~CThick() {
    m_progress.StopAll();
}

int CThick::DoModal() {
    return ShowModal();
}

void CThick::EndDialog(bool ok) {
    EndModal(ok ? wxID_OK : wxID_CANCEL);
}

std::optional<std::wstring> CThick::ChooseWorkFile(const std::wstring& name) {
    CQxFileDialog dialog(false, this, static_cast<int>(kWorkFileKind), 0, false, 4, true);
    dialog.m_strStartPath = name;
    // Cancelling and an empty path list give the same answer, nullopt; of several paths only the
    // first is used.
    if (dialog.DoModal() != wxID_OK || dialog.m_aPaths.empty()) return std::nullopt;
    return dialog.m_aPaths.front();
}

bool CThick::StartThickCheck(double thickness, const std::wstring& path) {
    // An unset callback reads as false, the same as a job that did not start.
    return m_host.startThickCheck && m_host.startThickCheck(thickness, path);
}

void CThick::RefreshWorkFileEntry() {
    if (m_host.refreshWorkFileEntry) m_host.refreshWorkFileEntry();
}
