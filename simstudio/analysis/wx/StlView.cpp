/*
 * Builds the STL view dialog and its divided output dialog around one StlViewModel. A load runs
 * from the file choice through LoadPath() to a worker thread and then to the model's Loaded(),
 * whose answer decides whether the model controls are enabled. Edits and steps hand the six value
 * texts to the model, and ShowValues() writes the model's numbers back. Callbacks set in
 * StlViewEnv take the place of the built-in dialogs. The divided dialog borrows the model and
 * environment of the view that opens it, between BeginDivided() and EndDivided().
 */
#include "simstudio/analysis/wx/StlView.h"

#include "platform/Utf8.h"
#include "simstudio/uikit/wx/QxControls.h"
#include "simstudio/uikit/wx/QxFileDialog.h"
#include "simstudio/uikit/wx/QxImageList.h"
#include "simstudio/uikit/wx/QxPreview.h"
#include "simstudio/uikit/wx/QxProgress.h"
#include "simstudio/uikit/wx/QxShapeFileDialog.h"
#include "simstudiores/StringTable.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <thread>

namespace {

using M = StlViewModel;

// The string table delivers UTF-8, which has to be widened before wxString takes it.
wxString Res(std::uint32_t id) {
    return wxString(platform::WideFromUtf8(simstudiores::LoadString(id)));
}

// Takes picture number image out of a strip of count pictures. If the strip cannot be created, the
// button shows text instead, so it never ends up blank.
wxButton* IconButton(wxWindow* parent, int id, int bitmap, int count, std::uint32_t mask, int image, const wchar_t* text) {
    auto* button = new wxButton(parent, id, wxString(), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    CQxImageList images;
    if (images.CreateFromResource(bitmap, count, mask))
        button->SetBitmap(images.GetBitmap(image));
    else
        button->SetLabel(text);
    return button;
}

// The model load on a worker thread under the progress dialog.
class StlLoadJob : public CQxProgressJob {
public:
    // The job keeps its own copy of the path, because the worker reads it through c_str(). The
    // kernel is only referenced and has to outlive the job.
    StlLoadJob(StlViewCalls& kernel, std::wstring path) : m_kernel(kernel), m_path(std::move(path)) {}
    ~StlLoadJob() override {
        // Destroying a std::thread that is still joinable terminates the program. The check is
        // needed because WorkDone() may have joined it already.
        if (m_worker.joinable()) m_worker.join();
    }
    bool Start(platform::INotificationSink& dialog) override {
        // The thread uses both this job and the dialog by reference, so both must live until it
        // ends. The result is stored before the message is posted, so it is in place when
        // kQxJobDone arrives.
        m_worker = std::thread([this, &dialog] {
            m_result = m_kernel.guiLoadSTLView(m_path.c_str());
            dialog.Post(kQxJobDone, 0, 0);
        });
        return true;
    }
    void WorkDone() override {
        // Joining makes the worker's write to m_result visible to the thread that later calls
        // Result(), so no lock is needed.
        if (m_worker.joinable()) m_worker.join();
    }
    long Result() const { return m_result; }

private:
    StlViewCalls& m_kernel;
    std::wstring m_path;
    // Stays -1 until the kernel call has returned.
    long m_result = -1;
    std::thread m_worker;
};

// Controls that make sense only with a model loaded; EnableModelControls() switches them as one
// set. kIdLoad is not named here, so a file can be chosen while the rest is disabled.
constexpr int kModelControls[] = {M::kIdInfoLabel, 1094, 1095, 1096, 1642, 1643, 1644, 1842, 1843, 1844, 1756, 1757,
                                  1758, M::kIdShiftGroup, M::kIdAngleGroup, M::kIdStepLabel, M::kIdStep,
                                  M::kIdStepTarget, M::kIdStepDown, M::kIdStepUp, M::kIdReset, M::kIdDivOut,
                                  M::kIdStlOut};

} // namespace

// The environment is moved into m_env, so the body must read m_env and not the emptied parameter.
CStlViewDlg::CStlViewDlg(wxWindow* parent, StlViewCalls& kernel, StlViewEnv env)
    : CQxDialog(M::kTemplateId, parent), m_model(kernel), m_env(std::move(env)) {
    Create(M::kTemplateId, parent, Res(M::kTemplateId));
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    m_preview = new CQxPreview(this, M::kIdPreview, wxDefaultPosition, wxSize(360, 320));
    top->Add(m_preview, 1, wxEXPAND | wxALL, 6);
    auto* side = new wxBoxSizer(wxVERTICAL);
    side->Add(new wxStaticText(this, M::kIdPathLabel, Res(M::kTextPathLabel)));
    auto* file = new wxBoxSizer(wxHORIZONTAL);
    m_path = new CQxFilePathEdit(this, M::kIdPath, wxDefaultPosition, wxSize(220, -1), wxTE_READONLY);
    file->Add(m_path, 1, wxEXPAND);
    file->Add(IconButton(this, M::kIdLoad, m_env.imageVariant ? 378 : 377, 15, 0x0000FF, 0, L"..."), 0, wxLEFT, 2);
    side->Add(file, 0, wxEXPAND | wxBOTTOM, 6);
    const wchar_t* labels[6] = {L"X", L"Y", L"Z", L"A", L"B", L"C"};
    // Group 0 holds values 0 to 2 (X, Y, Z) and group 1 holds 3 to 5 (A, B, C). For example, i = 4
    // falls in the second box and is labelled B.
    for (int group = 0; group < 2; ++group) {
        auto* box = new wxStaticBoxSizer(
            new wxStaticBox(this, group == 0 ? M::kIdShiftGroup : M::kIdAngleGroup, Res(group == 0 ? M::kTextShift : M::kTextAngles)),
            wxVERTICAL);
        auto* grid = new wxFlexGridSizer(2, 2, 4);
        grid->AddGrowableCol(1);
        for (int i = group * 3; i < group * 3 + 3; ++i) {
            // Label and edit are children of the static box, not of the dialog. FindWindow()
            // searches nested children and command events travel upwards, so the dialog still
            // reaches them by id and receives their commits.
            grid->Add(new wxStaticText(box->GetStaticBox(), M::kIdValueLabels[i], labels[i]), 0, wxALIGN_CENTER_VERTICAL);
            auto* edit = new CQxEdit(box->GetStaticBox(), M::kIdValues[i]);
            edit->m_mode = CQxEdit::kModeNumber;
            m_values[i] = edit;
            grid->Add(edit, 1, wxEXPAND);
        }
        box->Add(grid, 0, wxEXPAND | wxALL, 2);
        side->Add(box, 0, wxEXPAND | wxBOTTOM, 4);
    }
    auto* stepRow = new wxBoxSizer(wxHORIZONTAL);
    stepRow->Add(new wxStaticText(this, M::kIdStepLabel, Res(M::kTextStep)), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    m_target = new wxChoice(this, M::kIdStepTarget);
    // OnStep() passes the selected index to the model, so the entries must stay in the order of
    // kStepTargets. Preselecting the first one means a step has a target from the start.
    for (const wchar_t* t : M::kStepTargets)
        m_target->Append(t);
    m_target->SetSelection(0);
    stepRow->Add(m_target, 0, wxRIGHT, 2);
    m_step = new wxTextCtrl(this, M::kIdStep, L"10", wxDefaultPosition, wxSize(60, -1));
    stepRow->Add(m_step, 0, wxRIGHT, 2);
    const int arrows = m_env.imageVariant ? 671 : 670;
    // Both buttons use the same strip of two pictures: 0 for down, 1 for up.
    stepRow->Add(IconButton(this, M::kIdStepDown, arrows, 2, 0xFF00FF, 0, L"-"));
    stepRow->Add(IconButton(this, M::kIdStepUp, arrows, 2, 0xFF00FF, 1, L"+"));
    side->Add(stepRow, 0, wxBOTTOM, 6);
    side->Add(new wxStaticText(this, M::kIdInfoLabel, L"STL" + Res(M::kTextInfo)));
    m_info = new wxTextCtrl(this, M::kIdInfo, wxString(), wxDefaultPosition, wxSize(220, 70), wxTE_MULTILINE | wxTE_READONLY);
    side->Add(m_info, 0, wxEXPAND | wxBOTTOM, 6);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, M::kIdReset, Res(M::kIdReset)));
    buttons->Add(new wxButton(this, M::kIdDivOut, Res(M::kIdDivOut)), 0, wxLEFT, 2);
    buttons->Add(new wxButton(this, M::kIdStlOut, L"STL" + Res(M::kTextStlOut)), 0, wxLEFT, 2);
    side->Add(buttons);
    side->AddStretchSpacer();
    side->Add(new wxButton(this, wxID_OK, Res(M::kTextClose)), 0, wxALIGN_RIGHT | wxTOP, 6);
    top->Add(side, 0, wxEXPAND | wxALL, 6);
    SetSizerAndFit(top);

