/*
 * Runs the dialogs in which the user picks what goes into a report and sees the collected times.
 * CReportSelect creates its model first, then its controls, then copies the model's values into
 * them; OK copies them back and lets the model decide whether the dialog may end. The model holds
 * the dialog as its host, through which RunBuild starts the kernel call on a worker thread behind
 * a progress dialog. The custom layout adds split options and a list of programs through two
 * virtual hooks. CReportReset shows and clears the times, and chains a selection of kind 1 to the
 * report dialog.
 */
#include "simstudio/analysis/wx/ReportSelectDialog.h"

#include "simstudio/analysis/ReportModel.h"
#include "simstudio/analysis/wx/ItemSelectList.h"
#include "simstudio/analysis/wx/ReportDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <atomic>
#include <thread>

namespace {

wxString Text(std::uint32_t id) {
    return wxString(ReportString(id));
}

// The process-report build on a worker thread: it keeps its own copies of the bits, the decimals and
// the pack, and reports its end to the progress dialog.
class ReportBuildJob : public CQxProgressJob {
public:
    // The pack is copied to the heap, so the caller's pack need not outlive the constructor. The
    // kernel is held by reference and must outlive the job.
    ReportBuildJob(ReportCalls& kernel, long bits, long decimals, const tagGUIPackParams& pack)
        : m_kernel(kernel), m_bits(bits), m_decimals(decimals),
          m_pack(std::make_unique<tagGUIPackParams>(pack)) {}
    // Destroying a joinable std::thread ends the program, so a job dropped early waits here until
    // the kernel call returns.
    ~ReportBuildJob() override {
        if (m_thread.joinable()) m_thread.join();
    }
    // The worker keeps a reference to the sink, so the sink must stay alive until the thread has
    // been joined.
    bool Start(platform::INotificationSink& dialog) override {
        try {
            m_thread = std::thread([this, &dialog] {
                // The result is stored before the message is posted, so whoever reacts to
                // kQxJobDone reads the final value.
                m_result = m_kernel.guiSetReportItem(m_bits, m_decimals, m_pack.get());
                dialog.Post(kQxJobDone, 0, 0);
            });
        } catch (const std::system_error&) {
            // The std::thread constructor throws when the system can't give a thread; the caller
            // sees that as a job that did not start.
            return false;
        }
        return true;
    }
    // Joins on the normal path. The thread is then no longer joinable, so the destructor does not
    // wait again.
    void WorkDone() override {
        if (m_thread.joinable()) m_thread.join();
    }
    long Result() const { return m_result; }

private:
    ReportCalls& m_kernel;
    long m_bits;
    long m_decimals;
    std::unique_ptr<tagGUIPackParams> m_pack;
    // Written by the worker and read through Result(); it stays 0 until the kernel call has
    // returned.
    std::atomic<long> m_result{0};
    std::thread m_thread;
};

// A null list or a row past the end counts as unchecked, so callers can ask for rows the list
// doesn't hold.
bool ItemChecked(const wxListCtrl* list, long item) {
    return list != nullptr && item < list->GetItemCount() && list->IsItemChecked(item);
}

} // namespace

// The build job posts only its end and no intermediate progress, so the bar runs without a
// percentage.
ReportSelectProgress::ReportSelectProgress(wxWindow* parent, ReportCalls& kernel)
    : CQxProgress(parent, 799), m_kernel(kernel) {
    m_bPercent = false;
    m_nMarqueeInterval = 50;
    m_bCancelVisible = true;
}

// Not a pure query: each call also sends the stop request. The answer is false because the worker
// is still inside the kernel, and the job's destructor would block until it came back.
bool ReportSelectProgress::CanCancel() {
    OnAbort();
    return false;
}

void ReportSelectProgress::OnAbort() {
    // Called on the dialog's thread while the worker may still be in guiSetReportItem. The flag
    // set next reaches RunBuild separately from the end code, so a build can both end normally and
    // count as cancelled.
    m_kernel.guiSetGuiStop(1);
    m_bCancelled = true;
}

CReportSelect::CReportSelect(wxWindow* parent, const ReportDialogEnv& env)
    : CReportSelect(parent, env, false) {}

