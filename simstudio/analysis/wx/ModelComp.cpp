/*
 * Runs the model comparison dialog either modally or as a modeless window, with the same controls
 * and model in both cases. DoModal or Create makes the window, and Build then adds the controls,
 * binds the events and starts the model. User actions go to the model, which calls back through
 * the view methods to choose files, start jobs through the host or close the dialog. Closing
 * differs by mode, and Retire sees to it that the frame and the model hear of the end once.
 */
#include "simstudio/analysis/wx/ModelComp.h"

#include "simstudio/uikit/wx/QxControls.h"
#include "simstudio/uikit/wx/QxFileDialog.h"
#include "simstudio/uikit/wx/QxPointMenuButton.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

using namespace model_comp_st;

namespace {
constexpr int kTemplate = 314;
} // namespace

// The timer callback is handed to a base class before m_model is constructed, so it must not fire
// until this constructor has finished. The host's kernel pointer must not be null.
CModelComp::CModelComp(wxWindow* parent, const ModelCompEnv& env, const ModelCompStHost& host, bool modeless)
    : CQxDialog(kTemplate, parent),
      ModelCompWxJobView<ModelCompView>(this, env, [this](int id) { m_model.Timer(id); }), m_pParent(parent),
      m_host(host), m_modeless(modeless), m_model(*host.kernel, *this, (env.productMode & 0x1) != 0, env.decimals) {}

CModelComp::~CModelComp() {
    // The progress display stops while the model still counts the window as present.
    m_progress.StopAll();
    Retire();
}

// EndDialog calls this for a modeless window and the destructor calls it again, so the flag lets
// only the first call through. It is set before the callbacks, so a call made from inside them
// returns at once.
void CModelComp::Retire() {
    if (m_retired) return;
    m_retired = true;
    if (m_modeless && m_host.forget) m_host.forget();
    m_model.Destroyed();
}

bool CModelComp::Create() {
    if (!CQxDialog::Create(kTemplate, m_pParent, ModelCompRes(314))) return false;
    Build();
    return true;
}

// A window that cannot be created gives wxID_CANCEL, so the caller sees the same result as for a
// cancelled run.
int CModelComp::DoModal() {
    if (!CQxDialog::Create(kTemplate, m_pParent, ModelCompRes(314))) return wxID_CANCEL;
    Build();
    return ShowModal();
}