    m_model.SetInfoTexts(Res(M::kTextFacets).ToStdWstring(), Res(M::kTextMax).ToStdWstring(),
                         Res(M::kTextMin).ToStdWstring());
    ShowValues();
    // With noPreview set, InitPreview() is not called at all. A nonzero result counts as a failure
    // and brings up the messages, if there is a callback for them.
    if (!m_env.noPreview && m_preview->InitPreview(M::kPreviewKind) != 0 && m_env.showMessages) m_env.showMessages();
    EnableModelControls(false);

    Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
        switch (e.GetId()) {
        case M::kIdLoad: OnLoad(); break;
        case M::kIdStepUp: OnStep(true); break;
        case M::kIdStepDown: OnStep(false); break;
        case M::kIdReset: OnReset(); break;
        case M::kIdStlOut: OnStlOut(); break;
        case M::kIdDivOut: OnDivOut(); break;
        // Both standard ids go through Close() instead of the default handling, so the preview is
        // released before the modal loop ends.
        case wxID_OK:
        case wxID_CANCEL: Close(); break;
        default: e.Skip(); break;
        }
    });
    // One handler is enough for all six edits, because every commit reads all the texts again.
    Bind(EVT_QXEDIT_COMMIT, [this](wxCommandEvent&) { OnValueCommitted(); });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Close(); });
}