// Both layouts take their title from text 319; only the template id differs. No model or controls
// exist yet, so Model() may be used only after Prepare.
CReportSelect::CReportSelect(wxWindow* parent, const ReportDialogEnv& env, bool customLayout)
    : CQxDialog(customLayout ? kCustomTemplateId : kTemplateId, parent), m_env(env), m_custom(customLayout) {
    Create(customLayout ? kCustomTemplateId : kTemplateId, parent, Text(kTemplateId));
}

CReportSelect::~CReportSelect() = default;

// Creates the controls without values. Each layout leaves the other's pointers null: the standard
// one has the option list, the custom one the program list and the split controls. Later code
// tests those pointers or m_custom before using them.
void CReportSelect::Build() {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    auto* options = new wxBoxSizer(wxVERTICAL);
    // The order is a contract: OnInitDialog and ReadControls address these boxes by index, for
    // example 1 for id 2151 and 2 for id 2152.
    const int checkIds[5] = {1064, 2151, 2152, 1067, 1068};
    for (int i = 0; i < 5; ++i) {
        m_pChecks[static_cast<std::size_t>(i)] =
            new wxCheckBox(this, checkIds[i], Text(static_cast<std::uint32_t>(checkIds[i])));
        options->Add(m_pChecks[static_cast<std::size_t>(i)], 0, wxBOTTOM, 3);
    }
    options->Add(new wxStaticText(this, 1065, Text(1065)), 0, wxTOP, 6);
    m_pRowAtStart = new wxRadioButton(this, 1070, Text(1070), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_pRowAtEnd = new wxRadioButton(this, 1069, Text(1069));
    options->Add(m_pRowAtStart, 0, wxBOTTOM, 3);
    options->Add(m_pRowAtEnd, 0, wxBOTTOM, 3);
    if (m_custom) {
        // wxRB_GROUP starts a second radio group here. Without it these two buttons would join the
        // row-at-start pair, and choosing one would clear the other pair's choice.
        m_pToolChanges =
            new wxRadioButton(this, 2637, Text(2637), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
        m_pSplit = new wxRadioButton(this, 2638, Text(2638));
        m_pSplitStop = new wxCheckBox(this, 2639, Text(2639));
        m_pSplitOptional = new wxCheckBox(this, 2640, Text(2640));
        for (wxWindow* w : {static_cast<wxWindow*>(m_pToolChanges), static_cast<wxWindow*>(m_pSplit),
                            static_cast<wxWindow*>(m_pSplitStop), static_cast<wxWindow*>(m_pSplitOptional)})
            options->Add(w, 0, wxBOTTOM, 3);
    }
    auto* decimals = new wxBoxSizer(wxHORIZONTAL);
    decimals->Add(new wxStaticText(this, 1066, Text(1066)), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    m_pDecimals = new wxChoice(this, kDecimalsId);
    decimals->Add(m_pDecimals, 0);
    options->Add(decimals, 0, wxTOP, 6);
    if (m_custom) {
        m_pProgramLabel = new wxStaticText(this, 2646, Text(21003));
        m_pProgramList =
            new wxListCtrl(this, kProgramListId, wxDefaultPosition, wxSize(200, 120), wxLC_REPORT);
        options->Add(m_pProgramLabel, 0, wxTOP, 6);
        options->Add(m_pProgramList, 1, wxEXPAND);
    } else {
        m_pOptionLabel = new wxStaticText(this, 2642, Text(21000));
        m_pOptionList = new wxListCtrl(this, kOptionListId, wxDefaultPosition, wxSize(200, 60), wxLC_REPORT);
        options->Add(m_pOptionLabel, 0, wxTOP, 6);
        options->Add(m_pOptionList, 0, wxEXPAND);
    }
    top->Add(options, 0, wxALL, 6);
    auto* items = new wxBoxSizer(wxVERTICAL);
    items->Add(new wxStaticText(this, 2188, Text(2188)), 0, wxBOTTOM, 3);
    // The list is made in two steps. If Create fails the object is deleted and the pointer
    // cleared, and the dialog works on without it.
    m_pSelect = new CSelectItem();
    if (m_pSelect->Create(this)) {
        items->Add(m_pSelect, 1, wxEXPAND);
    } else {
        delete m_pSelect;
        m_pSelect = nullptr;
    }
    top->Add(items, 1, wxEXPAND | wxALL, 6);
    sizer->Add(top, 1, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, Text(20451)), 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL, Text(2)), 0);
    sizer->Add(buttons, 0, wxEXPAND | wxALL, 6);
    SetSizerAndFit(sizer);

    // The event is not skipped, so the toolkit's own OK handling does not close the dialog; OnOK
    // alone decides.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    if (m_pOptionList)
        m_pOptionList->Bind(wxEVT_LIST_ITEM_CHECKED, [this](wxListEvent&) { OnItemchangedOptionList(); });
    if (m_pOptionList)
        m_pOptionList->Bind(wxEVT_LIST_ITEM_UNCHECKED, [this](wxListEvent&) { OnItemchangedOptionList(); });
}

// Call once per dialog, since Build adds a full set of controls each time. The model must exist
// before OnInitDialog, which reads it. This runs after construction, so the virtual FillPrograms
// reaches the derived class.
bool CReportSelect::Prepare(int kind) {
    // The host base is private, so the conversion has to happen inside this class; make_unique
    // could not do it from the dialog's own type.
    ReportSelectHost& host = *this;
    m_model = std::make_unique<ReportSelectModel>(*m_env.kernel, host, kind, m_custom);
    Build();
    return OnInitDialog();
}

int CReportSelect::DoModalKind(int kind) {
    Prepare(kind);
    const int result = ShowModal();
    PostNcDestroy();
    return result;
}

bool CReportSelect::OnInitDialog() {
    ReportSelectModel& model = *m_model;
    // Open comes before the values are read from the model's controls.
    model.Open();
    const ReportOptionControls& c = model.Controls();
    const bool values[5] = {c.offsetRanges, c.radius, c.angle, c.machineValues, c.rowPerRadius};
    for (std::size_t i = 0; i < 5; ++i)
        m_pChecks[i]->SetValue(values[i]);
    m_pRowAtStart->SetValue(c.rowAtStart);
    m_pRowAtEnd->SetValue(!c.rowAtStart);
    if (m_custom) {
        m_pToolChanges->SetValue(c.printToolChanges);
        m_pSplit->SetValue(!c.printToolChanges);
        m_pSplitStop->SetValue(c.splitAtStop);
        m_pSplitOptional->SetValue(c.splitAtOptional);
        UpdateSplitControls();
        m_pToolChanges->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { UpdateSplitControls(); });
        m_pSplit->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { UpdateSplitControls(); });
    }
    // These controls are created for both kinds and only hidden here, so ReadControls can still
    // read the check boxes.
    if (!model.ShowsKindZeroControls()) {
        m_pChecks[1]->Hide();
        m_pChecks[2]->Hide();
        for (wxWindow* w : {static_cast<wxWindow*>(m_pOptionList), static_cast<wxWindow*>(m_pOptionLabel),
                            static_cast<wxWindow*>(m_pProgramList), static_cast<wxWindow*>(m_pProgramLabel)})
            if (w) w->Hide();
    }
    m_pDecimals->Clear();
    // The position is what the model stores: index 0 means 2 decimals, index 2 means 4.
    for (const char* d : {"2", "3", "4"})
        m_pDecimals->Append(d);
    m_pDecimals->SetSelection(model.DecimalsIndex());
    if (m_pSelect) {
        m_pSelect->PinnedItem() = 0;
        tagGUIPackParams pack{};
        ReportItemsToPack(model.Items(), pack);
        m_pSelect->SetItems(&pack);
    }
    if (m_pOptionList) {
        m_pOptionList->EnableCheckBoxes(true);
        m_pOptionList->AppendColumn(Text(21000), wxLIST_FORMAT_LEFT, wxLIST_AUTOSIZE_USEHEADER);
        m_pOptionList->InsertItem(0, Text(21001));
        m_pOptionList->SetColumnWidth(0, wxLIST_AUTOSIZE_USEHEADER);
        // ReadControls takes the option from this member and not from the list, so it must match
        // the box from the start.
        m_nOptionCheck = c.processAtStop ? 1 : 0;
        m_pOptionList->CheckItem(0, c.processAtStop);
    }
    FillPrograms();
    // Laid out after hiding and filling, so hidden controls take up no room and the dialog fits
    // what remains.
    Layout();
    Fit();
    return true;
}