void CModelComp::Build() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* path = new wxBoxSizer(wxHORIZONTAL);
    path->Add(new wxStaticText(this, 1191, ModelCompRes(1191)), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    path->Add(new CQxFilePathEdit(this, kPath, wxDefaultPosition, wxSize(260, -1)), 1, wxEXPAND);
    path->Add(new wxButton(this, kBrowse, L"...", wxDefaultPosition, wxSize(28, -1)), 0, wxLEFT, 2);
    path->Add(new wxButton(this, kBuild, L"+", wxDefaultPosition, wxSize(28, -1)), 0, wxLEFT, 2);
    top->Add(path, 0, wxEXPAND | wxALL, 4);
    auto* grid = new wxFlexGridSizer(3, 4, 4);
    grid->Add(new wxStaticText(this, 1039, ModelCompRes(2064)), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxTextCtrl(this, kTol1));
    grid->Add(new wxStaticText(this, kLimit1, wxString()), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxStaticText(this, 1184, ModelCompRes(1184)), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxTextCtrl(this, kTol2));
    grid->Add(new wxStaticText(this, kLimit2, wxString()), 0, wxALIGN_CENTER_VERTICAL);
    top->Add(grid, 0, wxALL, 4);
    auto* ref = new wxBoxSizer(wxHORIZONTAL);
    const wchar_t* axes[3] = {L"X", L"Y", L"Z"};
    for (int i = 0; i < 3; ++i) {
        ref->Add(new wxStaticText(this, kRefLabels[i], axes[i]), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 2);
        auto* edit = new CQxEdit(this, kRefPoint[i]);
        edit->m_mode = CQxEdit::kModeNumber;
        edit->m_decimalCount = m_env.decimals;
        ref->Add(edit, 1, wxRIGHT, 4);
    }
    m_pick = new CQxPointMenuButton(this, kRefPick, ModelCompRes(20333));
    ref->Add(m_pick);
    top->Add(ref, 0, wxEXPAND | wxALL, 4);
    top->Add(m_progress.Create(kProgress), 0, wxEXPAND | wxLEFT | wxRIGHT, 4);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, kOk, ModelCompRes(20387)));
    buttons->Add(new wxButton(this, kCancel, ModelCompRes(2)), 0, wxLEFT, 4);
    top->Add(buttons, 0, wxEXPAND | wxALL, 4);
    SetSizerAndFit(top);
    // Without this the toolkit would turn Esc into a cancel click or end the dialog itself, going
    // past the model.
    SetEscapeId(wxID_NONE);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
        switch (e.GetId()) {
        case kOk: m_model.Start(); break;
        case kCancel: m_model.Cancel(); break;
        case kBrowse: m_model.Browse(); break;
        case kBuild: m_model.BuildWorkModel(); break;
        case kRefPick: {
            qxpos point{0, 0, 0};
            // A pick that gives no point is still reported, as an empty value, so the model can
            // react to it.
            m_model.ReferencePicked(m_pick->ResolvePoint(&point, nullptr)
                                        ? std::optional<ModelCompPoint>(ModelCompPoint{point.x, point.y, point.z})
                                        : std::nullopt);
            break;
        }
        default: e.Skip(); break;
        }
    });
    Bind(EVT_QXEDIT_COMMIT, [this](wxCommandEvent& e) { m_model.ValueCommitted(e.GetId()); });
    // The window does not close by itself: while closing is enabled the request becomes a model
    // Cancel, and otherwise it is vetoed.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
        if (m_closeEnabled)
            m_model.Cancel();
        else
            e.Veto();
    });
    // Init needs each control and binding from above, so it stays last.
    m_model.Init();
}

// A modal run only ends its loop here; Retire then follows from the destructor.
void CModelComp::EndDialog(bool ok) {
    if (!m_modeless) {
        EndModal(ok ? wxID_OK : wxID_CANCEL);
        return;
    }
    // The frame forgets the window now; it goes once the current handler has returned.
    Retire();
    Destroy();
}
void CModelComp::SetReadOnly(int id, bool readOnly) {
    if (auto* edit = dynamic_cast<wxTextCtrl*>(FindWindow(id))) edit->SetEditable(!readOnly);
}
std::optional<std::wstring> CModelComp::ChooseFile(int kind, bool open, const std::wstring& start, bool storeInKernel) {
    CQxFileDialog dialog(open, this, kind, 0, false, -1, true);
    dialog.m_strStartPath = start;
    if (dialog.DoModal() != wxID_OK || dialog.m_aPaths.empty()) return std::nullopt;
    // The kernel's path is set only after a file was accepted, so a cancelled dialog leaves it as
    // it was.
    if (storeInKernel) dialog.SetKernelPathName();
    return dialog.m_aPaths.front();
}
// A host without this callback counts as a job that did not start; StartWorkModel does the same.
bool CModelComp::StartComparison() {
    return m_host.startComparison && m_host.startComparison();
}
bool CModelComp::StartWorkModel(const std::wstring& source, const std::wstring& output) {
    return m_host.startWorkModel && m_host.startWorkModel(source, output);
}
// An empty result also covers a host with no add-in callback.
std::optional<std::wstring> CModelComp::SaveByAddIn(const std::wstring& path) {
    return m_host.saveByAddIn ? m_host.saveByAddIn(path) : std::nullopt;
}
void CModelComp::RefreshWorkFileEntry() {
    if (m_host.refreshWorkFileEntry) m_host.refreshWorkFileEntry();
}
// Without a callback the word reads as 0, and BatchMode below reads as false.
std::uint32_t CModelComp::RunningJobWord() const {
    return m_env.runningJobWord ? m_env.runningJobWord() : 0;
}
bool CModelComp::BatchMode() const {
    return m_env.batchMode && m_env.batchMode();
}