CStlViewDlg::~CStlViewDlg() = default;

void CStlViewDlg::EnableModelControls(bool on) {
    // Ids without a matching window are passed over.
    for (int id : kModelControls)
        if (wxWindow* w = FindWindow(id)) w->Enable(on);
}

// The texts come in the order of m_values: X, Y, Z, A, B, C.
std::array<std::wstring, 6> CStlViewDlg::ValueTexts() const {
    std::array<std::wstring, 6> texts;
    for (std::size_t i = 0; i < 6; ++i)
        texts[i] = m_values[i]->GetValue().ToStdWstring();
    return texts;
}

void CStlViewDlg::ShowValues() {
    // ChangeValue() sends no text event, unlike SetValue(), so filling the fields does not look
    // like typing.
    for (std::size_t i = 0; i < 6; ++i)
        m_values[i]->ChangeValue(wxString(StlViewModel::FormatValue(m_model.CurrentValues()[i])));
}

void CStlViewDlg::OnLoad() {
    // A chooser set in the environment replaces the dialog; an empty answer loads nothing.
    if (m_env.chooseModelFile) {
        if (const std::optional<std::wstring> path = m_env.chooseModelFile()) LoadPath(*path);
    } else {
        // The STEP options set with the dialog's options button stay with the kernel while the
        // chosen file loads: the dialog clears them as it goes.
        CQxShapeFileDialog dialog(true, this, M::kShapeFileKind, M::kShapePathIndex, false, -1, false);
        if (dialog.DoModal() == wxID_OK && !dialog.m_aPaths.empty()) LoadPath(dialog.m_aPaths.front());
    }
    // Reached after a load, after a cancelled choice and on the callback path alike. It must stay
    // behind LoadPath(), which needs the options during the load.
    m_model.ResetStepOptions();
}

void CStlViewDlg::LoadPath(const std::wstring& path) {
    m_loadedPath = path;
    long result = -1;
    // Stays true when runLoad is used, as that callback reports only through its result.
    bool finished = true;
    if (m_env.runLoad) {
        result = m_env.runLoad(path);
    } else {
        CQxProgress progress(this);
        auto job = std::make_unique<StlLoadJob>(m_model.Kernel(), path);
        // The progress dialog takes ownership of the job for the run, and TakeJob() hands it back
        // so the result can be read. The cast holds because a StlLoadJob is the only job given to
        // it. If no job comes back, the result stays -1.
        finished = progress.DoModal(std::move(job)) == wxID_OK;
        if (auto done = progress.TakeJob()) result = static_cast<StlLoadJob*>(done.get())->Result();
    }
    // Loaded() is not called for an unfinished run, so the path, values and enabled controls on
    // screen stay as they were.
    if (!finished) return;
    if (!m_model.Loaded(result)) {
        m_loadedPath.clear();
        m_path->SetPathText(wxString());
        EnableModelControls(false);
    } else {
        m_path->SetPathText(wxString(m_loadedPath));
        m_info->SetValue(wxString(m_model.Info()));
        ShowValues();
        // A negative index means there is no view to fit; Close() sets it to -1 as well.
        if (m_preview && m_preview->m_nViewIndex >= 0)
            m_preview->RunViewOperation(CQxPreview::FitOperation(m_preview->m_nKind, m_preview->m_nViewIndex), true);
        EnableModelControls(true);
    }
    // Messages are offered after a good load and a failed one alike.
    if (m_env.showMessages) m_env.showMessages();
    Refresh();
}