void CReportSelect::OnItemchangedOptionList() {
    m_nOptionCheck = ItemChecked(m_pOptionList, 0) ? 1 : 0;
}

// The two modes exclude each other's boxes: with tool changes chosen, radius and angle are enabled
// and both split boxes disabled; with split chosen it is the reverse. Disabled boxes keep their
// state, and ReadControls still reads them.
void CReportSelect::UpdateSplitControls() {
    if (!m_custom) return;
    const bool toolChanges = m_pToolChanges->GetValue();
    m_pSplitStop->Enable(!toolChanges);
    m_pSplitOptional->Enable(!toolChanges);
    m_pChecks[1]->Enable(toolChanges);
    m_pChecks[2]->Enable(toolChanges);
}

void CReportSelect::ReadControls() {
    ReportOptionControls& c = m_model->Controls();
    c.offsetRanges = m_pChecks[0]->GetValue();
    c.radius = m_pChecks[1]->GetValue();
    c.angle = m_pChecks[2]->GetValue();
    c.machineValues = m_pChecks[3]->GetValue();
    c.rowPerRadius = m_pChecks[4]->GetValue();
    c.rowAtStart = m_pRowAtStart->GetValue();
    c.processAtStop = m_nOptionCheck == 1;
    if (m_custom) {
        c.printToolChanges = m_pToolChanges->GetValue();
        c.splitAtStop = m_pSplitStop->GetValue();
        c.splitAtOptional = m_pSplitOptional->GetValue();
        ReadPrograms();
    }
    m_model->SetDecimalsIndex(m_pDecimals->GetSelection());
    // Without a selection list the model's items stay as they were.
    if (m_pSelect) {
        tagGUIPackParams pack{};
        m_pSelect->GetItems(&pack);
        m_model->Items() = ReportItemsFromPack(pack);
    }
}