void CStlViewDlg::OnValueCommitted() {
    // Redraws only when the model reports true for the new texts.
    if (m_model.ApplyTexts(ValueTexts())) Refresh();
}

void CStlViewDlg::OnStep(bool add) {
    // The texts go along with the step, so typed values that were not committed yet are taken into
    // account. When the model refuses, the fields keep what the user typed.
    if (!m_model.Step(ValueTexts(), m_target->GetSelection(), m_step->GetValue().ToStdWstring(), add)) return;
    ShowValues();
    Refresh();
}

void CStlViewDlg::OnReset() {
    m_model.Reset();
    ShowValues();
    Refresh();
}

std::optional<std::wstring> CStlViewDlg::ChooseSave(const std::wstring& start) {
    // The callback gets the same file kind, path index and start name as the built-in dialog, and
    // its empty answer means cancelled too.
    if (m_env.chooseSaveFile) return m_env.chooseSaveFile(M::kStlFileKind, M::kStlPathIndex, start);
    CQxFileDialog dialog(false, this, M::kStlFileKind, M::kStlPathIndex, false, -1, true);
    dialog.m_strStartPath = start;
    if (dialog.DoModal() != wxID_OK || dialog.m_aPaths.empty()) return std::nullopt;
    return dialog.m_aPaths.front();
}

void CStlViewDlg::OnStlOut() {
    const std::optional<std::wstring> path = ChooseSave(L"stlout.stl");
    if (!path) return;
    // Handed over as a function so that the model decides whether the question is put. Without an
    // askYesNo callback the answer is No.
    auto ask = [this] { return m_env.askYesNo && m_env.askYesNo(M::kMsgScale); };
    if (m_model.SaveWhole(*path, ask) < 0 && m_env.showMessages) m_env.showMessages();
}

void CStlViewDlg::OnDivOut() {
    // Has to come before the dialog, whose Close() makes the matching EndDivided() call. The
    // dialog is local and modal, so its references to m_model and m_env cannot outlive this view.
    m_model.BeginDivided();
    CStlViewDivOutDlg dialog(this, m_model, m_env);
    dialog.DoModal();
}

void CStlViewDlg::Close() {
    if (m_preview) {
        // Painting stops before the view behind the preview is released.
        m_preview->Freeze();
        // Once: the close event may follow the button.
        if (m_preview->m_nViewIndex >= 0) {
            m_model.TermPreview(m_preview->m_nViewIndex);
            m_preview->m_nViewIndex = -1;
        }
    }
    // EndModal() is valid only in a running modal loop, so a second call, or a dialog that was
    // never shown modally, skips it.
    if (IsModal()) EndModal(wxID_OK);
}

// Model and environment are references to members of the calling view, so the work done here acts
// on the model loaded there.
CStlViewDivOutDlg::CStlViewDivOutDlg(wxWindow* parent, StlViewModel& model, StlViewEnv& env)
    : CQxDialog(M::kDivTemplateId, parent), m_model(model), m_env(env) {
    Create(M::kDivTemplateId, parent, Res(M::kDivTemplateId));
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, M::kIdDivLabel, Res(M::kIdDivLabel)), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    m_position = new wxTextCtrl(this, M::kIdDivPosition, L"0");
    row->Add(m_position, 1);
    top->Add(row, 0, wxEXPAND | wxALL, 6);
    auto* planes = new wxBoxSizer(wxHORIZONTAL);
    const int planeIds[3] = {M::kIdDivX, M::kIdDivY, M::kIdDivZ};
    for (int i = 0; i < 3; ++i) {
        // The first button opens the radio group and the others join it. Their order X, Y, Z gives
        // the plane numbers 0, 1, 2 that OnOutput() sends.
        m_planes[i] = new wxRadioButton(this, planeIds[i], Res(static_cast<std::uint32_t>(planeIds[i])), wxDefaultPosition,
                                        wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        planes->Add(m_planes[i], 0, wxRIGHT, 8);
    }
    m_planes[0]->SetValue(true);
    top->Add(planes, 0, wxALL, 6);
    top->Add(new wxStaticText(this, M::kIdDivFileLabel, Res(M::kTextDivFiles)), 0, wxLEFT | wxRIGHT, 6);
    const int pathIds[2] = {M::kIdDivPath1, M::kIdDivPath2};
    const int browseIds[2] = {M::kIdDivBrowse1, M::kIdDivBrowse2};
    const wchar_t* starts[2] = {L"stlout-1.stl", L"stlout-2.stl"};
    for (int i = 0; i < 2; ++i) {
        auto* file = new wxBoxSizer(wxHORIZONTAL);
        m_paths[i] = new CQxFilePathEdit(this, pathIds[i], wxDefaultPosition, wxSize(260, -1));
        m_paths[i]->m_showEnd = true;
        m_paths[i]->SetPathText(starts[i]);
        file->Add(m_paths[i], 1, wxEXPAND);
        // Takes picture 6 of the strip from which the load button takes picture 0.
        file->Add(IconButton(this, browseIds[i], m_env.imageVariant ? 378 : 377, 15, 0x0000FF, 6, L"..."), 0, wxLEFT, 2);
        top->Add(file, 0, wxEXPAND | wxALL, 6);
    }
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, M::kIdDivOutput, Res(M::kIdDivOutput)));
    buttons->Add(new wxButton(this, wxID_OK, Res(M::kTextClose)), 0, wxLEFT, 4);
    top->Add(buttons, 0, wxEXPAND | wxALL, 6);
    SetSizerAndFit(top);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
        switch (e.GetId()) {
        case M::kIdDivOutput: OnOutput(); break;
        case M::kIdDivBrowse1: OnBrowse(false); break;
        case M::kIdDivBrowse2: OnBrowse(true); break;
        case wxID_OK:
        case wxID_CANCEL: Close(); break;
        default: e.Skip(); break;
        }
    });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Close(); });
}

void CStlViewDivOutDlg::OnOutput() {
    // Turns the radio buttons into an index: with Y chosen, plane is 1. The start value 0 stands
    // if none is set.
    int plane = 0;
    for (int i = 0; i < 3; ++i)
        if (m_planes[i]->GetValue()) plane = i;
    auto ask = [this] { return m_env.askYesNo && m_env.askYesNo(M::kMsgScale); };
    // Position and paths are passed as typed, and the dialog stays open, so another division can
    // be written straight away.
    m_model.SaveDivided(m_position->GetValue().ToStdWstring(), plane, m_paths[0]->GetValue().ToStdWstring(),
                        m_paths[1]->GetValue().ToStdWstring(), ask);
}

void CStlViewDivOutDlg::OnBrowse(bool second) {
    CQxFilePathEdit* edit = m_paths[second ? 1 : 0];
    // The path now in the field is the starting point of the choice, be it the default name or an
    // earlier pick.
    const std::wstring start = edit->GetValue().ToStdWstring();
    std::optional<std::wstring> chosen;
    if (m_env.chooseSaveFile) {
        chosen = m_env.chooseSaveFile(M::kStlFileKind, M::kStlPathIndex, start);
    } else {
        CQxFileDialog dialog(false, this, M::kStlFileKind, M::kStlPathIndex, false, -1, true);
        dialog.m_strStartPath = start;
        if (dialog.DoModal() == wxID_OK && !dialog.m_aPaths.empty()) chosen = dialog.m_aPaths.front();
    }
    // A cancelled choice leaves the field untouched.
    if (chosen) edit->SetPathText(wxString(*chosen));
}

void CStlViewDivOutDlg::Close() {
    // Matches BeginDivided() in OnDivOut() and runs before the modal loop ends, so the model has
    // left the divided state by the time DoModal() returns.
    m_model.EndDivided();
    if (IsModal()) EndModal(wxID_OK);
}