void CReportSelect::OnOK() {
    ReadControls();
    // On refusal the dialog stays open, with the control values already written to the model.
    if (!m_model->Ok()) return;
    // After Prepare alone no modal loop runs, and EndModal is valid only inside one, so just the
    // return code is set.
    if (IsModal())
        EndModal(wxID_OK);
    else
        SetReturnCode(wxID_OK);
}

void CReportSelect::PostNcDestroy() {
    // The child is a window of the dialog: the toolkit deletes it with the dialog.
}

void CReportSelect::ShowMessageDialog() {
    if (m_env.showMessages) m_env.showMessages();
}

// Hands the job to the progress dialog for the run and takes it back to read its result. If no
// build job comes back, the result keeps its default.
std::optional<ReportBuildOutcome> CReportSelect::RunBuild(long bits, long decimals,
                                                          const tagGUIPackParams& pack) {
    ReportSelectProgress progress(this, *m_env.kernel);
    auto job = std::make_unique<ReportBuildJob>(*m_env.kernel, bits, decimals, pack);
    ReportBuildOutcome outcome;
    outcome.endedOk = progress.DoModal(std::move(job)) == wxID_OK;
    // Declared after the progress dialog and so destroyed before it: any join in the job's
    // destructor happens while the dialog still exists.
    std::unique_ptr<CQxProgressJob> done = progress.TakeJob();
    if (auto* build = dynamic_cast<ReportBuildJob*>(done.get())) outcome.result = build->Result();
    outcome.cancelled = progress.Cancelled();
    return outcome;
}

void CReportSelectDulmar::OnClickedRadio2637() {
    UpdateSplitControls();
}

void CReportSelectDulmar::OnClickedRadio2638() {
    UpdateSplitControls();
}

// Row numbers equal indexes into Programs(), which the check handler relies on. Run it once, as
// each call adds a column and rows.
void CReportSelectDulmar::FillProgramList() {
    if (!m_pProgramList) return;
    m_pProgramList->EnableCheckBoxes(true);
    m_pProgramList->AppendColumn(Text(21003), wxLIST_FORMAT_LEFT, wxLIST_AUTOSIZE_USEHEADER);
    const std::vector<std::wstring>& programs = Model().Programs();
    for (std::size_t i = 0; i < programs.size(); ++i)
        m_pProgramList->InsertItem(static_cast<long>(i), wxString(programs[i]));
    m_pProgramList->SetColumnWidth(0, wxLIST_AUTOSIZE_USEHEADER);
    m_pProgramList->Bind(wxEVT_LIST_ITEM_CHECKED, [this](wxListEvent&) { OnItemchangedPrograms(); });
    m_pProgramList->Bind(wxEVT_LIST_ITEM_UNCHECKED, [this](wxListEvent&) { OnItemchangedPrograms(); });
}

// Rebuilds the whole vector instead of tracking one row: with three programs and the first and
// third checked it becomes 1, 0, 1.
void CReportSelectDulmar::OnItemchangedPrograms() {
    std::vector<int>& checks = Model().ProgramChecks();
    for (std::size_t i = 0; i < checks.size(); ++i)
        checks[i] = ItemChecked(m_pProgramList, static_cast<long>(i)) ? 1 : 0;
}

std::vector<std::wstring> CReportSelectDulmar::CollectCheckedPrograms() {
    // The boxes are read again, so the answer does not depend on earlier check events.
    // ReadPrograms calls this for that effect and drops the returned names.
    OnItemchangedPrograms();
    return Model().CheckedPrograms();
}

// The kernel pointer in env is dereferenced here and must be set. Labels stay empty until
// OnInitDialog, which therefore fits the dialog again.
CReportReset::CReportReset(wxWindow* parent, const ReportDialogEnv& env)
    : CQxDialog(kTemplateId, parent), m_env(env), m_model(*env.kernel, env.numberFormat) {
    Create(kTemplateId, parent, Text(kTemplateId));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, 4, 6);
    const int labelIds[4] = {1596, 1874, 1597, 1875};
    const int editIds[4] = {1004, 1005, 1006, 1007};
    for (std::size_t i = 0; i < 4; ++i) {
        m_pLabels[i] = new wxStaticText(this, labelIds[i], wxString());
        m_pTimes[i] = new wxTextCtrl(this, editIds[i], m_strTimes[i], wxDefaultPosition, wxSize(140, -1),
                                     wxTE_READONLY);
        grid->Add(m_pLabels[i], 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(m_pTimes[i], 0);
    }
    sizer->Add(grid, 0, wxALL, 8);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* history = new wxButton(this, kHistoryId, Text(kHistoryId));
    auto* clear = new wxButton(this, kClearId, Text(kClearId));
    buttons->Add(history, 0, wxRIGHT, 6);
    buttons->Add(clear, 0, wxRIGHT, 6);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, Text(20209)), 0);
    sizer->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    SetSizerAndFit(sizer);
    history->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCutHistoryReport(); });
    clear->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnClearReport(); });
}

int CReportReset::DoModal() {
    OnInitDialog();
    return ShowModal();
}

bool CReportReset::OnInitDialog() {
    BuildTimeLabels();
    RefreshTimes();
    Fit();
    return true;
}

void CReportReset::BuildTimeLabels() {
    const std::array<std::wstring, 4> labels = m_model.BuildTimeLabels();
    for (std::size_t i = 0; i < 4; ++i)
        m_pLabels[i]->SetLabel(wxString(labels[i]));
}

void CReportReset::RefreshTimes() {
    const std::array<std::wstring, 4> times = m_model.RefreshTimes();
    for (std::size_t i = 0; i < 4; ++i) {
        m_strTimes[i] = wxString(times[i]);
        // ChangeValue sends no text event, unlike SetValue.
        m_pTimes[i]->ChangeValue(m_strTimes[i]);
    }
}

void CReportReset::OnClearReport() {
    m_model.ClearReport();
    // The times are fetched again from the model instead of being blanked, so the fields show its
    // state after clearing.
    RefreshTimes();
}

// Cancelling the selection leaves before anything is saved or shown. Otherwise the choice is saved
// before the report opens.
void CReportReset::OnCutHistoryReport() {
    CReportSelect select(this, m_env);
    if (select.DoModalKind(1) != wxID_OK) return;
    if (m_env.saveCutHistoryChoice) m_env.saveCutHistoryChoice();
    {
        // The inner scope destroys the report dialog before the kernel's tool report is called.
        CReport report(this, 1, m_env);
        report.DoModal();
    }
    // A negative result brings up the messages; the text report is refreshed either way.
    if (m_env.kernel->guiToolReport() < 0 && m_env.showMessages) m_env.showMessages();
    if (m_env.refreshTextReport) m_env.refreshTextReport();
}
